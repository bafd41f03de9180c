#include <gtest/gtest.h>
#include "communication/AServiceFacade.h"

#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/formatting/FormattingManager.h"
#include "game/notifications/Module.h"
#include "game/notifications/NotificationManager.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/Module.h"
#include "game/widgets/TimerView.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/quests/client/QuestStatisticListeners.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "runtime/Waits.h"
#include "screens/quest_book/DailyLoginTab.h"
#include "screens/quest_book/QuestCards.h"
#include "screens/quest_book/QuestState.h"
#include "screens/quest_book/QuestViewController.h"
#include "support/app_services/AppServices.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/extension/Redirections.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

Ref<CurrencyTransactionDefinition> Change(int64_t currency, int32_t amount) {
    auto change = Make<CurrencyTransactionDefinition>();
    change->CurrencyDefinitionId = currency;
    change->Amount = amount;
    return change;
}

/// The daily collection, of id 1 as its definition, ending then.
Ref<PersonalQuestCollection> DailyCollection(DateTime ends) {
    const auto collection = Make<PersonalQuestCollection>();
    collection->Id = 1;
    collection->Definition = Selection<IPersonalQuestCollectionDefinition>(1);
    collection->ExpirationDate = ends;
    return collection;
}

/// A quest of the daily collection, of the id of its definition and statistic, with that much done.
Ref<PersonalQuestStatisticListener> DailyQuest(int64_t id, int64_t done) {
    const auto quest = Make<PersonalQuest>();
    quest->Id = id;
    quest->CollectionId = 1;
    quest->Definition = Selection<IPersonalQuestDefinition>(id);
    const auto listener = Make<PersonalQuestStatisticListener>(quest);
    listener->Update(Statistic(id, done, 0));
    return listener;
}

/// Quests of three to do on their own statistics, each paying 10 of currency 1.
void AddQuestDefinitions(TestTables& tables, std::initializer_list<int64_t> ids) {
    for (const int64_t id : ids) {
        const auto definition = tables.Add<PersonalQuestDefinition>(id, "Quest" + std::to_string(id));
        definition->StatisticDefinition = Selection<IStatisticDefinition>(id);
        definition->Amount = 3;
        definition->CurrencyRewardSelection = Selection<ICurrencyDefinition>(1);
        definition->RewardAmount = 10;
        definition->RedirectionPlacementId = "Shop";
    }
}

/// A player with no collection loaded; a claim of all quests answers, a frame later, with the changes it is given.
class ClaimingQuests final : public IPersonalQuestApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    /// Past the day's reset, the new day's collection and quests come from the `staleAnswers`-th ask on: the asks
    /// before bring the ended collection back, as a server whose clock has not reached the reset yet sends it.
    Task<Ref<Result>> Load(bool) override {
        ++loads;
        if (!newDay || collections.empty() || collections.begin()->second->ExpirationDate > clock->DateTime())
            co_return nullptr;
        if (staleAnswers-- > 0) co_return Make<Result>();
        collections = std::exchange(newDay->first, {});
        listeners = std::exchange(newDay->second, {});
        newDay.reset();
        co_return Make<Result>();
    }
    void Clear() override {}
    const OrderedMap<int64_t, Ref<IPersonalQuestCollection>>& GetCollections() const override { return collections; }
    const PersonalQuestListeners& GetQuestsByCollectionId(int64_t) const override { return listeners; }
    bool TryGetQuestTrackByCollectionId(int64_t, Ref<IPersonalQuestTrack>&) const override { return false; }
    Ref<IPersonalQuestCollection> GetQuestsCollectionByDefinitionId(int64_t) const override {
        return collections.empty() ? nullptr : collections.begin()->second;
    }
    Task<Ref<ClaimPersonalQuestResult>> CollectPersonalQuest(int64_t questId) override {
        ++claims;
        if (const auto* listener = listeners.Find(questId)) (*listener)->PersonalQuest()->IsClaimed = true;
        auto result = Make<ClaimPersonalQuestResult>();
        result->Error = claimError;
        co_return result;
    }
    Task<Ref<ClaimAllPersonalQuestsResult>> CollectAllPersonalQuests(int64_t) override {
        ++claimsAll;
        co_await NextFrame();
        auto result = Make<ClaimAllPersonalQuestsResult>();
        result->Rewards = rewards;
        result->Error = claimError;
        co_return result;
    }
    Task<Ref<ClaimPersonalQuestTrackResult>> CollectPersonalQuestTrackReward(int64_t, int32_t) override {
        auto result = Make<ClaimPersonalQuestTrackResult>();
        result->Error = claimError;
        co_return result;
    }
    Ref<IPersonalQuestCollectionDefinition> GetCollectionDefinitionByQuestId(int64_t) const override {
        return collections.empty() ? nullptr : collections.begin()->second->Definition.GetOrDefault();
    }
    bool AnyQuestComplete() const override { return false; }
    Task<Ref<CheatRestartQuestsResult>> CheatRestartQuests() override { co_return Make<CheatRestartQuestsResult>(); }

    OrderedMap<int64_t, Ref<IPersonalQuestCollection>> collections;
    PersonalQuestListeners listeners;
    Ref<StaticTime> clock;
    std::optional<std::pair<OrderedMap<int64_t, Ref<IPersonalQuestCollection>>, PersonalQuestListeners>> newDay;
    int staleAnswers = 0;
    int loads = 0;
    std::vector<Ref<CurrencyTransactionDefinition>> rewards;
    std::string claimError;  // The server's answer to every claim.
    int claims = 0;
    int claimsAll = 0;
};

