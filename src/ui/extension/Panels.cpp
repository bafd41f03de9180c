/*
 * A panel keeps its holders as weak references in the order they took it, and that list decides
 * both when it is hidden and where its buttons navigate. PanelManager gathers the panels below it,
 * publishes itself through the locator and finds a panel by its exact class.
 */
#include "ui/extension/Panels.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"

namespace Quorvel {

Ref<IPanel> APanel::Acquire(const Ref<IDisplayableSwitcher>& holder, bool show) {
    // Forgetting first moves a returning holder to the end: with A and B listed, A taking it again
    // gives B, A.
    Forget(holder);
    DisplayableSwitchers.emplace_back(holder);
    // An already active panel is not shown again, but OnAcquired still runs for the new holder.
    if (show && !GetSceneObject()->IsActiveSelf()) Show();
    OnAcquired();
    return this;
}

void APanel::Release(const Ref<IDisplayableSwitcher>& holder) {
    Forget(holder);
    // With other holders left the panel stays up, and its buttons go back to the latest of them.
    if (DisplayableSwitchers.empty()) GetSceneObject()->SetActive(false);
}

void APanel::Forget(const Ref<IDisplayableSwitcher>& holder) {
    // Expired holders go in the same pass, so passing null removes just those.
    std::erase_if(DisplayableSwitchers, [&](const auto& listed) { return !listed || listed == holder; });
}

Task<> APanel::Show() {
    GetSceneObject()->SetActive(true);
    return CompletedTask();
}

Task<> APanel::Hide() {
    GetSceneObject()->SetActive(false);
    return CompletedTask();
}

Task<> APanel::SwitchTo(std::string name, Boxed data) {
    Forget(nullptr);
    if (DisplayableSwitchers.empty()) throw InvalidOperationException("Nobody holds the panel " + GetName() + ".");
    co_await DisplayableSwitchers.back()->ShowDisplayable(name, data);
}

Task<> PanelManager::Initialize() {
    CommonLocator::Register<IPanelManager>(this);
    // Inactive panels are included, or those that start hidden could never be looked up.
    for (const auto& panel : FindAllInChildren<IPanel>(Inactive::Include)) Register(panel);
    return CompletedTask();
}

void PanelManager::Unregister(const Ref<IPanel>& panel) {
    if (const auto found = std::ranges::find(panels, panel); found != panels.end()) panels.erase(found);
}

std::vector<Ref<IPanel>> PanelManager::GetPanels() const {
    std::vector<Ref<IPanel>> live;
    for (const Ref<IPanel>& panel : panels) {
        if (panel) live.push_back(panel);
    }
    return live;
}

Ref<IPanel> PanelManager::FindPanel(const std::type_info& type) const {
    for (const Ref<IPanel>& panel : panels) {
        if (const IPanel* live = panel.Get(); live && typeid(*live) == type) return panel;
    }
    return nullptr;
}

}  // namespace Quorvel
