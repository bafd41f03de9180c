/*
 * Runs the tutorial blocks inside a real tutorial layer by raising changes such as opened windows,
 * clicked buttons, finished purchases and typed codes. The logic module decides from a change
 * which block starts, the block's commands wait for further changes or taps, and the fake services
 * record which steps were finished and which unlock scenes were marked as seen. Changes are
 * delivered without awaiting the block, so a test steps some frames before it looks at the
 * outcome. The later tests run single wait commands with the manager's context, and the last one
 * checks a scale animation by itself.
 */
#include <gmock/gmock.h>

#include <set>

#include "framework/core/CommonLocator.h"
#include "game/tutorial/Changes.h"
#include "game/tutorial/FtueLogicModule.h"
#include "game/tutorial/GameCommands.h"
#include "game/tutorial/Module.h"
#include "game/tutorial/TimelineComponents.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "services/texts/Module.h"
#include "services/updates/UpdateManager.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/ui/UiTest.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/navigation/EmptyState.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/CodeInput.h"
#include "ui/tutorial/UiLayer.h"

namespace Tarnwick::Ftue {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Keeps finished steps twice: the set answers whether a step is done, and the list keeps the order
// and any repeats. A test can clear the set to make a step count as undone and still see in the
// list whether it was written again.
class Onboarding final : public IPlayerOnboardingApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return nullptr; }
    bool IsTutorialFinished(const std::string& step) const override { return finished.contains(step); }
    Task<Ref<Result>> FinishTutorials(std::vector<std::string> steps) override {
        for (const auto& step : steps) {
            finished.insert(step);
            recorded.push_back(step);
        }
        co_return Make<Result>();
    }
    DateTime LastReviewDialogDate() const override { return {}; }
    Task<Ref<Result>> UpdateReviewDialogDate(DateTime) override { co_return nullptr; }

    std::set<std::string> finished;
    std::vector<std::string> recorded;
};

// Only the level matters to these tests, and a test raises it through the public field.
class Profile final : public BlankPlayerProfileManager {
public:
    LevelInfo GetLevelInfo() const override { return {level, 0, 10}; }

    int32_t level = 1;
};

// Reports each unlockable as unlocked but not yet seen, and collects the definitions whose unlock
// scene is marked as seen.
class Progression final : public IProgressionUnlockApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load(std::vector<int64_t>) override { co_return nullptr; }
    UnlockableState GetUnlockableState(const Ref<IUnlockable>&) const override { return UnlockableState::Unlocked; }
    Ref<UnlockableDefinition> GetUnlockableDefinition(const Ref<IUnlockable>&) const override { return nullptr; }
    Task<std::vector<Ref<UnlockableDefinition>>> CheckAndUnlockFeatures() override {
        co_return std::vector<Ref<UnlockableDefinition>>{};
    }
    Task<> CheckAndUnlockFeaturesCheat(std::optional<std::vector<RequestUnlockData>>) override { co_return; }
    void SetUnlockableState(const Ref<UnlockableDefinition>&, UnlockableState) override {}
    void MarkAsSeen(const Ref<UnlockableDefinition>&) override {}
    // This overload records the definition; the one below that takes an id records nothing, so a
    // block that used it would leave the list empty.
    Task<Ref<Result>> MarkAsSeenCutscene(Ref<UnlockableDefinition> definition) override {
        seen.push_back(definition);
        co_return Make<Result>();
    }
    Task<Ref<Result>> MarkAsSeenCutscene(int64_t) override { co_return nullptr; }

    std::vector<Ref<UnlockableDefinition>> seen;

private:
    std::vector<Ref<IUnlockable>> FeaturesIn(const std::vector<UnlockableState>&) const override { return {}; }
};

/// The home screen, as far as the hell block asks whether it exists.
class MainState final : public Displayable<EmptyViewController> {};

