/*
 * Brings up a whole tutorial layer from a YAML template in a stepped UI world and drives it with
 * changes, taps and frames, then looks at what ran, what is blocked and where the pointer stands.
 * Tests that need the layer call Start first, because the module references are filled only there.
 * Blocks are built mostly from commands that append their name to one shared journal string, so
 * the order of hooks and commands is compared as text. Completion sources hold a command or a
 * check open at a chosen point, so the state in between can be examined before it goes on. Logged
 * errors are taken and compared, and taking them empties the list for the next check.
 */
#include <gmock/gmock.h>

#include "framework/core/CommonLocator.h"
#include "platform/input/Input.h"
#include "platform/toolkit/Layout.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/Module.h"
#include "support/allocations/AllocationCount.h"
#include "support/ui/UiTest.h"
#include "ui/extension/Extensions.h"
#include "ui/extension/Lockables.h"
#include "ui/extension/RedirectButtonArea.h"
#include "ui/navigation/GameView.h"
#include "ui/tutorial/BuiltInCommands.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/CodeInput.h"
#include "ui/tutorial/UiLayer.h"

namespace Quorvel::Ftue {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A logic module whose blocks the test adds.
class TestLogic final : public ALogicModule {
public:
    static void Describe(TypeBuilder<TestLogic> type) { type.Base<Behaviour>(); }
    // The key is what a keyed Trigger looks up later; a Trigger given only a change offers it to
    // all the blocks added here.
    void Add(std::string key, Ref<IBlock> block) { AddIndependentBlock(std::move(key), std::move(block)); }
    int32_t Index() const { return BlockIndex; }

protected:
    // The first test reads this 7 back through Index() once the manager is initialised, which
    // shows that the load was awaited and its result kept.
    Task<int32_t> LoadBlockIndex() override { co_return 7; }
    Task<> SaveBlockIndex(int32_t) override { co_return; }
    Task<> OnInitialize(Ref<IFtueInternalContext>) override { co_return; }
};

// The three classes differ only in type. OtherChange is one that IsSome refuses, and DerivedChange
// tells a match on the exact class from a match through the base.
struct SomeChange : AChange {};
struct OtherChange : AChange {};
struct DerivedChange : SomeChange {};

/// Writes what it is run with, and waits for the test when told to.
class Logged final : public ACommand {
public:
    // The journal is held by reference and the gate by bare pointer, so both must outlive the
    // command. A null gate means the command never waits. Several commands may share one gate: a
    // single SetResult frees the one that waits, and those run afterwards pass straight through.
    Logged(std::string name, std::string& journal, TaskCompletionSource<>* gate = nullptr)
        : name(std::move(name)), journal(journal), gate(gate) {}
    std::string GetDetail() const override { return name; }

protected:
    // The name is written before the wait, so the journal shows a step that has begun even while
    // it is held. With steps "one" and "two" on one gate it reads "one;" until the gate opens and
    // "one;two;" after. A step named "fail" also writes its name before it throws.
    Task<> OnRun() override {
        journal += name + ";";
        if (gate) co_await gate->GetTask();
        if (name == "fail") throw InvalidOperationException("The step fails.");
    }

private:
    std::string name;
    std::string& journal;
    TaskCompletionSource<>* gate;
};

// Yes and No give an answer that is ready at once, for trigger and skip functions where the wait
// itself is not under test.
Task<bool> Yes() {
    co_return true;
}
Task<bool> No() {
    co_return false;
}
Task<bool> IsSome(Ref<AChange> change) {
    co_return As<SomeChange>(change) != nullptr;
}

// The names given to FtueLayerInstance and NarrativeModule refer to the children declared further
// down, so a child must be renamed in both places. Top spans the upper half of the height (0.5 to
// 1) and Bottom the lower half (0 to 0.5); the pointer tests expect these section names. Blocker
// starts inactive, and its active flag is what Blocking() reads.
constexpr std::string_view Layer = R"(
TestLayer:
  RectTransform: {}
  FtueManager: {}
  FtueLayerInstance: {ftueLayerSections: [Sections/*], pointerContainer: Pointers, redirectButtonsContainer: Copies,
                      touchBlockingLayer: Blocker}
  UiLayerModule: {ftueLayerInstance: .}
  PointerModule: {pointerPrefab: TutorialPointer}
  RedirectLayerButtonsLockingModule: {linkedButtonPrefab: TutorialLinkedButton}
  TestLogic: {}
  NarrativeModule: {narrativeLayer: Narrative}
  TextCheatInputModule: {activationCharacter: "`"}
  GuiCheatInputModule: {Enabled: false}
  /Sections:
    /Top: {span: [0, 0.5, 1, 1]}
    /Bottom: {span: [0, 0, 1, 0.5]}
  /Blocker: {active: false, Image: {Sprite: Solid, Color: black/0, RaycastTarget: true}}
  /Copies: {}
  /Narrative(TutorialNarrativePanel): {active: false}
  /Pointers: {}
)";

// GoogleTest makes a new fixture object for each test, so the journal starts empty and the
// references start unset every time.
class Tutorial : public UiTest {
protected:
    Tutorial() {
        RegisterTexts();
        // The layer template names TestLogic as a component, so its type has to be known before
        // Start instantiates the template.
        RegisterTypes<TestLogic>();
    }

    /// Brings the layer up. Templates added later would replace the loaded ones, its pointer and copy among them, so
    /// a test shows its own first.
    void Start(std::string screen = {}) {
        if (!screen.empty()) ShowYaml(std::move(screen));
        AddTemplates(std::string(Layer));
        layer = Assets::Instantiate("TestLayer", canvas->GetTransform());
        // The canvas lies outside the template and cannot be named in it, so it is handed over
        // here, before Initialize runs.
        layer->GetComponent<FtueLayerInstance>()->rootCanvas = canvas->GetTransform();
        manager = layer->GetComponent<FtueManager>();
        // Awaiting the whole initialisation means that the modules are registered and the block
        // index is loaded when a test goes on.
        Await(manager->Initialize());
        logic = layer->GetComponent<TestLogic>();
        pointers = layer->GetComponent<PointerModule>();
        locking = layer->GetComponent<RedirectLayerButtonsLockingModule>();
    }

    // Makes a block that takes a SomeChange and runs one Logged command for each name, in the
    // order given, all on the same gate. The block is not yet part of the logic: the caller still
    // adds it, and may first replace its trigger functions or append commands.
    Ref<IBlock> NewBlock(std::string id, std::vector<std::string> steps, TaskCompletionSource<>* gate = nullptr) {
        const auto block = logic->CreateBlock(std::move(id));
        block->TriggerMatchingFunction.push_back(&IsSome);
        for (auto& name : steps) block->AddCommand(Make<Logged>(name, journal, gate));
        return block;
    }
    // Reads the blocker's own active flag, which answers whether the layer is raised without any
    // press being made.
    bool Blocking() const { return layer->GetTransform()->Find("Blocker")->GetSceneObject()->IsActiveSelf(); }
    std::vector<Ref<Pointer>> Shown() const { return pointers->PointersInUse(); }

    Ref<SceneObject> layer;
    Ref<FtueManager> manager;
    Ref<TestLogic> logic;
    Ref<PointerModule> pointers;
    Ref<RedirectLayerButtonsLockingModule> locking;
    std::string journal;
};

TEST_F(Tutorial, TheManagerRegistersWhatItFindsInOrderAndIsReachable) {
    Start();
    std::vector<std::string> names;
    // The expected order is not that of the template: UiLayerModule is declared before the pointer
    // and locking modules yet comes after them, and TestLogic is declared before the text input
    // module yet follows it. The list therefore pins the order of registration itself.
    for (const auto& module : manager->InternalContext->RegisteredModules()) {
        // typeid is given a reference to the module and not its handle, so it yields the class of
        // the object instead of the interface.
        const IFtueModule& shown = *module;
        names.push_back(FullTypeName(typeid(shown)));
    }
    // The disabled on-screen code module is left out.
    EXPECT_THAT(names,
                ElementsAre("Quorvel::Ftue::PointerModule", "Quorvel::Ftue::RedirectLayerButtonsLockingModule",
                            "Quorvel::Ftue::UiLayerModule", "Quorvel::Ftue::TextCheatInputModule",
                            "Quorvel::Ftue::(anonymous namespace)::TestLogic", "Quorvel::Ftue::NarrativeModule"));
    EXPECT_EQ(CommonLocator::Get<IFtueManager>(), Ref<IFtueManager>(manager));
    EXPECT_EQ(manager->PointerModule(), Ref<IPointerHandler>(pointers));
    EXPECT_EQ(logic->Index(), 7) << "The stored block index is read at the end of initialisation";
    // Asking for a module that is not registered gives an empty reference and logs one error; it
    // does not throw.
    EXPECT_FALSE(manager->GetModule<IGuiCheatInputModule>());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("[FTUE] No such FTUE module registered")));
    // This interface already has its module from the initialisation, so a second registration is
    // refused with an exception.
    EXPECT_THROW(manager->InternalContext->RegisterModule<IUiLayerModule>(layer->GetComponent<UiLayerModule>()),
                 ArgumentException);
}

TEST_F(Tutorial, ObserversHearTheirExactClassFirstAndChangesOfTheirOwnDeliveryStill) {
    Start();
    std::string heard;
    // A registration is known by its change class, owner and key together. Both handlers below
    // share the owner, so the key alone tells them apart when one is taken off.
    const Quorvel::Object* owner = layer.Get();
    logic->RegisterForTrigger<SomeChange>(owner, "A", [&](const SomeChange&) {
        heard += "A";
        logic->UnregisterForTrigger<SomeChange>(owner, "A");
    });
    logic->RegisterForTrigger<SomeChange>(owner, "B", [&](const SomeChange&) { heard += "B"; });
    logic->Add("block", NewBlock("block", {"run"}));
    Await(logic->Trigger(Make<SomeChange>()));
    EXPECT_EQ(heard, "AB") << "A handler that removes itself still gets the change being delivered";
    EXPECT_EQ(journal, "run;");
    // From here only B is registered. The subclass adds nothing and the next SomeChange adds one
    // letter, so the string goes from AB to AB to ABB.
    Await(logic->Trigger(Make<DerivedChange>()));
    EXPECT_EQ(heard, "AB") << "A handler of a base class does not hear a subclass";
    Await(logic->Trigger(Make<SomeChange>()));
    EXPECT_EQ(heard, "ABB");
    // Taking off a handler that was never registered is reported as an error and has no other
    // effect here.
    logic->UnregisterForTrigger<OtherChange>(owner, "C");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("changeAction is not registered")));
}

TEST_F(Tutorial, ABlockRunsItsHooksThenItsCommandsAndTwoAtOnceAreReported) {
    Start();
    TaskCompletionSource<> gate;
    // The shared gate stops this block inside "one", which leaves it running while the other
    // blocks get their turn.
    const auto first = NewBlock("first", {"one", "two"}, &gate);
    first->MarkDoneFunction = [this] {
        journal += "done;";
        return CompletedTask();
    };
    first->MarkDoneAfterCommandsFunction = [this](Ref<AChange> change) {
        journal += As<SomeChange>(change) ? "seen;" : "other;";
        return CompletedTask();
    };
    logic->Add("first", first);
    logic->Add("second", NewBlock("second", {"three"}));
    logic->Add("never", NewBlock("never", {"four"}));
    // NewBlock makes every block accept SomeChange, so this one is turned into a refusal. The map
    // holds references to the blocks, so a change made after Add still counts.
    logic->IndependentBlocks().find("never")->second->TriggerMatchingFunction = {[](Ref<AChange>) { return No(); }};

    // The task is kept and not awaited, as it cannot finish before the gate opens. After one step
    // the first block has run both hooks and stands in "one", and the second, which has no hooks
    // set and no gate, has written "three;". Opening the gate adds only "two;".
    const auto trigger = logic->Trigger(Make<SomeChange>());
    Step();
    EXPECT_TRUE(logic->IsAnyBlockRunning());
    EXPECT_EQ(journal, "done;seen;one;three;");
    gate.SetResult();
    Await(trigger);
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    EXPECT_EQ(journal, "done;seen;one;three;two;");
    // Two blocks that match one change are reported as an error, but both of them still run to
    // their end.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("More blocks are triggered to be started by trigger")));

    Await(logic->Trigger(Make<OtherChange>()));
    EXPECT_EQ(journal, "done;seen;one;three;two;") << "A change that no block takes runs nothing";
}

// Every click is offered to every block, in a battle too.
TEST_F(Tutorial, ABlocksCheckCopiesNoTriggerFunctionAndAsksOnlyThoseThatItHeldWhenItBegan) {
    Start();
    // This block is never added to the logic; its check is called directly, so nothing else takes
    // part in the allocation count.
    const auto block = logic->CreateBlock("checked");
    // Captures too large for a function to hold inside: a copy of it takes a block from the heap.
    const std::string script(64, 's');
    int32_t asked = 0;
    TaskCompletionSource<bool> answer;
    block->TriggerMatchingFunction = {[script, &asked](Ref<AChange>) {
        ++asked;
        return No();
    }};
    const auto change = Make<SomeChange>();
    // One check ahead of the count keeps anything that is set up on first use out of the measured
    // stretch. With the 20 checks of the loop it makes the 21 calls expected below.
    Await(block->CanRun(change));
    const int64_t before = AllocationCount();
    for (int32_t click = 0; click < 20; ++click) EXPECT_FALSE(Await(block->CanRun(change)));
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(asked, 21);

    // The new first function waits, so the check is suspended with the counting function still to
    // come. The captured copy of the source shares its state with the original, which is why
    // SetResult below completes the task it returned.
    block->TriggerMatchingFunction.insert(block->TriggerMatchingFunction.begin(),
                                          [script, answer](Ref<AChange>) { return answer.GetTask(); });
    const auto check = block->CanRun(change);
    // Added in the middle of the check. Once the answer is false the counting function is asked
    // for the 22nd time and the check ends false without this one. The next check finds the answer
    // already there and goes through to this Yes.
    block->TriggerMatchingFunction.push_back([script](Ref<AChange>) { return Yes(); });
    answer.SetResult(false);
    EXPECT_FALSE(Await(check)) << "A function added while one was awaited counts from the next change on.";
    EXPECT_EQ(asked, 22);
    EXPECT_TRUE(Await(block->CanRun(change)));

    // A trigger that takes itself off while it waits: the rest of the list as it stood is still asked.
    TaskCompletionSource<bool> late;
    block->TriggerMatchingFunction = {[script, late](Ref<AChange>) { return late.GetTask(); },
                                      [script](Ref<AChange>) { return Yes(); }};
    const auto removing = block->CanRun(change);
    // The erase moves the second function to the first place. A walk by index over the live list
    // would then go on to the second place, find nothing and answer false.
    block->TriggerMatchingFunction.erase(block->TriggerMatchingFunction.begin());
    late.SetResult(false);
    EXPECT_TRUE(Await(removing)) << "The second function was skipped.";

    // One that empties the list in its own call, and reads its captures after.
    Block* const held = block.operator->();
    // Clearing the list drops the stored function while its own call is still under way. The
    // captured string can be read afterwards only if the check keeps the function alive, and
    // comparing it with 64 letters makes the answer depend on that.
    block->TriggerMatchingFunction = {[script, held](Ref<AChange>) {
        held->TriggerMatchingFunction.clear();
        return script == std::string(64, 's') ? Yes() : No();
    }};
    EXPECT_TRUE(Await(block->CanRun(change)));
    EXPECT_TRUE(block->TriggerMatchingFunction.empty());
}

TEST_F(Tutorial, AKeyedTriggerHoldsTheBlockingLayerAroundItsBlockAndStopsAtTheFirstMatch) {
    Start();
    const auto block = NewBlock("keyed", {});
    // The argument is false on purpose: the block is marked for having such a command, whichever
    // way the command would switch the layer.
    block->AddCommand(Make<SetBlockingLayerActive>(false));
    block->SkipFunction = &Yes;
    int asked = 0;
    // The list is replaced, so the OtherChange used below is accepted. The first function says
    // yes, and the count in the second stays 0 only if the check ends there.
    block->TriggerMatchingFunction = {[](Ref<AChange>) { return Yes(); },
                                      [&asked](Ref<AChange>) {
                                          ++asked;
                                          return No();
                                      }};
    logic->Add("keyed", block);
    EXPECT_TRUE(block->HasBlockingLayer) << "Any SetBlockingLayerActive marks the block";

    bool forcedMeanwhile = false;
    // The skip function is asked while the trigger holds the layer, so it serves as a probe. It
    // records true in the middle, and the flag reads false once the trigger is over, which shows
    // that the hold is both taken and given back.
    block->SkipFunction = [&] {
        forcedMeanwhile = locking->IsBlockingForced();
        return Yes();
    };
    Await(logic->Trigger("keyed", Make<OtherChange>()));
    EXPECT_TRUE(forcedMeanwhile);
    EXPECT_FALSE(locking->IsBlockingForced());
    EXPECT_EQ(asked, 0);
    // A key without a block is passed over quietly: the task completes and no error is logged.
    Await(logic->Trigger("nothing here", Make<OtherChange>()));
    EXPECT_TRUE(TakeErrors().empty());
}

// Two views of one screen, as when a screen is shown again over itself, each raise the unlock that starts a block; the
// checks of both wait on the saved progress before either starts it.
TEST_F(Tutorial, ABlockTriggeredAgainWhileItRunsIsNotStartedTwice) {
    Start();
    TaskCompletionSource<> gate;
    TaskCompletionSource<bool> answer;
    const auto block = NewBlock("keyed", {"step"}, &gate);
    // Both keyed triggers below wait on this one answer, so both have begun their check before
    // either can start the block, and both get a yes at the same moment.
    block->TriggerMatchingFunction = {[answer](Ref<AChange>) { return answer.GetTask(); }};
    logic->Add("keyed", block);
    const auto first = logic->Trigger("keyed", Make<SomeChange>());
    const auto second = logic->Trigger("keyed", Make<SomeChange>());
    answer.SetResult(true);
    Step();
    EXPECT_EQ(journal, "step;");
    EXPECT_TRUE(second.IsCompletedSuccessfully()) << "The second returns at once";
    // The answer is already true by now, so the check alone would let the block start again; that
    // it is running is what keeps it from doing so.
    const auto independent = logic->Trigger(Make<SomeChange>());
    Step();
    EXPECT_EQ(journal, "step;") << "Nor does a change offered to every block start it";
    EXPECT_TRUE(logic->IsAnyBlockRunning());
    gate.SetResult();
    Await(first);
    Await(independent);
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    // The gate and the answer are both complete by now, so this run goes through without any
    // further wait.
    Await(logic->Trigger("keyed", Make<SomeChange>()));
    EXPECT_EQ(journal, "step;step;") << "Once it has finished, it may run again";
    // A repeated start of the same block is dropped without a report, unlike two different blocks
    // that match one change.
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(Tutorial, ABlockThatFailsFreesTheInputAndPassesItsErrorOn) {
    Start("Holder(Screen): {/Lone(Button): {at: [0, -300]}}");
    const auto button = Find<UIButton>("Lone");
    // This copy is laid by the test and not by the block, so its removal below shows that a
    // failure also frees locks the block did not take.
    Await(locking->SetButtonLockingOthers(button, true));
    const auto block = NewBlock("failing", {"fail"});
    // It stands after the failing step and is not reached, but adding it is enough to mark the
    // block as one that uses the blocking layer.
    block->AddCommand(Make<SetBlockingLayerActive>(true));
    logic->Add("failing", block);
    // Raised before the trigger, so the failure has to lower a layer that was already up when the
    // block began.
    locking->SetIsBlockingForced(true);
    Step();
    ASSERT_TRUE(Blocking());

    const auto trigger = logic->Trigger("failing", Make<SomeChange>());
    Step(2);
    // The error is read from the finished task instead of awaiting it, so the test can go on to
    // look at the state left behind.
    ASSERT_TRUE(ErrorAs<InvalidOperationException>(trigger.Error())) << "The error goes on to whoever awaits";
    EXPECT_FALSE(logic->IsAnyBlockRunning());
    EXPECT_FALSE(locking->IsBlockingForced());
    EXPECT_TRUE(locking->ActiveLinkedButtons().empty());
    EXPECT_FALSE(Blocking()) << "Every input stays blocked after a failed block";
}

TEST_F(Tutorial, APointerPicksItsAnchorByStrategyAndFindsOnesThatNeverRegistered) {
    Start(R"(
Anchors(Screen):
  /Right: {anchor: Top, at: [200, -300], size: 100, PointerAnchorRef: {id: Grave}}
  /Left: {anchor: Top, at: [-200, -300], size: 100, PointerAnchorRef: {id: Grave}}
  /Hidden: {active: false, anchor: Bottom, at: [0, 300], size: 100, PointerAnchorRef: {id: Sleeper, CustomData: x}}
)");
    const auto left = Find<PointerAnchorRef>("Left");
    // The arguments after the id are the custom data to match, whether all other buttons are
    // locked, and the settings. Here none of them narrows the choice.
    Await(pointers->ShowPointer("Grave", std::nullopt, false, nullptr));
    // The size is asserted, not just expected, because front() on an empty vector is undefined.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown().front()->AnchorRef->Container(), Find<RectTransform>("Right"))
        << "With no strategy the first registered anchor is taken";
    Await(pointers->HidePointer("Grave"));
    EXPECT_TRUE(Shown().empty());

    // Left lies at x -200 and Right at 200, while Right is the one taken without a strategy, so
    // only the strategy can lead to Left.
    const auto mostLeft = PointerSettings::Default();
    mostLeft->SetStrategy(PointerSelectStrategy::MostLeft);
    Await(pointers->ShowPointer("Grave", std::nullopt, false, mostLeft));
    EXPECT_EQ(Shown().front()->AnchorRef.GetObject(), left.GetObject());
    // The style follows the section in which the anchor lies. Left hangs 300 below the top edge
    // and gets Top; the Sleeper further down stands 300 above the bottom edge and gets Bottom.
    EXPECT_STREQ(Shown().front()->ActiveStyle()->SectionName.c_str(), "Top");
    // Taken again from the pool, the hand stands where it points now, not where it pointed before.
    Layout::Flush();
    const Vector2 hand = RectTransform::Of(*Shown().front())->GetScreenRect().Center();
    const Vector2 target = Find<RectTransform>("Left")->GetScreenRect().Center();
    EXPECT_NEAR(hand.x, target.x, 1);
    EXPECT_NEAR(hand.y, target.y, 1);
    Await(pointers->ShowPointer(Ref<IPointerAnchorRef>(left), false, nullptr));
    EXPECT_EQ(Shown().size(), 1u) << "A second show on the same anchor reuses its pointer";

    // The Sleeper has been inactive from the start, so it can be found only by a search of the
    // screen; its id and its custom data "x" both match.
    Await(pointers->ShowPointer("Sleeper", std::string("x"), false, nullptr));
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown().back()->ActiveStyle()->SectionName, "Bottom");

    // Hiding an unknown id is quiet and showing one is reported, which is why exactly one error is
    // expected for the two calls.
    Await(pointers->HidePointer("Nobody"));
    Await(pointers->ShowPointer("Nobody", std::nullopt, false, nullptr));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no such anchor exists")));
}

// A screen shown again over itself takes a second view while the first still holds its own; the first then waits in
// its provider's pool, hidden, with its anchors still registered, and registered first.
TEST_F(Tutorial, AHandGoesToTheAnchorOnScreenBeforeACopyWaitingHidden) {
    Start(R"(
Home(Screen):
  /Pooled: {at: [0, -300], size: 100, PointerAnchorRef: {id: Play}}
  /Shown: {at: [0, 300], size: 100, PointerAnchorRef: {id: Play}}
)");
    Find<RectTransform>("Pooled")->GetSceneObject()->SetActive(false);
    const auto shown = Find<PointerAnchorRef>("Shown");
    const auto found = pointers->GetAllPointers("Play");
    ASSERT_EQ(found.size(), 2u) << "Both stay registered";
    EXPECT_EQ(found.front().GetObject(), shown.GetObject()) << "What a click wait takes";
    const auto mostBottom = PointerSettings::Default();
    mostBottom->SetStrategy(PointerSelectStrategy::MostBottom);
    // Pooled lies at y -300 and Shown at 300, so MostBottom by itself would pick the hidden one.
    // Both rounds must end at Shown: being on screen counts before the strategy does.
    for (const auto& settings : {Ref<PointerSettings>(), mostBottom}) {
        Await(pointers->ShowPointer("Play", std::nullopt, false, settings));
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown().front()->AnchorRef.GetObject(), shown.GetObject());
        // Without this the second round would begin with a pointer already out, and its choice
        // would not be a fresh one.
        Await(pointers->HidePointer("Play"));
    }
    Find<RectTransform>("Shown")->GetSceneObject()->SetActive(false);
    Await(pointers->ShowPointer("Play", std::nullopt, false, nullptr));
    ASSERT_EQ(Shown().size(), 1u) << "With none on screen, the first registered as before";
    EXPECT_EQ(Shown().front()->AnchorRef->Container(), Find<RectTransform>("Pooled"));
}

// The switch of an anchored button, as the upgrade yard's tutorial hides its reroll buttons: a copy of the window's
// view waiting hidden in the pool, registered first, leaves the one on screen to be switched; once the window has
// closed and no copy shows, every copy is switched back alike.
TEST_F(Tutorial, AButtonSwitchActsOnTheCopyOnScreenOrOnEveryCopyWhenNoneShows) {
    Start(R"(
Pick(Screen):
  /Pooled: {at: [0, -300], size: 200}
  /Pooled/Reroll(Button): {size: 100, PointerAnchorRef: {id: Reroll, associatedButton: .}}
  /Shown: {at: [0, 300], size: 200}
  /Shown/Reroll(Button): {size: 100, PointerAnchorRef: {id: Reroll, associatedButton: .}}
  /Twin: {at: [300, 0], size: 100, PointerAnchorRef: {id: Twin}}
  /Twin/TwinButton(Button): {size: 50}
  /Other: {at: [-300, 0], size: 100, PointerAnchorRef: {id: Twin}}
)");
    const auto pooled = Find<RectTransform>("Pooled");
    const auto shown = Find<RectTransform>("Shown");
    // Both views have a child named Reroll, so it is looked up under its own view and not by name
    // over the whole screen.
    const auto button = [](const Ref<RectTransform>& view) {
        return view->GetTransform()->Find("Reroll")->GetSceneObject();
    };
    pooled->GetSceneObject()->SetActive(false);
    // The command is run outside any block, so it has to be given the context by hand before Run.
    const auto run = [this](bool active, std::string id) {
        const auto command = Make<SetGameObjectActiveCommand>(active, std::move(id));
        command->SetContext(manager->InternalContext);
        Await(command->Run());
    };
    run(false, "Reroll");
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_FALSE(button(shown)->IsActiveSelf()) << "The copy on screen is switched";
    EXPECT_TRUE(button(pooled)->IsActiveSelf()) << "The hidden copy is left as it was";

    // Sets up the case with no copy on screen. The shown view's button is still off from the first
    // run and the pooled one is switched off here, so both have to change for the checks to hold.
    shown->GetSceneObject()->SetActive(false);
    button(pooled)->SetActive(false);
    run(true, "Reroll");
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_TRUE(button(shown)->IsActiveSelf()) << "With none on screen, every copy";
    EXPECT_TRUE(button(pooled)->IsActiveSelf());

    // Both Twin anchors are on screen, so the id is ambiguous: the command reports it and switches
    // nothing, and TwinButton stays active.
    run(false, "Twin");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Multiple pointers found for anchor ID: Twin")));
    EXPECT_TRUE(Find<RectTransform>("TwinButton")->GetSceneObject()->IsActiveSelf());
    run(false, "Nobody");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No pointer found for anchor ID: Nobody")));
}

// The first view of a screen shown anew over itself goes back to its provider's pool, with its anchors. An element that
// shows only from the block's own step on, as the hell road's switch, is off in both views when the hand is asked
// for: the hand and a click wait take the one in the view shown, not its twin in the pool, which comes first.
TEST_F(Tutorial, AHandGoesToTheViewShownBeforeItsTwinIdleInThePool) {
    Start(R"(
Home(Screen):
  /Waiting: {at: [0, -300], size: 300}
  /Waiting/WaitingSwitch: {size: 100, active: false, PointerAnchorRef: {id: Switch}}
  /Shown: {at: [0, 300], size: 300}
  /Shown/ShownSwitch: {size: 100, active: false, PointerAnchorRef: {id: Switch}}
)");
    // Both switches are inactive themselves, so their own flags cannot tell them apart. What
    // differs is that this view is returned to its provider.
    const auto waiting = Find("Waiting")->GetSceneObject()->AddComponent<GameView>();
    Find("Shown")->GetSceneObject()->AddComponent<GameView>();
    Find("Waiting")->GetTransform()->GetParent()->GetSceneObject()->AddComponent<ViewProvider>()->Return(waiting);
    const auto shown = Find<PointerAnchorRef>("ShownSwitch");
    const auto found = pointers->GetAllPointers("Switch");
    ASSERT_EQ(found.size(), 2u) << "A block may still set up the view in the pool for its next showing";
    EXPECT_EQ(found.front().GetObject(), shown.GetObject()) << "What a click wait takes";
    Await(pointers->ShowPointer("Switch", std::nullopt, false, nullptr));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown().front()->AnchorRef.GetObject(), shown.GetObject());
}

TEST_F(Tutorial, AnAnchorNamedBeforeItWasEverShownRegistersWhenItIsAndLeavesNothingBehindIfNever) {
    Start(R"(
Offers(Screen):
  /Tile: {active: false, at: [0, -300], size: 100, PointerAnchorRef: {}}
  /Dropped: {active: false, at: [0, 300], size: 100, PointerAnchorRef: {}}
)");
    // The count is taken before either anchor gets its id, so the check at the end does not depend
    // on how many entries were there already.
    const size_t registered = pointers->PointerAnchorRegister.Entries.size();
    const auto tile = Find<PointerAnchorRef>("Tile");
    const auto dropped = Find<PointerAnchorRef>("Dropped");
    // As a shop names its tiles' anchors while its pages are built hidden.
    tile->ChangeId("Offer");
    dropped->ChangeId("Gone");
    // GetAllPointers also finds an anchor that is still hidden, while the register further down
    // gets its entry when the tile is shown.
    EXPECT_EQ(pointers->GetAllPointers("Offer").size(), 1u) << "Found under the root while hidden";
    tile->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(tile->IsRegistered());
    EXPECT_EQ(pointers->PointerAnchorRegister.GetAll("Offer").size(), 1u);

    // This anchor was named but never active. Destroying it must leave the register with one entry
    // more than at the start, not two.
    DestroyNow(dropped->GetSceneObject());
    Step();
    EXPECT_EQ(pointers->PointerAnchorRegister.Entries.size(), registered + 1) << "Only the tile that was shown";
}

TEST_F(Tutorial, ALockedShowLetsOnlyItsButtonThroughOnceThePointerShows) {
    Start(R"(
Holder(Screen):
  /Target(Button): {at: [0, -300], PointerAnchorRef: {id: Target, associatedButton: .}}
  /Other(Button): {at: [0, 300]}
)");
    // Made before the tutorial was up, it registers when it is given its id again.
    Find<PointerAnchorRef>("Target")->ChangeId("Target");
    int targetClicks = 0;
    int otherClicks = 0;
    Find<UIButton>("Target")->AddEventTrigger([&] { ++targetClicks; });
    Find<UIButton>("Other")->AddEventTrigger([&] { ++otherClicks; });
    const auto delayed = PointerSettings::Default();
    // Half a second leaves room to tap after the buttons are locked and before the pointer shows.
    // The show is therefore started without awaiting it.
    delayed->SetDelay(0.5f);
    const auto show = pointers->ShowPointer("Target", std::nullopt, true, delayed);
    Step(2);
    EXPECT_TRUE(Blocking());
    const auto copy = locking->GetLinkedButton(Find<UIButton>("Target"));
    ASSERT_TRUE(copy);
    TapAt(Find("Target")->GetPosition().XY());
    EXPECT_EQ(targetClicks, 0) << "During the delay a press on the copy does nothing";
    // Awaiting the show runs the delay out. From then on the copy passes a press to Target, while
    // Other stays under the blocking layer.
    Await(show);
    TapAt(Find("Target")->GetPosition().XY());
    TapAt(Find("Other")->GetPosition().XY());
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(otherClicks, 0);

    // The anchor goes without any call to hide the pointer, so pointer, copy and layer must all be
    // given up because of the destruction alone.
    DestroyNow(Find<RectTransform>("Target")->GetSceneObject());
    Step();
    EXPECT_TRUE(Shown().empty()) << "A destroyed anchor takes its pointer with it";
    EXPECT_TRUE(locking->ActiveLinkedButtons().empty());
    EXPECT_FALSE(Blocking());
}

// The town holds the layer while it levels a building up and lets go for its unlock scenes, under the tutorial's own
// steps too; letting go must not open the screen to presses while a tutorial step blocks them.
TEST_F(Tutorial, AScreenThatLetsGoOfTheBlockingLayerLeavesTheTutorialsForcingUp) {
    Start("Empty(Screen): {}");
    // The screen's hold and the tutorial's forcing are two separate flags, and the layer is up
    // while either is set. It goes up with the hold, stays up when the forcing takes over from it,
    // and comes down once both are off.
    locking->SetIsBlockingHeldByScreen(true);
    Step();
    EXPECT_TRUE(Blocking()) << "A screen's hold alone raises it";
    locking->SetIsBlockingForced(true);
    locking->SetIsBlockingHeldByScreen(false);
    Step();
    EXPECT_TRUE(Blocking());
    EXPECT_TRUE(locking->IsBlockingForced());
    locking->SetIsBlockingForced(false);
    Step();
    EXPECT_FALSE(Blocking());
}

TEST_F(Tutorial, ACopyFollowsItsButtonAndOneReleaseFreesEveryCopy) {
    Start("Holder(Screen): {/Target(Button): {at: [0, -300]}}");
    const auto button = Find<UIButton>("Target");
    const auto first = Await(locking->SetButtonLockingOthers(button, true));
    // Locking the same button again lays a second copy over it; the first is not reused while it
    // is in use.
    Await(locking->SetButtonLockingOthers(button, true));
    EXPECT_EQ(locking->ActiveLinkedButtons().size(), 2u);
    // The button is moved and resized after its copies were laid, so the copy can match it only by
    // following it on a later frame.
    RectTransform::Of(*button)->SetAnchoredPosition({120, 40});
    RectTransform::Of(*button)->SetSize({300, 90});
    Step();
    const auto copyRect = RectTransform::Of(*first)->GetScreenRect();
    const auto buttonRect = RectTransform::Of(*button)->GetScreenRect();
    EXPECT_NEAR(copyRect.x, buttonRect.x, 0.5f);
    EXPECT_NEAR(copyRect.y, buttonRect.y, 0.5f);
    EXPECT_NEAR(copyRect.width, buttonRect.width, 0.5f);
    EXPECT_NEAR(copyRect.height, buttonRect.height, 0.5f);
    // Locks are not counted: one call with false undoes both calls with true.
    Await(locking->SetButtonLockingOthers(button, false));
    EXPECT_TRUE(locking->ActiveLinkedButtons().empty());
    EXPECT_FALSE(locking->GetLinkedButton(button));
}

/// A press on the copy that takes its player away (the battle button, a bottom bar button) hides the button's screen;
/// the presses that follow on the copy, which stays until the tutorial moves on, must not reach a screen that is gone.
TEST_F(Tutorial, ACopyPassesNoPressToAButtonWhoseScreenHasGone) {
    Start("Holder(Screen): {/Target(Button): {at: [0, -300]}}");
    const auto button = Find<UIButton>("Target");
    int clicks = 0;
    button->AddEventTrigger([&] { ++clicks; });
    const auto copy = Await(locking->SetButtonLockingOthers(button, true));
    // The copy passes presses on only while its link is active. No pointer is shown in this test
    // to open the link, so the test opens it itself.
    copy->IsLinkActive = true;
    Step();
    const Vector2 at = Find("Target")->GetPosition().XY();
    TapAt(at);
    EXPECT_EQ(clicks, 1);

    // The parent is switched off and not the button, whose own active flag stays on. The copy must
    // therefore heed whether the button is really shown.
    const auto screen = button->GetSceneObject()->GetTransform()->GetParent()->GetSceneObject();
    screen->SetActive(false);
    Step();
    TapAt(at);
    TapAt(at);
    EXPECT_EQ(clicks, 1);
    screen->SetActive(true);
    Step();
    TapAt(at);
    EXPECT_EQ(clicks, 2) << "Shown again, it takes the copy's press again";
}

// A step that moves on to the next button as soon as its own is pressed lays the same copy, taken again from the pool,
// over the next one: where that lies under the finger, the second touch of a double tap on the first must not press it.
TEST_F(Tutorial, ACopyLaidOverTheNextButtonTakesNoSecondTouchOfADoubleTapOnTheFirst) {
    Start(R"(
Holder(Screen):
  /First(Button): {at: [0, -300]}
  /Next(Button): {at: [0, -260]}
)");
    const auto first = Find<UIButton>("First");
    const auto next = Find<UIButton>("Next");
    int nextClicks = 0;
    next->AddEventTrigger([&] { ++nextClicks; });
    const auto copy = Await(locking->SetButtonLockingOthers(first, true));
    copy->IsLinkActive = true;
    // The switch to the next button happens inside the press itself: the copy is released, taken
    // again for Next and opened before the first tap is over.
    first->AddEventTrigger([&] {
        Await(locking->SetButtonLockingOthers(first, false));
        Await(locking->SetButtonLockingOthers(next, true))->IsLinkActive = true;
    });
    Step();
    // The buttons lie only 40 apart, so this one point falls on the copy both while it covers
    // First and after it has moved to Next.
    const Vector2 at = Find("First")->GetPosition().XY();
    TapAt(at);
    ASSERT_EQ(locking->GetLinkedButton(next), copy) << "The pool hands the same copy out again";
    // The taps come at about 0, 0.1 and 0.6 seconds. The second is close enough to the first to
    // count as its double tap and is refused; the third is taken as a new press.
    StepSeconds(0.1f);
    TapAt(at);
    EXPECT_EQ(nextClicks, 0);
    StepSeconds(0.5f);
    TapAt(at);
    EXPECT_EQ(nextClicks, 1) << "A tap of its own presses it";
}

TEST_F(Tutorial, AClickWaitEndsOnItsOwnIdOnlyAndWakesAHiddenButton) {
    Start(R"(
Holder(Screen):
  /Target(Button): {active: false, PointerAnchorRef: {id: Target, associatedButton: .}, OneStateLockable: {}}
)");
    const auto wait = Make<WaitForButtonClickCommand>("Target", std::nullopt);
    wait->SetContext(manager->InternalContext);
    // The run is started without awaiting it, as it ends only on the right click. One step is
    // enough for it to switch on the hidden button.
    const auto run = wait->Run();
    Step();
    EXPECT_TRUE(Find<RectTransform>("Target")->GetSceneObject()->IsActiveSelf());
    // The clicks are raised as changes through the logic and not by taps, so the id in the change
    // is the only thing that can end the wait.
    logic->Trigger(Make<ButtonClickChange>("Else")).Forget();
    Step(2);
    EXPECT_TRUE(wait->IsWaiting());
    logic->Trigger(Make<ButtonClickChange>("Target")).Forget();
    Step(2);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(Tutorial, ANarrativeTakesOnePressALineAndKeepsAPressMadeWhileItOpens) {
    Start();
    NarrativeSequence sequence;
    // Three lines with two speakers: the Necromancer's portrait is named twice, so two sprites are
    // expected, not three.
    sequence.Elements = {{"Tutorial/Narrative/Test1", "Head:Necromancer"},
                         {"Tutorial/Narrative/Test2", "Head:Skeleton"},
                         {"Tutorial/Narrative/Test2", "Head:Necromancer"}};
    const auto narrative = manager->GetModule<INarrativeModule>();
    // Three lines take three presses. The first comes while the panel opens and leads to the
    // second line, the second leads to the last line, and the third closes the panel and completes
    // the task.
    const auto play = narrative->PlayNarrative(sequence);
    const auto panel = layer->GetComponent<NarrativeModule>() ? layer->GetTransform()->Find("Narrative") : nullptr;
    ASSERT_TRUE(panel);
    Step();
    // The panel pops up over some frames; a press meanwhile counts.
    Find<UIButton>("NextButton")->Click();
    StepSeconds(1);
    EXPECT_EQ(layer->GetTransform()->FindDescendant("Text")->GetComponent<Label>()->GetText(),
              "Tutorial/Narrative/Test2")
        << "A text id without a text shows itself";
    EXPECT_EQ(panel->GetComponent<NarrativeLayer>()->CharacterSprites.size(), 2u)
        << "Each speaker's portrait is loaded once";
    Tap("NextButton");
    // Halfway through the new line's bump the text is at its largest, and still clear of the portrait.
    StepSeconds(0.08f);
    const auto rectOf = [&](const char* name) {
        return RectTransform::Of(*panel->FindDescendant(name)->GetSceneObject())->GetScreenRect();
    };
    const Rect text = rectOf("Text");
    const Rect portrait = rectOf("Portrait");
    EXPECT_GT(text.width, rectOf("NextButton").width / 2) << "The line is bumping";
    EXPECT_GE(text.x, portrait.x + portrait.width) << "The portrait covers the line's first letters";
    // Together with the 0.08 above this makes half a second since the press. The last line is
    // still waiting, as it moves on only by a press and not by time.
    StepSeconds(0.42f);
    EXPECT_FALSE(play.IsCompleted());
    Tap("NextButton");
    Await(play);
    EXPECT_FALSE(panel->GetSceneObject()->IsActiveSelf());

    // An empty sequence does not wait for a press: the task completes and one error is logged.
    Await(narrative->PlayNarrative(NarrativeSequence{}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Narrative sequence is null")));
}

TEST_F(Tutorial, TheKeyboardRaisesWhatIsTypedBetweenTwoActivationKeys) {
    Start();
    std::vector<std::string> codes;
    const Quorvel::Object* owner = layer.Get();
    logic->RegisterForTrigger<InputCodeChange>(owner, "Codes",
                                               [&](const InputCodeChange& change) { codes.push_back(change.Code); });
    // The key goes down together with its text, then a frame passes, then it goes up and another
    // frame passes. Without the release and its frame, a second press of the same key would not be
    // a new one.
    const auto press = [](InputKey key, std::string text) {
        Input::FeedKey(key, true);
        if (!text.empty()) Input::FeedText(std::move(text));
        Step();
        Input::FeedKey(key, false);
        Step();
    };
    // The backquote is the activation character set in the layer template. The first one opens a
    // code, "s" and "1" are collected, and the second one closes it and raises "s1".
    press(InputKey::Backquote, "`");
    press(InputKey::S, "s");
    press(InputKey::Digit1, "1");
    press(InputKey::Backquote, "`");
    EXPECT_THAT(codes, ElementsAre("s1"));
    press(InputKey::N, "n");
    EXPECT_THAT(codes, ElementsAre("s1")) << "After a code the next one needs the activation key again";
    press(InputKey::Backquote, "`");
    press(InputKey::Backquote, "`");
    EXPECT_THAT(codes, ElementsAre("s1")) << "An empty code is not raised";
}

TEST_F(Tutorial, ARedirectAreaPassesOneClickOnUntilItIsReset) {
    // Start is not called here: the redirect area works without the tutorial layer, so the screen
    // alone is enough.
    ShowYaml(R"(
Holder(Screen):
  /Target(Button): {at: [0, -300]}
  /Area: {at: [0, -300], size: [400, 140], RedirectButtonArea: {RedirectToButton: Target}}
)");
    int clicks = 0;
    Find<UIButton>("Target")->AddEventTrigger([&] { ++clicks; });
    const auto area = Find<RedirectButtonArea>("Area");
    int before = 0;
    // The amount added tells the order as well as the count. A single call before the click gives
    // 1; a call after the click would add 10, and a second call would also show in the sum.
    area->OnClickBeforeRedirect = [&] { before += clicks == 0 ? 1 : 10; };
    TapAt(Find("Area")->GetPosition().XY());
    TapAt(Find("Area")->GetPosition().XY());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(before, 1) << "The action runs once, before the click is passed on";
    area->Reset();
    // The click is handed straight to the area. After the reset it is passed on again, which
    // brings the count to 2.
    area->OnPointerClick({});
    EXPECT_EQ(clicks, 2);

    // The path starts at the canvas. Both parts after it are missing, and the error names the
    // first one at which the search stopped, not the whole path.
    const std::string root = "/" + canvas->GetName();
    area->LinkTo(root + "/Missing/Button");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Button path broken at " + root + "/Missing")));
    EXPECT_TRUE(area->RedirectToButton) << "A broken path keeps the old target";
}

TEST(TutorialExtensions, PointsOnAnEdgeAreOutsideAndPathsRunFromTheRoot) {
    // This test uses no fixture, so it makes the world itself, ahead of the transforms that are
    // created in it.
    SteppedWorld world;
    const auto root = RectTransform::Create("A");
    const auto middle = RectTransform::Create("B", root);
    const auto leaf = RectTransform::Create("C", middle);
    leaf->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    leaf->SetSize({100, 100});
    const Vector3 centre = leaf->GetPosition();
    // The leaf is 100 wide, so the point 50 left of its centre lies exactly on the edge and counts
    // as outside, while one unit further in counts as inside.
    const Vector2 left{centre.x - 50, centre.y};
    EXPECT_FALSE(Extensions::ContainsPoint(*leaf, left));
    EXPECT_TRUE(Extensions::ContainsPoint(*leaf, left + Vector2{1, 0}));
    // The path runs from the topmost parent down to the object, without a leading slash, and a
    // null object gives an empty string.
    EXPECT_EQ(Extensions::GetFullPath(leaf->GetSceneObject()), "A/B/C");
    EXPECT_EQ(Extensions::GetFullPath(nullptr), "");
}

}  // namespace
}  // namespace Quorvel::Ftue