/// One placement, always open, that counts the players it leads away.
class CountedRedirections final : public IUiRedirectionManager {
public:
    struct Placement final : IRedirection {
        std::string PlacementId() const override { return "Shop"; }
        bool CanRedirect() override { return true; }
        Task<> Redirect(Ref<IDisplayableSwitcher>, Boxed) override { co_return; }
    };

    bool CanRedirect(const std::string&) override { return true; }
    bool IsVisible(const std::string&) override { return true; }
    Task<bool> Redirect(std::string, Ref<IDisplayableSwitcher>, Boxed) override {
        ++taken;
        co_return true;
    }
    Ref<IRedirection> GetRedirection(const std::string&) const override { return placement; }
    void RegisterRedirection(const Ref<IRedirection>&) override {}
    void UnregisterRedirection(const std::string&) override {}

    Ref<IRedirection> placement = Make<Placement>();
    int taken = 0;
};

class NoAchievements final : public IAchievementApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    const AchievementListeners& AchievementStatisticListeners() const override { return listeners; }
    Task<Ref<Result>> Load() override { co_return nullptr; }
    /// Claims the stage that the achievement stands at, as the server does, and pays for it.
    Task<Ref<ClaimAchievementResult>> CollectAchievement(int64_t id) override {
        if (answerAfter > 0) co_await ScaledDelaySeconds(answerAfter);
        auto result = Make<ClaimAchievementResult>();
        result->Error = claimError;
        const auto* listener = listeners.Find(id);
        if (claimError.empty() && listener) {
            ++claims;
            ++(*listener)->Achievement()->Stage;
            result->Reward = Change(1, 20);
        }
        co_return result;
    }
    Task<Ref<ClaimAllAchievementsResult>> CollectAllAchievements() override {
        ++claimsAll;
        co_await ScaledDelaySeconds(2);
        auto result = Make<ClaimAllAchievementsResult>();
        result->Rewards = {Change(2, 10)};
        result->Error = claimError;
        co_return result;
    }
    bool HasUnclaimedAchievements() const override { return false; }

    AchievementListeners listeners;
    std::string claimError;
    /// Seconds of the server's way there and back for a claim.
    float answerAfter = 0;
    int claims = 0;
    int claimsAll = 0;
};

class NoCalendar final : public IDailyLoginApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return nullptr; }
    Ref<IDailyLogin> DailyLogin() const override { return nullptr; }
    bool IsAutoPopupAvailable() const override { return false; }
    Task<Ref<ClaimDailyLoginResult>> ClaimStage(int64_t) override {
        auto result = Make<ClaimDailyLoginResult>();
        result->Error = claimError;
        co_return result;
    }
    void SetAutoPopupSeen() override {}
    Task<> CheatNextReward() override { co_return; }

    std::string claimError;
};

/// No dot lights.
class QuietBadges final : public INotificationManager {
public:
    Task<bool> IsActiveNotification(InternalNotificationType) override { co_return false; }
    Task<bool> IsActiveNotification(std::vector<InternalNotificationType>) override { co_return false; }
    DateTime LastCheck(const std::vector<InternalNotificationType>&) const override { return {}; }
    DateTime SessionStart() const override { return {}; }
    void ResetSpecificCache(InternalNotificationType) override {}
    Task<> Load() override { co_return; }
};