class GameTutorial : public UiTest {
protected:
    // The fakes are placed in the locator before the layer is instantiated and initialised, so
    // lookups made during start find them. The root canvas is assigned before Initialize() runs,
    // and the logic module is fetched after it has completed.
    GameTutorial() {
        RegisterTexts();
        RegisterGameTutorial();
        CommonLocator::Register<IPlayerOnboardingApi>(Ref<IPlayerOnboardingApi>(onboarding));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(profile));
        CommonLocator::Register<IProgressionUnlockApi>(Ref<IProgressionUnlockApi>(progression));
        layer = Assets::Instantiate("TutorialLayer", canvas->GetTransform());
        layer->GetComponent<FtueLayerInstance>()->rootCanvas = canvas->GetTransform();
        Await(layer->GetComponent<FtueManager>()->Initialize());
        logic = layer->GetComponent<FtueLogicModule>();
    }

    // The task is let go because a block may stay open until a later change arrives, and awaiting
    // it here could then never end. The two frames give the started block time to run up to its
    // first wait.
    void Raise(Ref<AChange> change) {
        logic->Trigger(std::move(change)).Forget();
        Step(2);
    }
    // True while some block holds the forced blocking layer.
    bool Forced() const { return layer->GetComponent<RedirectLayerButtonsLockingModule>()->IsBlockingForced(); }

    const Ref<Onboarding> onboarding = Make<Onboarding>();
    const Ref<Profile> profile = Make<Profile>();
    const Ref<Progression> progression = Make<Progression>();
    Ref<SceneObject> layer;
    Ref<FtueLogicModule> logic;
};

// Compares the registered blocks in iteration order, once by key and once by id. The two differ in
// more than form, as with "B05_HellFactory" and "05_HellMode", so code that looks a block up must
// use the key.
TEST_F(GameTutorial, TheModuleHoldsTheGamesBlocksAndEveryStepCarriesTheScriptsVersion) {
    std::vector<std::string> keys;
    std::vector<std::string> ids;
    for (const auto& [key, block] : logic->IndependentBlocks()) {
        keys.push_back(key);
        ids.push_back(block->Id);
        for (const auto& command : block->Commands) {
            // Commands of other types yield null from the cast and are skipped.
            if (const auto step = As<LogAnalyticsEvent>(command)) EXPECT_EQ(step->TutorialVersion, 3) << block->Id;
        }
    }
    EXPECT_THAT(keys, ElementsAre("B00_GardenStartBlockFactory", "B01_UpgradePathFactory", "B02_GearEquipFactory",
                                  "B03_ShopFactory", "B04_IdleFactory", "B05_HellFactory", "B06_NarrativeFactory",
                                  "B08_BuildBaseFactory"));
    EXPECT_THAT(ids, ElementsAre("00_Garden starts", "01_Upgrade path starts", "02_GearEquip starts", "03_Shop",
                                 "04_Idle", "05_HellMode", "06_Narrative test", "08_BuildBase starts"));
    const auto upgrade = logic->IndependentBlocks().find("B01_UpgradePathFactory")->second;
    EXPECT_TRUE(upgrade->HasBlockingLayer);
    EXPECT_EQ(upgrade->Commands.size(), 27u);
    EXPECT_EQ(upgrade->Commands[2]->GetDetail(), "PointerId: BottomBarEvolution");
    // The settings built in code and the preset asset describe the same standard pointer. Changing
    // one of these three fields in one place means changing it in the other as well.
    const auto standard = PointerFactory::Settings();
    const auto preset = Assets::Load<PointerSettings>("Pointer_Standard");
    EXPECT_EQ(preset->SelectStrategy, standard->SelectStrategy);
    EXPECT_EQ(preset->Delay, standard->Delay);
    EXPECT_EQ(preset->ToFrontLayer, standard->ToFrontLayer);
}

// Builds the block directly from its factory, since the module does not register it, and then
// raises a level-up to show that nothing picks it up.
TEST_F(GameTutorial, TheGearMergeBlockIsBuiltButNoLevelStartsIt) {
    const auto merge = B06_GearMergeFactory::Create(*logic, FtueLogicModule::TutorialVersion);
    EXPECT_EQ(merge->Id, "02_GearMerge starts");
    EXPECT_TRUE(merge->HasBlockingLayer);
    // SkipFunction() answers true when the block should be passed over.
    EXPECT_TRUE(Await(merge->SkipFunction())) << "A player without three unequipped scythes skips it";
    Raise(Make<PlayerLeveledUpChange>(8));
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    EXPECT_TRUE(onboarding->recorded.empty());
}

// Follows one block through three situations: another window leaves it idle, its own window starts
// it, and a player at level 3 never gets it.
TEST_F(GameTutorial, TheGardenStartWaitsForTheSkillWindowAndSparesPlayersPastTheFirstLevel) {
    Raise(Make<WindowTransitionInChange>("SettingsView"));
    EXPECT_TRUE(onboarding->recorded.empty());

    Raise(Make<WindowTransitionInChange>("SkillWindowView"));
    EXPECT_THAT(onboarding->recorded, ElementsAre("SkillChoice")) << "The name is finished before any command runs";
    EXPECT_TRUE(logic->IsAnyBlockRunning()) << "It waits for the window to close";
    // Closing the window is the change the block was waiting for, so it ends here without a tap.
    Raise(Make<WindowTransitionOutChange>("SkillWindowView"));
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    // Its two anchors live on the skill window, which this test does not open.
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("no such anchor exists")));

    // With the step undone again, the level is the one thing left to hold the block back. The list
    // is not cleared, so a second entry would show that the block had started after all.
    onboarding->finished.clear();
    profile->level = 3;
    Raise(Make<WindowTransitionInChange>("SkillWindowView"));
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    EXPECT_THAT(onboarding->recorded, ElementsAre("SkillChoice"));
}

