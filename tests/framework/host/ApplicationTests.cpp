/*
 * Runs an application host through its whole life and checks the order of its hooks, how failures
 * are reported and which services exist meanwhile. The noted module, loaders and application write
 * each hook to one global journal, which can also make a chosen hook throw. The fixture empties
 * that journal before each of its tests, and Load sends a fresh application through the static
 * ApplicationManager. Later tests cover the context's registrations, configuration lookup,
 * deployment keys and the user identifier. The closing test uses the host from several threads at
 * once.
 */
#include <thread>

#include "framework/caching/CacheHelper.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/IRandom.h"
#include "framework/core/ITime.h"
#include "framework/core/KeysManager.h"
#include "framework/core/Messaging.h"
#include "framework/core/VersionInfo.h"
#include "framework/core/services/Servers.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/serialization/CustomTable.h"
#include "framework/texts/TextBuilder.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Waits.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

using Texts = std::vector<std::string>;

/// The hooks that ran, and the one that is told to fail.
struct Journal {
    // The step is recorded before it throws, so a failing hook still shows up in Steps.
    void Note(const std::string& step) {
        Steps.push_back(step);
        if (step == Failing) throw InvalidOperationException("broken " + step);
    }

    Texts Steps;
    std::string Failing;
} journal;

class NotedModule : public Module<NotedModule> {
public:
    explicit NotedModule(std::string key = "first") : Module(ModuleStage{std::move(key), "v1"}) {}

protected:
    void OnPrepare(ApplicationContext&) override { journal.Note(Key() + ".Prepare"); }
    Task<> OnInitializeAsync() override {
        // The delay makes this hook suspend, so the journal shows whether the loaders wait for
        // their module to finish.
        co_await TimerDelayMs(5);
        journal.Note(Key() + ".Initialize");
    }
    void OnDispose() override { journal.Note(Key() + ".Dispose"); }
};

// Inherits the default key, so its stage reads first-v1 just like its base's.
struct DerivedModule : NotedModule {};

struct OtherModule : Module<OtherModule> {
    OtherModule() : Module(ModuleStage{"other", "v1"}) {}
};

// The number makes each loader a type of its own, so one module can load two of them and the
// journal can tell them apart.
template <int Number>
class NotedLoader : public Loader<NotedModule> {
    void OnPrepare(ApplicationContext&) override { journal.Note(Format("loader{0}.Prepare", Number)); }
    // Returning the void call through co_return makes the hook a coroutine, so an exception from
    // Note goes to the task's promise and not straight to the caller.
    Task<> OnInitializeAsync() override { co_return journal.Note(Format("loader{0}.Initialize", Number)); }
    void OnDispose() override { journal.Note(Format("loader{0}.Dispose", Number)); }
};

class NotedApplication : public TestApplication {
public:
    explicit NotedApplication(ApplicationFlags flags = ApplicationFlags::Android, bool modulesInitialization = true)
        : TestApplication(&RegisterModules, flags, modulesInitialization) {}

    // Atomic, so a test can read it while the timer hook runs on another thread.
    std::atomic<int> Ticks = 0;

private:
    // Static, because its address is handed to the base constructor before this object is
    // complete. Its own entry, Prepare, comes ahead of those of the modules it registers.
    static void RegisterModules(ApplicationContext& context) {
        journal.Note("Prepare");
        context.RegisterModule<NotedModule>(
            [] { return Make<NotedModule>()->Load<NotedLoader<1>>()->Load<NotedLoader<2>>(); });
    }

    Ref<ApplicationContext> OnCreate() override {
        journal.Note("Create");
        // A null context is accepted: the modules registered afterwards are still found on the
        // application.
        return nullptr;
    }
    void OnPrepared() override { journal.Note("Prepared"); }
    Task<> OnInitializeAsync() override { co_return journal.Note("InitializeAsync"); }
    Task<> OnReadyAsync(Texts) override { co_return journal.Note("Ready"); }
    void OnSuspend() override { journal.Note("Suspend"); }
    void OnStop() override { journal.Note("Stop"); }
    void OnClose() override { journal.Note("Close"); }
    void OnTimer() override { ++Ticks; }
};

class Application : public FrameworkTest {
protected:
    // The journal is global, so steps or a failing hook left by an earlier test would otherwise
    // leak into this one.
    Application() { journal = {}; }

