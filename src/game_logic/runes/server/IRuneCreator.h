// How server code gives a player runes.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/runes/shared/RuneReward.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

/// The player's rune stacks, one for each definition and tier.
class RuneDataRepository final : public PlayerTable<Rune> {
public:
    using StackKey = std::pair<int64_t, ItemTier>;

    RuneDataRepository() : PlayerTable("RuneTable") {}

    Records GetReadOnlyInventoryForUser(int64_t userId) const { return AllOfUser(userId); }
    /// The player's stack of that definition and tier, or none.
    Ref<Rune> Get(int64_t userId, int64_t definitionId, ItemTier tier) const;
    using PlayerTable::Get;
    /// The player's stacks whose ids are listed, by definition and tier; ids that are not the player's are left out,
    /// and of two stacks of one key the first counts.
    OrderedMap<StackKey, Ref<Rune>> GetRunesForMerging(int64_t userId, const std::vector<int64_t>& stackIds) const;
};
using IRuneRepository = RuneDataRepository;

/// The four rune slots of each player.
class EquippedRunesDataRepository final : public PlayerTable<EquippedRunes> {
public:
    EquippedRunesDataRepository() : PlayerTable("EquippedRunesTable") {}

    Ref<EquippedRunes> GetForUser(int64_t userId) const { return FirstOfUser(userId); }
};
using IEquippedRunesRepository = EquippedRunesDataRepository;

class IRuneCreator : public virtual Object {
public:
    /// Only rolls. None, with the reason logged, when that fails.
    virtual std::optional<RuneReward> TryCreateFromTemplate(int64_t templateId) = 0;
    /// Adds them to the player's stacks, saves and tells the client.
    virtual void AddRuneRewards(const ActionContext& context, const std::vector<RuneReward>& runes) = 0;
};

class RuneDefinitionsRepository final : public ADefinitionRepository<RuneDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IRuneDefinitionRepository = RuneDefinitionsRepository;

/// GetDefault gives the settings in force, or none.
class RuneSettingsDefinitionsRepository final : public ADefinitionRepository<RuneSettingsDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IRuneSettingsDefinitionsRepository = RuneSettingsDefinitionsRepository;

class RuneTemplateDefinitionsRepository final : public ADefinitionRepository<RuneTemplateDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IRuneTemplateDefinitionsRepository = RuneTemplateDefinitionsRepository;

}  // namespace Tarnwick
