// Fills and drives the view of one displayable, which owns it. It holds the view from InstantiateView to DespawnView.
#pragma once

#include "ui/navigation/EventBuilder.h"
#include "ui/navigation/GameView.h"
#include "ui/navigation/TransitionInfo.h"

namespace Quorvel {

/// The part of ViewController that needs no view type.
class IViewController : public virtual Object {
public:
    // For the displayable.
    virtual void InitializeEventBuilder(Ref<EventBuilder> events) { eventBuilder = std::move(events); }
    Task<> Setup(Ref<IDisplayableViewProvider> provider);
    Task<> InstantiateView();
    Task<> TransitionIn(Ref<TransitionInfo> info);
    Task<> TransitionOut(Ref<TransitionInfo> info) { return OnTransitionOut(std::move(info)); }
    void DespawnView(const Ref<TransitionInfo>& info);
    /// Every 100 ms of game time while the displayable is idle.
    virtual void OnTimerTick();
    /// The transition in failed, and no transition out will follow.
    virtual void OnAbandoned() {}
    /// From the moment the displayable asks to leave until it is shown again: a view that can swallow touches does.
    virtual void HoldTouches(bool /*held*/) {}
    /// From the moment the displayable asks for another over it until the navigation has shown that one, or nothing: a
    /// view that can swallow touches does.
    virtual void HoldTouchesUntilCovered(bool /*held*/) {}

    /// The key of the view's template.
    virtual std::string OnGetViewKey() const = 0;

protected:
    virtual Task<> OnSetup() { return CompletedTask(); }
    virtual Task<> OnTransitionIn(Ref<TransitionInfo>) { return CompletedTask(); }
    virtual Task<> OnTransitionOut(Ref<TransitionInfo>) { return CompletedTask(); }

    virtual const std::type_info& ViewClass() const = 0;
    bool HasView() const { return bool(heldView); }
    /// Logs an error when there is none.
    Ref<GameView> RequireView() const;

    Ref<EventBuilder> eventBuilder;

private:
    Ref<GameView> heldView;
    Ref<IDisplayableViewProvider> displayableViewProvider;
};

template <class TView, class TBase = IViewController>
class ViewController : public TBase {
public:
    using ViewType = TView;

protected:
    /// Logs an error and gives none outside a showing.
    Ref<TView> View() const { return As<TView>(this->RequireView()); }

private:
    const std::type_info& ViewClass() const final { return typeid(TView); }
};

}  // namespace Quorvel
