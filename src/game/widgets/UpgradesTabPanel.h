// The strip of tabs above the upgrade screens: the yard's talents, then the artifact collection and its sets, which
// stay locked until the artifacts are. Each screen of the strip holds one and selects its own tab; a tap on another
// opens that screen by name.
#pragma once

#include <array>

#include "platform/scene/Behaviour.h"
#include "ui/elements/Fwd.h"

namespace Quorvel {
class IDisplayableSwitcher;
}

namespace Tarnwick {

class UINotificationsContainer;

class UpgradesTabPanel final : public Behaviour {
public:
    enum class Tab { Talents, Collection, Sets };

    static void Describe(TypeBuilder<UpgradesTabPanel> type);

    /// Selects the tab and binds the others to their screens.
    void Init(const Ref<IDisplayableSwitcher>& switcher, Tab selected);

    /// Re-evaluates the badges of the strip, after something that they count changed.
    void CheckNotifications();

    /// The screen that a tab opens.
    static std::string_view ScreenOf(Tab tab);

private:
    struct TabParts {
        Ref<UIButton> button;
        Ref<SceneObject> selected;
        Ref<SceneObject> locked;
    };

    bool IsOpen(Tab tab) const;

    Ref<UIButton> talentsButton, collectionButton, setsButton;
    Ref<SceneObject> talentsSelected, collectionSelected, setsSelected;
    Ref<SceneObject> collectionLocked, setsLocked;
    Ref<UINotificationsContainer> uiNotificationsContainer;
};

}  // namespace Tarnwick
