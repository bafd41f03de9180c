// A yes-or-no question in the game's own look, asked before a system prompt: whether the player wants notifications,
// or whether to install a downloaded update. The opener gives the texts, already localized, and hears the answer.
#pragma once

#include "ui/extension/StateExtensions.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

using namespace Quorvel;

struct PermissionResultEvent : AbstractEvent {
    explicit PermissionResultEvent(bool allowed) : Allowed(allowed) {}

    bool Allowed = false;
};

class NotificationPermissionView final : public AWindowView {
public:
    static void Describe(TypeBuilder<NotificationPermissionView> type);

    const Ref<UIButton>& AllowButton() const { return allowButton; }
    const Ref<UIButton>& DisallowButton() const { return disallowButton; }
    /// Once the canvas is on: above the other canvases or not, at order 100 either way.
    Task<> SetToFrontLayer(bool inFront);

    Ref<Label> HeadlineText;
    Ref<Label> HeaderText;
    Ref<Label> BodyText;

private:
    Ref<UIButton> allowButton;
    Ref<UIButton> disallowButton;
    Ref<Canvas> canvas;
};

class NotificationPermissionController final : public AWindowViewController<NotificationPermissionView> {
public:
    std::string OnGetViewKey() const override { return "NotificationPermissionWindowView"; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class NotificationPermissionWindow final : public ExtendedDisplayable<NotificationPermissionController> {
public:
    using Parameters = NotificationPermissionParameters;

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;

private:
    void OnResult(const PermissionResultEvent& result);

    Ref<Parameters> parameters;
};

void RegisterNotificationPermissionWindow();

}  // namespace Tarnwick
