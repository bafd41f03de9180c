#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/notifications/Module.h"
#include "game/widgets/Module.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "platform/device/Console.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "screens/elemental_dungeons/DungeonComponents.h"
#include "screens/elemental_dungeons/ElementalDungeonsState.h"
#include "screens/redirect_window/RedirectWindow.h"
#include "screens/stage_selection/LevelCards.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/elemental_dungeons/BlankElementalDungeonsApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/stage/BlankStageApi.h"
#include "support/tables/TestTables.h"
#include "support/ui/NoRedirections.h"
#include "support/ui/UiTest.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

/// Counts what a play asks of the server; `refuseAttempt` makes the attempt's request fail.
class Dungeons final : public BlankElementalDungeonsApi {
public:
    // The count goes up before the answer is chosen, so a refused attempt is counted too.
    Task<Ref<Result>> UseAttempt(Ref<ElementalDungeonModel>) override {
        ++attempts;
        co_return refuseAttempt ? Result::Failure("Dungeon/Closed") : Make<Result>();
    }
    // Changes the caller's own model, so the screen sees the dungeon open without a reload. The
    // 100 is fixed here and not read from the definition, so it has to stay equal to the
    // UnlockPrice that AddClosedFurnace sets. With no wallet set, the unlock costs nothing.
    Task<Ref<Result>> UnlockDungeon(Ref<ElementalDungeonModel> model) override {
        ++unlocks;
        model->ElementalDungeonProgress->IsUnlocked = true;
        if (wallet) wallet->held -= 100;
        co_return Make<Result>();
    }
    Task<Ref<Result>> BuyAttempt(Ref<ElementalDungeonModel>) override {
        ++purchases;
        co_return Make<Result>();
    }
    /// The day's dungeons as the server sends them at a reload.
    Task<Ref<Result>> TryReload() override {
        // The exchange empties `nextDay` before the old function runs, so the change of day
        // happens once however many reloads follow, and a test can tell from the empty function
        // that a reload took place. While none is set, a reload leaves the models as they are.
        if (nextDay) std::exchange(nextDay, {})();
        co_return Make<Result>();
    }
    bool refuseAttempt = false;
    // Set by a test to change the models at the next reload, and empty again afterwards.
    std::function<void()> nextDay;
    /// The wallet that pays for an unlock, as the server takes its price.
    Ref<BlankCurrencyApi> wallet;
    int attempts = 0;
    int unlocks = 0;
    int purchases = 0;
};

class Stages final : public BlankStageApi {
public:
    // Keeps the ids in the order they were started, so a test can check which stage was played as
    // well as how many.
    Task<Ref<StartStageResult>> StartStage(int64_t id) override {
        started.push_back(id);
        co_return Make<StartStageResult>();
    }
    Task<Ref<AbandonStageResult>> AbandonStage() override {
        ++abandoned;
        co_return Make<AbandonStageResult>();
    }
    std::vector<int64_t> started;
    int abandoned = 0;
};

/// Stands for the battle, which a launch opens.
class BattleState final : public Displayable<EmptyViewController> {};

