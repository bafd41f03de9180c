/*
 * Runs a small game application on the engine's services and checks what reaches it from the
 * phone's side and what it hands back. Start loads a GameApplication through ApplicationManager;
 * tests then resolve services from InstanceProvider or play the phone through the local bridge.
 * Delayed and queued work moves on while the test steps, so a test steps first and checks the
 * outcome afterwards. The last test sends web requests to a local peer that echoes them.
 */
#include <gmock/gmock.h>

#include <thread>

#include "EngineFixture.h"
#include "engine/application/ApplicationEngine.h"
#include "engine/io/Storage.h"
#include "engine/native/Native.h"
#include "engine/net/WebGLRequestProcessor.h"
#include "engine/threading/EngineWaiter.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Times.h"
#include "framework/io/BinaryStream.h"
#include "framework/net/Peer.h"
#include "framework/net/RequestProcessor.h"
#include "platform/device/Device.h"
#include "platform/services/JavaBridge.h"
#include "runtime/Files.h"
#include "runtime/JsonValue.h"
#include "support/framework/PeerScripts.h"

namespace Quorvel {
namespace {

struct TestBuild final : IBuildConfig {
    std::string BuildVersion() const override { return "1.0.0"; }
    std::string BuildNumber() const override { return "1"; }
    PlatformType Platform() const override { return PlatformType::Linux; }
    std::string BuildBranch() const override { return "main"; }
    ServerEnvironment Environment() const override { return ServerEnvironment::Pro; }
    void ChangeEnvironmentAndExit(ServerEnvironment) override {}
};

/// The game's application in small: it registers the game context and the build unless told not to.
class GameApplication final : public ApplicationEngine {
public:
    // The base gets a callback that counts how often the environment is asked for. The member
    // `complete` is set only after the base constructor returns, so OnPrepare, which reads it,
    // must not run before construction is over.
    explicit GameApplication(bool complete, std::optional<std::vector<std::string>> sections = std::nullopt)
        : ApplicationEngine(ApplicationFlags::Android, true, std::move(sections),
                            [this] {
                                ++environmentAsked;
                                return ServerEnvironment::Pro;
                            }),
          complete(complete) {}

