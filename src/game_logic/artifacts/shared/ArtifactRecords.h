// Artifacts: collectibles that a player unlocks and raises star by star with each artifact's own shards. Their rarity
// and stars give flat attack and health, complete sets at a milestone add percents, and each star level may carry one
// battle bonus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "data/version_contents/SerializableObject.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct ArtifactDefinition;
using IArtifactDefinition = ArtifactDefinition;

/// One record per player and definition. The client shows an artifact not owned yet with Stars -1; such a record is
/// never stored.
struct Artifact : SerializableObjectWithId {
    int64_t UserId = 0;
    int32_t Stars = 0;
    Selection<IArtifactDefinition> Definition;

    static void Describe(TypeBuilder<Artifact> type);
};

using IArtifact = Artifact;

/// Entry i is the bonus at i stars; past the list there is none.
struct ScaleableGearBonus : SerializableObject {
    std::vector<Ref<IGearBonus>> Bonuses;

    static void Describe(TypeBuilder<ScaleableGearBonus> type);
};

struct ArtifactDefinition : VersionContentDefinition {
    std::string DisplayName;
    Asset2DKeyDefinition Icon;
    ItemTier Rarity{};
    Selection<ICurrencyDefinition> ShardCurrency;
    Ref<ScaleableGearBonus> SecondaryBonus;  // May be none.

    static void Describe(TypeBuilder<ArtifactDefinition> type);
};

struct ArtifactSetDefinition : VersionContentDefinition {
    /// The percents of a set whose every member has reached a milestone. Whole percents: 12.5 is 12.5 %.
    struct MilestoneSetBonus : APassiveGearBonus {
        std::string GetDescription(IGearBonusLocalizer& localizer) const override;

        static void Describe(TypeBuilder<MilestoneSetBonus> type);
    };

    int32_t SetDisplayOrder = 0;
    std::string DisplayName;
    std::vector<Selection<IArtifactDefinition>> Artifacts;
    std::vector<Ref<MilestoneSetBonus>> MilestoneBonuses;  // Entry i belongs to milestone i of the settings.

    static void Describe(TypeBuilder<ArtifactSetDefinition> type);
};

using IArtifactSetDefinition = ArtifactSetDefinition;

/// Only the first row is read.
struct ArtifactSettingsDefinition : VersionContentDefinition {
    static constexpr int32_t MAX_STARS = 15;

    /// Arrays by stars, each of MaxStars + 1 entries. ShardCosts[0] unlocks; [s + 1] goes from s to s + 1 stars.
    struct RaritySettings : SerializableObject {
        ItemTier Rarity{};
        int32_t UnlockAmount = 0;  // Carried, not read.
        std::vector<int32_t> AttackBonuses;
        std::vector<int32_t> HealthBonuses;
        std::vector<int32_t> ShardCosts;

        static void Describe(TypeBuilder<RaritySettings> type);
    };

    int32_t MaxStars = MAX_STARS;
    std::vector<int32_t> Milestones;  // Star counts.
    std::vector<Ref<RaritySettings>> Rarities;

    /// The first row of the rarity, or none.
    Ref<RaritySettings> FindRarity(ItemTier rarity) const;

    static void Describe(TypeBuilder<ArtifactSettingsDefinition> type);
};

using IArtifactSettingsDefinition = ArtifactSettingsDefinition;

struct LoadArtifactsResult : Result {
    std::vector<Ref<IArtifact>> Artifacts;

    static void Describe(TypeBuilder<LoadArtifactsResult> type);
};

struct UpgradeArtifactRequest : Object {
    int64_t DefinitionId = 0;

    static void Describe(TypeBuilder<UpgradeArtifactRequest> type);
};

struct UpgradeArtifactResult : Result {
    Ref<IArtifact> UpdatedArtifact;
    Transactions CostToPay;  // The shards taken.

    static void Describe(TypeBuilder<UpgradeArtifactResult> type);
};

namespace ArtifactManagementServiceConstants {
inline constexpr uint8_t SERVICE_ID = 43;
inline constexpr ServiceAction<void, LoadArtifactsResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<UpgradeArtifactRequest, UpgradeArtifactResult> UPGRADE_ARTIFACT{SERVICE_ID, 2};
}  // namespace ArtifactManagementServiceConstants

void RegisterArtifactRecords();

}  // namespace Tarnwick
