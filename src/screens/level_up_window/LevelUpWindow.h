// Celebrates the player's new level on the home screen. A tap anywhere leads to the reward window with what the
// level-ups pay; once that closes, this one closes too.
#pragma once

#include "game_logic/rewards/shared/Reward.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

class LevelUpView final : public AWindowView {
public:
    static void Describe(TypeBuilder<LevelUpView> type);

    /// Lets the close area take a tap while the opening still plays.
    void TakeTapsWhileOpening() { SetTouchesActive(true); }

    Ref<Label> level;
    Ref<Label> previousLevel;
    Ref<UIButton> CloseAreaButton;
};

class LevelUpViewController final : public AWindowViewController<LevelUpView> {
public:
    std::string OnGetViewKey() const override { return "LevelUpWindow"; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class LevelUpWindow final : public ExtendedDisplayable<LevelUpViewController> {
public:
    static constexpr std::string_view RewardWindowName = "RewardWindow";

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void ReturnHandler();

    Ref<Reward> savedReward;
};

void RegisterLevelUpWindow();

}  // namespace Tarnwick