// The services, tables and models are members with initialisers, so they exist before the
// constructor's body fills and registers them. Each test gets a fresh fixture and opens the screen
// itself, which leaves it room to alter the data first.
class DungeonScreen : public UiTest {
protected:
    DungeonScreen() {
        // What was downloaded lasts for the process: once an earlier test here has played a stage of the dungeon, the
        // next one starts within its tap, with no time for a second touch.
        RemoteBundlesDownloader::Reset();
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterDungeonComponents();
        RegisterTypes<LevelCard, LevelCardsContentWrapper>();
        RegisterElementalDungeonsScreen();
        DeclareScreen<BattleState>();
        RegisterRedirectWindow();
        CommonLocator::Register<IUiRedirectionManager>(Ref<IUiRedirectionManager>(Make<NoRedirections>()));
        const auto chapter = tables.Add<ChapterDefinition>(10, "Vault");
        chapter->ChapterOrder = 1;
        chapter->DisplayName = "Dungeon/Name/BoneVault";
        // The content orders dungeon stages after the road's; the cards number them within the dungeon.
        for (const int64_t id : {101, 102, 103}) {
            // Stage 101 gets order 301, yet its card has to begin with "1. ", so a card that took
            // its number from StageOrder would be caught.
            tables.Add<StageDefinition>(id)->StageOrder = static_cast<int32_t>(id + 200);
            chapter->StageDefinitions.push_back(id);
        }
        // The first stage pays 40 gold a win and 15 gems the first time; the others pay nothing.
        tables.Add<CurrencyDefinition>(1, "Gold")->Asset2DKey = "Coin";
        tables.Add<CurrencyDefinition>(2, "Gems")->Asset2DKey = "Gem";
        const auto paying = tables.Content->Find<StageDefinition>(101);
        // Table 201 gives 40 of currency 1 and table 202 gives 15 of currency 2. Min and Max are
        // equal, so each reward has one possible amount and the cards' texts can be compared
        // exactly.
        for (const auto& [id, currency, amount] : {std::tuple{201, 1, 40}, std::tuple{202, 2, 15}}) {
            const auto row = Make<RewardRowDefinition>();
            row->Reference = RewardTypeReference::To(RewardType::Currency, currency);
            row->Min = row->Max = amount;
            tables.Add<RewardTableDefinition>(id)->RewardRowDefinitions = {row};
        }
        paying->WinReward = 201;
        paying->FirstWinReward = 202;
        // The ids form a chain: the dungeon names progression 3, which lists chapter 10, which
        // lists stages 101 to 103. A break in it leaves the screen without cards, as the test of
        // the dead ends shows with progression 99.
        tables.Add<ChapterProgressionDefinition>(3)->Chapters = {10};
        const auto definition = tables.Add<ElementalDungeonDefinition>(1, "BoneVault");
        definition->DisplayName = "Dungeon/Name/BoneVault";
        definition->ChapterProgressDefinitionId = 3;
        definition->MaxDailyAttempts = 3;
        definition->Element = EntityElement::Skeletal;
        dungeon->ElementalDungeonDefinition = definition;
        dungeon->ElementalDungeonProgress = Make<ElementalDungeonProgress>();
        dungeon->ElementalDungeonProgress->IsUnlocked = true;
        // Just the first stage can be played; the second and third stay locked, which the tests of
        // locked cards rely on.
        dungeon->ElementalDungeonProgress->StageUnlocked = 1;
        dungeon->ElementalDungeonProgress->DailyAttemptsRemaining = 3;
        // The service holds the same object as `dungeon`, so a test's later change to it reaches
        // the open screen without being passed on.
        dungeons->models = {dungeon};
        CommonLocator::Register<IElementalDungeonsApi>(Ref<IElementalDungeonsApi>(dungeons));
        CommonLocator::Register<IStageApi>(Ref<IStageApi>(stages));
        // The dungeons and the currency service share one wallet, so the price of an unlock taken
        // by the first shows in the top bar's count.
        dungeons->wallet = wallet;
        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
        CommonLocator::Register<IAdActivityApi>(Ref<IAdActivityApi>(Make<BlankAdActivityApi>()));
        CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    }

    // Looks the card up again at each call from the view now showing, so a test need not keep a
    // card across a change of dungeon.
    Ref<LevelCard> Card(size_t index) const {
        return Showing<ElementalDungeonsView>()->LevelContent->ActiveCards().at(index);
    }

    /// Adds the Furnace, a Demonic dungeon on the Vault's chapters that is closed today and opens for 100 gems.
    Ref<ElementalDungeonModel> AddClosedFurnace() {
        // Its progress is left at the defaults, so it is closed with no stage unlocked until an
        // unlock, a new day or the test itself says otherwise. It goes after the vault in the
        // list, and the tests add it before Open.
        const auto furnace = Make<ElementalDungeonModel>();
        furnace->ElementalDungeonDefinition = Make<ElementalDungeonDefinition>();
        furnace->ElementalDungeonDefinition->DisplayName = "Dungeon/Name/Furnace";
        furnace->ElementalDungeonDefinition->ChapterProgressDefinitionId = 3;
        furnace->ElementalDungeonDefinition->Element = EntityElement::Demonic;
        furnace->ElementalDungeonDefinition->UnlockPrice = Transactions{MakeTransaction(2, 100)};
        furnace->ElementalDungeonProgress = Make<ElementalDungeonProgress>();
        dungeons->models.push_back(furnace);
        return furnace;
    }

