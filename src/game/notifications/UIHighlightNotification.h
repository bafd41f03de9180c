// The red dot on a button or tab that tells the player that something behind it wants attention. A badge watches a
// list of notification keys and asks the notification manager about them; the player may dismiss it by a tap on its
// hook button, and its snooze mode says when it comes back. A screen re-checks all the badges of its view through the
// nearest container.
#pragma once

#include <vector>

#include "game_logic/notifications/shared/NotificationMessages.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Task.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/IUINotificationsContainer.h"

namespace Tarnwick {

using namespace Quorvel;

class INotificationManager;
class ITmpUserProfile;
struct NotificationData;

enum class SnoozeType : int32_t { Never, Forever, ForToday, UntilNew, ForSession, XHours };
ENUM_NAMES(SnoozeType, Never, Forever, ForToday, UntilNew, ForSession, XHours);

class UIHighlightNotification final : public Behaviour, public IUINotification {
public:
    static void Describe(TypeBuilder<UIHighlightNotification> type);

    /// Shows the dot when a watched key is active and the badge is not snoozed.
    Task<> CheckHighlight();
    void Check() override { (void)CheckHighlight(); }
    /// Does not check again.
    void AddNotificationType(InternalNotificationType type) { notificationControls.push_back(type); }
    /// Lets an expired snooze go first.
    bool IsSnoozed();
    /// The hook button's action.
    void SnoozeByMode();
    Ref<INotificationManager> Manager();

private:
    void OnCreated() override;
    void OnEnabled() override { (void)CheckHighlight(); }
    void OnDestroyed() override;
    NotificationData& Entry();
    void SaveProfile();
    std::string ParentName() const;

    std::string id;
    int32_t xHoursCheck = 0;
    Ref<SceneObject> notification;
    Ref<UIButton> hookButton;
    SnoozeType snoozeMode = SnoozeType::Never;
    std::vector<InternalNotificationType> notificationControls;
    bool supressWarnings = false;
    Ref<ITmpUserProfile> tmpUserProfile;
    Ref<INotificationManager> manager;
    Weak<IUINotificationsContainer> container;
};

/// The badges of one view.
class UINotificationsContainer final : public Behaviour, public IUINotificationsContainer {
public:
    static void Describe(TypeBuilder<UINotificationsContainer> type);

    /// Once each.
    void RegisterUiNotification(const Ref<IUINotification>& badge) override;
    void UnRegisterUiNotification(const Ref<IUINotification>& badge) override;
    /// Badges that come or go meanwhile do not disturb the pass.
    void Check() override;

    /// In the order they registered.
    std::vector<Ref<IUINotification>> UIHighlightNotifications;
};

/// A button whose own canvas group fades in and out as a badge.
class UINotificationButton final : public UIButton {
public:
    enum class NotificationState : int32_t { Show, Hide };

    static void Describe(TypeBuilder<UINotificationButton> type);

    void SetState(bool active);

protected:
    void OnEnabled() override;

private:
    Ref<CanvasGroup> canvasGroup;
    NotificationState currentState = NotificationState::Hide;
};

}  // namespace Tarnwick
