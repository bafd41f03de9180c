/*
 * Runs the yard screen and its pick window on fakes kept in memory, and checks what the player
 * sees and what the server, wallet and analytics hub are told. The fixture fills the game tables,
 * registers the fakes and keeps references to them, so a test sets up the yard, opens
 * `UpgradeyardState`, taps, lets time pass and then reads labels, buttons and recorded calls. A
 * pull fills the yard's pending offer, the pick window shows it as cards, and a pick raises one
 * grave and closes the offer. The reels must be given time to stop before a card can be picked.
 */
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/formatting/FormattingManager.h"
#include "game/notifications/Module.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "screens/upgradeyard/UpgradeyardComponents.h"
#include "screens/upgradeyard/UpgradeyardPickWindow.h"
#include "screens/upgradeyard/UpgradeyardState.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/formatting/StartFormatting.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/elements/IconButtons.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;
// As the game's data numbers them.
constexpr int64_t HeroAttack = 1;
constexpr int64_t HeroHealth = 2;
constexpr int64_t GoldGain = 3;
constexpr int64_t Armor = 10;

/// The yard's record as the server would keep it. Rerolls wait on their gate; `refuse` makes the server say no.
class Yard final : public IUpgradeyardApi {
public:
    // The content must hold a row for each id the yard offers, since `ChosenDefinitions` looks the
    // offered ids up in it.
    explicit Yard(Ref<IVersionContent> content) : content(std::move(content)) {}

    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    // The call is recorded before `refuse` is looked at, so a refused pull still shows in `calls`
    // while `paid` and `chosen` stay as they were. No wallet is touched here, so a payment found
    // in the wallet afterwards would have come from elsewhere.
    Task<> UnlockPayed(int32_t tries, int32_t amount) override {
        calls.push_back("paid " + std::to_string(tries) + " " + std::to_string(amount));
        if (!refuse) {
            ++paid;
            chosen = offer;
        }
        co_return;
    }
    // Nothing stops `free` from going below zero; a test that pulls for free sets the count first.
    Task<> UnlockFree(int32_t tries, int32_t amount) override {
        calls.push_back("free " + std::to_string(tries) + " " + std::to_string(amount));
        if (!refuse) {
            --free;
            chosen = offer;
        }
        co_return;
    }
    // Reads only the first pick, so `picks` must not be empty. A bonus without an entry gets one
    // at level 0 and is then raised, so a first pick leaves it at level 1. Clearing `chosen` is
    // what ends the offer; a refusal returns earlier and leaves it pending.
    Task<> FinishTransaction(int32_t, std::vector<BonusPick> picks) override {
        calls.push_back("finish " + std::to_string(picks.front().Item1.DefinitionId));
        if (refuse) co_return;
        const int64_t id = picks.front().Item1.DefinitionId;
        auto* entry = table.Find(id);
        if (!entry) entry = &table.Add(id, UpgradeValueData{.definition = id});
        entry->level += 1;
        // The yard's own level, counted over all picks, apart from the level of the single bonus
        // raised above.
        ++level;
        chosen.clear();
    }
    // Stays pending until the test completes `gate`, which lets a test look at the window in the
    // middle of a reroll. With `refuse` set the gate is never awaited. Reversing makes the new
    // offer recognisable: health, gold gain, armor becomes armor, gold gain, health, so the first
    // card changes. `left` is not lowered.
    Task<> ReRoll(int32_t) override {
        calls.push_back("reroll");
        const bool refused = refuse || !co_await gate.GetTask();
        if (refused) co_return;
        ++index;
        std::ranges::reverse(chosen);
    }
    // Waits on the same gate as the paid reroll but leaves `index` alone and does not look at
    // `refuse`; only a false gate result turns it down.
    Task<> AdReRoll(int32_t) override {
        calls.push_back("ad reroll");
        if (co_await gate.GetTask()) std::ranges::reverse(chosen);
    }
    Task<bool> CheatSetValues(std::vector<UpgradeValueData>) override { co_return false; }
    Task<bool> CheatGetFreePulls(int32_t) override { co_return false; }
    int32_t FreePullsAmount() const override { return free; }
    const OrderedMap<int64_t, UpgradeValueData>& UpgradeData() override { return table; }
    int32_t PayedPulls() const override { return paid; }
    int32_t CurrentLevel() const override { return level; }
    std::optional<int32_t> ReshufflesLeft() const override { return left; }
    int32_t ReshufflesIndex() const override { return index; }
    float ReshuffleChanceIncrease() override { return 25; }
    // Keeps the order of `chosen`, so the position of an id there is the index of its card in the
    // pick window.
    std::vector<Ref<IGraveBonusDefinition>> ChosenDefinitions() const override {
        std::vector<Ref<IGraveBonusDefinition>> definitions;
        for (const int64_t id : chosen) definitions.push_back(content->Find<GraveBonusDefinition>(id));
        return definitions;
    }
    Selection<IAdActivityDefinition> RerollAd() const override { return Selection<IAdActivityDefinition>(7); }

