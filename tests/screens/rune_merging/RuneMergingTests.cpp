#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/widgets/Module.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/RectTransform.h"
#include "screens/gear_management/GearManagementState.h"
#include "screens/gear_merging/GearMergingState.h"
#include "screens/rune_merging/RuneMergingState.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::Pair;

Ref<RuneSettingsDefinition> Recipes(std::vector<std::tuple<ItemTier, ItemTier, int32_t>> recipes) {
    const auto settings = Make<RuneSettingsDefinition>();
    for (const auto& [tier, next, food] : recipes) {
        const auto recipe = Make<RuneMergeRecipe>();
        recipe->Tier = tier;
        recipe->NewTier = next;
        recipe->RequiredAmount = food;
        settings->MergeRecipes.push_back(recipe);
    }
    return settings;
}

/// Three runes of a tier make one of the next, four at Epic.
Ref<RuneSettingsDefinition> GameRecipes() {
    return Recipes({{ItemTier::Common, ItemTier::Uncommon, 2},
                    {ItemTier::Uncommon, ItemTier::Rare, 2},
                    {ItemTier::Rare, ItemTier::Epic, 2},
                    {ItemTier::Epic, ItemTier::Legendary, 3}});
}

Ref<IRune> Stack(int64_t id, int64_t definition, ItemTier tier, int32_t amount) {
    const auto rune = Make<Rune>();
    rune->Id = id;
    rune->Definition = Selection<IRuneDefinition>(definition);
    rune->Tier = tier;
    rune->Amount = amount;
    return rune;
}

RuneMergeAnalysis::MergeList Plan(const std::vector<Ref<IRune>>& runes) {
    return RuneMergeAnalysis::CreateAnalysis(nullptr, GameRecipes(), runes)->GenerateMergeList(runes);
}

// The runes that the Common orders make are merged again by the Uncommon ones of the same plan; a stack that only the
// plan makes names no id.
TEST(RuneMergeAnalysis, FeedsWhatEachTierMakesIntoTheNext) {
    const auto plan = Plan({Stack(11, 1, ItemTier::Common, 10), Stack(12, 1, ItemTier::Uncommon, 1)});
    EXPECT_THAT(plan.Orders, ElementsAre(RuneMerge{1, ItemTier::Common, 3}, RuneMerge{1, ItemTier::Uncommon, 1}));
    EXPECT_THAT(plan.ChangedRuneIds, ElementsAre(11, 12));

    const auto chain = Plan({Stack(21, 2, ItemTier::Common, 9)});
    EXPECT_THAT(chain.Orders, ElementsAre(RuneMerge{2, ItemTier::Common, 3}, RuneMerge{2, ItemTier::Uncommon, 1}));
    EXPECT_THAT(chain.ChangedRuneIds, ElementsAre(21)) << "The Uncommon and Rare stacks are the plan's own";
}

TEST(RuneMergeAnalysis, MergesWholeRecipesOfTheThreeLowestTiersOnly) {
    struct Case {
        ItemTier tier;
        int32_t amount;
        int32_t merges;  // 0: no order
        bool massMerge;
        bool canMerge;
    };
    for (const Case& test : {Case{ItemTier::Common, 3, 1, true, true}, Case{ItemTier::Common, 2, 0, false, false},
                             Case{ItemTier::Common, 7, 2, true, true}, Case{ItemTier::Epic, 8, 0, false, true},
                             Case{ItemTier::Legendary, 9, 0, false, false}}) {
        const std::vector<Ref<IRune>> runes{Stack(1, 1, test.tier, test.amount)};
        const auto analysis = RuneMergeAnalysis::CreateAnalysis(nullptr, GameRecipes(), runes);
        const auto orders = analysis->GenerateMergeList(runes).Orders;
        SCOPED_TRACE(::testing::Message() << EnumName(test.tier) << " x" << test.amount);
        if (test.merges == 0) {
            EXPECT_TRUE(orders.empty());
        } else {
            EXPECT_THAT(orders, ElementsAre(RuneMerge{1, test.tier, test.merges}));
        }
        EXPECT_EQ(analysis->IsMassMergeAvailable(), test.massMerge);
        EXPECT_EQ(analysis->CanBeMerged(*runes.front()), test.canMerge);
    }
    EXPECT_FALSE(RuneMergeAnalysis::CreateAnalysis(nullptr, GameRecipes(), {})->IsMassMergeAvailable());
}

