/*
 * Checks how the application root starts, pumps, pauses, quits and reloads, and then the build
 * settings, the start-up event and the native suspend and resume signals. The root tests put
 * recording managers and APIs into a small root, and these append to one shared log, so that a
 * single list shows the order across all of them. The fixture clears that log and registers the
 * component types before each root test. The remaining tests need no root: they call the
 * configuration helpers directly, or start a whole application and drive it through its platform
 * bridge.
 */
#include <gmock/gmock.h>

#include "app/application/BuildConfig.h"
#include "app/application/TarnApplication.h"
#include "app/loading/LoadingState.h"
#include "app/root/ARoot.h"
#include "app/root/NativeAppLifecycleManager.h"
#include "app/root/Root.h"
#include "app/root/StartupEvent.h"
#include "runtime/Scheduler.h"
#include "runtime/Waits.h"
#include "support/framework/FrameworkTest.h"

#include <chrono>
#include <thread>
#include "platform/device/Preferences.h"
#include "runtime/TypeInfo.h"
#include "support/scene/SceneFixture.h"
#include "ui/navigation/EmptyState.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Shared by the managers, the APIs and the root's own steps, which is what lets one ElementsAre
// compare their order against each other. Tests clear it midway to drop the start-up entries
// before they look at a pause or a reload.
std::vector<std::string> calls;

// A manager that logs its calls under its label. The label is read when a call comes, not when the
// component is added, so it has to be set before the root starts.
class RecordingManager final : public Component, public IManager {
public:
    static void Describe(TypeBuilder<RecordingManager> type) {
        type.Base<Component>().Fields(FIELD(label), FIELD(failReload));
    }

    Task<> Initialize() override {
        calls.push_back("init " + label);
        return CompletedTask();
    }
    Task<> OnReload() override {
        // Logged before the throw, so a manager that fails still shows up in the order of the
        // reloads.
        calls.push_back("reload " + label);
        if (failReload) throw InvalidOperationException("broken");
        return CompletedTask();
    }

    std::string label;
    bool failReload = false;
};

// An API that can be told to fail. Updates are only counted, since logging them would fill the
// shared log with an entry for each pass, while pausing and quitting are logged. A failing one
// throws from its update and its pause, but not from its quit.
class RecordingApi final : public IApi {
public:
    explicit RecordingApi(std::string label, bool fails = false) : label(std::move(label)), fails(fails) {}

    void Update() override {
        // Counted before the throw, so the count of a failing API tells how often the pump came
        // back to it.
        ++updates;
        if (fails) throw InvalidOperationException("update failed");
    }
    void OnQuit() override { calls.push_back("quit " + label); }
    void OnPause(bool paused) override {
        calls.push_back((paused ? "pause " : "resume ") + label);
        if (fails) throw InvalidOperationException("pause failed");
    }

    std::string label;
    bool fails = false;
    int updates = 0;
};

// A root whose steps do nothing but log their names, apart from the one that registers the three
// APIs.
class TestRoot final : public ARoot, public IStarter {
public:
    static void Describe(TypeBuilder<TestRoot> type) { type.Base<ARoot>(); }

    Task<> PreInitialize() override { return Record("pre"); }
    Task<> RegisterApis() override {
        // All three go under the same interface, with the failing one in the middle, so that a
        // pass or a pause that broke off at it would leave the last one untouched.
        RegisterApi<IApi>(Ref<IApi>(first));
        RegisterApi<IApi>(Ref<IApi>(failing));
        RegisterApi<IApi>(Ref<IApi>(last));
        return Record("apis");
    }
    Task<> InitializeEngineServices() override { return Record("engine"); }
    Task<> PostInitialize() override { return Record("post"); }

    void SetManagers(std::vector<Ref<SceneObject>> objects) { plugInManagers = std::move(objects); }
    void Pause(bool paused) { OnPause(paused); }
    void Quit() { OnQuit(); }

    // Made together with the root, so a test can read their counters without asking the locator,
    // which gives back just one API for the interface.
    const Ref<RecordingApi> first = Make<RecordingApi>("first");
    const Ref<RecordingApi> failing = Make<RecordingApi>("failing", true);
    const Ref<RecordingApi> last = Make<RecordingApi>("last");

protected:
    // The root hands itself out as its starter, so the steps that the start-up takes are the
    // recording ones above.
    Ref<IStarter> CreateStarter() override { return Ref<IStarter>(this); }

private:
    static Task<> Record(std::string step) {
        calls.push_back(std::move(step));
        return CompletedTask();
    }
};

