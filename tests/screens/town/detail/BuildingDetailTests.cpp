/*
 * Checks the building detail window with its level track, upgrade button and level dialog, and the
 * town's progress slider and building tags. The BuildingDetail fixture fills the tables; its Model
 * makes a server record and a building model that share one entity, and OpenWindow hands the
 * models to the window. A test can therefore raise a level in the record and see the model follow,
 * while a level-up started by a click waits until buildings->gate is answered. The plain TEST
 * cases call static functions on tables of their own, with no window. TownWidgets and
 * BuildingWidgets add a small YAML scene to the fixture to try a single widget.
 */
#include <gtest/gtest.h>

#include "battle/windows/Module.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"
#include "screens/town/BuildingModel.h"
#include "screens/town/detail/BattleBonusBuildingView.h"
#include "screens/town/detail/BuildButtonSetter.h"
#include "screens/town/detail/BuildingDetailWindow.h"
#include "screens/town/detail/BuildingLevelDetailDialog.h"
#include "screens/town/detail/BuildingLevelWidgets.h"
#include "screens/town/detail/BuildingWidget.h"
#include "screens/town/detail/LevelUnlockComponents.h"
#include "services/toasts/IToastManager.h"
#include "support/app_services/AppServices.h"
#include "support/buildings/GatedBuildingApi.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/formatting/StartFormatting.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/tutorial/PointerModule.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;
constexpr int64_t Forge = 10;
constexpr int64_t Patrol = 11;
// Abilities and trees, as the game's tables name them.
constexpr int64_t Strength = 101;
constexpr int64_t Pair = 102;
constexpr int64_t Unlock = 103;
constexpr int64_t Skeletal = 104;
constexpr int64_t Demonic = 105;
// Belongs to no tree, neither in a definition nor in the service's map from abilities to trees.
constexpr int64_t Orphan = 106;
constexpr int64_t Giants = 201;
// Has an ability in each of its three lists, where the Giants tree has no skeletal one.
constexpr int64_t Mixed = 202;

class Toasts final : public IToastManager {
public:
    void ShowToast(std::string message, ToastType, bool) override { shown.push_back(std::move(message)); }
    std::vector<std::string> shown;
};

// Builds what one level grants. The ids are taken as they are, without a lookup, so a test can
// pass one such as 999 that no table holds.
LevelUpBattleRewards Rewards(std::vector<int64_t> trees, std::vector<int64_t> abilities, int bonuses = 0) {
    LevelUpBattleRewards rewards;
    for (const int64_t tree : trees) rewards.AbilityTrees.emplace_back(tree);
    for (const int64_t ability : abilities) rewards.Abilities.emplace_back(ability);
    for (int i = 0; i < bonuses; ++i) {
        const auto bonus = Make<HealthBonus>();
        // Two bonuses give 10 and 20 percent, so their rows can be told apart by their texts.
        bonus->BonusPercents = 10.0f * static_cast<float>(i + 1);
        // Only the first bonus has an icon key; the ones after it go without.
        rewards.Bonuses.push_back({.IconKey = i == 0 ? "Stat_Health" : "", .Bonus = bonus});
    }
    return rewards;
}

