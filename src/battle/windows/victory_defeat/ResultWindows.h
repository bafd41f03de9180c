// The three windows that close a battle: victory, heist victory and defeat. The game-over sequence opens one of them
// with a GameResultParameters once the server has accepted the finished stage. They show the chapter, the kills, the
// gold and XP earned and the other rewards; the victories can double the rewards once for an advertisement.
#pragma once

#include "battle/screen/BattleScreenEvents.h"
#include "battle/windows/BattleWindowEvents.h"
#include "game/redirections/GameRedirections.h"
#include "game/widgets/RewardData.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/UIAdButton.h"
#include "platform/animation/Animator.h"
#include "platform/toolkit/ScrollView.h"
#include "services/audio/Triggers.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

/// The parts that every result view has.
class AResultWindowView : public AWindowView {
public:
    static void Describe(TypeBuilder<AResultWindowView> type);

    /// While the battle loads: the cards of the rewards that a result lists, hidden, and the icons of the gear and
    /// runes it may grant, so that the showing at the battle's end fills cards instead of building them and their
    /// pictures.
    void Prepare(const Boxed& shared) override;

    Ref<Label> KillCounter;
    Ref<UIButton> ConfirmButton;
    Ref<UIButton> DamageDone;
    Selection<ICurrencyDefinition> GoldCurrency;
    Selection<ICurrencyDefinition> GemCurrency;
    Ref<Label> GoldCounter;
    Ref<Label> XpCounter;
    Ref<RewardItemWidget> RewardItemPrefab;
    Ref<Transform> RewardArea;
    Ref<ScrollView> RewardScrollView;
    Ref<ATrigger> PlaySound;
};

class VictoryWindowView final : public AResultWindowView {
public:
    static void Describe(TypeBuilder<VictoryWindowView> type);

    Ref<UIButton> CloseButton;
    Ref<SceneObject> FtueHand;
    Ref<UIAdButton> AdButton;
    Ref<UIAddressableImage> LevelImage;
    /// Leads to the ad-free offer.
    Ref<UiRedirectionButtonExtension> AdFreeButton;
};

class VictoryHeistWindowView final : public AResultWindowView {
public:
    static void Describe(TypeBuilder<VictoryHeistWindowView> type);

    std::vector<Ref<Animator>> Safes;
    std::vector<Ref<SceneObject>> HideOnTransitionIn;
    std::vector<Ref<SceneObject>> ShowOnTransitionIn;
    int32_t SafeAnimationDelay = 300;  // Milliseconds.
    Ref<UIAdButton> AdButton;
    Ref<UiRedirectionButtonExtension> AdFreeButton;
};

class DefeatWindowView final : public AResultWindowView {
public:
    static void Describe(TypeBuilder<DefeatWindowView> type);

    Ref<SceneObject> FtueHand;
    Ref<UIAddressableImage> LevelImage;
};

/// What the result windows compute alike.
namespace ResultRewards {

/// The gold of a reward: the sum of its transactions of that currency.
int32_t GoldOf(const IGameReward& reward, int64_t goldCurrencyId);
/// A new reward of both; transactions of one currency are summed into the first's order.
Ref<IGameReward> CombineRewards(const IGameReward& first, const IGameReward& second);
/// Gems, gear, runes, then the other currencies but gold.
std::vector<RewardData> ListOf(const IGameReward& reward, int64_t goldCurrencyId, int64_t gemCurrencyId);
/// "12,345": grouped, no decimals.
std::string FormatCount(int64_t value);

}  // namespace ResultRewards

/// Opening, doubling and leaving, shared by the two victory controllers.
template <class TView>
class AVictoryViewController : public AWindowViewController<TView> {
public:
    void Show(bool visible);
    /// Counts the counters up to the doubled amounts and lists the combined reward.
    Task<> AddDoubledRewards(Ref<IGameReward> extra);
    Task<> OnFocusGained();
    const Ref<GameOverEvent>& Event() const { return gameOverEvent; }

protected:
    /// Up to the list; the victory and heist forms add their own steps around it.
    Task<> OpenCommon(Ref<TransitionInfo> info);
    Task<> LoadRewards(std::vector<RewardData> entries, bool noFade);
    /// After the form's own steps: the reward list, the buttons, the entrance and its sound.
    Task<> FinishOpening();
    void BindButtons();
    Task<> CloseCommon(Ref<TransitionInfo> info);

    Ref<GameOverEvent> gameOverEvent;
    Ref<GameResultParameters> gameResult;
    std::optional<UIContentLoader<RewardItemWidget>> gearRewardsLoader;
    int32_t goldEarned = 0;
    int32_t xpEarned = 0;
};

class VictoryViewController final : public AVictoryViewController<VictoryWindowView> {
public:
    std::string OnGetViewKey() const override { return "VictoryWindowView"; }

    Task<> ControlFTUE(bool baseMode);
    void SetButtonsLayoutWithCloseButton(bool closeButtonUsed);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class VictoryHeistViewController final : public AVictoryViewController<VictoryHeistWindowView> {
public:
    std::string OnGetViewKey() const override { return "VictoryHeistWindowView"; }

    Task<> ShowSafes(int32_t safesAmount, int32_t openedAmount);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class DefeatViewController final : public ViewController<DefeatWindowView, WindowControllerBase> {
public:
    std::string OnGetViewKey() const override { return "DefeatWindowView"; }

    void Show(bool visible);
    void ControlFTUE();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<GameOverEvent> gameOverEvent;
    std::optional<UIContentLoader<RewardItemWidget>> gearRewardsLoader;
};

class VictoryWindow final : public ExtendedDisplayable<VictoryViewController> {
public:
    VictoryWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void Confirm(const ConfirmEvent& event);
    Task<> DoubleReward();
    void DamageDone(const DamageDoneEvent& event);

    Ref<GameOverEvent> gameOverEvent;
};

class VictoryHeistWindow final : public ExtendedDisplayable<VictoryHeistViewController> {
public:
    VictoryHeistWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void Confirm(const ConfirmEvent& event);
    Task<> DoubleReward();
    void DamageDone(const DamageDoneEvent& event);
};

class DefeatWindow final : public Displayable<DefeatViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;

private:
    void Confirm(const ConfirmEvent& event);
    void DamageDone(const DamageDoneEvent& event);

    Ref<GameOverEvent> gameOverEvent;
};

void RegisterResultWindows();

}  // namespace Tarnwick
