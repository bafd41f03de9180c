// The grave patrol: what the army earns while the player is away, by the hour, and all that it has gathered so far.
// After ten minutes of patrol the player claims it here and sees it in the reward window; the quick-earnings popup
// opens from here and hands its result back. The home screen and the patrol's redirection open it, without data.
#pragma once

#include "game_logic/idle/shared/IdleRecords.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class RewardArea;
class SingleLineTimer;
class TopBarController;

/// An amount an hour, such as "1.2K/h", beside its currency's icon.
class CurrencyPerHourWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<CurrencyPerHourWidget> type);

    void SetLabel(int32_t amount);
    Task<> Setup(std::string iconAssetKey, int32_t amount);
    Task<> SetIcon(std::string iconAssetKey);

private:
    Ref<Label> label;
    Ref<UIAddressableImage> icon;
};

class IdleView final : public AWindowView {
public:
    static void Describe(TypeBuilder<IdleView> type);

    Ref<UIButton> CollectButton;
    Ref<UIButton> EarningsButton;
    Ref<UIButton> BackButton;
    Ref<CurrencyPerHourWidget> GoldLabel;
    Ref<CurrencyPerHourWidget> XpLabel;
    Ref<Tarnwick::RewardArea> RewardArea;
    /// The currencies, refreshed as the window opens and whenever it is uncovered again.
    Ref<TopBarController> TopBar;
    /// Shown when the patrol is full; CurrentTimeGroup, with its hours, otherwise.
    Ref<SceneObject> MaxTime;
    Ref<SceneObject> CurrentTimeGroup;
    Ref<Label> CurrentTime;
    /// The collect caption while the claim is open; the countdown to it otherwise.
    Ref<Label> ClaimText;
    Ref<SingleLineTimer> TimeClaimText;
    /// Its look follows whether the claim is open.
    Ref<DisableableRichText> TimeText;
};

class IdleViewController final : public AWindowViewController<IdleView> {
public:
    /// A patrol claims once it has run this long.
    static constexpr int32_t MINUTES_TO_CLAIM = 10;
    /// While the window stays open, the hours and what the patrol gathered are read again this often.
    static constexpr int32_t SECONDS_TO_REFRESH = 60;

    std::string OnGetViewKey() const override { return "IdleWindow"; }
    void OnTimerTick() override;

    Task<> OnFocusGained();
    void SetupButtons();
    /// Reads the earnings again and shows them; a failed read changes nothing.
    Task<> SetupLabels();
    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    Task<> SetupRewards(EarnableStuff earned);
    /// Between a claim's start and the refresh after it, the collect button takes no tap.
    void DisableCollect();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void OpenClaim();
    Task<> RefreshLabels();
    static DateTime Now();

    DateTime targetTime = Now();
    bool timerActive = false;
    /// When the shown hours and gatherings were read: the patrol goes on while the window stays open.
    DateTime labelsReadAt = Now();
    bool refreshing = false;
};

class IdleWindow final : public ExtendedDisplayable<IdleViewController> {
public:
    /// True when the reward holds anything that the reward window would show.
    static bool AnythingToShow(const IGameReward& reward);
    /// The claim's experience and currencies, then the energy, experience, currencies and gear of its extra rewards.
    static Ref<Reward> MergedReward(const ClaimResult& result);

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void ReturnHandler();
    void ClaimHandler();
    void OpenEarningsHandler();
    Task<> Claim();
    Task<> ShowReward(Ref<ClaimResult> result);

    /// One claim at a time: a second tap while the first runs would claim again.
    AsyncBlock claiming;
};

void RegisterIdleWindows();

}  // namespace Tarnwick