class BuildingDetail : public UiTest {
protected:
    BuildingDetail() {
        RegisterGameWidgets();
        RegisterBattleWindowParts();
        RegisterBuildingDetail();
        StartFormatting();
        tables.Add<CurrencyDefinition>(Gold, "Gold")->Asset2DKey = "Coin";
        tables.Add<CurrencyDefinition>(Gems, "Gems")->Asset2DKey = "Gem";
        // Forms the text keys from the name and returns the row, so that a caller can add stats to
        // it. Strength and Orphan are given the same name and so share their texts; tell them
        // apart by id.
        const auto ability = [this](int64_t id, std::string name, std::string icon, AbilityRarity rarity) {
            const auto row = tables.Add<AbilityDefinition>(id, name);
            row->DisplayName = "Ability/Name/" + name;
            row->Description = "Ability/Description/" + name;
            row->Icon = icon;
            row->Rarity = rarity;
            return row;
        };
        ability(Strength, "Giants_Strength", "Model:BoneGiant", AbilityRarity::Rare);
        const auto pair = ability(Pair, "Giants_Pair", "Model:BoneGiant", AbilityRarity::Legendary);
        pair->StatsText = "Ability/Stat/Minions";
        pair->StatsValue = "Ability/Value/PlusOne";
        ability(Unlock, "Giants_Unlock", "Model:BoneGiant", AbilityRarity::Evolution);
        ability(Skeletal, "Giants_Toughness", "Model:Skeleton", AbilityRarity::Common);
        ability(Demonic, "Giants_Quake", "Upgrade_Blast", AbilityRarity::Epic);
        ability(Orphan, "Giants_Strength", "Model:BoneGiant", AbilityRarity::Common);
        const auto giants = tables.Add<AbilityTreeDefinition>(Giants, "Giants_Tree");
        giants->DemonicAbilities = {Unlock};
        giants->Abilities = {Strength, Pair};
        const auto mixed = tables.Add<AbilityTreeDefinition>(Mixed, "Mixed_Tree");
        mixed->DemonicAbilities = {Demonic};
        mixed->SkeletalAbilities = {Skeletal};
        mixed->Abilities = {Strength};
        // The service looks trees up by ability in this map, which is filled by hand. An ability
        // added to a tree above needs its entry here too.
        buildings->trees.Add(Strength, giants);
        buildings->trees.Add(Pair, giants);
        buildings->trees.Add(Unlock, giants);
        buildings->trees.Add(Demonic, mixed);
        buildings->trees.Add(Skeletal, mixed);

        // 500 at level 0, then 1000, 2000, 4000 and 8000.
        const auto formula = Make<ScalingFormulaAddition>();
        // Each Addition goes on top of the base price of 500 from the threshold at the same index:
        // level 2 costs 500 + 1500 = 2000, level 3 costs 500 + 3500 = 4000. The two lists must
        // keep the same length.
        formula->LevelThresholds = {0, 1, 2, 3, 4};
        formula->Addition = {0, 500, 1500, 3500, 7500};
        tables.Add<ScalableDefinition>(1, "Doubling")->ScalingFormula = formula;
        forge = tables.Add<BuildingDefinition>(Forge, "Building0");
        forge->DisplayName = "Building/Name/BoneForge";
        forge->MaxLevel = 5;
        forge->Price = {MakeTransaction(Gold, 500)};
        forge->PriceScalableDefinition = 1;
        const auto type = Make<BattleBonusBuilding>();
        // The index is the level, with an empty entry for level 0. Level 2 grants a single ability
        // and level 3 a whole tree, so tests can pick a level by the kind of row they need; levels
        // 1 to 5 each bring at least one bonus.
        type->LevelUpRewards = {Rewards({}, {}),          Rewards({}, {}, 1),     Rewards({}, {Strength}, 1),
                                Rewards({Giants}, {}, 1), Rewards({}, {Pair}, 1), Rewards({Mixed}, {}, 2)};
        forge->BuildingType = type;
        const auto patrol = tables.Add<BuildingDefinition>(Patrol, "Feature_GravePatrol");
        patrol->DisplayName = "Building/Name/GravePatrol";
        patrol->MaxLevel = 1;
        // Without scaling the patrol's price stays at 800.
        patrol->Price = {MakeTransaction(Gold, 800)};
        patrol->BuildingType = Make<FeatureBuilding>();

        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
        CommonLocator::Register<IBuildingApi>(Ref<IBuildingApi>(buildings));
        CommonLocator::Register<IToastManager>(Ref<IToastManager>(toasts));
        CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    }

    // Registers the building twice, as a record with the service and as a model for the window.
    // Both hold the same entity, so a new LevelState in the record shows in model->Level() at
    // once. A test that makes the same id again clears both maps first.
    Ref<BuildingModel> Model(int64_t id, int32_t level, bool unlocked = true) {
        const auto entity = Make<BuildingEntity>();
        entity->Definition = id;
        entity->LevelState = level;
        buildings->all.Add(id, entity);
        const auto model = Make<BuildingModel>();
        model->Definition = tables.Content->Find<BuildingDefinition>(id);
        model->Entity = entity;
        model->IsUnlocked = unlocked;
        models.Add(id, model);
        return model;
    }

