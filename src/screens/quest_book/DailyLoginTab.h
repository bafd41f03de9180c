// The quest book's daily login tab: one card for each day of the player's calendar, the last one larger, each claimed,
// claimable today or locked; the timer to the next day, and the reload that the tab asks for when that day begins
// while it is shown. The tab holds no game state: it reads the cached record whenever it decides a card's state.
#pragma once

#include <vector>

#include "data/assets/Poolable.h"
#include "platform/math/Color.h"
#include "runtime/OrderedMap.h"
#include "screens/quest_book/QuestBookEvents.h"

namespace Quorvel {
class Animator;
class IPoolManager;
class Image;
class Label;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class ATimerView;
class RewardItemWidget;

enum class DailyLoginPoolableState : int32_t {
    Locked = 0,  // A later day, or tomorrow while today's stage is claimed.
    Claimed = 1,
    ToBeClaimed = 2,
    Cooldown = 3  // Declared only: a card waiting for its day is Locked and remembered as the one on cooldown.
};

enum class CardStyleState : int32_t { Locked = 0, Claimed = 1, ToBeClaimed = 2 };

/// Switches the look of a card by its state; an object in several lists shows when any of them applies.
class CardStyleSwitcher final : public Behaviour {
public:
    static void Describe(TypeBuilder<CardStyleSwitcher> type);

    void SetState(CardStyleState state);

    Ref<UIButton> claimBtn;
    std::vector<Ref<Image>> images;
    float unclaimedImageAlpha = 1;
    float claimedImageAlpha = 0.5f;
    std::vector<Ref<Label>> texts;
    Color lockedTextColor = Color::White;
    Color toBeClaimedTextColor = Color::White;
    Color claimedTextColor = Color::White;
    std::vector<Ref<SceneObject>> showWhenLocked;
    std::vector<Ref<SceneObject>> showWhenToBeClaimed;
    std::vector<Ref<SceneObject>> showWhenClaimed;
};

class ADailyLoginWidget : public Poolable {
public:
    virtual Task<> Setup(std::string label, Ref<RewardTableDefinition> rewards) = 0;
    virtual void SetState(DailyLoginPoolableState state) = 0;
    virtual void SetAnimation(DailyLoginPoolableState state) = 0;
    virtual Ref<UIButton> ClaimBtn() const = 0;
};

/// One day's card, from the pool.
class DailyLoginWidget final : public ADailyLoginWidget {
public:
    static void Describe(TypeBuilder<DailyLoginWidget> type);

    /// Shows the first row of the table, at its least.
    Task<> Setup(std::string label, Ref<RewardTableDefinition> rewards) override;
    void SetState(DailyLoginPoolableState state) override;
    void SetAnimation(DailyLoginPoolableState state) override;
    Ref<UIButton> ClaimBtn() const override { return claimBtn; }

    Ref<Label> stageTxt;
    Ref<Label> currentStageTxt;
    Ref<UIButton> claimBtn;
    Ref<SceneObject> checkMarkObject;
    Ref<SceneObject> highlightObject;
    Ref<SceneObject> amountGO;
    Ref<Animator> animator;
    Ref<RewardItemWidget> rewardItemWidget;
    float claimedRewardAlpha = 0.5f;
    Ref<Transform> normalRewardPosition;
    Ref<Transform> claimableRewardPosition;
    Ref<SceneObject> backgroundClaimed;
    Ref<SceneObject> backgroundCurrent;
    Ref<SceneObject> backgroundLocked;
    Color claimedTextColor = Color::White;
    Color lockedTextColor = Color::White;
};

/// The last day's card, which shows several rewards; a fixed part of the tab's view.
class DailyLoginMultipleRewardsWidget final : public ADailyLoginWidget {
public:
    static void Describe(TypeBuilder<DailyLoginMultipleRewardsWidget> type);

    Task<> Setup(std::string label, Ref<RewardTableDefinition> rewards) override;
    void SetState(DailyLoginPoolableState state) override;
    void SetAnimation(DailyLoginPoolableState state) override;
    Ref<UIButton> ClaimBtn() const override { return claimBtn; }

    Ref<Label> stageTxt;
    Ref<UIButton> claimBtn;
    std::vector<Ref<RewardItemWidget>> rewardItemWidgets;
    Ref<CardStyleSwitcher> styleSwitcher;
    Ref<Animator> animator;
};

class DailyLoginTabView final : public Behaviour {
public:
    static void Describe(TypeBuilder<DailyLoginTabView> type);

    Ref<Transform> Container;
    Ref<Tarnwick::DailyLoginMultipleRewardsWidget> DailyLoginMultipleRewardsWidget;
    Ref<ATimerView> TimerView;
};

/// Above the tab: the time left to the next day of the record, which the client API updates in place.
class DailyLoginInfoPanel final : public Behaviour {
public:
    static void Describe(TypeBuilder<DailyLoginInfoPanel> type);

    void Show(Ref<IDailyLogin> dailyLogin);
    void UpdateTime(const ITime& time);
    void Hide();

private:
    Ref<ATimerView> timerView;
    Ref<IDailyLogin> dailyLogin;
};

class DailyLoginTabController final : public IQuestTabController {
public:
    static constexpr std::string_view CARD_KEY = "DailyLoginStagePoolable";

    DailyLoginTabController(Ref<DailyLoginTabView> view, Ref<EventBuilder> eventBuilder);

    Task<> Show(QuestTabListeners listeners, std::function<void()> onStatisticCompleted) override;
    void Hide() override;
    void OnTimerTick() override;
    /// Re-applies one card's state and animation; the other cards keep theirs until the tab is shown again.
    Task<> UpdateItem(int64_t itemId) override;

    /// By stage index, the last day's card included.
    const OrderedMap<int32_t, Ref<ADailyLoginWidget>>& Cards() const { return dailyLoginWidgets; }
    DailyLoginPoolableState GetState(int32_t stageIndex, const Ref<ADailyLoginWidget>& card);
    bool IsEverythingClaimed() const { return isEverythingClaimed; }
    const Ref<ADailyLoginWidget>& ItemOnCooldown() const { return itemOnCooldown; }

private:
    Task<> ShowRewards(std::vector<Selection<IRewardTableDefinition>> rewards);
    Task<> SpawnPoolable(int32_t index, Ref<RewardTableDefinition> rewards);
    void SetupClaimButton(const Ref<UIButton>& button, int32_t index);
    std::string DayLabel(int32_t index) const;
    void UpdateRewardAnimations();

    Ref<DailyLoginTabView> dailyLoginTabView;
    Ref<EventBuilder> eventBuilder;
    Ref<IPoolManager> poolManager;
    Ref<IDailyLoginApi> dailyLoginApi;
    Ref<ITime> time;
    std::vector<Ref<ADailyLoginWidget>> spawnedPoolables;
    OrderedMap<int32_t, Ref<ADailyLoginWidget>> dailyLoginWidgets;
    Ref<ADailyLoginWidget> itemOnCooldown;
    bool isEverythingClaimed = false;
};

}  // namespace Tarnwick
