// The client's model of the player's artifacts: every artifact of the data, with a placeholder of -1 stars for those
// not owned yet, what the next step costs, and the two values that the rest of the game reads: the stat bonuses
// that the hero's stats add, and the battle bonuses that owned artifacts grant.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "communication/IApi.h"
#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "runtime/Task.h"

namespace Tarnwick {

struct ArtifactStatBonuses {
    int32_t Attack = 0;
    int32_t Health = 0;
    float AttackMultiplier = 0;
    float HealthMultiplier = 0;

    bool operator==(const ArtifactStatBonuses&) const = default;
    std::string ToString() const;
};

class IArtifactManagementApi : public virtual IApi {
public:
    /// Whether any artifact can take a step now; false before the first load.
    virtual bool LevelUpAvailable() = 0;
    /// None before the first successful load.
    virtual std::optional<ArtifactStatBonuses> StatBonuses() const = 0;
    virtual std::vector<Ref<IGearBonus>> UnlockedBonuses() const = 0;

    virtual Task<Ref<LoadArtifactsResult>> Load() = 0;
    /// The cached artifact of each member, in the set's order.
    virtual std::vector<Ref<IArtifact>> GetArtifactsFromSet(const IArtifactSetDefinition& set) const = 0;
    virtual std::vector<Ref<IArtifact>> GetArtifacts() const = 0;
    /// Refused at once when it cannot level up.
    virtual Task<Ref<UpgradeArtifactResult>> UpgradeArtifact(Ref<IArtifact> artifact) = 0;
    /// (shards held, shards the next step needs); none at the top or without rarity settings.
    virtual std::optional<std::pair<int32_t, int32_t>> CalculateProgress(const IArtifact& artifact) const = 0;
    virtual bool CanLevelUp(const IArtifact& artifact) const = 0;
    virtual Ref<ArtifactSettingsDefinition::RaritySettings> GetRaritySettings(ItemTier rarity) const = 0;
    /// Forgets which artifacts can be upgraded, if one of these currencies pays for that.
    virtual void CheckCurrencyChanges(const Transactions& changes) = 0;
};

/// The hub, the clock, the version content and the wallet must be in the common locator.
Ref<IArtifactManagementApi> MakeArtifactManagementApi();

}  // namespace Tarnwick
