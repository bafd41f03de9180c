/*
 * Walks the permission triggers of the first game settings definition in their listed order and
 * starts the flow for the first one that passes both tests. The four services are looked up anew
 * on each call, and if one of them or the settings are absent the request ends without asking.
 */
#include "game/notifications/PushNotificationRequest.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"

namespace Tarnwick {

Task<> PushNotificationRequest::RunRequest(ILocalNotificationsManager::CustomRequest permissionRequest) {
    const auto notifications = CommonLocator::TryGet<ILocalNotificationsManager>();
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const auto requirements = CommonLocator::TryGet<IRequirementCheckerClient>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!notifications || !profile || !requirements || !content) co_return;
    const auto settings = content->GetAll<IGameSettingsDefinition>();
    if (settings.empty()) co_return;

    for (const PermissionDialogTrigger& trigger :
         settings.front()->LocalNotificationsSettings.PermissionDialogTriggers) {
        if (!requirements->Evaluate(trigger.Requirement)) continue;
        if (notifications->HasPermissionFlowAlreadyStartedFrom(trigger.PlacementName)) continue;
        // One call starts at most one flow: the callback is moved into it, so the loop must not go
        // on to another trigger.
        co_await notifications->RunPermissionFlow(std::move(permissionRequest), true, trigger.PlacementName);
        co_return;
    }
}

}  // namespace Tarnwick