    // The window is given the models made so far, so a test makes all that it needs before this
    // call.
    void OpenWindow(const Ref<BuildingModel>& building) {
        OpenBuildingDetailEvent event;
        event.BuildingModels = models;
        event.Building = building;
        Open("BuildingDetailWindow", Boxed(event));
        StepSeconds(0.5f);
    }

    Ref<BuildingDetailWindowView> View() const { return Showing<BuildingDetailWindowView>(); }
    // Index 0 is level 1, because level 0 has no widget: level n is found at n - 1.
    std::vector<Ref<ABuildingLevelWidget>> Levels() const {
        return View()->BattleBonusBuildingView->ProgressRewards->Widgets();
    }
    // Inactive widgets are passed over, so the length of the result also tells how many levels the
    // track shows.
    std::vector<bool> Reached() const {
        std::vector<bool> reached;
        for (const auto& widget : Levels()) {
            if (widget->GetSceneObject()->IsActiveSelf()) reached.push_back(widget->IsUnlocked);
        }
        return reached;
    }
    Ref<UIPriceButton> Upgrade() const { return View()->BattleBonusBuildingView->UpgradeButton->BuildButton; }

    AppServices services;
    // Built from services.Languages, so it must stay below services.
    TestTables tables{services.Languages};
    // Tests change what it holds through wallet->held, before the window opens.
    Ref<BlankCurrencyApi> wallet = PriceCheckingWallet(5000);
    Ref<GatedBuildingApi> buildings = Make<GatedBuildingApi>();
    Ref<Toasts> toasts = Make<Toasts>();
    Ref<BuildingDefinition> forge;
    BuildingModelMap models;
};

TEST_F(BuildingDetail, TheWindowShowsTheBuildingItsLevelsReachedAndTheNextPrice) {
    // Made before the window opens and locked, to be among the models without being the building
    // shown.
    Model(Patrol, 0, false);
    OpenWindow(Model(Forge, 2));
    EXPECT_EQ(View()->LevelText->GetText(), "2");
    EXPECT_TRUE(IsShowing("Bone Forge"));
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, false, false, false}))
        << "Levels 1 to 5; level 0 is not listed";
    // The price is that of the step from level 2 to 3: 500 + 1500.
    EXPECT_EQ(Upgrade()->AmountText()->GetText(), "2,000") << "500 doubled at each of the two levels";
    EXPECT_FALSE(Upgrade()->LooksDisabled());
    EXPECT_TRUE(IsShowing("+10% Health")) << "A bonus row of the track";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("building_detail");
}

TEST_F(BuildingDetail, TheTrackOpensOnTheLevelReachedWhollyInViewWithNoLevelCutAtTheTop) {
    constexpr int64_t Arabic = 3;
    // Two levels in one language and one in Arabic, so that the scroll position is also checked
    // with the mirrored layout.
    for (const auto& [language, level] : {std::pair<int64_t, int32_t>{1, 2}, {1, 3}, {Arabic, 3}}) {
        SCOPED_TRACE(::testing::Message() << "language " << language << ", level " << level);
        // The language is chosen before the window opens, and waiting here ensures that its texts
        // are there when the labels are filled.
        services.Texts->SelectUserLanguage(language).Wait();
        // The first pass makes the model. Later passes find it and raise its record, so that the
        // window opens again on the same building at another level.
        if (const auto model = models.Find(Forge)) {
            (*buildings->all.Find(Forge))->LevelState = level;
            OpenWindow(*model);
        } else {
            OpenWindow(Model(Forge, level));
        }
        const Rect viewport = View()->BattleBonusBuildingView->ScrollRect->GetViewport()->GetScreenRect();
        const float top = viewport.y + viewport.height;
        const Rect reached = Cast<RectTransform>(Levels()[level - 1]->GetTransform())->GetScreenRect();
        // Half a pixel is allowed for rounding.
        EXPECT_GE(reached.y, viewport.y - 0.5f) << "The level reached is wholly in view";
        EXPECT_LE(reached.y + reached.height, top + 0.5f);
        for (const auto& widget : Levels()) {
            const Rect row = Cast<RectTransform>(widget->GetTransform())->GetScreenRect();
            // A row is cut when it begins below the top edge and ends above it. With the edge at
            // 600, a row from 560 to 640 is cut, while one from 600 to 680 lies wholly outside and
            // is fine.
            EXPECT_FALSE(row.y < top - 0.5f && row.y + row.height > top + 0.5f) << "A level is cut at the top edge";
        }
        // The window is closed so that the next pass opens it anew and the track has to find its
        // place again.
        View()->CloseButton->Click();
        Settle();
    }
}