    int environmentAsked = 0;
    const Ref<LogRecorder> Logs = Make<LogRecorder>();
    const Ref<AnalyticsRecorder> Analytics = Make<AnalyticsRecorder>();

protected:
    // The base registers its services first. The two recorders go in even for an incomplete
    // application, which lacks the game context and the build.
    void OnPrepare(ApplicationContext& registrations) override {
        ApplicationEngine::OnPrepare(registrations);
        registrations.RegisterProcessor(Logs);
        registrations.RegisterProcessor(Analytics);
        if (!complete) return;
        registrations.RegisterSingleton<IGameContext, TestGameContext>();
        registrations.RegisterSingleton<IBuildConfig, TestBuild>();
    }

private:
    const bool complete;
};

class EngineApplication : public EngineFixture {
protected:
    // Load throws when a needed service is missing, so an incomplete application is never
    // returned. A complete one is ready on return, without a step by the test.
    Ref<GameApplication> Start(bool complete = true) {
        const auto application = Make<GameApplication>(complete);
        ApplicationManager::Load(nullptr, application, "Test");
        return application;
    }
};

TEST_F(EngineApplication, AMissingServiceFailsThePreparedStepWithTheFirstInCheckOrder) {
    std::vector<std::string> failures;
    ApplicationManager::SetUnhandledExceptionInternal(
        [&](const std::string&, std::exception_ptr error) { failures.push_back(DescribeError(error)); });
    EXPECT_ANY_THROW(Start(false));
    // The game context and the build are both missing; the context is named because it is checked
    // first.
    EXPECT_THAT(failures, testing::Contains(testing::HasSubstr("Register instance of IGameContext!")));
    TakeErrors();
}

TEST_F(EngineApplication, TheApplicationStartsFromTheSceneWithTheEngineServices) {
    const auto application = Start();
    EXPECT_EQ(application->Status(), ApplicationStatus::Ready);
    EXPECT_TRUE(SceneNode::FindAnywhere<RuntimeDispatcher>(Inactive::Include)) << "The dispatcher's pump is there.";
    EXPECT_TRUE(RuntimeDispatcher::IsMainThread());
    EXPECT_TRUE(As<EngineWaiter>(InstanceProvider::Get<IWaiter>()));
    EXPECT_TRUE(As<ClientRequestProcessor>(InstanceProvider::Get<IRequestProcessor>()));
    EXPECT_FALSE(Log::IsEnabled("engine")) << "No trace sections were given.";

    // The environment is asked for when the storage is first resolved, not at the start, and the
    // second Get does not ask again.
    EXPECT_EQ(application->environmentAsked, 0);
    const auto storage = InstanceProvider::Get<IStorage>();
    InstanceProvider::Get<IStorage>();
    EXPECT_EQ(application->environmentAsked, 1);
    EXPECT_TRUE(Await(storage->SaveAsync("Configurations", "{}")));
    EXPECT_TRUE(Files::Exists(Device::DataFolder() + "/pro/Configurations.dat"));

    const auto dispatcher = InstanceProvider::Get<IDispatcher>();
    std::atomic<int> done = 0;
    std::vector<std::thread> workers;
    for (int index = 0; index < 4; ++index) {
        workers.emplace_back([&] {
            dispatcher->MainThreadExecute([&] {
                // An action that ran on a worker would not count, so `done` would stay below 4 and
                // the wait would fail.
                if (dispatcher->IsMainThread()) ++done;
            });
        });
    }
    // Stepping comes before the joins, so the test does not depend on whether MainThreadExecute
    // waits for its action. A failed expectation lets the test go on to the joins; destroying a
    // thread that is still joinable would end the process.
    EXPECT_TRUE(StepWhileWaiting([&] { return done == 4; }));
    for (auto& worker : workers) worker.join();
}

TEST_F(EngineApplication, SuspendAndResumeFromThePhoneReachTheApplication) {
    const auto application = Start();
    std::vector<std::string> heard;
    std::optional<TimeSpan> away;
    AppLifecycleManager::Attach([&] { heard.push_back("suspend"); },
                                [&](TimeSpan span) {
                                    heard.push_back("resume");
                                    away = span;
                                },
                                [&](std::string message) { heard.push_back("exit " + message); });
    const auto bridge = Platform::LocalBridge();
    // The handler hears of this at once, while the status changes only after a second, which the
    // 1.1 s of steps below pass.
    bridge->NotifySuspend();
    EXPECT_EQ(heard, (std::vector<std::string>{"suspend"}));
    EXPECT_NE(application->Status(), ApplicationStatus::Suspend) << "The application follows a second later.";
    StepSeconds(1.1f);
    EXPECT_EQ(application->Status(), ApplicationStatus::Suspend);
    EXPECT_TRUE(ApplicationManager::Suspended());

    StepSeconds(4);
    bridge->NotifyResume();
    EXPECT_EQ(application->Status(), ApplicationStatus::Resume);
    EXPECT_FALSE(ApplicationManager::Suspended());
    ASSERT_TRUE(away);
    // 1.1 s and 4 s make 5.1 s, so the time away counts from the phone's notice; counted from the
    // change of status it would be about 4.1 s.
    EXPECT_NEAR(away->TotalSeconds(), 5.1, 0.1);
    bridge->NotifySuspend();
    // The resume comes 0.5 s in. The further second carries time to 1.5 s, past the moment when
    // the suspension would have taken hold; without it the check would prove nothing.
    StepSeconds(0.5f);
    bridge->NotifyResume();
    StepSeconds(1);
    EXPECT_EQ(application->Status(), ApplicationStatus::Resume) << "A resume within the second cancels the suspension.";
    bridge->NotifyExit("bye");
    EXPECT_EQ(heard.back(), "exit bye");
    EXPECT_EQ(application->Status(), ApplicationStatus::Resume) << "An exit stops nothing by itself.";
}

TEST_F(EngineApplication, ANativeDialogEndsWithThePressedButton) {
    Start();
    const auto bridge = Platform::LocalBridge();
    // The fields are filled in the order positive, neutral, negative, but the phone gets the
    // buttons as positive, negative, neutral.
    auto answer = NativeAlertDialog::ShowNativeDialogAsync({.Title = "",
                                                            .Message = "Quit?",
                                                            .ButtonPositiveText = "Yes",
                                                            .ButtonNeutralText = "Later",
                                                            .ButtonNegativeText = "No"});
    ASSERT_EQ(bridge->OpenDialogs().size(), 1u);
    // A copy, so that it does not depend on the list of open dialogs, which changes with the
    // answer.
    const auto dialog = bridge->OpenDialogs().front();
    EXPECT_FALSE(dialog.Cancelable);
    EXPECT_EQ(dialog.Title, "");
    EXPECT_EQ(dialog.Message, "Quit?");
    std::vector<std::string> order;
    for (const auto& [kind, text] : dialog.Buttons) order.push_back(text);
    EXPECT_EQ(order, (std::vector<std::string>{"Yes", "No", "Later"}));
    EXPECT_FALSE(answer.IsCompleted());
    // The phone reports the neutral button as -3 and, further down, the positive one as -1. The
    // task completes within Answer, without a step.
    EXPECT_TRUE(bridge->Answer(-3));
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result().Value(), ButtonType::Neutral);

