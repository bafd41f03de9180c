/*
 * Runs the quest book window: on opening it loads the personal quests, has the view controller
 * build the tabs and shows the first section. Taps arrive as events; claims, tab switches and
 * reloads pass through one shared guard. A claim asks its client API, stops on an error, and
 * otherwise shows the reward and refreshes the card, the claim-all button and the badges. Handlers
 * that wait hold a reference to the window, since they may resume after the last outside reference
 * is gone.
 */
#include "screens/quest_book/QuestState.h"

#include <algorithm>

#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "communication/AServiceFacade.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/RewardChangeAnalytics.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "screens/quest_book/DailyLoginTab.h"
#include "screens/quest_book/QuestCards.h"
#include "screens/quest_book/QuestProgressTrack.h"
#include "ui/extension/Redirections.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {
namespace {

constexpr std::string_view RewardWindowName = "RewardWindow";

constexpr std::string_view ChestWindowName = "ShopChestWindow";

/// A claim that the facade held back as a repeat of one sent within its filter period was warned of there, and the
/// quest stays claimable for the next tap: only a refusal of the server is an error. It is logged under the handler
/// that asked, "QuestState::ClaimAchievement" and so on.
void ReportRefusal(const std::string& error, LogSite site = LogSite::Current()) {
    if (error == AServiceFacade::DuplicateRequestError) return;
    // The site is handed on explicitly, since one taken at this call would name this helper and
    // not the handler that was refused.
    Log::Error(error, {}, {}, site);
}

/// The calendar's refusals go to the console as they stand, with no header of the log.
void ReportCalendarRefusal(const std::string& error) {
    if (error == AServiceFacade::DuplicateRequestError) return;
    Diagnostics::Error(error);
}

// A coroutine with its parameters by value, so that the effect and the actions live in its frame
// until the fly has ended, long after the caller returned. The actions run in list order and empty
// ones are skipped. If the effect throws, none of them run.
Task<> RunAfter(Task<> effect, std::vector<std::function<void()>> then) {
    co_await effect;
    for (const auto& action : then) {
        if (action) action();
    }
}

/// One change for each currency, in the order the currencies first come, with the sum of that currency's amounts.
std::vector<Ref<CurrencyTransactionDefinition>> SummedByCurrency(
    const std::vector<Ref<CurrencyTransactionDefinition>>& changes) {
    std::vector<Ref<CurrencyTransactionDefinition>> sums;
    for (const auto& change : changes) {
        // Null changes are left out of the sums and never reach the lookup below, which
        // dereferences both sides.
        if (!change) continue;
        // A linear search keeps the order of first appearance. Changes of 50 gold, 5 gems and 30
        // gold give two sums: gold 80, then gems 5.
        const auto same =
            std::ranges::find_if(sums, [&](const auto& sum) { return sum->DefinitionId() == change->DefinitionId(); });
        if (same == sums.end()) {
            // The sum is a fresh object, because adding to the first change itself would alter the
            // amount inside the claim's own result.
            auto sum = Make<CurrencyTransactionDefinition>();
            sum->CurrencyDefinitionId = change->CurrencyDefinitionId;
            sum->Amount = change->Amount;
            sums.push_back(sum);
        } else {
            (*same)->Amount = Numeric::SaturatingAdd((*same)->Amount, change->Amount);
        }
    }
    return sums;
}

// Wraps bare currency changes as a reward without gear, the form the reward window takes.
Ref<Reward> RewardOf(std::vector<Ref<CurrencyTransactionDefinition>> currencies) {
    auto reward = Make<Reward>();
    reward->Currencies = std::move(currencies);
    return reward;
}

}  // namespace

// The three quest APIs and the clock are fetched with Get, as the handlers use them without a null
// test. The analytics manager is fetched with TryGet and may be null, so it is tested before use.
QuestState::QuestState()
    : achievementApi(CommonLocator::Get<IAchievementApi>()),
      personalQuestApi(CommonLocator::Get<IPersonalQuestApi>()),
      dailyLoginApi(CommonLocator::Get<IDailyLoginApi>()),
      time(CommonLocator::Get<ITime>()),
      rewardApi(CommonLocator::TryGet<IRewardApi>()),
      analyticsHubManager(CommonLocator::TryGet<IAnalyticsHubManager>()) {}

