/*
 * Describes the game settings row and the structures nested in it to the type system, and finds
 * the chapter progression that belongs to a progress mode. Download, review, notification and
 * refund settings are values inside the row, each with its own description. GetDefinitionId reads
 * the row from the content it is handed, so its answer follows that content and nothing is cached
 * here.
 */
#include "game_logic/settings/shared/GameSettingsDefinition.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AssetDownloadDefinition::Describe(TypeBuilder<AssetDownloadDefinition> type) {
    type.Fields(FIELD(AssetUrlOverride), FIELD(IsAssetUrlOverrideActive),
                FIELD(RequiredLevelsToDownloadFromCurrentChapter), FIELD(LevelsToDownloadInBackground),
                FIELD(TestLabel), FIELD(DefaultLabel), FIELD(LabelsToDownloadInForegroundAfterIntro));
}

void PermissionDialogTrigger::Describe(TypeBuilder<PermissionDialogTrigger> type) {
    type.Fields(FIELD(Requirement), FIELD(PlacementName));
}

void LocalNotificationsSettings::Describe(TypeBuilder<LocalNotificationsSettings> type) {
    type.Fields(FIELD(PermissionDialogTriggers));
}

void ReviewAppTrigger::Describe(TypeBuilder<ReviewAppTrigger> type) {
    type.Fields(FIELD(Chapter), FIELD(Stage));
}

void ReviewAppDialogSettings::Describe(TypeBuilder<ReviewAppDialogSettings> type) {
    type.Fields(FIELD(AppearanceRequirement), FIELD(Triggers));
}

void RefundTier::Describe(TypeBuilder<RefundTier> type) {
    type.Fields(FIELD(Requirement), FIELD(TransactionDefinitions));
}

void WeaponTranslator::Describe(TypeBuilder<WeaponTranslator> type) {
    type.Fields(FIELD(PlayerWeaponDefinitionId), FIELD(WeaponNameLike), FIELD(WeaponGearDefinitionId));
}

// DefaultPlayerWeaponId, the three progression ids and BaseSkin are bare numbers, so
// SelectionTypeAttribute states which type of definition each one points to. The Selection fields
// name that type in their own declaration and need no attribute. A field added to the struct must
// be listed here as well to become part of the description.
void GameSettingsDefinition::Describe(TypeBuilder<GameSettingsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(EnergyAmountForAd), FIELD(GoldCurrency), FIELD(GemsCurrency), FIELD(ChestGoldKeyCurrency),
        FIELD(ChestSilverKeyCurrency), FIELD(EnergyCurrency), FIELD(EnergyAdActivity), FIELD(IdleAdActivity),
        FIELD(DoubleRewardAdActivity), FIELD(InternalAdCurrency),
        FIELD(DefaultPlayerWeaponId).With(SelectionTypeAttribute<IPlayerWeaponDefinition>()),
        FIELD(BaseChapterProgressionDefinitionId).With(SelectionTypeAttribute<IChapterProgressionDefinition>()),
        FIELD(HellChapterProgressionDefinitionId).With(SelectionTypeAttribute<IChapterProgressionDefinition>()),
        FIELD(DungeonProgressionDefinitionId).With(SelectionTypeAttribute<IChapterProgressionDefinition>()),
        FIELD(AdjustAdRevenueManualLogging), FIELD(SlowNetworkThresholdMs), FIELD(SuperSlowNetworkThresholdMs),
        FIELD(PremiumOfferAutoShowFromLevel), FIELD(RevivePurchaseCost), FIELD(CustomRequirements),
        FIELD(AssetDownload), FIELD(ForbiddenDoubleReward), FIELD(BattleEnergyCost), FIELD(HellmodeBattleEnergyCost),
        FIELD(DiscordServerURL), FIELD(BuyEnergyWithAdStatisticDefinition), FIELD(GetRuneStatisticDefinition),
        FIELD(DefeatEnemiesStatisticDefinition), FIELD(DefeatBossesStatisticDefinition),
        FIELD(PlayBattlesStatisticDefinition), FIELD(PlayHellModeBattlesStatisticDefinition),
        FIELD(BaseSkin).With(SelectionTypeAttribute<ISkinDefinition>()), FIELD(ReviewAppSettings),
        FIELD(LocalNotificationsSettings), FIELD(CheckLibraryCacheToDeleteObsoleteDefinitions),
        FIELD(ToggleCurrencyTrackingAmplitude), FIELD(Minigames), FIELD(OfferPoolCooldownMinutes),
        FIELD(DisablePayments), FIELD(BuildingRefunds));
}

// The base and hell modes return the stored id as it is, even when it is 0. The content must hold
// a settings row, since the cases read from it directly.
int64_t ProgressModeExtension::GetDefinitionId(ProgressMode mode, const IVersionContent& content) {
    constexpr int64_t DefaultDungeonProgression = 5;

    const auto settings = content.GetFirst<GameSettingsDefinition>();
    switch (mode) {
        case ProgressMode::Base: return settings->BaseChapterProgressionDefinitionId;
        case ProgressMode::Hell: return settings->HellChapterProgressionDefinitionId;
        case ProgressMode::ElementalDungeon:
            // Here 0 means that the data sets no dungeon progression, and the constant steps in: a
            // stored 0 gives 5, a stored 12 gives 12.
            return settings->DungeonProgressionDefinitionId != 0 ? settings->DungeonProgressionDefinitionId
                                                                 : DefaultDungeonProgression;
        // Callers must treat 0 as no progression and not look it up as an id.
        default: return 0;
    }
}

void RegisterGameSettingsDefinition() {
    // Only the row itself is registered as a definition; the nested structures are not tables of
    // their own.
    RegisterDefinitions<GameSettingsDefinition>();
}

}  // namespace Tarnwick