class QuestBook : public UiTest {
protected:
    QuestBook() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterQuestBook();
        CommonLocator::Register<IPersonalQuestApi>(Ref<IPersonalQuestApi>(quests));
        CommonLocator::Register<IAchievementApi>(Ref<IAchievementApi>(achievements));
        CommonLocator::Register<IDailyLoginApi>(Ref<IDailyLoginApi>(calendar));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
        CommonLocator::Register<INotificationManager>(Ref<INotificationManager>(Make<QuietBadges>()));
        CommonLocator::Register<ITime>(Ref<ITime>(clock));
        quests->clock = clock;
    }

    Ref<QuestState> State() const { return Cast<QuestState>(navigation->GetDisplayedDisplayable()); }
    Ref<CurrencyCollectionEffect> Effect(int64_t currency) const {
        for (const auto& effect : State()->Controller()->EnsuredView()->CollectionEffects) {
            if (effect->CurrencyId() == currency) return effect;
        }
        return nullptr;
    }

    AppServices services;
    Ref<StaticTime> clock = Make<StaticTime>();
    Ref<ClaimingQuests> quests = Make<ClaimingQuests>();
    Ref<NoAchievements> achievements = Make<NoAchievements>();
    Ref<NoCalendar> calendar = Make<NoCalendar>();
};

// A double tap on "Collect" collects what the card showed, once, whether the finger's touches come 0.1 or 0.19 s apart.
// A quest's collected card moves down to the end of the list and the next quest's card comes up under the finger, with
// its "Go", which the second touch leaves alone. An achievement with two stages done still shows "Collect" once its
// first is collected, for the next stage, which the second touch leaves for a tap of its own, also where the server's
// answer comes while that touch is down.
TEST_F(QuestBook, ADoubleTapOnCollectCollectsWhatTheCardShowedOnce) {
    TestTables tables{services.Languages};
    tables.Add<CurrencyDefinition>(1, "Gold")->Asset2DKey = "Coin";
    const auto daily = tables.Add<PersonalQuestCollectionDefinition>(1, "Daily");
    daily->NameKey = "UI/States/Quests/Daily";
    AddQuestDefinitions(tables, {11, 12});
    const auto questsOfTheDay = [&] {
        quests->collections.Add(1, DailyCollection(clock->DateTime() + TimeSpan::FromDays(1)));
        // The first is done and waits for its claim; the second goes on, and its card leads to where it is played.
        quests->listeners.Add(11, DailyQuest(11, 3));
        quests->listeners.Add(12, DailyQuest(12, 1));
    };
    // "Defeat 100 demons" at 955: its stages of 100 and 500 are done, that of 1,000 is not.
    const auto demons = tables.Add<AchievementDefinition>(21, "Demons");
    demons->StatisticDefinition = Selection<IStatisticDefinition>(21);
    demons->Stages = {100, 500, 1000};
    demons->CurrencyRewardSelection = Selection<ICurrencyDefinition>(1);
    demons->Amount = 20;
    demons->RedirectionPlacementId = "Shop";
    const auto demonsDefeated = [&] {
        const auto achievement = Make<Achievement>();
        achievement->Id = 21;
        achievement->Definition = Selection<IAchievementDefinition>(21);
        const auto listener = Make<AchievementStatisticListener>(achievement);
        listener->Update(Statistic(21, 955, 0));
        achievements->listeners.Add(21, listener);
    };
    struct Case {
        const char* Name;
        bool Achievement;
        float Apart;
        /// How long the second touch stays down, and the server's way there and back.
        float Held = 0;
        float Answer = 0;
    };
    const Case cases[] = {
        {"a quest, 0.1 s apart", false, 0.1f},
        {"a quest, 0.19 s apart", false, 0.19f},
        {"an achievement with two stages done, 0.1 s apart", true, 0.1f},
        {"an achievement with two stages done, 0.19 s apart", true, 0.19f},
        {"an achievement with two stages done, answered while the second touch is down", true, 0.1f, 0.3f, 0.15f},
    };
    const auto redirections = Make<CountedRedirections>();
    CommonLocator::Register<IUiRedirectionManager>(Ref<IUiRedirectionManager>(redirections));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        quests->collections.clear();
        quests->listeners.clear();
        achievements->listeners.clear();
        quests->claims = achievements->claims = redirections->taken = 0;
        achievements->answerAfter = test.Answer;
        test.Achievement ? demonsDefeated() : questsOfTheDay();
        Open("QuestState");
        StepSeconds(1);
        ASSERT_EQ(Top(), "QuestState");
        const auto collect = Inspector::TapPointFor("Collect");
        ASSERT_TRUE(collect);
        if (!test.Achievement) {
            const auto go = Inspector::TapPointFor("Go");
            ASSERT_TRUE(go);
            ASSERT_GT(collect->y, go->y) << "The quest to collect stands above the one to go on with";
        }

        TapAt(*collect);
        StepSeconds(test.Apart);
        Input::FeedPointer(PointerEvent::Kind::Down, *collect);
        test.Held > 0 ? StepSeconds(test.Held) : Step();
        if (test.Answer > 0)
            EXPECT_TRUE(IsShowing("955/500")) << "The card stands for the next stage while the finger is still down";
        Input::FeedPointer(PointerEvent::Kind::Up, *collect);
        StepSeconds(2);
        achievements->answerAfter = 0;
        EXPECT_EQ(quests->claims + achievements->claims, 1);
        EXPECT_EQ(redirections->taken, 0) << "The second touch left the quest book";
        EXPECT_EQ(Top(), "QuestState");
        if (test.Achievement) {
            EXPECT_TRUE(IsShowing("955/500")) << "The card stands for the stage of 500 demons";
            const auto collectNext = Inspector::TapPointFor("Collect");
            ASSERT_TRUE(collectNext) << "The next stage waits for its own tap";
            EXPECT_LT((*collectNext - *collect).Length(), 20);
            Tap("Collect");
            StepSeconds(2);
            EXPECT_EQ(achievements->claims, 2) << "A tap of its own collects the next stage";
        } else {
            const auto goNow = Inspector::TapPointFor("Go");
            ASSERT_TRUE(goNow);
            EXPECT_LT((*goNow - *collect).Length(), 20) << "The next quest's card came up under the finger";
        }
        GoBack();
        Settle();
    }
}