TEST_F(BuildingDetail, ALevelsButtonOpensItsDialogWithARowForEachTreeAbilityAndBonus) {
    OpenWindow(Model(Forge, 1));
    // Level 5 grants the Mixed tree and two bonuses, so its dialog has rows of more than one kind.
    const auto fifth = As<BuildingLevelWidget>(Levels()[4]);
    ASSERT_TRUE(fifth);
    fifth->LevelDetailButton->Click();
    Settle();
    StepSeconds(0.5f);
    EXPECT_TRUE(IsShowing("Level 5 Rewards"));
    const auto dialog = Showing<DetailedBuildingLevelWidget>();
    ASSERT_TRUE(dialog);
    // The forge is at level 1, so this flag does not mean that level 5 is reached; the dialog sets
    // it to keep its rows from being greyed.
    EXPECT_TRUE(dialog->IsUnlocked) << "The dialog shows a level it has not reached in full";
    EXPECT_TRUE(IsShowing("+10% Health"));
    EXPECT_TRUE(IsShowing("+20% Health"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("building_level_dialog");
    Tap("CloseLevel");
    StepSeconds(0.5f);
    EXPECT_FALSE(IsShowing("Level 5 Rewards"));
}

TEST(BuildingLevelRows, TreesThenAbilitiesThenBonusesEachWithItsOwnIconsAndTexts) {
    AppServices services;
    TestTables tables{services.Languages};
    const auto ability = [&](int64_t id, std::string icon) {
        const auto row = tables.Add<AbilityDefinition>(id);
        row->Icon = icon;
        row->DisplayName = "Name" + std::to_string(id);
        row->Description = "Description" + std::to_string(id);
        return row;
    };
    ability(Strength, "S");
    // This ability lends its icon to the rows of its tree's other abilities. Its value of 12 must
    // not turn up in their descriptions.
    ability(Skeletal, "K")->StatsValue = "12";
    ability(Demonic, "D");
    const auto stats = ability(Pair, "P");
    stats->StatsText = "Stats";
    stats->StatsValue = "+40%";
    const auto mixed = tables.Add<AbilityTreeDefinition>(Mixed);
    mixed->DemonicAbilities = {Demonic};
    mixed->SkeletalAbilities = {Skeletal};
    mixed->Abilities = {Strength};
    // Here both single abilities belong to the Mixed tree, which has a skeletal ability to show.
    // In the fixture they belong to Giants.
    GatedBuildingApi api;
    api.trees.Add(Strength, mixed);
    api.trees.Add(Pair, mixed);
    FormattingManager formatting;

    // The tree 999 and the ability 999 are in no table and are dropped without a row, so five ids
    // and bonuses become four rows.
    const auto rows =
        DetailedBuildingLevelWidget::Rows(Rewards({Mixed, 999}, {Strength, Pair, 999}, 1), &api, &formatting);
    ASSERT_EQ(rows.size(), 4u) << "Tree, ability, ability, bonus; what resolves to nothing makes no row";
    EXPECT_EQ(rows[0].IconKey, "D") << "The tree shows its demonic ability";
    EXPECT_EQ(rows[0].Name, "Name105");
    EXPECT_FALSE(rows[0].Rarity);
    // The large icon is the skeletal ability of the tree, and the small one is the granted
    // ability's own.
    EXPECT_EQ(rows[1].IconKey, "K") << "A single ability shows its tree's skeletal one";
    EXPECT_EQ(rows[1].SmallIconKey, "S");
    EXPECT_EQ(rows[1].Description, "Description101") << "Without stats text the plain description";
    EXPECT_TRUE(rows[1].Rarity);
    // The stats text and its value are joined with a space and take the place of the plain
    // description.
    EXPECT_EQ(rows[2].Description, "Stats +40%");
    // The game's tables give the value as a text of its own.
    stats->StatsText = "Ability/Stat/Minions";
    stats->StatsValue = "Ability/Value/PlusOne";
    // A new call reads the changed definition. Both keys are translated before they are joined,
    // "Minions" and "+1".
    EXPECT_EQ(DetailedBuildingLevelWidget::Rows(Rewards({}, {Pair}), &api, &formatting)[0].Description, "Minions +1");
    // These are still the rows of the first call, made before the stats changed. A bonus has no
    // name, and its icon key comes straight from the reward.
    EXPECT_EQ(rows[3].Name, "");
    EXPECT_EQ(rows[3].IconKey, "Stat_Health");
    EXPECT_EQ(rows[3].SmallIconKey, "");
    EXPECT_FALSE(rows[3].Rarity);
    EXPECT_FALSE(rows[3].Description.empty());
}

TEST(BuildingLevelRows, ATreeAppearsOnceWithItsAbilitiesAndAnAbilityOutsideEveryTreeHasNoRow) {
    AppServices services;
    TestTables tables{services.Languages};
    for (const int64_t id : {Strength, Pair, Unlock, Orphan}) tables.Add<AbilityDefinition>(id);
    const auto giants = tables.Add<AbilityTreeDefinition>(Giants);
    const auto mixed = tables.Add<AbilityTreeDefinition>(Mixed);
    // Orphan is left out on purpose: an ability that this map does not know cannot be placed in a
    // tree.
    OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> trees;
    trees.Add(Strength, giants);
    trees.Add(Pair, giants);
    trees.Add(Unlock, mixed);

    // Strength and Pair both lead to Giants and share one entry, Orphan leads nowhere, and Mixed
    // gets an entry with no abilities. Giants is also granted whole, but it has its entry already,
    // so two remain.
    const auto entries = BuildingLevelWidget::AbilityEntries(Rewards({Mixed, Giants}, {Strength, Orphan, Pair}), trees);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, giants) << "Trees of single abilities come first, in their order";
    EXPECT_EQ(entries[0].second.size(), 2u) << "The tree granted whole keeps the row with its abilities";
    EXPECT_EQ(entries[1].first, mixed);
    EXPECT_TRUE(entries[1].second.empty());
}

TEST(BuildingLevelRows, ATreeStandsForItselfByItsElementsOnceOrElseByItsFirstAbility) {
    AppServices services;
    TestTables tables{services.Languages};
    for (const int64_t id : {Strength, Pair, Unlock}) tables.Add<AbilityDefinition>(id);
    // The trees are passed in directly and need no table row, but the ability ids in them are
    // looked up, which is why the abilities are added above.
    AbilityTreeDefinition elements;
    elements.DemonicAbilities = {Unlock};
    // Unlock is listed as both demonic and skeletal but counts once, so Unlock and Pair make two
    // icons. Strength from the plain list is not used when there are elements.
    elements.SkeletalAbilities = {Unlock, Pair};
    elements.Abilities = {Strength};
    EXPECT_EQ(AbilityUnlockWidget::TreeIcons(elements).size(), 2u);
    AbilityTreeDefinition plain;
    // Without elements one plain ability stands for the tree. Id 0 leads to no ability and is
    // passed over, so the choice falls on Pair.
    plain.Abilities = {0, Pair, Strength};
    ASSERT_EQ(AbilityUnlockWidget::TreeIcons(plain).size(), 1u);
    EXPECT_EQ(AbilityUnlockWidget::TreeIcons(plain)[0]->Id, Pair);
    EXPECT_TRUE(AbilityUnlockWidget::TreeIcons(AbilityTreeDefinition()).empty());
}

TEST(BuildingTrack, ALevelTakesRoomByWhatItGrantsAndTheTrackStopsAtItsLastLevel) {
    // The result is a function that turns a level into the distance along the track, added up from
    // level 0.
    const auto progress =
        BattleBonusBuildingView::LevelToProgress({Rewards({}, {}), Rewards({Giants}, {Strength}, 1), Rewards({}, {})});
    EXPECT_FLOAT_EQ(progress(0), 0.1f) << "A level without rewards still takes room";
    // The running total: 0.1 from level 0, then 0.1 for level 1 itself and 1 each for its tree,
    // its ability and its bonus, which makes 3.2.
    EXPECT_FLOAT_EQ(progress(1), 3.2f);
    EXPECT_FLOAT_EQ(progress(2), 3.3f);
    // A level beyond the last keeps the total of the last, and a track without levels gives 0 for
    // whatever level is asked.
    EXPECT_FLOAT_EQ(progress(9), 3.3f);
    EXPECT_FLOAT_EQ(BattleBonusBuildingView::LevelToProgress({})(3), 0);
}

TEST_F(BuildingDetail, ADoubleTapLevelsUpOnceAndTheWindowFollowsTheNewLevel) {
    const auto building = Model(Forge, 2);
    OpenWindow(building);
    Upgrade()->Click();
    // The gate has not been answered yet, so the first level-up is still running when this click
    // comes.
    Upgrade()->Click();
    Step(2);
    EXPECT_EQ(buildings->requests, std::vector<int64_t>{Forge});
    buildings->gate.SetResult(true);
    StepSeconds(1);
    EXPECT_EQ(building->Level(), 3) << "The shared model reads the server's record";
    EXPECT_EQ(View()->LevelText->GetText(), "3");
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, true, false, false}));
    // Level 3 is reached, so the button asks for the next step: 500 + 3500.
    EXPECT_EQ(Upgrade()->AmountText()->GetText(), "4,000");
}

