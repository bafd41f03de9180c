// The button of every screen, window and dialog. Its clicks are reported under its key, and the tutorial can lock it
// without losing the state that its screen gave it.
#pragma once

#include "platform/animation/Animator.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/ActionRegister.h"

namespace Quorvel {

/// DisabledWithInteraction looks disabled but can be clicked.
enum class UIButtonState : int32_t { Default, Disabled, DisabledWithInteraction };
ENUM_NAMES(UIButtonState, Default, Disabled, DisabledWithInteraction);

/// A state that is shown by one of the button's `SpriteOptions`.
struct AUIButtonState {
    bool operator==(const AUIButtonState&) const = default;

    UIButtonState Behaviour = UIButtonState::Default;
    int32_t Index = 0;
};

namespace ButtonState {
inline constexpr AUIButtonState Default{UIButtonState::Default, 0};
inline constexpr AUIButtonState Disabled{UIButtonState::Disabled, 1};
inline constexpr AUIButtonState DisabledWithInteraction{UIButtonState::DisabledWithInteraction, 2};
}  // namespace ButtonState

/// Something on or under a button that follows its look.
class IUIDisableableElement : public virtual Object {
public:
    virtual void SetVisualState(bool enabledState) = 0;
};

/// Told when its button is locked, and when it is singled out from the locked ones.
class AUIButtonActivationListener : public Behaviour {
public:
    virtual void OnElementEnabled() = 0;
    virtual void OnElementDisabled() = 0;
};

class UIButton : public Button, public IUIAction {
public:
    static void Describe(TypeBuilder<UIButton> type);

    /// Binds the click in place of any earlier binding. The action register must exist.
    void AddEventTrigger(std::function<void()> onAction);
    /// The same for a method, coroutine method or lambda that lapses with its owner. Views outlive their controllers,
    /// so this is the form for controllers.
    template <class Owner, class Function>
    void AddEventTrigger(Owner* owner, Function onAction) {
        AddEventTrigger(BindWeak(owner, std::move(onAction)));
    }
    /// Fires a sound trigger on its own object, or else plays its `Sound`.
    void PlaySound();

    /// Shows the template's disabled sprite, if it has one.
    void SetState(UIButtonState state);
    /// Shows the state's sprite, if the button has sprite options. Ignored while the button is locked.
    void SetState(AUIButtonState state);
    bool LooksDisabled() const override { return looksDisabled || !IsInteractable(); }

    const std::string& Key() const override { return key; }
    void SetOnboardingKey(std::string value) { key = std::move(value); }
    void EnableAction(bool useActionListener = false) override;
    void DisableAction() override;
    /// Whether locking works on the sprite options rather than on the disabled sprite.
    bool IsNewFunctionality() const { return isNewStateFunctionality; }

    /// Unless a template names another, the first label under it; may be none.
    Ref<Label> LabelComponent() const { return label ? label : FindInChildren<Label>(Inactive::Include); }
    void SetLabel(std::string text) { LabelComponent()->SetText(std::move(text)); }

    std::vector<Ref<Sprite>> SpriteOptions;

protected:
    void OnStart() override { interactableCache = IsInteractable(); }
    void OnDestroyed() override;
    void OnVisualStateChanged(SelectableState state) override;

    /// Tells the action register, unless the key is blank.
    void ReportClick();

private:
    void Apply(UIButtonState state);

    Ref<Label> label;
    Ref<Sprite> defaultSprite;
    Ref<Sprite> disabledSprite;
    std::string key;
    Ref<AUIButtonActivationListener> activationListener;
    bool isNewStateFunctionality = false;

    UIButtonState desiredState = UIButtonState::Default;
    AUIButtonState currentState;
    /// Tells a change of the interactable flag made here from one made by others.
    bool interactableCache = false;
    bool disabledAction = false;
    bool looksDisabled = false;
    /// Weak, as some of them are on the button's own object.
    std::optional<std::vector<Weak<IUIDisableableElement>>> disableableElements;
};

/// Steps through its states, each shown by the animator's state of that name.
class UIToggleButton : public UIButton {
public:
    static void Describe(TypeBuilder<UIToggleButton> type);

    /// The action gets the new state. The tutorial cannot lock a button that is bound this way.
    void AddEventTriggerToggle(std::function<void(int32_t)> onAction);
    void SetupToggleCounter(int32_t toggleState);
    void PlayToggle(int32_t toggleState);

private:
    void PlayCurrent();

    std::vector<std::string> animations;
    int32_t counter = 0;
    Ref<Animator> toggleAnimator;
};

class DisableableImage final : public Image, public IUIDisableableElement {
public:
    static void Describe(TypeBuilder<DisableableImage> type);

    void SetVisualState(bool enabledState) override;

protected:
    void OnCreated() override { CaptureEnabledLook(); }

private:
    void CaptureEnabledLook();

    Ref<Sprite> disabledSprite;
    Color disabledColor = Color::White;
    Ref<Sprite> defaultSprite;
    Color defaultColor;
    bool initialized = false;
};

class DisableableRichText final : public Label, public IUIDisableableElement {
public:
    static void Describe(TypeBuilder<DisableableRichText> type);

    void SetVisualState(bool enabledState) override;

    Ref<TextStyle> DisabledTextPreset;
    Ref<TextStyle> DefaultTextPreset;

protected:
    void OnCreated() override { CaptureEnabledLook(); }

private:
    void CaptureEnabledLook();

    Color disabledTextColor{0, 0, 0, 0};
    Color defaultTextColor;
    bool initialized = false;
};

}  // namespace Quorvel