    AppServices services;
    TestTables tables{services.Languages};
    Ref<ElementalDungeonModel> dungeon = Make<ElementalDungeonModel>();
    Ref<Dungeons> dungeons = Make<Dungeons>();
    Ref<Stages> stages = Make<Stages>();
    Ref<BlankCurrencyApi> wallet = Make<BlankCurrencyApi>(500);
};

TEST_F(DungeonScreen, OnlyTheUnlockedStagesPlayALockedOneSaysHowItOpensAndADoubleTapPlaysOnce) {
    Open("ElementalDungeonsState");
    ASSERT_EQ(Showing<ElementalDungeonsView>()->LevelContent->ActiveCards().size(), 3u);
    EXPECT_FALSE(Card(0)->Button()->LooksDisabled());
    EXPECT_TRUE(Card(1)->Button()->LooksDisabled()) << "A locked stage can neither be played nor paid";
    EXPECT_TRUE(IsShowing("3/3"));
    for (size_t index = 0; index < 3; ++index) {
        const std::string& name = Card(index)->CardInfo().Name;
        EXPECT_TRUE(name.starts_with(std::to_string(index + 1) + ". ")) << name;
    }
    Screenshot("dungeons");

    // The locked card only looks disabled: its button still takes the click, which is how the hint
    // gets shown.
    Card(1)->Button()->Click();
    Step(2);
    EXPECT_TRUE(stages->started.empty());
    EXPECT_TRUE(IsShowing("Win the stages before it first.")) << "A tap on a locked stage says how it opens";
    // No frame is stepped between the two clicks, so the second arrives while the first launch is
    // still under way. One started stage and one attempt show that it was dropped.
    Card(0)->Button()->Click();
    Card(0)->Button()->Click();
    Step(2);
    EXPECT_EQ(stages->started, std::vector<int64_t>{101});
    EXPECT_EQ(dungeons->attempts, 1);
}

// A tap on the buy button that finds the gems gone, as when an unlock has just taken them and the tab has not yet been
// filled again, shows the way to the shop and asks nothing of the dungeons, which would refuse it as an error.
TEST_F(DungeonScreen, AnAttemptOutOfReachShowsTheWayToTheShop) {
    // One purchase is on offer: 20 gems for 1 attempt. Two attempts remain of a daily 3, because
    // the buy button is offered only when the attempts are not full.
    const auto rung = Make<ElementalDungeonAttemptPurchase>();
    rung->CurrencyCost = Transactions{MakeTransaction(2, 20)};
    rung->AttemptsReward = 1;
    dungeon->ElementalDungeonDefinition->AttemptPurchases = {rung};
    dungeon->ElementalDungeonProgress->DailyAttemptsRemaining = 2;
    // Only this test turns the wallet's price check on, since its outcome rests on whether the
    // gems held cover the 20 asked.
    wallet->checksPrices = true;
    Open("ElementalDungeonsState");
    const auto buy = Showing<ElementalDungeonsView>()->BuyAttemptButton;
    ASSERT_TRUE(buy && buy->IsActiveAndEnabled());
    ASSERT_FALSE(buy->LooksDisabled()) << "500 gems pay for it";

    // The wallet is lowered behind the screen's back, after the button was filled for 500 gems.
    // The button therefore still takes the tap, and the shortage (10 against 20) has to be noticed
    // when it is pressed.
    wallet->held = 10;
    buy->Click();
    Settle();
    EXPECT_EQ(dungeons->purchases, 0);
    EXPECT_EQ(Top(), "RedirectWindow");
    EXPECT_TRUE(IsShowing("You need more gems"));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
    Screenshot("dungeons_short_of_gems");

    // The redirect window has to be left first, so that the next tap is made on the dungeon
    // screen. The same button is used again, with 500 gems back in the wallet.
    GoBack();
    wallet->held = 500;
    buy->Click();
    Settle();
    EXPECT_EQ(dungeons->purchases, 1) << "Within reach, the attempt is bought";
}