// An order of three merges made three runes and used nine; it was reported as one made and three used.
TEST(RuneMergeAnalysis, AMergeAllReportsEachOrdersWholeAmount) {
    const RuneCalculator calculator(GameRecipes());
    EXPECT_THAT(MassMergeRuneChanges({RuneMerge{7, ItemTier::Common, 3}, RuneMerge{7, ItemTier::Epic, 1}}, calculator),
                ElementsAre(RuneChange{7, ItemTier::Uncommon, 3, true}, RuneChange{7, ItemTier::Common, -9, false},
                            RuneChange{7, ItemTier::Legendary, 1, true}, RuneChange{7, ItemTier::Epic, -4, false}));
}

TEST(RuneMergeAnalysis, CountsTheRunesThatEachStackGained) {
    const auto made = Stack(1, 1, ItemTier::Rare, 2);
    const auto grown = Stack(2, 1, ItemTier::Uncommon, 5);
    const auto used = Stack(3, 1, ItemTier::Common, 1);
    OrderedMap<int64_t, int32_t> before;
    before.TryAdd(2, 3);
    before.TryAdd(3, 7);
    const auto pieces = NewPiecesOf({made, grown, used}, before);
    ASSERT_EQ(pieces.size(), 4U);
    EXPECT_EQ(pieces[0].Rune, made);
    EXPECT_EQ(pieces[2].Rune, grown);
    EXPECT_EQ(pieces[3].VirtualId, -1);
}

TEST(RuneMergeInventory, ListsMergeableStacksFirstAndOnlyTheKeptStacksRunesAsFood) {
    const auto a = Stack(1, 1, ItemTier::Common, 2);
    const auto b = Stack(2, 2, ItemTier::Rare, 3);
    const auto c = Stack(3, 3, ItemTier::Common, 4);
    OrderedMap<int64_t, Ref<IRune>> mergeables;
    mergeables.TryAdd(2, b);
    mergeables.TryAdd(3, c);
    const auto listing = RunePiecesOf({a, b, c}, std::nullopt, mergeables);
    std::vector<std::pair<int64_t, int32_t>> shown;
    for (const auto& [piece, valid] : listing) {
        EXPECT_TRUE(valid);
        shown.emplace_back(piece.Rune->Id, piece.VirtualId);
    }
    EXPECT_THAT(shown, ElementsAre(Pair(3, 1), Pair(3, 2), Pair(3, 3), Pair(3, 4), Pair(2, 5), Pair(2, 6), Pair(2, 7),
                                   Pair(1, 8), Pair(1, 9)));

    const auto kept = RunePiecesOf({a, b, c}, RunePiece{b, 6}, mergeables);
    std::vector<std::tuple<int64_t, int32_t, bool>> relisted;
    for (const auto& [piece, valid] : kept) relisted.emplace_back(piece.Rune->Id, piece.VirtualId, valid);
    EXPECT_THAT(relisted, ElementsAre(std::tuple(2, 6, false), std::tuple(2, 7, true), std::tuple(2, 8, true),
                                      std::tuple(1, 9, false), std::tuple(1, 10, false), std::tuple(3, 11, false),
                                      std::tuple(3, 12, false), std::tuple(3, 13, false), std::tuple(3, 14, false)));
}