    Ref<IVersionContent> content;
    OrderedMap<int64_t, UpgradeValueData> table;
    // What either kind of pull puts into `chosen`. The attack bonus comes first, so tapping the
    // first card after a pull records "finish 1".
    std::vector<int64_t> offer{HeroAttack, GoldGain, Armor};
    // The pending offer. A test that fills it before opening the screen gets the pick window
    // without a pull.
    std::vector<int64_t> chosen;
    int32_t free = 0;
    int32_t paid = 0;
    int32_t level = 1;
    // An empty optional means rerolls without limit, which is different from 0. Negative counts
    // are tested too.
    std::optional<int32_t> left = 3;
    int32_t index = 0;
    // A refused call ends normally, with no exception and no result, so the screen can learn of it
    // only from the yard's state not having changed.
    bool refuse = false;
    // Takes one result. A test that rerolls twice has to assign a fresh source before the second
    // reroll.
    TaskCompletionSource<bool> gate;
    // Every pull, pick and reroll in the order it was asked for, refused ones included.
    std::vector<std::string> calls;
};

/// The yard's reshuffle placement exists; an advertisement is ready only when a test says so.
class YardAds final : public BlankAdActivityApi {
public:
    // Ignores the selection it is given, so the number that `Yard::RerollAd` returns has no effect
    // on which activity comes back.
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return activity; }
    bool IsAdAvailable(const Ref<IAdActivity>&) const override { return ready; }
    bool IsAdAvailable(int64_t) override { return ready; }

    Ref<IAdActivity> activity = Make<IAdActivity>();
    bool ready = false;
};

/// Keeps the picks that it is told of.
class RecordingHub final : public AnalyticsHubManager {
public:
    // Keeps only the first bonus of the list, which therefore must not be empty.
    void LogGraveTreeUpgrade(const GraveBonusList& bonuses, int32_t gold, int32_t gems) override {
        picks.push_back({bonuses.front().first.DefinitionId, gold, gems});
    }

    // Each entry holds the bonus id, the gold and the gems, in that order; the tests read them by
    // position.
    std::vector<std::tuple<int64_t, int32_t, int32_t>> picks;
};

