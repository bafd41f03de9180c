/*
 * Runs the clicks, states and locking of buttons, and the images and texts that follow a button's
 * look. Both forms of SetState go through Apply, which sets the interactable flag and passes the
 * look on to the elements below. Locking shows the disabled state by the same path but keeps the
 * earlier state in memory, and EnableAction shows that one again.
 */
#include "ui/elements/UIButton.h"

#include "framework/core/CommonLocator.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void UIButton::Describe(TypeBuilder<UIButton> type) {
    type.Base<Button>().Fields(FIELD(key), FIELD(label), FIELD(defaultSprite), FIELD(disabledSprite),
                               FIELD(SpriteOptions), FIELD(activationListener), FIELD(isNewStateFunctionality));
}

void UIButton::AddEventTrigger(std::function<void()> onAction) {
    Clicked.Clear();
    CommonLocator::Get<IActionRegister>()->RegisterUIAction(this);
    Clicked.Add(this, [this, onAction = std::move(onAction)] {
        // Comes before the action, so the register hears of the click ahead of whatever the action
        // sets off.
        ReportClick();
        // The tap itself has played `Sound`.
        if (Sound.empty()) PlaySound();
        if (onAction) onAction();
    });
}

void UIButton::ReportClick() {
    if (!Text::IsBlank(key)) CommonLocator::Get<IActionRegister>()->OnButtonAction(this);
}

void UIButton::PlaySound() {
    if (!GetSceneObject()->SendMessage("PerformTrigger") && !Sound.empty()) SoundWanted().Raise(Sound);
}

void UIButton::SetState(UIButtonState state) {
    desiredState = state;
    Apply(state);
    const Ref<Image> image = GetTargetImage();
    // With no sprite of its own to show, the button leaves alone whatever its screen put into the image.
    if (!image || (!defaultSprite && !disabledSprite)) return;
    // A template may name only a disabled sprite; the one on show at the first call then becomes
    // the default.
    if (!defaultSprite) defaultSprite = image->GetSprite();
    // If the state has no sprite, the image keeps its present one.
    if (const auto& sprite = state == UIButtonState::Default ? defaultSprite : disabledSprite) image->SetSprite(sprite);
}

void UIButton::SetState(AUIButtonState state) {
    // Returns before the state is stored, so unlocking brings back the state from before the lock.
    if (disabledAction) return;
    currentState = state;
    Apply(state.Behaviour);
    const Ref<Image> image = GetTargetImage();
    if (!image || SpriteOptions.empty()) return;
    // The cast turns a negative index into a huge one, so one test covers both ends. With two
    // options, index 2 falls back to sprite 0.
    const bool hasSprite = size_t(state.Index) < SpriteOptions.size() && SpriteOptions[state.Index];
    if (!hasSprite)
        Diagnostics::Warning(
            Format("This button {0} has no sprite at index {1}. Using default sprite", GetName(), state.Index));
    image->SetSprite(SpriteOptions[hasSprite ? state.Index : 0]);
}

void UIButton::Apply(UIButtonState state) {
    looksDisabled = state != UIButtonState::Default;
    // Must be set before SetInteractable, so that OnVisualStateChanged finds no difference and
    // does not take this change for one made by others. DisabledWithInteraction gives true here
    // although the button looks disabled.
    interactableCache = state != UIButtonState::Disabled;
    SetInteractable(interactableCache);
    // The search runs once, at the first state change; elements put under the button later are not
    // followed.
    if (!disableableElements) {
        const auto found = FindAllInChildren<IUIDisableableElement>(Inactive::Include);
        disableableElements.emplace(found.begin(), found.end());
    }
    for (const auto& element : *disableableElements) {
        if (element) element->SetVisualState(!looksDisabled);
    }
}

void UIButton::EnableAction(bool useActionListener) {
    if (useActionListener && activationListener) activationListener->OnElementEnabled();
    if (!isNewStateFunctionality) return SetState(desiredState);
    // Must come first, as SetState does nothing while the flag is set.
    disabledAction = false;
    SetState(currentState);
}