TEST_F(BuildingDetail, ARefusedLevelUpChangesNothing) {
    const auto building = Model(Forge, 2);
    OpenWindow(building);
    Upgrade()->Click();
    Step(2);
    buildings->gate.SetResult(false);
    StepSeconds(1);
    // The refusal is logged once; taking the errors also clears them.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(building->Level(), 2);
    EXPECT_EQ(View()->LevelText->GetText(), "2");
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(BuildingDetail, WhatTheWalletCannotPayLooksDisabledAndATapOnlySaysSo) {
    // Less than the 500 that the first level costs.
    wallet->held = 100;
    OpenWindow(Model(Forge, 0));
    EXPECT_TRUE(Upgrade()->LooksDisabled());
    // The button only looks disabled. It has to take the tap, or the player would never see the
    // message.
    EXPECT_TRUE(Upgrade()->IsInteractable());
    Upgrade()->Click();
    Step(2);
    EXPECT_EQ(toasts->shown, std::vector<std::string>{"Not enough resources"});
    EXPECT_TRUE(buildings->requests.empty());
    // At level 0 all five levels are listed and none is reached.
    EXPECT_EQ(Reached(), std::vector<bool>(5, false));
}

TEST_F(BuildingDetail, AtItsMaxLevelTheUpgradeButtonGivesWayToANoteThatSaysSoAndEveryLevelIsReached) {
    OpenWindow(Model(Forge, 4));
    // One level below the maximum there is still an upgrade to buy, so the note must not show yet.
    EXPECT_FALSE(IsShowing("Fully built"));
    (*buildings->all.Find(Forge))->LevelState = 5;
    // The view is refreshed directly after the record was raised, with no level-up and so no gate
    // to answer.
    Await(View()->BattleBonusBuildingView->Refresh(*models.Find(Forge)));
    Step();
    EXPECT_FALSE(View()->BattleBonusBuildingView->UpgradeButton->ButtonContainer->IsActiveSelf());
    EXPECT_TRUE(IsShowing("Fully built")) << "The button does not vanish without a word";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    EXPECT_EQ(Reached(), std::vector<bool>(5, true));
    Screenshot("building_detail_max_level");
}

TEST_F(BuildingDetail, ABuildingOfAnotherTypeIsNamedInTheLogAndLeftUnfilled) {
    // The window still opens; only the part that needs a BattleBonusBuilding is left alone.
    OpenWindow(Model(Patrol, 1));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("requires building of type BattleBonusBuilding, found: "), std::string::npos);
    EXPECT_NE(errors[0].find("FeatureBuilding"), std::string::npos);
    // The record says level 1, so a 0 here shows that the label was not filled from it.
    EXPECT_EQ(View()->LevelText->GetText(), "0");
}