// The fakes are registered as the same objects the members refer to, so a test can change `yard`,
// `wallet` or `ads` after the screen is open and the screen's next question gets the new answer.
class UpgradeyardTest : public UiTest {
protected:
    UpgradeyardTest() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterUpgradeyard();
        StartFormatting();
        tables.Add<CurrencyDefinition>(Gold, "Gold")->Asset2DKey = "Coin";
        tables.Add<CurrencyDefinition>(Gems, "Gems")->Asset2DKey = "Gem";
        // Each bonus can reach level 10. `LabelText` is a text key built from the name, so the
        // labels on screen show the translated text, such as "Gold found", and not the name.
        const auto bonus = [this](int64_t id, std::string name, float value, bool percent, BonusRarity rarity) {
            const auto row = tables.Add<GraveBonusDefinition>(id, name);
            row->LabelText = "Yard/Bonus/" + name;
            row->ValuePerLevel = value;
            row->RecalculateToPercent = percent;
            row->Rarity = rarity;
            row->MaxLevel = 10;
            row->GraveIcon = "Stat_Attack";
        };
        bonus(HeroAttack, "HeroAttack", 2.5f, false, BonusRarity::Common);
        bonus(HeroHealth, "HeroHealth", 20, false, BonusRarity::Common);
        bonus(GoldGain, "GoldGain", 0.05f, true, BonusRarity::Uncommon);
        // Worth 0 per level. One test leaves this row without an entry while the others are at
        // their maximum and expects no pull, so it must not count as something left to raise.
        bonus(7, "Unknown", 0, false, BonusRarity::Common);
        bonus(Armor, "Armor", 0.01f, true, BonusRarity::Epic);
        const auto costs = tables.Add<GravesCostDefinition>(1);
        // Prices by number of paid pulls. Five paid pulls lie past these two entries, and the last
        // one, 150, is expected to hold.
        costs->GoldToNextLevel = {100, 150};
        const auto progression = tables.Add<GraveProgressionDefinition>(1);
        progression->BaseCurrencyType = Gold;
        progression->ReshuffleCurrencyType = Gems;
        progression->ReshuffleCost = {10, 20, 40};
        // The id of the cost row added above; the two must stay equal for the prices to be found.
        progression->GraveCosts = 1;
        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
        CommonLocator::Register<IUpgradeyardApi>(Ref<IUpgradeyardApi>(yard));
        CommonLocator::Register<IAdActivityApi>(Ref<IAdActivityApi>(ads));
        CommonLocator::Register<IAnalyticsHubManager>(Ref<IAnalyticsHubManager>(hub));
        CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    }

    Ref<UpgradeyardView> YardView() const { return Showing<UpgradeyardView>(); }
    Ref<UpgradeyardPickView> Pick() const { return Showing<UpgradeyardPickView>(); }
    // A missing label gives "(none)" and not an empty string, so a check for empty text cannot
    // pass just because the label is absent.
    std::string Text(const Ref<Label>& label) const { return label ? label->GetText() : "(none)"; }
    // Returns null when no grave carries the bonus. The tests use the result without checking it,
    // so they may only ask for bonuses that the yard lays out.
    Ref<BonusGraveWrapper> Grave(int64_t bonus) const {
        for (const auto& grave : YardView()->BonusGraves) {
            if (grave && grave->BonusId() == bonus) return grave;
        }
        return nullptr;
    }
    // Advances so little that the pick window is still there for a second tap right after. Call
    // `Settle` before checking which screen is on top.
    void TapCard(size_t index) {
        Pick()->Icons[index]->Button->Click();
        Step(2);
    }

    // Declaration order matters: `tables` is built from `services`, and `yard` from `tables`. All
    // of them exist before the constructor's body runs and registers them.
    AppServices services;
    TestTables tables{services.Languages};
    // The amount lies well above the dearest price in the tables, 150. Tests that need a poor
    // player lower `held`.
    Ref<BlankCurrencyApi> wallet = PriceCheckingWallet(1000);
    Ref<Yard> yard = Make<Yard>(tables.Content);
    Ref<YardAds> ads = Make<YardAds>();
    Ref<RecordingHub> hub = Make<RecordingHub>();
};

// Three levels of 0.05 make 0.15, shown as 15%. Two levels of 2.5 make 5, shown without a decimal
// part.
TEST(GraveLabels, APercentBonusCountsInWholePercentAndAPlainOneAsItIs) {
    GraveBonusDefinition percent;
    percent.RecalculateToPercent = true;
    percent.ValuePerLevel = 0.05f;
    percent.LabelText = "Gold found";
    EXPECT_EQ(GraveLabel(percent, 3), "+15% Gold found");
    GraveBonusDefinition plain;
    plain.ValuePerLevel = 2.5f;
    plain.LabelText = "Hero attack";
    EXPECT_EQ(GraveLabel(plain, 2), "+5 Hero attack");
}

