/*
 * Tests the rune book's screens on laid-out views, with definitions and bonuses set by hand. The
 * fixture registers the widgets, the notifications and the screen, and puts a fake elemental
 * manager into CommonLocator; a test changes that fake's fields and then awaits a panel's Refresh
 * to see the new state. Rune definitions go into the test tables, and the runes point to them by
 * id. The tests cover the portraits, the battle bonuses, the right-to-left layout, the choice of
 * runes for a slot and the tier lines of a rune's detail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "platform/toolkit/RectTransform.h"

#include "framework/core/CommonLocator.h"
#include "game/elemental/ElementalManager.h"
#include "game/formatting/FormattingManager.h"
#include "game/notifications/Module.h"
#include "game/widgets/Module.h"
#include "game/widgets/TierBonusLabelWidget.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "screens/rune_management/RuneDialogs.h"
#include "screens/rune_management/RuneManagementState.h"
#include "services/texts/LocalizationExtensions.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;

/// The minion that each family fields, as a test sets it.
class SetElements final : public IElementalManager {
public:
    // Hands out the field as it stands at the call, so a change made by a test reaches a panel at
    // its next refresh.
    OrderedMap<int64_t, Ref<IMinionDefinition>> GetMinionFamilySelections() override { return selections; }
    RuneBonusInfo GetRuneBonusInfo() override { return info; }
    Task<> Load() override { co_return; }

    OrderedMap<int64_t, Ref<IMinionDefinition>> selections;
    RuneBonusInfo info;
};

// The portrait is the key that an entry is laid out with, while the icon is the asset expected to
// be loaded for the minion; keeping the two apart lets a test tell a laid-out picture from a
// loaded one.
Ref<MinionDefinition> Minion(std::string portrait, std::string icon, EntityElement element) {
    const auto minion = Make<MinionDefinition>();
    minion->MinionPortrait = Asset2DKeyDefinition(std::move(portrait));
    minion->MinionIcon = Asset2DKeyDefinition(std::move(icon));
    minion->Element = element;
    return minion;
}

class RuneBook : public UiTest {
protected:
    RuneBook() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterRuneManagementScreen();
        CommonLocator::Register<IElementalManager>(Ref<IElementalManager>(elemental));
    }

    // Makes a stack of a single rune. It names its definition by id only, so a test that needs the
    // family, name or bonuses adds a RuneDefinition of the same id to the tables.
    Ref<Rune> Stack(int64_t id, int64_t definition, ItemTier tier) {
        const auto rune = Make<Rune>();
        rune->Id = id;
        rune->Definition = Selection<IRuneDefinition>(definition);
        rune->Tier = tier;
        rune->Amount = 1;
        return rune;
    }

    AppServices services;
    TestTables tables;
    Ref<SetElements> elemental = Make<SetElements>();
};

// An entry that showed another minion since it was laid out is redrawn when its laid-out minion returns.
TEST_F(RuneBook, APortraitFollowsTheMinionItShowsNow) {
    // The entry is laid out with the key Skull, the same portrait that the first minion below
    // carries, so the first refresh finds the picture already right.
    const auto panel = ShowYaml(R"(
Portraits:
  MinionPortraitsPanel: {MinionImages: [{minionFamily: 1, element: Entry, CurrentPortraitKey: Skull}]}
  /Entry:
    RectTransform: {}
    MinionElementIconWidget: {uiSettings: GearLooks, minionIcon: Icon, elementIcon: Badge}
    /Icon(LoadedIcon): {}
    /Badge(Icon): {}
)")
                           ->GetComponent<MinionPortraitsPanel>();
    const auto icon = Find<UIAddressableImage>("Icon");
    const auto laidOut = Minion("Skull", "Model:Skeleton", EntityElement::Skeletal);
    const auto other = Minion("Ghost", "Model:Wraith", EntityElement::Spectral);
    // The order matters: the first pass loads nothing, the second loads the Wraith, and the third
    // must load the Skeleton although its portrait equals the laid-out key. Comparing with the
    // laid-out key alone would leave the Wraith standing.
    for (const auto& [minion, shown] :
         {std::pair{laidOut, ""}, std::pair{other, "Model:Wraith"}, std::pair{laidOut, "Model:Skeleton"}}) {
        // Each pass uses the same family key, 1, so the previous minion is taken out before the
        // next goes in.
        elemental->selections.clear();
        elemental->selections.TryAdd(1, minion);
        Await(panel->Refresh());
        if (*shown) {
            EXPECT_TRUE(icon->IsSameAssetKeyLoaded(shown)) << shown;
        } else {
            EXPECT_FALSE(icon->GetSprite()) << "The laid-out minion is left as laid out";
        }
    }
}

// The bonus panel shows one minion's extra damage on each widget in slot order, "+20 %" in the fixed pattern, and hides
// the widgets left over; the damage reduction and the three advantages follow the language, signed unless zero. The
// advantages are the element triangle's own with the runes' on top, +25% with no rune worn, so the heading names the
// strength in battle, not what the runes give.
TEST_F(RuneBook, TheBonusPanelShowsTheArmysStrengthInBattle) {
    // The percentages come from the real formatting manager, which is initialised and loaded
    // before the view is shown and its panel refreshed.
    RegisterTypes<FormattingManager>();
    const auto formatting = NewComponent<FormattingManager>();
    Await(formatting->Initialize());
    Await(formatting->Load());
    const auto view = Show("RuneManagementView")->GetComponent<RuneManagementView>();
    const auto text = [&](std::string_view path) {
        return view->GetTransform()->Find(path)->GetSceneObject()->GetComponent<Label>()->GetPlainText();
    };
    // Listed in slot order, because the loop below matches a widget's index with the index of its
    // bonus text.
    const std::string_view widgets[] = {"Bonuses/Minions/First", "Bonuses/Minions/Second", "Bonuses/Minions/Third",
                                        "Bonuses/Minions/Fourth"};
    struct Case {
        std::vector<std::pair<Ref<MinionDefinition>, float>> minions;
        float reduction;
        float skeletal;
        std::vector<std::string> bonusTexts;  // One for each widget shown.
        std::string reductionText;
        std::string skeletalText;
    };
    // The first and last cases are equal on purpose: after two minions have been shown, the empty
    // case must hide their widgets again and bring the values back to 0% and +25%.
    const Case cases[] = {
        {{}, 0, 0.25f, {}, "0%", "+25%"},
        {{{Minion("Skull", "Model:Skeleton", EntityElement::Skeletal), 0.2f},
          {Minion("Ghost", "Model:Wraith", EntityElement::Spectral), 0.15f}},
         0.05f,
         0.35f,
         {"+20 %", "+15 %"},
         "+5%",
         "+35%"},
        {{}, 0, 0.25f, {}, "0%", "+25%"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reductionText + " " + test.skeletalText);
        // Starts each case from an empty record, so that no minion or modifier of the case before
        // is carried over.
        elemental->info = {};
        for (const auto& [minion, bonus] : test.minions) elemental->info.MinionBonuses.TryAdd(minion, bonus);
        elemental->info.PlayerDamageReduction = test.reduction;
        elemental->info.ElementModifiers.TryAdd(EntityElement::Skeletal, test.skeletal);
        // Spectral and Demonic keep the same modifiers in every case, 0.25 and -0.2, hence the
        // fixed +25% and -20% below.
        elemental->info.ElementModifiers.TryAdd(EntityElement::Spectral, 0.25f);
        elemental->info.ElementModifiers.TryAdd(EntityElement::Demonic, -0.2f);
        Await(view->RuneBonusPanel->Refresh());
        for (size_t i = 0; i < std::size(widgets); ++i) {
            // With two bonus texts, the indices 0 and 1 are shown and 2 and 3 hidden; with none,
            // all four are hidden.
            const bool shown = i < test.bonusTexts.size();
            const auto block = view->GetTransform()->Find(std::string(widgets[i]) + "/Block")->GetSceneObject();
            EXPECT_EQ(block->IsActiveSelf(), shown) << widgets[i];
            if (shown) EXPECT_EQ(text(std::string(widgets[i]) + "/Block/Bonus"), test.bonusTexts[i]);
        }
        EXPECT_EQ(text("Bonuses/Stats/Reduction/Value"), test.reductionText);
        EXPECT_EQ(text("Bonuses/Stats/Skeletal/Value"), test.skeletalText);
        EXPECT_EQ(text("Bonuses/Stats/Spectral/Value"), "+25%");
        EXPECT_EQ(text("Bonuses/Stats/Demonic/Value"), "-20%");
    }
    view->GetSceneObject()->SetActive(true);
    StepSeconds(0.2f);
    EXPECT_EQ(text("Bonuses/Caption"), "Strength in battle");
    EXPECT_EQ(text("Bonuses/Stats/Reduction/Caption"), "Damage reduction") << "A reduction of 5% reads +5%";
}

// In Arabic the book reads from the right: its slots, its army, its stats, each stat's icon before its name, and the
// actions under it.
TEST_F(RuneBook, InArabicTheBookReadsFromTheRight) {
    // The language is chosen, and waited for, before the view is shown, so the view is built with
    // Arabic already selected.
    services.Texts->SelectUserLanguage(3).Wait();
    const auto view = Show("RuneManagementView");
    view->SetActive(true);
    StepSeconds(0.2f);
    const auto x = [&](std::string_view path) {
        return RectTransform::Of(*view->GetTransform()->Find(path))->GetScreenRect().Center().x;
    };
    // Each row is written in reading order, so in Arabic the centres must run from right to left.
    const std::vector<std::vector<std::string_view>> rows{
        {"Book/Slots/First", "Book/Slots/Second", "Book/Slots/Third", "Book/Slots/Fourth"},
        {"Army/Portraits/Horde", "Army/Portraits/Ghosts"},
        {"Bonuses/Stats/Reduction", "Bonuses/Stats/Skeletal"},
        {"Bonuses/Stats/Reduction/Icon", "Bonuses/Stats/Reduction/Caption", "Bonuses/Stats/Reduction/Value"},
        {"Actions/Merge", "Actions/Gear", "Actions/Skins"}};
    for (const auto& row : rows) {
        // Compares neighbours, so a row of four gives three checks. The comparison is strict: two
        // parts on the same centre fail.
        for (size_t i = 1; i < row.size(); ++i) EXPECT_GT(x(row[i - 1]), x(row[i])) << row[i];
    }
}

// Best tier first, then by family; the slot's own rune on top; none of a family worn in another slot.
TEST_F(RuneBook, TheSelectionOffersTheRunesThatMayFillTheSlot) {
    // Pairs of definition id and minion family: the runes of definitions 1 to 4 belong to the
    // families 5, 9, 2 and 7.
    for (const auto& [id, family] : {std::pair{1, 5}, std::pair{2, 9}, std::pair{3, 2}, std::pair{4, 7}}) {
        tables.Add<RuneDefinition>(id, "Rune" + std::to_string(id))->MinionFamily =
            Selection<IMinionFamilyDefinition>(family);
    }
    const auto rare5 = Stack(10, 1, ItemTier::Rare);
    const auto epic9 = Stack(11, 2, ItemTier::Epic);
    const auto epic2 = Stack(12, 3, ItemTier::Epic);
    // Perfect is the best tier here, so this rune would head the list if the family worn in
    // another slot weren't left out.
    const auto worn7 = Stack(13, 4, ItemTier::Perfect);
    const std::vector<Ref<IRune>> all{rare5, epic9, epic2, worn7};
    const auto order = [](const std::vector<RuneSelectionDialog::Candidate>& candidates) {
        std::vector<int64_t> ids;
        for (const auto& [rune, definition] : candidates) ids.push_back(rune->Id);
        return ids;
    };
    EXPECT_THAT(order(RuneSelectionDialog::Candidates(all, {nullptr, worn7, nullptr, nullptr}, 0)),
                ElementsAre(12, 11, 10))
        << "Epic of family 2, Epic of family 9, Rare of family 5; family 7 is worn in another slot";
    // The sorted order is 12, 11, 10. Swapping the own rune 10 with the first gives 10, 11, 12,
    // whereas moving it to the front and shifting the rest would give 10, 12, 11.
    EXPECT_THAT(order(RuneSelectionDialog::Candidates(all, {rare5, worn7, nullptr, nullptr}, 0)),
                ElementsAre(10, 11, 12))
        << "The slot's own rune swaps with the first";
}

// The detail has a line for every tier that a rune can reach: an Uncommon rune finds its own tier among them. It has
// reached the bonus of Common, in green, and not those above; a tier without a bonus of its own says so.
TEST_F(RuneBook, TheDetailShowsEveryTierOfTheRuneAndTheBonusesItHasReached) {
    const auto settings = tables.Add<RuneSettingsDefinition>(1, "Runes");
    // Five recipes, each starting where the one before ends, link six tiers from Common to
    // Perfect; that is where the six expected lines come from.
    for (const auto& [from, to] :
         {std::pair{ItemTier::Common, ItemTier::Uncommon}, std::pair{ItemTier::Uncommon, ItemTier::Rare},
          std::pair{ItemTier::Rare, ItemTier::Epic}, std::pair{ItemTier::Epic, ItemTier::Legendary},
          std::pair{ItemTier::Legendary, ItemTier::Perfect}}) {
        const auto recipe = Make<RuneMergeRecipe>();
        recipe->Tier = from;
        recipe->NewTier = to;
        settings->MergeRecipes.push_back(recipe);
    }
    const auto definition = tables.Add<RuneDefinition>(1, "Horde_Rune");
    definition->DisplayName = "Rune/Name/Horde_Rune";
    definition->Icon = Asset2DKeyDefinition("Rune_Horde");
    // Uncommon, Legendary and Perfect get no bonus of their own, so their lines must carry the
    // text for no new bonus.
    for (const auto& [tier, percents] :
         {std::pair{ItemTier::Common, 5.f}, std::pair{ItemTier::Rare, 7.f}, std::pair{ItemTier::Epic, 9.f}}) {
        const auto bonus = Make<ElementalBonus>();
        bonus->Element = EntityElement::Skeletal;
        bonus->BonusPercents = percents;
        definition->Bonuses.push_back({tier, bonus});
    }
    const auto dialog = Show("RuneDetailDialog")->GetComponent<RuneDetailDialog>();
    // The rune is Uncommon, one step above the lowest tier, so the dialog has a reached tier with
    // a bonus, a reached one without, and tiers still ahead.
    Await(dialog->Show(Make<RuneDetailDialog::Data>(RuneInSlot{Stack(7, 1, ItemTier::Uncommon), 0}, nullptr, nullptr)));
    struct Line {
        ItemTier Tier;
        bool Unlocked;
        std::string Text;
    };
    std::vector<Line> shown;
    for (const auto& widget : dialog->GetSceneObject()->FindAllInChildren<TierBonusLabelWidget>()) {
        // Reads the text with its markup, since the green colour tag is part of what is checked.
        const auto text = widget->GetTransform()->Find("Bonus")->GetSceneObject()->GetComponent<Label>()->GetText();
        // A widget whose unlocked state was never set counts as locked.
        shown.push_back({widget->ItemTier, widget->IsUnlocked().value_or(false), text});
    }
    const std::string none = LocalizationExtensions::ToLocalized(RuneDetailDialog::NO_NEW_BONUS_TEXT_ID);
    // Green needs both an unlocked tier and a bonus: Common has both, Uncommon is unlocked without
    // a bonus, and Rare has a bonus but is still locked.
    const struct {
        ItemTier Tier;
        bool Unlocked;
        bool Green;
        bool Bonus;
    } expected[] = {{ItemTier::Common, true, true, true},       {ItemTier::Uncommon, true, false, false},
                    {ItemTier::Rare, false, false, true},       {ItemTier::Epic, false, false, true},
                    {ItemTier::Legendary, false, false, false}, {ItemTier::Perfect, false, false, false}};
    // Stops the test on a wrong number of lines, because the loop below indexes both lists by the
    // same counter.
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].Tier, expected[i].Tier) << i;
        EXPECT_EQ(shown[i].Unlocked, expected[i].Unlocked) << i;
        EXPECT_EQ(shown[i].Text.find("<color=green>") != std::string::npos, expected[i].Green) << shown[i].Text;
        EXPECT_EQ(shown[i].Text == none, !expected[i].Bonus) << shown[i].Text;
    }
    Screenshot("rune_detail_tiers");
}

}  // namespace
}  // namespace Tarnwick
