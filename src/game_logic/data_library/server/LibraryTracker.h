// The server's tracker of the player's library. It creates the records that the player discovers in state Reward,
// adds kills to enemy records, saves, and sends every record it made or changed back with the action's answer. It
// never changes the state of a record that exists, and never removes one.
#pragma once

#include <optional>

#include "game_logic/data_library/server/ILibraryTracker.h"
#include "game_logic/data_library/server/LibraryTrackerCache.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

/// One record for each player and library entry that the player has discovered.
class LibraryRecordDataRepository final : public PlayerTable<LibraryRecord> {
public:
    LibraryRecordDataRepository() : PlayerTable("LibraryRecordTable") {}

    /// The live records, for a caller that only reads them.
    Records GetAllRecordsNoTracking(int64_t userId) const { return AllOfUser(userId); }
    /// The player's record of each listed definition that the player has; ids may repeat.
    OrderedMap<int64_t, Ref<ILibraryRecord>> GetRecordsByDefinition(const std::vector<int64_t>& definitionIds,
                                                                    int64_t userId) const;
    /// The player's record of that definition, or none. The definition comes first.
    Ref<ILibraryRecord> GetRecordByDefinition(int64_t definitionId, int64_t userId) const {
        return FirstOfUser(userId, &LibraryRecord::Definition, definitionId);
    }
};
using ILibraryRecordRepository = LibraryRecordDataRepository;

class LibraryTracker final : public ILibraryTracker, ServerPart {
public:
    using Records = std::vector<Ref<ILibraryRecord>>;

    using ServerPart::ServerPart;

    void EvaluateStageResult(const ActionContext& context, const CountsById& oldAbilityLevels,
                             const AbilitiesByTree& abilities, const CountsById& enemyKills) override;
    void PrepareForStage() override;
    void EvaluateGearEquip(const ActionContext& context, const IGearItem& equippedGear) override;
    void EvaluateLevelUp(const ActionContext& context, int32_t playerLevel) override;
    void EvaluateProgressionUnlock(const ActionContext& context) override;
    void EvaluateBuildingUnlockAbilityTree(const ActionContext& context,
                                           const std::vector<int64_t>& abilityTreeIds) override;

    /// Whether the definition is a skill that the tree discovers.
    bool DoesAbilityTreeIdExistInLibraryDefinitions(const ILibraryRecordDefinition& definition,
                                                    int64_t abilityTreeId) const;

private:
    /// What the game data alone decides of an evaluation.
    struct Prepared {
        /// Only a stage result's evaluation needs them.
        std::optional<LibraryTrackerCache> Lookups;
        /// The records that a tree discovers as skills, in the data's order, each with that tree; none when the data
        /// has no record definitions.
        std::optional<std::vector<std::pair<int64_t, Ref<AbilityTreeDefinition>>>> SkillTrees;
        /// The trees that each progression unlock names, in the data's order; none when the data has no unlocks.
        std::optional<std::vector<std::pair<Ref<IRequirement>, std::vector<int64_t>>>> UnlockTrees;
    };
    Prepared Prepare(bool withLookups) const;
    /// What was prepared for the stage, else `made` made now.
    const Prepared& PreparedOr(std::optional<Prepared>& made, bool withLookups) const;

    template <class TreeTest>
    bool PassesSkillUnlockRule(const ILibraryRecordDefinition& definition, TreeTest test) const;

    Records ProcessKilledEnemies(const ActionContext& context, const CountsById& enemyKills,
                                 const LibraryTrackerCache::DefinitionMap& byEnemy);
    Records ProcessLegacyEvolutions(const ActionContext& context, const CountsById& abilityLevels,
                                    const LibraryTrackerCache& cache);
    Records ProcessEvolutions(const ActionContext& context, const AbilitiesByTree& abilities,
                              const LibraryTrackerCache& cache);
    Records ProcessProgressionUnlock(const ActionContext& context, const Prepared& data);
    Records ProcessAbilityTreeUnlock(const ActionContext& context, const std::vector<int64_t>& abilityTreeIds);
    /// The record of the weapon that every player fights with until a weapon is worn: no equip ever names it.
    Records ProcessStartingWeapon(const ActionContext& context);
    /// The trees that the satisfied progression unlocks name; none when that table is missing.
    std::optional<std::vector<int64_t>> ProgressionUnlockedTrees(const ActionContext& context,
                                                                 const Prepared& data) const;
    /// One new record for each listed definition that the player does not have.
    Records CreateMissingRecords(const ActionContext& context, const std::vector<int64_t>& definitionIds);
    Ref<ILibraryRecord> NewRecord(const ActionContext& context, int64_t definitionId, int64_t counter = 0);
    /// Sends and saves what changed; nothing when nothing did.
    void Publish(const ActionContext& context, const Records& changed);

    Part<ILibraryRecordRepository> records{server};
    /// From the start of a stage to the evaluation of its result.
    std::optional<Prepared> prepared;
};

class LibraryRecordDefinitionsRepository final : public ADefinitionRepository<LibraryRecordDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ILibraryRecordDefinitionsRepository = LibraryRecordDefinitionsRepository;

class LibraryAbilityUpgradeDefinitionsRepository final : public ADefinitionRepository<LibraryAbilityUpgradeDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ILibraryAbilityUpgradeDefinitionsRepository = LibraryAbilityUpgradeDefinitionsRepository;

class BountyTableDefinitionsRepository final : public ADefinitionRepository<BountyTableDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IBountyTableDefinitionsRepository = BountyTableDefinitionsRepository;

}  // namespace Tarnwick
