#include "battle/model/stats/BattleBonuses.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void InitialStats::Describe(TypeBuilder<InitialStats> type) {
    type.Fields(FIELD(InitialUnlockedAbilities), FIELD(InitialHealth), FIELD(InitialGold), FIELD(InitialReviveCount),
                FIELD(EnemyKills), FIELD(CurrencyCollected), FIELD(AdvancedUnlocks), FIELD(PreBattleBoostAbility));
}

}  // namespace Tarnwick
