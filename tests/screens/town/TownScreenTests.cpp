/*
 * Drives the town screen through button clicks and stepped time, then checks what it shows and
 * logs. The fixture's constructor registers the widgets, fills the tables with a forge and a
 * patrol, and puts its services into CommonLocator, all of which must be in place before OpenTown
 * opens the state. One Buildings object is both the building service and the requirement checker,
 * so a level written to its records also decides whether the patrol is open. Level-ups wait on
 * that object's gate: a test clicks, answers the gate with true or false, steps time and reads the
 * view again.
 */
#include <gtest/gtest.h>
#include "platform/device/Console.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"

#include "battle/windows/Module.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/notifications/Module.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gpu/Bitmap.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Fonts.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "screens/main/UnlockOverlays.h"
#include "screens/town/BaseBuildingState.h"
#include "screens/town/BuildingModel.h"
#include "screens/town/ScrollRectSnap.h"
#include "screens/town/TownView.h"
#include "screens/town/UIObjectRenderComponent.h"
#include "screens/town/detail/BuildButtonSetter.h"
#include "screens/town/detail/BuildingDetailWindow.h"
#include "screens/town/detail/BuildingWidget.h"
#include "services/toasts/IToastManager.h"
#include "support/app_services/AppServices.h"
#include "support/buildings/GatedBuildingApi.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/formatting/StartFormatting.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
// As the town's render scene and widgets name them.
constexpr int64_t Forge = 1;
constexpr int64_t Patrol = 2;
// The ability tree that the forge's first level grants.
constexpr int64_t Giants = 7;

/// The buildings, which also decide the requirements that name one.
class Buildings final : public GatedBuildingApi, public IRequirementCheckerClient {
public:
    /// The patrol opens with the forge's first level; everything else is open.
    bool Evaluate(const Ref<IRequirement>& requirement) override {
        // The cast gives null for a requirement of another kind, and such a requirement counts as
        // met below.
        const auto byBuilding = As<BuildingLevelRequirement>(requirement);
        const auto building = byBuilding ? TryGetBuilding(byBuilding->BuildingSelection.DefinitionId) : nullptr;
        // A named building without a record fails the requirement. With the patrol's Value of 1, a
        // forge at level 0 gives 0 >= 1 and the patrol stays shut; at level 1 it opens. The
        // comparison is "at least" whatever Condition holds.
        return !byBuilding || (building && building->LevelState >= byBuilding->Value);
    }
};

// Keeps the messages in the order they come, so that a test can compare the whole list and also
// notice a toast too many.
class Toasts final : public IToastManager {
public:
    void ShowToast(std::string message, ToastType, bool) override { shown.push_back(std::move(message)); }
    std::vector<std::string> shown;
};

class TownScreen : public UiTest {
protected:
    // The members are built before this body runs, so the tables, buildings and toasts can be
    // filled and registered here.
    TownScreen() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterBattleWindowParts();
        RegisterTown();
        RegisterBuildingDetail();
        StartFormatting();
        // The skill test looks up this panel's buttons and checks that the unlock scene lies over
        // them.
        AddPanel("BottomBar");
        tables.Add<CurrencyDefinition>(Gold, "Gold")->Asset2DKey = "Coin";
        const auto giant = tables.Add<AbilityDefinition>(70, "Giants_Strength");
        giant->DisplayName = "Ability/Name/Giants_Strength";
        giant->Icon = "Model:BoneGiant";
        // The tree holds ability 70 alone, so the forge's first level has exactly one skill to
        // show.
        tables.Add<AbilityTreeDefinition>(Giants, "Giants_Tree")->Abilities = {70};

