/*
 * Runs battles through the real BattleState and checks how its controller, the HUD, the windows
 * and the stage service work together. The fixture registers the modules and fake services and
 * fills the tables with a small stage, an enemy, a hero and a weapon; EnterBattle then shows the
 * screen and steps frames until the hero exists and the session runs. From there the tests call
 * the controller, step time, and read the view, the session's state or what the fakes recorded.
 * Tests of the end of a battle build a BattleState directly and run its game-over sequence without
 * entering. The destructor leaves an entered battle through its transition out.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/factories/IEntityFactory.h"
#include "battle/hud/AnnouncementWidget.h"
#include "battle/hud/JoystickPanel.h"
#include "battle/hud/MinionCounterWidget.h"
#include "battle/hud/Module.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/hud/SetDisplays.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "battle/screen/BattleState.h"
#include "battle/screen/BattleStateAnalytics.h"
#include "battle/screen/InBattleEventHandler.h"
#include "battle/screen/cutscene/CutsceneSystem.h"
#include "battle/session/BattleSession.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "battle/visuals/sound/BattleSound.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/Module.h"
#include "battle/windows/pause/PauseWindow.h"
#include "battle/windows/skill/SkillWindow.h"
#include "battle/windows/stage_wave/StageWaveWindow.h"
#include "battle/windows/victory_defeat/ResultWindows.h"
#include "battle/world/NavMeshHelper.h"
#include "data/version_contents/IVersionContent.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Generators.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/Module.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Preferences.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/navigation/Module.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Camera.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/Files.h"
#include "services/texts/ITextsApi.h"
#include "services/toasts/IToastManager.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/allocations/AllocationCount.h"
#include "support/app_services/AppServices.h"
#include "support/battle/BattleFixture.h"
#include "support/elemental_dungeons/BlankElementalDungeonsApi.h"
#include "support/stage/BlankStageApi.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"

namespace Tarnwick {
namespace {

/// Takes the stage results; it answers only after the given number of calls, and with an error when told.
class RecordingStageApi final : public BlankStageApi {
public:
    Ref<IActiveStage> ActiveStage() const override { return active; }
    // The call is recorded before it is answered. With missingAnswers at 3 the first three calls
    // return null and the fourth gets a real answer that carries the error text set by the test.
    Task<Ref<FinishStageResult>> FinishStage(Ref<StageResult> result) override {
        results.push_back(result);
        if (static_cast<int32_t>(results.size()) <= missingAnswers) co_return nullptr;
        const auto answer = Make<FinishStageResult>();
        answer->Error = error;
        co_return answer;
    }

    // The report is kept for the test to read, and the answer is an empty result, so the wave
    // pause can go on without rewards.
    Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest> report) override {
        waveReports.push_back(report);
        co_return Make<WaveRewardResult>();
    }

    std::vector<Ref<StageResult>> results;
    std::vector<Ref<WaveRewardRequest>> waveReports;
    int32_t missingAnswers = 0;
    std::string error;
    Ref<IActiveStage> active;
};

/// Takes every choice and answers level 1.
/// Counts the level-ups that a won dungeon stage asks for.
class CountingDungeons final : public BlankElementalDungeonsApi {
public:
    Task<Ref<Result>> LevelUpStage(Ref<ElementalDungeonModel> model) override {
        levelledUp.push_back(model);
        co_return Make<Result>();
    }

    std::vector<Ref<ElementalDungeonModel>> levelledUp;
};

class TakingSelector final : public IAbilitySelector {
public:
    // The answer is the running count of choices, shared by both overloads: the first choice
    // returns 1, the second 2. Tests compare the count with the number of windows they answered,
    // so a choice taken twice or lost shows up.
    int32_t SelectAbility(const Ref<IAbilityTree>&) override { return ++selections; }
    int32_t SelectAbility(const Ref<IAbilityTree>&, const Ref<IAbilityDefinition>&) override { return ++selections; }
    // Rerolling leaves the offers as they are, so a test finds in the window what it passed in.
    void RerollAbilities(std::vector<ClassicAbilityOffer>&) override {}
    void RerollAbilities(std::vector<AbilityOffer>&, RerollSource) override {}
    void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>&) override {}
    int32_t selections = 0;
};

/// The skill chest as the battle opens it: it keeps what it was given.
struct ChestProbeView : AWindowView {
    static void Describe(TypeBuilder<ChestProbeView> type) { type.Base<AWindowView>(); }
};
struct ChestProbeController : WindowController<ChestProbeView> {
    Task<> Fill(Ref<TransitionInfo> info) override {
        opened = info->GetData<SkillChestWindowParameters>();
        co_return;
    }
    // The window's controller is not made by the test, so what it was given is kept in a static.
    // It outlives a test, which is why the fixture's constructor clears it.
    static inline Ref<SkillChestWindowParameters> opened;
};
struct SkillChestWindow : ClosableDisplayable<ChestProbeController> {};

/// Stands for the minigame screen: it keeps the launch record that it was opened with.
struct MinigameProbeController : WindowController<ChestProbeView> {
    Task<> Fill(Ref<TransitionInfo> info) override {
        launched = info->GetData<MinigameLaunchParams>();
        co_return;
    }
    // Static for the same reason as the chest's record, but the fixture does not clear this one:
    // the test that uses it does so itself.
    static inline Ref<MinigameLaunchParams> launched;
};
struct MinigameState : ClosableDisplayable<MinigameProbeController> {};

class BattleScreenTest : public UiTest {
protected:
    BattleScreenTest() {
        // The battle's own windows, whose views every battle caches as it opens; the chest's is a probe.
        for (const auto registerModule :
             {RegisterNavigation, RegisterPhysics, RegisterParticles, RegisterBattleVisuals, RegisterBattleHud,
              RegisterGameWidgets, RegisterBattleScreen, RegisterBattleWindowParts, RegisterSkillWindow,
              RegisterPauseWindows, RegisterResultWindows, RegisterStageWaveWindow}) {
            registerModule();
        }
        // The chest's window gets a probe for its view and controller, so that a test can take the
        // parameters it was opened with and call their actions by hand.
        DeclareWindow<SkillChestWindow>();
        AddTemplates("ChestProbeView(Window): {text: Chest, ChestProbeView: {}}");
        ChestProbeController::opened = nullptr;
        // The fake services are registered before a battle is shown, so that the battle finds them
        // while it is being built.
        CommonLocator::Register<IStageApi>(stages);
        CommonLocator::Register<IPerformanceTrackerManager>(Make<FpsOnlyTracker>(NewComponent<FpsTrackingModule>()));
        // A fixed seed gives the battle the same random numbers in every run, so a failure can be
        // repeated.
        CommonLocator::Register<IRandom>(Make<XorShift128p>(int64_t{3}));
        FillTables();
    }

    void FillTables() {
        const auto global = tables.Add<GlobalBattleDefinition>(1, "Rules");
        // RevivesCostMoreUntilTheLastPrice reads these prices through the stage's Configuration,
        // which names this record by its id 1.
        global->ReviveGemCosts = {10, 20, 40};
        const auto settings = tables.Add<GameSettingsDefinition>(1, "Settings");
        // The launch parameters name no weapon, so the battle falls back on this id, the Scythe
        // added below.
        settings->DefaultPlayerWeaponId = 1;

        const auto archetype = tables.Add<EnemyArchetypeDefinition>(1, "ImpKind");
        archetype->Health = 40;
        archetype->MovementSpeed = 2.5f;
        const auto imp = tables.Add<EnemyDefinition>(1, "Imp");
        imp->Archetype = 1;
        imp->PrefabAsset = "Enemy_Imp";
        imp->HealthBarAsset = "HealthBar_Enemy";

        const auto setup = tables.Add<StageEnemiesDefinition>(1, "Waves");
        // The stage has one regular wave of imps, followed by a pause.
        const auto wave = Make<RegularWaveDefinition>();
        wave->Duration = waveSeconds;
        wave->SpawnSpeed = 0.5f;
        wave->MinEnemies = 12;
        EnemyWaveSpawn spawn;
        spawn.Enemy = 1;
        spawn.SpawnMultiplier = 3;
        wave->Enemies = {spawn};
        setup->StageWaves = {wave, Make<WaveDefinitionPause>()};

        stage = tables.Add<StageDefinition>(1, "Stage1");
        stage->StageOrder = 1;
        // The records are linked by their ids: the configuration leads to the rules and the enemy
        // setup to the waves added above. A test can point the stage at another record by changing
        // the number alone.
        stage->Configuration = 1;
        stage->EnemySetup = 1;
        chapter = tables.Add<ChapterDefinition>(1, "Graveyard");
        chapter->Environment = "Arena_Graveyard";
        chapter->ChapterOrder = 1;

        hero = tables.Add<PlayerDefinition>(1, "Necromancer");
        // The account's power replaces what the definition holds.
        hero->Health = 80;
        // The hero's maximum health in the battle comes from this profile: 120, not the 80 of the
        // definition. Tests may change the profile between the constructor and EnterBattle.
        newPlayer = tables.Add<UserInitialDefinition>(1, "NewPlayer");
        newPlayer->InitialPlayerProfile.BaseAttack = 10;
        newPlayer->InitialPlayerProfile.BaseHealth = 120;
        // The walk in TheStickWalksTheHeroAndItsSweepCutsTheImpInFront is measured against this
        // speed: about 5 units in a second.
        hero->MovementSpeed = 5;
        hero->HealthBarAsset = "HealthBar_Hero";
        weapon = tables.Add<PlayerWeaponDefinition>(1, "Scythe");
        // The weapons' templates cannot be pooled yet, and the hero has no hand to hold one.
        const auto skin = tables.Add<SkinDefinition>(1, "Hood");
        skin->PrefabAsset = "Hero_Necromancer";
    }

    // A new record is made at each call, so a second battle in the same test does not share its
    // launch parameters with the first.
    Ref<BattleLaunchParameters> Launch() const {
        const auto parameters = Make<BattleLaunchParameters>();
        parameters->ChapterDefinition = chapter;
        parameters->StageDefinition = stage;
        parameters->StageOrder = 1;
        return parameters;
    }

    // The kept battle is preferred, because Battle() finds one only while it is the displayed
    // displayable, and a test may have put another in its place. Tests that build a BattleState by
    // hand have neither, and then there is nothing to leave.
    ~BattleScreenTest() override {
        // Leaving the screen is what ends a battle and lets go of its world.
        if (const auto battle = entered ? entered : Battle()) Await(battle->Controller()->TransitionOut(nullptr));
    }

    /// Until the battle runs after its curtain.
    BattleViewController& EnterBattle() {
        // The steps have to come in this order: the controller can be asked for its registry only
        // once the battle is created, and the hero and the running session follow later. A timeout
        // throws, because a GoogleTest ASSERT returns without a value and cannot stand in a
        // function that returns a reference.
        navigation->ShowDisplayable("BattleState", Boxed(Ref<Quorvel::Object>(Launch())));
        if (!StepUntil([&] { return Battle() && Controller().BattleCreated(); })) throw TimeoutException("No battle.");
        auto& controller = Controller();
        const auto& manager = *controller.Registry()->Resolve<IEntityManager>();
        if (!StepUntil([&] { return manager.GetListFor<PlayerBehaviourComponent>().Count() == 1; }) ||
            !StepUntil([&] { return controller.BattleSession->State() == BattleSessionState::Running; })) {
            throw TimeoutException("The battle did not start.");
        }
        TakeContentGaps();
        // Kept for the destructor, which has to leave this battle even when something else is
        // displayed by then.
        entered = Battle();
        return controller;
    }

    /// The hero's template has no animations for its weapon yet; nothing else may be logged.
    void TakeContentGaps() {
        // Taking the errors also empties the log, so a count made later in the test starts from
        // zero. An error about something other than the animator setup fails the test with its
        // text.
        for (const auto& error : TakeErrors()) EXPECT_NE(error.find("animator setup"), std::string::npos) << error;
    }

    // Null while something other than a battle is displayed, since the cast then finds no
    // BattleState.
    Ref<BattleState> Battle() const { return As<BattleState>(navigation->GetDisplayedDisplayable()); }
    // Dereferences Battle() without a check, so the waits ask for Battle() first and call this
    // only when it is there.
    BattleViewController& Controller() const { return *Battle()->Controller(); }

    AppServices services;
    TestTables tables;
    Ref<RecordingStageApi> stages = Make<RecordingStageApi>();
    Ref<StageDefinition> stage;
    Ref<ChapterDefinition> chapter;
    Ref<PlayerDefinition> hero;
    Ref<UserInitialDefinition> newPlayer;
    Ref<PlayerWeaponDefinition> weapon;
    float waveSeconds = 4;
    Ref<BattleState> entered;
};

TEST_F(BattleScreenTest, ABattleIsBuiltFromTheStageAndRunsUntilItsResultIsSent) {
    // The entry lasts until the hero is there, so the test steps it itself.
    navigation->ShowDisplayable("BattleState", Boxed(Ref<Quorvel::Object>(Launch())));
    // Only the creation is awaited here, not the running session as in EnterBattle, so that the
    // configuration can be checked before the hero and the first wave come.
    ASSERT_TRUE(StepUntil([&] { return Battle() && Controller().BattleCreated(); }));
    auto& controller = Controller();
    ASSERT_TRUE(controller.BattleSession);
    // The name is put together from the stage's order and the chapter's name.
    EXPECT_EQ(controller.StageName, "1 - Graveyard");
    EXPECT_EQ(controller.BattleParams->Player->Name, "Necromancer") << "The view's default hero.";
    EXPECT_NE(controller.BattleParams->Player, hero) << "The power is written on a copy.";
    EXPECT_EQ(hero->Health, 80) << "The game data stays as it is.";
    EXPECT_EQ(controller.BattleParams->PlayerWeapon->Name, "Scythe") << "The game's default weapon.";

    // The director makes the hero; the session is paused while the curtain lifts and then released.
    const auto& registry = *controller.Registry();
    const auto& manager = *registry.Resolve<IEntityManager>();
    EXPECT_EQ(BattleState::Displayed(), Battle());
    EXPECT_EQ(Battle()->RunningWorld(), &manager);
    ASSERT_TRUE(StepUntil([&] { return manager.GetListFor<PlayerBehaviourComponent>().Count() == 1; }));
    ASSERT_TRUE(StepUntil([&] { return controller.BattleSession->State() == BattleSessionState::Running; }));
    const Entity player = registry.Resolve<IPlayerLookup>()->Entity();
    ASSERT_TRUE(player.Exists());
    EXPECT_TRUE(player.Has<HealthBarAnchorComponent>());
    EXPECT_EQ(player.Get<HealthComponent>().maxHealth, 120);

    // A few demons, as a wave brings them, for the picture.
    const auto imp = registry.Resolve<IStatsCache>()->Enemies.at(1);
    auto& factory = *registry.Resolve<IEntityFactory>();
    const Vector3 centre = player.Get<PlacementComponent>().position;
    for (int32_t index = 0; index < 8; ++index) {
        // A step of 0.785 radians is about an eighth of a turn, so the eight imps stand on a
        // circle of radius 7 round the hero. Each gets the negated offset as its direction and so
        // looks inwards.
        const float angle = static_cast<float>(index) * 0.785f;
        const Vector3 offset(std::cos(angle) * 7, 0, std::sin(angle) * 7);
        Await(factory.CreateEnemy(imp, 1, 1, {centre + offset, -offset}));
    }
    controller.IntroStarted();
    // The fraction is dropped: 125 whole seconds are 2 minutes and 5 seconds.
    controller.UpdateTimeInBattle(125.7f);
    ASSERT_TRUE(Showing<BattleView>());
    EXPECT_EQ(Showing<BattleView>()->Timer->GetText(), "02:05");
    controller.UpdateGold(40);
    controller.UpdateKillCount(12);
    StepSeconds(3);
    EXPECT_EQ(controller.Gold(), 40);
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("battle_running");

    // The director hands over the end of the battle; the result reaches the stage service after the ending.
    const auto outcome = Make<GameOverEvent>();
    outcome->Victory = true;
    outcome->StageDefinitionId = stage->Id;
    outcome->GoldCollected = 40;
    outcome->TimeElapsed = 61;
    controller.GameOver(outcome);
    // After one second the session is finishing but nothing has been sent. The wait that follows
    // allows five more, enough for the rest of the ending.
    StepSeconds(1);
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Finishing);
    EXPECT_TRUE(stages->results.empty()) << "The ending lasts three seconds.";
    ASSERT_TRUE(StepUntil([&] { return !stages->results.empty(); }, 5));
    TakeContentGaps();
    const StageResult& result = *stages->results.front();
    EXPECT_EQ(result.StageDefinitionId, stage->Id);
    EXPECT_TRUE(result.Victory);
    EXPECT_EQ(result.GoldCollected, 40);
    EXPECT_EQ(outcome->ChapterLevel, 1) << "The screen's own chapter order.";
}

TEST_F(BattleScreenTest, EverySheetOfPicturesIsReadBehindTheCurtainSoThatNoWindowOfTheBattleReadsAFile) {
    // A sheet that the game does not ship, as a new one would come: the battle reads whatever sheets there are.
    Content::AddFile("sprites/added_plates.yaml", "AddedPlate: {Panel: {Radius: 20, Fill: ink}}\n");
    // The sheet has to be added before the entry, because the sheets are read while the curtain
    // still covers the battle.
    EnterBattle();
    const std::vector<std::string> keys = Assets::Keys<Sprite>();
    // Makes sure that the added sheet is among the keys; otherwise the loop below could pass
    // without having touched it.
    ASSERT_NE(std::ranges::find(keys, "AddedPlate"), keys.end());
    // The victory window's rewards, the defeat's and the revive's, the cards and the pause show icons of any sheet.
    const Content::Reads before = Content::CountReads();
    // Loads each known sprite once. A sprite whose sheet was not read on entry would open and
    // parse its file now, and the counts would differ.
    for (const std::string& key : keys) EXPECT_TRUE(Assets::Load<Sprite>(key)) << key;
    const Content::Reads after = Content::CountReads();
    EXPECT_EQ(after.Opened, before.Opened) << "Files opened in the battle's frames.";
    EXPECT_EQ(after.Parsed, before.Parsed) << "Documents parsed in the battle's frames.";
}

TEST_F(BattleScreenTest, TheStickWalksTheHeroAndItsSweepCutsTheImpInFront) {
    newPlayer->InitialPlayerProfile.BaseAttack = 30;
    // The weapon's figures are set before EnterBattle, which builds the battle's stats from the
    // definitions. The range of 2.8 reaches the imp that is later put 1.6 in front of the hero.
    weapon->AttackRange = 2.8f;
    weapon->AttackDuration = 0.85f;
    weapon->AttackTimings = {0.3f};
    waveSeconds = 30;
    auto& controller = EnterBattle();
    const auto& registry = *controller.Registry();
    const Entity player = registry.Resolve<IPlayerLookup>()->Entity();
    const auto position = [&] { return player.Get<PlacementComponent>().position; };

    // Once the intro has let go of it, the hero's body carries it over the ground at its own speed, where the stick
    // points.
    Input::FeedStick({1, 0});
    const Vector3 first = position();
    // The stick is pushed while the intro may still hold the hero, so the walk is timed from the
    // first step and not from the push. Timing from the push would count the time spent standing.
    ASSERT_TRUE(StepUntil([&] { return position().x > first.x; }, 10)) << "The hero never took a step.";
    const Vector3 start = position();
    StepSeconds(1);
    // The stick is let go and a fifth of a second passes, so the hero has come to rest when the
    // end of the walk is taken. The tolerance of 0.5 covers what it covers in that time.
    Input::FeedStick({});
    StepSeconds(0.2f);
    const Vector3 walked = position();
    EXPECT_NEAR(walked.x - start.x, 5, 0.5f);
    EXPECT_NEAR(walked.z, start.z, 0.1f);

    // Its blade's sweep is what hurts: the imp within reach loses health to it.
    const auto imp = registry.Resolve<IStatsCache>()->Enemies.at(1);
    const Entity enemy = Await(
        registry.Resolve<IEntityFactory>()->CreateEnemy(imp, 1, 1, {walked + Vector3(0, 0, 1.6f), Vector3(0, 0, -1)}));
    const int32_t full = enemy.Get<HealthComponent>().maxHealth;
    // The sweep may kill the imp between two looks. Its existence is therefore asked first, since
    // a gone entity has no health to read, and either outcome counts as a hit.
    EXPECT_TRUE(StepUntil([&] { return !enemy.Exists() || enemy.Get<HealthComponent>().health < full; }, 3));
    TakeContentGaps();
}

TEST_F(BattleScreenTest, AJoystickModeChosenInThePauseWindowTakesHoldAtOnce) {
    // The saved mode is fixed before the battle starts. Only a change made during the battle can
    // then turn the stick dynamic.
    Preferences::SetInt(JoystickPanel::ModeKey, JoystickPanel::FIXED);
    auto& controller = EnterBattle();
    const auto stick = SceneObject::Find("Joystick");
    ASSERT_TRUE(stick);
    const auto panel = stick->GetComponent<JoystickPanel>();
    ASSERT_TRUE(panel);
    // The intro holds the stick off; letting go of it enables the stick, which reads the saved mode.
    bool held = !panel->IsEnabled();
    // The panel may be enabled for a moment before the intro takes hold, so being enabled is not
    // enough. The wait remembers that the panel was disabled at least once and ends when it is
    // enabled after that.
    ASSERT_TRUE(StepUntil(
        [&] {
            held = held || !panel->IsEnabled();
            return held && panel->IsEnabled();
        },
        10))
        << "The intro never let go of the stick.";
    // These are the parameters that the pause window is opened with. Calling their callback stands
    // for the player's choice there, without the window itself.
    const auto parameters = controller.PrepareParameters();
    ASSERT_TRUE(parameters->OnJoystickUpdate);
    parameters->OnJoystickUpdate(JoystickPanel::DYNAMIC);

    // A dynamic stick comes to the finger; a fixed one would stay where it is.
    const Vector2 rest = panel->GetSceneObject()->GetComponent<RectTransform>()->GetScreenRect().Center();
    // The finger goes down an eighth of the screen's width to the right of the stick. That is far
    // more than the tolerance of 1, so a stick that stayed at rest could not pass.
    const Vector2 finger = rest + Vector2{Display::GetSize().x / 8.0f, 0};
    Input::FeedPointer(PointerEvent::Kind::Down, finger, 0);
    Step();
    const Vector2 moved = panel->GetSceneObject()->GetComponent<RectTransform>()->GetScreenRect().Center();
    EXPECT_NEAR(moved.x, finger.x, 1);
    EXPECT_NEAR(moved.y, finger.y, 1);
    // The finger is lifted again, so that no touch stays open when the battle is left.
    Input::FeedPointer(PointerEvent::Kind::Up, finger, 0);
    Step();
    TakeContentGaps();
}

TEST_F(BattleScreenTest, EachMinionFamilyFightsWithItsDefaultMember) {
    const auto family = tables.Add<MinionFamilyDefinition>(1, "Horde");
    // Both minions belong to family 1. The default is the one added second, so a selection that
    // simply took the family's first member would pick the archer and fail.
    const auto archer = tables.Add<MinionDefinition>(1, "Archer");
    archer->Family = 1;
    const auto skeleton = tables.Add<MinionDefinition>(2, "Skeleton");
    skeleton->Family = 1;
    skeleton->FamilyDefault = true;
    skeleton->PrefabAsset = "Minion_Skeleton";
    const auto& registry = *EnterBattle().Registry();
    const auto& selections = registry.Resolve<BattleConfiguration>()->MinionFamilySelections;
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections.GetOr(1), skeleton);

    // Raised between the passes, the skeleton takes its health at once.
    auto& cache = *registry.Resolve<IStatsCache>();
    // The stats are built from the definition here and read as entry 2, the skeleton's id, when
    // the minion is created below.
    cache.InitMinion(*skeleton);
    const Entity hero = registry.Resolve<IPlayerLookup>()->Entity();
    const Placement beside{hero.Get<PlacementComponent>().position, {0, 0, 1}};
    // No frame is stepped between the creation and the check that follows, so the health has to be
    // there when the task ends.
    const Entity risen = Await(registry.Resolve<IEntityFactory>()->CreateMinion(cache.Minions.at(2), beside, hero));
    EXPECT_TRUE(risen.Has<HealthComponent>());
    EXPECT_FALSE(diagnostics.Contains("on a safe list"));
}

TEST_F(BattleScreenTest, AChestPausesOnceAndItsWindowResumes) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    ProgressionStateComponent progression;
    // The task ends before the window has been answered, so awaiting it here does not block. The
    // window is then waited for separately.
    Await(controller.TriggerChestLevelUp(progression, {ClassicAbilityOffer{}}, selector));
    ASSERT_TRUE(StepUntil([] { return ChestProbeController::opened != nullptr; }));
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Paused);

    // The two actions are what the real chest window would call: one takes the choice and the
    // other lets the battle go on. A second pause behind this one would leave the session paused
    // after the single resume.
    ChestProbeController::opened->SelectAction(nullptr, nullptr);
    ChestProbeController::opened->ResumeAction();
    Settle();
    EXPECT_EQ(selector->selections, 1);
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Running) << "One pause, one release.";
}

// Chests taken in one frame: each waits for the window of the one before, and the battle goes on after the last. All
// asked at once, the navigation showed only some of their windows, and the pause of each that it dropped was never
// given back.
TEST_F(BattleScreenTest, ChestsTakenTogetherOpenOneWindowAfterAnotherAndTheBattleGoesOnAfterTheLast) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    ProgressionStateComponent progression;
    std::vector<Task<>> chests;
    // No frame passes between the three calls, so all of them are pending before the first window
    // opens.
    for (int chest = 0; chest < 3; ++chest)
        chests.push_back(controller.TriggerChestLevelUp(progression, {ClassicAbilityOffer{}}, selector));
    for (int chest = 0; chest < 3; ++chest) {
        ASSERT_TRUE(StepUntil([] { return ChestProbeController::opened != nullptr; })) << "chest " << chest;
        Settle();
        EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Paused) << "chest " << chest;
        // The record is taken out and the static emptied. Otherwise the next round would find this
        // chest's parameters again and not wait for the next window.
        const auto opened = std::exchange(ChestProbeController::opened, nullptr);
        opened->SelectAction(nullptr, nullptr);
        opened->ResumeAction();
        // ResumeAction does not close the probe, so the test goes back itself; only then can the
        // window of the next chest open.
        GoBack();
    }
    // The tasks are kept until the end and awaited here, so an exception in one of the chests
    // would come out as well.
    for (auto& chest : chests) Await(chest);
    Settle();
    EXPECT_EQ(selector->selections, 3);
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Running) << "A chest's pause was left behind.";
}

// An advertisement, shown from whatever window or button of the battle, holds the battle still until it has gone; the
// battle goes on after it only when nothing else holds it paused, as the skill window that it was shown from.
TEST_F(BattleScreenTest, AnAdvertisementHoldsTheBattleStillUntilItHasGoneAndAnOpenWindowKeepsItSo) {
    // A fake that gives out the same activity for whatever is selected. The test raises its
    // OnAdShowing with true when the advertisement appears and with false when it has gone.
    struct Ads final : BlankAdActivityApi {
        Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return one; }
        Ref<IAdActivity> one = Make<IAdActivity>();
    };
    const auto ads = Make<Ads>();
    // Registered before the entry, so that the battle meets this fake and not another service.
    CommonLocator::Register<IAdActivityApi>(ads);
    auto& controller = EnterBattle();
    // Steps a whole second and compares the clock exactly, so a single tick of battle time would
    // show. Each call moves the test on by that second.
    const auto clockStands = [&] {
        const float before = controller.BattleSession->GetBattleTotalTime();
        StepSeconds(1);
        return controller.BattleSession->GetBattleTotalTime() == before;
    };
    ads->OnAdShowing.Raise(true);
    EXPECT_TRUE(clockStands()) << "The clock ran under the advertisement.";
    ads->OnAdShowing.Raise(false);
    EXPECT_FALSE(clockStands());

    const auto selector = Make<TakingSelector>();
    ProgressionStateComponent progression;
    // A real tree is offered, because the window's left skill is clicked further down.
    const auto tree = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
    const auto levelUp = controller.TriggerLevelUp(progression, {ClassicAbilityOffer{tree, 1, ""}}, selector, 1);
    StepSeconds(0.5f);
    const auto view = Showing<SkillWindowView>();
    ASSERT_TRUE(view);
    // The advertisement comes and goes while the skill window stays open. Its end may give back
    // only its own hold, so the clock has to go on standing.
    ads->OnAdShowing.Raise(true);
    ads->OnAdShowing.Raise(false);
    EXPECT_TRUE(clockStands()) << "The window still holds the battle.";
    // Now in the other order: the window is answered under the advertisement. The two holds are
    // independent, and the battle runs again only when both are gone.
    ads->OnAdShowing.Raise(true);
    view->LeftSkill->Button()->Click();
    Settle();
    Await(levelUp);
    EXPECT_TRUE(clockStands()) << "The window has gone, the advertisement not yet.";
    ads->OnAdShowing.Raise(false);
    EXPECT_FALSE(clockStands());
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Running);
}

TEST_F(BattleScreenTest, ALevelUpPausesInItsFrameAndItsWindowOpensOverThePausedBattleInTheNext) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    ProgressionStateComponent progression;
    const auto levelUp = controller.TriggerLevelUp(progression, {ClassicAbilityOffer{}}, selector, 1);
    // Checked without a step after the call: the pause is in place in the same frame, so nothing
    // moves in the battle before the window appears.
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Paused);
    EXPECT_FALSE(ISkillWindowController::Instance.Lock()) << "The battle's own frame opens no window as well.";

    Step();
    const auto window = ISkillWindowController::Instance.Lock();
    ASSERT_TRUE(window);
    // The window is caught while it is still opening, one frame after the call; the battle has to
    // stay paused through that time too.
    EXPECT_TRUE(window->IsOpening());
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Paused);
    // No skill has been clicked, and still the task ends. It covers the opening of the window, not
    // the player's choice.
    Await(levelUp);
}

// A stage raises some thirty level-ups, each shown by the one window record, refilled: every offer takes its own
// choice, and the record shows the skills owned at its level-up.
TEST_F(BattleScreenTest, EveryLevelUpTakesItsChoiceAndTheLaterOnesBuildNoTablesAnew) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    const auto tree = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
    const auto other = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, false);
    ProgressionStateComponent progression;
    // The progression begins with one tree at level 1, so there is something to show as owned in
    // the first window.
    progression.abilities.Add(tree, 1);
    progression.appliedAbilities.Add(tree, {1});
    std::vector<int64_t> blocks;
    Ref<SkillWindowParameters> shown;
    for (int32_t round = 1; round <= 5; ++round) {
        const int64_t before = AllocationCount();
        const auto levelUp =
            controller.TriggerLevelUp(progression, {ClassicAbilityOffer{tree, round + 1, ""}}, selector, 1);
        // Taken right after the call and before a frame is stepped: the number holds what the
        // level-up costs in the battle's own frame, not what the window needs later.
        blocks.push_back(AllocationCount() - before);
        StepSeconds(0.5f);
        const auto view = Showing<SkillWindowView>();
        ASSERT_TRUE(view) << "Round " << round;
        const auto open = As<SkillWindowViewController>(ISkillWindowController::Instance.Lock());
        ASSERT_TRUE(open);
        // The parameters must match the progression as it is in this round. A record that was
        // reused without being refilled would still show the skills of an earlier one.
        EXPECT_EQ(open->Parameters()->OwnedDetails, progression.appliedAbilities) << "Round " << round;
        EXPECT_EQ(open->Parameters()->CurrentAbilities,
                  (OwnedAbilityList(progression.abilities.begin(), progression.abilities.end())));
        // From the second round on the window must use the very same object; the comparison is by
        // reference.
        if (shown) EXPECT_EQ(open->Parameters(), shown) << "One record serves them all.";
        shown = open->Parameters();
        view->LeftSkill->Button()->Click();
        Settle();
        StepSeconds(0.5f);
        Await(levelUp);
        // The count equals the round, so each window has given exactly one choice so far.
        EXPECT_EQ(selector->selections, round);
        EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Running);
        // The first choices grow the skills as the progression does: a tree's list, then a new tree.
        if (round == 1) {
            // The first round makes an existing list longer, and the second, below, adds a tree
            // with a list of its own. From then on the progression stays the same, so the last
            // rounds can be compared with the first.
            progression.abilities[tree] = 2;
            progression.appliedAbilities[tree].push_back(2);
        } else if (round == 2) {
            progression.abilities.Add(other, 1);
            progression.appliedAbilities.Add(other, {9});
        }
    }
    // From the third on, the tables of the level-up but one before are filled again; what is left in the level-up's
    // own frame is the pause's log line and the offer.
    EXPECT_LE(blocks[4], blocks[0] - 4) << "Blocks of each level-up: " << testing::PrintToString(blocks);
}

// A tree's list of abilities grows by one at most level-ups: the tables that the window and the pause window are shown
// from keep room for it, so that a level-up that lengthens a list takes no more from the heap than one that does not.
TEST_F(BattleScreenTest, ALevelUpThatLengthensATreesListTakesNoMoreFromTheHeap) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    const auto tree = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
    ProgressionStateComponent progression;
    progression.abilities.Add(tree, 1);
    progression.appliedAbilities.Add(tree, {1});
    // The list gets its room up front: the three abilities pushed later fit without moving it.
    progression.appliedAbilities[tree].reserve(16);
    std::vector<int64_t> blocks;
    for (int32_t round = 1; round <= 6; ++round) {
        // The list grows in the even rounds: 2, 4 and 6. Comparing a round that grows with the odd
        // one just before it shows whether the longer list costs anything.
        if (round % 2 == 0) progression.appliedAbilities[tree].push_back(round);
        const int64_t before = AllocationCount();
        // The update for the pause window and the level-up itself are counted together, since both
        // copy the lists.
        controller.UpdateOwnedAbilities(progression);
        const auto levelUp = controller.TriggerLevelUp(progression, {ClassicAbilityOffer{tree, 2, ""}}, selector, 1);
        blocks.push_back(AllocationCount() - before);
        StepSeconds(0.5f);
        const auto view = Showing<SkillWindowView>();
        ASSERT_TRUE(view) << "Round " << round;
        EXPECT_EQ(As<SkillWindowViewController>(ISkillWindowController::Instance.Lock())->Parameters()->OwnedDetails,
                  progression.appliedAbilities);
        view->LeftSkill->Button()->Click();
        Settle();
        StepSeconds(0.5f);
        Await(levelUp);
    }
    // The blocks are numbered from 0, so this compares round 4 with round 3, and the next line
    // round 6 with round 5. The first two rounds are left out because the tables are still being
    // built in them.
    EXPECT_EQ(blocks[3], blocks[2]) << "Blocks of each level-up: " << testing::PrintToString(blocks);
    EXPECT_EQ(blocks[5], blocks[4]) << "Blocks of each level-up: " << testing::PrintToString(blocks);
}

// The blessing taken before the battle reaches the level-up's window and the pause window where it brought a skill of
// its own, as the battle bar shows it; one that raised the weapon is counted in the weapon's tree.
TEST_F(BattleScreenTest, TheLevelUpAndThePauseShowTheBlessingThatBroughtASkill) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    const auto tree = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
    // The blessing's rarity decides: with Unlock it is expected in both windows, with Rare both
    // must get null.
    for (const auto& [rarity, shown] :
         {std::pair{AbilityRarity::Unlock, true}, std::pair{AbilityRarity::Rare, false}}) {
        const auto blessing = Make<AbilityDefinition>();
        blessing->Rarity = rarity;
        // A new progression in each pass, so that the second has nothing left from the first.
        ProgressionStateComponent progression;
        progression.preBattleBoost = blessing;
        controller.UpdateOwnedAbilities(progression);
        // The pause window's parameters are read straight after the update, before the level-up,
        // so the blessing cannot have come there through the skill window.
        EXPECT_EQ(controller.PrepareParameters()->Blessing, shown ? Ref<IAbilityDefinition>(blessing) : nullptr);
        const auto levelUp = controller.TriggerLevelUp(progression, {ClassicAbilityOffer{tree, 1, ""}}, selector, 1);
        StepSeconds(0.5f);
        const auto open = As<SkillWindowViewController>(ISkillWindowController::Instance.Lock());
        ASSERT_TRUE(open);
        EXPECT_EQ(open->Parameters()->Blessing, shown ? Ref<IAbilityDefinition>(blessing) : nullptr);
        // The window is answered and the level-up awaited in each pass, so that the next pass
        // opens a window of its own.
        Showing<SkillWindowView>()->LeftSkill->Button()->Click();
        Settle();
        StepSeconds(0.5f);
        Await(levelUp);
    }
}

// The director's summary of the waves so far reaches the wave window and the report that its rewards are drawn for.
TEST_F(BattleScreenTest, AWavePauseReportsTheSummaryOfItsWaves) {
    auto& controller = EnterBattle();
    WavePauseSummary summary;
    // The report's wave is expected one lower than this index: 2 here becomes 1 there.
    summary.WaveIndex = 2;
    summary.PlayerHealth = 30;
    summary.PlayerMaxHealth = 50;
    // The ids and counts differ from one table to the next, so a table that ended up in the wrong
    // field of the report would be noticed.
    summary.UnlockedAbilities = {{11, 2}, {12, 1}};
    summary.EnemyKills = {{1, 40}, {2, 3}};
    summary.CurrencyCollected = {{25, 7}};
    summary.AdvancedUnlockedAbilities = {{11, {101, 102}}};
    summary.PreBattleBoostAbility = 5;
    // The summary is moved into the controller below, so a copy is kept to compare the report
    // with.
    const WavePauseSummary expected = summary;
    controller.TriggerWavePause(std::move(summary));
    // The report goes out some frames later, so the test waits until the stage service has
    // received it.
    ASSERT_TRUE(StepUntil([this] { return !stages->waveReports.empty(); }));
    const auto& report = *stages->waveReports.front();
    EXPECT_EQ(report.Wave, 1);
    EXPECT_EQ(report.HealthAfterWave, 30);
    EXPECT_EQ(report.UnlockedAbilitiesAfterWave, expected.UnlockedAbilities);
    EXPECT_EQ(report.EnemyKills, expected.EnemyKills);
    EXPECT_EQ(report.CurrencyCollected, expected.CurrencyCollected);
    EXPECT_EQ(report.AdvancedUnlockedAbilitiesAfterWave, expected.AdvancedUnlockedAbilities);
    EXPECT_EQ(report.PreBattleBoostAbility, 5);
}

// The pause window shows what the view keeps of the hero's skills, brought up to date at every choice.
TEST_F(BattleScreenTest, TheSkillsKeptForThePauseWindowFollowEachChoiceInTheirOrder) {
    auto& controller = EnterBattle();
    // Two trees made from equal definitions are still different objects, and the lists tell them
    // apart as keys.
    const auto tree = [] { return Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true); };
    const auto first = tree();
    const auto second = tree();
    ProgressionStateComponent progression;
    progression.abilities.Add(first, 1);
    progression.appliedAbilities.Add(first, {7});
    controller.UpdateOwnedAbilities(progression);
    // The second update goes on from the first: one tree rises and gets a longer list, and a new
    // tree joins behind it. What the view keeps has to follow in the same order.
    progression.abilities[first] = 2;
    progression.appliedAbilities[first].push_back(8);
    progression.abilities.Add(second, 1);
    progression.appliedAbilities.Add(second, {9});
    controller.UpdateOwnedAbilities(progression);
    const auto view = Showing<BattleView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->OwnedDetails, progression.appliedAbilities);
    EXPECT_EQ(view->OwnedAbilities, (OwnedAbilityList{{first, 2}, {second, 1}}));

    // Another battle's skills, which do not go on from these, replace them whole.
    ProgressionStateComponent next;
    // The first tree is missing here. If the new skills were merged into the old ones, it would
    // still be listed, and the second would keep its ability 9.
    next.abilities.Add(second, 3);
    next.appliedAbilities.Add(second, {4});
    controller.UpdateOwnedAbilities(next);
    EXPECT_EQ(view->OwnedDetails, next.appliedAbilities);
    EXPECT_EQ(view->OwnedAbilities, (OwnedAbilityList{{second, 3}}));
}

TEST_F(BattleScreenTest, AnEmptyOfferOpensAndPausesNothing) {
    auto& controller = EnterBattle();
    const auto selector = Make<TakingSelector>();
    ProgressionStateComponent progression;
    // No window is answered in this test, so each call has to end by itself. Both kinds of offers
    // and the chest are covered, since they are separate calls.
    Await(controller.TriggerLevelUp(progression, std::vector<ClassicAbilityOffer>{}, selector, 1));
    Await(controller.TriggerLevelUp(progression, std::vector<AbilityOffer>{}, selector, 1, true));
    Await(controller.TriggerChestLevelUp(progression, std::vector<ClassicAbilityOffer>{}, selector));
    Settle();
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Running);
    EXPECT_FALSE(ChestProbeController::opened);
    EXPECT_FALSE(controller.HeldXp()) << "The bar keeps what it shows.";
}

// The bonus round's first frame shows the gold rush module with its first texts: the panel was woken and its texts
// given behind the loading's curtain, so that frame makes none of its parts.
TEST_F(BattleScreenTest, TheGoldRushPanelIsBuiltBehindTheCurtainAndShowsItsRoundWithoutTheHeap) {
    auto& controller = EnterBattle();
    // The module is found while it is still hidden, which shows that it exists before its round
    // begins.
    const auto module = controller.GetModule<GoldRushOverrideUIModule>();
    ASSERT_TRUE(module);
    EXPECT_FALSE(module->GetSceneObject()->IsActiveSelf());
    const auto label = [&](std::string_view path) { return module->GetTransform()->Find(path)->GetComponent<Label>(); };

    // The first showing of the round is counted on purpose, without a warm-up: whatever it needs
    // must have been made on entry.
    const int64_t before = AllocationCount();
    // The progress and the start are given before the panel is shown, so it does not appear with
    // old texts.
    module->UpdateGoldProgress(0, true);
    module->SetStart(true);
    module->Show(true);
    // Parts of a second are dropped, so 0.4 seconds read as "00:00".
    module->UpdateTime(0.4f);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(label("Panel/Gold/Share")->GetText(), "0%");
    EXPECT_EQ(label("Panel/Time")->GetText(), "00:00");
    EXPECT_TRUE(label("Panel/Bonus")->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_FALSE(label("Panel/Bonus")->GetText().empty());
    // The label must hold the translated text; its key standing there would mean that the lookup
    // had failed.
    EXPECT_NE(label("Panel/Bonus")->GetText(), "UI/States/Battle/GoldRush/BonusRound");
    // Later values have to reach the labels too: half the gold reads "50%", and 61 seconds read
    // "01:01".
    module->UpdateGoldProgress(0.5f, false);
    module->UpdateTime(61);
    EXPECT_EQ(label("Panel/Gold/Share")->GetText(), "50%");
    EXPECT_EQ(label("Panel/Time")->GetText(), "01:01");
}

TEST_F(BattleScreenTest, TheHudModulesAreFoundByTheirClassAndStartHidden) {
    auto& controller = EnterBattle();
    // The order matters: the first four belong to special waves and the other five are the
    // displays for sets and snacks, which the test later takes out with subspan(4).
    const std::vector<Ref<AUIBattleModule>> modules{
        controller.GetModule<KillThemAllOverrideUIModule>(), controller.GetModule<GoldRushOverrideUIModule>(),
        controller.GetModule<HeistOverrideUIModule>(),       controller.GetModule<ObjectivesOverrideUIModule>(),
        controller.GetModule<BloodedStateDisplay>(),         controller.GetModule<GrimCollectionStackDisplay>(),
        controller.GetModule<ShadowStateDisplay>(),          controller.GetModule<BlizzardStateDisplay>(),
        controller.GetModule<DinoBuffStatePanelWidget>()};
    for (const auto& module : modules) {
        ASSERT_TRUE(module);
        EXPECT_FALSE(module->GetSceneObject()->IsActiveSelf()) << module->Id();
    }
    // The objective wave's briefing, which follows the protocol of its own.
    const auto briefing = controller.GetModule<MessageOverrideUIModule>();
    ASSERT_TRUE(briefing);
    EXPECT_FALSE(briefing->GetSceneObject()->IsActiveSelf());
    ASSERT_TRUE(briefing->ContinueButton);

    // Worn sets show their chips under the counters.
    for (const auto& module : std::span(modules).subspan(4)) module->Show(true);
    // The displays are filled with values, so that the check for overflowing texts sees them as
    // they look in a battle and not empty.
    controller.GetModule<BloodedStateDisplay>()->Activate();
    controller.GetModule<BloodedStateDisplay>()->UpdateTime(7);
    controller.GetModule<GrimCollectionStackDisplay>()->SetCounter(3);
    controller.GetModule<GrimCollectionStackDisplay>()->SetOverlay(0.6f);
    controller.GetModule<ShadowStateDisplay>()->UpdateTimeLeft(12);
    controller.GetModule<DinoBuffStatePanelWidget>()->Show(DropEnhancement::Critical, 8);
    StepSeconds(1);
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("battle_set_displays");

    // Each chip and snack wears a sign drawn for the game, none an emoji, and no two the same.
    const auto dino = controller.GetModule<DinoBuffStatePanelWidget>()->GetTransform();
    const std::vector<Ref<Transform>> signs{
        controller.GetModule<BloodedStateDisplay>()->GetTransform()->Find("Sign"),
        controller.GetModule<GrimCollectionStackDisplay>()->GetTransform()->Find("Sign"),
        controller.GetModule<ShadowStateDisplay>()->GetTransform()->Find("Sign"),
        controller.GetModule<BlizzardStateDisplay>()->GetTransform()->Find("Sign"),
        dino->Find("Snacks/Critical/Sign"),
        dino->Find("Snacks/Speed/Sign")};
    // Holds the keys met so far. An insert that finds its key already there returns false in
    // second, which reveals a sign used twice.
    std::set<std::string> keys;
    for (const auto& sign : signs) {
        ASSERT_TRUE(sign);
        const auto image = sign->GetComponent<Image>();
        ASSERT_TRUE(image && image->GetSprite());
        const auto& sprite = *image->GetSprite();
        // An emoji could sit on the sprite itself or on one of its layers, so both are looked at.
        // A sign without layers would not be a drawing at all.
        EXPECT_TRUE(sprite.Glyph.empty()) << sprite.GetKey() << " is an emoji";
        EXPECT_FALSE(sprite.Layers.empty()) << sprite.GetKey();
        for (const auto& layer : sprite.Layers) EXPECT_TRUE(layer.Glyph.empty()) << sprite.GetKey();
        EXPECT_TRUE(keys.insert(sprite.GetKey()).second) << sprite.GetKey() << " signs two chips";
    }
}

TEST_F(BattleScreenTest, TheTimerShowsTheWholeMinutesAndSecondsLeftWithTwoDigitsEach) {
    auto& controller = EnterBattle();
    // Fractions are dropped, so 59.99 stays "00:59", and a negative time reads as zero. Minutes
    // are not folded into hours and may take a third digit: 6001 is 100 * 60 + 1.
    const std::pair<float, const char*> cases[] = {{125.7f, "02:05"}, {59.99f, "00:59"}, {600, "10:00"},
                                                   {0.4f, "00:00"},   {-3, "00:00"},     {6001, "100:01"}};
    for (const auto& [secondsLeft, shown] : cases) {
        controller.UpdateTimeInBattle(secondsLeft);
        EXPECT_EQ(Showing<BattleView>()->Timer->GetText(), shown) << secondsLeft;
    }
}

// A time-limited objective wave hides the timer and shows its own clock in the objectives module, which stood at
// "00:00" all through the wave. It reads "00:00" only once its time has run out, and the wave's timer, which counts
// to the guardians, leaves it alone.
TEST_F(BattleScreenTest, ATimeLimitedObjectiveWaveCountsItsTimeDownOnItsOwnClock) {
    auto& controller = EnterBattle();
    const auto objectives = controller.GetModule<ObjectivesOverrideUIModule>();
    ASSERT_TRUE(objectives);
    // Both calls are needed for this kind of wave: the first brings up the module, the second its
    // counter with the clock. The header's timer has to give way, as the check below says.
    objectives->Show(true);
    objectives->ShowCounter(true);
    const auto clock = objectives->GetTransform()->Find("Time/Amount")->GetComponent<Label>();
    ASSERT_TRUE(clock);
    EXPECT_TRUE(clock->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_FALSE(Showing<BattleView>()->TimerPanel->IsActiveSelf());
    // This clock rounds up where the wave's timer drops the fraction: 19.5 reads as 20 and 0.2 as
    // 1. It therefore reaches "00:00" at zero and not during the last second.
    for (const auto& [secondsLeft, shown] :
         {std::pair{60.0f, "01:00"}, {19.5f, "00:20"}, {0.2f, "00:01"}, {0.0f, "00:00"}, {-1.0f, "00:00"}}) {
        controller.UpdateObjectiveTime(secondsLeft);
        EXPECT_EQ(clock->GetText(), shown) << secondsLeft;
    }
    controller.UpdateTimeInBattle(0);
    EXPECT_EQ(clock->GetText(), "00:00");
    // While the clock reads "00:00", a wrong write of zero by the wave's timer could not be seen.
    // With 7 on it the same call would change the text.
    controller.UpdateObjectiveTime(7);
    controller.UpdateTimeInBattle(0);
    EXPECT_EQ(clock->GetText(), "00:07");
}

// A heist is over when its wave's time is up, and the player breaks the safes against that clock: its module takes the
// wave panels' place under the header and leaves the clock in the header, where it had hidden it with the other panels.
TEST_F(BattleScreenTest, AHeistCountsItsTimeDownOnTheWavesClock) {
    auto& controller = EnterBattle();
    const auto heist = controller.GetModule<HeistOverrideUIModule>();
    ASSERT_TRUE(heist);
    heist->Show(true);
    const auto view = Showing<BattleView>();
    EXPECT_TRUE(view->TimerPanel->IsActiveInHierarchy());
    // The heist is timed by the ordinary wave clock, which drops the fraction of 75.5.
    controller.UpdateTimeInBattle(75.5f);
    EXPECT_EQ(view->Timer->GetText(), "01:15");
    // Hiding the module takes the timer's panel away as well, so whatever comes next has to show
    // it again.
    heist->Show(false);
    EXPECT_FALSE(view->TimerPanel->IsActiveSelf()) << "Until the next wave shows its panels.";
}

// A broken safe has no health left: its bar shows empty, and its check mark takes the padlock's place.
TEST_F(BattleScreenTest, ABrokenSafesSlotShowsAnEmptyBarAndItsCheckMarkInPlaceOfThePadlock) {
    auto& controller = EnterBattle();
    const auto heist = controller.GetModule<HeistOverrideUIModule>();
    ASSERT_TRUE(heist);
    heist->Show(true);
    // Safes that are gone read as broken.
    heist->LinkSafeHealth({Entity::None, Entity::None});
    StepSeconds(0.5f);
    // There are three slots and two safes. Hidden slots are included in the search so that the
    // unused third one is found and can be checked.
    const auto slots = heist->GetSceneObject()->FindAllInChildren<SafeSliderVisual>(Inactive::Include);
    ASSERT_EQ(slots.size(), 3u);
    const auto part = [](const Ref<SafeSliderVisual>& slot, std::string_view path) {
        return slot->GetTransform()->Find(path)->GetSceneObject();
    };
    // A bar can look empty in two ways, by hiding its fill or by giving it no width, so the fill
    // counts as shown only if neither is the case.
    const auto fillShows = [&](const Ref<SafeSliderVisual>& slot) {
        const auto fill = part(slot, "Health")->GetComponent<Slider>()->GetFillRect();
        return fill->GetSceneObject()->IsActiveInHierarchy() && fill->GetRect().width > 0;
    };
    // Linking the safes alone changes no slot: the bars are still filled and the padlocks closed.
    // The slots read the health only when UpdateHealth is called.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(fillShows(slots[i])) << i;
        EXPECT_TRUE(part(slots[i], "Icon")->IsActiveInHierarchy()) << i;
        EXPECT_FALSE(part(slots[i], "Open")->IsActiveSelf()) << i;
    }
    EXPECT_FALSE(slots[2]->GetSceneObject()->IsActiveSelf());

    heist->UpdateHealth();
    // A second is stepped before the slots are read, which leaves the bars and signs time to
    // change.
    StepSeconds(1);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(fillShows(slots[i])) << i;
        EXPECT_FALSE(part(slots[i], "Icon")->IsActiveInHierarchy()) << i;
        EXPECT_TRUE(part(slots[i], "Open")->IsActiveInHierarchy()) << i;
    }
    Screenshot("battle_heist_broken_safes");
}

TEST_F(BattleScreenTest, TheXpBarKeepsALevelUpsValuesUntilTheFocusReturns) {
    auto& controller = EnterBattle();
    const auto bar = controller.XpBar();
    ASSERT_TRUE(bar);
    // Before the first values arrive the bar stands at level 0.
    EXPECT_EQ(bar->GetLevel(), 0);
    controller.SetXpBar(1, 0, 10, false);
    // The maximum is remembered as the bar reports it, since the test only asks that it stays the
    // same while new values are held back.
    const float firstMax = bar->GetMaxValue();
    controller.UpdateCurrentXp(1);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);

    // The last argument holds the new values back. The level changes at once, to one below the 3
    // passed in, while the bar keeps its value of 1 and its old maximum. RefreshXpBar then brings
    // in 4 of 9 and leaves nothing held.
    controller.SetXpBar(3, 4, 9, true);
    EXPECT_EQ(bar->GetLevel(), 2);
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), firstMax);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);
    controller.RefreshXpBar();
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 9);
    EXPECT_FLOAT_EQ(bar->GetValue(), 4);
    EXPECT_FALSE(controller.HeldXp());
}

TEST_F(BattleScreenTest, AnnouncementsTakeThePanelOfTheirKind) {
    auto& controller = EnterBattle();
    // Inactive objects are included, because the widget is hidden until the first announcement.
    const auto widget = root->FindInChildren<AnnouncementWidget>(Inactive::Include);
    ASSERT_TRUE(widget);
    const auto panelOf = [&](const Ref<IAnnouncement>& announcement) {
        controller.SpawnAnnouncement(announcement);
        EXPECT_TRUE(widget->GetSceneObject()->IsActiveSelf());
        return widget->CurrentPanel()->GetSceneObject()->GetName();
    };
    EXPECT_EQ(panelOf(Make<BossWaveAnnouncement>()), "Elite");
    EXPECT_EQ(panelOf(Make<EliteWaveAnnouncement>()), "Elite");
    EXPECT_EQ(panelOf(Make<ObjectiveGuardianAnnouncement>()), "Guardian");
    EXPECT_EQ(panelOf(Make<GoldRushWaveAnnouncement>()), "Big");
    // The base class stands for a kind without a panel of its own and has to fall back on the big
    // one.
    EXPECT_EQ(panelOf(Make<AAnnouncement>()), "Big");
    // Inactive panels are left out of this search, so after five announcements the single hit
    // shows that the earlier panels were hidden again.
    EXPECT_EQ(widget->GetSceneObject()->FindAllInChildren<MessagePanel>().size(), 1u)
        << "Only the current panel shows.";
}

TEST_F(BattleScreenTest, FivePressesOfPauseFreeABattleStuckInAPause) {
    auto& controller = EnterBattle();
    auto& handler = *Battle()->EventHandler();
    // This pauses the battle without opening the pause window, which leaves no window that could
    // release it.
    Await(controller.PauseGame(true));
    // The loop stops one press short of the limit, and the battle must still be paused then. The
    // single press after it is the one that frees the battle, so a limit that was off by one
    // either way would fail.
    for (int32_t press = 1; press < InBattleEventHandler::DebugUnpausePresses; ++press) Await(handler.Pause());
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Paused);
    Await(handler.Pause());
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Running);

    // A press while the battle runs pauses it under the pause window, as the pause button does.
    Await(handler.Pause());
    // The count of presses starts afresh after the battle was freed: one press is now an ordinary
    // pause.
    Settle();
    EXPECT_EQ(controller.BattleSession->State(), BattleSessionState::Paused);
    EXPECT_EQ(Top(), "PauseWindow");
}

TEST_F(BattleScreenTest, AViewDestroyedWithoutItsTransitionOutTakesTheBattleAndItsSoundManagerWithIt) {
    auto& controller = EnterBattle();
    ASSERT_TRUE(SceneObject::Find(BattleSfxManager::AssetKey)) << "The entry made the battle's sound manager.";

    // As when the world ends under the screen: no transition out follows.
    Destroy(Showing<BattleView>()->GetSceneObject());
    Step(2);
    EXPECT_FALSE(SceneObject::Find(BattleSfxManager::AssetKey));
    // The controller is asked after its view has been destroyed and has to know that its battle is
    // over. The fixture's destructor still calls TransitionOut on this battle, so that must cope
    // with one whose world has gone.
    EXPECT_FALSE(controller.BattleCreated());
    EXPECT_EQ(Battle()->RunningWorld(), nullptr) << "The battle's entities went with it.";
}

TEST_F(BattleScreenTest, EveryBattleFramesItsFightWithTheOneCameraRig) {
    EnterBattle();
    const auto rig = SceneObject::Find(BattleViewController::CameraDirectorName);
    ASSERT_TRUE(rig) << "The first battle lays the rig out";
    ASSERT_TRUE(Camera::Main());
    // The main camera hangs directly under the rig, which ties the picture to this one object.
    EXPECT_EQ(Camera::Main()->GetTransform()->GetParent()->GetSceneObject(), rig.Get());

    // The next battle, shown in place of this one, finds it: a rig for each battle would stay behind, its cameras still
    // competing for the picture. Its sound manager comes before the last one is gone, which is logged.
    const auto first = Battle();
    navigation->ShowDisplayable("BattleState", Boxed(Ref<Quorvel::Object>(Launch())));
    // The first battle is remembered, since waiting for just a created battle would be satisfied
    // at once by the old one.
    ASSERT_TRUE(StepUntil([&] { return Battle() != first && Controller().BattleCreated(); }));
    // From here on the destructor has to leave the second battle.
    entered = Battle();
    TakeErrors();
    // The rig must be the same object as before, not one of the same name.
    EXPECT_EQ(SceneObject::Find(BattleViewController::CameraDirectorName), rig);
    EXPECT_EQ(Camera::Main()->GetTransform()->GetParent()->GetSceneObject(), rig.Get());
}

TEST_F(BattleScreenTest, AResultWithoutAnAnswerIsSentAgainEverySecond) {
    // With a second between the tries, the sends fall at about 0, 1, 2 and 3 seconds; the first
    // three get null and the fourth an answer. Stepping 3.5 seconds covers them, and a further
    // send would make the count wrong.
    stages->missingAnswers = 3;
    const auto analytics = Make<BattleStateAnalytics>(1, 4, "4 - Graveyard", nullptr);
    // The stage service has no active stage here, so the count of bosses starts at zero.
    EXPECT_EQ(analytics->BossKillCount, 0);
    const auto outcome = Make<GameOverEvent>();
    outcome->Victory = true;
    outcome->Mode = ProgressMode::Hell;
    outcome->GoldCollected = 1250;
    outcome->StageDefinitionId = 9;
    outcome->SafesOpened = 2;
    // No battle is shown: the sequence can run on a state that was made by hand, as long as the
    // stage service is registered.
    const auto state = Make<BattleState>();
    const auto sequence = state->RunGameOverSequence(analytics, outcome);
    StepSeconds(3.5f);
    EXPECT_TRUE(sequence.IsCompleted());
    ASSERT_EQ(stages->results.size(), 4u);
    // The repeated results must all carry the same figures, with the mode turned into the hell
    // flag and the opened safes into the collected ones.
    for (const auto& sent : stages->results) {
        EXPECT_EQ(sent->StageDefinitionId, 9);
        EXPECT_TRUE(sent->IsHellMode);
        EXPECT_EQ(sent->GoldCollected, 1250);
        EXPECT_EQ(sent->SafesCollected, 2);
    }
}

TEST_F(BattleScreenTest, AFinishRefusedForAFullDiskTellsThePlayerSo) {
    struct Toasts final : IToastManager {
        void ShowToast(std::string message, ToastType, bool) override { shown.push_back(std::move(message)); }
        std::vector<std::string> shown;
    };
    const auto toasts = Make<Toasts>();
    CommonLocator::Register<IToastManager>(toasts);
    // The first error starts with the disk's message and goes on with a detail, so it has to be
    // recognised without matching as a whole. An unrelated reason gets the general toast.
    const std::vector<std::pair<std::string, std::string_view>> cases{
        {std::string(Files::DiskFullMessage) + " Could not write 'CurrenciesTable.json.staged'.",
         ToastsConstants::DiskFullTextId},
        {"Stage not found", ToastsConstants::FailedToFinishStageTextId},
    };
    for (const auto& [error, toast] : cases) {
        SCOPED_TRACE(error);
        stages->error = error;
        toasts->shown.clear();
        const auto outcome = Make<GameOverEvent>();
        outcome->Victory = true;
        // The sequence is started without keeping its task, and one frame is enough for the toast
        // to appear.
        Make<BattleState>()->RunGameOverSequence(Make<BattleStateAnalytics>(1, 1, "1", nullptr), outcome);
        Step();
        EXPECT_EQ(toasts->shown, std::vector<std::string>{CommonLocator::Get<ITextsApi>()->GetText(toast)});
        EXPECT_EQ(TakeErrors().size(), 1u) << "The server's reason is logged";
    }
    // The fake belongs to this test, so the locator is emptied again and does not keep it for the
    // next one.
    CommonLocator::Register<IToastManager>(nullptr);
}

TEST_F(BattleScreenTest, AWonDungeonStageOpensTheNextOnlyWhenItWasTheFurthest) {
    const auto dungeons = Make<CountingDungeons>();
    CommonLocator::Register<IElementalDungeonsApi>(dungeons);
    const auto model = Make<ElementalDungeonModel>();
    model->ElementalDungeonProgress = Make<ElementalDungeonProgress>();
    // The furthest stage reached is 3 in chapter 2, and the cases below are measured against it.
    model->ElementalDungeonProgress->ChapterUnlocked = 2;
    model->ElementalDungeonProgress->StageUnlocked = 3;
    const auto analytics = Make<BattleStateAnalytics>(2, 3, "3 - Frost", nullptr);
    const auto state = Make<BattleState>();
    struct Case {
        bool victory;
        int32_t chapter;
        int32_t stage;
        size_t levelUps;
    };
    // A win at 2-3 opens the next stage. At 2-2 the stage was passed before, 1-5 has a higher
    // stage number but an earlier chapter, and a defeat at 2-3 opens nothing.
    for (const auto& [victory, chapter, stage, levelUps] :
         std::vector<Case>{{true, 2, 3, 1}, {true, 2, 2, 0}, {true, 1, 5, 0}, {false, 2, 3, 0}}) {
        // The record is emptied for each case, as the sizes are compared case by case.
        dungeons->levelledUp.clear();
        const auto outcome = Make<GameOverEvent>();
        outcome->Victory = victory;
        outcome->Mode = ProgressMode::ElementalDungeon;
        outcome->ElementalDungeonModel = model;
        outcome->ChapterLevel = chapter;
        outcome->StageLevel = stage;
        Await(state->RunGameOverSequence(analytics, outcome));
        ASSERT_EQ(dungeons->levelledUp.size(), levelUps) << chapter << "-" << stage << (victory ? " won" : " lost");
        if (levelUps > 0) EXPECT_EQ(dungeons->levelledUp.front(), model);
        // A dungeon stage is still reported to the stage service, and not as hell mode.
        EXPECT_FALSE(stages->results.back()->IsHellMode);
    }
}

TEST_F(BattleScreenTest, RevivesCostMoreUntilTheLastPrice) {
    // The number of revives so far picks the price from 10, 20 and 40. Beyond the end of the list
    // the last one is used, so the fifth does not read past it.
    for (const auto& [revives, price] : std::vector<std::pair<int32_t, int32_t>>{{0, 10}, {1, 20}, {2, 40}, {5, 40}}) {
        EXPECT_EQ(InBattleEventHandler::RevivePrice(*stage, revives), price) << revives;
    }
    tables.Add<GlobalBattleDefinition>(2, "Free");
    // The stage now points at rules without prices. An empty list must give no price, since there
    // is no last one to fall back on.
    stage->Configuration = 2;
    EXPECT_EQ(InBattleEventHandler::RevivePrice(*stage, 0), std::nullopt) << "A stage without prices offers none.";
}

TEST_F(BattleScreenTest, AnalyticsCountTheStagesEarlierBossesAndSumTheRewardByKind) {
    stages->active = Make<ActiveStage>();
    // The active stage is set before the analytics are made, because these take over its count of
    // bosses when they are constructed.
    stages->active->BossesKilled = 2;
    const auto analytics = Make<BattleStateAnalytics>(1, 4, "4 - Graveyard", nullptr);
    EXPECT_EQ(analytics->BossKillCount, 2);
    analytics->LogBossKill("Bone Tyrant");
    EXPECT_EQ(analytics->BossKillCount, 3);
    EXPECT_EQ(analytics->GetStageInfo().ProgressMode, ProgressMode::Base) << "Until the game starts.";
    analytics->LogGameStartAnalytics(ProgressMode::Hell);
    EXPECT_EQ(analytics->GetStageInfo().ProgressMode, ProgressMode::Hell);

    const auto settings = CommonLocator::Get<IVersionContent>()->FirstOrDefault<GameSettingsDefinition>();
    // The ids give the currencies their meaning: 1 is gold and 2 is gems. The list {3} passed
    // below names the materials, and 9 belongs to none of them.
    settings->GoldCurrency = 1;
    settings->GemsCurrency = 2;
    const auto finished = Make<FinishStageResult>();
    finished->StageReward = Make<Reward>();
    for (const auto& [currency, amount] : std::vector<std::pair<int64_t, int32_t>>{{1, 500}, {2, 20}, {3, 3}, {9, 7}}) {
        const auto transaction = Make<CurrencyTransactionDefinition>();
        transaction->CurrencyDefinitionId = currency;
        transaction->Amount = amount;
        finished->StageReward->Currencies.push_back(transaction);
    }
    finished->StageReward->Xp = 80;
    GameOverEvent outcome;
    outcome.GoldCollected = 1000;
    outcome.TimeElapsed = 59.9f;
    outcome.Victory = true;

    // The gold of the battle and of the reward are added: 1000 + 500 = 1500. GoldCollected keeps
    // the battle's 1000 alone.
    const auto stats = BattleStateAnalytics::BuildStageEndStats(outcome, *finished, settings.Get(), {3});
    EXPECT_EQ(stats.GoldCollected, 1000);
    EXPECT_EQ(stats.TotalGold, 1500);
    EXPECT_EQ(stats.TotalGems, 20);
    EXPECT_EQ(stats.TotalMaterials, 3) << "The unrelated currency counts nowhere.";
    EXPECT_EQ(stats.TotalXp, 80);
    const auto bare = BattleStateAnalytics::BuildStageEndStats(outcome, *finished, nullptr, {3});
    EXPECT_EQ(bare.TotalGold, 1000) << "Without settings only the battle's gold counts.";
    EXPECT_EQ(bare.TotalGems, 0);

    const auto record = analytics->MakeGameEndRecord(outcome, *finished);
    // The time played is cut to whole seconds, not rounded: 59.9 gives 59.
    EXPECT_EQ(record.TimePlayed, 59);
    EXPECT_TRUE(record.Success);
    EXPECT_EQ(record.Stats.TotalGold, 1500);
    const auto row = BattleAnalyticsLog::ToRow(record);
    EXPECT_EQ(row.Action, "GameEnd");
    EXPECT_EQ(row.Values.V1, analytics->UniqueBattleID);
    // The 4 is the second number that the analytics were constructed with.
    EXPECT_EQ(row.Values.V3, 4);
    EXPECT_EQ(row.Values.S2, "Hell");
    EXPECT_NE(row.Values.S3.find("total_gold=1500"), std::string::npos) << row.Values.S3;
    // A record of a single action puts its own text into the field where the record of a game's
    // end has its statistics.
    EXPECT_EQ(BattleAnalyticsLog::ToRow(GameActionRecord{{}, {}, BattleStateAnalytics::BOSS_DEFEATED, "Bone Tyrant"})
                  .Values.S3,
              "Bone Tyrant");
}

TEST_F(BattleScreenTest, TheCutsceneSystemSelectsTimelinesUntilOneFailsAndRecordingsHideTheInterfaceByMode) {
    AddTemplates(R"(
Timeline_Intro: {TimelineDirector: {}}
Timeline_NoPlayer: {}
Timeline_Outro: {TimelineDirector: {}}
)");
    auto& controller = EnterBattle();
    const auto system = As<CutsceneSystem>(controller.Registry()->Resolve<ICutsceneSystem>());
    ASSERT_TRUE(system) << "The view's cut-scene system is hooked into the battle.";
    EXPECT_TRUE(system->IsConnected());

    // The second template has no TimelineDirector. The third has one but must not be selected,
    // since the selection has already stopped; skipping only the faulty one would give two.
    Await(system->SelectTimeLine({"Timeline_Intro", "Timeline_NoPlayer", "Timeline_Outro"}));
    EXPECT_EQ(system->SelectedTimelines().size(), 1u) << "The selection stops at the timeline without a player.";
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Timeline_NoPlayer"), std::string::npos) << errors[0];

    // Objective presets only mark where the director may put objectives, since the screen spawns none itself.
    const auto manager = controller.Registry()->Resolve<IEntityManager>();
    // The preset is moved to a place of its own, so that the position asked for below can only
    // have come from it.
    const auto preset = Spawn("ObjectiveMark: {ObjectivePreset: {}}");
    preset->GetTransform()->SetPosition({3, 0, 4});
    system->AddObjectives({preset->GetComponent<ObjectivePreset>()});
    EXPECT_EQ(manager->GetListFor<ObjectiveComponent>().Count(), 0);
    Vector3 spot;
    ASSERT_TRUE(controller.Registry()->Resolve<INavMeshLocator>()->TryGetObjectiveSpawnPosition(spot));
    EXPECT_EQ(spot, (Vector3{3, 0, 4}));
    EXPECT_THROW(system->ShowSkillSelectionWindow(), NotImplementedException);

    const auto hud = SceneObject::Find("HUD");
    const auto field = SceneObject::Find("Field");
    ASSERT_TRUE(hud && field);
    // HideNothing comes last, so it has to bring back both parts that the mode before it has
    // hidden.
    for (const auto& [mode, fieldShown, hudShown] :
         std::vector<std::tuple<RecordingUIMode, bool, bool>>{{RecordingUIMode::HideHUD, true, false},
                                                              {RecordingUIMode::HideEverything, false, false},
                                                              {RecordingUIMode::HideNothing, true, true}}) {
        controller.OnUICycled(mode);
        EXPECT_EQ(field->IsActiveSelf(), fieldShown) << EnumName(mode);
        EXPECT_EQ(hud->IsActiveSelf(), hudShown) << EnumName(mode);
    }
    // The value 7 is not one of the modes and must be refused instead of being taken for one of
    // them.
    EXPECT_THROW(controller.OnUICycled(static_cast<RecordingUIMode>(7)), ArgumentOutOfRangeException);
}

// A cut-scene's units stand as their markers are turned: each looks along the flat direction of its marker's yaw, and
// keeps that direction as the way it faces, which the battle reads to move it, to aim and to lay out the army.
TEST_F(BattleScreenTest, TheCutscenesHeroAndDemonsFaceTheYawOfTheirMarkersFlat) {
    auto& controller = EnterBattle();
    const auto system = As<CutsceneSystem>(controller.Registry()->Resolve<ICutsceneSystem>());
    ASSERT_TRUE(system);
    // The expected direction is (sin yaw, 0, cos yaw): a yaw of 0 looks along z, and 60 gives
    // about (0.87, 0, 0.5). Both the stored orientation and the visual's forward vector are
    // compared with it, as one could be right without the other. The ASSERT leaves only this
    // lambda, not the test.
    const auto expectFacing = [](Entity unit, float yaw, const char* what) {
        ASSERT_TRUE(unit.Exists()) << what;
        const Vector3 flat{std::sin(yaw * Math::DegToRad), 0, std::cos(yaw * Math::DegToRad)};
        const Vector3 faces = unit.Get<PlacementComponent>().orientation;
        EXPECT_NEAR(Vector3::Distance(faces, flat), 0, 1e-4f)
            << what << " at " << yaw << " faces " << faces.x << " " << faces.y << " " << faces.z;
        const Vector3 looks = unit.Get<AVisualComponent>()->GetTransform()->GetForward();
        EXPECT_NEAR(Vector3::Distance(looks, flat), 0, 1e-4f)
            << what << " at " << yaw << " looks " << looks.x << " " << looks.y << " " << looks.z;
    };

    // The battle's own hero starts turned by the configuration's Euler angles, and faces the same way flat.
    const auto& lookup = *controller.Registry()->Resolve<IPlayerLookup>();
    expectFacing(lookup.Entity(), controller.Registry()->Resolve<BattleConfiguration>()->StartingRotation.y,
                 "The battle's hero");

    // The template takes over the imp's and adds the preset that names enemy definition 1, so the
    // cut-scene's demon is already in the scene when it joins the battle.
    AddTemplates("CutsceneImp(Enemy_Imp): {EnemyPreset: {enemyDefinition: {DefinitionId: 1}}}");
    for (const float yaw : {60.0f, -135.0f, 179.0f}) {
        const auto demon = Assets::Instantiate("CutsceneImp", nullptr);
        // The three angles take in a negative one and one close to a half turn, where a mistaken
        // sign or a stored angle in place of a direction would show.
        demon->GetTransform()->SetPositionAndRotation({2, 0, 3}, Quaternion::Euler(0, yaw, 0));
        const auto visual = demon->GetComponent<EnemyVisualComponent>();
        system->AddEnemies({demon->GetComponent<EnemyPreset>()});
        // The entity is not there as soon as AddEnemies returns, so the test waits until the
        // visual has been given one.
        ASSERT_TRUE(StepUntil([&] { return visual->Entity.Exists(); }));
        expectFacing(visual->Entity, yaw, "A demon");
    }

    const auto hero = Spawn(
        "CutsceneHero(Hero_Necromancer): {PlayerPreset: {playerDefinition: {DefinitionId: 1}, "
        "playerWeaponDefinition: {DefinitionId: 1}}}");
    hero->GetTransform()->SetPositionAndRotation({-2, 0, 1}, Quaternion::Euler(0, 100, 0));
    const auto heroVisual = hero->GetComponent<PlayerVisualComponent>();
    system->AddPlayer(hero->GetComponent<PlayerPreset>());
    // The battle already has a hero of its own. It is not enough that the new visual has an
    // entity: the lookup must have changed over to it as well.
    ASSERT_TRUE(StepUntil([&] { return heroVisual->Entity.Exists() && lookup.Entity() == heroVisual->Entity; }));
    TakeContentGaps();
    expectFacing(heroVisual->Entity, 100, "The hero");
}

TEST_F(BattleScreenTest, MinionKindsTakeTheFreeCountersInOrderAndOnlyTheirOwnCounterHearsOfThem) {
    auto& controller = EnterBattle();
    // Hidden counters are included, because a counter without a kind is inactive.
    const auto counters = SceneObject::Find("Trackers")->FindAllInChildren<MinionCounterWidget>(Inactive::Include);
    ASSERT_EQ(counters.size(), 5u);
    const auto taken = [&counters] {
        // A counter that is active counts as taken.
        return std::ranges::count_if(counters,
                                     [](const auto& widget) { return widget->GetSceneObject()->IsActiveSelf(); });
    };
    const auto before = taken();  // The hero's own hex may hold one already.
    controller.UnlockMinions("Skull", 41, 2);
    controller.UnlockMinions("Heart", 42, 1);
    EXPECT_EQ(taken(), before + 2);
    // The two new kinds sit behind those that were there before, so the indices start at the
    // earlier count and not at 0.
    const auto& skeletons = counters[static_cast<size_t>(before)];
    const auto& ghouls = counters[static_cast<size_t>(before) + 1];
    EXPECT_EQ(skeletons->MinionId, 41);
    EXPECT_EQ(ghouls->MinionId, 42);

    // The count of kind 42 goes from 1 to 1 + 3 = 4. Kind 99 has no counter, and its minions must
    // not end up on another one.
    controller.AddMinions(42, 3);
    controller.AddMinions(99, 5);
    EXPECT_EQ(ghouls->Count(), 4);
    EXPECT_EQ(skeletons->Count(), 2);
    // The count of kind 41 goes from 2 to 1 although the second argument is 4.
    controller.MinionKnockedOut(41, 4);
    EXPECT_EQ(skeletons->Count(), 1);

    // Ten further kinds ask for the few counters still free. Once the five are taken the rest are
    // passed over without an error.
    for (int64_t family = 50; family < 60; ++family) controller.UnlockMinions("Skull", family, 1);
    EXPECT_EQ(taken(), 5) << "Kinds beyond the last free counter are not shown.";
}

TEST_F(BattleScreenTest, AnEndGameMinigameIsLaunchedWithTheGoldLimitAndItsScoreJoinsTheGoldBeforeTheStageIsFinished) {
    // The probe takes the place of the minigame's screen and is declared before the battle could
    // open it.
    DeclareWindow<MinigameState>();
    MinigameProbeController::launched = nullptr;
    EnterBattle();
    const auto outcome = Make<GameOverEvent>();
    outcome->Victory = true;
    outcome->GoldCollected = 1250;
    // This limit, and not the 1250 gold collected, is expected both as the score put in and as its
    // upper bound.
    outcome->EndGameMinigameGoldLimit = 300;
    outcome->EndgameMinigame = Make<DummyMinigameSettings>();
    outcome->StageDefinitionId = 1;
    MoveToEndGameMinigameEvent event;
    event.GameOverEvent = outcome;
    Battle()->MoveToEndGameMinigame(event);
    Settle();
    const auto launch = MinigameProbeController::launched;
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->Settings, outcome->EndgameMinigame);
    EXPECT_EQ(launch->InputScore, 300);
    EXPECT_EQ(launch->ScoreLimit, 300);
    EXPECT_TRUE(launch->ShowGameEndScreen);
    EXPECT_FALSE(launch->UserData);
    // The outcome travels along as the context of the launch, so it is at hand again when the
    // minigame is over.
    EXPECT_EQ(launch->Context.GetObject(), outcome.GetObject());
    EXPECT_TRUE(stages->results.empty()) << "The stage waits for the minigame.";

    // Calling the callback stands for the end of the minigame. It is lost with a score of 0, so
    // nothing is added and the stage is finished with the 1250 gold from the battle.
    launch->OnCompleted(MinigameResult{MinigameOutcome::Loss, 0, 0}, launch, nullptr);
    StepSeconds(0.5f);
    ASSERT_EQ(stages->results.size(), 1u) << "A lost minigame still finishes the stage.";
    EXPECT_EQ(stages->results[0]->GoldCollected, 1250);
}

// A wave's start, which the director calls in a battle frame, builds nothing for the HUD once warm; the counter and
// the banner still name each wave.
TEST_F(BattleScreenTest, AWaveStartBuildsNothingAndNamesItsWave) {
    auto& controller = EnterBattle();
    const auto view = Showing<BattleView>();
    ASSERT_TRUE(view && view->WaveCounterText && view->StageWaveMessage);
    // The analytics record of the start is the analytics' own.
    controller.Analytics = nullptr;
    for (int32_t wave = 0; wave < 3; ++wave) {
        // The count covers the call itself; the frames stepped afterwards for the banner are left
        // out.
        const int64_t before = AllocationCount();
        controller.TriggerWaveStart(wave, 5, EnemyWaveType::Regular, 1, "");
        // The first wave is the warm-up and may still build what the later ones use again.
        if (wave > 0) EXPECT_EQ(AllocationCount() - before, 0) << "Wave " << wave;
        // Waves are counted from 0 but shown from 1, so the first reads "1/5".
        EXPECT_EQ(view->WaveCounterText->GetText(), Format("{0}/5", wave + 1));
        // The banner is read 1.2 seconds after the start. The 2 seconds at the end of the round
        // put some distance between it and the next wave's.
        StepSeconds(1.2f);
        const auto label = view->StageWaveMessage->GetSceneObject()->FindInChildren<Quorvel::Label>();
        ASSERT_TRUE(label);
        EXPECT_NE(label->GetText().find(std::to_string(wave + 1)), std::string::npos) << label->GetText();
        StepSeconds(2);
    }
}

}  // namespace
}  // namespace Tarnwick
