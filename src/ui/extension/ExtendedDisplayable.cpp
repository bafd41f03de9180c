/*
 * Connects a displayable to a controller that navigates by itself, and turns a request for its own
 * name into a refresh.
 */
#include "ui/extension/ExtendedDisplayable.h"

namespace Quorvel {

ExtendedDisplayableBase::ExtendedDisplayableBase(const Ref<IViewController>& controller) : IDisplayable(controller) {
    if (auto* navigating = As<NavigatingController>(controller.Get())) navigating->DisplayableSwitcher = this;
}

void ExtendedDisplayableBase::OnEventRegister(EventBuilder&) {
    // std::exchange returns the old flag, so the first call passes true and later ones false.
    OnPreTransitionIn(!std::exchange(preTransitionInCalled, true));
}

Task<> ExtendedDisplayableBase::SwitchTo(std::string name, Boxed data) {
    if (name == Name()) {
        OnRefresh(std::move(data));
    } else {
        IDisplayable::ShowDisplayable(std::move(name), std::move(data));
    }
    return CompletedTask();
}

}  // namespace Quorvel
