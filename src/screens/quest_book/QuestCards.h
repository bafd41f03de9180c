// The personal quest and achievement tabs of the quest book: pooled cards that follow their goal's listener live, with
// a go button to where the goal is pursued and a claim button once it is reached. Each tab controller fills its view
// from the listeners that it is shown with and plays a card's collect animation after a claim.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "data/assets/Poolable.h"
#include "platform/render/NameHash.h"
#include "runtime/OrderedMap.h"
#include "screens/quest_book/QuestBookEvents.h"

namespace Quorvel {
class Animator;
class IPoolManager;
class Label;
class Slider;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class SimpleRewardWidget;

/// The animator's names of a card. The controller of a card's template holds the states; a missing one is waited for
/// no longer than `CollectWaitFrames`.
struct QuestCardAnimations {
    static constexpr NameHash DisapearAnimationTrigger{"Collect"};
    static constexpr NameHash AppearAnimationTrigger{"Appear"};
    static constexpr NameHash ClaimableAnimationTrigger{"Claimable"};
    static constexpr NameHash DefaultAnimationTrigger{"Default"};
    static constexpr NameHash DisappearingAnimationState{"Collecting"};
    /// About a second and a half at 60 frames a second.
    static constexpr int CollectWaitFrames = 90;

    /// Sets "Collect", then ends on the first frame in which the base layer is in "Collecting", or once the bound is
    /// reached, or at once for an animator without that state: a template without it cannot hold up a claim.
    static Task<> Disappear(Ref<Animator> animator);
};

/// Whether the placement has a registered redirection that can be taken now.
bool CanRedirectTo(const std::string& placementId);

class PersonalQuestTabView final : public Behaviour {
public:
    static void Describe(TypeBuilder<PersonalQuestTabView> type);

    Ref<Transform> Container;
    Ref<UIButton> ClaimAllBtn;
};

class AchievementTabView final : public Behaviour {
public:
    static void Describe(TypeBuilder<AchievementTabView> type);

    Ref<Transform> AchievementsContainer;
    Ref<UIButton> ClaimAllBtn;
};

class PersonalQuestPoolable final : public Poolable {
public:
    static void Describe(TypeBuilder<PersonalQuestPoolable> type);

    /// Follows the listener from now on, replacing its update handler; then refreshes.
    Task<> SetupCard(Ref<IPersonalQuestStatisticListener> listener);
    /// Writes every part from the listener; ends when the reward's icon has loaded.
    Task<> Refresh();
    void RefreshAnimation();
    void Appear();
    Task<> Disappear();
    void OnTimerTick() {}

    const Ref<IPersonalQuestStatisticListener>& Listener() const { return personalQuestStatisticListener; }
    bool IsClaimed = false;

    Ref<SimpleRewardWidget> rewardWidget;
    Ref<Label> progressText;
    Ref<Label> description;
    Ref<Label> titleText;
    Ref<Slider> questProgressSlider;
    Ref<UIButton> GoBtn;
    Ref<UIButton> ClaimBtn;
    Ref<SceneObject> completedMarker;
    Ref<Animator> animator;

protected:
    void OnDespawn() override;

private:
    void OnListenerUpdate(const Ref<PersonalQuestStatisticListener>& listener);

    Ref<IPersonalQuestStatisticListener> personalQuestStatisticListener;
};

class AchievementPoolable final : public Poolable {
public:
    static void Describe(TypeBuilder<AchievementPoolable> type);

    Task<> SetupCard(Ref<IAchievementStatisticListener> listener);
    Task<> Refresh();
    /// A claim moves the achievement on to its next stage, which a finger's second touch on the card did not mean to
    /// collect: the card says so as soon as it stands for another stage than it shows, and a finger that is down on it
    /// then lets go of it.
    void FollowStage();
    void RefreshAnimation();
    /// An achievement whose next stage is reached already comes back claimable.
    void Appear();
    Task<> Disappear();
    void OnTimerTick() {}

    const Ref<IAchievementStatisticListener>& Listener() const { return achievementStatisticListener; }

    Ref<SimpleRewardWidget> rewardWidget;
    Ref<Label> description;
    Ref<Slider> progressBar;
    Ref<Label> progressText;
    Ref<UIButton> GoBtn;
    Ref<UIButton> ClaimBtn;
    Ref<UIButton> ClaimAdsBtn;
    Ref<SceneObject> brightBackground;
    Ref<Animator> animator;
    Ref<SceneObject> completedLabel;

protected:
    void OnDespawn() override;

private:
    void OnListenerUpdate(const Ref<AchievementStatisticListener>& listener);

    Ref<IAchievementStatisticListener> achievementStatisticListener;
    /// The achievement and stage that the card stands for; none while it is in the pool.
    std::optional<std::pair<int64_t, int32_t>> shownStage;
};

/// One collection's quests; every collection tab has its own, over the one shared view.
class PersonalQuestTabController final : public IQuestTabController {
public:
    PersonalQuestTabController(Ref<PersonalQuestTabView> view, Ref<EventBuilder> eventBuilder);

    Task<> Show(QuestTabListeners listeners, std::function<void()> onStatisticCompleted) override;
    void Hide() override;
    void OnTimerTick() override;
    Task<> UpdateItem(int64_t itemId) override;
    Task<> SpawnPersonalQuestCard(Ref<IPersonalQuestStatisticListener> listener);

    const OrderedMap<int64_t, Ref<PersonalQuestPoolable>>& Cards() const { return personalQuestLogCardPoolables; }

private:
    Ref<PersonalQuestTabView> personalQuestTabView;
    Ref<EventBuilder> eventBuilder;
    Ref<IPoolManager> poolManager;
    OrderedMap<int64_t, Ref<PersonalQuestPoolable>> personalQuestLogCardPoolables;
};

class AchievementTabController final : public IQuestTabController {
public:
    AchievementTabController(Ref<AchievementTabView> view, Ref<EventBuilder> eventBuilder);

    Task<> Show(QuestTabListeners listeners, std::function<void()> onStatisticCompleted) override;
    void Hide() override;
    void OnTimerTick() override;
    Task<> UpdateItem(int64_t itemId) override;
    Task<> SpawnAchievementCard(Ref<IAchievementStatisticListener> listener);

    const OrderedMap<int64_t, Ref<AchievementPoolable>>& Cards() const { return achievementLogCardPoolables; }

private:
    Ref<AchievementTabView> achievementTabView;
    Ref<EventBuilder> eventBuilder;
    Ref<IPoolManager> poolManager;
    OrderedMap<int64_t, Ref<AchievementPoolable>> achievementLogCardPoolables;
};

}  // namespace Tarnwick