bool QuestState::IsChestReward(const IGameReward& reward, const IRewardTableDefinition* table) {
    // The table is tested here because callers pass null when a stage has no table. One gear item
    // from "Epic chest" passes; two items from it, or one item together with a currency, do not.
    if (reward.GearItems.size() != 1 || !reward.Currencies.empty() || !table) return false;
    return Text::ContainsIgnoreCase(table->RewardInfo.Name, "Chest");
}

template <class TEvent>
void QuestState::Guarded(EventBuilder& events, Task<> (QuestState::*handler)(TEvent)) {
    const Weak<QuestState> weak(this);
    events.AddListener<TEvent>(this, [weak, handler](const TEvent& event) {
        const auto self = weak.Lock();
        if (!self) return;
        const Ref<QuestState> held = self;
        // The lambda owns a strong reference and a copy of the event, so both last as long as the
        // guard keeps it, beyond the listener's return. The task is forgotten because an event
        // listener has nobody to wait for it.
        self->guard.Guard([held, handler, event] { return ((*held).*handler)(event); }).Forget();
    });
}

void QuestState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    Guarded<ClaimAchievementEvent>(events, &QuestState::OnClaimAchievement);
    Guarded<ClaimAllAchievementsEvent>(events, &QuestState::OnClaimAllAchievements);
    Guarded<ClaimPersonalQuestEvent>(events, &QuestState::OnClaimPersonalQuest);
    Guarded<ClaimAllPersonalQuestsEvent>(events, &QuestState::OnClaimAllPersonalQuests);
    Guarded<ClaimPersonalQuestTrackRewardEvent>(events, &QuestState::OnClaimPersonalQuestTrackReward);
    Guarded<ClaimDailyLoginEvent>(events, &QuestState::OnClaimDailyLogin);
    Guarded<ReloadDailyLoginEvent>(events, &QuestState::OnReloadDailyLogin);
    Guarded<ReloadQuestCollectionsEvent>(events, &QuestState::OnReloadQuestCollections);
    Guarded<QuestChangeTabEvent>(events, &QuestState::OnQuestTabChangeHandler);
    // Going back and redirecting stay outside the guard, so the player can still leave while a
    // claim waits for its answer.
    events.AddListener<GoBackEvent>(this, &QuestState::OnGoBack);
    events.AddListener<RedirectEvent>(this, &QuestState::OnRedirect);
}

Task<> QuestState::OnPreTransitionIn(bool /*isFirst*/) {
    const Ref<QuestState> self(this);
    // The same object is held twice for two uses: self keeps it alive across the wait, and holder
    // is the switcher handed to the top bar. The bar is set up in full before it is acquired.
    const Ref<IDisplayableSwitcher> holder(this);
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBar(holder);
}

// The order matters: the quests are loaded first, the tabs are built from them, and only then can
// a section be shown, since showing a tab looks its key up among the bound ones. The badges come
// last, as they need the tab buttons.
Task<> QuestState::OnTransitionIn(Ref<TransitionInfo> info) {
    const Ref<QuestState> self(this);
    std::string section;
    // The section is optional: without transition info, or with data of another kind, the key
    // stays empty and ShowFirstSection chooses the tab.
    if (const auto event = info ? info->GetData<OpenQuestScreenEvent>() : nullptr) section = event->SectionKey;
    viewController->HidePersonalCollectionInfoPanel();
    co_await personalQuestApi->Load(false);
    co_await viewController->LoadTabs(personalQuestApi->GetCollections());
    co_await ShowFirstSection(section);
    co_await OnQuestAvailabilityValueChanged();
}

Task<> QuestState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    viewController->HidePersonalCollectionInfoPanel();
    return CompletedTask();
}

