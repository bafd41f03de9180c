/*
 * Describes a player's statistic and its definition, and registers both so that they can be looked
 * up and sent.
 */
#include "game_logic/statistics/shared/Statistics.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void Statistic::Describe(TypeBuilder<Statistic> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(StatisticDefinitionId), FIELD(Value).NeverNegative(),
                                                 FIELD(UserId));
}

void StatisticDefinition::Describe(TypeBuilder<StatisticDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Key), FIELD(Asset2DKey));
}

// The definition is registered as version content, while the player's statistic is a plain type.
void RegisterStatistics() {
    RegisterDefinitions<StatisticDefinition>();
    RegisterTypes<Statistic>();
}

}  // namespace Tarnwick
