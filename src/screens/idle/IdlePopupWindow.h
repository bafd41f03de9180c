// The quick earning of the grave patrol: a block of its earnings at once, for energy or for an advertisement, a few
// times a day. Only the idle window opens it; after a claim it goes back there with the result, which that window
// shows.
#pragma once

#include <optional>

#include "game_logic/idle/shared/IdleRecords.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class RewardArea;
class UIAdButton;

/// A quick claim's result on its way back to the idle window, which shows it once.
class RewardTransitionInfo final : public Object {
public:
    explicit RewardTransitionInfo(Ref<ClaimResult> claim) : result(std::move(claim)) {}

    Ref<ClaimResult> result;
    bool played = false;
};

class IdlePopupView final : public AWindowView {
public:
    static void Describe(TypeBuilder<IdlePopupView> type);

    Ref<UIIconStrokeButton> EnergyButton;
    Ref<UIAdButton> AdButton;
    Ref<UIButton> BackButton;
    Ref<Tarnwick::RewardArea> RewardArea;
    Ref<Label> AdRemaining;
    Ref<Label> EnergyRemaining;
};

class IdlePopupViewController final : public AWindowViewController<IdlePopupView> {
public:
    std::string OnGetViewKey() const override { return "IdleEarningsPopup"; }

    /// None shows an empty area.
    Task<> SetupRewards(std::optional<EarnableStuff> earnable);
    Task<> SetupButtons(Ref<SkipTriesResult> tries);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    /// The tries count by the day: left open over midnight, the popup shows the new day's.
    void OnTimerTick() override;

private:
    static DateTime Today();
    Task<> ShowNewDaysTries();

    /// The day of the tries shown; none until they have come.
    std::optional<DateTime> shownTriesDay;
};

class IdlePopupWindow final : public Displayable<IdlePopupViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;

private:
    void ReturnHandler();
    void AdClaimHandler();
    void EnergyClaimHandler();
    Task<> QuickClaim(bool forAd);

    /// One quick claim at a time, whichever its kind.
    AsyncBlock asyncBlock;
};

/// Turns the earnings so far into what the reward area shows: amounts are cut to whole numbers.
Task<> ShowEarnable(Ref<RewardArea> area, EarnableStuff earned);

}  // namespace Tarnwick
