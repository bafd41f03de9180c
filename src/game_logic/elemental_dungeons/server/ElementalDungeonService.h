// Server service 41: the player's elemental dungeons. The first load of a UTC day refills the attempts and opens the
// dungeons that the schedule names; attempts are played and bought, a closed dungeon is opened for a price, and a
// victory at the highest stage advances the dungeon.
#pragma once

#include <vector>

#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

/// One record for each player and dungeon.
class ElementalDungeonProgressDataRepository final : public PlayerTable<ElementalDungeonProgress> {
public:
    ElementalDungeonProgressDataRepository() : PlayerTable("ElementalDungeonProgressTable") {}

    Records GetAllDungeonProgresses(int64_t userId) const { return AllOfUser(userId); }
    Ref<ElementalDungeonProgress> GetDungeonProgressByDefinitionId(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &ElementalDungeonProgress::Definition, definitionId);
    }
};
using IElementalDungeonProgressRepository = ElementalDungeonProgressDataRepository;

class IElementalDungeonProgressCreator : public virtual Object {
public:
    /// Makes a record for each definition that the player has none of; saves either way.
    virtual std::vector<Ref<ElementalDungeonProgress>> CreateFromDefinitions(
        const Session& session, const std::vector<Ref<IElementalDungeonDefinition>>& definitions) = 0;
};

class ElementalDungeonProgressCreator final : public IElementalDungeonProgressCreator, public ServerPart {
public:
    explicit ElementalDungeonProgressCreator(ServerRegistry& server) : ServerPart(server) {}

    std::vector<Ref<ElementalDungeonProgress>> CreateFromDefinitions(
        const Session& session, const std::vector<Ref<IElementalDungeonDefinition>>& definitions) override;
};

class ElementalDungeonService final : public GameService {
public:
    explicit ElementalDungeonService(ServerRegistry& server);

    Ref<LoadElementalDungeonsResult> Load(const ActionContext& context);
    Ref<Result> UseAttempt(const ActionContext& context, const Ref<UseDungeonAttemptRequest>& request);
    Ref<BuyDungeonsAttemptResult> BuyAttempt(const ActionContext& context,
                                             const Ref<BuyDungeonAttemptRequest>& request);
    Ref<LevelUpDungeonStageResult> LevelUpStage(const ActionContext& context,
                                                const Ref<LevelUpDungeonStageRequest>& request);
    Ref<UnlockDungeonResult> UnlockDungeon(const ActionContext& context, const Ref<UnlockDungeonRequest>& request);
    Ref<LoadElementalDungeonsResult> CheatUnlockAllDungeons(const ActionContext& context);

private:
    void TryResetAttempts(int64_t userId);
    void CheckStages(const std::vector<Ref<ElementalDungeonProgress>>& progresses);
    Ref<ElementalDungeonProgress> Record(const Session& session, int64_t definitionId) const;

    /// Whether the player has won the dungeon's furthest open stage, or has passed its last.
    bool HasWonFurthestStage(const Session& session, const ElementalDungeonDefinition& dungeon,
                             const ElementalDungeonProgress& progress) const;
    /// Whether a dungeon open today, with an attempt left, has come as far as the stage.
    bool OpensStage(const Session& session, int64_t stageId);

    Part<IElementalDungeonProgressRepository> progresses{server};
};

class ElementalDungeonDefinitionsRepository final : public ADefinitionRepository<ElementalDungeonDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IElementalDungeonDefinitionRepository = ElementalDungeonDefinitionsRepository;

/// GetDefault gives the schedule in force.
class ElementalDungeonScheduleDefinitionsRepository final
    : public ADefinitionRepository<ElementalDungeonScheduleDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IElementalDungeonScheduleDefinitionRepository = ElementalDungeonScheduleDefinitionsRepository;

}  // namespace Tarnwick
