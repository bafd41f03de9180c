// Small widgets that many screens share: an on and off look that blends over time, a tab button that can be locked, a
// plain tab switcher, and the locked and unlocked look of a list entry.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

using namespace Quorvel;

class UIHighlightNotification;

/// Swaps the graphics under StateOn and StateOff once the blend passes its midpoint.
class TwoStateWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<TwoStateWidget> type);

    /// Blends over the transition.
    void SetState(bool on) { targetBlendRatio = on ? 1.f : 0.f; }
    /// Shows that look now; the blend then moves on towards the target.
    void SetStateImmediate(bool on);
    /// Shows the look of the ratio without keeping it.
    void SetRatio(float ratio) { Apply(ratio > 0.5f); }
    float Ratio() const { return blendRatio; }

private:
    void OnCreated() override;
    void OnUpdate() override;
    void Apply(bool on);
    static std::vector<Ref<SceneObject>> Collect(const Ref<SceneObject>& root);

    Ref<SceneObject> StateOn;
    Ref<SceneObject> StateOff;
    float transitionDuration = 0.15f;
    std::vector<Ref<SceneObject>> StateOnRenderers;
    std::vector<Ref<SceneObject>> StateOffRenderers;
    float blendRatio = 0;
    float targetBlendRatio = 0;
};

/// A tab that is locked, selectable, or the selected one. Only a selectable tab answers a tap.
class LockableTabButton final : public Behaviour {
public:
    enum class State : int32_t { Locked, NotSelected, Selected };

    static void Describe(TypeBuilder<LockableTabButton> type);

    void Init(State newState);
    void AddEventTrigger(std::function<void()> action);
    State GetState() const { return state; }

private:
    Ref<SceneObject> locked;
    Ref<SceneObject> notSelected;
    Ref<SceneObject> selected;
    Ref<UIButton> button;
    Ref<UIHighlightNotification> notification;
    State state = State::Locked;
};

/// Shows the area of the chosen tab; the first choice of tab 0 tells nobody.
class TabSwitcher final : public Behaviour {
public:
    struct TabSwitch {
        static void Describe(TypeBuilder<TabSwitch> type);

        Ref<UIButton> button;
        Ref<SceneObject> tabArea;
    };

    static void Describe(TypeBuilder<TabSwitcher> type);

    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int value);

    /// Previous and new index.
    std::function<void(int, int)> OnTabSwitch;
    std::vector<TabSwitch> Tabs;

private:
    void OnCreated() override;

    int selectedIndex = 0;
};

/// The locked and unlocked look of an entry: groups shown or hidden, images and texts coloured.
class UnlockingHandler final : public Behaviour {
public:
    static void Describe(TypeBuilder<UnlockingHandler> type);

    void SetLockState(bool isLocked);

private:
    std::vector<Ref<SceneObject>> lockedGroup;
    std::vector<Ref<SceneObject>> unlockedGroup;
    std::vector<Ref<Image>> images;
    Color unlockedImageColor = Color::White;
    Color lockedImageColor = Color::White;
    std::vector<Ref<Label>> texts;
    Color unlockedTextColor = Color::White;
    Color lockedTextColor = Color::White;
};

}  // namespace Tarnwick
