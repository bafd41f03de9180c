/*
 * Checks the windows that end a battle: what they count and list, how doubling changes it, and
 * what they hand to the screen that follows. Most tests build an outcome with Result, open a
 * window on it, let frames run and read the view's labels and reward cards. They then tap
 * "Continue" and read the outcome that the next screen was opened with, through Home or a probe.
 * Views are kept between openings, so several tests open a window twice to catch state left over
 * from the first time. The reward sums and the percentage rounding are tested without a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "WindowsFixture.h"
#include "battle/screen/BattleScreenEvents.h"
#include "battle/windows/pause/BattleStatistics.h"
#include "battle/windows/victory_defeat/ResultWindows.h"
#include "game/launch/EndGameParameters.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Sprite.h"
#include "support/allocations/AllocationCount.h"
#include "support/framework/IdleApi.h"
#include "ui/extension/ViewCache.h"

namespace Tarnwick {
namespace {

/// The tutorials that the player has finished, kept here.
class KeptOnboarding final : public IdleApi<IPlayerOnboardingApi> {
public:
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    bool IsTutorialFinished(const std::string& step) const override { return finished.contains(step); }
    // Finished steps gather in a set, so finishing one twice changes nothing. The set lasts as
    // long as this object, which lets a second game over in the same test find the tutorial done.
    Task<Ref<Result>> FinishTutorials(std::vector<std::string> steps) override {
        finished.insert(steps.begin(), steps.end());
        co_return Make<Result>();
    }
    DateTime LastReviewDialogDate() const override { return {}; }
    Task<Ref<Result>> UpdateReviewDialogDate(DateTime) override { co_return Make<Result>(); }

    std::set<std::string> finished;
};

class ResultWindowTest : public WindowsTest {
protected:
    // Builds the outcome that the tests start from; a test alters its Data or Reward before
    // opening the window if it needs more. A victory is also the first victory, and the reward
    // carries 60 experience whatever currencies are passed. Inside the fixture the name Result
    // means this method and not the type that KeptOnboarding returns.
    Ref<GameResultParameters> Result(bool victory, std::vector<Ref<CurrencyTransactionDefinition>> currencies) {
        const auto event = Make<GameOverEvent>();
        event->Victory = victory;
        event->FirstVictory = victory;
        event->TotalKills = 57;
        event->ChapterLevel = 1;
        event->StageLevel = 2;
        event->BattleTotalTime = 100;
        // Two sources dealt 2000 and 1000, which over the 100 seconds above makes the 30 damage
        // per second that the statistics test expects. The damage received is kept apart and must
        // not enter that sum.
        event->DamageDoneBySourceType[{AbilityType::Weapon, 1}] = 2000;
        event->DamageDoneBySourceType[{AbilityType::Minion, 1}] = 1000;
        event->DamageReceived[{AbilityType::Weapon, 1}] = 300;
        event->PlayerStats = {.BaseAttack = 30, .BaseHealth = 120, .BonusAttack = 5, .HealthRegen = 1.5f};
        const auto reward = Make<IGameReward>();
        reward->Xp = 60;
        reward->Currencies = std::move(currencies);
        return Make<GameResultParameters>(event, reward);
    }
    // Gives the outcome that the main screen was last opened with. The returned reference outlives
    // the local handle, so it counts on the probe still holding that data: read it before another
    // opening replaces it. Throwing makes a missing or differently typed outcome fail with a clear
    // message and not as a null access.
    const EndGameParameters& Home() const {
        const auto home = As<EndGameParameters>(Probe::MainState::lastData.AsObject());
        if (!home) throw InvalidOperationException("Home was opened without the outcome.");
        return *home;
    }
};

TEST_F(ResultWindowTest, VictoryCountsTheFirstGoldAndGoesHomeWithIt) {
    // Two gold entries with gems between them tell the first one from the sum: 100 is expected on
    // the counter and in the outcome, where adding both would give 150.
    Open("VictoryWindow", Box(Result(true, {Coins(Gold, 100), Coins(Gems, 20), Coins(Gold, 50)})));
    StepSeconds(0.5f);
    const auto view = Showing<VictoryWindowView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GoldCounter->GetText(), "100") << "The first gold transaction.";
    EXPECT_EQ(view->XpCounter->GetText(), "60");
    EXPECT_EQ(view->KillCounter->GetText(), "57");
    EXPECT_FALSE(view->CloseButton->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("victory_window");

    TapAndSettle("ConfirmButton");
    EXPECT_EQ(Top(), "MainState");
    EXPECT_EQ(Home().GoldAmount, 100);
    EXPECT_EQ(Home().XpAmount, 60);
    EXPECT_EQ(Home().StageIndex, 2);
    EXPECT_TRUE(Home().Victory);
    EXPECT_TRUE(Home().FirstVictory);
}

TEST_F(ResultWindowTest, TheRewardCardsMadeWhileTheBattleLoadsAreTheOnesTheVictoryFills) {
    // Counts hidden cards as well, so it tells how many cards exist. The searches further down
    // that leave out this argument count the cards that are showing, and the test compares the
    // two.
    const auto cards = [](const Ref<AResultWindowView>& view) {
        return view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>(Inactive::Include);
    };
    // Gives currency 3 a definition with a picture, so that the third coin entry can fill a card
    // of its own.
    const auto bones = tables.Add<CurrencyDefinition>(3, "Bones");
    bones->Asset2DKey = "SetSign_Bones";
    bones->Type = CurrencyType::Resource;
    const auto cache = CommonLocator::Get<IViewCacheManager>();
    Await(cache->PrepareView({"VictoryWindowView", DisplayableType::Window}, {}));
    // The prepared view is not on screen yet, so the search has to include inactive objects.
    const auto cached = root->FindInChildren<VictoryWindowView>(Inactive::Include);
    ASSERT_TRUE(cached);
    const auto prepared = cards(cached);
    ASSERT_GE(prepared.size(), 3u);
    for (const auto& card : prepared) EXPECT_FALSE(card->GetSceneObject()->IsActiveSelf()) << "Hidden until filled.";

    Open("VictoryWindow", Box(Result(true, {Coins(Gold, 100), Coins(Gems, 20), Coins(3, 6)})));
    StepSeconds(0.5f);
    const auto view = Showing<VictoryWindowView>();
    ASSERT_EQ(view, cached);
    EXPECT_EQ(cards(view), prepared) << "The showing builds no card.";
    // Three currencies give two cards, Gems and Bones, because gold has its own counter. The
    // remaining prepared cards stay hidden.
    ASSERT_EQ(view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>().size(), 2u);
    EXPECT_EQ(prepared[0]->CurrencyDefinition()->Name, "Gems");

    // Going home and preparing again stands for the start of another battle. The number of cards
    // must come out the same: more would mean that each battle adds cards to the kept view.
    TapAndSettle("ConfirmButton");
    Await(cache->PrepareView({"VictoryWindowView", DisplayableType::Window}, {}));
    EXPECT_EQ(cards(cached).size(), prepared.size()) << "The next battle's loading makes them again.";
    // One currency after two: the card that showed Bones has to be hidden again, so a single card
    // is left showing.
    Open("VictoryWindow", Box(Result(true, {Coins(Gems, 5)})));
    StepSeconds(0.5f);
    EXPECT_EQ(cards(cached).size(), prepared.size());
    EXPECT_EQ(cached->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>().size(), 1u);
}

TEST_F(ResultWindowTest, TheBattlesLoadingMakesThePicturesOfTheGearAndRunesAResultCanGrant) {
    // Icons that nothing has loaded yet, each made on first use; their keys are short enough to be looked up in place.
    // Loaded assets last until content is forgotten, so that an earlier test here may have made them.
    Content::SetRoot({});
    tables.Add<GearDefinition>(10, "Hat")->Icon = "Gear_Lich_Robe";
    tables.Add<RuneDefinition>(20, "Helm")->Icon = "Rune_Lich";
    // Tells whether an icon already exists by counting the allocations made while it is loaded:
    // making one allocates, while finding one that is loaded does not. The call itself loads the
    // icon, so each key can be measured once; a second call would give 0 whatever the window's
    // preparation had done.
    const auto madeNow = [](const char* key) {
        const int64_t before = AllocationCount();
        EXPECT_TRUE(Assets::Load<Sprite>(key)) << key;
        return AllocationCount() - before;
    };
    // A control for the measurement. This key stands in neither table, so loading it must
    // allocate; if the counter did not move here, the zeros expected below would prove nothing.
    EXPECT_GT(madeNow("Gear_Dino_Feet"), 0) << "An icon that nothing lists is still made when it is first shown.";

    // The gear and rune rows have to be in the tables before this call, since the preparation
    // takes from them which icons to make.
    Await(CommonLocator::Get<IViewCacheManager>()->PrepareView({"VictoryWindowView", DisplayableType::Window}, {}));
    EXPECT_EQ(madeNow("Gear_Lich_Robe"), 0) << "The gear's icon was made while the battle loaded.";
    EXPECT_EQ(madeNow("Rune_Lich"), 0) << "The rune's icon too.";
}

TEST_F(ResultWindowTest, DoublingCountsUpToTheCombinedReward) {
    stages->doubled = Make<IGameReward>();
    // The battle paid 100 + 50 gold and the doubling adds 150, so the combined reward holds 300;
    // experience goes from 60 to 60 + 60 = 120.
    stages->doubled->Currencies = {Coins(Gold, 150), Coins(Gems, 5)};
    stages->doubled->Xp = 60;
    Open("VictoryWindow", Box(Result(true, {Coins(Gold, 100), Coins(Gold, 50)})));
    const auto view = Showing<VictoryWindowView>();
    view->AdButton->AdWatched(nullptr);
    StepSeconds(2);
    EXPECT_EQ(stages->doublings, 1);
    EXPECT_EQ(view->GoldCounter->GetText(), "300") << "From 150 to 300.";
    EXPECT_EQ(view->XpCounter->GetText(), "120");
    EXPECT_FALSE(view->AdButton->GetSceneObject()->IsActiveSelf()) << "One doubling for each battle.";
    TapAndSettle("ConfirmButton");
    // The outcome keeps the first gold entry, 100, and takes in neither the second entry nor the
    // doubling.
    EXPECT_EQ(Home().GoldAmount, 100) << "The outcome carries what the window opened with.";
}

// "Continue" and the doubling advertisement tapped together with two fingers: the first alone acts. The window that
// goes home plays no advertisement; the advertisement tapped first plays alone and doubles the loot of a window that
// stays.
TEST_F(ResultWindowTest, OfContinueAndTheDoublingTappedTogetherOnlyTheFirstActs) {
    // With each feature reported as unlocked, the advertisement button can show, which the check
    // in open insists on.
    struct AllUnlocked final : IFeatureUnlockManager {
        bool IsFeatureUnlocked(const UnlockableEnum&) override { return true; }
    };
    CommonLocator::Register<IFeatureUnlockManager>(Make<AllUnlocked>());
    const auto ads = UseAds();
    stages->doubled = Make<IGameReward>();
    stages->doubled->Currencies = {Coins(Gold, 150)};
    // Runs before each of the two orders of tapping, so it also sets both counters back; otherwise
    // the second round would see the first one's advertisement. The assertion returns from this
    // lambda alone and does not end the test by itself.
    const auto open = [&] {
        ads->watches = stages->doublings = 0;
        Open("VictoryWindow", Box(Result(true, {Coins(Gold, 100)})));
        StepSeconds(0.5f);
        ASSERT_TRUE(IsShowing("AdButton"));
    };
    // The check runs once the two taps are done and is told which came first. With the
    // advertisement first, one is watched, one doubling is asked for and the window stays; with
    // "Continue" first, both counters stay at 0 and the main screen is on top.
    TapTogetherEachWay("AdButton", "ConfirmButton", open, [&](bool adFirst) {
        EXPECT_EQ(ads->watches, adFirst ? 1 : 0);
        EXPECT_EQ(stages->doublings, adFirst ? 1 : 0);
        EXPECT_EQ(Top(), adFirst ? "VictoryWindow" : "MainState");
        // Brings the round that stayed in the window home too, so that both rounds end on the main
        // screen.
        if (adFirst) TapAndSettle("ConfirmButton");
        EXPECT_EQ(Top(), "MainState");
    });
}

// Once the doubled cards show, the gold reads what the server paid for the battle and for its doubling, odd or even:
// they came a second into the count-up, beside 1,289 of 1,392 gold.
TEST_F(ResultWindowTest, TheDoubledCardsShowBesideTheGoldThatArrived) {
    // Two even amounts and an odd one, the smallest being 1: the counter must end on 1392, 1058
    // and 2.
    for (const int32_t gold : {696, 529, 1}) {
        SCOPED_TRACE(gold);
        stages->doubled = Make<IGameReward>();
        stages->doubled->Currencies = {Coins(Gold, gold), Coins(Gems, 7)};
        Open("VictoryWindow", Box(Result(true, {Coins(Gold, gold), Coins(Gems, 7)})));
        const auto view = Showing<VictoryWindowView>();
        ASSERT_TRUE(view);
        // Recognises the doubled cards by their gems: 7 from the battle and 7 from the doubling
        // make a card that reads 14, a text the single reward does not have. The search stays
        // inside the reward area, so the digits of the gold counter cannot match.
        const auto doubledCards = [&] {
            for (const auto& label : view->RewardArea->GetSceneObject()->FindAllInChildren<Label>()) {
                if (label->GetText().find("14") != std::string::npos) return true;
            }
            return false;
        };
        view->AdButton->AdWatched(nullptr);
        // Widened before the multiplication, so that doubling cannot overflow 32 bits, and
        // formatted by the window's own function, so that both texts have the same form.
        const std::string paid = ResultRewards::FormatCount(2 * int64_t(gold));
        int framesShown = 0;
        // Looks at each frame and not just at the end, because the end would look right even if
        // the cards came too early. In a frame with doubled cards the gold must already read the
        // full sum; frames before that are skipped.
        for (int frame = 0; frame < 150; ++frame) {
            Step();
            if (!doubledCards()) continue;
            ++framesShown;
            ASSERT_EQ(view->GoldCounter->GetText(), paid) << "frame " << frame;
        }
        // Without this count the loop would pass even if the doubled cards had not appeared at
        // all.
        EXPECT_GT(framesShown, 0);
        EXPECT_EQ(view->XpCounter->GetText(), "60") << "The server doubles no experience.";
        TapAndSettle("ConfirmButton");
    }
}

TEST_F(ResultWindowTest, VictoryListsGemsGearRunesThenTheRestAndDoublingMovesGemsBehindTheGear) {
    const auto axe = tables.Add<GearDefinition>(10, "Axe");
    axe->Icon = "Gear_Soul_Scythe";
    axe->Slot = ItemSlot::Weapon;
    const auto boots = tables.Add<GearDefinition>(11, "Boots");
    boots->Icon = "Gear_Grave_Boots";
    boots->Slot = ItemSlot::Boots;
    tables.Add<RuneDefinition>(20, "Ember")->Icon = "Rune_Skeletal";
    const auto bones = tables.Add<CurrencyDefinition>(3, "Bones");
    bones->Asset2DKey = "SetSign_Bones";
    bones->Type = CurrencyType::Resource;
    // Id tells one piece from another, while Definition points at a row of the gear table; the
    // listing below names gear by its Id.
    const auto item = [](int64_t id, int64_t definition, ItemTier tier) {
        const auto gear = Make<IGearItem>();
        gear->Id = id;
        gear->Definition = definition;
        gear->Tier = tier;
        return gear;
    };
    // The currencies are passed with Bones first and Gems last, so finding Gems at the front shows
    // that the window sorts and does not just follow the reward.
    const auto result = Result(true, {Coins(3, 6), Coins(Gold, 120), Coins(Gems, 20)});
    result->Reward->GearItems = {item(1, 10, ItemTier::Legendary), item(2, 11, ItemTier::Rare)};
    result->Reward->Runes = {RuneReward{20, ItemTier::Epic, 2}};
    stages->doubled = Make<IGameReward>();
    stages->doubled->Currencies = {Coins(Gold, 120), Coins(Gems, 20), Coins(3, 6)};
    stages->doubled->Xp = 60;
    Open("VictoryWindow", Box(result));
    StepSeconds(0.5f);
    const auto view = Showing<VictoryWindowView>();
    // Names the showing cards in their order. The item is asked for before the currency for the
    // same reason that the rune comes first: a card that goes from Gems to gear 1 would still
    // answer with Gems if its currency were asked first.
    const auto listed = [&] {
        std::vector<std::string> kinds;
        for (const auto& widget : view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>()) {
            // A widget keeps the item or currency of an earlier setup; its rune outline tells a rune.
            const bool rune = widget->GetTransform()->Find("Root/Rune")->GetSceneObject()->IsActiveSelf();
            kinds.push_back(rune                           ? "rune"
                            : widget->Item()               ? "gear " + std::to_string(widget->Item()->Id)
                            : widget->CurrencyDefinition() ? widget->CurrencyDefinition()->Name
                                                           : "nothing");
        }
        return kinds;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"Gems", "gear 1", "gear 2", "rune", "Bones"}));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("victory_window_gear");

    view->AdButton->AdWatched(nullptr);
    StepSeconds(2);
    EXPECT_EQ(view->GoldCounter->GetText(), "240");
    // After the doubling the currencies follow the gear and the rune in the order of the battle's
    // own reward, Bones and then Gems, although the doubling lists Gems first. The doubling brings
    // no gear or runes, so those appear once. Gold reads 120 + 120 = 240.
    EXPECT_EQ(listed(), (std::vector<std::string>{"gear 1", "gear 2", "rune", "Bones", "Gems"}));
    Screenshot("victory_window_doubled");
}

TEST_F(ResultWindowTest, EveryRewardSitsOnACardWithinTheWindowFiveToARow) {
    tables.Add<RuneDefinition>(20, "Ember")->Icon = "Rune_Skeletal";
    tables.Add<RuneDefinition>(21, "Frost")->Icon = "Rune_Spectral";
    for (int id = 3; id < 10; ++id) {
        const auto resource = tables.Add<CurrencyDefinition>(id, "Resource" + std::to_string(id));
        resource->Asset2DKey = "Scroll";
        resource->Type = CurrencyType::Resource;
    }
    for (int64_t id = 1; id <= 4; ++id)
        tables.Add<GearDefinition>(10 + id, "Gear" + std::to_string(id))->Icon = "Gear_Soul_Scythe";
    // The defeat window lays out the same cards as the victory window, in a lower list of one row.
    const struct {
        bool victory;
        const char* window;
        int rowsInView;
    } windows[] = {{true, "VictoryWindow", 2}, {false, "DefeatWindow", 1}};
    for (const auto& [victory, window, rowsInView] : windows) {
        SCOPED_TRACE(window);
        std::vector<Ref<CurrencyTransactionDefinition>> currencies{Coins(Gold, 300), Coins(Gems, 25)};
        // Currencies 3 to 9 add seven cards to the gems, four gear items and two runes, which
        // makes 14; the 300 gold gets no card.
        for (int id = 3; id < 10; ++id) currencies.push_back(Coins(id, id));
        const auto result = Result(victory, currencies);
        for (int64_t id = 1; id <= 4; ++id) {
            const auto gear = Make<IGearItem>();
            gear->Id = id;
            gear->Definition = 10 + id;
            gear->Tier = ItemTier::Rare;
            result->Reward->GearItems.push_back(gear);
        }
        result->Reward->Runes = {RuneReward{20, ItemTier::Epic, 1}, RuneReward{21, ItemTier::Rare, 1}};
        Open(window, Box(result));
        StepSeconds(0.5f);
        // Held as the base type because both windows lay out their rewards through it, while
        // Showing has to be asked for the concrete view.
        Ref<AResultWindowView> view;
        if (victory) {
            view = Showing<VictoryWindowView>();
        } else {
            view = Showing<DefeatWindowView>();
        }
        ASSERT_TRUE(view);
        Screenshot(victory ? "victory_window_many" : "defeat_window_many");

        const auto cards = view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>();
        ASSERT_EQ(cards.size(), 14u) << "Gems, four gear items, two runes and seven resources.";
        // Two bounds are measured: the window's frame, beyond which a card would be cut, and the
        // scroll view, which decides below whether a card counts as visible.
        const Rect frame = RectTransform::Of(*view->GetTransform()->Find("Frame")->GetSceneObject())->GetScreenRect();
        const Rect viewport = RectTransform::Of(*view->RewardScrollView->GetSceneObject())->GetScreenRect();
        // Cards are grouped by their rounded vertical position, so those in one row fall under one
        // key and a tiny difference in layout does not split the row.
        std::map<int, int> rows;
        int inView = 0;
        for (const auto& card : cards) {
            const Rect rect = RectTransform::Of(*card->GetSceneObject())->GetScreenRect();
            EXPECT_GE(rect.x, frame.x);
            EXPECT_LE(rect.Max().x, frame.Max().x) << "No card is cut at the window's edge.";
            EXPECT_GE(rect.x, viewport.x);
            EXPECT_LE(rect.Max().x, viewport.Max().x);
            ++rows[static_cast<int>(std::lround(rect.y))];
            // A card counts as in view when its whole height lies inside the scroll view; half a
            // unit of slack on both sides absorbs rounding.
            if (rect.y >= viewport.y - 0.5f && rect.Max().y <= viewport.Max().y + 0.5f) ++inView;
            // A currency or a rune draws no tile frame of its own, so the plate under it makes its card.
            const auto plate = card->GetTransform()->Find("Root/Plate");
            EXPECT_TRUE(plate && plate->GetSceneObject()->IsActiveInHierarchy());
        }
        // Five to a row, 14 cards take rows of 5, 5 and 4.
        EXPECT_EQ(rows.size(), 3u) << "Fourteen cards, five to a row.";
        for (const auto& [y, count] : rows) EXPECT_LE(count, 5);
        // That is at least 10 cards for the victory window and 5 for the defeat window.
        EXPECT_GE(inView, 5 * rowsInView) << "Whole rows show before the list is scrolled.";
        EXPECT_LT(inView, 14) << "The rest waits below, to be scrolled to.";
        // Leaves the window before the next round opens the other one.
        TapAndSettle("ConfirmButton");
    }
}

TEST(ResultRewards, CombiningSumsOneCurrencyAndLeavesBothRewards) {
    // This test has no fixture, so it registers the transaction type and sets up the tables
    // itself.
    RegisterCurrencyTransactionDefinition();
    TestTables tables;
    const auto first = Make<IGameReward>();
    const auto gold = Make<CurrencyTransactionDefinition>();
    gold->CurrencyDefinitionId = 1;
    gold->Amount = 100;
    first->Currencies = {gold};
    first->Xp = 10;
    const auto second = Make<IGameReward>();
    const auto moreGold = Make<CurrencyTransactionDefinition>();
    moreGold->CurrencyDefinitionId = 1;
    moreGold->Amount = 40;
    const auto gems = Make<CurrencyTransactionDefinition>();
    gems->CurrencyDefinitionId = 2;
    gems->Amount = 3;
    second->Currencies = {moreGold, gems};
    second->Xp = 5;
    const auto combined = ResultRewards::CombineRewards(*first, *second);
    ASSERT_EQ(combined->Currencies.size(), 2u);
    // Gold stands in both rewards and is merged, 100 + 40 = 140, in the place it had in the first;
    // gems are in the second alone and follow with their 3.
    EXPECT_EQ(combined->Currencies[0]->Amount, 140);
    EXPECT_EQ(combined->Currencies[1]->Amount, 3);
    EXPECT_EQ(combined->Xp, 15);
    EXPECT_EQ(gold->Amount, 100) << "The rewards passed in stay as they were.";
    // The combined reward holds a copy of the gems, so changing it later would not alter the
    // reward it was made from.
    EXPECT_NE(combined->Currencies[1], gems);
    EXPECT_EQ(ResultRewards::GoldOf(*combined, 1), 140);
}

// The heist's safes take their turns one delay apart: those that the battle opened burst open on their gold, the rest
// rattle and stay locked. A window shown again, on the view kept from the last heist, starts from shut safes.
TEST_F(ResultWindowTest, TheHeistsSafesOpenAsInTheBattleAndTheRestShakeOneDelayApart) {
    // Asks for the part's own active flag, which the safe's animation switches, and not whether
    // the part can be seen at the moment.
    const auto shows = [](const Ref<Animator>& safe, std::string_view part) {
        return safe->GetTransform()->Find(part)->GetSceneObject()->IsActiveSelf();
    };
    // Set by showHeist and read by the checks after it, which is how the second showing can be
    // compared with the first.
    Ref<VictoryHeistWindowView> view;
    // Frame by frame from the showing on: the frame at which each safe left its wait, which it spends shut.
    const auto showHeist = [&](int32_t safes, int32_t opened) {
        const auto result = Result(true, {Coins(Gold, 100)});
        result->Data->SafesToOpen = safes;
        result->Data->SafesOpened = opened;
        navigation->ShowDisplayable("VictoryHeistWindow", Box(result));
        // A frame of -1 means that the safe is still waiting. Both lists have an entry for each
        // safe in play, not for each safe of the view.
        std::vector<int> turnedAt(safes, -1);
        std::vector<bool> waitedShut(safes, true);
        int frame = 0;
        // Runs after each frame until no safe waits any more, or gives up and returns false. A
        // safe that has left the Shut state gets its frame recorded once and is skipped from then
        // on. One that still waits must show its shut door and neither the open one nor the lock;
        // a single wrong frame is remembered.
        const bool allTurned = StepUntil([&] {
            ++frame;
            view = root->FindInChildren<VictoryHeistWindowView>();
            // The window may need some frames to appear. They are counted too, which does no harm
            // because just the distances between the safes' frames are compared.
            if (!view) return false;
            for (int32_t i = 0; i < safes; ++i) {
                const auto& safe = view->Safes[i];
                if (turnedAt[i] >= 0 || !safe->GetSceneObject()->IsActiveInHierarchy()) continue;
                if (!safe->GetCurrentState().IsName("Shut")) {
                    turnedAt[i] = frame;
                } else if (!shows(safe, "Shut") || shows(safe, "Open") || shows(safe, "Lock")) {
                    waitedShut[i] = false;
                }
            }
            return std::ranges::none_of(turnedAt, [](int at) { return at < 0; });
        });
        EXPECT_TRUE(allTurned);
        for (int32_t i = 0; i < safes; ++i) EXPECT_TRUE(waitedShut[i]) << "Safe " << i + 1 << " waits shut.";
        // Lets the last safe's movement play out, so that the callers find the safes in their
        // final states.
        StepSeconds(1.5f);
        return turnedAt;
    };

    navigation->ShowDisplayable<EmptyState>();
    Settle();
    const auto turnedAt = showHeist(3, 2);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Safes.size(), 5u);
    // Turns the view's delay from milliseconds into frames at 60 a second; 500, for instance,
    // would make 30. The next check keeps it well above the tolerance of 2, since with a delay
    // near zero safes that all turned together would pass as well.
    const int delay = view->SafeAnimationDelay * 60 / 1000;
    ASSERT_GT(delay, 5);
    for (size_t i = 1; i < turnedAt.size(); ++i) {
        EXPECT_NEAR(turnedAt[i] - turnedAt[i - 1], delay, 2) << "Safe " << i + 1 << " one delay after the one before.";
    }
    for (size_t i = 0; i < 5; ++i) {
        const auto& safe = view->Safes[i];
        EXPECT_TRUE(safe->IsEnabled()) << "Every animator is started, shown or not.";
        // The view holds five safes and the battle had three, so the last two must stay hidden.
        EXPECT_EQ(safe->GetSceneObject()->IsActiveSelf(), i < 3) << "Safe " << i + 1;
    }
    for (const size_t opened : {0, 1}) {
        const auto& safe = view->Safes[opened];
        EXPECT_TRUE(safe->GetCurrentState().IsName("Opened")) << "Safe " << opened + 1;
        EXPECT_TRUE(shows(safe, "Open") && shows(safe, "Glow") && !shows(safe, "Shut")) << "Safe " << opened + 1;
    }
    // The third safe was in the battle but not among the two opened: it ends in the Shaken state,
    // with its door shut and the lock showing.
    EXPECT_TRUE(view->Safes[2]->GetCurrentState().IsName("Shaken"));
    EXPECT_TRUE(shows(view->Safes[2], "Shut") && shows(view->Safes[2], "Lock") && !shows(view->Safes[2], "Open"));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("victory_heist_window");

    TapAndSettle("ConfirmButton");
    EXPECT_EQ(Top(), "MainState");
    const auto kept = view;
    // The first two safes ended the last showing open, and now none was opened. Anything left from
    // that showing would appear either in the wait, which showHeist checks frame by frame, or in
    // the final state below.
    showHeist(2, 0);
    ASSERT_EQ(view, kept) << "The view of the last heist is shown again.";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(view->Safes[i]->GetCurrentState().IsName("Shaken")) << "Safe " << i + 1 << " opened in no battle.";
    }
    // It was in use in the first showing, so it has to be hidden again for a battle with two
    // safes.
    EXPECT_FALSE(view->Safes[2]->GetSceneObject()->IsActiveSelf());
}

TEST_F(ResultWindowTest, DefeatGoesHomeWithoutAVictory) {
    Open("DefeatWindow", Box(Result(false, {Coins(Gold, 40)})));
    StepSeconds(0.5f);
    EXPECT_EQ(Showing<DefeatWindowView>()->GoldCounter->GetText(), "40");
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("defeat_window");
    TapAndSettle("ConfirmButton");
    EXPECT_EQ(Top(), "MainState");
    EXPECT_EQ(Home().GoldAmount, 40);
    EXPECT_FALSE(Home().Victory);
    EXPECT_FALSE(Home().FirstVictory);
}

// The first game over, won or lost, points at the way on: the hand under "Continue" taps up at it, again and again,
// and a ring spreads where its finger touches, until the window closes. The tutorial is then finished, and no later
// game over shows the hand.
TEST_F(ResultWindowTest, TheFirstGameOversHandTapsAtContinueAndNoLaterOneShowsIt) {
    for (const bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "won" : "lost");
        // A fresh record for each round, so that the defeat counts as a first game over too and is
        // not affected by the victory before it.
        const auto onboarding = Make<KeptOnboarding>();
        CommonLocator::Register<IPlayerOnboardingApi>(onboarding);
        const std::string window = victory ? "VictoryWindow" : "DefeatWindow";
        Open(window, Box(Result(victory, {Coins(Gold, 40)})));
        const Ref<SceneObject> hand =
            victory ? Showing<VictoryWindowView>()->FtueHand : Showing<DefeatWindowView>()->FtueHand;
        ASSERT_TRUE(hand);
        EXPECT_TRUE(hand->IsActiveInHierarchy());
        // The tutorial counts as finished once the window shows, before "Continue" has been
        // tapped.
        EXPECT_TRUE(onboarding->IsTutorialFinished("GameOver"));
        const auto animator = hand->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->IsEnabled());
        const auto finger = hand->GetTransform()->Find("Finger");
        const auto ring = hand->GetTransform()->Find("Ring");
        ASSERT_TRUE(finger && ring);

        // Both start at the far end of the range, so the first frame replaces them. For the
        // highest, lowest() is needed, because min() of a float is its smallest positive value and
        // would hide negative positions.
        float lowest = std::numeric_limits<float>::max();
        float highest = std::numeric_limits<float>::lowest();
        float brightestRing = 0;
        // Two seconds at 60 frames a second. The extremes are gathered over all frames because one
        // moment cannot show a movement or a ring that fades in and out.
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            lowest = std::min(lowest, finger->GetLocalPosition().y);
            highest = std::max(highest, finger->GetLocalPosition().y);
            brightestRing = std::max(brightestRing, ring->GetSceneObject()->GetComponent<Image>()->GetColor().a);
        }
        EXPECT_GT(highest - lowest, 20) << "The finger rises to the button and comes back.";
        EXPECT_GT(brightestRing, 0.5f) << "The ring shows where it touches.";
        EXPECT_TRUE(OverflowingTexts().empty());
        // As the ring spreads from the finger's touch.
        ASSERT_TRUE(StepUntil([&] { return finger->GetLocalPosition().y > highest - 1; }, 2));
        Step(8);
        Screenshot(victory ? "victory_window_first_game_over" : "defeat_window_first_game_over");

        TapAndSettle("ConfirmButton");
        // The hand and its animator have to be switched off at the close, because the same view
        // serves the next opening, where the hand is read again.
        EXPECT_FALSE(hand->IsActiveSelf());
        EXPECT_FALSE(animator->IsEnabled());
        Open(window, Box(Result(victory, {Coins(Gold, 40)})));
        StepSeconds(0.5f);
        EXPECT_FALSE(hand->IsActiveInHierarchy()) << "A later game over shows no hand.";
        TapAndSettle("ConfirmButton");
    }
}

// A dungeon's result leads back to the dungeons, on the dungeon played, with what the battle paid, won or lost.
TEST_F(ResultWindowTest, ADungeonsResultOpensTheDungeonsOnTheDungeonPlayedWithWhatItPaid) {
    for (const bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "won" : "lost");
        const auto result = Result(victory, {Coins(Gold, 70)});
        // Both the mode and the dungeon are set on the battle's data, since the way back depends
        // on the first and the screen needs the second.
        result->Data->Mode = ProgressMode::ElementalDungeon;
        result->Data->ElementalDungeonModel = Make<ElementalDungeonModel>();
        Open(victory ? "VictoryWindow" : "DefeatWindow", Box(result));
        StepSeconds(0.5f);
        TapAndSettle("ConfirmButton");
        ASSERT_EQ(Top(), "ElementalDungeonsState");
        const auto opening = As<OpenElementalDungeonsStateEvent>(Probe::ElementalDungeonsState::lastData.AsObject());
        ASSERT_TRUE(opening) << "The screen was opened without its dungeon";
        // The dungeon passed on has to be the one put into the battle's data, which is how the
        // screen knows where to open.
        EXPECT_EQ(opening->Dungeon, result->Data->ElementalDungeonModel);
        ASSERT_TRUE(opening->EndGameParameters);
        EXPECT_EQ(opening->EndGameParameters->GoldAmount, 70);
        // The battle's data still holds stage level 2 from Result, yet a dungeon has no stage to
        // return to, so the outcome carries -1.
        EXPECT_EQ(opening->EndGameParameters->StageIndex, -1);
        EXPECT_EQ(opening->EndGameParameters->Victory, victory);
    }
}

TEST_F(ResultWindowTest, TheStatisticsShowEachSourceAndGoBack) {
    // The damage in Result is keyed by type and id, weapon 1 and minion 1. These two rows give
    // both sources a name, and the minion a picture, to be shown with.
    tables.Add<PlayerWeaponDefinition>(1, "Scythe")->DisplayName = "Scythe";
    const auto skeleton = tables.Add<MinionDefinition>(1, "Skeleton");
    skeleton->DisplayName = "Skeleton";
    skeleton->MinionIcon = "Head:Skeleton";
    Open("DefeatWindow", Box(Result(false, {})));
    TapAndSettle("DamageDone");
    ASSERT_EQ(Top(), "BattleStatisticsState");
    StepSeconds(0.5f);
    const auto view = Showing<BattleStatisticsWindowView>();
    EXPECT_EQ(view->DpsText->GetText(), "30/s") << "3000 damage over 100 seconds.";
    // Base attack and bonus attack side by side, 30 and 5. The regeneration below has the same
    // form, and its bonus is 0 because Result sets none.
    EXPECT_EQ(view->DamageText->GetText(), "30 + 5");
    EXPECT_EQ(view->HpRegenText->GetText(), "1.5/s + 0/s");
    // One entry for the weapon and one for the minion; the damage received adds none.
    EXPECT_EQ(view->DamageWidgetContainer->GetChildCount(), 2);
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("statistics_window");
    TapAndSettle("ConfirmButton");
    EXPECT_EQ(Top(), "DefeatWindow");
}

TEST(BattleStatistics, SharesAreWholeAndAddUpToAHundred) {
    // Wraps plain amounts in the keyed pairs that the function takes and unwraps the percentages
    // again. The index serves as the id, so that equal amounts still have different keys.
    const auto shares = [](std::vector<int32_t> amounts) {
        std::vector<std::pair<StatisticKey, int32_t>> ordered;
        for (size_t i = 0; i < amounts.size(); ++i) ordered.push_back({{AbilityType::Minion, int64_t(i)}, amounts[i]});
        std::vector<int32_t> result;
        for (const auto& [key, percent] : BattleStatisticsViewController::GetRoundedPercentages(ordered))
            result.push_back(percent);
        return result;
    };
    // The exact shares are 66.67 and 33.33. Cut to whole numbers they add up to 99, and the
    // missing point goes to the first, which has the larger remainder.
    EXPECT_EQ(shares({2, 1}), (std::vector<int32_t>{67, 33}));
    // Of a total of 11 the shares are 45.45, 27.27 and 27.27. Plain rounding would give 45 + 27 +
    // 27 = 99, so one of them has to be raised, and it is the first.
    EXPECT_EQ(shares({5, 3, 3}), (std::vector<int32_t>{46, 27, 27}));
    EXPECT_EQ(shares({9}), (std::vector<int32_t>{100}));
    // With a total of 0 there is nothing to divide by, so the hundred is split evenly.
    EXPECT_EQ(shares({0, 0}), (std::vector<int32_t>{50, 50}));
    EXPECT_EQ(shares({}), (std::vector<int32_t>{}));
    // Three equal parts of a hundred cannot all be whole, so one must differ. The test leaves open
    // which one and checks just the sum.
    const auto zeros = shares({0, 0, 0});
    EXPECT_EQ(std::accumulate(zeros.begin(), zeros.end(), 0), 100);
}

}  // namespace
}  // namespace Tarnwick