    // Buttons without a text are left out, so one remains. That this dialog is at the front also
    // shows that the answered one has left the list.
    auto second = NativeAlertDialog::ShowNativeDialogAsync({.ButtonPositiveText = "OK"});
    EXPECT_EQ(bridge->OpenDialogs().front().Buttons.size(), 1u);
    EXPECT_TRUE(bridge->Answer(-1));
    EXPECT_EQ(second.Result().Value(), ButtonType::Positive);
}

TEST_F(EngineApplication, SharingHandsThePhoneSubjectFirstAndThePathThird) {
    // The path goes in first and comes out third, behind the two texts. No application has to be
    // started for this.
    NativeSDK().Share("/tmp/shot.png", "Look", "My army",
                      std::string(DefinitionsAndroidNativeSDK::ContentType::IMAGE_PNG));
    EXPECT_EQ(Platform::LocalBridge()->Shared(), (std::vector<std::string>{"Look|My army|/tmp/shot.png|image/png"}));
}

TEST_F(EngineApplication, TheWebProcessorMakesItsExchangesOnTheMainThread) {
    Start();
    const Peer peer(PeerScripts::Net);
    const auto processor = Make<WebGLRequestProcessor>();
    // Sends one request and steps until it completes, since the exchange needs the main thread,
    // which a blocking wait would hold up. The text/plain type, keep-alive and encoding are set so
    // that the checks can show what becomes of them. An empty body is passed as no body at all.
    const auto call = [&](RestMethod method, std::string_view path, std::string body) {
        const auto headers = Make<HeaderTable>(method, "text/plain");
        headers->SetKeepAlive(true);
        headers->SetContentEncoding("br");
        std::optional<ByteArray> bytes;
        if (!body.empty()) bytes.emplace(body.begin(), body.end());
        auto task = processor->CallAsync(peer.Address("http", 0, path), headers, bytes);
        EXPECT_TRUE(StepWhileWaiting([&] { return task.IsCompleted(); }));
        return task.Result();
    };

    const auto posted = JsonValue::Parse(call(RestMethod::POST, "/echo", "{\"a\":1}").GetDataAsString().value_or(""));
    EXPECT_EQ(posted["method"].AsString(), "POST");
    EXPECT_EQ(posted["body"].AsString(), "{\"a\":1}");
    // The processor sends its JSON type in place of the text/plain given, and drops the keep-alive
    // and encoding headers.
    EXPECT_EQ(posted["headers"]["Content-Type"].AsString(), "application/json");
    EXPECT_FALSE(posted["headers"].Find("Keep-Alive"));
    EXPECT_FALSE(posted["headers"].Find("Content-Encoding"));

    // DELETE keeps its method but loses its body; OPTIONS and PATCH go out as GET.
    const auto deleted = JsonValue::Parse(call(RestMethod::DELETE, "/echo", "x").GetDataAsString().value_or(""));
    EXPECT_EQ(deleted["method"].AsString(), "DELETE");
    EXPECT_EQ(deleted["body"].AsString(), "");
    for (const RestMethod method : {RestMethod::OPTIONS, RestMethod::PATCH}) {
        const auto sent = JsonValue::Parse(call(method, "/echo", "x").GetDataAsString().value_or(""));
        EXPECT_EQ(sent["method"].AsString(), "GET");
    }
    EXPECT_EQ(call(RestMethod::GET, "/status/404", "").Headers()->StatusCode(), 200) << "The status is not carried.";

    const auto headers = Make<HeaderTable>(RestMethod::GET);
    // The test relies on nothing listening on this port. The failure surfaces when Result is read,
    // as an exception with the request's details in Data, and is logged once with code 0.
    auto refused = processor->CallAsync(Uri("http://127.0.0.1:9/nothing"), headers, std::nullopt);
    ASSERT_TRUE(StepWhileWaiting([&] { return refused.IsCompleted(); }));
    try {
        refused.Result();
        // FAIL returns from the test, so the log is checked only after the expected exception.
        FAIL() << "The call succeeded";
    } catch (const HttpRequestException& error) {
        EXPECT_TRUE(error.Data.Contains("URI") && error.Data.Contains("DURATION") && error.Data.Contains("HEADERS"));
    }
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ConnectionError! code=0; Error: "), std::string::npos);
}

}  // namespace
}  // namespace Quorvel