// The quest book left open over midnight: its daily tab counts down to nought, never below, and the tab takes the new
// day's quests, though the first asks for them bring back the day that has ended, as from a server whose clock is a
// little behind. (tests/play/quest_book_midnight.play has the first ask dropped while the calendar takes its new day.)
TEST_F(QuestBook, AtTheDaysResetTheOpenDailyTabTakesTheNewDaysQuests) {
    RegisterTypes<FormattingManager>();
    const auto formatting = SteppedWorld::NewComponent<FormattingManager>();
    formatting->Initialize().Wait();
    formatting->Load().Wait();
    TestTables tables{services.Languages};
    tables.Add<CurrencyDefinition>(1, "Gold")->Asset2DKey = "Coin";
    tables.Add<PersonalQuestCollectionDefinition>(1, "Daily")->NameKey = "UI/States/Quests/Daily";
    const DateTime reset = clock->DateTime() + TimeSpan::FromSeconds(30);
    AddQuestDefinitions(tables, {11, 12});
    const auto day = [&](int64_t questId, DateTime ends) {
        PersonalQuestListeners listeners;
        listeners.Add(questId, DailyQuest(questId, 0));
        return std::pair{OrderedMap<int64_t, Ref<IPersonalQuestCollection>>{{1, DailyCollection(ends)}}, listeners};
    };
    std::tie(quests->collections, quests->listeners) = day(11, reset);
    quests->newDay = day(12, reset + TimeSpan::FromDays(1));
    quests->staleAnswers = 2;
    const auto countdown = [&] {
        const auto& tabs = State()->Controller()->EnsuredView()->QuestButtonTabGroup->Buttons();
        return tabs.at("UI/States/Quests/Daily")->Timer->GetSceneObject()->FindInChildren<Label>()->GetText();
    };
    const auto shownQuests = [&] {
        const auto tab = Cast<PersonalQuestTabController>(State()->Controller()->CurrentTab());
        std::vector<int64_t> ids;
        for (const auto& [id, card] : tab->Cards()) ids.push_back(id);
        return ids;
    };
    Open("QuestState");
    StepSeconds(1);
    ASSERT_EQ(Top(), "QuestState");
    EXPECT_EQ(countdown(), "30s");
    EXPECT_EQ(shownQuests(), std::vector<int64_t>{11});

    clock->Set(UnixTimestamp(reset + TimeSpan::FromSeconds(10)));
    StepSeconds(1);
    EXPECT_EQ(countdown(), "0s") << "A countdown never shows below nought";
    EXPECT_EQ(shownQuests(), std::vector<int64_t>{11}) << "The server still sends the day that has ended";
    clock->Set(UnixTimestamp(reset + TimeSpan::FromSeconds(40)));
    StepSeconds(2 * QuestViewController::ReloadRetrySeconds);
    EXPECT_EQ(shownQuests(), std::vector<int64_t>{12}) << "The new day's quests take the ended day's place";
    EXPECT_EQ(countdown(), "23h 59m");
    const int asked = quests->loads;
    StepSeconds(2 * QuestViewController::ReloadRetrySeconds);
    EXPECT_EQ(quests->loads, asked) << "Once the new day has come, the window asks no more";
    EXPECT_EQ(Top(), "QuestState");
}

