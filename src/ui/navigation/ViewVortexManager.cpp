/*
 * Runs navigation as numbered coroutine sequences: showing a view, following a link or returning
 * to a checkpoint. A sequence first acknowledges its target in the window or screen subsystem, and
 * Arrive then displays what was acknowledged, so during a transition the acknowledged view runs
 * ahead of the displayed one. Run hands the shared state to a new sequence, and Finish takes it
 * back unless a later one has started. Requests to show, follow or return are refused while the
 * state is Transitioning; StartShow makes no such check. Separately, an endless loop ticks the
 * displayed views.
 */
#include "ui/navigation/ViewVortexManager.h"

#include "runtime/Diagnostics.h"
#include "runtime/ScratchLists.h"
#include "runtime/Text.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

using Registry = OrderedMap<std::string, DisplayableDefinition>;

constexpr int TickIntervalMs = 100;
constexpr std::string_view NotIdle = "ViewVortexManager is not idle";

Registry& declared = *new Registry;

// Fails only a window marked as first checkpoint. Both ways of adding a definition pass through
// here, so neither map ever holds one.
bool Validate(const DisplayableDefinition& definition) {
    if (!definition.IsWindow() || !definition.Options.Checkpoint.IsFirstCheckpoint) return true;
    Diagnostics::Error("FSM Displayable " + definition.Name + " of type window cannot be first checkpoint");
    return false;
}

}  // namespace

// A second declaration of a name silently replaces the first, whereas RegisterDisplayable keeps
// the first and logs an error.
void DeclareDisplayable(DisplayableDefinition definition) {
    if (Validate(definition)) declared[definition.Name] = definition;
}

std::vector<DisplayableDefinition> DeclaredDisplayables() {
    return declared.Values();
}

void ViewVortexManager::Describe(TypeBuilder<ViewVortexManager> type) {
    type.Base<Component>().Fields(FIELD(screenViewProvider), FIELD(windowViewProvider));
}

Task<> ViewVortexManager::Initialize() {
    TickLoop();
    CommonLocator::Register<IViewVortexManager>(this);
    CommonLocator::Register<ICheckpointManager>(this);
    return CompletedTask();
}

// Calls StartShow directly, past the check in RequestShow, so a reload can begin in
// mid-transition. The overtaken sequence is not cancelled here, but its Finish no longer touches
// the state.
Task<> ViewVortexManager::OnReload() {
    if (loadingDisplayable.empty()) {
        Diagnostics::Error(
            "FSM Loading Displayable is not registered. Please register it with "
            "RegisterLoadingDisplayable<TDisplayable>");
    } else {
        StartShow(loadingDisplayable, {});
    }
    return CompletedTask();
}

void ViewVortexManager::RegisterDisplayable(DisplayableDefinition definition) {
    if (registry.contains(definition.Name)) {
        Diagnostics::Error("FSM Displayable " + definition.Name + " is already registered");
    } else if (Validate(definition)) {
        registry.Add(definition.Name, definition);
    }
}

const DisplayableDefinition* ViewVortexManager::FindDefinition(std::string_view name) const {
    const std::string key(name);
    const DisplayableDefinition* own = registry.Find(key);
    return own ? own : declared.Find(key);
}

Ref<IDisplayableData> ViewVortexManager::GetAcknowledgedDisplayableData() const {
    if (windows.HasAcknowledgedWindow()) return windows.AcknowledgedWindow();
    return screens.AcknowledgedScreen();
}

// Serves as the starting point of a TransitionInfo, so it has to be read before the target is
// acknowledged; afterwards it would name the target itself.
std::string ViewVortexManager::AcknowledgedName() const {
    const auto acknowledged = GetAcknowledgedDisplayableData();
    return acknowledged ? acknowledged->Name() : "";
}

Ref<IDisplayableData> ViewVortexManager::TopDisplayed() const {
    if (windows.HasDisplayedWindow()) return windows.TopDisplayed();
    return screens.CurrentlyDisplayedScreen();
}

Ref<IDisplayable> ViewVortexManager::GetDisplayedDisplayable() const {
    const auto top = TopDisplayed();
    return top ? top->Instance() : nullptr;
}

std::string ViewVortexManager::GetDisplayedName() const {
    const auto top = TopDisplayed();
    return top ? top->Name() : "";
}

Ref<IDisplayable> ViewVortexManager::GetDisplayedScreen() const {
    const auto& screen = screens.CurrentlyDisplayedScreen();
    return screen ? screen->Instance() : nullptr;
}

std::vector<std::string> ViewVortexManager::GetDisplayedWindowNames() const {
    std::vector<std::string> names;
    for (const auto& window : windows.CurrentlyDisplayedWindows()) names.push_back(window->Name());
    return names;
}

void ViewVortexManager::Clear() {
    screenViewProvider->Clear();
    windowViewProvider->Clear();
}