class RootTest : public SceneFixture {
protected:
    RootTest() {
        calls.clear();
        RegisterTypes<RecordingManager, TestRoot>();
    }

    // Makes one object with a manager for each label, in the order of the labels. With no labels
    // the object carries no manager at all, which is the case that a start-up refuses.
    static Ref<SceneObject> Managers(std::string name, std::vector<std::string> labels) {
        const auto object = SceneObject::Create(std::move(name));
        for (auto& label : labels) object->AddComponent<RecordingManager>()->label = std::move(label);
        return object;
    }

    Ref<TestRoot> StartRoot(std::vector<Ref<SceneObject>> managers) {
        const auto object = SceneObject::Create("Root");
        // Kept inactive until the managers are set: a component added to an active object could
        // begin its start-up with an empty list.
        object->SetActive(false);
        const auto root = object->AddComponent<TestRoot>();
        root->SetManagers(std::move(managers));
        object->SetActive(true);
        Step();
        return root;
    }
};

TEST_F(RootTest, TheStepsAndTheManagersRunInTheirOrder) {
    const auto shared = Managers("Shared", {"a1", "a2"});
    // The shared object is listed twice on purpose. Its managers are initialized once for each
    // entry, so a1 and a2 come both before and after b.
    const auto root = StartRoot({shared, Managers("Other", {"b"}), shared});
    ASSERT_TRUE(root->StartUp().IsCompletedSuccessfully());
    EXPECT_THAT(calls,
                ElementsAre("pre", "init a1", "init a2", "init b", "init a1", "init a2", "apis", "engine", "post"));
    EXPECT_EQ(CommonLocator::Get<IGameReloader>(), Ref<IGameReloader>(root));
    EXPECT_EQ(CommonLocator::Get<IApi>(), Ref<IApi>(root->last)) << "The last registration wins in the locator";
}

TEST_F(RootTest, AnEntryWithoutManagersStopsTheStartUpBeforeTheApis) {
    // Managers are looked up entry by entry: the first entry's manager has already run when the
    // empty one fails, and the third is not reached. Further calls to StartUp give the same failed
    // outcome without running the steps again, so "pre" is logged once.
    const auto root = StartRoot({Managers("First", {"a"}), Managers("Empty", {}), Managers("Never", {"c"})});
    ASSERT_TRUE(root->StartUp().IsCompleted());
    EXPECT_FALSE(root->StartUp().IsCompletedSuccessfully());
    EXPECT_THAT(calls, ElementsAre("pre", "init a"));
    try {
        root->StartUp().Result();
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "No managers found on Empty");
    }
}

TEST_F(RootTest, AFailingApiNeitherStopsThePumpNorThePauseOfTheOthers) {
    // An empty list of entries is fine, unlike an entry without managers.
    const auto root = StartRoot({});
    ASSERT_TRUE(root->StartUp().IsCompletedSuccessfully());
    StepSeconds(1);
    // One pass every 100 ms makes ten in the second at most. The lower bound of five leaves room
    // for passes that fall late against the frames.
    EXPECT_GE(root->last->updates, 5) << "The APIs after a failing one are still updated";
    EXPECT_GE(root->failing->updates, 5) << "The pump went on after the failure";
    EXPECT_LE(root->first->updates, 10) << "At most one pass every 100 ms";
    // Drops the errors that the failing updates logged, so that the last check sees those of the
    // pause alone.
    TakeErrors();

    calls.clear();
    root->Pause(true);
    root->Quit();
    EXPECT_THAT(calls,
                ElementsAre("pause first", "pause failing", "pause last", "quit first", "quit failing", "quit last"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("pause failed")));
}