TEST_F(UpgradeyardTest, FreePullsShowTheirCountAndAPickRaisesItsGrave) {
    yard->free = 3;
    yard->table.Add(GoldGain, UpgradeValueData{.definition = GoldGain, .level = 3});
    // A value with no level behind it, as a developer's shortcut leaves it: the grave wakes, and counts its levels.
    yard->table.Add(HeroHealth, UpgradeValueData{.definition = HeroHealth, .value = 40});
    Open("UpgradeyardState");
    const auto view = YardView();
    EXPECT_EQ(Text(view->CostLabel), "3");
    EXPECT_TRUE(view->FreePullsLabel->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_FALSE(view->CurrencyIcon->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_TRUE(IsShowing("+15% Gold found"));
    const auto woken = Grave(HeroHealth)->GetTransform();
    // A grave has one child for each state, and exactly one of them is switched on. `IsActiveSelf`
    // reads the child's own switch, whatever its parents do.
    EXPECT_TRUE(woken->Find("Grave")->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(woken->Find("Asleep")->GetSceneObject()->IsActiveSelf());
    // Level 0 times 20 per level gives +0, although 40 is stored as the value.
    EXPECT_EQ(Text(woken->Find("Grave/Bubble/Label")->GetSceneObject()->GetComponent<Label>()), "+0 Hero health")
        << "Its levels times the value of one, not the value stored";
    EXPECT_FALSE(woken->Find("Grave/Level")->GetSceneObject()->IsActiveSelf()) << "No level, so no level disc";
    EXPECT_TRUE(Grave(GoldGain)->GetTransform()->Find("Grave/Level")->GetSceneObject()->IsActiveSelf());
    const auto asleep = Grave(HeroAttack)->GetTransform();
    EXPECT_FALSE(asleep->Find("Grave")->GetSceneObject()->IsActiveSelf()) << "No bubble and no level disc";
    EXPECT_TRUE(asleep->Find("Asleep")->GetSceneObject()->IsActiveSelf()) << "A bonus never picked";
    EXPECT_EQ(Text(asleep->Find("Grave/Bubble/Label")->GetSceneObject()->GetComponent<Label>()), "");
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("upgradeyard");

    TapAndSettle("PullButton");
    ASSERT_EQ(Top(), "UpgradeyardPickWindow");
    EXPECT_EQ(yard->calls, std::vector<std::string>{"free 1 3"});
    // Short enough to catch the reels in motion for the picture; the three seconds that follow
    // bring them to a stand, so the cards can be tapped.
    StepSeconds(0.4f);
    Screenshot("upgradeyard_pick_spinning");
    StepSeconds(3);
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("upgradeyard_pick");
    TapCard(0);
    // The offer is attack, gold gain, armor, so this second tap would record "finish 3" if it were
    // let through.
    TapCard(1);
    Settle();
    EXPECT_EQ(Top(), "UpgradeyardState");
    EXPECT_EQ(yard->calls.back(), "finish 1") << "Only the first card counts";
    // Looking at the last call alone would miss a second pick sent before it, so both possible
    // picks are counted together.
    EXPECT_EQ(std::ranges::count(yard->calls, std::string("finish 1")) +
                  std::ranges::count(yard->calls, std::string("finish 3")),
              1);
    EXPECT_EQ(hub->picks.size(), 1u);
    // The attack bonus had no entry before; the pick makes it level 1, worth 1 times 2.5.
    EXPECT_TRUE(IsShowing("+2.5 Hero attack")) << "The woken grave";
    EXPECT_TRUE(wallet->payments.empty());
}

TEST_F(UpgradeyardTest, APaidPullIsChargedByTheServerAloneAndRepeatsTheLastPrice) {
    yard->paid = 5;
    Open("UpgradeyardState");
    EXPECT_EQ(Text(YardView()->CostLabel), "150") << "Past the list the last price repeats";
    EXPECT_FALSE(YardView()->FreePullsLabel->GetSceneObject()->IsActiveInHierarchy());
    // The second round shows that the yard can be pulled again once a pick is done. The count goes
    // from 5 to 7, past the end of the price list throughout.
    for (int pull = 0; pull < 2; ++pull) {
        TapAndSettle("PullButton");
        ASSERT_EQ(Top(), "UpgradeyardPickWindow");
        StepSeconds(3);
        TapCard(0);
        Settle();
        ASSERT_EQ(Top(), "UpgradeyardState");
    }
    EXPECT_EQ(yard->calls[0], "paid 1 3");
    EXPECT_TRUE(wallet->payments.empty()) << "The yard's API books the price after the server's answer";
}

TEST_F(UpgradeyardTest, TooLittleGoldDisablesThePull) {
    // Below both prices in the list, 100 and 150.
    wallet->held = 50;
    Open("UpgradeyardState");
    EXPECT_TRUE(YardView()->BuyButton->LooksDisabled());
}

TEST_F(UpgradeyardTest, WithNothingLeftToRaiseThePullIsDisabledEvenWhenFree) {
    // Every bonus but one has an entry, all at their maximum.
    yard->free = 2;
    // Level 10 is the `MaxLevel` given to each row. The free pulls set above rule out the price as
    // the reason for a disabled button.
    for (const int64_t id : {HeroAttack, HeroHealth, GoldGain, Armor})
        yard->table.Add(id, UpgradeValueData{.definition = id, .level = 10});
    Open("UpgradeyardState");
    EXPECT_TRUE(YardView()->BuyButton->LooksDisabled());
}

TEST_F(UpgradeyardTest, AnOfferLeftOpenComesBackAfterTheYardShows) {
    yard->chosen = {HeroHealth, GoldGain};
    Open("UpgradeyardState");
    // Nothing is tapped: the pending offer alone has to bring up the window.
    Settle();
    ASSERT_EQ(Top(), "UpgradeyardPickWindow");
    EXPECT_TRUE(yard->calls.empty()) << "A recovery asks the server nothing";
    StepSeconds(3);
    EXPECT_TRUE(Pick()->Icons[0]->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_TRUE(Pick()->Icons[1]->GetSceneObject()->IsActiveInHierarchy());
    // Two bonuses are offered, so the third card has nothing to show and stays hidden.
    EXPECT_FALSE(Pick()->Icons[2]->GetSceneObject()->IsActiveInHierarchy());
}

// Each card spins in a reel that cuts off what slides out of it; once it stands, nothing of it may be cut off, the
// level badge that stands over its top edge included.
TEST_F(UpgradeyardTest, AnOfferedCardIsSeenWholeInItsReel) {
    yard->chosen = {HeroHealth, GoldGain, Armor};
    Open("UpgradeyardState");
    Settle();
    StepSeconds(3);
    for (const auto& card : Pick()->Icons) {
        for (const auto& picture : card->GetSceneObject()->FindAllInChildren<Graphic>()) {
            const auto node = picture->GetSceneObject()->GetComponent<RectTransform>();
            // The part of the picture left after clipping. It is empty when nothing can be seen,
            // so that is asserted before the sizes are read. A card cut off by its reel would be
            // seen smaller than its whole rectangle.
            const std::optional<Rect> seen = Inspector::SeenArea(*node);
            const Rect whole = node->GetScreenRect();
            ASSERT_TRUE(seen.has_value()) << node->GetSceneObject()->GetName();
            EXPECT_NEAR(seen->height, whole.height, 0.5f) << node->GetSceneObject()->GetName();
            EXPECT_NEAR(seen->width, whole.width, 0.5f) << node->GetSceneObject()->GetName();
        }
    }
}

TEST_F(UpgradeyardTest, APullThatTheServerRefusesWithNoOfferPendingGoesBackToTheYard) {
    yard->free = 1;
    Open("UpgradeyardState");
    // Set only after the screen is open, so the pull is the first call to be refused. The yard
    // then has no offer and still has its free pull.
    yard->refuse = true;
    TapAndSettle("PullButton");
    StepSeconds(1);
    Settle();
    EXPECT_EQ(Top(), "UpgradeyardState") << "The pick window has no offer to show and no way out of its own";
    EXPECT_EQ(yard->calls, std::vector<std::string>{"free 1 3"});
    EXPECT_EQ(Text(YardView()->CostLabel), "1") << "The free pull is still there";
    EXPECT_FALSE(YardView()->BuyButton->LooksDisabled());
}

TEST_F(UpgradeyardTest, ARefusedPickIsNeitherReportedNorAnimated) {
    yard->chosen = {HeroHealth, GoldGain, Armor};
    Open("UpgradeyardState");
    Settle();
    StepSeconds(3);
    // The offer stays pending in the yard after this refusal, yet the window must still close and
    // nothing may be logged.
    yard->refuse = true;
    TapCard(2);
    Settle();
    EXPECT_EQ(Top(), "UpgradeyardState");
    EXPECT_TRUE(hub->picks.empty());
    EXPECT_FALSE(Grave(Armor)->GetSceneObject()->GetComponent<Animator>()->IsEnabled());
}

TEST_F(UpgradeyardTest, ARerollIsPaidByTheServerCountedOnlyWhenItWentThroughAndBlocksPicksMeanwhile) {
    yard->chosen = {HeroHealth, GoldGain, Armor};
    Open("UpgradeyardState");
    Settle();
    StepSeconds(3);
    EXPECT_EQ(Text(Pick()->ReshuffleCost), "10");
    EXPECT_TRUE(IsShowing("Each reshuffle: +25% chance of the rarest"));

    // Refused: nothing is paid here, and nothing is counted.
    Pick()->ReshuffleButton->Click();
    // The gate is still open, so the first reroll is waiting for its answer when this click
    // arrives.
    Pick()->ReshuffleButton->Click();
    Step(2);
    EXPECT_EQ(std::ranges::count(yard->calls, std::string("reroll")), 1) << "A second reroll while one runs is dropped";
    for (const auto& card : Pick()->Icons) EXPECT_TRUE(card->Button->LooksDisabled()) << "The player sees why";
    TapCard(0);
    EXPECT_EQ(std::ranges::count_if(yard->calls, [](const std::string& call) { return call.starts_with("finish"); }), 0)
        << "The cards still hold the old offer";
    // The server's no: `index` stays 0 and the offer keeps its order, so the next reroll costs 10
    // again.
    yard->gate.SetResult(false);
    StepSeconds(4);

    // Through: counted in the pick's gems.
    yard->gate = {};
    Pick()->ReshuffleButton->Click();
    // Moves `index` to 1 and reverses the offer, which puts armor on the first card.
    yard->gate.SetResult(true);
    StepSeconds(1);
    EXPECT_TRUE(Pick()->Icons[0]->Button->LooksDisabled()) << "The reels still spin";
    StepSeconds(3);
    for (const auto& card : Pick()->Icons) EXPECT_FALSE(card->Button->LooksDisabled());
    TapCard(0);
    Settle();
    EXPECT_TRUE(wallet->payments.empty());
    ASSERT_EQ(hub->picks.size(), 1u);
    EXPECT_EQ(std::get<0>(hub->picks[0]), Armor) << "The reshuffled offer";
    // Only the reroll that went through is counted, at the first price. Counting the refused one
    // as well would give 20.
    EXPECT_EQ(std::get<2>(hub->picks[0]), 10);
}

TEST_F(UpgradeyardTest, ARerollThatTheWalletCanNoLongerPayAsksNothingAndDisablesTheButton) {
    yard->chosen = {HeroHealth, GoldGain, Armor};
    Open("UpgradeyardState");
    Settle();
    StepSeconds(3);
    ASSERT_FALSE(Pick()->ReshuffleButton->LooksDisabled());

    wallet->held = 5;  // The gems went elsewhere while the window stood open.
    // The button was enabled when the window last drew it, so the price of 10 has to be checked
    // against the wallet again at the click.
    Pick()->ReshuffleButton->Click();
    StepSeconds(4);
    EXPECT_EQ(std::ranges::count(yard->calls, std::string("reroll")), 0) << "The server would refuse it";
    EXPECT_TRUE(Pick()->ReshuffleButton->LooksDisabled());
    EXPECT_EQ(Text(Pick()->ReshuffleCost), "10");
    TapCard(0);
    Settle();
    ASSERT_EQ(hub->picks.size(), 1u) << "The offer still takes a pick";
    // The first card of the offer as it was set, which shows that no reroll reversed it.
    EXPECT_EQ(std::get<0>(hub->picks[0]), HeroHealth);
    EXPECT_EQ(std::get<2>(hub->picks[0]), 0);
}

// The parameter is the yard's level followed by the number of rerolls left.
class NoReroll : public UpgradeyardTest, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {};

TEST_P(NoReroll, IsOfferedBeforeTheFirstPickOrWhenNoneIsLeft) {
    const auto [level, left] = GetParam();
    yard->level = level;
    yard->left = left;
    yard->chosen = {HeroHealth, GoldGain, Armor};
    // Makes an advertisement available, so a disabled button must come from the level or the
    // count.
    ads->ready = true;
    Open("UpgradeyardState");
    Settle();
    StepSeconds(3);
    EXPECT_TRUE(Pick()->ReshuffleButton->LooksDisabled());
    EXPECT_EQ(Text(Pick()->ReshuffleCost), "");
    EXPECT_TRUE(Pick()->AdReshuffleButton->LooksDisabled()) << "Even with an advertisement ready";
    EXPECT_FALSE(Pick()->ReshuffleAdCaption->IsActiveInHierarchy());
    // A negative count is shown as zero: -2 left reads "0".
    EXPECT_EQ(Text(Pick()->ReshuffleLeft), std::to_string(std::max(left, 0)));
    EXPECT_TRUE(Pick()->ReshuffleInfoGroup->IsActiveInHierarchy());
    EXPECT_FALSE(Pick()->ReshuffleChanceIncrease->GetSceneObject()->IsActiveInHierarchy());
    if (left == 0) Screenshot("upgradeyard_pick_no_reshuffle_left");
}

// Level 0 with three rerolls left covers the time before the first pick; the other two have a
// level but a count that is below zero or exactly zero.
INSTANTIATE_TEST_SUITE_P(Yard, NoReroll, ::testing::Values(std::pair{0, 3}, std::pair{2, -2}, std::pair{2, 0}));

TEST_F(UpgradeyardTest, UnlimitedRerollsShowNoCount) {
    yard->left = std::nullopt;
    yard->chosen = {HeroHealth, GoldGain, Armor};
    Open("UpgradeyardState");
    Settle();
    // The whole group that holds the count is hidden, and the button stays usable.
    EXPECT_FALSE(Pick()->ReshuffleInfoGroup->IsActiveInHierarchy());
    EXPECT_FALSE(Pick()->ReshuffleButton->LooksDisabled());
}

TEST_F(UpgradeyardTest, InArabicEveryTextFits) {
    constexpr int64_t Arabic = 3;
    // Waits for the language to be in place before the screen opens, so the screen is laid out in
    // it from the start.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    yard->table.Add(GoldGain, UpgradeValueData{.definition = GoldGain, .level = 3});
    Open("UpgradeyardState");
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    // `at(0)` throws when no object has the name, so a renamed grave or tab fails the test
    // clearly. The centres are compared because they do not depend on the widths of the objects.
    const auto centre = [](const char* name) { return Inspector::FindByName(name).at(0)->GetScreenRect().Center(); };
    // A greater x lies further right, so whatever is read first in Arabic must have the greater
    // one.
    EXPECT_GT(centre("HeroAttack").x, centre("HeroHealth").x) << "The field of graves reads from the right";
    EXPECT_GT(centre("XpGain").x, centre("GoldGain").x) << "The second row begins again at the right";
    EXPECT_GT(centre("Tabs/Talents").x, centre("Tabs/Collection").x) << "The tabs read from the right";
    EXPECT_GT(centre("Tabs/Collection").x, centre("Tabs/Sets").x);
    Screenshot("upgradeyard_arabic");
    TapAndSettle("PullButton");
    StepSeconds(3);
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("upgradeyard_pick_arabic");
}

}  // namespace
}  // namespace Tarnwick