// Only Transitioning refuses a request. ForwardTransitioning and PostTransitioning let it through,
// as the current sequence has by then handed over to a redirect or finished displaying.
void ViewVortexManager::RequestShow(std::string name, Boxed data) {
    if (state == ViewVortexState::Transitioning) return Diagnostics::Warning(NotIdle);
    StartShow(std::move(name), std::move(data));
}

void ViewVortexManager::ShowDisplayableUrl(std::string url) {
    if (state == ViewVortexState::Transitioning) return Diagnostics::Warning(NotIdle);
    // Capturing by reference works because Run calls the lambda before it returns, and the move
    // puts the text into FollowLink's own by-value parameter, which lives as long as the
    // coroutine.
    Run([&] { return FollowLink(std::move(url)); });
}

void ViewVortexManager::ReturnToLastCheckpoint(Boxed data) {
    if (state == ViewVortexState::Transitioning) return Diagnostics::Error(NotIdle);
    Run([&] { return ReturnToLast(std::move(data)); });
}

void ViewVortexManager::ReturnToFirstCheckpoint(Boxed data) {
    if (state == ViewVortexState::Transitioning) return Diagnostics::Error(NotIdle);
    Run([&] { return ReturnToFirst(std::move(data)); });
}

void ViewVortexManager::StartShow(std::string name, Boxed data, bool parsedData) {
    Run([&] { return Show(std::move(name), std::move(data), parsedData); });
}

// The number goes up before the sequence starts, so one started from inside another has the higher
// number. If sequence 4 meets a redirect, 5 starts while 4 is still running; when 4 ends, its
// Finish sees 5 and leaves the state alone.
template <class Sequence>
void ViewVortexManager::Run(Sequence sequence) {
    state = ViewVortexState::Transitioning;
    const int64_t own = ++latestSequence;
    Finish(own, sequence());
}

// Try turns an exception into an outcome, so a failed sequence still frees the state. An overtaken
// sequence has its exception reported too.
Task<> ViewVortexManager::Finish(int64_t own, Task<> running) {
    const auto outcome = co_await Try(std::move(running));
    if (!outcome) Diagnostics::ReportException(outcome.Error);
    if (own != latestSequence) co_return;
    // Has to come before BackOutOfFailedShow, because ReturnToLastCheckpoint refuses to start
    // while the state is Transitioning.
    state = ViewVortexState::Idle;
    if (displayableQueue.IsEmpty()) LetTheShownTakeTaps();
    if (!outcome) BackOutOfFailedShow();
}

// A return that a displayable queued while it was busy is served at the transition's end and may find nowhere to go,
// and one that threw may have left it where it was: with nothing more to come, whatever is still shown takes taps.
void ViewVortexManager::LetTheShownTakeTaps() {
    for (const auto& window : windows.CurrentlyDisplayedWindows()) window->Instance()->Stayed();
    if (const auto& screen = screens.CurrentlyDisplayedScreen()) screen->Instance()->Stayed();
}

// Something that never appeared cannot be closed by the player, and what it was to cover may have lost focus.
void ViewVortexManager::BackOutOfFailedShow() {
    if (GetAcknowledgedDisplayableData() != TopDisplayed() && screens.GetPreviousCheckpointDisplayable())
        ReturnToLastCheckpoint();
}

DisplayableInstanceBinding ViewVortexManager::CreateInstance(const DisplayableDefinition& definition) {
    const Ref<IDisplayable> instance = definition.Create();
    instance->Connect(this, this);
    return {definition, instance};
}

// Setup must complete before the target is acknowledged: if it throws, the view acknowledged
// before remains so.
Task<> ViewVortexManager::SetUpAndAcknowledge(DisplayableInstanceBinding binding, Boxed data) {
    if (binding.Definition.IsWindow()) {
        co_await binding.Instance->Setup(windowViewProvider);
        windows.AcknowledgeWindow(binding, data);
    } else {
        co_await binding.Instance->Setup(screenViewProvider);
        screens.AcknowledgeScreen(binding, data);
    }
}

// An unknown name ends the sequence without an exception, so no backing out follows. parsedData is
// false only for the last part of a link, whose argument is still text for the new instance to
// parse.
Task<> ViewVortexManager::Show(std::string name, Boxed data, bool parsedData) {
    const DisplayableDefinition* definition = FindDefinition(name);
    if (!definition) {
        Diagnostics::Error("FSM Displayable " + name + " is not registered");
        co_return;
    }
    const DisplayableInstanceBinding binding = CreateInstance(*definition);
    if (!parsedData && !data.IsNull()) data = binding.Instance->ParseDeeplinkData(data.ToString());
    const auto info = Make<TransitionInfo>(AcknowledgedName(), name, data);
    co_await SetUpAndAcknowledge(binding, data);
    co_await Arrive(binding.Instance, info, binding.Definition.IsWindow() ? Arrival::NewWindow : Arrival::NewScreen);
}