TEST_F(DungeonScreen, AStageCardShowsItsWinAndFirstWinRewardsAndACardWithoutRewardsShowsNone) {
    Open("ElementalDungeonsState");
    // Gives one string for each active reward widget, joining the texts of all its labels.
    // Inactive widgets are skipped because a card keeps its three whether or not it has rewards to
    // fill them: the first stage fills two and leaves one hidden.
    const auto shown = [](const Ref<LevelCard>& card) {
        std::vector<std::string> amounts;
        for (const auto& widget : card->rewardWidgets) {
            if (!widget->GetSceneObject()->IsActiveSelf()) continue;
            std::string texts;
            for (const auto& label : widget->FindAllInChildren<Label>()) texts += label->GetText();
            amounts.push_back(texts);
        }
        return amounts;
    };
    ASSERT_EQ(Card(0)->rewardWidgets.size(), 3u);
    EXPECT_EQ(shown(Card(0)), (std::vector<std::string>{"40", "15"}));
    EXPECT_TRUE(shown(Card(1)).empty());
}

// A locked stage's lock and its "Locked" lie on the stage's picture: the name and every reward stay in sight.
TEST_F(DungeonScreen, ALockedStagesLockLeavesItsNameAndRewardsInSight) {
    // The second stage pays nothing in the fixture, so it borrows the first one's reward tables.
    // This must come before Open, which fills the cards.
    const auto locked = tables.Content->Find<StageDefinition>(102);
    locked->WinReward = 201;
    locked->FirstWinReward = 202;
    Open("ElementalDungeonsState");
    const auto card = Card(1);
    // Measures in screen space, so parts with different parents can be compared.
    const auto rect = [&](std::string_view path) {
        return RectTransform::Of(*card->GetTransform()->Find(path))->GetScreenRect();
    };
    ASSERT_TRUE(card->GetTransform()->Find("Lock")->GetSceneObject()->IsActiveInHierarchy());
    // Counted so that the test cannot pass by finding no widget to compare with the lock: the two
    // tables must give two rewards.
    int rewards = 0;
    for (const auto& widget : card->rewardWidgets) {
        if (!widget->GetSceneObject()->IsActiveInHierarchy()) continue;
        ++rewards;
        const Rect reward = RectTransform::Of(*widget->GetSceneObject())->GetScreenRect();
        for (const auto lock : {"Lock/Icon", "Lock/Text"}) EXPECT_FALSE(rect(lock).Overlaps(reward)) << lock;
    }
    EXPECT_EQ(rewards, 2);
    for (const auto lock : {"Lock/Icon", "Lock/Text"}) EXPECT_FALSE(rect(lock).Overlaps(rect("Name"))) << lock;
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
}

// The element's faint portrait stands clear of the name, the countdown and the attempts' texts and buttons, whether
// the attempts are full or one can be bought.
TEST_F(DungeonScreen, TheBackdropLeavesTheHeaderAndTheAttemptsInSight) {
    Open("ElementalDungeonsState");
    const auto content = Showing<ElementalDungeonsView>()->GetTransform()->Find("Content");
    const auto rect = [&](std::string_view path) { return RectTransform::Of(*content->Find(path))->GetScreenRect(); };
    const Rect backdrop = rect("Backdrop");
    // An empty rectangle would overlap nothing and let every check below pass.
    ASSERT_FALSE(backdrop.IsEmpty());
    // The parts for full attempts and those for buying one are measured in the same opening,
    // though the fixture starts at 3 of 3, so neither layout needs an opening of its own.
    for (const auto part : {"Header", "Reset", "Attempts/Tickets", "Attempts/Full/Count", "Attempts/Full/Note",
                            "Attempts/Buy/Count", "Attempts/Buy/Pay", "Attempts/Buy/Watch"})
        EXPECT_FALSE(backdrop.Overlaps(rect(part))) << part;
}