TEST_F(BuildingDetail, InArabicEveryTextFits) {
    constexpr int64_t Arabic = 3;
    services.Texts->SelectUserLanguage(Arabic).Wait();
    OpenWindow(Model(Forge, 3));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("building_detail_arabic");
    // A level is mirrored as its rows are: its button on the left, still readable, and taken where it shows.
    const auto level = As<BuildingLevelWidget>(Levels()[2]);
    const auto button = RectTransform::Of(*level->LevelDetailButton->GetTransform());
    const Rect widget = RectTransform::Of(*level->GetTransform())->GetScreenRect();
    EXPECT_LT(button->GetScreenRect().Center().x, widget.Center().x);
    EXPECT_GE(button->GetScreenRect().x, widget.x - 0.5f) << "Inside its level";
    const auto corners = button->GetWorldCorners();
    // Corners 0 and 3 are the two lower ones, left and right as the button itself sees them. Were
    // it still mirrored along with its level, corner 0 would lie to the right of corner 3.
    EXPECT_LT(corners[0].x, corners[3].x) << "The button is flipped back to read as it stands";
    // A tap at a place on the screen goes through the hit test, unlike Click, so it also shows
    // that the flipped button is touched where it is drawn.
    TapAt(button->GetScreenRect().Center());
    Settle();
    StepSeconds(0.5f);
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("building_level_dialog_arabic");
}

