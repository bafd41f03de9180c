/*
 * Sets up the tab strip of an upgrade screen. Init reads the unlock state once and gives each tab
 * its selected mark, its lock and its tap behaviour; the unlock state is not watched afterwards,
 * so showing a change takes another Init. Taps go through a weak reference to the switcher, with
 * the target's name taken from ScreenOf.
 */
#include "game/widgets/UpgradesTabPanel.h"

#include "framework/core/CommonLocator.h"
#include "game/notifications/UIHighlightNotification.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "runtime/TypeInfo.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/IDisplayableSwitcher.h"

namespace Tarnwick {

void UpgradesTabPanel::Describe(TypeBuilder<UpgradesTabPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(talentsButton), FIELD(collectionButton), FIELD(setsButton),
                                  FIELD(talentsSelected), FIELD(collectionSelected), FIELD(setsSelected),
                                  FIELD(collectionLocked), FIELD(setsLocked), FIELD(uiNotificationsContainer));
}

std::string_view UpgradesTabPanel::ScreenOf(Tab tab) {
    switch (tab) {
        case Tab::Talents: return "UpgradeyardState";
        case Tab::Collection: return "ArtifactCollectionState";
        case Tab::Sets: return "ArtifactSetsState";
    }
    // Reached just for a value outside the enum; the empty name stands for no screen.
    return {};
}

void UpgradesTabPanel::CheckNotifications() {
    if (uiNotificationsContainer) uiNotificationsContainer->Check();
}

bool UpgradesTabPanel::IsOpen(Tab tab) const {
    // Talents need no unlock, so this tab is open even without an unlock manager. The other two
    // share the artifacts unlock and count as locked when no manager is registered.
    if (tab == Tab::Talents) return true;
    const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum artifacts;
    artifacts.Unlockable = Unlockable::Artifacts;
    return unlocks && unlocks->IsFeatureUnlocked(artifacts);
}

void UpgradesTabPanel::Init(const Ref<IDisplayableSwitcher>& switcher, Tab selected) {
    // The order must match the Tab enum, because the loop turns the index into a tab: index 1 is
    // Collection. Talents have no lock object, as that tab is always open.
    const std::array<TabParts, 3> tabs{TabParts{talentsButton, talentsSelected, nullptr},
                                       TabParts{collectionButton, collectionSelected, collectionLocked},
                                       TabParts{setsButton, setsSelected, setsLocked}};
    // The button's trigger outlives this call; a weak reference keeps it from holding the switcher
    // alive.
    const Weak<IDisplayableSwitcher> weak(switcher);
    for (size_t index = 0; index < tabs.size(); ++index) {
        const auto tab = static_cast<Tab>(index);
        const TabParts& parts = tabs[index];
        const bool open = IsOpen(tab);
        SetActive(parts.selected, tab == selected);
        SetActive(parts.locked, !open);
        // The marks above are set even where a tab has no button.
        if (!parts.button) continue;
        // The lock is tested before the selection, so a locked tab gets no trigger even when it is
        // the selected one.
        if (!open) {
            parts.button->DisableAction();
            continue;
        }
        parts.button->EnableAction();
        // The screen's own tab stays lit and leads nowhere.
        if (tab == selected) {
            parts.button->AddEventTrigger([] {});
            continue;
        }
        parts.button->AddEventTrigger([weak, tab] {
            if (const auto target = weak.Lock()) target->ShowDisplayable(std::string(ScreenOf(tab))).Forget();
        });
    }
}

}  // namespace Tarnwick
