/*
 * Takes a view from the provider, passes the steps of a showing on to it, and gives it back. Setup
 * has to come first, since it stores the provider that the later steps use.
 */
#include "ui/navigation/ViewController.h"

#include "runtime/Diagnostics.h"

namespace Quorvel {

Task<> IViewController::Setup(Ref<IDisplayableViewProvider> provider) {
    displayableViewProvider = std::move(provider);
    return OnSetup();
}

Task<> IViewController::InstantiateView() {
    // A second call before DespawnView keeps the same view and does not set it up again.
    if (heldView) co_return;
    heldView = co_await displayableViewProvider->GetView(&ViewClass(), OnGetViewKey(),
                                                         IDisplayableViewProvider::Purpose::Show);
    RequireView()->Setup();
}

Task<> IViewController::TransitionIn(Ref<TransitionInfo> info) {
    if (heldView) heldView->TransitionIn(info);
    co_await OnTransitionIn(info);
}

void IViewController::DespawnView(const Ref<TransitionInfo>& info) {
    // With no view held, as on a repeated call, nothing is returned.
    if (!heldView) return;
    heldView->TransitionOut(info);
    displayableViewProvider->Return(heldView);
    heldView = nullptr;
}

void IViewController::OnTimerTick() {
    if (heldView) heldView->OnTimerTick();
}

Ref<GameView> IViewController::RequireView() const {
    if (!heldView) Diagnostics::Error("Missing View " + TypeOf(ViewClass()).FullName());
    return heldView;
}

}  // namespace Quorvel
