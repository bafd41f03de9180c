/*
 * Implements the steps that a tutorial script can list: scrolling to a section, waiting for
 * windows and purchases, logging and pointing. Steps that act at once return a completed task.
 * Most waits subscribe to a change, suspend until its handler clears a flag, and then unsubscribe;
 * one polls the window register instead. When a scroll view, section or anchor is missing, the
 * step logs an error and completes, so it does not hold up the script.
 */
#include "game/tutorial/GameCommands.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/tutorial/Changes.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "ui/extension/Scrolling.h"
#include "ui/extension/WindowControllerRegister.h"

namespace Tarnwick::Ftue {

Ref<PointerSettings> PointerFactory::Settings() {
    const auto settings = PointerSettings::Default();
    settings->SetDelay(0.25f).SetTweenOnShow(true).SetStrategy(PointerSelectStrategy::ActiveSelf).SetToFrontLayer(true);
    return settings;
}

// Scrolling.

void ScrollToSection::Describe(TypeBuilder<ScrollToSection> type) {
    type.Base<ACommand>().Fields(FIELD(SectionName), FIELD(ScrollRectId));
}

Task<> ScrollToSection::OnRun() {
    const auto pointers = Context->GetModule<Quorvel::Ftue::IPointerHandler>();
    // A missing pointer handler gives an empty list and so ends in the same error as a missing
    // anchor. Of several anchors the first is used.
    const auto anchors = pointers ? pointers->GetAllPointers(ScrollRectId) : std::vector<Ref<IPointerAnchorRef>>{};
    const auto container = anchors.empty() ? nullptr : anchors.front()->Container();
    if (!container) {
        Log::Error("[FTUE] No scroll view is anchored as " + ScrollRectId);
        return CompletedTask();
    }
    Ref<ScrollTag> section;
    // Inactive children are searched too, so a hidden section is found; the first tag with the
    // name wins.
    for (const auto& tag : container->FindAllInChildren<ScrollTag>(Inactive::Include)) {
        if (tag->Id == SectionName) {
            section = tag;
            break;
        }
    }
    const auto view = container->GetComponent<ScrollView>();
    if (!section || !view) {
        Log::Error("[FTUE] The scroll view " + ScrollRectId + " has no section " + SectionName);
        return CompletedTask();
    }
    // ScrollTo brings a direct child of the content into view: the one that holds the section.
    Ref<Transform> child = section->GetTransform();
    const auto content = view->GetContent();
    // Climbs from the tag until the parent is the content. With content, row, card and tag nested
    // in that order, it starts at the tag and stops at the row.
    while (child && content && child->GetParent() && child->GetParent().Get() != content.Get())
        child = child->GetParent();
    ScrollRectExtension::ScrollTo(view, child);
    return CompletedTask();
}

// Window waits.

template <class TChange>
Task<> AWindowWait::WaitFor() {
    // Keeps the command alive while the coroutine is suspended, because the lambdas below hold
    // only a bare pointer to it.
    const Ref<AWindowWait> self(this);
    // Set before the handler is registered, so that it cannot overwrite the answer of a change
    // that has already come.
    isWaiting = true;
    RegisterForChange<TChange>("OnWindowChange", [this](const TChange& change) {
        if (change.ViewId == Id) isWaiting = false;
    });
    co_await WaitUntil([this] { return !isWaiting; });
    // The name must be the one used to register. The handler points to this command, so it has to
    // go before the reference above is released.
    UnregisterFromChange<TChange>("OnWindowChange");
}

void WaitForTransitionIn::Describe(TypeBuilder<WaitForTransitionIn> type) {
    type.Base<ACommand>().Fields(FIELD(Id));
}

Task<> WaitForTransitionIn::OnRun() {
    // The tap that opens a window may open it before this wait begins, as an in-process answer comes at once.
    if (WindowControllerRegister::IsWindowActive(Id)) return CompletedTask();
    return WaitFor<WindowTransitionInChange>();
}

void WaitForTransitionInFinished::Describe(TypeBuilder<WaitForTransitionInFinished> type) {
    type.Base<ACommand>().Fields(FIELD(Id));
}

Task<> WaitForTransitionInFinished::OnRun() {
    // A transition that has already finished is caught here, since the wait below hears only later
    // changes.
    if (WindowControllerRegister::IsWindowTransitionInFinished(Id)) return CompletedTask();
    return WaitFor<WindowTransitionInFinishedChange>();
}

void WaitForTransitionOut::Describe(TypeBuilder<WaitForTransitionOut> type) {
    type.Base<ACommand>().Fields(FIELD(Id));
}

Task<> WaitForTransitionOut::OnRun() {
    return WaitFor<WindowTransitionOutChange>();
}

void WaitForFocusGainedFinished::Describe(TypeBuilder<WaitForFocusGainedFinished> type) {
    type.Base<ACommand>().Fields(FIELD(Id));
}

Task<> WaitForFocusGainedFinished::OnRun() {
    return WaitFor<WindowFocusGainedFinishedChange>();
}

void WaitUntilWindowIsNotActive::Describe(TypeBuilder<WaitUntilWindowIsNotActive> type) {
    type.Base<ACommand>().Fields(FIELD(Id));
}

// Polls the window's state instead of listening for a change, so it also ends when the window was
// closed before the step began.
Task<> WaitUntilWindowIsNotActive::OnRun() {
    const Ref<WaitUntilWindowIsNotActive> self(this);
    co_await WaitWhile([this] { return WindowControllerRegister::IsWindowActive(Id); });
}

// Purchases.

void WaitForPurchaseComplete::Describe(TypeBuilder<WaitForPurchaseComplete> type) {
    type.Base<ACommand>().Fields(FIELD(continueOnFailure), FIELD(ProductId));
}

Task<> WaitForPurchaseComplete::OnRun() {
    const Ref<WaitForPurchaseComplete> self(this);
    // The same order as in WaitFor: the flag first, then the handlers, then the wait.
    isWaiting = true;
    RegisterForChange<ProductPurchasedChange>("OnPurchased", [this](const ProductPurchasedChange& change) {
        if (change.ProductId == ProductId) isWaiting = false;
    });
    // Without this option a failed purchase leaves the step waiting until the same product is
    // bought after all.
    if (continueOnFailure) {
        RegisterForChange<ProductPurchaseFailed>("OnPurchaseFailed", [this](const ProductPurchaseFailed& change) {
            Log::Error("FTUE detecting a failed purchase tutorial step");
            if (change.ProductId == ProductId) isWaiting = false;
        });
    }
    co_await WaitUntil([this] { return !isWaiting; });
    UnregisterFromChange<ProductPurchasedChange>("OnPurchased");
    // Under the same condition as the registration, so that both handlers are removed exactly when
    // they were added.
    if (continueOnFailure) UnregisterFromChange<ProductPurchaseFailed>("OnPurchaseFailed");
}

// Analytics and pointers.

void LogAnalyticsEvent::Describe(TypeBuilder<LogAnalyticsEvent> type) {
    type.Base<ACommand>().Fields(FIELD(StepId), FIELD(StepName), FIELD(TutorialVersion), FIELD(Completed));
}

std::string LogAnalyticsEvent::GetDetail() const {
    return Format("FTUEAnalytics - StepId: {0} StepName: {1} TutorialVersion: {2} Completed: {3}", StepId, StepName,
                  TutorialVersion, Completed ? "True" : "False");
}

Task<> LogAnalyticsEvent::OnRun() {
    // Without a hub the step is not logged, but it still completes.
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogFtueStep(StepId, StepName, TutorialVersion, Completed);
    return CompletedTask();
}

void ShowPointerOnActualGrave::Describe(TypeBuilder<ShowPointerOnActualGrave> type) {
    type.Base<ACommand>().Fields(FIELD(PointerId), FIELD(Settings));
}

Task<> ShowPointerOnActualGrave::OnRun() {
    const auto pointers = Context->GetModule<Quorvel::Ftue::IPointerHandler>();
    // The anchor register is reached through the concrete module, so a handler of another type
    // ends in the error below.
    const auto module = As<PointerModule>(pointers);
    const auto anchor = module ? module->PointerAnchorRegister.GetFirst(PointerId) : nullptr;
    if (!anchor) {
        Log::Error("Could not show pointer on anchor with id: " + PointerId + ", no such anchor exists");
        return CompletedTask();
    }
    // The handler's own task is returned, so this step lasts as long as that task does.
    return pointers->ShowPointer(anchor, true, Settings);
}

}  // namespace Tarnwick::Ftue