// The quests' rewards fly to their counters in one burst for each currency: the two gold rewards fly together, and
// the gems of the second quest as gems.
TEST_F(QuestBook, ClaimingAllQuestsFliesEachCurrencyOnceToItsOwnCounter) {
    quests->rewards = {Change(1, 100), Change(2, 5), Change(1, 50)};
    Open("QuestState");
    ASSERT_EQ(Top(), "QuestState");
    State()->OnClaimAllPersonalQuests({.QuestCollectionId = 1}).Forget();
    StepSeconds(0.2f);
    EXPECT_TRUE(Effect(1)->IsPlaying());
    EXPECT_TRUE(Effect(2)->IsPlaying()) << "The gems of the second quest must fly as gems";
    EXPECT_GT(Effect(2)->Emitter()->GetParticleCount(), 0);
    EXPECT_EQ(Effect(1)->Emitter()->GetParticleCount(), Effect(2)->Emitter()->GetParticleCount())
        << "The gold of two quests flies as one burst, as many icons as the gems' one";
    EXPECT_EQ(Top(), "QuestState") << "Rewards that all fly open no window";
}

// The quest book stands whole in the first frame that shows it, with no fade or pop, and goes at once as it closes.
TEST_F(QuestBook, TheQuestBookOpensWholeAtOnceAndGoesAtOnce) {
    navigation->ShowDisplayable<EmptyState>();
    Settle();
    navigation->ShowDisplayable("QuestState");
    Ref<QuestView> view;
    ASSERT_TRUE(StepUntil([&] {
        view = root->FindInChildren<QuestView>();
        return view != nullptr && view->GetSceneObject()->IsActiveInHierarchy();
    }));
    const auto group = view->GetComponent<CanvasGroup>();
    const auto frame = view->GetTransform()->Find("Frame");
    ASSERT_TRUE(group && frame);
    EXPECT_EQ(group->GetAlpha(), 1.f);
    EXPECT_EQ(frame->GetLocalScale().x, 1.f);
    Settle();

    navigation->ReturnToLastCheckpoint();
    EXPECT_TRUE(StepUntil([&] {
        EXPECT_EQ(group->GetAlpha(), 1.f) << "It does not fade out";
        EXPECT_EQ(frame->GetLocalScale().x, 1.f) << "It does not shrink";
        return !view->GetSceneObject()->IsActiveInHierarchy();
    }));
    Settle();
}

