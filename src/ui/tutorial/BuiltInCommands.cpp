/*
 * Carries out the tutorial commands: pointers, button blocking, waits, narratives and conditional
 * groups. A command reaches the module it works through by way of its Context, so the context has
 * to be set before it runs. ShowPointerAndWaitForClick and WaitWithBlockLayer are built from
 * smaller commands and pass their own Context on to each step. The commands written as coroutines
 * hold a Ref to themselves, so the object outlives the wait even if its owner lets go of it.
 */
#include "ui/tutorial/BuiltInCommands.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "ui/extension/Lockables.h"
#include "ui/tutorial/ButtonsLocking.h"

namespace Quorvel::Ftue {

namespace {

// The comma goes in only once there is text, so a and b give a,b, while empty entries at the
// front, such as the detail of UnblockAllCommand, leave no trace.
std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
    return text;
}

// Never returns null, so callers use the result unchecked. In a command that is not a coroutine
// the exception leaves OnRun directly; in a coroutine it comes out through the task.
template <class T>
Ref<T> Module(const Ref<IFtueInternalContext>& context) {
    if (!context) throw InvalidOperationException("A tutorial command runs without its context.");
    const Ref<T> module = context->GetModule<T>();
    if (!module) throw InvalidOperationException("The tutorial lacks the module " + NameOf<T>());
    return module;
}

}  // namespace

// Pointer.

void ShowPointerCommand::Describe(TypeBuilder<ShowPointerCommand> type) {
    type.Base<ACommand>().Fields(FIELD(BlockOtherButtons), FIELD(PointerCustomData), FIELD(Settings),
                                 FIELD(PointerIds));
}

ShowPointerCommand::ShowPointerCommand(bool blockOtherButtons, std::optional<std::string> pointerCustomData,
                                       Ref<PointerSettings> settings, std::vector<std::string> pointerIds)
    : BlockOtherButtons(blockOtherButtons),
      PointerCustomData(std::move(pointerCustomData)),
      Settings(settings ? std::move(settings) : PointerSettings::Default()),
      PointerIds(std::move(pointerIds)) {}

std::string ShowPointerCommand::GetDetail() const {
    return "PointerIds: " + Joined(PointerIds);
}

Task<> ShowPointerCommand::OnRun() {
    const auto pointers = Module<IPointerHandler>(Context);
    // The constructor with arguments already fills in the defaults, but a default-constructed
    // command, or one whose field was cleared later, can still have none.
    const Ref<PointerSettings> settings = Settings ? Settings : PointerSettings::Default();
    // Every pointer is started before any is waited for, so the command does not show them one by
    // one.
    std::vector<Task<>> shows;
    for (const std::string& id : PointerIds)
        shows.push_back(pointers->ShowPointer(id, PointerCustomData, BlockOtherButtons, settings));
    return WhenAll(std::move(shows));
}

void HidePointerCommand::Describe(TypeBuilder<HidePointerCommand> type) {
    type.Base<ACommand>().Fields(FIELD(PointerIds));
}

std::string HidePointerCommand::GetDetail() const {
    return "PointerIds: " + Joined(PointerIds);
}

Task<> HidePointerCommand::OnRun() {
    const auto pointers = Module<IPointerHandler>(Context);
    std::vector<Task<>> hides;
    for (const std::string& id : PointerIds) hides.push_back(pointers->HidePointer(id));
    return WhenAll(std::move(hides));
}

// Blocking.

void SetBlockingLayerActive::Describe(TypeBuilder<SetBlockingLayerActive> type) {
    type.Base<ACommand>().Fields(FIELD(IsActive));
}

Task<> SetBlockingLayerActive::OnRun() {
    Module<IButtonsLockingModule>(Context)->SetIsBlockingForced(IsActive);
    return CompletedTask();
}

void UnblockAllCommand::Describe(TypeBuilder<UnblockAllCommand> type) {
    type.Base<ACommand>();
}

Task<> UnblockAllCommand::OnRun() {
    const auto locking = Module<IButtonsLockingModule>(Context);
    locking->SetIsBlockingForced(false);
    locking->UnblockAllButtons();
    return CompletedTask();
}