    // The default argument is evaluated on each call, so a plain Load() brings a new application.
    // The blanks around the name are there to be trimmed; Name() then gives game.
    static Ref<IApplication> Load(Ref<IApplication> host = Make<NotedApplication>(),
                                  ApplicationCreatorMode mode = ApplicationCreatorMode::Default) {
        return ApplicationManager::Load(nullptr, std::move(host), " game ", {}, mode);
    }
};

TEST_F(Application, RunsEveryPhaseInOrder) {
    const auto application = Load();
    EXPECT_EQ(ApplicationManager::Status(), ApplicationStatus::Ready);
    EXPECT_EQ(ApplicationManager::Name(), "game");
    EXPECT_EQ(InstanceProvider::Get<IApplication>(), application);
    EXPECT_EQ(InstanceProvider::Get<NotedModule>(), application->Modules().at(0));
    EXPECT_EQ(InstanceProvider::Get<IVersionInfo>()->GetCurrent(), 1);
    EXPECT_TRUE(CommonLocator::Get<ITime>() && CommonLocator::Get<IRandom>());
    // Taken before the unload, so the same token can be seen to change from open to canceled.
    const CancellationToken token = application->CancellationToken();
    EXPECT_FALSE(token.IsCancellationRequested());

    ApplicationManager::Unload();
    EXPECT_EQ(journal.Steps,
              (Texts{"Create", "Prepare", "first.Prepare", "loader1.Prepare", "loader2.Prepare", "Prepared",
                     "first.Initialize", "loader1.Initialize", "loader2.Initialize", "InitializeAsync", "Ready",
                     "first.Dispose", "loader1.Dispose", "loader2.Dispose", "Stop", "Close"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(application->Status(), ApplicationStatus::Close);
    // One condition for three facts: no main application, no instance provider and no Runtime
    // worker may remain.
    EXPECT_FALSE(ApplicationManager::Main() || InstanceProvider::IsReady() || WorkerFactory::Exists("Runtime"));
    EXPECT_EQ(unhandled, Texts{});
    EXPECT_EQ(log.Errors(), Texts{});
}

TEST_F(Application, AFailedPhaseFailsTheLoadAndRunsNoLaterOne) {
    // The second value is the status the application had reached when the hook threw. Ready is
    // paired with Initialize because the status moves to Ready only after that hook has succeeded.
    const std::pair<std::string, std::string> cases[] = {{"Create", "Undefined"},
                                                         {"Prepare", "Create"},
                                                         {"Prepared", "Prepare"},
                                                         {"InitializeAsync", "Initialize"},
                                                         {"Ready", "Initialize"}};
    for (const auto& [phase, status] : cases) {
        SCOPED_TRACE(phase);
        journal = {.Failing = phase};
        // Failures pile up in this list, and each round expects exactly one.
        unhandled.clear();
        EXPECT_THROW(Load(), Exception);
        ASSERT_EQ(unhandled.size(), 1u);
        EXPECT_TRUE(unhandled[0].starts_with("ApplicationManager.Load-" + status + ": ")) << unhandled[0];
        EXPECT_TRUE(Text::Contains(unhandled[0], "broken " + phase));
        // The flag counts as a number: Ready appears once when it is the failing hook itself, and
        // not at all when an earlier one fails.
        EXPECT_EQ(std::ranges::count(journal.Steps, "Ready"), phase == "Ready");
        EXPECT_EQ(journal.Steps.back(), "Close");
        EXPECT_FALSE(ApplicationManager::Main());
    }
}

TEST_F(Application, AServerLogsAFailedPhaseAndGoesOn) {
    journal.Failing = "Prepared";
    // The same failure that ends the load of an Android client is only logged under the console
    // server flag, and the load still reaches Ready.
    EXPECT_EQ(Load(Make<NotedApplication>(ApplicationFlags::ConsoleServer))->Status(), ApplicationStatus::Ready);
    EXPECT_TRUE(log.Contains("ProcessException.Prepared"));
}

TEST_F(Application, ASecondLoadFollowsTheCreatorMode) {
    const auto first = Load();
    // The newly made host is set aside and the running application comes back.
    EXPECT_EQ(Load(Make<NotedApplication>(), ApplicationCreatorMode::CanUseExisting), first);
    const auto second = Load(Make<NotedApplication>(), ApplicationCreatorMode::Force);
    EXPECT_EQ(first->Status(), ApplicationStatus::Close);
    EXPECT_EQ(ApplicationManager::Main(), second);
    // The default mode refuses a second load and closes the running application too, as the next
    // check shows.
    EXPECT_THROW(Load(), ApplicationException);
    EXPECT_EQ(second->Status(), ApplicationStatus::Close);
}

TEST_F(Application, OneLoadOrStopPassesTheGateAtATime) {
    const auto application = Make<NotedApplication>();
    // Creating without listening leaves the gate taken, which is what the stop below runs into.
    ApplicationManager::CreateAsync(nullptr, application, "gate").Result();
    // The load holds the gate until its listening phase is over: a stop gives up after fifteen seconds.
    const DateTime before = Clock::UtcNow();
    ApplicationManager::StopListeningAsync().Result();
    EXPECT_EQ(Clock::UtcNow() - before, TimeSpan::FromSeconds(15));
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(unhandled[0], "Quorvel.Frameworks.ApplicationManager: The lock could not be acquired.");
    // The stop that gave up changed nothing. Once listening has started the gate is free, and the
    // same call gets through.
    EXPECT_EQ(application->Status(), ApplicationStatus::Initialize);

    ApplicationManager::StartListeningAsync({}, application).Result();
    ApplicationManager::StopListeningAsync().Result();
    EXPECT_EQ(application->Status(), ApplicationStatus::Stop);
}

TEST_F(Application, AClientNamesTheServiceItLacks) {
    const auto client = Make<ApplicationClient>(ApplicationFlags::Android, true);
    const auto context = client->Create();
    // Written as a try block because the message matters and not just the type. FAIL returns from
    // the test when nothing is thrown.
    try {
        client->Prepared();
        FAIL();
    } catch (const ApplicationException& error) {
        EXPECT_EQ(error.Message, "Register instance of IDeviceInfo!");
    }
}

TEST_F(Application, WritesAFatalRecordAndCallsEveryHandler) {
    ApplicationManager::SetUnhandledExceptionInternal(nullptr);
    std::string heardFrom;
    const auto hear = [&](const std::string& source, std::exception_ptr) { heardFrom = source; };
    ApplicationManager::Load(hear, Make<TestApplication>(), "game");

    // Capturing starts after the load, so the output holds the fatal record without anything the
    // load printed.
    testing::internal::CaptureStdout();
    ApplicationManager::WriteUnhandledException("Worker", std::make_exception_ptr(Exception("lost")));
    const std::string record = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(record.starts_with("\n<<\n[FATAL_ERROR] sender: Worker\nlost\n") && record.ends_with(">>\n")) << record;
    EXPECT_EQ(heardFrom, "Worker");
}

TEST_F(Application, FailuresOfLoadersAndLateHooksAreOnlyLogged) {
    // Each new value replaces the one before, so three hooks fail once each: a loader's
    // initialization, the suspend and the module's disposal. That makes the three errors counted
    // at the end.
    journal.Failing = "loader1.Initialize";
    const auto application = Load();
    EXPECT_EQ(std::ranges::count(journal.Steps, "loader2.Initialize"), 1);
    EXPECT_TRUE(log.Contains("Module<first>.Loader<"));

    journal.Failing = "Suspend";
    application->Suspend();
    EXPECT_TRUE(ApplicationManager::Suspended());
    // The status changes although the hook threw.
    EXPECT_EQ(application->Status(), ApplicationStatus::Suspend);

    journal.Failing = "first.Dispose";
    ApplicationManager::Unload();
    EXPECT_EQ(journal.Steps.back(), "Close");
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(Application, ALoaderThatFailsToPrepareIsNamed) {
    journal.Failing = "loader1.Prepare";
    // Unlike a loader that fails to initialize, one that fails to prepare ends the load.
    EXPECT_THROW(Load(), ApplicationException);
    EXPECT_TRUE(Text::Contains(unhandled.at(0), "code: Module<first>.OnPrepare"));
    EXPECT_TRUE(Text::Contains(unhandled.at(0), "loader: NotedLoader<1>")) << unhandled.at(0);
}

TEST_F(Application, ModuleInitialisationCanBeLeftToTheProgram) {
    Load(Make<NotedApplication>(ApplicationFlags::Android, false));
    // The flag covers the modules alone; the application's own initialization still runs.
    EXPECT_EQ(std::ranges::count(journal.Steps, "first.Initialize"), 0);
    EXPECT_EQ(std::ranges::count(journal.Steps, "InitializeAsync"), 1);
}

TEST_F(Application, TrimsPoolsOnceInEachHour) {
    Clock::SetUtcNow(DateTime(2025, 1, 6, 12, 59, 5, DateTimeKind::Utc));
    const auto application = Make<NotedApplication>();
    Load(application);
    std::vector<Ref<TextBuilder>> builders(10);
    // All ten are taken before one is given back, since a builder returned early could be handed
    // out again and fewer than ten would end up waiting.
    for (auto& builder : builders) builder = InstanceProvider::Get<TextBuilder>();
    for (auto& builder : builders) builder->Dispose();
    const auto waiting = [] { return InstanceProvider::GetState().at("Quorvel.TextBuilder").Available; };

    // From 12:59:05 this leads to 12:59:56, still within the starting hour, so five timer ticks
    // pass without a trim.
    Clock::Advance(TimeSpan::FromSeconds(51));
    EXPECT_EQ(application->Ticks, 5);
    EXPECT_EQ(waiting(), 10);
    EXPECT_FALSE(CacheHelper::Contains("app-hourly"));
    // Now it is 13:00:56. The first tick past the hour trims ten waiting builders to seven and
    // stores 13:00 as the hour done, so the ticks after it leave the pool alone.
    Clock::Advance(TimeSpan::FromSeconds(60));
    EXPECT_EQ(waiting(), 7);
    EXPECT_EQ(CacheHelper::GetValue<CachedValue<DateTime>>("app-hourly")->Value,
              DateTime(2025, 1, 6, 13, 0, 0, DateTimeKind::Utc));
}

TEST_F(Application, ADerivedModuleTakesItsBasesPlace) {
    const auto context = Make<ApplicationContext>();
    context->RegisterModule<NotedModule>();
    const auto other = context->RegisterModule<OtherModule>();
    // The derived module replaces its base in the first slot, ahead of the other module, and a
    // lookup by the base type then finds nothing. The stage offered by the setup factory gives way
    // to the module's own.
    const auto derived = context->RegisterModule<DerivedModule>(
        [](Ref<ISetup>) { return Make<ModuleSetup>(ModuleStage{"ignored", ""}); }, Make<DerivedModule>);
    EXPECT_EQ(context->Modules(), (std::vector<Ref<IModule>>{derived, other}));
    EXPECT_FALSE(context->GetModule<NotedModule>());
    EXPECT_EQ(derived->Setup()->ModuleStage().ToString(), "first-v1");
}

TEST_F(Application, TheContextRefusesDuplicatesAndBadIntervals) {
    const auto context = Make<ApplicationContext>();
    context->RegisterProcessor(Make<LogRecorder>());
    // The two recorders serve different purposes and may stand side by side; a second one for the
    // log is refused.
    context->RegisterProcessor(Make<AnalyticsRecorder>());
    EXPECT_THROW(context->RegisterProcessor(Make<LogRecorder>()), ArgumentException);
    EXPECT_THROW(context->SetSchedulerTimer(TimeSpan::FromMilliseconds(10)), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(context->SetSchedulerTimer(TimeSpan::FromSeconds(60)));
    EXPECT_THROW(context->SetRuntimeTimer(TimeSpan(-1)), ArgumentOutOfRangeException);
}

TEST_F(Application, OnlyMessageConsumersMayLackAProcessor) {
    StartApplication([](ApplicationContext& context) {
        context.RegisterMessageConsumer("section", [](Ref<IMessage>) { return CompletedTask(); });
    });
    // The consumer without a processor lets the start succeed but leaves its section disabled, and
    // configuring a source reports its error through the task.
    EXPECT_FALSE(MessageProvider::IsEnabled("section"));
    EXPECT_TRUE(ErrorAs<ArgumentException>(MessageProvider::ConfigureAsync("source").Error()));

    // A default load over a running application also throws ApplicationException, so without this
    // the last check could pass for the wrong reason.
    ApplicationManager::Unload();
    const auto withEventConsumer = [](ApplicationContext& context) {
        context.RegisterEventConsumer("section", [](Ref<IEvent>) { return CompletedTask(); });
    };
    EXPECT_THROW(StartApplication(withEventConsumer), ApplicationException);
}

/// Answers with a table that holds the address it was asked for.
struct EchoConfigs : IConfigResolver {
    // Noted so that the test can see which stage was registered with the resolver during the
    // start.
    void Register(const ModuleStage& ms, bool) override { journal.Note("serve " + ms.ToString()); }
    void Register(const ModuleStage&, ConfigListenerDelegate, const std::string&) override {}
    void Register(UpdatedHandler) override {}
    Ref<Object> GetObject(const TypeInfo&, const ConfigToken& token, bool) override {
        return CustomTable::Of({{"address", token.ToString()}});
    }
    std::optional<std::string> GetRaw(const ConfigToken&, bool) override { return {}; }
    Task<bool> UpdateAsync() override { return TaskFromResult(true); }
};

// Answers null to each request, so a null from GetConfig shows that the settings resolver was
// asked in place of the configuration.
struct EmptySettings : ISettingsResolver {
    void Register(ConfigListenerDelegate, const std::string&) override {}
    Ref<Object> GetObject(const TypeInfo&, const ConfigToken&, ResolverAction) override { return nullptr; }
};

TEST_F(Application, ASetupAddressesConfigurationOnceItIsPrepared) {
    Ref<ISetup> setup;
    StartApplication([&](ApplicationContext& context) {
        context.RegisterSingleton<IConfigResolver, EchoConfigs>();
        setup = context.RegisterModule<OtherModule>()->Setup();
        // While modules are still being registered the setup has no configuration to give, and the
        // last argument turns that into null. After the start the same name resolves to module
        // key, version, default and name.
        EXPECT_FALSE(setup->GetConfig<CustomTable>("shared", "", true));
    });
    EXPECT_EQ(journal.Steps, Texts{"serve other-v1"});
    EXPECT_EQ(setup->GetConfig<CustomTable>("shared")->GetString("address"), "other/v1/default/shared");
    EXPECT_THROW(setup->GetServer("api", true), ArgumentNullException);

    // A settings resolver hides the configuration from GetConfig, but not from GetRemote or the helper.
    CommonLocator::Register<ISettingsResolver>(Make<EmptySettings>());
    setup->RegisterConfig();
    EXPECT_FALSE(setup->GetConfig<CustomTable>("shared"));
    EXPECT_EQ(setup->GetRemote<CustomTable>("shared", "beta")->GetString("address"), "other/v1/beta/shared");
    EXPECT_EQ(ConfigHelper::Get<CustomTable>("jobs")->GetString("address"),
              "Test/" + KeysManager::Stage() + "/default/jobs");
}

TEST_F(Application, ReadsDeploymentKeys) {
    ApplicationManager::SetName("app");
    KeysManager::Set("MODE", "server, WEB");
    KeysManager::Set("GAME", "bones");
    KeysManager::Set("ENV", "");
    EXPECT_EQ(KeysManager::ApplicationMode(), ApplicationFlags::WebServer);
    // Placeholders match by case: {game} becomes bones, while {GAME} stays as written.
    EXPECT_EQ(KeysManager::Replace("{env}/{game}/{name}/{GAME}"), "/bones/app/{GAME}");
    // The keys are static and outlive the test, so they are cleared for those that follow.
    KeysManager::Set("MODE", "");
    KeysManager::Set("GAME", "");
}

TEST(UserIdentifier, KeepsItsSessionOutOfItsSerialForm) {
    const UserIdentifier user({.UserId = 5, .Vendor = "a\"b", .Platform = PlatformType::Linux, .SessionShortId = "s"});
    EXPECT_EQ(user.SessionId(), "s");
    // The text form leaves out platform and session. The JSON form below keeps the platform but
    // still drops the session.
    EXPECT_EQ(user.ToString(true), R"({"userId":5,"vendor":"a\"b"})");
    const auto copy = FromJson<UserIdentifier>(ToJson(user));
    EXPECT_EQ(copy->Platform(), PlatformType::Linux);
    EXPECT_EQ(copy->SessionId(), "");
}

TEST(ApplicationOnThreads, GoesFromCreateToCloseWhileOtherThreadsUseIt) {
    // There is no fixture here, so the test resets the framework and the journal itself.
    ResetFramework();
    journal = {};
    const Diagnostics::Capture log;
    const auto application = Make<NotedApplication>();
    ApplicationManager::Load(nullptr, application, "game");
    {
        // The threads join when this vector goes out of scope, so all their calls are made before
        // the wait begins.
        std::vector<std::jthread> users;
        for (int user = 0; user < 4; ++user) {
            users.emplace_back([] {
                for (int round = 0; round < 25; ++round) {
                    InstanceProvider::Get<TextBuilder>()->Dispose();
                    Log::Trace("tick");
                    AnalyticsLog::Event(1, "Tick", "Test");
                }
            });
        }
    }
    EXPECT_TRUE(MainThread::BlockUntil(
        [&] { return application->Logs->Records().size() >= 100 && application->Analytics->Records().size() == 100; },
        TimeSpan::FromSeconds(30)));
    // Reset before the errors are read, so those raised while closing count as well.
    ResetFramework();
    EXPECT_EQ(log.Errors(), Texts{});
}

}  // namespace
}  // namespace Quorvel