        const auto forge = tables.Add<BuildingDefinition>(Forge, "Building0");
        forge->DisplayName = "Building/Name/BoneForge";
        forge->MaxLevel = 5;
        // The price has no scaling here, so the forge costs 500 at level 1 as well. The progress
        // bar's test counts on that.
        forge->Price = {MakeTransaction(Gold, 500)};
        const auto type = Make<BattleBonusBuilding>();
        // One entry for each level from 0 to 5, so that a level is the index of its own rewards.
        // Entry 1 is the only one that grants something; the rest stay empty.
        type->LevelUpRewards.resize(6);
        type->LevelUpRewards[1].AbilityTrees = {Giants};
        forge->BuildingType = type;
        const auto patrol = tables.Add<BuildingDefinition>(Patrol, "Feature_GravePatrol");
        patrol->DisplayName = "Building/Name/GravePatrol";
        patrol->MaxLevel = 1;
        patrol->Price = {MakeTransaction(Gold, 800)};
        const auto needsForge = Make<BuildingLevelRequirement>();
        needsForge->BuildingSelection = Forge;
        needsForge->Condition = Comparison::GreaterThanOrEqual;
        // Both records start at level 0, so the patrol is locked unless a test raises the forge
        // first.
        needsForge->Value = 1;
        patrol->Requirement = needsForge;
        patrol->BuildingType = Make<FeatureBuilding>();
        // The records are shared by reference: a test that sets LevelState through buildings->all
        // changes what the services report, without any level-up.
        for (const int64_t id : {Forge, Patrol}) {
            const auto entity = Make<BuildingEntity>();
            entity->Definition = id;
            buildings->all[id] = entity;
        }

        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<BlankCurrencyApi>(5000)));
        // The same object goes in under both interfaces. With two objects, a raised forge would
        // not open the patrol.
        CommonLocator::Register<IBuildingApi>(Ref<IBuildingApi>(buildings));
        CommonLocator::Register<IRequirementCheckerClient>(Ref<IRequirementCheckerClient>(buildings));
        CommonLocator::Register<IToastManager>(Ref<IToastManager>(toasts));
        CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    }

    // Gives the opening half a second of stepped time before a test reads the view. A test may
    // call it again after changing the records, to have the town built from the new levels.
    void OpenTown() {
        Open("BaseBuildingState");
        StepSeconds(0.5f);
    }

    Ref<BaseBuildingView> View() const { return Showing<BaseBuildingView>(); }
    // Null when the town has no widget for the id. The callers use the result unchecked, so they
    // ask only for the two buildings that the scene holds.
    Ref<BuildingWidget> Widget(int64_t id) const {
        for (const auto& widget : View()->BuildingWidgets) {
            if (widget->BuildingDefinition.DefinitionId == id) return widget;
        }
        return nullptr;
    }
    float ContentScale() const { return View()->TownView->townContent->GetLocalScale().x; }
    // Clicks the upgrade button that the town shows for its selected building, so a test that
    // wants the patrol has to centre the town on it first.
    void Upgrade() { View()->UpgradeButton->BuildButton->Click(); }

    // The order matters: tables is built from services.Languages, so services must be declared
    // before it.
    AppServices services;
    TestTables tables{services.Languages};
    Ref<Buildings> buildings = Make<Buildings>();
    Ref<Toasts> toasts = Make<Toasts>();
};

TEST_F(TownScreen, AnOnlyUnlockedBuildingIsShownUpCloseAndALockedOneNotAtAll) {
    OpenTown();
    ASSERT_TRUE(View());
    EXPECT_EQ(View()->BuildingName->GetText(), "Bone Forge");
    // The locked patrol leaves one open building, and the town stays zoomed in for that. The later
    // tests zoom out once a second one opens.
    EXPECT_FLOAT_EQ(ContentScale(), View()->TownView->zoomedInScale);
    EXPECT_FALSE(View()->TownView->GetScrollRect()->IsEnabled()) << "Up close the town does not scroll";
    EXPECT_EQ(Widget(Patrol)->CanvasGroup->GetAlpha(), 0);

    // The click goes to the button itself and not through a touch on the screen, so the widget's
    // alpha of 0 does not stop it and the locked answer can be checked.
    Widget(Patrol)->DetailButton->Click();
    EXPECT_EQ(toasts->shown, std::vector<std::string>{"This building is not open yet."});
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("town");
}