Task<> ViewVortexManager::FollowLink(std::string url) {
    struct DisplayableMeta {
        DisplayableDefinition Definition;
        std::string Argument;
    };

    // The whole link is checked before any view is created, so a bad part leaves the history
    // untouched. A/B=5/C gives A, B with argument 5, and C; a part like B=5=6 splits into three
    // and is refused.
    std::vector<DisplayableMeta> segments;
    for (const std::string& segment : Text::Split(url, '/')) {
        const auto parts = Text::Split(segment, '=');
        const std::string& name = parts.at(0);
        const DisplayableDefinition* definition = FindDefinition(name);
        if (parts.size() > 2 || !definition) {
            Diagnostics::Error(parts.size() > 2 ? "One state can have only one argument! " + name
                                                : "The type " + name + " does not exist");
            co_return;
        }
        segments.push_back({*definition, parts.size() > 1 ? parts[1] : ""});
    }
    // In A/B=5/C, A and B are set up and acknowledged but not displayed. C then goes through
    // StartShow as a new sequence, which takes the state over from this one.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        const DisplayableInstanceBinding binding = CreateInstance(segments[i].Definition);
        co_await SetUpAndAcknowledge(binding, binding.Instance->ParseDeeplinkData(segments[i].Argument));
    }
    StartShow(segments.back().Definition.Name, segments.back().Argument, false);
}

Task<> ViewVortexManager::ReturnToLast(Boxed data) {
    const auto target = screens.GetPreviousCheckpointDisplayable();
    if (!target) {
        Diagnostics::Error("No checkpoints in the stack!");
        co_return;
    }
    if (!data.IsNull()) target->Data = data;
    const auto info = Make<TransitionInfo>(AcknowledgedName(), target->Name(), target->Data);
    info->IsCheckpoint = true;

    // When GoToPreviousWindow returns false, the target counts as merely uncovered, and Arrive
    // tells it that it gains focus. A step back between screens always counts as a reload.
    bool isReloaded = true;
    if (windows.HasAcknowledgedWindow()) {
        isReloaded = windows.GoToPreviousWindow();
    } else {
        screens.GoToPreviousScreen();
    }
    co_await Arrive(target->Instance(), info, isReloaded ? Arrival::Reloaded : Arrival::Uncovered);
}

Task<> ViewVortexManager::ReturnToFirst(Boxed data) {
    const auto target = screens.GetFirstCheckpoint();
    if (!target) {
        Diagnostics::Error(
            "Currently going to first checkpoint while no checkpoints in the stack is not yet supported.");
        co_return;
    }
    target->OpenedWindows.clear();
    if (data.IsNull()) data = target->Data;
    const auto info = Make<TransitionInfo>(AcknowledgedName(), target->Name(), data);
    // Reuses the checkpoint's existing binding, so no instance is created or set up. Unlike
    // ReturnToLast, this method does not write passed data into the target's record itself.
    screens.AcknowledgeScreen(target->DisplayableBinding, data, {}, true);
    co_await Arrive(target->Instance(), info, Arrival::Reloaded);
}

Task<> ViewVortexManager::Arrive(Ref<IDisplayable> target, Ref<TransitionInfo> info, Arrival arrival) {
    if (const auto redirect = co_await target->ForwardTransition(info)) {
        // The state must leave Transitioning before the redirect, or ShowDisplayableUrl would
        // refuse the link.
        state = ViewVortexState::ForwardTransitioning;
        if (redirect->Url) {
            ShowDisplayableUrl(*redirect->Url);
        } else {
            StartShow(redirect->Name, redirect->Data);
        }
        co_return;
    }
    // Read before the display calls below, after which the new window itself could be on top.
    if (const auto covered = GetDisplayedDisplayable(); covered && arrival == Arrival::NewWindow)
        co_await covered->LoseFocus(info);
    co_await screens.DisplayAcknowledgedScreen(info);
    co_await windows.DisplayAcknowledgedWindows(info);
    if (arrival == Arrival::Uncovered) co_await target->GainFocus(info);

    // From here on the guards let a request through, so the queue can show its next entry. If it
    // does, the target gets no PostTransitionIn.
    state = ViewVortexState::PostTransitioning;
    if (!displayableQueue.CheckAndShowDisplayable()) co_await target->PostTransitionIn();
}

Task<> ViewVortexManager::TickLoop() {
    while (true) {
        co_await ScaledDelayMs(TickIntervalMs);
        Tick();
    }
}

void ViewVortexManager::Tick() {
    // A copy, as a tick may open or close a view; its room is kept from tick to tick.
    static ScratchLists<Ref<IDisplayableData>> lists;
    const auto shown = lists.Take();
    shown->assign(windows.CurrentlyDisplayedWindows().begin(), windows.CurrentlyDisplayedWindows().end());
    if (screens.CurrentlyDisplayedScreen()) shown->push_back(screens.CurrentlyDisplayedScreen());
    // With screen A under windows B and C, C is ticked, and A and B only if they have
    // UpdateInactive. The top is fixed before the loop, so a view opened by one tick waits for the
    // next round.
    const auto top = TopDisplayed();
    for (const auto& record : *shown) {
        if (record == top || record->Options().UpdateInactive)
            Diagnostics::RunGuarded([&] { record->Instance()->OnTimerTick(); });
    }
}

}  // namespace Quorvel
