// The offer of one more life when the hero falls: revive for an advertisement, for gems, or give up. A countdown gives
// up for the player. The window calls exactly one of its record's two callbacks, once.
#pragma once

#include "battle/windows/BattleWindowParameters.h"
#include "game/widgets/UIAdButton.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

namespace Revive {

/// Counts whole seconds down on its label, and calls its action once at zero.
class Timer final : public Behaviour {
public:
    static void Describe(TypeBuilder<Timer> type);

    void Set(float duration);
    void Run() { isRunning = true; }
    void Stop() { isRunning = false; }
    void UpdateLabel();
    bool IsRunning() const { return isRunning; }
    float SecondsLeft() const { return timer; }

    std::function<void()> TimerFinishedAction;

protected:
    void OnUpdate() override;

private:
    Ref<Label> timeLabel;
    bool unscaledTime = false;
    float timer = 0;
    bool isRunning = false;
};

}  // namespace Revive

struct CancelReviveEvent : AbstractEvent {};
struct AdWatchedEvent : AbstractEvent {};
struct PurchaseReviveEvent : AbstractEvent {};
struct TimerFinishedEvent : AbstractEvent {};

class ReviveWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ReviveWindowView> type);

    Ref<UIAdButton> AdButton;
    Ref<UIButton> PurchaseButton;
    Ref<Label> PurchaseCostText;
    Ref<UIButton> CloseButton;
    Ref<Revive::Timer> Timer;
    Ref<SceneObject> ButtonArea;
};

class ReviveViewController final : public ViewController<ReviveWindowView, WindowControllerBase> {
public:
    static constexpr float REVIVE_TIME = 10.8f;  // Seconds; the label starts at 10.
    static constexpr float REVIVE_DELAY = 0.4f;  // Seconds between the window and its buttons.

    std::string OnGetViewKey() const override { return "ReviveWindowView"; }

    /// Fills the view and starts the countdown; with `justTimer` it only starts the countdown again.
    Task<> Populate(bool justTimer);
    void OnAdClicked();
    void OnPurchaseClicked();
    void OnFocusLost();
    Task<> OnFocusGained(Ref<TransitionInfo> info);

    /// The gems that the player has.
    static int32_t Gems();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<ReviveWindowParameters> viewParams;
};

class ReviveWindow final : public Displayable<ReviveViewController> {
public:
    /// Calls the action and closes, unless the window has been resolved already.
    void ResolveAndClose(const std::function<void()>& action);
    bool IsResolved() const { return resolved; }
    bool IsPurchasing() const { return netActivity; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void GiveUp();
    void OnAdFinishedEvent();
    Task<> OnRevivePurchasedEvent();

    Ref<ReviveWindowParameters> parameters;
    /// A gem purchase is on its way.
    bool netActivity = false;
    bool resolved = false;
};

void RegisterReviveWindow();

}  // namespace Tarnwick
