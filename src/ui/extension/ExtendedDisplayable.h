// The base of the game's screens and windows: a displayable that holds shared panels and lends out its navigation.
#pragma once

#include "ui/extension/Panels.h"
#include "ui/navigation/Displayable.h"

namespace Quorvel {

/// A controller that navigates by itself. An extended displayable lends it its own navigation.
class NavigatingController {
public:
    Weak<IDisplayableSwitcher> DisplayableSwitcher;
};

/// The part of ExtendedDisplayable that needs no controller type.
class ExtendedDisplayableBase : public IDisplayable, public IDisplayableSwitcher {
public:
    /// A request for its own class refreshes it in place.
    using IDisplayableSwitcher::ShowDisplayable;

protected:
    explicit ExtendedDisplayableBase(const Ref<IViewController>& controller);

    /// Runs OnPreTransitionIn; an override that needs that hook calls this.
    void OnEventRegister(EventBuilder& events) override;
    /// At each transition in and each gain of focus; nothing waits for it. The place to take panels.
    virtual Task<> OnPreTransitionIn(bool /*isFirst*/) { return CompletedTask(); }
    virtual Task<> OnRefresh(Boxed /*data*/) { return CompletedTask(); }
    Task<> SwitchTo(std::string name, Boxed data) override;

    template <class T>
    static Ref<T> GetPanel() {
        return CommonLocator::Get<IPanelManager>()->GetPanel<T>();
    }
    /// Once it has transitioned out, it takes no panel: work of its own that outlasts it, as what it began when it last
    /// gained focus, would show a panel that nobody holds, whose buttons lead nowhere.
    template <class T>
    Ref<T> AcquirePanel(bool show = true) {
        if (State() == DisplayableState::TransitionOut) return GetPanel<T>();
        return As<T>(GetPanel<T>()->Acquire(this, show));
    }
    template <class T>
    void ReleasePanel() {
        GetPanel<T>()->Release(this);
    }
    template <class T>
    static void ShowPanel() {
        GetPanel<T>()->Show();
    }
    template <class T>
    static void HidePanel() {
        GetPanel<T>()->Hide();
    }

private:
    bool preTransitionInCalled = false;
};

template <class TViewController, class TView = typename TViewController::ViewType>
class ExtendedDisplayable : public Displayable<TViewController, TView, ExtendedDisplayableBase> {};

/// One that goes back when its view fires GoBackEvent. An override of OnEventRegister calls this one.
template <class TViewController>
class ClosableDisplayable : public ExtendedDisplayable<TViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override {
        ExtendedDisplayableBase::OnEventRegister(events);
        this->GoBackOnRequest(events);
    }
};

}  // namespace Quorvel