/// The player's runes as a test sets them. Every merge is refused with the reason given.
class RefusingRunes final : public IRuneManagementApi {
public:
    explicit RefusingRunes(Ref<RuneSettingsDefinition> settings) : calculator(Make<RuneCalculator>(settings)) {}

    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    Ref<IRune> GetRune(int64_t id) const override {
        for (const auto& stack : stacks) {
            if (stack->Id == id) return stack;
        }
        return nullptr;
    }
    std::vector<Ref<IRune>> GetAllRunes() const override { return stacks; }
    Task<Ref<RuneEquipmentChangeResult>> EquipRune(Ref<IRune>, int32_t) override {
        co_return Make<RuneEquipmentChangeResult>();
    }
    Task<Ref<RuneEquipmentChangeResult>> UnequipRune(int32_t) override { co_return Make<RuneEquipmentChangeResult>(); }
    Task<Ref<MergeRunesResult>> MergeRunes(std::vector<RuneMerge> orders, std::set<int64_t>) override {
        ++requests;
        const auto result = Make<MergeRunesResult>();
        result->Error = reason;
        co_return result;
    }
    Task<Ref<Result>> CheatAddRunes(std::vector<int64_t>, ItemTier) override { co_return Make<Result>(); }
    std::vector<Ref<IRune>> GetEquippedRunes() const override { return {}; }
    std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const override { return {}; }
    int32_t GetNumberOfUnlockedSlots() const override { return 4; }
    Ref<IRune> FindRune(int64_t definitionId, ItemTier tier) const override {
        for (const auto& stack : stacks) {
            if (stack->Definition.DefinitionId == definitionId && stack->Tier == tier) return stack;
        }
        return nullptr;
    }
    Ref<IRuneCalculator> GetCalculator() override { return calculator; }
    bool IsEquipped(const IRune&) const override { return false; }
    const OrderedMap<int64_t, Ref<IRune>>& GetMergeables() const override { return mergeables; }
    bool IsSomethingEquippable() override { return false; }

    std::vector<Ref<IRune>> stacks;
    OrderedMap<int64_t, Ref<IRune>> mergeables;
    std::string reason;
    int requests = 0;

private:
    Ref<IRuneCalculator> calculator;
};

class RuneMergeProgress : public UiTest {
protected:
    RuneMergeProgress() {
        RegisterGameWidgets();
        RegisterRuneMergingScreen();
        for (const auto& [id, icon] : {std::pair{1, "Rune_Horde"}, std::pair{2, "Rune_Ghost"}}) {
            const auto rune = tables.Add<RuneDefinition>(id, "Rune" + std::to_string(id));
            rune->Icon = Asset2DKeyDefinition(icon);
            rune->DisplayName = "Rune/Name/Horde_Rune";
        }
    }

    Ref<RuneSlotWidget> Slot(std::string_view name) const { return Find<RuneSlotWidget>(name); }
    static bool Shown(const Ref<RuneSlotWidget>& slot) { return slot->GetSceneObject()->IsActiveSelf(); }

    /// Opens the merging screen on the game's recipes and one mergeable stack of three Common runes of the first
    /// definition, whose tiles are "Rune1_Common_1" to "Rune1_Common_3".
    Ref<RefusingRunes> OpenWithAStackOfThreeRunes() {
        RegisterGameNotifications();
        const auto settings = GameRecipes();
        tables.Add<RuneSettingsDefinition>(1, "RuneSettings")->MergeRecipes = settings->MergeRecipes;
        const auto runes = Make<RefusingRunes>(settings);
        runes->stacks = {Stack(11, 1, ItemTier::Common, 3)};
        runes->mergeables.TryAdd(11, runes->stacks.front());
        CommonLocator::Register<IRuneManagementApi>(Ref<IRuneManagementApi>(runes));
        Open("RuneMergingState");
        return runes;
    }

    AppServices services;
    TestTables tables;
};

