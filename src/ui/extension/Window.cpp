/*
 * Runs the showing and hiding of window views and reports each step of a window's life to the
 * WindowControllerRegister and the observer. A view takes touches only while it is shown and no
 * hold is set; the controller passes holds on to it. Since views are pooled, each enabling starts
 * with fresh holds, and a ChoiceHold remembers which enabling it belongs to.
 */
#include "ui/extension/Window.h"

#include "framework/logging/Log.h"
#include "platform/toolkit/Canvas.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel {

Task<> AWindowView::Show() {
    if (isVisible) co_return;
    SetTouchesActive(false);
    // Must be set before the object is activated: OnEnabled switches the object off again when it
    // finds this unset, as on a first enabling that Show did not cause.
    firstEnableFinished = true;
    GetSceneObject()->SetActive(true);
    if (const auto animation = GetTransform()->Find("ShowWindowAnimation"))
        co_await APlayable::PlayFirst(Const::Show, animation->GetSceneObject());
    // Set only after the animation, so a hold let go while it plays does not hand touches back
    // early.
    isVisible = true;
    SetTouchesActive(true);
}

Task<> AWindowView::Hide() {
    SetTouchesActive(false);
    // Cleared before the animation for the same reason: HoldTouches passes isVisible on, and a
    // hold let go now must not wake the controls.
    isVisible = false;
    if (const auto animation = GetTransform()->Find("HideWindowAnimation")) {
        co_await APlayable::PlayFirst(Const::Hide, animation->GetSceneObject());
    } else {
        GetSceneObject()->SetActive(false);
    }
    SetTouchesActive(true);
}

Ref<IUINotificationsContainer> AWindowView::GetNearestUINotificationsContainer() const {
    return FindInParents<IUINotificationsContainer>();
}

void AWindowView::HoldTouches(TouchHold reason, bool held) {
    const auto bit = static_cast<uint8_t>(reason);
    // Each reason is one bit. With Leaving and Choosing both held the value is 3; letting go of
    // Choosing leaves 1, and the controls stay off. Holding one reason twice still needs a single
    // release.
    holds = held ? holds | bit : holds & ~bit;
    SetTouchesActive(isVisible);
}

void AWindowView::SetTouchesActive(bool active) {
    // Touches are swallowed rather than let through, which would hand them to whatever lies under the window.
    if (const auto group = GetComponent<CanvasGroup>()) {
        group->Interactable = active && holds == 0;
    } else {
        Log::Debug("There is no CanvasGroup component on " + GetName());
    }
}

void AWindowView::OnEnabled() {
    // A pooled view comes back for another opening, whose holds are its own.
    holds = 0;
    choices = 0;
    // Makes every ChoiceHold of the earlier opening stale, so its release no longer touches the
    // count just reset.
    ++enablings;
    if (!std::exchange(firstEnableFinished, true)) GetSceneObject()->SetActive(false);
}

Task<> WindowControllerBase::OnTransitionIn(Ref<TransitionInfo>) {
    Report(WindowChange::TransitionIn);
    WindowControllerRegister::WindowOpened(ViewKey());
    isOpened = true;
    return CompletedTask();
}

Task<> WindowControllerBase::OnTransitionOut(Ref<TransitionInfo>) {
    Close();
    return CompletedTask();
}

void WindowControllerBase::OnAbandoned() {
    // After a finished transition out the window is already closed, and its closing must not be
    // reported twice.
    if (isOpened) Close();
}

void WindowControllerBase::HoldTouches(bool held) {
    // Without a view, or with one that is no AWindowView, there is nothing to hold and the call
    // does nothing.
    if (const auto view = HasView() ? As<AWindowView>(RequireView()) : nullptr)
        view->HoldTouches(AWindowView::TouchHold::Leaving, held);
}

void WindowControllerBase::HoldTouchesUntilCovered(bool held) {
    if (const auto view = HasView() ? As<AWindowView>(RequireView()) : nullptr)
        view->HoldTouches(AWindowView::TouchHold::Covering, held);
}

AWindowView::ChoiceHold WindowControllerBase::HoldForChoice() {
    return AWindowView::ChoiceHold(HasView() ? As<AWindowView>(RequireView()).Get() : nullptr);
}

AWindowView::ChoiceHold::ChoiceHold(AWindowView* held) : view(held) {
    if (!held) return;
    enabling = held->enablings;
    // Only the first choice sets the bit and only the last clears it: with two running, the count
    // goes 1, 2, 1, 0, and touches return at 0.
    if (held->choices++ == 0) held->HoldTouches(TouchHold::Choosing, true);
}

AWindowView::ChoiceHold& AWindowView::ChoiceHold::operator=(ChoiceHold&& other) noexcept {
    if (this != &other) {
        // Lets go of its own choice before it takes over the other's. The self check matters, as a
        // self-assignment would release the hold it should keep.
        Release();
        view = std::move(other.view);
        enabling = other.enabling;
    }
    return *this;
}

void AWindowView::ChoiceHold::Release() {
    // Emptying the pointer first makes a second call, such as the destructor's, do nothing. A
    // destroyed view locks to null; one enabled again has restarted its count, which a late
    // decrement would upset.
    const auto held = std::exchange(view, nullptr).Lock();
    if (!held || held->enablings != enabling) return;
    if (--held->choices == 0) held->HoldTouches(TouchHold::Choosing, false);
}

void WindowControllerBase::Close() {
    Report(WindowChange::TransitionOut);
    WindowControllerRegister::WindowClosed(ViewKey());
    isOpened = false;
}

void WindowControllerBase::TransitionInFinished() {
    // The register is brought up to date before the observer hears of it, unlike in OnTransitionIn
    // and Close, which report first.
    WindowControllerRegister::WindowTransitionInFinished(ViewKey());
    Report(WindowChange::TransitionInFinished);
}

void WindowControllerBase::FocusGainedFinished() {
    Report(WindowChange::FocusGainedFinished);
}

void WindowControllerBase::BindCloseButtons() {
    // Includes inactive buttons, so one that is revealed later is bound as well.
    for (const auto& button : RequireView()->FindAllInChildren<UIButton>(Inactive::Include)) {
        if (button->GetName() == "CloseButton" || button->GetName() == "BackButton") FireOnTap(button);
    }
}

void WindowControllerBase::Report(WindowChange change) const {
    // The observer is optional; without one the change is dropped silently.
    if (const auto observer = CommonLocator::TryGet<IWindowObserver>()) observer->OnWindowChange(change, ViewKey());
}

const std::string& WindowControllerBase::ViewKey() const {
    // An empty string means not asked yet.
    if (viewKey.empty()) viewKey = OnGetViewKey();
    return viewKey;
}

}  // namespace Quorvel
