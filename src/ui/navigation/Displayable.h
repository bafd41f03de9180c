// The logic of one screen or window. The navigation makes a new one for every show, keeps it while it is in the
// history, and takes it through its steps; subclasses override the hooks and make requests.
#pragma once

#include "framework/core/CommonLocator.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/IViewVortexManager.h"
#include "ui/navigation/ViewController.h"

namespace Quorvel {

// clang-format off
enum class DisplayableState {
    None, Setup, ForwardingTransition, InstantiatingView, TransitionIn, PostTransitionIn, Idle, TransitionOut,
    FocusLost, FocusGained,
};
// clang-format on
ENUM_NAMES(DisplayableState, None, Setup, ForwardingTransition, InstantiatingView, TransitionIn, PostTransitionIn, Idle,
           TransitionOut, FocusLost, FocusGained);

/// What a displayable wants shown in its place: a link, or else a name with data.
struct ForwardingRequest {
    std::string Name;
    Boxed Data;
    std::optional<std::string> Url;
};

/// The part of Displayable that needs no controller type.
class IDisplayable : public virtual Object {
public:
    // The steps, for the navigation.
    void Connect(const Ref<IViewVortexManager>& navigation, const Ref<ICheckpointManager>& checkpoints);
    Task<> Setup(Ref<IDisplayableViewProvider> provider);
    Task<std::optional<ForwardingRequest>> ForwardTransition(Ref<TransitionInfo> info);
    Task<> InstantiateView();
    Task<> TransitionIn(Ref<TransitionInfo> info);
    Task<> PostTransitionIn();
    Task<> LoseFocus(Ref<TransitionInfo> info);
    Task<> GainFocus(Ref<TransitionInfo> info);
    Task<> TransitionOut(Ref<TransitionInfo> info);
    /// Takes the view away after a failed transition in.
    void Abandon();
    /// The navigation has come to rest with nothing waiting and this displayable still shown: a return that it asked
    /// for was refused or lost, so it takes taps again.
    void Stayed();

    /// Every 100 ms of game time; passes the tick to the controller while idle.
    virtual void OnTimerTick();
    /// Turns the argument of a link into the data that the displayable expects.
    virtual Boxed ParseDeeplinkData(std::string text) { return text; }

    /// The short name of its class.
    const std::string& Name() const;
    DisplayableState State() const { return displayableState; }

protected:
    explicit IDisplayable(Ref<IViewController> controller) : anyController(std::move(controller)) {}

    virtual Task<> OnSetup() { return CompletedTask(); }
    /// A show or a link requested here takes this displayable's place.
    virtual Task<> OnForwardTransition(Ref<TransitionInfo>) { return CompletedTask(); }
    /// At each transition in and each gain of focus. The listeners are dropped when focus is lost.
    virtual void OnEventRegister(EventBuilder&) {}
    /// These two run after the controller's.
    virtual Task<> OnTransitionIn(Ref<TransitionInfo>) { return CompletedTask(); }
    virtual Task<> OnTransitionOut(Ref<TransitionInfo>) { return CompletedTask(); }
    /// The navigation takes requests again. Skipped when one was queued.
    virtual Task<> OnPostTransitionIn() { return CompletedTask(); }
    virtual Task<> OnFocusLost(Ref<TransitionInfo>) { return CompletedTask(); }
    virtual Task<> OnFocusGained(Ref<TransitionInfo>) { return CompletedTask(); }

    // While the displayable is busy or covered, these wait in the queue for the end of a transition.
    void ShowDisplayable(std::string name, Boxed data = {});
    template <class T>
    void ShowDisplayable(Boxed data = {}) {
        ShowDisplayable(NameOf<T>(), std::move(data));
    }
    void SwitchToPreviousCheckpoint(Boxed data = {});
    void SwitchToFirstCheckpoint(Boxed data = {});
    /// Refused while busy or covered.
    void ShowDisplayableUrl(std::string url);

    /// Answers GoBackEvent by returning to the previous checkpoint.
    void GoBackOnRequest(EventBuilder& events);
    bool IsDisplayableRegistered(std::string_view name) const { return viewVortexManager->IsRegistered(name); }
    /// Of the running or last transition in or out.
    const Ref<TransitionInfo>& CurrentTransitionInfo() const { return currentTransitionInfo; }

    template <class T>
    static Ref<T> ResolveDependency() {
        return CommonLocator::Get<T>();
    }

    const Ref<EventBuilder> eventBuilder = Make<EventBuilder>();
    Weak<IViewVortexManager> viewVortexManager;
    Weak<ICheckpointManager> checkpointManager;

private:
    bool IsReady() const;
    /// Whether a further return is dropped: this displayable has asked for one, or is transitioning out.
    bool IsLeaving() const;
    /// From a return asked for until the displayable is shown again, or the return is refused.
    void SetLeaving(bool value);
    /// Makes a return at once, and takes taps again if the navigation made none.
    template <class Request>
    void ReturnNow(Request request);
    /// Asks for another displayable over this one, whose taps are held until the navigation has shown it, or nothing.
    template <class Request>
    void ShowOver(Request request);
    void SetCovering(bool value);
    void RegisterListeners();
    Task<> TransitionOutHooks(Ref<TransitionInfo> info);
    Task<> OutliveFrame();

    Ref<IViewController> anyController;
    DisplayableState displayableState = DisplayableState::None;
    Ref<TransitionInfo> currentTransitionInfo;
    std::optional<ForwardingRequest> forwardingTransition;
    /// Set by a return asked for. Its view's taps are heard no more: the second tap of a double one, or a tap on the
    /// window as it fades, would act on what the first has already changed, or close what lies under it.
    bool leaving = false;
    /// Set by a show asked for, until the navigation has shown it. A second finger's tap meanwhile, before what comes
    /// covers this displayable, would act for one about to lose its focus, whose events then go unheard.
    bool covering = false;
};

/// Subclasses and their controllers are default-constructible.
template <class TViewController, class TView = typename TViewController::ViewType, class TBase = IDisplayable>
class Displayable : public TBase {
public:
    using ViewType = TView;

protected:
    Displayable() : Displayable(Make<TViewController>()) {}

    const Ref<TViewController> viewController;

private:
    explicit Displayable(const Ref<TViewController>& controller) : TBase(controller), viewController(controller) {}
};

}  // namespace Quorvel