// The recipes of Epic and Legendary take three and four food runes: their merge shows its own food in the pair of
// food slots, where the slots kept the runes of the merge before.
TEST_F(RuneMergeProgress, AMergeOfMoreThanTwoFoodRunesShowsItsOwnFood) {
    const auto panel = Show("RuneMergeProgress")->GetComponent<MergeRuneProgressPanel>();
    const auto content = tables.Content;
    Await(panel->RunSequence(content->Find<RuneDefinition>(1), ItemTier::Common, ItemTier::Uncommon, 1));
    EXPECT_TRUE(Shown(Slot("Food")));
    EXPECT_FALSE(Shown(Slot("FoodLeft")));

    Await(panel->RunSequence(content->Find<RuneDefinition>(2), ItemTier::Epic, ItemTier::Legendary, 3));
    EXPECT_FALSE(Shown(Slot("Food"))) << "The single slot of the merge before";
    for (const auto name : {"FoodLeft", "FoodRight"}) {
        const auto slot = Slot(name);
        ASSERT_TRUE(Shown(slot)) << name;
        ASSERT_TRUE(slot->Item);
        EXPECT_EQ(slot->Item->Rune->Definition.DefinitionId, 2) << name;
        EXPECT_EQ(slot->Item->Rune->Tier, ItemTier::Epic) << name;
    }
    EXPECT_EQ(Slot("New")->Item->Rune->Tier, ItemTier::Legendary);
}

// In Arabic the back arrow stands at the top right, beyond the title, and points there.
TEST_F(RuneMergeProgress, InArabicTheBackArrowStandsAtTheTopRight) {
    RegisterGameNotifications();
    services.Texts->SelectUserLanguage(3).Wait();
    const auto view = Show("RuneMergingView");
    view->SetActive(true);
    StepSeconds(0.2f);
    const auto part = [&](std::string_view path) { return RectTransform::Of(*view->GetTransform()->Find(path)); };
    EXPECT_GT(part("BackSide/Back")->GetScreenRect().x, part("Title")->GetScreenRect().Center().x);
    const auto arrow = part("BackSide/Back/Icon")->GetWorldCorners();
    EXPECT_GT(arrow[0].x, arrow[3].x) << "The arrow points to the right";
}

// Both merge screens: the bonus that the merge unlocks is the last line of the merge panel, clear of the food slots and
// of the panel's edge; and the merge that plays over the screen is told on a card that hides the texts beneath, the
// prompt and the name, while its own texts all lie on it.
TEST_F(RuneMergeProgress, TheMergeScreensKeepTheBonusInsideThePanelAndTellTheMergeOnACard) {
    RegisterGameNotifications();
    RegisterGearManagementScreen();
    RegisterGearMergingScreen();
    struct Screen {
        std::string view;
        std::vector<std::string> food;
        std::vector<std::string> hidden;  // Texts of the screen that the card covers.
    };
    for (const Screen& screen :
         {Screen{"RuneMergingView", {"Merge/Food/First", "Merge/Food/Second"}, {"Merge/Choose", "Merge/Name"}},
          Screen{"GearMergingView",
                 {"Merge/Food/First", "Merge/Food/Second"},
                 {"Merge/Choose", "Merge/Name", "Merge/Rarity"}}}) {
        SCOPED_TRACE(screen.view);
        const auto view = Show(screen.view);
        view->SetActive(true);
        const auto part = [&](std::string_view path) { return view->GetTransform()->Find(path); };
        const auto rect = [&](std::string_view path) { return RectTransform::Of(*part(path))->GetScreenRect(); };
        const auto within = [](Rect inner, Rect outer) { return outer.Intersection(inner) == inner; };
        part("Merge/Preview")->GetSceneObject()->SetActive(true);
        for (const auto& slot : screen.food) part(slot)->GetSceneObject()->SetActive(true);
        part("Merge/Preview/Bonus/Text")->GetComponent<Label>()->SetText("+3% damage reduction");
        StepSeconds(0.2f);

        const Rect panel = rect("Merge");
        // In units of the reference layout, where the panel is 1000 wide: its outline and lighter edge take some 13 of
        // them on every side, and its lip and shadow some 24 more at the foot.
        const float unit = panel.width / 1000;
        const Rect inside{panel.x + 20 * unit, panel.y + 30 * unit, panel.width - 40 * unit, panel.height - 50 * unit};
        const Rect bonus = rect("Merge/Preview/Bonus/Text");
        EXPECT_TRUE(within(bonus, inside)) << "The bonus line reaches the panel's edge";
        for (const auto& slot : screen.food) EXPECT_FALSE(bonus.Overlaps(rect(slot))) << slot;

        part("Progress/Content")->GetSceneObject()->SetActive(true);
        for (const auto sequence : {"Progress/Content/Single", "Progress/Content/Mass"}) {
            part(sequence)->GetSceneObject()->SetActive(true);
            StepSeconds(0.1f);
            const Rect card = rect("Progress/Content/Card");
            for (const auto& text : screen.hidden) {
                EXPECT_TRUE(within(rect(text), card)) << sequence << ": " << text << " shows beside the card";
            }
            for (const auto& label : part(sequence)->GetSceneObject()->FindAllInChildren<Label>()) {
                const Rect shown = RectTransform::Of(*label->GetSceneObject())->GetScreenRect();
                EXPECT_TRUE(within(shown, card)) << sequence << ": " << label->GetSceneObject()->GetName();
            }
            part(sequence)->GetSceneObject()->SetActive(false);
        }
        Destroy(view);
        Step();
    }
}

