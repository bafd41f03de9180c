/*
 * Shows the question and carries the answer back to the opener. The controller fills in the view
 * and turns each button into a PermissionResultEvent; the window listens for that event, calls the
 * opener's action and returns to the previous checkpoint. Both read the same parameters from the
 * transition: the controller for the texts and layer, the window for the action.
 */
#include "screens/notifications/NotificationPermissionWindow.h"

#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {

void NotificationPermissionView::Describe(TypeBuilder<NotificationPermissionView> type) {
    type.Base<AWindowView>().Fields(FIELD(allowButton), FIELD(disallowButton), FIELD(canvas), FIELD(HeadlineText),
                                    FIELD(HeaderText), FIELD(BodyText));
}

Task<> NotificationPermissionView::SetToFrontLayer(bool inFront) {
    if (!canvas) co_return;
    // Keeps the view alive while this polls, as the caller does not wait for it.
    const Ref<NotificationPermissionView> self(this);
    while (!canvas->GetSceneObject()->IsActiveInHierarchy() || !canvas->IsEnabled()) co_await NextFrame();
    canvas->OverrideSorting = inFront;
    canvas->SortingOrder = 100;
}

Task<> NotificationPermissionController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    FireOnTap(view->AllowButton(), PermissionResultEvent(true));
    FireOnTap(view->DisallowButton(), PermissionResultEvent(false));
    const auto parameters = info->GetData<NotificationPermissionWindow::Parameters>();
    // Without parameters the texts stay as they are. The layer change is started but not awaited:
    // it polls until the canvas is on, which may not happen before Show below, so waiting here
    // could stall the transition.
    if (parameters) {
        (void)view->SetToFrontLayer(parameters->IsViewInFrontLayer);
        if (view->HeadlineText) view->HeadlineText->SetText(parameters->HeadlineText);
        if (view->HeaderText) view->HeaderText->SetText(parameters->HeaderText);
        if (view->BodyText) view->BodyText->SetText(parameters->BodyText);
    }
    co_await view->Show();
    TransitionInFinished();
}

Task<> NotificationPermissionController::OnTransitionOut(Ref<TransitionInfo> info) {
    // The view hides before the base class ends the transition; without a view there is nothing to
    // hide.
    if (HasView()) co_await View()->Hide();
    co_await WindowControllerBase::OnTransitionOut(info);
}

void NotificationPermissionWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<PermissionResultEvent>(this, &NotificationPermissionWindow::OnResult);
}

// A plain function, not a coroutine: the parameters are stored during the call itself.
Task<> NotificationPermissionWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<Parameters>();
    return CompletedTask();
}

void NotificationPermissionWindow::OnResult(const PermissionResultEvent& result) {
    Diagnostics::Info(Format("NotificationPermissionWindow permission result: {0}", result.Allowed));
    // The opener hears the answer before the window leaves. With no parameters or no action,
    // either button just closes it.
    if (parameters && parameters->ResultAction) parameters->ResultAction(result.Allowed);
    SwitchToPreviousCheckpoint();
}

void RegisterNotificationPermissionWindow() {
    DeclareWindow<NotificationPermissionWindow>();
}

}  // namespace Tarnwick
