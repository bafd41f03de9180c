/*
 * Describes the stored artifact, the artifact definitions and the messages of the artifact service
 * to the type system, and registers the definitions and the set bonus. Besides that it holds
 * FindRarity, the lookup that client and server share to reach the bonus and cost tables of a
 * rarity.
 */
#include "game_logic/artifacts/shared/ArtifactRecords.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void Artifact::Describe(TypeBuilder<Artifact> type) {
    // Stars is declared never negative; the -1 of an artifact not owned is put only on the
    // client's placeholders.
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Stars).NeverNegative(), FIELD(Definition));
}

void ScaleableGearBonus::Describe(TypeBuilder<ScaleableGearBonus> type) {
    // The position in Bonuses is the star count at which that bonus applies.
    type.Fields(FIELD(Bonuses));
}

void ArtifactDefinition::Describe(TypeBuilder<ArtifactDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Icon), FIELD(Rarity),
                                                 FIELD(ShardCurrency), FIELD(SecondaryBonus));
}

std::string ArtifactSetDefinition::MilestoneSetBonus::GetDescription(IGearBonusLocalizer&) const {
    // A set's bonus is shown by the set's own panel, from its percents.
    return {};
}

void ArtifactSetDefinition::MilestoneSetBonus::Describe(TypeBuilder<MilestoneSetBonus> type) {
    type.Base<APassiveGearBonus>();
}

void ArtifactSetDefinition::Describe(TypeBuilder<ArtifactSetDefinition> type) {
    // MilestoneBonuses runs parallel to the Milestones of the settings: entry 1 belongs to
    // milestone 1, so the two lists have to change together.
    type.Base<VersionContentDefinition>().Fields(FIELD(SetDisplayOrder), FIELD(DisplayName).With(HoldsTextKey{}),
                                                 FIELD(Artifacts), FIELD(MilestoneBonuses));
}

void ArtifactSettingsDefinition::RaritySettings::Describe(TypeBuilder<RaritySettings> type) {
    // The lists are read by star count. ShardCosts[3] is the price of going from 2 to 3 stars, and
    // AttackBonuses[3] is what the artifact gives once there.
    type.Fields(FIELD(Rarity), FIELD(UnlockAmount), FIELD(AttackBonuses), FIELD(HealthBonuses), FIELD(ShardCosts));
}

Ref<ArtifactSettingsDefinition::RaritySettings> ArtifactSettingsDefinition::FindRarity(ItemTier rarity) const {
    for (const auto& settings : Rarities) {
        // Empty entries are skipped and the first match wins, so a second row for the same rarity
        // has no effect. Callers have to handle the null for a rarity without a row.
        if (settings && settings->Rarity == rarity) return settings;
    }
    return nullptr;
}

void ArtifactSettingsDefinition::Describe(TypeBuilder<ArtifactSettingsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(MaxStars).Default(MAX_STARS), FIELD(Milestones),
                                                 FIELD(Rarities));
}

void LoadArtifactsResult::Describe(TypeBuilder<LoadArtifactsResult> type) {
    type.Base<Result>().Fields(FIELD(Artifacts));
}

void UpgradeArtifactRequest::Describe(TypeBuilder<UpgradeArtifactRequest> type) {
    type.Fields(FIELD(DefinitionId));
}

void UpgradeArtifactResult::Describe(TypeBuilder<UpgradeArtifactResult> type) {
    type.Base<Result>().Fields(FIELD(UpdatedArtifact), FIELD(CostToPay));
}

void RegisterArtifactRecords() {
    // The set bonus is registered apart because its base is APassiveGearBonus, not
    // VersionContentDefinition as with the three types below.
    RegisterTypes<ArtifactSetDefinition::MilestoneSetBonus>();
    RegisterDefinitions<ArtifactDefinition, ArtifactSetDefinition, ArtifactSettingsDefinition>();
}

}  // namespace Tarnwick