// Only the daily login key is taken as asked. Any other key, the empty one included, leads to the
// first collection whose TabIndex is 0, and without such a collection to the achievements.
Task<> QuestState::ShowFirstSection(std::string sectionKey) {
    std::string tab;
    if (!sectionKey.empty() && sectionKey == QuestConstants::DAILY_LOGIN_TAB_KEY) {
        tab = sectionKey;
    } else {
        for (const auto& [id, collection] : personalQuestApi->GetCollections()) {
            // A collection can be null or lack its definition. It has no tab key then, and
            // LoadTabs makes no tab for it either.
            const auto definition = collection ? collection->Definition.Get() : nullptr;
            if (definition && definition->TabIndex == 0) {
                tab = definition->NameKey;
                break;
            }
        }
        if (tab.empty()) tab = QuestConstants::ACHIEVEMENT_TAB_KEY;
    }
    return viewController->ShowTab(tab);
}

// Checks the badge of each tab in turn, the two fixed tabs first and then the quest collections by
// their NameKey. Claims end with it, because one claim can change what other tabs have to report.
Task<> QuestState::OnQuestAvailabilityValueChanged() {
    const Ref<QuestState> self(this);
    co_await viewController->UpdateNotification(std::string(QuestConstants::ACHIEVEMENT_TAB_KEY));
    co_await viewController->UpdateNotification(std::string(QuestConstants::DAILY_LOGIN_TAB_KEY));
    for (const auto& [id, collection] : personalQuestApi->GetCollections()) {
        const auto definition = collection ? collection->Definition.Get() : nullptr;
        if (definition) co_await viewController->UpdateNotification(definition->NameKey);
    }
}

void QuestState::OnGoBack() {
    SwitchToPreviousCheckpoint();
}

Task<> QuestState::OnRedirect(RedirectEvent event) {
    const Ref<QuestState> self(this);
    const auto redirections = CommonLocator::TryGet<IUiRedirectionManager>();
    // Without a redirection manager, or for a placement it cannot serve, the tap does nothing and
    // the window stays as it is.
    if (!redirections || !redirections->CanRedirect(event.RedirectionPlacementId)) co_return;
    // The redirect is started and not awaited, so this handler ends without waiting for the change
    // of screen.
    redirections->Redirect(event.RedirectionPlacementId, Ref<IDisplayableSwitcher>(this)).Forget();
}

Task<> QuestState::OnQuestTabChangeHandler(QuestChangeTabEvent event) {
    return viewController->ShowTab(event.TabKey);
}

void QuestState::FlyThen(Task<> effect, std::vector<std::function<void()>> then) {
    RunAfter(std::move(effect), std::move(then)).Forget();
}

void QuestState::ShowRewardWindow(Ref<IGameReward> reward) {
    ShowDisplayable(std::string(RewardWindowName), Boxed(reward));
}

void QuestState::ShowChestOrRewardWindow(Ref<IGameReward> reward, Ref<IRewardTableDefinition> table) {
    // A true answer also means that the table is not null, which the next lines rely on to read
    // the asset key. The reward itself is dereferenced here, so callers must pass one.
    if (IsChestReward(*reward, table.Get())) {
        ShowDisplayable(std::string(ChestWindowName),
                        Boxed(Ref<Object>(Make<ShopChestParameter>(reward, table->RewardInfo.Asset2DKey))));
        return;
    }
    ShowRewardWindow(std::move(reward));
}

void QuestState::ShowClaimed(Ref<Transform> from, Ref<CurrencyTransactionDefinition> reward,
                             std::vector<std::function<void()>> then) {
    // A claim that gave nothing opens no window and starts no fly, and the populators in `then`
    // are not run.
    if (!reward) return;
    if (viewController->IsAnimatedCurrency(reward->DefinitionId())) {
        FlyThen(viewController->AnimateCurrency(std::move(from), reward), std::move(then));
        return;
    }
    ShowRewardWindow(RewardOf({reward}));
}

