/*
 * Shows the notification permission window and turns its callback into a task that yields the
 * player's answer. Both overloads go through Ask, which checks the registration, waits out a
 * transition, shows the window and then waits for the answer.
 */
#include "ui/extension/StateExtensions.h"

#include "framework/core/CommonLocator.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"

namespace Quorvel::StateExtensions {
namespace {

constexpr const char* WindowName = "NotificationPermissionWindow";

template <class Switcher>
Task<bool> Ask(Ref<IViewVortexManager> navigation, Ref<Switcher> switcher,
               Ref<NotificationPermissionParameters> parameters) {
    // Checked before any waiting, so a missing window fails the task instead of leaving it waiting
    // for an answer.
    if (!navigation->IsRegistered(WindowName))
        throw InvalidOperationException(std::string(WindowName) + " is not registered.");
    // Shared with the callback, which the parameters may keep longer than this coroutine runs.
    // Empty means not answered yet, which a plain bool could not tell from a refusal. A
    // ResultAction set by the caller is replaced.
    const auto answer = std::make_shared<std::optional<bool>>();
    parameters->ResultAction = [answer](bool allowed) { *answer = allowed; };

    // A show during a transition is refused, and no answer would ever come.
    while (navigation->State() == ViewVortexState::Transitioning) co_await NextFrame();
    // Nothing suspends between the last look at the state and this call.
    switcher->ShowDisplayable(WindowName, parameters);
    co_await WaitUntil([answer] { return answer->has_value(); });
    co_return **answer;
}

}  // namespace

Task<bool> ShowNotificationPermission(Ref<IDisplayableSwitcher> switcher,
                                      Ref<NotificationPermissionParameters> parameters) {
    const bool allowed = co_await Ask(CommonLocator::Get<IViewVortexManager>(), switcher, parameters);
    Diagnostics::Info(Format("StateExtensions.ShowNotificationPermission result: {0}", allowed));
    co_return allowed;
}

// The manager serves both as the source of the state and as the switcher.
Task<bool> ShowNotificationPermission(Ref<IViewVortexManager> navigation,
                                      Ref<NotificationPermissionParameters> parameters) {
    return Ask(navigation, navigation, std::move(parameters));
}

}  // namespace Quorvel::StateExtensions