TEST_F(DungeonScreen, AClosedDungeonStartsNothingAndARefusedAttemptAbandonsTheStage) {
    dungeon->ElementalDungeonProgress->IsUnlocked = false;
    // A dungeon battle's result opens the screen on its dungeon, open today or not.
    const auto opening = Make<OpenElementalDungeonsStateEvent>();
    // Naming the dungeon is what gets a closed one on screen. Without it, an opening with no
    // dungeon open today shows no cards, and there would be nothing to tap.
    opening->Dungeon = dungeon;
    Open("ElementalDungeonsState", Boxed(Ref<Quorvel::Object>(opening)));
    Card(0)->Button()->Click();
    Step(2);
    EXPECT_TRUE(stages->started.empty()) << "Nothing is started for a dungeon closed today";

    // The open screen keeps its model, so this change alone lets the next tap through. The stage
    // is started first, then the attempt is asked for and refused, and the started stage has to be
    // given up again.
    dungeon->ElementalDungeonProgress->IsUnlocked = true;
    dungeons->refuseAttempt = true;
    Card(0)->Button()->Click();
    Step(2);
    EXPECT_EQ(stages->started.size(), 1u);
    EXPECT_EQ(stages->abandoned, 1) << "A stage whose attempt was refused must not stay started";
    EXPECT_EQ(Top(), "ElementalDungeonsState");
}

