// The base of all controls, and the button.
#pragma once

#include "platform/scene/ActionList.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Pointer.h"
#include "runtime/Event.h"

namespace Quorvel {

enum class SelectableState { Normal, Hovered, Pressed, Disabled };

/// Follows the pointer and shows it: pressed, it is drawn smaller and then springs back, without its transform
/// changing.
class Selectable : public Behaviour, public IPointerHandler {
public:
    static void Describe(TypeBuilder<Selectable> type);

    /// Its own switch.
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    /// Active, enabled, interactable, and under no group that forbids it.
    bool TakesInput() const;
    SelectableState GetVisualState() const;
    virtual bool LooksDisabled() const { return !interactable; }

    /// Unless a template names another, the image on its own object; may be none.
    Ref<Image> GetTargetImage() const { return targetImage ? targetImage : GetComponent<Image>(); }
    void SetTargetImage(Ref<Image> value) { targetImage = std::move(value); }

    /// The scale at which it is drawn just now.
    float GetDrawnScale() const;

    void OnPointerEnter(const PointerData& pointer) override;
    void OnPointerExit(const PointerData& pointer) override;
    void OnPointerDown(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;
    /// Calls `OnTapped` when it takes input.
    void OnPointerClick(const PointerData& pointer) override;

    /// Raised with the `Sound` of every control that is tapped, for whoever plays the game's sounds.
    static Event<std::string>& SoundWanted();

    /// The key of a clip; empty for a control that is silent or plays its own.
    std::string Sound;
    float PressedScale = 0.93f;
    /// Drains the colour of everything under it while it looks disabled.
    bool GreyWhenDisabled = false;

protected:
    /// On every change of state, when it is enabled, and whenever `SetInteractable` is called while it is.
    virtual void OnVisualStateChanged(SelectableState /*state*/) {}
    virtual void OnTapped() {}

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Show(bool hovered, bool held);

    Ref<Image> targetImage;
    bool interactable = true;
    bool isHovered = false;
    bool isHeld = false;
    /// The drawn scale springs from `startScale` to `restScale`.
    float startScale = 1;
    float restScale = 1;
    float springStart = 0;
};

class Button : public Selectable {
public:
    static void Describe(TypeBuilder<Button> type);

    /// Runs the template's actions and raises `Clicked`, interactable or not.
    void Click();

    /// Clearing it leaves the template's actions.
    Event<> Clicked;

protected:
    void OnTapped() override { Click(); }

private:
    ActionList actions;
};

}  // namespace Quorvel