TEST_F(RootTest, AReloadLogsAFailingManagerAndReloadsTheRest) {
    const auto object = Managers("Managers", {"a", "b", "c"});
    // Index 1 is the manager labelled b, so one manager reloads before the failure and one after
    // it.
    object->GetComponents<RecordingManager>()[1]->failReload = true;
    const auto root = StartRoot({object});
    calls.clear();
    Await(root->Reload());
    EXPECT_THAT(calls, ElementsAre("reload a", "reload b", "reload c"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Error during execution of RecordingManager::OnReload")));
}

// The class names matter: the registration is looked up by them as plain strings, without the
// namespace.
class MainState final : public EmptyState {};
class SettingsWindow final : public EmptyState {};

TEST_F(RootTest, EveryScreenOfTheBuildIsRegisteredWithItsKindAndCheckpoint) {
    RegisterLoading();
    DeclareScreen<MainState>();
    // Declared as a first checkpoint, yet registered as none, while MainState declares nothing and
    // becomes one. The root's own table overrides what a screen declares.
    DeclareScreen<SettingsWindow>({.IsFirstCheckpoint = true});
    const auto navigation = SceneObject::Create("Navigation")->AddComponent<ViewVortexManager>();
    Root::InitializeFiniteStateMachine(*navigation);

    std::vector<std::string> errors = TakeErrors();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(navigation->IsRegistered("LoadingState"));
    const auto definition = [&](std::string_view name) { return navigation->FindRegistered(name); };
    // An assertion rather than an expectation, because the next lines dereference the definition.
    ASSERT_TRUE(definition("MainState"));
    EXPECT_EQ(definition("MainState")->Options.Type, DisplayableType::Screen);
    EXPECT_TRUE(definition("MainState")->Options.Checkpoint.IsFirstCheckpoint);
    ASSERT_TRUE(definition("SettingsWindow"));
    EXPECT_EQ(definition("SettingsWindow")->Options.Type, DisplayableType::Window) << "The table decides the kind";
    EXPECT_FALSE(definition("SettingsWindow")->Options.Checkpoint.IsFirstCheckpoint);
    EXPECT_FALSE(definition("ShopState")) << "A screen that the build lacks is left out";
}

TEST(BuildConfigTest, EnvironmentsResolveToTheirStarters) {
    EXPECT_EQ(BuildConfig::GetStartersUri(ServerEnvironment::Test),
              BuildConfig::GetStartersUri(ServerEnvironment::Dev));
    EXPECT_EQ(BuildConfig::GetStartersUri(ServerEnvironment::Local),
              BuildConfig::GetStartersUri(ServerEnvironment::Dev));
    EXPECT_EQ(BuildConfig::GetStartersUri(ServerEnvironment::Pre), BuildConfig::GetStartersUri(ServerEnvironment::Pro));
    // A number outside the handled environments throws instead of falling back to one of them.
    EXPECT_THROW(BuildConfig::GetStartersUri(static_cast<ServerEnvironment>(5)), ArgumentOutOfRangeException);
    EXPECT_THROW(BuildConfig().Platform(), NotImplementedException);
    EXPECT_EQ(BuildConfig::GetLoadedEnvironment(), ServerEnvironment::Pro);
}

TEST(BuildConfigTest, TheContextKeepsCountryAndSegmentAsTheStartLearnsThem) {
    GameContext context;
    context.SetCountry("fr");
    EXPECT_EQ(context.Country(), "FR");
    context.SetCountry(std::nullopt);
    EXPECT_EQ(context.Country(), "");
    context.SetSession("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    // For an id of this form the short id is the whole id.
    EXPECT_EQ(context.SessionShortId(), context.SessionId());
    context.SetSegment("B", std::nullopt);
    EXPECT_EQ(GameContextHelper::GetUnderlinedSegmentOrEmpty(context), "_B");
    // A blank segment counts as none and gets no underscore, but the experiment passed with it is
    // still kept.
    context.SetSegment("  ", "x");
    EXPECT_EQ(GameContextHelper::GetUnderlinedSegmentOrEmpty(context), "");
    EXPECT_EQ(context.SegmentExperiment(), "x");

    EXPECT_EQ(TarnApplication::FixCountry("de"), "DE");
    // What is not a two-letter code, be it digits or nothing, gives way to the detected country.
    // That one is compared with its own source and by length, since its value is not fixed here.
    EXPECT_EQ(TarnApplication::FixCountry("250"), TarnApplication::TryGetTwoLetterCountryCode());
    EXPECT_EQ(TarnApplication::FixCountry(""), TarnApplication::TryGetTwoLetterCountryCode());
    EXPECT_EQ(TarnApplication::TryGetTwoLetterCountryCode().size(), 2u);
}

TEST(BuildConfigTest, EveryKeyResolvesToOneProductionProfile) {
    TarnApplication::LocalServerResolver resolver;
    const auto first = resolver.Find("api");
    // The same key gives back the same profile object, and a different key gets one of its own.
    EXPECT_EQ(resolver.Find("api"), first);
    EXPECT_EQ(first->Uri(), BuildConfig::GetStartersUri(ServerEnvironment::Pro));
    EXPECT_NE(resolver.Find("other"), first);
    EXPECT_THROW(resolver.GetAll(), NotImplementedException);
}

TEST(BuildConfigTest, TheUserIdIsStoredOnlyWhenItChanges) {
    Preferences::DeleteAll();
    TarnApplication::OnGetUser(42);
    EXPECT_EQ(Preferences::GetInt(TarnApplication::UserKey, -1), 42);
    // 2^32 + 7 is 4294967303, which takes 33 bits. Without the highest one, 7 remains. The default
    // of -1 tells a missing entry from a stored one.
    TarnApplication::OnGetUser((int64_t{1} << 32) + 7);
    EXPECT_EQ(Preferences::GetInt(TarnApplication::UserKey, -1), 7) << "Only the low 32 bits are kept";
}

TEST(StartupEventTest, TheEventSaysWhetherAnEarlierStartTriedToSendIt) {
    Preferences::DeleteAll();
    const Guid run = Guid::NewGuid();
    const std::string body = StartupEvent::Body(run, 1);
    // Only the opening, a stretch around the run's id and the ending are matched, and what stands
    // between them is left open.
    EXPECT_THAT(body, testing::StartsWith(R"({"events":[[")"));
    EXPECT_THAT(body, HasSubstr(R"(,"System",")" + run.ToString() + R"(","InitializedApp",1,0,0,0,)"));
    EXPECT_THAT(body, testing::EndsWith(R"(,null,null,null,"1.0.0",1]]})"));

    // With no address configured nothing is posted, and the mark is still set.
    StartupEvent::SendAppInitializedEventAsync(run).Result();
    EXPECT_EQ(Preferences::GetInt(StartupEvent::SentKey, 0), 1);
}

class Lifecycle : public FrameworkTest {
protected:
    /// Runs the process's timers up to that many milliseconds from now.
    static void WaitMs(int milliseconds) {
        // The timer runs in real time, so the main thread has to keep working until it fires. The
        // limit of five seconds lies well above the longest wait used below, 1.3 s.
        const auto waited = TimerDelayMs(milliseconds);
        MainThread::BlockUntil([&] { return waited.IsCompleted(); }, TimeSpan::FromSeconds(5));
    }
};

TEST_F(Lifecycle, AResumeWithinTheWaitCancelsThePendingSuspend) {
    const auto application = StartApplication();
    std::vector<std::string> notices;
    NativeAppLifecycleManager().Attach([&] { notices.push_back("suspend"); }, [&] { notices.push_back("resume"); },
                                       [&](const std::string& message) { notices.push_back("exit " + message); });
    const auto bridge = Platform::LocalBridge();
    ASSERT_TRUE(bridge);

    bridge->NotifySuspend();
    WaitMs(300);
    bridge->NotifyResume();
    // By now 1.5 s have passed since the suspend signal. The second half shows that 1.3 s are
    // enough for a suspend to take effect, so one that was still pending would have done so.
    WaitMs(1200);
    EXPECT_NE(application->Status(), ApplicationStatus::Suspend) << "The resume came within the wait";

    bridge->NotifySuspend();
    WaitMs(1300);
    EXPECT_EQ(application->Status(), ApplicationStatus::Suspend);
    bridge->NotifyResume();
    EXPECT_NE(application->Status(), ApplicationStatus::Suspend);
    bridge->NotifyExit("");
    // The callbacks hear of both suspends, the cancelled one too: the wait holds back the
    // application's status, not the notices.
    EXPECT_THAT(notices, ElementsAre("suspend", "resume", "suspend", "resume", "exit "));
}

}  // namespace
}  // namespace Tarnwick