// The walls of a forge not yet built stand as a pale ghost over its foundations, not as a black block.
TEST_F(TownScreen, AStageNotYetBuiltShowsAsAGhostOfItselfNotAsABlackShape) {
    OpenTown();
    const auto picture = Widget(Forge)->UIBuildingRenderer->GetRenderTexture();
    ASSERT_TRUE(picture);
    const auto pixels = picture->ReadBack();
    ASSERT_TRUE(pixels);
    int drawn = 0;
    int dark = 0;
    for (const auto& pixel : pixels->Pixels) {
        // Clear background and soft edges are left out, since they would change the share of dark
        // pixels without belonging to the walls.
        if (pixel.a < 200) continue;
        ++drawn;
        // A pixel counts as dark when even its brightest channel is below 48: (40, 30, 20) is
        // dark, (40, 90, 20) is not.
        dark += std::max({pixel.r, pixel.g, pixel.b}) < 48 ? 1 : 0;
    }
    // An assertion and not an expectation, because the share below divides by this count. It also
    // keeps a nearly empty picture from passing.
    ASSERT_GT(drawn, 1000) << "The forge is filmed";
    // Of 1001 drawn pixels 50 may be dark (0.04995), but 51 (0.0509) fail.
    EXPECT_LT(static_cast<float>(dark) / static_cast<float>(drawn), 0.05f) << dark << " of " << drawn;
    Screenshot("town_unbuilt");
}

