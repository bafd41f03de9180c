/*
 * Turns pointer events into a visual state, a drawn scale and a tap. The pointer handlers and the
 * interactable switch go through `Show`, which stores the flags, restarts the spring when the rest
 * scale changes and then tells the subclass. `GetDrawnScale` derives the scale from the time since
 * that start, so nothing has to tick. A tap raises the sound first and then `OnTapped`.
 */
#include "platform/toolkit/Button.h"

#include <algorithm>

#include "platform/toolkit/Canvas.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Seconds; the spring has died away by then.
constexpr float SpringTime = 0.4f;
// Per second: at 0.4 s, exp(-6.4) leaves about 0.002 of the starting offset, too little for the
// cut to `restScale` to show.
constexpr float SpringDamping = 16;
constexpr float SpringFrequency = 28;

}  // namespace

void Selectable::Describe(TypeBuilder<Selectable> type) {
    type.Base<Behaviour>()
        .With(RequiredComponent{&TypeOf<RectTransform>()})
        .Fields(FIELD(interactable), FIELD(targetImage), FIELD(Sound).With(HoldsAssetKey{}), FIELD(PressedScale),
                FIELD(GreyWhenDisabled));
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (IsActiveAndEnabled()) Show(isHovered, isHeld);
}

bool Selectable::TakesInput() const {
    return interactable && IsActiveAndEnabled() && !CanvasGroup::HoldsTouchesOf(*this);
}

SelectableState Selectable::GetVisualState() const {
    if (!interactable) return SelectableState::Disabled;
    return isHeld ? SelectableState::Pressed : isHovered ? SelectableState::Hovered : SelectableState::Normal;
}

float Selectable::GetDrawnScale() const {
    const float elapsed = FrameTime::UnscaledNow() - springStart;
    if (startScale == restScale || elapsed >= SpringTime) return restScale;
    // Let go at 0.93, after 0.1 s: 1 - 0.07 * 0.20 * -0.94 is about 1.013, slightly past the rest
    // scale.
    return restScale +
           (startScale - restScale) * std::exp(-SpringDamping * elapsed) * std::cos(SpringFrequency * elapsed);
}

void Selectable::OnPointerEnter(const PointerData&) {
    Show(true, isHeld);
}

void Selectable::OnPointerExit(const PointerData&) {
    Show(false, isHeld);
}

void Selectable::OnPointerDown(const PointerData&) {
    Show(isHovered, TakesInput());
}

void Selectable::OnPointerUp(const PointerData&) {
    Show(isHovered, false);
}

void Selectable::OnPointerClick(const PointerData&) {
    if (!TakesInput()) return;
    if (!Sound.empty()) SoundWanted().Raise(Sound);
    OnTapped();
}

Event<std::string>& Selectable::SoundWanted() {
    static Event<std::string> event;
    return event;
}

void Selectable::OnEnabled() {
    Show(false, false);
}

void Selectable::OnDisabled() {
    isHovered = isHeld = false;
    startScale = restScale = 1;
}

void Selectable::Show(bool hovered, bool held) {
    isHovered = hovered;
    isHeld = held;
    const SelectableState state = GetVisualState();
    if (const float scale = state == SelectableState::Pressed ? PressedScale : 1; scale != restScale) {
        // Read before `restScale` and `springStart` change, so a spring that is cut short goes on
        // from the scale now drawn, without a jump.
        startScale = GetDrawnScale();
        restScale = scale;
        springStart = FrameTime::UnscaledNow();
    }
    OnVisualStateChanged(state);
}

void Button::Describe(TypeBuilder<Button> type) {
    type.Base<Selectable>().Fields(FIELD(actions));
}

void Button::Click() {
    // Holds a reference during the call, since an action may let go of the button and `Clicked` is
    // read after it.
    const Ref<Button> self = this;
    InvokeActions(actions);
    Clicked.Raise();
}

}  // namespace Quorvel
