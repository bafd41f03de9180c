/*
 * Copies a saved run's record into the values a battle starts from, and lists those values for the
 * runtime's type information.
 */
#include "battle/model/stats/BattleBonuses.h"

#include "game_logic/stage/shared/StageRecords.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

InitialStats InitialStats::From(const IActiveStage* run) {
    // Without a record the numbers are zero, the maps are empty and InitialHealth holds no value,
    // which marks the battle as not resumed.
    if (!run) return {};
    // Designated initializers have to follow the order in which the members are declared.
    return {.InitialUnlockedAbilities = run->UnlockedAbilitiesAfterWave,
            .InitialHealth = run->HealthAfterWave,
            .InitialGold = run->CollectedGold,
            .InitialReviveCount = run->ReviveCount,
            .EnemyKills = run->EnemyKills,
            .CurrencyCollected = run->CurrencyCollected,
            .AdvancedUnlocks = run->AdvancedUnlockedAbilitiesAfterWave,
            .PreBattleBoostAbility = run->PreBattleBoostAbility};
}

void InitialStats::Describe(TypeBuilder<InitialStats> type) {
    type.Fields(FIELD(InitialUnlockedAbilities), FIELD(InitialHealth), FIELD(InitialGold), FIELD(InitialReviveCount),
                FIELD(EnemyKills), FIELD(CurrencyCollected), FIELD(AdvancedUnlocks), FIELD(PreBattleBoostAbility));
}

}  // namespace Tarnwick
