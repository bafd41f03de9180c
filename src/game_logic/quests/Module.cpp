/*
 * Registers the types of personal quests, achievements and the daily login by calling each one's
 * own registration.
 */
#include "game_logic/quests/Module.h"

#include "game_logic/quests/shared/Achievements.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/quests/shared/PersonalQuestMessages.h"

namespace Tarnwick {

void RegisterQuestsTypes() {
    RegisterPersonalQuests();
    RegisterPersonalQuestMessages();
    RegisterAchievements();
    RegisterDailyLogin();
}

}  // namespace Tarnwick