void QuestState::ShowClaimed(Ref<Transform> from, std::vector<Ref<CurrencyTransactionDefinition>> rewards,
                             std::vector<std::function<void()>> then, bool oneFlightPerCurrency) {
    // An empty list does not count as animated and goes to the reward window. One null change, or
    // one currency without an effect, sends the whole claim there: with gold that flies and
    // tickets that do not, both appear in the window together.
    bool animated = !rewards.empty();
    for (const auto& change : rewards)
        animated = animated && change && viewController->IsAnimatedCurrency(change->DefinitionId());
    if (animated) {
        // Summing comes after the check above, so each change is known to be present and to fly.
        // The list is moved from only in this branch, which returns, so the reward window below
        // still gets it whole.
        auto flown = oneFlightPerCurrency ? SummedByCurrency(rewards) : std::move(rewards);
        FlyThen(viewController->AnimateCurrency(std::move(from), std::move(flown)), std::move(then));
        return;
    }
    ShowRewardWindow(RewardOf(std::move(rewards)));
}

Task<> QuestState::OnClaimAchievement(ClaimAchievementEvent event) {
    // A claim marked as IsAdsClaim ends here: nothing is asked of the API and no card changes.
    if (event.IsAdsClaim) return CompletedTask();
    return ClaimAchievement(std::move(event));
}

Task<> QuestState::ClaimAchievement(ClaimAchievementEvent event) {
    const Ref<QuestState> self(this);
    const auto result = co_await achievementApi->CollectAchievement(event.AchievementId);
    if (result->HasError()) {
        ReportRefusal(result->Error);
        co_return;
    }
    // The fly is not awaited, so the card and the badges are refreshed while it is still under
    // way. The top bar is populated by the callback, after the effect has ended.
    ShowClaimed(event.ButtonPosition, result->Reward, {viewController->GetTopBarPopulator()});
    co_await viewController->UpdateTabItem(std::string(QuestConstants::ACHIEVEMENT_TAB_KEY), event.AchievementId);
    // Counted again after the claim, since the button shows only while at least two achievements
    // are completed. Going from two to one hides it.
    viewController->UpdateCollectAllAchievementsButton(achievementApi->AchievementStatisticListeners());
    co_await OnQuestAvailabilityValueChanged();
}

Task<> QuestState::OnClaimAllAchievements(ClaimAllAchievementsEvent event) {
    const Ref<QuestState> self(this);
    const auto result = co_await achievementApi->CollectAllAchievements();
    if (result->HasError()) {
        ReportRefusal(result->Error);
        co_return;
    }
    // The changes are passed without asking for one flight per currency, so they reach the effect
    // as the list the server's answer holds, unsummed.
    ShowClaimed(event.ButtonPosition, result->Rewards, {viewController->GetTopBarPopulator()});
    // Cards are refreshed one after another from the records the answer names, not from what was
    // on screen when the button was tapped.
    for (const auto& record : result->ClaimedAchievements) {
        if (record)
            co_await viewController->UpdateTabItem(std::string(QuestConstants::ACHIEVEMENT_TAB_KEY), record->Id);
    }
    viewController->UpdateCollectAllAchievementsButton(achievementApi->AchievementStatisticListeners());
    co_await OnQuestAvailabilityValueChanged();
}

// Like an achievement claim, but a fly also repopulates the progress track when it ends. The tab
// is found from the quest, as the event carries only the quest's id.
Task<> QuestState::OnClaimPersonalQuest(ClaimPersonalQuestEvent event) {
    const Ref<QuestState> self(this);
    const auto result = co_await personalQuestApi->CollectPersonalQuest(event.QuestId);
    if (result->HasError()) {
        ReportRefusal(result->Error);
        co_return;
    }
    ShowClaimed(event.ButtonPosition, result->Reward,
                {viewController->GetTopBarPopulator(), viewController->GetQuestProgressTrackPopulator()});
    // Three keys are in play: the definition's NameKey names the tab, its Id finds the collection,
    // and that collection's own Id finds the quests to count. Mixing them up would refresh the
    // wrong tab or none.
    const auto definition = personalQuestApi->GetCollectionDefinitionByQuestId(event.QuestId);
    // Without a definition there is no tab key, so the refresh ends here. The reward has been
    // shown by then.
    if (!definition) co_return;
    co_await viewController->UpdateTabItem(definition->NameKey, event.QuestId);
    if (const auto collection = personalQuestApi->GetQuestsCollectionByDefinitionId(definition->Id)) {
        viewController->UpdateCollectAllQuestsButton(personalQuestApi->GetQuestsByCollectionId(collection->Id));
    }
    co_await OnQuestAvailabilityValueChanged();
}