// The price leaves the top bar's count with the wallet, as an attempt bought does.
TEST_F(DungeonScreen, AClosedDungeonsTabOffersItForItsPriceAndOpensOnItOnceBought) {
    AddClosedFurnace();
    Open("ElementalDungeonsState");
    // A tap on a closed dungeon's tab brings up the offer to unlock it instead of switching to it.
    Showing<ElementalDungeonsView>()->DemonicTabButton->TabButton()->Click();
    StepSeconds(1);
    EXPECT_TRUE(IsShowing("Unlock Furnace"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("dungeons_unlock");
    Tap("Pay");
    StepSeconds(1);
    EXPECT_EQ(dungeons->unlocks, 1);
    EXPECT_TRUE(IsShowing("Furnace")) << "The screen switched to the dungeon just opened";
    EXPECT_FALSE(IsShowing("Unlock Furnace"));
    const auto tab = Showing<ElementalDungeonsView>()->DemonicTabButton;
    EXPECT_TRUE(tab->UnselectedOpenLabel()->IsActiveSelf()) << "Its tab says that it is open today";
    EXPECT_FALSE(tab->Timer()->GetSceneObject()->IsActiveSelf()) << "and counts down to no other day";
    const auto gems = Showing<ElementalDungeonsView>()->GetTransform()->Find("TopBar/Gems/Amount");
    ASSERT_TRUE(gems);
    // The fixture's 500 gems less the unlock's 100.
    EXPECT_EQ(gems->GetSceneObject()->GetComponent<Label>()->GetText(), "400");
}

// The dungeon shown closes at midnight with the screen open: the screen moves on to the dungeon open on the new day,
// whose stages play, as an opening without a dungeon of its own does.
TEST_F(DungeonScreen, AtMidnightTheScreenMovesOnFromTheDungeonThatClosedToTheOneThatOpened) {
    // The clock is registered before Open so that the screen runs on it from the start. It stands
    // ten seconds before midnight UTC.
    const auto clock = Make<StaticTime>();
    clock->Set(UnixTimestamp(DateTime(2026, 5, 1, 23, 59, 50, DateTimeKind::Utc)));
    CommonLocator::Register<ITime>(Ref<ITime>(clock));
    const auto furnace = AddClosedFurnace();
    Open("ElementalDungeonsState");
    StepSeconds(1);
    ASSERT_TRUE(IsShowing("Bone Vault"));
    // Runs inside TryReload, so the dungeons change places only if the screen asks for the new day
    // by itself. The captures are by reference, which holds because the reload happens within this
    // test.
    dungeons->nextDay = [&] {
        dungeon->ElementalDungeonProgress->IsUnlocked = false;
        furnace->ElementalDungeonProgress->IsUnlocked = true;
        furnace->ElementalDungeonProgress->StageUnlocked = 1;
        furnace->ElementalDungeonProgress->DailyAttemptsRemaining = 3;
    };
    // Jumps 20 seconds, to ten past midnight. The frames stepped next give the screen time to
    // notice the new date and reload.
    clock->Set(UnixTimestamp(DateTime(2026, 5, 2, 0, 0, 10, DateTimeKind::Utc)));
    StepSeconds(1);
    // TryReload empties the function as it runs it, so an empty one proves the reload.
    EXPECT_FALSE(dungeons->nextDay) << "The new day's dungeons were asked for";
    EXPECT_TRUE(IsShowing("Furnace"));
    const auto view = Showing<ElementalDungeonsView>();
    EXPECT_TRUE(view->DemonicTabButton->UnselectedOpenLabel()->IsActiveSelf());
    EXPECT_TRUE(view->SkeletalTabButton->Timer()->GetSceneObject()->IsActiveSelf()) << "The vault counts down";
    Card(0)->Button()->Click();
    Step(2);
    // The furnace uses the vault's chapters, so its first stage is also 101. What this adds is
    // that a stage can be started after the switch; the checks above tell which dungeon is shown.
    EXPECT_EQ(stages->started, std::vector<int64_t>{101}) << "The stage shown plays";
}

// The second touch of a double tap on the unlock dialog's buttons falls, once the dialog has closed, on the first
// stage's card under it: it plays nothing and spends no attempt.
TEST_F(DungeonScreen, ADoubleTapOnTheUnlockDialogActsOnceAndLeavesTheStageCardUnderItAlone) {
    // The furnace gets an unlocked stage and attempts in advance, so that its first card could
    // really be played once it is bought. Otherwise a stray second touch would start nothing
    // merely because the stage was locked.
    const auto furnace = AddClosedFurnace();
    furnace->ElementalDungeonDefinition->MaxDailyAttempts = 3;
    furnace->ElementalDungeonProgress->StageUnlocked = 1;
    furnace->ElementalDungeonProgress->DailyAttemptsRemaining = 3;
    Open("ElementalDungeonsState");
    struct Case {
        const char* Button;
        int Unlocks;
    };
    // The refusal comes first because it leaves the furnace closed, so that its tab offers the
    // dialog again for the payment. The unlocks are a running total over both passes: 0, then 1.
    for (const Case test : {Case{"Not now", 0}, Case{"Pay", 1}}) {
        SCOPED_TRACE(test.Button);
        Showing<ElementalDungeonsView>()->DemonicTabButton->TabButton()->Click();
        StepSeconds(1);
        ASSERT_TRUE(IsShowing("Unlock Furnace"));
        const Rect card = RectTransform::Of(*Card(0)->GetSceneObject())->GetScreenRect();
        // Checked before the tap, while the dialog is up. If the layout moved the card away, the
        // second touch would land on nothing and the rest of the pass would prove nothing.
        ASSERT_TRUE(card.Contains(*Inspector::TapPointFor(test.Button))) << "The stage card lies under the button";

        DoubleTap(test.Button);
        StepSeconds(1);
        EXPECT_EQ(dungeons->unlocks, test.Unlocks);
        EXPECT_FALSE(IsShowing("Unlock Furnace"));
        EXPECT_TRUE(stages->started.empty());
        EXPECT_EQ(dungeons->attempts, 0);
        EXPECT_EQ(Top(), "ElementalDungeonsState");
    }
}

// The screen's two dead ends are lines of the engine's console as they stand, with no header of the log.
TEST_F(DungeonScreen, ADeadEndWritesItsBareLineToTheConsoleAndFillsNoCard) {
    struct Case {
        const char* name;
        bool openToday;
        int64_t chapterProgression;
        std::string line;
    };
    // The vault is the only dungeon here, so closing it leaves none for today. No progression has
    // id 99, as the fixture adds just 3, and the 1 in the expected line is the dungeon's own id.
    const Case cases[] = {
        {"no dungeon open today", false, 3, "No dungeons for today"},
        {"a dungeon without its chapters", true, 99,
         "Chapter progression for elemental dungeon with definition id 1 doesn't exist"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both values are set in each pass, since the cases share one fixture and the first leaves
        // the dungeon closed.
        dungeon->ElementalDungeonProgress->IsUnlocked = test.openToday;
        dungeon->ElementalDungeonDefinition->ChapterProgressDefinitionId = test.chapterProgression;
        std::vector<std::string> errors;
        // Added before Open because the lines are written while the screen opens. It holds
        // `errors` by reference, so it must be removed before the pass ends and that vector goes
        // away.
        const int listener =
            Console::AddListener([&](const std::string& message, const std::string&, Console::LineType type) {
                if (type == Console::LineType::Error) errors.push_back(message);
            });
        Open("ElementalDungeonsState");
        Console::RemoveListener(listener);
        EXPECT_EQ(errors, std::vector<std::string>{test.line});
        // The console listener and TakeErrors watch two different ways out: the line has to arrive
        // by the first and leave the second empty.
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << "Nothing goes through the log with a header";
        EXPECT_TRUE(Showing<ElementalDungeonsView>()->LevelContent->ActiveCards().empty());
    }
}

// Builds a model and launch parameters by hand for each case, as the rule needs no screen, tables
// or services.
TEST(DungeonStages, AreUnlockedUpToTheDungeonsChapterAndStage) {
    const auto chapterOf = [](int32_t order) {
        const auto chapter = Make<ChapterDefinition>();
        chapter->ChapterOrder = order;
        chapter->StageDefinitions = {1, 2, 3};
        return chapter;
    };
    struct Case {
        int32_t chapterUnlocked, stageUnlocked, chapter, stageIndex;
        bool unlocked;
    };
    // With chapter 1 and stage 1 unlocked, index 0 is open and index 1 is not, so the stage
    // unlocked is a count and not an index. A count of 0 opens nothing. With chapter 2 reached,
    // all of chapter 1 is open, even index 2 against a count of 1. Chapter 2 stays shut while only
    // chapter 1 is reached, even with 3 stages unlocked.
    for (const Case& c : {Case{1, 1, 1, 0, true}, Case{1, 1, 1, 1, false}, Case{1, 0, 1, 0, false},
                          Case{2, 1, 1, 2, true}, Case{1, 3, 2, 0, false}}) {
        ElementalDungeonModel model;
        model.ElementalDungeonProgress = Make<ElementalDungeonProgress>();
        model.ElementalDungeonProgress->ChapterUnlocked = c.chapterUnlocked;
        model.ElementalDungeonProgress->StageUnlocked = c.stageUnlocked;
        BattleLaunchParameters launch;
        launch.ChapterDefinition = chapterOf(c.chapter);
        launch.StageDefinition = Make<StageDefinition>();
        // The chapter lists ids 1, 2 and 3, so index 2 is the stage with id 3.
        launch.StageDefinition->Id = c.stageIndex + 1;
        EXPECT_EQ(ElementalDungeonsState::IsStageUnlocked(model, launch), c.unlocked)
            << c.chapterUnlocked << "/" << c.stageUnlocked << " at " << c.chapter << "/" << c.stageIndex;
    }
}

// In Arabic the back arrow stands at the top right, pointing there, and the tabs read from the right, each as it
// stands.
TEST_F(DungeonScreen, InArabicTheBackArrowAndTheTabsStandFromTheRight) {
    constexpr int64_t Arabic = 3;
    // The language is chosen, and waited for, before the screen opens, so the view is laid out in
    // it from its first frame.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    Open("ElementalDungeonsState");
    StepSeconds(0.5f);
    const auto view = Showing<ElementalDungeonsView>();
    const auto rect = [&](std::string_view path) {
        return RectTransform::Of(*view->GetTransform()->Find(path))->GetScreenRect();
    };
    const Rect back = rect("Top/Back");
    const Rect tabs = rect("Top/Tabs");
    // The 1 taken off allows the arrow to start up to one unit inside the tabs' right edge.
    EXPECT_GT(back.x, tabs.x + tabs.width - 1) << "The arrow stands right of the tabs";
    const auto arrow = RectTransform::Of(*view->GetTransform()->Find("Top/Back/Icon"))->GetWorldCorners();
    // Corners 0 and 3 lie at opposite sides of a picture. Corner 0 being the further right means
    // that the arrow is mirrored; the tab's name is checked below for the reverse, since mirrored
    // text could not be read.
    EXPECT_GT(arrow[0].x, arrow[3].x) << "The arrow points to the right";
    // Places grow to the right, so these two checks fix the order from the right edge: Demonic,
    // Skeletal, Spectral.
    EXPECT_GT(rect("Top/Tabs/Demonic").x, rect("Top/Tabs/Skeletal").x);
    EXPECT_GT(rect("Top/Tabs/Skeletal").x, rect("Top/Tabs/Spectral").x);
    const auto name = RectTransform::Of(*view->GetTransform()->Find("Top/Tabs/Demonic/Name"))->GetWorldCorners();
    EXPECT_LT(name[0].x, name[3].x) << "A tab's name reads as it stands";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("dungeons_arabic");
}

}  // namespace
}  // namespace Tarnwick
