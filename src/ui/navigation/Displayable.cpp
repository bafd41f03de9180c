#include "ui/navigation/Displayable.h"

#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"
#include "runtime/Waits.h"

namespace Quorvel {

namespace {

/// Reports a step of a displayable's life as "[NAVUI] " followed by the step and the displayable's name, put together
/// in a text that the thread keeps with its room: a window's opening and closing report each of their steps.
void ReportStep(std::string_view step, const std::string& name) {
    thread_local std::string line;
    line.assign("[NAVUI] ").append(step).append(name);
    Diagnostics::Info(line);
}

}  // namespace

void IDisplayable::Connect(const Ref<IViewVortexManager>& navigation, const Ref<ICheckpointManager>& checkpoints) {
    viewVortexManager = navigation;
    checkpointManager = checkpoints;
    anyController->InitializeEventBuilder(eventBuilder);
}

const std::string& IDisplayable::Name() const {
    return TypeOf(*this).Name();
}

Task<> IDisplayable::Setup(Ref<IDisplayableViewProvider> provider) {
    displayableState = DisplayableState::Setup;
    co_await anyController->Setup(provider);
    co_await OnSetup();
}

Task<std::optional<ForwardingRequest>> IDisplayable::ForwardTransition(Ref<TransitionInfo> info) {
    displayableState = DisplayableState::ForwardingTransition;
    SetLeaving(false);
    currentTransitionInfo = info;
    forwardingTransition.reset();
    co_await OnForwardTransition(info);
    if (forwardingTransition) ReportStep("ForwardingTransition from: ", Name());
    co_return forwardingTransition;
}

Task<> IDisplayable::InstantiateView() {
    displayableState = DisplayableState::InstantiatingView;
    return anyController->InstantiateView();
}

Task<> IDisplayable::TransitionIn(Ref<TransitionInfo> info) {
    displayableState = DisplayableState::TransitionIn;
    // Idle after a failure too, or every later request of a half-filled screen would wait in the queue.
    const Finally becomeIdle([this] { displayableState = DisplayableState::Idle; });
    currentTransitionInfo = info;
    RegisterListeners();
    ReportStep("TransitionIn: ", Name());
    co_await anyController->TransitionIn(info);
    co_await OnTransitionIn(info);
}

Task<> IDisplayable::PostTransitionIn() {
    displayableState = DisplayableState::PostTransitionIn;
    ReportStep("PostTransitionIn: ", Name());
    co_await OnPostTransitionIn();
    displayableState = DisplayableState::Idle;
}

Task<> IDisplayable::LoseFocus(Ref<TransitionInfo> info) {
    displayableState = DisplayableState::FocusLost;
    eventBuilder->RemoveListeners();
    ReportStep("Losing focus:", Name());
    co_await OnFocusLost(info);
}

Task<> IDisplayable::GainFocus(Ref<TransitionInfo> info) {
    displayableState = DisplayableState::FocusGained;
    const Finally becomeIdle([this] { displayableState = DisplayableState::Idle; });
    RegisterListeners();
    ReportStep("Gaining focus:", Name());
    co_await OnFocusGained(info);
}

Task<> IDisplayable::TransitionOut(Ref<TransitionInfo> info) {
    displayableState = DisplayableState::TransitionOut;
    currentTransitionInfo = info;
    ReportStep("TransitionOut: ", Name());
    eventBuilder->RemoveListeners();
    // A failing hook must not leave the view on the screen, or the player could never get past it.
    if (const auto outcome = co_await Try(TransitionOutHooks(info)); !outcome) {
        Diagnostics::ReportException(outcome.Error);
        anyController->OnAbandoned();
    }
    anyController->DespawnView(info);
    OutliveFrame();
}

Task<> IDisplayable::TransitionOutHooks(Ref<TransitionInfo> info) {
    co_await anyController->TransitionOut(info);
    co_await OnTransitionOut(info);
}

void IDisplayable::Abandon() {
    displayableState = DisplayableState::TransitionOut;
    eventBuilder->RemoveListeners();
    anyController->OnAbandoned();
    anyController->DespawnView(currentTransitionInfo);
}

void IDisplayable::Stayed() {
    // What this one asked to show has come over it, or nothing came.
    SetCovering(false);
    if (displayableState != DisplayableState::TransitionOut) SetLeaving(false);
}

// A window without animations closes inside the call that asks for it, while its own code is still on the stack.
Task<> IDisplayable::OutliveFrame() {
    co_await NextFrame();
}

void IDisplayable::RegisterListeners() {
    SetLeaving(false);
    SetCovering(false);
    eventBuilder->RemoveListeners();
    OnEventRegister(*eventBuilder);
}

void IDisplayable::OnTimerTick() {
    if (displayableState == DisplayableState::Idle) anyController->OnTimerTick();
}

bool IDisplayable::IsReady() const {
    return displayableState == DisplayableState::Idle || displayableState == DisplayableState::PostTransitionIn;
}

void IDisplayable::ShowDisplayable(std::string name, Boxed data) {
    if (IsReady()) {
        ShowOver([&] { viewVortexManager->ShowDisplayable(std::move(name), std::move(data)); });
    } else if (displayableState == DisplayableState::ForwardingTransition) {
        forwardingTransition = ForwardingRequest{std::move(name), std::move(data)};
    } else {
        viewVortexManager->Queue().QueueDisplayable(std::move(name), std::move(data));
    }
}

void IDisplayable::ShowDisplayableUrl(std::string url) {
    if (IsReady()) {
        ShowOver([&] { viewVortexManager->ShowDisplayableUrl(std::move(url)); });
    } else if (displayableState == DisplayableState::ForwardingTransition) {
        forwardingTransition = ForwardingRequest{.Url = std::move(url)};
    } else {
        Diagnostics::Error("Cannot switch to previous checkpoint. Current displayable is in state " +
                           std::string(EnumName(displayableState)));
    }
}

bool IDisplayable::IsLeaving() const {
    return leaving || displayableState == DisplayableState::TransitionOut;
}

void IDisplayable::SetLeaving(bool value) {
    if (leaving == value) return;
    leaving = value;
    eventBuilder->SetMuted(value);
    anyController->HoldTouches(value);
}

template <class Request>
void IDisplayable::ShowOver(Request request) {
    SetCovering(true);
    request();
    // Refused, or ended within the call: nothing more comes.
    if (viewVortexManager->State() == ViewVortexState::Idle && IsReady()) SetCovering(false);
}

void IDisplayable::SetCovering(bool value) {
    if (covering == value) return;
    covering = value;
    anyController->HoldTouchesUntilCovered(value);
}

void IDisplayable::SwitchToPreviousCheckpoint(Boxed data) {
    if (IsLeaving()) return Diagnostics::Info("[NAVUI] Already leaving: " + Name());
    if (!IsReady()) {
        SetLeaving(true);
        return viewVortexManager->Queue().QueueReturnToLastCheckpoint(std::move(data));
    }
    ReturnNow([&] { checkpointManager->ReturnToLastCheckpoint(std::move(data)); });
}

void IDisplayable::SwitchToFirstCheckpoint(Boxed data) {
    if (IsLeaving()) return Diagnostics::Info("[NAVUI] Already leaving: " + Name());
    if (!IsReady()) {
        SetLeaving(true);
        return viewVortexManager->Queue().QueueReturnToFirstCheckpoint(std::move(data));
    }
    ReturnNow([&] { checkpointManager->ReturnToFirstCheckpoint(std::move(data)); });
}

template <class Request>
void IDisplayable::ReturnNow(Request request) {
    // The navigation refuses a return while it is changing, and finds none to make with an empty history: then this
    // displayable stays where it is, and takes taps as before.
    if (viewVortexManager->State() == ViewVortexState::Transitioning) return request();
    SetLeaving(true);
    request();
    if (displayableState != DisplayableState::TransitionOut && viewVortexManager->State() == ViewVortexState::Idle)
        SetLeaving(false);
}

void IDisplayable::GoBackOnRequest(EventBuilder& events) {
    events.AddListener<GoBackEvent>(this, [this] { SwitchToPreviousCheckpoint(); });
}

}  // namespace Quorvel
