/*
 * Drives a debug menu through fed keys, taps and stepped frames, and checks what it shows, logs
 * and leaves behind. The fixture registers the services, takes the controller from the locator and
 * awaits its initialisation, so a test body starts with the menu loaded but closed. Many tests
 * then type the key sequence, enter the code and step frames until the sections are there. A
 * derived fixture hands in a loader that answers a frame later, which opens the gap in which a
 * menu can be closed or pressed again. Option parsing, the log collector and the frame counter are
 * tested without that fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "debug/menu/AlwaysOnTop.h"
#include "debug/menu/DebugConsole.h"
#include "debug/menu/DebugInfoViews.h"
#include "debug/menu/DebugMenuController.h"
#include "debug/menu/DebugMenuOptions.h"
#include "debug/menu/DebugMenuPassView.h"
#include "debug/menu/DebugMenuResources.h"
#include "debug/menu/DebugMenuViewController.h"
#include "debug/menu/LogCollector.h"
#include "debug/menu/Module.h"
#include "engine/behaviour/SingletonMono.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/scenes/GameObjectFactory.h"
#include "engine/threading/Dispatcher.h"
#include "framework/core/ApplicationContext.h"
#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"
#include "support/framework/FrameworkTest.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

// Serves both as the setting the fixture overrides and as the text the tests enter, so the two
// cannot drift apart.
constexpr std::string_view Code = "sesame9";

/// Hands out each template a frame late, as a loader that reads from a disk would.
class LateLoader final : public BaseDebugMenuResourcesLoader {
public:
    // The path is taken by value because the coroutine is suspended for a frame: a reference could
    // outlive the caller's string.
    Task<Ref<SceneObject>> LoadAsync(std::string path) override {
        co_await NextFrame();
        co_return Load(path);
    }
    // A direct load is not delayed, so only callers that await a template see the late arrival.
    Ref<SceneObject> Load(const std::string& path) override { return inner.Load(path); }

private:
    DebugMenuResourcesLoader inner;
};

// Constant facts, so that the text the Build section copies can be compared word for word.
class FixedBuild final : public IBuildConfig {
public:
    std::string BuildVersion() const override { return "1.4.0"; }
    std::string BuildNumber() const override { return "3147"; }
    PlatformType Platform() const override { return PlatformType::Linux; }
    std::string BuildBranch() const override { return "main"; }
    ServerEnvironment Environment() const override { return ServerEnvironment::Pro; }
    void ChangeEnvironmentAndExit(ServerEnvironment) override {}
};

// Of the three entries under "Sections" the bare 7 is dropped and the two records stay in order. A
// value of the wrong type falls back to the default, as with the pass view, while the text "250"
// is still read as a number.
TEST(DebugMenuOptions, ReadTheirKeysIgnoringCaseAndSkipWhatIsNoRecord) {
    const auto table = CustomTable::Parse(R"({"PASSVIEW": 3, "sequencehandler": "CustomKeyboardSequenceHandler",
        "Sections": [{"key": "Console", "view": "DebugConsoleView"}, 7, {"key": "Build", "view": "DebugBuildInfoView"}],
        "logsCount": "250"})");
    const DebugMenuOptions options(*table);
    EXPECT_EQ(options.SequenceHandler(), "CustomKeyboardSequenceHandler");
    EXPECT_EQ(options.PassView(), "DebugMenuPasswordView") << "A number is no template name.";
    EXPECT_EQ(options.Password(), "");
    ASSERT_TRUE(options.Sections());
    EXPECT_EQ(options.Sections()->size(), 2U);
    EXPECT_EQ(options.Sections()->back().View, "DebugBuildInfoView");
    EXPECT_FALSE(options.AOT());
    EXPECT_EQ(options.LogsCount(), 250);

    // Options built from values leave out the keys that were given nothing: a count of 0 is not
    // stored, so reading it yields the default of 1000 and not 0.
    const DebugMenuOptions built("", "DebugMenuPinView", "", 0, {}, {{"Frame rate", "AOTFpsView"}});
    EXPECT_FALSE(built.ContainsKey("logsCount") || built.ContainsKey("sections"));
    EXPECT_EQ(built.LogsCount(), 1000);
    EXPECT_EQ(built.PassView(), "DebugMenuPinView");
    EXPECT_EQ(built.AOT()->front().View, "AOTFpsView");
}

// Brings up the menu with its services for each test. Resetting at both ends keeps the singletons
// of one test from being found by the next.
class DebugMenuTest : public InterfaceTest {
protected:
    explicit DebugMenuTest(Ref<IDebugMenuResourcesLoader> loader = Make<DebugMenuResourcesLoader>()) {
        ResetFramework();
        UsePlainKit();
        RegisterDebugMenu();
        const auto context = Make<ApplicationContext>();
        context->RegisterSingleton<IDispatcher, Dispatcher>();
        context->RegisterSingleton<IGameObjectFactory>(MonoSingletonActivator::InstanceActivator<GameObjectFactory>);
        context->RegisterSingleton<ICoroutineManager, CoroutineManager>();
        context->RegisterSingleton<IEngineBridge>(MonoSingletonActivator::InstanceActivator<EngineBridge>);
        context->RegisterSingleton<IBuildConfig, FixedBuild>();
        context->RegisterSingleton<ILogCollector, LogCollector>();
        // The factory returns the very loader that was handed in, and the two activators below
        // capture it as well, so a derived fixture changes how all of them load by passing another
        // one.
        context->RegisterSingleton<IDebugMenuResourcesLoader, IDebugMenuResourcesLoader>([loader] { return loader; });
        context->RegisterSingleton<IDebugMenuController, DebugMenuController>([loader] {
            return DebugMenuSingletonActivator::InstanceActivator<DebugMenuController>(
                loader, std::string(DebugMenuKeys::CONTROLLER_PATH));
        });
        context->RegisterSingleton<IDebugMenuAlwaysOnTopView, DebugMenuAlwaysOnTopView>([loader] {
            return DebugMenuSingletonActivator::InstanceActivator<DebugMenuAlwaysOnTopView>(
                loader, std::string(DebugMenuKeys::ALWAYS_ON_TOP_PATH));
        });
        // The locator has to be in place before the first Get, which looks the controller up
        // through it.
        InstanceProvider::SetLocator(context->Locator());
        controller = Cast<DebugMenuController>(InstanceProvider::Get<IDebugMenuController>());
        // Waits for the controller to finish loading, even with a loader that needs further
        // frames; the tests reach into its views directly and rely on them being there.
        Await(controller->InitAsync());
    }
    ~DebugMenuTest() override { ResetFramework(); }

    // Gives the key's going down and its coming up a frame each, the way a slow typist would be
    // seen.
    static void Press(InputKey key) {
        Input::FeedKey(key, true);
        Step();
        Input::FeedKey(key, false);
        Step();
    }
    static void PressSequence() {
        for (const InputKey key : CustomKeyboardSequenceHandler::Sequence) Press(key);
    }
    /// Whether an active label on any canvas shows this text among its own.
    static bool Shows(std::string_view text) {
        return std::ranges::any_of(SceneNode::FindAllAnywhere<Label>(), [text](const Ref<Label>& label) {
            return label->GetText().find(text) != std::string::npos;
        });
    }
    Ref<DebugMenuPasswordView> PassView() const { return Cast<DebugMenuPasswordView>(controller->PassView()); }
    // Asking and open are separate states: the controller counts as active in both, but only one
    // of the two views is showing.
    bool IsAsking() const { return PassView()->IsActive(); }
    bool IsOpen() const { return controller->menuView->IsActive(); }
    // Puts the text straight into the field and confirms it. The pass view must be showing, or
    // there is no button to tap.
    void Enter(std::string_view code) {
        PassView()->inputField->SetText(std::string(code));
        Tap("Confirm");
    }
    // Leaves the menu open on its navigation. The three steps give the menu time to build its
    // buttons once the code is accepted.
    void OpenMenu() {
        PressSequence();
        Enter(Code);
        Step(3);
    }

    // As a member with an initialiser it takes effect before the constructor's body runs, and so
    // before the controller exists. It is given back only after the destructor's body has reset
    // the framework.
    const Settings::Override code{"developer.debug_menu_code", std::string(Code)};
    Ref<DebugMenuController> controller;
};

TEST_F(DebugMenuTest, TheShippedOptionsHoldNoCode) {
    const auto options = DebugMenuModule::GetOptions();
    EXPECT_EQ(options->Password(), "");
    // Asks for the key as well as the value, since a missing password and one stored without
    // content both read the same through Password().
    EXPECT_FALSE(options->ContainsKey("Password"));
    EXPECT_NE(DebugMenuModule::GetOptions(), options) << "Read afresh at each call.";
}

TEST_F(DebugMenuTest, TheKeySequenceAsksAndAWrongKeyStartsItAgain) {
    EXPECT_FALSE(controller->content->IsActiveSelf());
    // F10 F11, then F10 where F12 belongs: the breaking key is not the start of a new attempt.
    for (const InputKey key :
         {InputKey::F10, InputKey::F11, InputKey::F10, InputKey::F11, InputKey::F12, InputKey::F12, InputKey::F11}) {
        Press(key);
    }
    EXPECT_FALSE(controller->IsMenuActive());
    // The full sequence right after the spoilt one must work, so the stray keys may leave no
    // half-finished progress behind.
    PressSequence();
    EXPECT_TRUE(controller->IsMenuActive());
    EXPECT_TRUE(IsAsking());
    EXPECT_FALSE(IsOpen());
    Screenshot("debug_menu_code");
}

TEST_F(DebugMenuTest, TheWholeSequenceTypedWithinOneSlowStepCounts) {
    // A loaded machine can draw one frame while all six keys go down and up, F12 twice among them.
    for (const InputKey key : CustomKeyboardSequenceHandler::Sequence) {
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);
    }
    // By the time of this step each key is up again. A handler that only asked which keys are held
    // down now would see none of them; it has to go through the events in the order they came.
    Step();
    EXPECT_TRUE(controller->IsMenuActive());
    EXPECT_TRUE(IsAsking());
}

TEST_F(DebugMenuTest, OnlyTheDevelopersExactCodeOpensTheMenuAndOnlyOncePerRun) {
    // The entries differ from the code by case, by a trailing blank and by a missing last
    // character, among others. Matching that ignored case, trimmed the text or accepted a prefix
    // would let one of them in.
    for (const std::string_view wrong : {"Sesame9", "sesame9 ", "", "sesame"}) {
        PressSequence();
        // Each refusal closes the menu, so the sequence has to bring the question up anew on every
        // turn.
        ASSERT_TRUE(IsAsking());
        Enter(wrong);
        EXPECT_FALSE(controller->content->IsActiveSelf()) << "A wrong code closes the menu: '" << wrong << "'";
    }
    PressSequence();
    Enter(Code);
    Step(3);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(IsAsking());
    // There is one navigation button for each section of the shipped options, so the number
    // follows the options when they change.
    EXPECT_EQ(controller->menuView->NavigationButtons().size(), DebugMenuModule::GetOptions()->Sections()->size());
    Screenshot("debug_menu_open");

    Tap("MenuCloseButton");
    EXPECT_FALSE(controller->content->IsActiveSelf());
    // No code is entered this time. The sequence alone must bring up the menu itself and not the
    // question.
    PressSequence();
    EXPECT_TRUE(IsOpen()) << "Once accepted, the code is not asked again in this run.";
}

TEST_F(DebugMenuTest, WithNoCodeConfiguredEveryEntryIsRefused) {
    // Takes the place of the fixture's own override until the test ends, so that even the entry
    // which opens the menu elsewhere is refused.
    const Settings::Override none("developer.debug_menu_code", "");
    for (const std::string_view entry : {"", "sesame9"}) {
        PressSequence();
        Enter(entry);
        EXPECT_FALSE(controller->content->IsActiveSelf());
        EXPECT_FALSE(IsOpen());
    }
}

TEST_F(DebugMenuTest, ConsoleLinesAreCollectedOncePerLine) {
    const auto collector = InstanceProvider::Get<ILogCollector>();
    // Starting the menu may already have logged something, so the test compares with the count
    // before its own line instead of expecting a fixed total.
    const size_t before = collector->Logs().size();
    Console::Write(Console::LineType::Warning, "A single warning");
    const auto logs = collector->Logs();
    // A collector hooked up twice, or to two sources of the same line, would show here as a growth
    // of two.
    ASSERT_EQ(logs.size(), before + 1);
    EXPECT_EQ(logs.back()->Log, "A single warning");
    EXPECT_EQ(logs.back()->Type, static_cast<int>(Console::LineType::Warning));
}

// The console lists what the collector held when it showed; a refresh, pressed while a worker writes, takes the lines
// again, newest first, each row its time, its message and its stack trace on lines of their own.
TEST_F(DebugMenuTest, TheConsoleShowsASnapshotThatARefreshTakesAgain) {
    OpenMenu();
    Tap("Console");
    Step();
    const auto console = SceneNode::FindAnywhere<DebugLogScroller>();
    ASSERT_TRUE(console);
    std::atomic<bool> done = false;
    // Writes from a second thread while the test thread refreshes, so adding to the log and taking
    // a snapshot of it overlap.
    std::thread worker([&] {
        for (int line = 0; line < 50; ++line) Console::Log("Worker line " + std::to_string(line));
        done = true;
    });
    // How often this loop turns depends on the worker's speed. Each turn only requires that a
    // snapshot holds no null record; which lines it holds is left open until the worker has ended.
    while (!done) {
        Tap("ConsoleRefresh");
        Step();
        for (const auto& record : console->Datas()) ASSERT_NE(record, nullptr);
    }
    worker.join();
    Tap("ConsoleRefresh");
    Step();
    Console::Log("A line after the last refresh");
    // Half a second gives a list that updated itself time to do so. The line just logged must
    // still be absent.
    StepSeconds(0.5f);
    ASSERT_FALSE(console->Datas().empty());
    EXPECT_EQ(console->Datas().front()->Log, "Worker line 49") << "Newest first, and no line since the refresh.";
    EXPECT_FALSE(Shows("A line after the last refresh"));
    EXPECT_TRUE(Shows("Worker line 49"));
    const std::string row = DebugLogCellView::TextOf(*console->Datas().front());
    // Position 0 is the opening bracket and position 13 the closing one. The twelve characters in
    // between are the time, which differs on each run, so they are cut out before comparing.
    EXPECT_EQ(row.substr(0, 1) + row.substr(13), "[]\nWorker line 49\n") << row;
    Screenshot("debug_menu_console");

    Tap("ConsoleRefresh");
    Step();
    EXPECT_EQ(console->Datas().front()->Log, "A line after the last refresh");
    // Choosing entry 2 of the drop-down narrows the list to warnings. The check is a double
    // negative: no record may be of another type than Warning.
    console->OnDropDownChange(2);
    EXPECT_TRUE(std::ranges::none_of(console->Datas(), [](const auto& record) {
        return record->Type != static_cast<int>(Console::LineType::Warning);
    }));
}

TEST_F(DebugMenuTest, EachSectionOpensAndShowsItsFacts) {
    OpenMenu();
    // "Application" cannot read its facts here, yet it must still become the active section and be
    // visible like the other four.
    for (const char* section : {"Build", "System", "Overlays", "Console", "Application"}) {
        Tap(section);
        Step();
        const auto active = controller->menuView->ActiveSection();
        ASSERT_TRUE(active) << section;
        EXPECT_TRUE(active->GetSectionObject()->IsActiveInHierarchy()) << section;
    }
    // The five visits may leave just one error, from the Application section. A second one would
    // mean that another section failed while it was being shown.
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1U) << "With no application registered, its facts cannot be read.";
    EXPECT_NE(errors.front().find("UpdateView"), std::string::npos);
    Tap("Build");
    Step();
    EXPECT_TRUE(Shows("Build number: 3147"));
    // Copies the facts as one text with a line break after each. The values come from FixedBuild,
    // and its platform is not among the lines.
    Tap("InfoCopy");
    EXPECT_EQ(Device::GetClipboard(),
              "Build version: 1.4.0\nBuild number: 3147\nBuild branch: main\nEnvironment: Pro\n");
    Tap("System");
    Step();
    EXPECT_TRUE(Shows("Product info"));
    Screenshot("debug_menu_system");
    Tap("Overlays");
    Step();
    Screenshot("debug_menu_overlays");
    // Build, System and Overlays were opened a second time by now. The count of five shows that
    // going back to a section reuses the one already made.
    EXPECT_EQ(controller->menuView->SectionCount(), 5U);
}

// A failure is logged under the class that met it and its member, whichever file holds the class.
TEST_F(DebugMenuTest, EachFailureIsLoggedUnderTheClassAndMemberThatMetIt) {
    // Registered before the menu opens, so the navigation gets a button for it; its template does
    // not exist and fails only when the button is tapped.
    controller->Register({"Nowhere", "NoSuchSection"});
    OpenMenu();
    const auto storage = Make<DebugMenuStorage>();
    struct Case {
        const char* failure;
        std::function<void()> act;
        const char* header;
        const char* message;
    };
    // Each case meets its failure along another path: an awaited template load, a view's refresh
    // and a call on a storage object outside the menu. None of them may throw into the test; each
    // has to end as a single logged error.
    const Case cases[] = {
        {"a section whose template is missing", [this] { Tap("Nowhere"); },
         "DebugMenuViewController::CreateObjectAsync", "NoSuchSection"},
        {"facts of an application that is not registered", [this] { Tap("Application"); },
         "DebugApplicationInfoView::UpdateView", ""},
        {"a table that was never read", [&] { Await(storage->SaveStorage("never")); }, "DebugMenuStorage::SaveStorage",
         "Key: never not found!"},
    };
    for (const Case& failing : cases) {
        failing.act();
        // The missing template is noticed in a coroutine, so a few frames have to pass before its
        // error can be collected.
        Step(3);
        // Taking the errors also empties the store, so every case starts from zero and can expect
        // exactly one.
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1U) << failing.failure << ": " << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(failing.header), std::string::npos) << failing.failure << ": " << errors[0];
        EXPECT_NE(errors[0].find(failing.message), std::string::npos) << failing.failure << ": " << errors[0];
    }
}

TEST(DebugMenuCollector, KeepsTheNewestThousandUnderItsLockAndHandsOutCopies) {
    LogCollector collector;
    for (int line = 1; line <= 1001; ++line) collector.HandleLog(std::to_string(line), "", 3);
    auto logs = collector.Logs();
    ASSERT_EQ(logs.size(), 901U);
    EXPECT_EQ(logs.front()->Log, "101");
    logs.clear();
    EXPECT_EQ(collector.Logs().size(), 901U) << "What a reader holds is its own.";

    // While inactive the collector drops what it is given and does not save it for later, so the
    // newest line is still 1001.
    collector.SetIsActive(false);
    collector.HandleLog("ignored", "", 3);
    EXPECT_EQ(collector.Logs().back()->Log, "1001");
    collector.SetIsActive(true);

    std::atomic<bool> done = false;
    // Starting from 901 lines, every further hundred causes one trim, so these 20000 lines make
    // the reader compete with about two hundred of them.
    std::thread writer([&] {
        for (int line = 0; line < 20000; ++line) collector.HandleLog("x", "", 0);
        done = true;
    });
    while (!done) {
        const auto copy = collector.Logs();
        // Adding the line over the bound and trimming have to happen under one hold of the lock,
        // or a copy could show 1001 records.
        ASSERT_LE(copy.size(), 1000U);
        for (const auto& record : copy) ASSERT_TRUE(record);
    }
    writer.join();
}

TEST_F(DebugMenuTest, TheButtonGestureCountsTheWholeGapBetweenTaps) {
    const auto object = SceneObject::Create("Corner", canvas->GetTransform());
    const auto button = object->AddComponent<Button>();
    const auto gesture = object->AddComponent<CustomButtonSequenceHandler>();
    gesture->button = button;
    int opened = 0;
    gesture->Init([&] { ++opened; });
    // Taps 61 s apart: the gap's seconds part is 1, yet the whole gap is far too long.
    for (int tap = 0; tap < 5; ++tap) {
        // Moves the clock by hand, so the gaps are exact and the test does not wait for them.
        Clock::SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(61));
        button->Click();
    }
    EXPECT_EQ(opened, 0);
    // The first of these taps also comes 1.9 s after the last slow one, so six taps follow each
    // other closely. They still open the menu once, not twice.
    for (int tap = 0; tap < 5; ++tap) {
        Clock::SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(1.9));
        button->Click();
    }
    EXPECT_EQ(opened, 1);
    for (int tap = 0; tap < 5; ++tap) {
        Clock::SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(2));
        button->Click();
    }
    EXPECT_EQ(opened, 1) << "A gap of exactly 2 s starts again.";
}

TEST_F(DebugMenuTest, SixFingersWithTheSecondInTheCornerMakeTheTouchGesture) {
    const auto gesture = NewComponent<FiveFingersEntrySequenceHandler>();
    int opened = 0;
    gesture->Init([&] { ++opened; });
    // Puts down the given number of fingers, the one with index 1 at the chosen point and the
    // others in a row from x 400 at y 500, well away from the corner.
    const auto touch = [&](int fingers, Vector2 second) {
        for (int finger = 0; finger < fingers; ++finger) {
            const Vector2 where = finger == 1 ? second : Vector2{400.0f + 10.0f * static_cast<float>(finger), 500};
            Input::FeedPointer(PointerEvent::Kind::Down, where, finger);
        }
        Step();
        // The gesture is checked while the fingers are still down. Lifting them and stepping once
        // more leaves no touches over for the next call.
        gesture->OnSequenceUpdate();
        for (int finger = 0; finger < fingers; ++finger) Input::FeedPointer(PointerEvent::Kind::Up, {}, finger);
        Step();
    };
    touch(5, {10, 10});
    // Six fingers, but the second is half a unit too far to the right. The next call at 150 on
    // both axes succeeds, so the corner includes its edge.
    touch(6, {150.5f, 10});
    EXPECT_EQ(opened, 0);
    touch(6, {150, 150});
    EXPECT_EQ(opened, 1);
}

TEST(DebugMenuFrameCounter, ColoursTheRateByItsThresholdsAndStandsStillWhilePaused) {
    SteppedWorld world;
    RegisterDebugMenu();
    const auto fps = SteppedWorld::NewComponent<AOTFpsView>();
    const auto text = fps->GetSceneObject()->AddComponent<Label>();
    // The counter writes through this view, which puts the text into the label on the same object.
    fps->labelView = fps->GetSceneObject()->AddComponent<DebugLabelView>();
    fps->Show();
    // Feeds frames with the game time first and the real time second. The scale affects only the
    // game time, as a time scale would.
    const auto run = [&](float rate, int frames, float scale) {
        for (int frame = 0; frame < frames; ++frame) fps->Measure(scale / rate, 1 / rate);
    };
    // 23 frames at 45 per second last about 0.51 s, while 22 would last 0.49 s. The runs below
    // last exactly 0.5 s (32/64, 16/32 and 8/16), and each brings the label up to date.
    run(45, 23, 1);
    EXPECT_EQ(text->GetText(), "45 fps");
    EXPECT_EQ(text->GetColor(), fps->warningFpsColor);
    // Rates whose frame times floats hold exactly, at the thresholds themselves.
    fps->goodFpsThreshold = 64;
    fps->warningFpsThreshold = 32;
    // A rate equal to a threshold already earns that threshold's colour: 64 is good and 32 is a
    // warning, while 16 lies below both.
    run(64, 32, 1);
    EXPECT_EQ(text->GetText(), "64 fps");
    EXPECT_EQ(text->GetColor(), fps->goodFpsColor);
    run(32, 16, 1);
    EXPECT_EQ(text->GetColor(), fps->warningFpsColor);
    run(16, 8, 1);
    EXPECT_EQ(text->GetColor(), fps->badFpsColor);
    text->SetText("unchanged");
    // 600 frames at 64 per second are more than nine real seconds, but with a scale of 0 no game
    // time adds up and the label is left alone.
    run(64, 600, 0);
    EXPECT_EQ(text->GetText(), "unchanged") << "No game time passes at time scale 0.";
}

// Runs the same menu with templates that arrive a frame after they are asked for, so a test can
// act between the request and the arrival.
class LateDebugMenuTest : public DebugMenuTest {
protected:
    LateDebugMenuTest() : DebugMenuTest(Make<LateLoader>()) {}
};

TEST_F(LateDebugMenuTest, ASectionIsMadeOncePerOpeningAndLateArrivalsOfAClosedOneAreDestroyed) {
    PressSequence();
    Enter(Code);
    // Every awaited template costs a frame here, so the tests step for a length of time rather
    // than a fixed few frames.
    StepSeconds(0.5f);
    ASSERT_EQ(controller->menuView->NavigationButtons().size(), DebugMenuModule::GetOptions()->Sections()->size());
    Tap("Build");
    // The second press comes before the first one's template has arrived, when there is no section
    // yet that could be reused.
    Tap("Build");
    StepSeconds(0.5f);
    // Inactive objects are included, since a surplus section might be hidden and would otherwise
    // go unnoticed.
    EXPECT_EQ(SceneNode::FindAllAnywhere<DebugBuildInfoView>(Inactive::Include).size(), 1U)
        << "Two quick presses, one section.";
    EXPECT_EQ(controller->menuView->ActiveSection(), SceneNode::FindAnywhere<DebugBuildInfoView>(Inactive::Include));

    // Closing while a section and the navigation are still being made leaves nothing behind.
    Tap("System");
    // Closes while the System template is still on its way. When it arrives, its opening is over
    // and the object has to be destroyed, not shown or kept.
    Tap("MenuCloseButton");
    StepSeconds(0.5f);
    EXPECT_TRUE(SceneNode::FindAllAnywhere<DebugSystemInfoView>(Inactive::Include).empty());
    PressSequence();
    Step();
    // The code was accepted earlier, so the sequence opened the menu at once and its navigation
    // buttons are now being loaded. This close cuts that short.
    Tap("MenuCloseButton");
    StepSeconds(1);
    EXPECT_TRUE(SceneNode::FindAllAnywhere<DebugSectionButton>(Inactive::Include).empty());
    PressSequence();
    StepSeconds(1);
    // The interrupted opening must not add to this one: there is again one button for each
    // section, no more and no fewer.
    EXPECT_EQ(SceneNode::FindAllAnywhere<DebugSectionButton>(Inactive::Include).size(),
              DebugMenuModule::GetOptions()->Sections()->size());
}

TEST_F(LateDebugMenuTest, TheOverlayTogglesOfAnEndedShowingAreDestroyedAndTheCounterStaysOnTop) {
    PressSequence();
    Enter(Code);
    StepSeconds(0.5f);
    Tap("Overlays");
    StepSeconds(0.5f);
    const auto overlays = SceneNode::FindAnywhere<DebugAOTView>(Inactive::Include);
    ASSERT_TRUE(overlays);
    // Hiding ends the showing whose toggles exist, and showing at once begins another before any
    // frame has passed.
    overlays->Hide();
    overlays->Show();
    StepSeconds(1);
    EXPECT_EQ(overlays->Views().size(), 1U) << "A quick hide and show makes one toggle of each.";
    // Toggles are section buttons too, so the count is the navigation's buttons plus the single
    // toggle.
    EXPECT_EQ(SceneNode::FindAllAnywhere<DebugSectionButton>().size(),
              DebugMenuModule::GetOptions()->Sections()->size() + 1);

    Tap("Frame rate");
    Step();
    // The overlay is held by this host, which comes from the locator and is not part of the menu.
    // That is why closing the menu leaves the counter running.
    const auto host = Cast<DebugMenuAlwaysOnTopView>(InstanceProvider::Get<IDebugMenuAlwaysOnTopView>());
    EXPECT_TRUE(host->IsShown("Frame rate"));
    Tap("MenuCloseButton");
    StepSeconds(1);
    EXPECT_TRUE(SceneNode::FindAnywhere<AOTFpsView>()) << "The counter outlives the menu.";
    EXPECT_TRUE(Shows(" fps"));
}

}  // namespace
}  // namespace Quorvel