// The quests' changes fly as one burst with their sum; changes in another currency than the first keep their own
// burst and amount, where adding them to the first currency would show a sum of two currencies.
Task<> QuestState::OnClaimAllPersonalQuests(ClaimAllPersonalQuestsEvent event) {
    const Ref<QuestState> self(this);
    const auto result = co_await personalQuestApi->CollectAllPersonalQuests(event.QuestCollectionId);
    if (result->HasError()) {
        ReportRefusal(result->Error);
        co_return;
    }
    ShowClaimed(event.ButtonPosition, result->Rewards,
                {viewController->GetTopBarPopulator(), viewController->GetQuestProgressTrackPopulator()}, true);
    for (const auto& quest : result->CollectedQuests) {
        if (!quest) continue;
        // The tab is looked up for each quest, and a quest without a definition is passed over
        // while the rest are still refreshed.
        const auto definition = personalQuestApi->GetCollectionDefinitionByQuestId(quest->Id);
        if (definition) co_await viewController->UpdateTabItem(definition->NameKey, quest->Id);
    }
    viewController->UpdateCollectAllQuestsButton(personalQuestApi->GetQuestsByCollectionId(event.QuestCollectionId));
    co_await OnQuestAvailabilityValueChanged();
}

Task<> QuestState::OnClaimPersonalQuestTrackReward(ClaimPersonalQuestTrackRewardEvent event) {
    const Ref<QuestState> self(this);
    // Both the request and the table lookup read the track, so an event without one ends before
    // anything is asked.
    if (!event.PersonalQuestTrack) co_return;
    const auto result =
        co_await personalQuestApi->CollectPersonalQuestTrackReward(event.PersonalQuestTrack->Id, event.Stage);
    if (result->HasError()) {
        ReportRefusal(result->Error);
        co_return;
    }
    const auto definition = event.PersonalQuestTrack->Definition.Get();
    Ref<IRewardTableDefinition> table;
    // Stage is signed and is an index from 0, so both ends are checked before the cast. With 3
    // stages, stage 2 finds its table; stage 3 or -1 leaves it null, and the reward then opens in
    // the reward window instead of the chest.
    if (definition && event.Stage >= 0 && event.Stage < static_cast<int32_t>(definition->Stages.size())) {
        table = definition->Stages[static_cast<size_t>(event.Stage)].Reward.Get();
    }
    if (result->Reward) ShowChestOrRewardWindow(result->Reward, table);
    // No fly runs here to call the populators at its end, so the counters and the panel are
    // brought up to date at once, even when the answer held no reward.
    viewController->GetTopBarPopulator()();
    viewController->PopulatePersonalCollectionInfoPanel();
    co_await OnQuestAvailabilityValueChanged();
}