// SetState overwrites the remembered state, so it is saved and put back. A button in
// DisabledWithInteraction is shown as Disabled while locked and returns to
// DisabledWithInteraction. Locking twice keeps the same remembered state.
void UIButton::DisableAction() {
    if (isNewStateFunctionality) {
        const AUIButtonState before = currentState;
        SetState(ButtonState::Disabled);
        // Set only after SetState, which would otherwise ignore the call.
        disabledAction = true;
        currentState = before;
    } else {
        const UIButtonState before = desiredState;
        SetState(UIButtonState::Disabled);
        desiredState = before;
    }
    if (activationListener) activationListener->OnElementDisabled();
}

void UIButton::OnVisualStateChanged(SelectableState) {
    const bool interactable = IsInteractable();
    // Equal values mean that the flag did not change or that Apply changed it. Past this point
    // somebody else did, and the state is brought into line; DisabledWithInteraction matches
    // neither case and stays.
    if (std::exchange(interactableCache, interactable) == interactable) return;
    if (interactable && desiredState == UIButtonState::Disabled) {
        SetState(UIButtonState::Default);
    } else if (!interactable && desiredState == UIButtonState::Default) {
        SetState(UIButtonState::Disabled);
    }
}

void UIButton::OnDestroyed() {
    // The register may be gone before the button is, hence TryGet.
    if (const auto actions = CommonLocator::TryGet<IActionRegister>()) actions->UnregisterUIAction(this);
    Clicked.Clear();
}

void UIToggleButton::Describe(TypeBuilder<UIToggleButton> type) {
    type.Base<UIButton>().Fields(FIELD(animations), FIELD(toggleAnimator));
}

void UIToggleButton::AddEventTriggerToggle(std::function<void(int32_t)> onAction) {
    Clicked.Clear();
    Clicked.Add(this, [this, onAction = std::move(onAction)] {
        // With three animations the counter runs 0, 1, 2, 0. It moves first, so the animation and
        // the action both get the new state.
        counter = counter + 1 == std::ssize(animations) ? 0 : counter + 1;
        ReportClick();
        PlayCurrent();
        onAction(counter);
    });
}

void UIToggleButton::SetupToggleCounter(int32_t toggleState) {
    if (size_t(toggleState) >= animations.size())
        Diagnostics::Error(Format("Trying to setup animation out of List count: {0}", toggleState));
    counter = toggleState;
}

void UIToggleButton::PlayToggle(int32_t toggleState) {
    SetupToggleCounter(toggleState);
    PlayCurrent();
}

void UIToggleButton::PlayCurrent() {
    // Catches negative counters too, through the cast.
    if (size_t(counter) >= animations.size()) throw ArgumentOutOfRangeException("toggleState");
    toggleAnimator->Play(animations[counter]);
}

void DisableableImage::Describe(TypeBuilder<DisableableImage> type) {
    type.Base<Image>().Fields(FIELD(disabledSprite), FIELD(disabledColor));
}

// Runs once, from OnCreated or from the first SetVisualState, whichever comes earlier, so the
// disabled look is never taken for the enabled one.
void DisableableImage::CaptureEnabledLook() {
    if (std::exchange(initialized, true)) return;
    defaultSprite = GetSprite();
    defaultColor = GetColor();
}

void DisableableImage::SetVisualState(bool enabledState) {
    CaptureEnabledLook();
    SetSprite(enabledState ? defaultSprite : disabledSprite);
    SetColor(enabledState ? defaultColor : disabledColor);
}

void DisableableRichText::Describe(TypeBuilder<DisableableRichText> type) {
    type.Base<Label>().Fields(FIELD(DisabledTextPreset), FIELD(disabledTextColor));
}

void DisableableRichText::CaptureEnabledLook() {
    if (std::exchange(initialized, true)) return;
    DefaultTextPreset = GetStyle();
    defaultTextColor = GetColor();
}

void DisableableRichText::SetVisualState(bool enabledState) {
    // Has to precede the changes below, which overwrite the style and colour it reads.
    CaptureEnabledLook();
    SetStyle(enabledState ? DefaultTextPreset : DisabledTextPreset);
    // When ColorGradient and UsesGradient both hold, only the style changes.
    if (!ColorGradient || !UsesGradient) SetColor(enabledState ? defaultTextColor : disabledTextColor);
}

}  // namespace Quorvel
