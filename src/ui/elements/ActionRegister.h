// The list of all bound buttons, through which the tutorial hears of clicks and locks every button but a few.
#pragma once

#include <typeindex>

#include "framework/core/IManager.h"
#include "platform/scene/SceneObject.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class IUIAction : public virtual Object {
public:
    /// May be empty.
    virtual const std::string& Key() const = 0;
    virtual void EnableAction(bool useActionListener = false) = 0;
    virtual void DisableAction() = 0;
};

class IActionRegister : public virtual Object {
public:
    using ClickCallback = std::function<void(Ref<IUIAction>)>;

    /// Reports a click to the subscribers.
    virtual void OnButtonAction(const Ref<IUIAction>& button) = 0;
    /// Only the first subscriber of each class counts, and it stays for good.
    virtual void OnButtonSubscribe(const Ref<Object>& caller, ClickCallback actionOnButtonClick) = 0;

    /// Locks every button, also those bound later, whose key is not among these.
    virtual void DisableButtons(std::vector<std::string> enabledOnboardingKeys) = 0;
    virtual void EnableButtons() = 0;
    virtual bool IsButtonEnabled(const std::string& key) const = 0;

    virtual void RegisterUIAction(const Ref<IUIAction>& button) = 0;
    virtual void UnregisterUIAction(const Ref<IUIAction>& button) = 0;
    /// Forgets the buttons; the lock and the subscribers stay.
    virtual void Clear() = 0;
};

class ActionRegister final : public Component, public IActionRegister, public IManager {
public:
    Task<> Initialize() override;

    void OnButtonAction(const Ref<IUIAction>& button) override;
    void OnButtonSubscribe(const Ref<Object>& caller, ClickCallback actionOnButtonClick) override;
    void DisableButtons(std::vector<std::string> keys) override;
    void EnableButtons() override;
    bool IsButtonEnabled(const std::string& key) const override;
    void RegisterUIAction(const Ref<IUIAction>& button) override;
    void UnregisterUIAction(const Ref<IUIAction>& button) override { buttons.Remove(button); }
    void Clear() override { buttons.clear(); }

private:
    void ApplyLock(IUIAction& button, bool useActionListener) const;
    /// A button that fails is dropped.
    void ApplyLockToAll(bool useActionListener);

    OrderedMap<std::type_index, ClickCallback> subscribers;
    OrderedSet<Ref<IUIAction>> buttons;
    std::vector<std::string> enabledOnboardingKeys;
    bool isOnboardingLockedControls = false;
};

}  // namespace Quorvel
