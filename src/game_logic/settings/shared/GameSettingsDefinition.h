// The settings that belong to no single feature. The table has one row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/IVersionContent.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Which remote bundles are fetched, and when.
struct AssetDownloadDefinition {
    std::string AssetUrlOverride;
    bool IsAssetUrlOverrideActive = false;
    int32_t RequiredLevelsToDownloadFromCurrentChapter = 0;  // Chapters beyond the player's last.
    int32_t LevelsToDownloadInBackground = 0;
    std::string TestLabel;
    std::string DefaultLabel;
    std::string LabelsToDownloadInForegroundAfterIntro;  // Separated by ";".

    static void Describe(TypeBuilder<AssetDownloadDefinition> type);
};

struct PermissionDialogTrigger {
    Ref<IRequirement> Requirement;
    std::string PlacementName;

    static void Describe(TypeBuilder<PermissionDialogTrigger> type);
};

struct LocalNotificationsSettings {
    std::vector<PermissionDialogTrigger> PermissionDialogTriggers;

    static void Describe(TypeBuilder<LocalNotificationsSettings> type);
};

/// The first victory on this stage may ask for a review.
struct ReviewAppTrigger {
    int32_t Chapter = 0;
    int32_t Stage = 0;

    static void Describe(TypeBuilder<ReviewAppTrigger> type);
};

struct ReviewAppDialogSettings {
    Ref<IRequirement> AppearanceRequirement;
    std::vector<ReviewAppTrigger> Triggers;

    static void Describe(TypeBuilder<ReviewAppDialogSettings> type);
};

/// Every tier whose requirement holds is paid.
struct RefundTier {
    Ref<IRequirement> Requirement;
    std::vector<Ref<CurrencyTransactionDefinition>> TransactionDefinitions;

    static void Describe(TypeBuilder<RefundTier> type);
};

struct WeaponTranslator {
    int64_t PlayerWeaponDefinitionId = 0;
    std::string WeaponNameLike;
    int64_t WeaponGearDefinitionId = 0;

    static void Describe(TypeBuilder<WeaponTranslator> type);
};

struct GameSettingsDefinition : VersionContentDefinition {
    int32_t EnergyAmountForAd = 0;
    Selection<ICurrencyDefinition> GoldCurrency;
    Selection<ICurrencyDefinition> GemsCurrency;
    Selection<ICurrencyDefinition> ChestGoldKeyCurrency;
    Selection<ICurrencyDefinition> ChestSilverKeyCurrency;
    Selection<ICurrencyDefinition> EnergyCurrency;
    Selection<IAdActivityDefinition> EnergyAdActivity;
    Selection<IAdActivityDefinition> IdleAdActivity;          // Pays the patrol's quick earning.
    Selection<IAdActivityDefinition> DoubleRewardAdActivity;  // Doubles a stage's or the joyride's reward.
    Selection<ICurrencyDefinition> InternalAdCurrency;        // The price of shop items that cost an advertisement.
    int64_t DefaultPlayerWeaponId = 0;
    int64_t BaseChapterProgressionDefinitionId = 0;
    int64_t HellChapterProgressionDefinitionId = 0;
    int64_t DungeonProgressionDefinitionId = 0;
    bool AdjustAdRevenueManualLogging = false;
    int32_t SlowNetworkThresholdMs = 0;  // Used only when both are above 0.
    int32_t SuperSlowNetworkThresholdMs = 0;
    int32_t PremiumOfferAutoShowFromLevel = 0;
    std::vector<Ref<CurrencyTransactionDefinition>> RevivePurchaseCost;  // Superseded by the global battle definition.
    std::vector<CustomRequirement> CustomRequirements;
    std::optional<AssetDownloadDefinition> AssetDownload;  // None stands for the downloader's own plan.
    std::vector<Selection<ICurrencyDefinition>> ForbiddenDoubleReward;
    int32_t BattleEnergyCost = 0;
    int32_t HellmodeBattleEnergyCost = 0;  // Of every mode but the base one.
    std::string DiscordServerURL;
    Selection<IStatisticDefinition> BuyEnergyWithAdStatisticDefinition;
    Selection<IStatisticDefinition> GetRuneStatisticDefinition;
    Selection<IStatisticDefinition> DefeatEnemiesStatisticDefinition;
    Selection<IStatisticDefinition> DefeatBossesStatisticDefinition;
    Selection<IStatisticDefinition> PlayBattlesStatisticDefinition;
    Selection<IStatisticDefinition> PlayHellModeBattlesStatisticDefinition;
    int64_t BaseSkin = 0;
    ReviewAppDialogSettings ReviewAppSettings{};
    LocalNotificationsSettings LocalNotificationsSettings{};
    bool CheckLibraryCacheToDeleteObsoleteDefinitions = false;
    bool ToggleCurrencyTrackingAmplitude = false;
    MinigameMapping Minigames{};
    float OfferPoolCooldownMinutes = 0;
    bool DisablePayments = false;
    std::vector<RefundTier> BuildingRefunds;

    static void Describe(TypeBuilder<GameSettingsDefinition> type);
};

using IGameSettingsDefinition = GameSettingsDefinition;

namespace ProgressModeExtension {
/// The id of the mode's chapter progression; 0 for a mode that has none.
int64_t GetDefinitionId(ProgressMode mode, const IVersionContent& content);
}  // namespace ProgressModeExtension

void RegisterGameSettingsDefinition();

}  // namespace Tarnwick