// A refused merge and a refused merge-all are logged under the handler that the button reached, with the server's
// reason, and the screen keeps what the player had chosen: the kept rune, its food and the ready merge button.
TEST_F(RuneMergeProgress, ARefusedMergeIsReportedAndKeepsTheChosenRunes) {
    const auto runes = OpenWithAStackOfThreeRunes();
    runes->reason = "Not enough runes";
    for (const auto rune : {"Rune1_Common_1", "Rune1_Common_2", "Rune1_Common_3"}) TapAndSettle(rune);
    const auto view = Showing<RuneMergingView>();
    ASSERT_FALSE(view->MergeButton->LooksDisabled()) << "The merge is ready";

    struct Case {
        std::string button;
        std::string logged;
    };
    for (const Case& test :
         {Case{"MergeButton", "RuneMergingState::MergeRune: Failed MergeRune request with reason: Not enough runes"},
          Case{"MergeAll", "RuneMergingState::MassMergeRunes: Failed mass merge: Not enough runes"}}) {
        SCOPED_TRACE(test.button);
        const int before = runes->requests;
        TapAndSettle(test.button);
        EXPECT_EQ(runes->requests, before + 1);
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1U) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(test.logged), std::string::npos) << errors[0];
        ASSERT_TRUE(view->SelectedSlot->Item);
        EXPECT_EQ(view->SelectedSlot->Item->Rune, runes->stacks.front());
        EXPECT_TRUE(view->FoodSlots[0]->Filled && view->FoodSlots[1]->Filled);
        EXPECT_FALSE(view->MergeButton->LooksDisabled());
    }
}

// A finger's double tap on a rune keeps it: the list then shows the kept rune first and the others after it, so that by
// the second touch the tile under the finger shows another rune of the stack, which it leaves alone.
TEST_F(RuneMergeProgress, ADoubleTapOnARuneToKeepKeepsItAndFeedsItNothing) {
    OpenWithAStackOfThreeRunes();
    DoubleTap("Rune1_Common_3");
    Settle();
    const auto view = Showing<RuneMergingView>();
    ASSERT_TRUE(view->SelectedSlot->Item);
    EXPECT_EQ(view->SelectedSlot->Item->VirtualId, 3);
    EXPECT_FALSE(view->FoodSlots[0]->Filled) << "The second touch fed it the rune that came under the finger";
}

}  // namespace
}  // namespace Tarnwick