// An unlock scene names its block twice, as the trigger's key and inside the change, and the block
// starts when both name it. The test then plays the hell block to its end.
TEST_F(GameTutorial, AnUnlockSceneStartsOnlyItsOwnBlock) {
    const auto hell = Make<UnlockableDefinition>();
    // Registers the home screen's type, because the hell block asks whether it exists.
    navigation->RegisterDisplayable<MainState>();
    for (const auto* key : {"B01_UpgradePathFactory", "B02_GearEquipFactory", "B03_ShopFactory", "B04_IdleFactory",
                            "B05_HellFactory", "B08_BuildBaseFactory"}) {
        EXPECT_TRUE(logic->WouldPlayCutscene(key)) << key << ": every feature's unlock scene plays its block";
    }
    EXPECT_FALSE(logic->WouldPlayCutscene("B06_GearMergeFactory")) << "The gear merge block is not registered";
    EXPECT_FALSE(logic->WouldPlayCutscene("B06_NarrativeFactory")) << "No unlock scene starts the narrative test";
    // Another block's key starts nothing, whatever the change says.
    logic->Trigger("B04_IdleFactory", Make<FeatureUnlockFinishedChange>("B05_HellFactory", hell)).Forget();
    // Raise() takes no block key, so these triggers are sent directly and the frames are stepped
    // by hand.
    Step(2);
    EXPECT_TRUE(onboarding->recorded.empty());

    logic->Trigger("B05_HellFactory", Make<FeatureUnlockFinishedChange>("B05_HellFactory", hell)).Forget();
    Step(2);
    EXPECT_THAT(onboarding->recorded, ElementsAre("HellMode"));
    // The definition carried by the change is the one passed on to be marked as seen.
    EXPECT_THAT(progression->seen, ElementsAre(hell));
    EXPECT_TRUE(Forced()) << "The hell block holds the blocking layer";
    EXPECT_TRUE(logic->IsAnyBlockRunning()) << "It shows its dialogue";
    // The dialogue has two lines, and each needs its own tap; the half second lets the next line
    // or the end of the dialogue come up.
    for (int line = 0; line < 2; ++line) {
        Tap("NextButton");
        StepSeconds(0.5f);
    }
    // The home screen's hell button is not there, so the block waits for its click as a change.
    Raise(Make<ButtonClickChange>("HellModeMainMenuButton"));
    StepSeconds(0.5f);
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    // The blocking layer is released with the end of the block, so the interface does not stay
    // locked.
    EXPECT_FALSE(Forced());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no such anchor exists")));
    EXPECT_FALSE(logic->WouldPlayCutscene("B05_HellFactory")) << "Once done, its scene counts as seen at once";
}

// Two identical runs show that a finished run does not stop the next one, unlike the blocks that
// record a step.
TEST_F(GameTutorial, ADeveloperCodeRunsTheNarrativeTestAgainAndAgainAndRecordsNothing) {
    for (int run = 0; run < 2; ++run) {
        Raise(Make<InputCodeChange>("n1"));
        // Asserts and does not merely expect, because the taps below need the button to be on
        // screen.
        ASSERT_TRUE(StepUntil([this] { return IsShowing("NextButton"); }, 2));
        for (int line = 0; line < 2; ++line) {
            Tap("NextButton");
            StepSeconds(0.5f);
        }
        EXPECT_FALSE(logic->IsAnyBlockRunning());
    }
    EXPECT_TRUE(onboarding->recorded.empty());
    Raise(Make<InputCodeChange>("m1"));
    EXPECT_FALSE(logic->IsAnyBlockRunning()) << "The gear merge block's code does nothing: the block is not registered";
}