// Puts a currency slider and the component that feeds it into a bare scene, with no town around
// them.
class TownWidgets : public BuildingDetail {
protected:
    TownWidgets() {
        ShowYaml(R"(
Probe:
  /Slider(Bar): {Slider: {}, UICurrencySlider: {Slider: ., Number: Caption, Currency: Currency.Gold}}
  /Progress: {RectTransform: {}, BuildingProgressSlider: {currencySlider: Slider}}
)");
    }
    Ref<BuildingProgressSlider> Progress() const { return Find<BuildingProgressSlider>("Progress"); }
    /// What the slider aims at, after the balance.
    std::string Target() const {
        // Markup stands between the balance and the price, so what follows the last '>' is the
        // price. In a text without '>' the search gives npos, which wraps to 0 when 1 is added,
        // and the whole text is returned.
        const std::string text = Find<Label>("Caption")->GetText();
        return text.substr(text.rfind('>') + 1);
    }
    bool SliderShown() const { return Find("Slider")->GetSceneObject()->IsActiveSelf(); }
};

TEST_F(TownWidgets, TheSliderAimsAtTheCheapestUpgradeOfAnUnlockedBuildingBelowItsMax) {
    Model(Forge, 1);
    Model(Patrol, 0);
    // The slider is set up again after each change below, as it is given the models only through
    // this call.
    Progress()->SetupBuildingProgress(models);
    EXPECT_TRUE(SliderShown());
    EXPECT_EQ(Target(), "800") << "The patrol's base price is cheaper than the forge's level 1";

    (*models.Find(Patrol))->IsUnlocked = false;
    Progress()->SetupBuildingProgress(models);
    // With the patrol locked the forge is the only one left: 500 + 500 at level 1.
    EXPECT_EQ(Target(), "1000");

    (*buildings->all.Find(Forge))->LevelState = 5;
    Progress()->SetupBuildingProgress(models);
    // The forge is at its maximum of 5 and the patrol is locked, so there is no price to aim at
    // and the slider is hidden.
    EXPECT_FALSE(SliderShown()) << "Locked and finished buildings never count";
}

// Gives a building widget three tags for a forge with five levels, so that there are levels
// without a tag of their own.
class BuildingWidgets : public BuildingDetail {
protected:
    BuildingWidgets() {
        ShowYaml(R"(
Probe:
  /Widget:
    RectTransform: {}
    CanvasGroup: {}
    BuildingWidget: {Stages: [L0, L1, L2], CanvasGroup: ., DetailButton: Detail, detailPointerAnchorRef: Detail}
    /Detail(Tappable): {PointerAnchorRef: {id: Probe}}
    /L0: {RectTransform: {}, BuildingStage: {}}
    /L1: {RectTransform: {}, BuildingStage: {}}
    /L2: {RectTransform: {}, BuildingStage: {}}
)");
    }
    Ref<BuildingWidget> Widget() const { return Find<BuildingWidget>("Widget"); }
    /// Which tag shows, or -1.
    int32_t Shown() const {
        // Returns the first active tag; it does not check that the others are off.
        const auto& stages = Widget()->Stages;
        for (size_t i = 0; i < stages.size(); ++i) {
            if (stages[i]->GetSceneObject()->IsActiveSelf()) return static_cast<int32_t>(i);
        }
        return -1;
    }
};