void SetGameObjectActiveCommand::Describe(TypeBuilder<SetGameObjectActiveCommand> type) {
    type.Base<ACommand>().Fields(FIELD(IsActive), FIELD(AnchorId));
}

std::string SetGameObjectActiveCommand::GetDetail() const {
    return "AnchorId: " + AnchorId + " IsActive: " + (IsActive ? "True" : "False");
}

// Take three copies of an anchor. With one on screen, the two hidden ones are dropped and a single
// button is set; with none on screen, all three are set; with two on screen, an error is logged
// and nothing changes.
Task<> SetGameObjectActiveCommand::OnRun() {
    auto anchors = Module<IPointerHandler>(Context)->GetAllPointers(AnchorId);
    // A screen shown again over itself leaves its first view waiting hidden in the pool, its anchors registered: the
    // copy on screen is the one meant. With none on screen, as when the window has closed, every copy is set alike,
    // so that the view shown next has its button as the tutorial left it.
    const bool shown = std::ranges::any_of(anchors, IsOnScreen);
    if (shown) std::erase_if(anchors, [](const auto& anchor) { return !IsOnScreen(anchor); });
    if (anchors.empty()) {
        Log::Error("ActivateGameObjectCommand: No pointer found for anchor ID: " + AnchorId);
    } else if (shown && anchors.size() > 1) {
        Log::Error("ActivateGameObjectCommand: Multiple pointers found for anchor ID: " + AnchorId);
    } else {
        for (const auto& anchor : anchors) {
            if (const auto button = anchor->AssociatedButton()) {
                button->GetSceneObject()->SetActive(IsActive);
            } else {
                Log::Error("ActivateGameObjectCommand: No button found for pointer with anchor ID: " + AnchorId);
            }
        }
    }
    return CompletedTask();
}

// Waiting.

void WaitForButtonClickCommand::Describe(TypeBuilder<WaitForButtonClickCommand> type) {
    type.Base<ACommand>().Fields(FIELD(Id), FIELD(OptionalData));
}

Task<> WaitForButtonClickCommand::OnRun() {
    const Ref<WaitForButtonClickCommand> self(this);
    // Set before the handlers are added, so that a click arriving early is not overwritten by it.
    isWaiting = true;
    const auto anchors = Module<IPointerHandler>(Context)->GetAllPointers(Id, OptionalData);
    // Takes the first anchor even when several match. Without a button, the wait can end only
    // through a ButtonClickChange with the same id.
    const Ref<UIButton> button = anchors.empty() ? nullptr : anchors.front()->AssociatedButton();
    if (button) {
        // The player could not click a locked or inactive button, so it is unlocked and activated
        // before the wait.
        if (const auto lockable = button->GetComponent<ILockable>()) lockable->SetUnlocked(true);
        button->GetSceneObject()->SetActive(true);
        button->Clicked.Add(this, [this] { isWaiting = false; });
    }
    RegisterForChange<ButtonClickChange>("OnButtonClicked", [this](const ButtonClickChange& change) {
        if (change.Id == Id) isWaiting = false;
    });
    co_await WaitUntil([this] { return !isWaiting; });
    // Both handlers capture a bare this, so they are removed before self is released at the end.
    // It also keeps them from piling up when the command runs again.
    UnregisterFromChange<ButtonClickChange>("OnButtonClicked");
    if (button) button->Clicked.RemoveAll(this);
}

ShowPointerAndWaitForClick::ShowPointerAndWaitForClick(bool blockOthers, Ref<PointerSettings> settings,
                                                       std::string pointerId,
                                                       std::optional<std::string> pointerCustomData)
    : BlockOthers(blockOthers),
      Settings(std::move(settings)),
      PointerId(std::move(pointerId)),
      PointerCustomData(std::move(pointerCustomData)) {}

void ShowPointerAndWaitForClick::Describe(TypeBuilder<ShowPointerAndWaitForClick> type) {
    type.Base<ACommand>().Fields(FIELD(BlockOthers), FIELD(Settings), FIELD(PointerId), FIELD(PointerCustomData));
}