// The flag passed to the wait decides whether a failed purchase may end it. A failure of another
// product does not end it, and with the flag off even a failure of its own product leaves it
// waiting until the purchase succeeds.
TEST_F(GameTutorial, APurchaseWaitCanEndOnAFailureOfItsOwnProductOnly) {
    const auto wait = Make<WaitForPurchaseComplete>("Welcome_Gift", true);
    // The context comes before Run(), since the wait receives its changes through it.
    wait->SetContext(layer->GetComponent<FtueManager>()->InternalContext);
    const auto run = wait->Run();
    Raise(Make<ProductPurchaseFailed>("Starter_Pack"));
    EXPECT_TRUE(wait->IsWaiting());
    // The foreign failure is still logged as an error although the wait goes on.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("FTUE detecting a failed purchase tutorial step")));
    Raise(Make<ProductPurchaseFailed>("Welcome_Gift"));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    TakeErrors();

    const auto strict = Make<WaitForPurchaseComplete>("Welcome_Gift", false);
    strict->SetContext(layer->GetComponent<FtueManager>()->InternalContext);
    const auto strictRun = strict->Run();
    Raise(Make<ProductPurchaseFailed>("Welcome_Gift"));
    EXPECT_FALSE(strictRun.IsCompleted());
    Raise(Make<ProductPurchasedChange>("Welcome_Gift"));
    EXPECT_TRUE(strictRun.IsCompletedSuccessfully());
}

// Contrasts three waits: one that accepts a state reached earlier, one that needs a new change,
// and one that polls over frames.
TEST_F(GameTutorial, WindowWaitsCountOnlyWhatHappensWhileTheyListen) {
    const auto context = layer->GetComponent<FtueManager>()->InternalContext;
    // Reported before any wait exists, so the first wait below can only learn of it from the
    // register.
    WindowControllerRegister::WindowTransitionInFinished("ShopView");
    const auto finished = Make<WaitForTransitionInFinished>("ShopView");
    finished->SetContext(context);
    EXPECT_TRUE(finished->Run().IsCompletedSuccessfully()) << "A window that has finished appearing ends it at once";

    // The same window has already finished appearing, yet this wait stays open: it counts openings
    // raised after Run(), and one of another window is ignored.
    const auto opening = Make<WaitForTransitionIn>("ShopView");
    opening->SetContext(context);
    const auto run = opening->Run();
    Raise(Make<WindowTransitionInChange>("GearManagementView"));
    EXPECT_FALSE(run.IsCompleted());
    Raise(Make<WindowTransitionInChange>("ShopView"));
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    // A window that was never opened counts as not active, so the wait ends within two frames and
    // does not hang.
    const auto closed = Make<WaitUntilWindowIsNotActive>("NeverOpened");
    closed->SetContext(context);
    const auto poll = closed->Run();
    Step(2);
    EXPECT_TRUE(poll.IsCompletedSuccessfully());

    // Pins the exact text, including the capitalised "False" for the flag.
    EXPECT_EQ(LogAnalyticsEvent(5, "UpgradeTree_Show", 3, false).GetDetail(),
              "FTUEAnalytics - StepId: 5 StepName: UpgradeTree_Show TutorialVersion: 3 Completed: False");
}

// Growth follows elapsed time while the component is enabled. Fifteen frames are a quarter of a
// second at 60 frames per second, half of targetTime, so the scale reaches 2 * 0.5 = 1.
TEST_F(GameTutorial, AnObjectGrowsFromNothingToItsSizeAndHoldsWhileDisabled) {
    const auto updates = NewComponent<UpdateManager>();
    Await(updates->Initialize());
    const auto grower = Spawn("Grower: {scale: 2, UpScaleOnAwake: {targetTime: 0.5}}", canvas->GetTransform());
    // The zero scale is in place straight after spawning, before a frame passes, so the object
    // never shows at full size first.
    EXPECT_EQ(grower->GetTransform()->GetLocalScale(), Vector3::Zero);
    Step(15);
    EXPECT_NEAR(grower->GetTransform()->GetLocalScale().x, 1.0f, 0.01f) << "Half the time, half the size";
    grower->GetComponent<UpScaleOnAwake>()->SetEnabled(false);
    // Thirty frames are twice what the remaining growth needs, so an unchanged scale proves that
    // the time spent disabled is not counted.
    Step(30);
    EXPECT_NEAR(grower->GetTransform()->GetLocalScale().x, 1.0f, 0.01f);
    grower->GetComponent<UpScaleOnAwake>()->SetEnabled(true);
    // Growth resumes from where it stopped and needs 15 more frames; the surplus shows that it
    // ends at the full size and does not overshoot.
    Step(30);
    EXPECT_EQ(grower->GetTransform()->GetLocalScale(), (Vector3{2, 2, 2})) << "The last frame writes the whole scale";
}

}  // namespace
}  // namespace Tarnwick::Ftue