// In a wide window the town's ground runs from edge to edge, up close and zoomed out: no edge of it shows.
TEST_F(TownScreen, InAWideWindowTheGroundReachesBothEdges) {
    // Every change of the display's size is followed by FitAllToDisplay, so that canvases which
    // already exist take on the new size too.
    Display::SetSize({1280, 720});
    Canvas::FitAllToDisplay();
    OpenTown();
    // A lambda, so that each check measures the ground afresh; zooming changes its rectangle.
    const auto ground = [&] {
        return RectTransform::Of(*View()->TownView->townContent->GetTransform()->Find("Ground"))->GetScreenRect();
    };
    EXPECT_LE(ground().x, 0.0f);
    EXPECT_GE(ground().x + ground().width, 1280.0f);
    // The second of stepped time lets the zoom run its course before the ground is measured again.
    View()->TownView->SetZoomed(false);
    StepSeconds(1);
    EXPECT_LE(ground().x, 0.0f) << "Zoomed out";
    EXPECT_GE(ground().x + ground().width, 1280.0f) << "Zoomed out";
    // The display's size is shared by all tests in the process, so it has to be put back. The
    // checks above it on the ground are expectations, which let the test reach this line even when
    // they fail.
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

/// Where the label's letters are drawn on the screen, with their outlines and the shadows below them.
Rect InkOf(const Label& label) {
    const auto rect = RectTransform::Of(label);
    const Rect box = rect->GetRect();
    // A label without a style has neither outline nor shadow to add.
    const float outline = label.GetStyle() ? label.GetStyle()->OutlineWidth : 0;
    const float shadow = label.GetStyle() ? label.GetStyle()->Shadow : 0;
    // The bounds start inside out, so that the first drawn glyph replaces them. Text with no drawn
    // glyph would leave them so; call this for a label with visible characters.
    Vector2 low{std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest()};
    for (const PlacedGlyph& glyph : label.GetTextLayout().Glyphs) {
        const GlyphImage& image = glyph.Face->Image(glyph.Glyph);
        // A glyph without a picture, such as a space, draws nothing and must not widen the bounds.
        if (image.Width <= 0) continue;
        // The glyph's picture, y up from its pen, reaches as far as its distance field beyond the letter.
        const Vector2 pen{box.x + glyph.X, box.Max().y - glyph.Y};
        // The outline is drawn inside the distance field's margin, so only the rest of the margin
        // is empty. If the field reached 0.2 beyond the letter and the outline took 0.05, then
        // 0.15 would be cut off each side.
        const float spread = FontFace::FieldSpread - outline;
        // The picture's measures are in units of the glyph's size. For a Top of 0.9, a Height of
        // 1.1, an empty margin of 0.15 and a shadow of 0.05, the lower edge is 0.9 - 1.1 + 0.15 -
        // 0.05 = -0.1, which at size 40 is 4 units below the pen. The shadow extends this edge
        // alone.
        low = Vector2::Min(low,
                           pen + Vector2{image.Left + spread, image.Top - image.Height + spread - shadow} * glyph.Size);
        high = Vector2::Max(high, pen + Vector2{image.Left + image.Width - spread, image.Top - spread} * glyph.Size);
    }
    // Turns the label's local box into the space in which the caller measures the bar.
    return BoundsOf(Rect::FromMinMax(low, high), rect->GetLocalToWorld());
}

// The wallet against the cheapest upgrade, written with the wallet's amount large, keeps its digits inside the bar
// that it stands on, in the town and in a building's window, for a purse empty or full, upright and wide.
TEST_F(TownScreen, TheFigureTowardsTheCheapestUpgradeStaysInsideItsBar) {
    // A built forge lets its window open, and it opens the patrol as well. The cheapest upgrade is
    // then the lower of 500 and 800.
    buildings->all[Forge]->LevelState = 1;
    OpenTown();
    const auto town = View()->BuildingProgressSlider->GetSceneObject()->GetComponent<UICurrencySlider>();
    ASSERT_TRUE(town);
    EXPECT_EQ(town->Number->GetPlainText(), "5000/500") << "The wallet's 5000 against the forge's 500";
    // What a player sees as the bar: the town's track, which leaves out the room of the knob that it does without.
    const RectTransform* track = RectTransform::Of(*town->GetTransform()->Find("Bar/Track"));
    Widget(Forge)->DetailButton->Click();
    Settle();
    ASSERT_EQ(Top(), "BuildingDetailWindow");
    // In the window the currency slider sits on a descendant named "Slider", not on the building
    // slider's own object as in the town.
    const auto window = Showing<BuildingDetailWindowView>()->BuildingProgressSlider->GetSceneObject();
    const auto inWindow =
        window->GetTransform()->FindDescendant("Slider")->GetSceneObject()->GetComponent<UICurrencySlider>();
    ASSERT_TRUE(inWindow);
    // The track is a plain pointer, so the town's view must stay alive under the window for the
    // whole loop. The assertions stand before the first change of size, because a failed one
    // leaves the test and would skip putting the size back.
    const std::vector<std::pair<Ref<UICurrencySlider>, const RectTransform*>> bars = {
        {town, track}, {inWindow, RectTransform::Of(*inWindow)}};
    for (const auto& [slider, bar] : bars) {
        for (const Vector2Int size : {Display::DefaultSize, Vector2Int{1280, 720}}) {
            Display::SetSize(size);
            Canvas::FitAllToDisplay();
            // From a single digit up to the longest text the bar can get from an int32_t:
            // "2147483647/500" has 14 characters.
            for (const int32_t gold : {0, 7, 9666, 123456, std::numeric_limits<int32_t>::max()}) {
                SCOPED_TRACE(slider->GetSceneObject()->GetName() + " at " + std::to_string(size.x) + "x" +
                             std::to_string(size.y) + ", " + std::to_string(gold) + " gold");
                slider->SetProgressBarValues(gold, 500, true);
                // One step lets the label lay out the new amount before its ink is measured.
                Step();
                EXPECT_EQ(slider->Number->GetPlainText(), std::to_string(gold) + "/500");
                const Rect inside = bar->GetScreenRect();
                const Rect ink = InkOf(*slider->Number);
                // The screen's y grows upwards, so a smaller y than the bar's means that the ink
                // hangs out below.
                EXPECT_GE(ink.y, inside.y) << "below the bar by " << inside.y - ink.y;
                EXPECT_LE(ink.Max().y, inside.Max().y) << "above the bar by " << ink.Max().y - inside.Max().y;
                EXPECT_GE(ink.x, inside.x);
                EXPECT_LE(ink.Max().x, inside.Max().x);
            }
        }
    }
    Screenshot("building_detail_progress");
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

TEST_F(TownScreen, ABuildingTheTownCannotShowIsSkippedWithABareConsoleLine) {
    struct Case {
        const char* name;
        int64_t definition;
        std::string line;
    };
    // Id 3 has a definition but no place in the scene, while id 99 has no definition at all. The
    // two fail at different steps and give different lines.
    tables.Add<BuildingDefinition>(3, "Building_Unplaced");
    const Case cases[] = {
        {"a record of no definition", 99, "Missing definition with id 99"},
        {"a definition that the town's scene does not hold", 3, "Missing object renderer for building with id 3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto entity = Make<BuildingEntity>();
        entity->Definition = test.definition;
        buildings->all[test.definition] = entity;
        std::vector<std::string> errors;
        // The listener writes to the local list by reference, so it must be removed before the
        // list goes out of scope at the end of the pass.
        const int listener =
            Console::AddListener([&](const std::string& message, const std::string&, Console::LineType type) {
                if (type == Console::LineType::Error) errors.push_back(message);
            });
        OpenTown();
        Console::RemoveListener(listener);
        // Without this the next case would report this case's record as well.
        buildings->all.erase(test.definition);
        EXPECT_EQ(errors, std::vector<std::string>{test.line});
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << "Nothing goes through the log with a header";
        EXPECT_EQ(View()->BuildingName->GetText(), "Bone Forge") << "The other buildings are shown";
    }
}

TEST_F(TownScreen, ARefusedLevelUpChangesNothingAndASecondTapWhileOneRunsIsDropped) {
    OpenTown();
    Upgrade();
    // The first request is still waiting on the gate at this point, so the second click must not
    // send another.
    Upgrade();
    Step();
    EXPECT_EQ(buildings->requests.size(), 1u);
    buildings->gate.SetResult(false);
    StepSeconds(2);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "The refusal is logged";
    EXPECT_TRUE(errors[0].starts_with("BaseBuildingState::OnLevelUpBuilding: ")) << errors[0];
    EXPECT_EQ(buildings->all[Forge]->LevelState, 0);
    EXPECT_FALSE(IsShowing("New skill!"));
    // Nothing new has opened, so the town has no reason to zoom out.
    EXPECT_FLOAT_EQ(ContentScale(), View()->TownView->zoomedInScale);
}

TEST_F(TownScreen, ALevelUpShowsItsSkillThenTheTownZoomsOutToTheBuildingItOpened) {
    OpenTown();
    Upgrade();
    buildings->gate.SetResult(true);
    ASSERT_TRUE(StepUntil([this] { return IsShowing("New skill!"); }, 5));
    // Stages are indexed by level, so level 1 shows the second tag.
    EXPECT_EQ(Widget(Forge)->ActiveStage(), Widget(Forge)->Stages[1]) << "The tag of the new level";
    EXPECT_EQ(Widget(Patrol)->CanvasGroup->GetAlpha(), 1) << "The patrol opens with the forge's first level";
    StepSeconds(1);
    // The scene covers the whole screen, the bottom bar with it: a touch on a button of the bar taps the scene away.
    const auto overlay = View()->GetSceneObject()->FindInChildren<SkillUnlockOverlay>();
    ASSERT_TRUE(overlay);
    for (const char* button : {"Shop", "Gear", "Battle", "Evolution", "Library"}) {
        const auto bar = SceneNode::FindAnywhere<BottomBarController>()->GetTransform()->Find(button);
        // The button has to be active, or finding the overlay at its place would prove nothing.
        ASSERT_TRUE(bar && bar->GetSceneObject()->IsActiveInHierarchy()) << button;
        // The topmost thing at the button's centre must be the overlay or one of its descendants.
        const auto hit = Pointers::HitTest(RectTransform::Of(*bar->GetSceneObject())->GetScreenRect().Center());
        EXPECT_TRUE(hit && hit->IsChildOf(Ref<Transform>(overlay->GetTransform()))) << button;
    }
    Screenshot("town_new_skill");
    Tap("Return");
    StepSeconds(2);
    EXPECT_FALSE(IsShowing("New skill!"));
    // Two buildings are open now, so the town shows both from afar.
    EXPECT_FLOAT_EQ(ContentScale(), View()->TownView->zoomedOutScale);
    EXPECT_TRUE(View()->TownView->GetScrollRect()->IsEnabled());
}

TEST_F(TownScreen, WhileALevelUpRunsTheDetailsStayShut) {
    // At level 1 the forge's details could open, so it is the running level-up that holds them
    // back.
    buildings->all[Forge]->LevelState = 1;
    OpenTown();
    Upgrade();
    Step();
    Widget(Forge)->DetailButton->Click();
    StepSeconds(1);
    EXPECT_EQ(Top(), "BaseBuildingState");
    // A refusal ends the level-up without a new level, so no skill scene comes between this and
    // the next click.
    buildings->gate.SetResult(false);
    StepSeconds(1);
    // Takes away the error that the refusal logs.
    TakeErrors();
    Widget(Forge)->DetailButton->Click();
    Settle();
    EXPECT_EQ(Top(), "BuildingDetailWindow") << "Once the level-up is over";
}

TEST_F(TownScreen, BackFromTheDetailWindowTheTownFollowsALevelRaisedMeanwhileAndZoomsOut) {
    // The patrol waits for the forge's second level here.
    const auto patrol = CommonLocator::Get<IVersionContent>()->Find<BuildingDefinition>(Patrol);
    // At level 1 the forge does not meet this (1 >= 2 is false), so the town starts with one open
    // building and zoomed in.
    As<BuildingLevelRequirement>(patrol->Requirement)->Value = 2;
    buildings->all[Forge]->LevelState = 1;
    OpenTown();
    ASSERT_FLOAT_EQ(ContentScale(), View()->TownView->zoomedInScale);
    Widget(Forge)->DetailButton->Click();
    Settle();
    ASSERT_EQ(Top(), "BuildingDetailWindow");
    // The record is raised behind the covered town, with no level-up run by it. The town can learn
    // of the change only by reading the records again when it comes back.
    buildings->all[Forge]->LevelState = 2;
    GoBack();
    StepSeconds(2);
    ASSERT_EQ(Top(), "BaseBuildingState");
    EXPECT_EQ(Widget(Forge)->ActiveStage(), Widget(Forge)->Stages[2]);
    EXPECT_EQ(Widget(Patrol)->CanvasGroup->GetAlpha(), 1) << "The patrol opened with the forge's second level";
    EXPECT_FLOAT_EQ(ContentScale(), View()->TownView->zoomedOutScale);
    EXPECT_EQ(View()->BuildingName->GetText(), "Bone Forge") << "The selection is kept";
}

TEST_F(TownScreen, AFeatureBuildingLeadsToItsFeatureOnceBuilt) {
    // The forge is built, so the patrol's widget shows; the patrol itself is still at level 0 and leads nowhere.
    buildings->all[Forge]->LevelState = 1;
    OpenTown();
    Widget(Patrol)->DetailButton->Click();
    Settle();
    EXPECT_EQ(Top(), "BaseBuildingState");
    EXPECT_TRUE(toasts->shown.empty());

    // Built, it names a placement that no redirection answers here.
    buildings->all[Patrol]->LevelState = 1;
    // The town is opened again so that it takes up the patrol's new level.
    OpenTown();
    Widget(Patrol)->DetailButton->Click();
    Settle();
    EXPECT_EQ(Top(), "BaseBuildingState");
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "BaseBuildingState::OnOpenBuildingDetail: Redirection with placement id  not found");
}

TEST_F(TownScreen, AFeatureOfAKindWithNoOverlayIsLoggedByItsKindAndTheLevelUpGoesOn) {
    const auto feature = tables.Add<UnlockableDefinition>(30, "Feature_GiantsTree");
    const auto tree = Make<UnlockableAbilityTreeSelection>();
    // The feature unlocks an ability tree, a kind that the town has no unlock scene for.
    tree->Selection = Giants;
    feature->Unlockable = tree;
    const auto patrol = CommonLocator::Get<IVersionContent>()->Find<BuildingDefinition>(Patrol);
    As<FeatureBuilding>(patrol->BuildingType)->UnlockedFeature = 30;
    // This opens the patrol; a locked one could not be levelled up.
    buildings->all[Forge]->LevelState = 1;
    OpenTown();
    // The move runs on its own while time is stepped. The upgrade button then belongs to the
    // patrol, which the building's name confirms before the click.
    View()->TownView->CenterTo(Widget(Patrol)).Forget();
    StepSeconds(1);
    ASSERT_EQ(View()->BuildingName->GetText(), "Grave Patrol");
    Upgrade();
    buildings->gate.SetResult(true);
    StepSeconds(3);
    // The level stands although its unlock could not be shown: the error comes after the service
    // has accepted the level-up.
    EXPECT_EQ(buildings->all[Patrol]->LevelState, 1);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "BaseBuildingViewController::ProcessUnlockedFeature: Unsupported unlockable type "
              "UnlockableAbilityTreeSelection");
    EXPECT_FALSE(IsShowing("New skill!"));
}

}  // namespace
}  // namespace Tarnwick