// In Arabic the tabs read from the right: the quests' own, then the achievements, then the daily login.
TEST_F(QuestBook, InArabicTheTabsReadFromTheRight) {
    constexpr int64_t Arabic = 3;
    services.Texts->SelectUserLanguage(Arabic).Wait();
    Open("QuestState");
    const auto x = [](const char* name) { return Inspector::FindByName(name).at(0)->GetScreenRect().Center().x; };
    EXPECT_GT(x("Tabs/Collections"), x("Tabs/Achievements"));
    EXPECT_GT(x("Tabs/Achievements"), x("Tabs/DailyLogin"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
}

TEST_F(QuestBook, ASecondTapDuringAClaimIsDropped) {
    Open("QuestState");
    // With nothing to claim the button is hidden; shown, it claims on every tap.
    State()->Controller()->EnsuredView()->AchievementTabView->ClaimAllBtn->GetSceneObject()->SetActive(true);
    Tap("ClaimAll");
    Tap("ClaimAll");
    StepSeconds(2.5f);
    EXPECT_EQ(achievements->claimsAll, 1);
    State()->Controller()->EnsuredView()->AchievementTabView->ClaimAllBtn->GetSceneObject()->SetActive(true);
    Tap("ClaimAll");
    StepSeconds(2.5f);
    EXPECT_EQ(achievements->claimsAll, 2) << "Once the first claim has ended, the next one is taken";
}

// A claim that the facade held back as a repeat of one just sent is no error: the quest stays for the next tap. The
// server's own refusal is one.
TEST_F(QuestBook, AClaimHeldBackAsARepeatIsNoError) {
    Open("QuestState");
    quests->claimError = std::string(AServiceFacade::DuplicateRequestError);
    State()->OnClaimPersonalQuest({.QuestId = 7}).Forget();
    StepSeconds(0.1f);
    EXPECT_TRUE(TakeErrors().empty());
    quests->claimError = "Quest not complete";
    State()->OnClaimPersonalQuest({.QuestId = 7}).Forget();
    StepSeconds(0.1f);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

// A claim that the server refuses is logged under the step that asked for it; the calendar's refusal goes to the
// console as it stands, under no header of the log.
TEST_F(QuestBook, ARefusedClaimIsLoggedUnderItsOwnStep) {
    Open("QuestState");
    const auto state = State();
    const std::string refusal = "Not complete yet";
    quests->claimError = achievements->claimError = calendar->claimError = refusal;
    const std::pair<std::string, std::function<void()>> claims[] = {
        {"QuestState::ClaimAchievement", [&] { state->OnClaimAchievement({.AchievementId = 3}).Forget(); }},
        {"QuestState::OnClaimAllAchievements", [&] { state->OnClaimAllAchievements({}).Forget(); }},
        {"QuestState::OnClaimPersonalQuest", [&] { state->OnClaimPersonalQuest({.QuestId = 7}).Forget(); }},
        {"QuestState::OnClaimAllPersonalQuests",
         [&] { state->OnClaimAllPersonalQuests({.QuestCollectionId = 1}).Forget(); }},
        {"QuestState::OnClaimPersonalQuestTrackReward",
         [&] { state->OnClaimPersonalQuestTrackReward({.PersonalQuestTrack = Make<PersonalQuestTrack>()}).Forget(); }},
        {"", [&] { state->OnClaimDailyLogin({.StageIndex = 0}).Forget(); }},
    };
    for (const auto& [header, claim] : claims) {
        claim();
        StepSeconds(2.5f);
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << header;
        EXPECT_NE(errors[0].find(refusal), std::string::npos) << errors[0];
        if (header.empty()) {
            EXPECT_EQ(errors[0].find("QuestState::"), std::string::npos) << errors[0];
        } else {
            EXPECT_NE(errors[0].find(header + ":"), std::string::npos) << errors[0];
        }
    }
}

// A last day of more rewards than the card has places for shows the first and says so under the card's own step.
TEST_F(QuestBook, ALastDayWithMoreRewardsThanPlacesSaysSo) {
    const auto card = SteppedWorld::NewComponent<DailyLoginMultipleRewardsWidget>();
    auto table = Make<RewardTableDefinition>();
    table->RewardRowDefinitions = {Make<RewardRowDefinition>()};
    card->Setup("Day 7", table).Forget();
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DailyLoginMultipleRewardsWidget::SetupRewards"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Only 0 reward widgets available, but 1 rewards"), std::string::npos) << errors[0];
}

// A card whose template lacks the collecting state must not hold its claim up for good.
TEST_F(QuestBook, ACardWithoutTheCollectingStateEndsItsCollectAtOnce) {
    const auto card = ShowYaml("Card:\n  Animator: {Controller: SwitchButton}\n");
    const auto done = QuestCardAnimations::Disappear(card->GetComponent<Animator>());
    StepSeconds(0.05f);
    EXPECT_TRUE(done.IsCompleted());
    const auto quest = ShowYaml("Quest:\n  CanvasGroup: {}\n  Animator: {Controller: QuestCard}\n");
    const auto collected = QuestCardAnimations::Disappear(quest->GetComponent<Animator>());
    StepSeconds(0.5f);
    EXPECT_TRUE(collected.IsCompleted()) << "The card's own controller reaches the state";
}

}  // namespace
}  // namespace Tarnwick