TEST_F(BuildingWidgets, TheTagOfTheCurrentLevelShowsTheLastServesTheLevelsBeyondAndNoneAtTheMax) {
    // Pairs of a level and the tag expected. Level 4 has no tag of its own and keeps the last,
    // index 2, while the maximum of 5 shows none.
    for (const auto& [level, shown] : {std::pair{0, 0}, {2, 2}, {4, 2}, {5, -1}}) {
        const auto building = Model(Forge, level);
        Await(Widget()->Setup(nullptr, building));
        EXPECT_EQ(Shown(), shown) << "Level " << level;
        EXPECT_EQ(Widget()->ActiveStage() != nullptr, shown >= 0);
        EXPECT_EQ(Widget()->DetailButton->LooksDisabled(), level == 0) << "Nothing to open before it is built";
        // The next pass makes the forge again under the same id, so both maps are emptied first.
        models.clear();
        buildings->all.clear();
    }
    // The anchor's id is now "Buildings_" and the name of the definition, in place of the one that
    // the scene gave it.
    EXPECT_EQ(Widget()->DetailPointerAnchorRef()->Id(), "Buildings_Building0");
}

TEST_F(BuildingWidgets, ALockedBuildingIsInvisibleAndKeepsItsTags) {
    Await(Widget()->Setup(nullptr, Model(Forge, 2)));
    models.clear();
    buildings->all.clear();
    // The widget that showed the forge is given a locked building. It turns invisible and returns
    // to its tags only when the building opens, so the forge's tag is still the active one.
    Await(Widget()->Setup(nullptr, Model(Patrol, 0, false)));
    EXPECT_EQ(Widget()->CanvasGroup->GetAlpha(), 0);
    EXPECT_EQ(Shown(), 2);
    (*models.Find(Patrol))->IsUnlocked = true;
    Await(Widget()->Setup(nullptr, *models.Find(Patrol)));
    EXPECT_EQ(Widget()->CanvasGroup->GetAlpha(), 1);
    // The widget holds the patrol by now, but the id from its first setup stays.
    EXPECT_EQ(Widget()->DetailPointerAnchorRef()->Id(), "Buildings_Building0") << "The anchor is named once";
}

TEST_F(BuildingDetail, APriceOfTwoCurrenciesShowsTheLabelAlone) {
    // The second currency is added before the window opens, because the button takes its price
    // when it is filled.
    forge->Price.push_back(MakeTransaction(Gems, 5));
    OpenWindow(Model(Forge, 1));
    EXPECT_EQ(Upgrade()->AmountText()->GetText(), "");
    EXPECT_FALSE(Upgrade()->LooksDisabled());
}

TEST_F(BuildingDetail, ALockedLevelGreysItsIconsOnceAndUnlockingGivesThemBack) {
    OpenWindow(Model(Forge, 2));
    // One level beyond those reached. It grants a tree and a bonus, so it has both kinds of icon
    // to grey.
    const auto third = Levels()[2];
    const auto bonus = third->FindInChildren<BonusUnlockWidget>();
    const auto tree = third->FindInChildren<AbilityIconWidget>();
    ASSERT_TRUE(bonus && tree);
    ASSERT_TRUE(bonus->BonusIcon->Material);
    // Both icons use one shared grey material, not a copy each.
    EXPECT_EQ(tree->AbilityTreeIcon->Material, bonus->BonusIcon->Material);

    // A refresh that changes nothing touches nothing.
    bonus->BonusIcon->Material = nullptr;
    Await(third->Refresh(false));
    EXPECT_FALSE(bonus->BonusIcon->Material);
    // The argument says whether the level is unlocked. This is a real change, so the grey is taken
    // off the tree's icon, which still had it.
    Await(third->Refresh(true));
    EXPECT_FALSE(tree->AbilityTreeIcon->Material) << "Unlocked icons draw with their own material";
    // Going back to locked is a change again, so the grey returns even to the icon that was
    // cleared by hand.
    Await(third->Refresh(false));
    EXPECT_TRUE(bonus->BonusIcon->Material);
}

}  // namespace
}  // namespace Tarnwick
