// Asks the player for a permission, through the window registered as "NotificationPermissionWindow".
#pragma once

#include "ui/extension/IDisplayableSwitcher.h"
#include "ui/navigation/IViewVortexManager.h"

namespace Quorvel {

/// The window's data. It calls `ResultAction` with the answer and then goes back.
struct NotificationPermissionParameters final : Object {
    std::function<void(bool)> ResultAction;
    bool IsViewInFrontLayer = false;
    std::string HeadlineText;
    std::string HeaderText;
    std::string BodyText;
};

/// Both wait for a running transition to end before they ask, and fail when no such window is registered.
namespace StateExtensions {
Task<bool> ShowNotificationPermission(Ref<IDisplayableSwitcher> switcher,
                                      Ref<NotificationPermissionParameters> parameters);
Task<bool> ShowNotificationPermission(Ref<IViewVortexManager> navigation,
                                      Ref<NotificationPermissionParameters> parameters);
}  // namespace StateExtensions

}  // namespace Quorvel