// Each step gets its context before Run, as its module lookup throws without one. Null Settings
// may be passed on, since ShowPointerCommand replaces them with the defaults.
Task<> ShowPointerAndWaitForClick::OnRun() {
    const Ref<ShowPointerAndWaitForClick> self(this);
    const auto show = Make<ShowPointerCommand>(BlockOthers, PointerCustomData, Settings, std::vector{PointerId});
    show->SetContext(Context);
    co_await show->Run();
    const auto wait = Make<WaitForButtonClickCommand>(PointerId, PointerCustomData);
    wait->SetContext(Context);
    co_await wait->Run();
    const auto hide = Make<HidePointerCommand>(std::vector{PointerId});
    hide->SetContext(Context);
    hide->Run().Forget();
}

void WaitSecondsCommand::Describe(TypeBuilder<WaitSecondsCommand> type) {
    type.Base<ACommand>().Fields(FIELD(Duration));
}

std::string WaitSecondsCommand::GetDetail() const {
    return Format("Duration: {0}", Duration);
}

Task<> WaitSecondsCommand::OnRun() {
    return ScaledDelaySeconds(Duration);
}

void WaitWithBlockLayer::Describe(TypeBuilder<WaitWithBlockLayer> type) {
    type.Base<ACommand>().Fields(FIELD(Duration));
}

std::string WaitWithBlockLayer::GetDetail() const {
    return Format("Duration: {0}", Duration);
}

// Each step is awaited before the next, so the layer is forced before the delay starts. The last
// step sets the flag to false whatever it was before this command.
Task<> WaitWithBlockLayer::OnRun() {
    const Ref<WaitWithBlockLayer> self(this);
    const std::vector<Ref<ACommand>> steps{Make<SetBlockingLayerActive>(true), Make<WaitSecondsCommand>(Duration),
                                           Make<SetBlockingLayerActive>(false)};
    for (const Ref<ACommand>& step : steps) {
        step->SetContext(Context);
        co_await step->Run();
    }
}

// Narrative and conditions.

void PlayNarrativeCommand::Describe(TypeBuilder<PlayNarrativeCommand> type) {
    type.Base<ACommand>().Fields(FIELD(NarrativeSequence), FIELD(NarrativeId));
}

Task<> PlayNarrativeCommand::OnRun() {
    const auto narrative = Module<INarrativeModule>(Context);
    return NarrativeSequence ? narrative->PlayNarrative(*NarrativeSequence) : narrative->PlayNarrative(NarrativeId);
}

// The command must not be null, as GetDetail and OnRun call it unchecked. Returning the object
// lets calls be chained.
ConditionalCommand& ConditionalCommand::AddCommand(Ref<ACommand> command) {
    CommandsUnderCondition.push_back(std::move(command));
    return *this;
}

// Prints none when there is no condition function, even if ConditionName is set, because such a
// group is skipped.
std::string ConditionalCommand::GetDetail() const {
    std::vector<std::string> details;
    for (const auto& command : CommandsUnderCondition) details.push_back(command->GetDetail());
    return Format("Condition: {0} ", Condition ? ConditionName : std::string("none")) +
           "\n, Commands: " + Joined(details);
}

Task<> ConditionalCommand::OnRun() {
    const Ref<ConditionalCommand> self(this);
    const bool passed = Condition && co_await Condition();
    if (!passed) {
        Log::Debug("[FTUE] Conditional commands " + ConditionName + " NOT PASSED condition - skipping commands");
        co_return;
    }
    Log::Debug("[FTUE] Conditional commands " + ConditionName + " PASSED condition");
    // Works on a copy, as a command added during a co_await could invalidate the loop's iterators.
    // One added in mid-run is left for the next run, and an exception from one command skips the
    // rest.
    const std::vector<Ref<ACommand>> commands = CommandsUnderCondition;
    for (const Ref<ACommand>& command : commands) co_await command->Run();
}

// A block made from the template starts with a Duration of 10, whereas a default-constructed
// WaitSecondsCommand has 0. The parameter bears the name of the field listed in Describe.
WaitSecondsCommandTemplate::WaitSecondsCommandTemplate() {
    Name = "WaitSecondsCommand";
    AddParameter("Duration", 10);
}

WaitWithBlockLayerCommandTemplate::WaitWithBlockLayerCommandTemplate() {
    Name = "WaitWithBlockCommand";
    AddParameter("Duration", 10);
}

}  // namespace Quorvel::Ftue
