/*
 * Shows or hides a dot from two answers: whether the notification manager reports a watched key as
 * active, and whether the player's stored snooze still holds. A tap on the hook button writes to
 * the snooze record kept in the profile under the badge's id and then checks again; enabling the
 * badge or a pass of its container checks too. Badges join their container on creation and leave
 * it on destruction. The separate button class fades its canvas group and remembers only the last
 * state it was given.
 */
#include "game/notifications/UIHighlightNotification.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/notifications/NotificationManager.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void UIHighlightNotification::Describe(TypeBuilder<UIHighlightNotification> type) {
    type.Base<Behaviour>().Fields(FIELD(id), FIELD(xHoursCheck), FIELD(notification), FIELD(hookButton),
                                  FIELD(snoozeMode), FIELD(notificationControls), FIELD(supressWarnings));
}

std::string UIHighlightNotification::ParentName() const {
    const auto parent = GetTransform()->GetParent();
    return parent ? parent->GetSceneObject()->GetName() : std::string();
}

void UIHighlightNotification::OnCreated() {
    if (const auto found = GetSceneObject()->FindInParents<IUINotificationsContainer>()) {
        found->RegisterUiNotification(this);
        container = found;
    }
    if (!hookButton) {
        Log::Error("Missing hook button on  parent name: " + ParentName());
    } else {
        hookButton->Clicked.Add(this, &UIHighlightNotification::SnoozeByMode);
    }
    if (id.empty() && !supressWarnings)
        Log::Warning("highlight does not have ID setup with parent name: " + ParentName());
}

void UIHighlightNotification::OnDestroyed() {
    // The container is held weakly, so when it is gone before its badge there is nothing to leave.
    if (const auto found = container.Lock()) found->UnRegisterUiNotification(this);
}

Ref<INotificationManager> UIHighlightNotification::Manager() {
    if (!manager) manager = CommonLocator::Get<INotificationManager>();
    return manager;
}

// Creates an unsnoozed record on first use but does not save it. Both callers test the id first,
// because badges without one would share a single record. This is also where the profile is
// fetched, so SaveProfile does nothing until Entry has run.
NotificationData& UIHighlightNotification::Entry() {
    if (!tmpUserProfile) tmpUserProfile = CommonLocator::Get<ITmpUserProfile>();
    auto& entries = tmpUserProfile->Profile()->NotificationData;
    if (auto* entry = entries.Find(id)) return *entry;
    return entries[id] = NotificationData{.Snoozed = false, .LastSnooze = DateTime::Now()};
}

void UIHighlightNotification::SaveProfile() {
    if (tmpUserProfile) tmpUserProfile->Save();
}

bool UIHighlightNotification::IsSnoozed() {
    if (id.empty()) return false;
    auto& entry = Entry();
    const DateTime now = DateTime::Now();
    bool released = false;
    switch (snoozeMode) {
        // Returns before the release step, so a check never lifts this dismissal.
        case SnoozeType::Forever: return entry.Snoozed;
        case SnoozeType::ForToday: released = entry.LastSnooze.Day() != now.Day(); break;
        case SnoozeType::UntilNew: released = Manager()->LastCheck(notificationControls) > entry.LastSnooze; break;
        case SnoozeType::ForSession: released = Manager()->SessionStart() > entry.LastSnooze; break;
        // With xHoursCheck at 4, a badge dismissed at 10:00 is still snoozed at exactly 14:00 and
        // is released by the first check after that.
        case SnoozeType::XHours: released = entry.LastSnooze.AddHours(xHoursCheck) < now; break;
        default: return false;
    }
    if (released) {
        entry.Snoozed = false;
        SaveProfile();
    }
    return entry.Snoozed;
}

void UIHighlightNotification::SnoozeByMode() {
    if (id.empty()) return;
    auto& entry = Entry();
    if (snoozeMode != SnoozeType::Never) {
        entry.Snoozed = true;
        entry.LastSnooze = DateTime::Now();
    } else {
        // In the Never mode a tap clears the stored flag, which IsSnoozed does not consult in this
        // mode.
        entry.Snoozed = false;
    }
    SaveProfile();
    (void)CheckHighlight();
}

Task<> UIHighlightNotification::CheckHighlight() {
    if (notificationControls.empty()) {
        if (!supressWarnings) {
            Log::Warning("There are no notification types to check in " + GetSceneObject()->GetName() + " and parent " +
                         ParentName() + ".");
        }
        if (notification) notification->SetActive(false);
        co_return;
    }
    // Callers drop the returned task, so nothing else here keeps the badge alive while the manager
    // works out its answer; this reference does until the dot is set.
    const Ref<UIHighlightNotification> self(this);
    const bool active = co_await Manager()->IsActiveNotification(notificationControls);
    if (notification) notification->SetActive(active && !IsSnoozed());
}

void UINotificationsContainer::Describe(TypeBuilder<UINotificationsContainer> type) {
    type.Base<Behaviour>();
}

void UINotificationsContainer::RegisterUiNotification(const Ref<IUINotification>& badge) {
    if (std::ranges::find(UIHighlightNotifications, badge) == UIHighlightNotifications.end())
        UIHighlightNotifications.push_back(badge);
}

void UINotificationsContainer::UnRegisterUiNotification(const Ref<IUINotification>& badge) {
    std::erase(UIHighlightNotifications, badge);
}

void UINotificationsContainer::Check() {
    // Iterates over a copy, since a badge that registers or unregisters during its check would
    // change the vector under the loop. The copy's references also keep each badge alive until its
    // turn.
    const auto badges = UIHighlightNotifications;
    for (const auto& badge : badges) badge->Check();
}

void UINotificationButton::Describe(TypeBuilder<UINotificationButton> type) {
    type.Base<UIButton>().Fields(FIELD(canvasGroup));
}

void UINotificationButton::OnEnabled() {
    UIButton::OnEnabled();
    // Resets the remembered state only and leaves the canvas group's alpha alone, so the next
    // SetState(true) runs its fade again.
    currentState = NotificationState::Hide;
}

void UINotificationButton::SetState(bool active) {
    const auto wanted = active ? NotificationState::Show : NotificationState::Hide;
    if (wanted == currentState) return;
    if (canvasGroup) Tweens::Fade(canvasGroup, active ? 1.f : 0.f, 0.15f);
    currentState = wanted;
}

}  // namespace Tarnwick
