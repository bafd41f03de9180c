/*
 * Registers the statistics types by handing on to the messages first, then the records.
 */
#include "game_logic/statistics/Module.h"

#include "game_logic/statistics/shared/StatisticMessages.h"
#include "game_logic/statistics/shared/Statistics.h"

namespace Tarnwick {

void RegisterStatisticsTypes() {
    RegisterStatisticMessages();
    RegisterStatistics();
}

}  // namespace Tarnwick