Task<> QuestState::OnClaimDailyLogin(ClaimDailyLoginEvent event) {
    const Ref<QuestState> self(this);
    const auto result = co_await dailyLoginApi->ClaimStage(event.StageIndex);
    if (result->HasError()) {
        ReportCalendarRefusal(result->Error);
        co_return;
    }
    // An empty reward stands in for a null one, so that the code below can read its lists without
    // testing it again.
    const auto reward = result->Reward ? result->Reward : Make<Reward>();
    if (analyticsHubManager)
        LogRewardChanges(*analyticsHubManager, *reward, GearChangeCause::Reward, GearChangeType::Earn);
    // Here the day's card is refreshed before the reward is shown, the other way round from the
    // quest and achievement claims. The stage index serves as the item's id.
    co_await viewController->UpdateTabItem(std::string(QuestConstants::DAILY_LOGIN_TAB_KEY), event.StageIndex);
    // Gear cannot fly, so one gear item is enough for a window. A reward with neither gear nor
    // currencies still counts as animated, so it opens no window.
    bool animated = reward->GearItems.empty();
    for (const auto& change : reward->Currencies)
        animated = animated && change && viewController->IsAnimatedCurrency(change->DefinitionId());
    if (animated) {
        FlyThen(viewController->AnimateCurrency(event.Transform, reward), {viewController->GetTopBarPopulator()});
    } else {
        const auto record = dailyLoginApi->DailyLogin();
        const auto calendar = record ? record->Definition.Get() : nullptr;
        Ref<IRewardTableDefinition> table;
        // The calendar's tables are indexed by the stage just claimed. A missing calendar or an
        // index outside the list leaves the table null, which rules out the chest window.
        if (calendar && event.StageIndex >= 0 && event.StageIndex < static_cast<int32_t>(calendar->Rewards.size())) {
            table = calendar->Rewards[static_cast<size_t>(event.StageIndex)].Get();
        }
        ShowChestOrRewardWindow(reward, table);
    }
    co_await OnQuestAvailabilityValueChanged();
}

// The calendar is loaded before its tab is shown again, so the info panel and the cards are given
// the new record. The other tabs keep their bindings, as no button is rebuilt.
Task<> QuestState::OnReloadDailyLogin(ReloadDailyLoginEvent /*event*/) {
    const Ref<QuestState> self(this);
    co_await dailyLoginApi->Load();
    co_await ShowFirstSection(std::string(QuestConstants::DAILY_LOGIN_TAB_KEY));
}

Task<> QuestState::OnReloadQuestCollections(ReloadQuestCollectionsEvent /*event*/) {
    const Ref<QuestState> self(this);
    // A refused ask, or one answered with a day that has ended, as from a server whose clock is a moment behind, leaves
    // the tabs as they are, with their cards; the window asks again a little later.
    const auto loaded = co_await personalQuestApi->Load(false);
    if (loaded && loaded->HasError()) co_return;
    // One ended collection is enough to put the reload off. Its new button would already be
    // expired, so the timer would ask for the next reload straight after this one.
    const bool anyEnded = std::ranges::any_of(personalQuestApi->GetCollections(), [&](const auto& entry) {
        return entry.second && PersonalQuestExtension::IsExpired(*entry.second, *time);
    });
    if (anyEnded) co_return;
    viewController->HidePersonalCollectionInfoPanel();
    // Yields the key of the tab that was shown before the rebuild, or nothing when the view has
    // gone, in which case no tab can be shown.
    const auto shown = co_await viewController->ReloadTabs(personalQuestApi->GetCollections());
    if (!shown) co_return;
    // The player stays on the same tab if it came back. If its collection is no longer among the
    // loaded ones, the choice is made as on a plain opening.
    if (viewController->IsBound(*shown)) {
        co_await viewController->ShowTab(*shown);
    } else {
        co_await ShowFirstSection({});
    }
    co_await OnQuestAvailabilityValueChanged();
}

void RegisterQuestBook() {
    RegisterTypes<PersonalQuestTabView, AchievementTabView, PersonalQuestPoolable, AchievementPoolable>();
    RegisterTypes<TrackRewardPoolable, QuestProgressTrack, PersonalCollectionInfoPanel>();
    RegisterTypes<CardStyleSwitcher, DailyLoginWidget, DailyLoginMultipleRewardsWidget, DailyLoginTabView,
                  DailyLoginInfoPanel>();
    // These three types have their Describe functions in QuestViewController.cpp, where the fields
    // of each are listed.
    RegisterTypes<QuestTabButton, QuestButtonTabGroup, QuestView>();
    DeclareWindow<QuestState>();
}

}  // namespace Tarnwick
