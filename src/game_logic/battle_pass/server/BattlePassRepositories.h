// The server's records of each player's passes, at most one for each kind of pass.
#pragma once

#include "game_logic/battle_pass/shared/BattlePass.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

class BattlePassDataRepository final : public PlayerTable<BattlePass> {
public:
    BattlePassDataRepository() : PlayerTable("BattlePassTable") {}

    Ref<BattlePass> GetBattlePassUsingUserId(int64_t userId) const { return FirstOfUser(userId); }
    Records GetBattlePassesUsingUserId(int64_t userId) const { return AllOfUser(userId); }
};
using IBattlePassDataRepository = BattlePassDataRepository;

class BattlePassDefinitionsRepository final : public ADefinitionRepository<BattlePassDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IBattlePassDefinitionsRepository = BattlePassDefinitionsRepository;

}  // namespace Tarnwick
