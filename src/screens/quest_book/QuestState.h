// The quest book: the window in which the player follows and claims the personal quests of each collection, their
// track's chests, the achievements and the daily login calendar. It owns no game state: it reads the three client
// APIs, opens on the section it is asked for, and runs every claim under one guard, so that a second tap during a
// claim is dropped. Each accepted claim shows its reward (a fly to the counters, the reward window or the chest) and
// refreshes its card, the claim-all button and the tab dots.
#pragma once

#include "screens/quest_book/QuestViewController.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class IAnalyticsHubManager;
class IRewardApi;

class QuestState final : public ExtendedDisplayable<QuestViewController> {
public:
    QuestState();

    Task<> ShowFirstSection(std::string sectionKey);
    Task<> OnQuestAvailabilityValueChanged();

    /// Whether a claim, a reload or a tab switch is running; another is dropped meanwhile.
    bool IsBusy() const { return guard.IsBlocked(); }
    const Ref<QuestViewController>& Controller() const { return viewController; }

    // The handlers of the window's events, each with the event it answers.
    Task<> OnQuestTabChangeHandler(QuestChangeTabEvent event);
    Task<> OnClaimAchievement(ClaimAchievementEvent event);
    Task<> ClaimAchievement(ClaimAchievementEvent event);
    Task<> OnClaimAllAchievements(ClaimAllAchievementsEvent event);
    Task<> OnClaimPersonalQuest(ClaimPersonalQuestEvent event);
    Task<> OnClaimAllPersonalQuests(ClaimAllPersonalQuestsEvent event);
    Task<> OnClaimPersonalQuestTrackReward(ClaimPersonalQuestTrackRewardEvent event);
    Task<> OnClaimDailyLogin(ClaimDailyLoginEvent event);
    Task<> OnReloadDailyLogin(ReloadDailyLoginEvent event);
    Task<> OnReloadQuestCollections(ReloadQuestCollectionsEvent event);
    Task<> OnRedirect(RedirectEvent event);
    void OnGoBack();

    /// The chest window, rather than the reward window, for one gear item and no currency from a table whose name
    /// holds "Chest" in any case.
    static bool IsChestReward(const IGameReward& reward, const IRewardTableDefinition* table);

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    template <class TEvent>
    void Guarded(EventBuilder& events, Task<> (QuestState::*handler)(TEvent));
    /// Starts the fly and runs the populators once it has landed; nothing waits for it.
    void FlyThen(Task<> effect, std::vector<std::function<void()>> then);
    void ShowRewardWindow(Ref<IGameReward> reward);
    /// What a claim gave: a fly to the counters, then `then`, when every change is a flying currency; else the
    /// reward window. With `oneFlightPerCurrency` the changes in one currency fly as one, with their sum.
    void ShowClaimed(Ref<Transform> from, Ref<CurrencyTransactionDefinition> reward,
                     std::vector<std::function<void()>> then);
    void ShowClaimed(Ref<Transform> from, std::vector<Ref<CurrencyTransactionDefinition>> rewards,
                     std::vector<std::function<void()>> then, bool oneFlightPerCurrency = false);
    void ShowChestOrRewardWindow(Ref<IGameReward> reward, Ref<IRewardTableDefinition> table);

    Ref<IAchievementApi> achievementApi;
    Ref<IPersonalQuestApi> personalQuestApi;
    Ref<IDailyLoginApi> dailyLoginApi;
    Ref<ITime> time;
    Ref<IRewardApi> rewardApi;
    Ref<IAnalyticsHubManager> analyticsHubManager;
    AsyncBlock guard;
};

void RegisterQuestBook();

}  // namespace Tarnwick
