/*
 * Keeps the bound buttons and the click subscribers, and applies a lock that leaves only the
 * listed keys enabled. DisableButtons and EnableButtons set the lock state and then go over the
 * buttons already known, while RegisterUIAction brings a newcomer in line. Both paths decide
 * through IsButtonEnabled.
 */
#include "ui/elements/ActionRegister.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "runtime/Diagnostics.h"

namespace Quorvel {

Task<> ActionRegister::Initialize() {
    CommonLocator::Register<IActionRegister>(this);
    return CompletedTask();
}

void ActionRegister::OnButtonAction(const Ref<IUIAction>& button) {
    for (const ClickCallback& callback : subscribers.Values()) callback(button);
}

void ActionRegister::OnButtonSubscribe(const Ref<Object>& caller, ClickCallback actionOnButtonClick) {
    // Through the reference, typeid gives the object's actual class, so a second instance of that
    // class adds nothing. The caller must not be null.
    const Object& subscriber = *caller;
    subscribers.TryAdd(typeid(subscriber), std::move(actionOnButtonClick));
}

void ActionRegister::DisableButtons(std::vector<std::string> keys) {
    enabledOnboardingKeys = std::move(keys);
    isOnboardingLockedControls = true;
    ApplyLockToAll(true);
}

void ActionRegister::EnableButtons() {
    enabledOnboardingKeys.clear();
    isOnboardingLockedControls = false;
    ApplyLockToAll(false);
}

bool ActionRegister::IsButtonEnabled(const std::string& key) const {
    // While locked, a button with an empty key is enabled only if the empty key is listed.
    return !isOnboardingLockedControls || std::ranges::count(enabledOnboardingKeys, key) > 0;
}

void ActionRegister::RegisterUIAction(const Ref<IUIAction>& button) {
    buttons.Add(button);
    // Without a lock a new button is left in the state it came with.
    if (isOnboardingLockedControls) ApplyLock(*button, false);
}

void ActionRegister::ApplyLock(IUIAction& button, bool useActionListener) const {
    if (IsButtonEnabled(button.Key())) {
        button.EnableAction(useActionListener);
    } else {
        button.DisableAction();
    }
}

void ActionRegister::ApplyLockToAll(bool useActionListener) {
    // Goes over a copy, because the loop removes entries from `buttons`.
    for (const Ref<IUIAction>& button : std::vector<Ref<IUIAction>>(buttons.begin(), buttons.end())) {
        // One that was destroyed before it was ever active could not unregister itself.
        if (!button) {
            buttons.Remove(button);
            continue;
        }
        // Caught for each button, so that one failure does not leave the rest in their old state.
        try {
            ApplyLock(*button, useActionListener);
        } catch (const std::exception&) {
            Diagnostics::Warning(DescribeError(std::current_exception()));
            buttons.Remove(button);
        }
    }
}

}  // namespace Quorvel
