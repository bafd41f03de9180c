/*
 * Tests how the hub connects, retries, times and restores a connection, first over a scripted
 * layer and then offline with a server in the same process. In the Hub tests the clock is moved by
 * hand and a listener collects the state texts, so the order of Pass, Send and the layer's
 * switches decides the outcome. DevelopmentWire sends requests straight to the offline layer and
 * checks the order of the answers. OfflineStart builds the managers around such a server and
 * counts frames, as requests and answers move on only when a frame runs.
 */
#include <gmock/gmock.h>

#include "Purse.h"
#include "communication/client/Managers.h"
#include "communication/client/development/DevelopmentCommunicationLayer.h"
#include "communication/client/hub/CommunicationHub.h"
#include "platform/device/Device.h"
#include "runtime/Waits.h"
#include "support/scene/SceneFixture.h"
#include "support/services/ServiceTest.h"

namespace Tarnwick::Purse {
namespace {

using testing::ElementsAre;

/// Answers nothing by itself.
struct ScriptedLayer final : IClientCommunicationLayer {
    Task<JsonValue> SendAccountRequest(RestMethod, std::string, JsonValue, CancellationToken) override { co_return {}; }
    Task<std::optional<MaintenanceLog>> SendMaintenanceRequest(CancellationToken) override { co_return Maintenance; }
    // Notes the second of each attempt, then decides: a refusal goes before a busy answer, and
    // both before the plain status, which is 200 when reachable and 503 otherwise.
    Task<ServerConnectionResult> ConnectToServer(std::string, CancellationToken) override {
        Attempts.push_back(static_cast<int>(Watch.Elapsed().TotalSeconds()));
        if (Refusal) co_return ServerConnectionResult::Refused(*Refusal);
        if (Busy) co_return ServerConnectionResult::Busy(*Busy);
        co_return ServerConnectionResult::Status(IsReachable ? 200 : 503);
    }
    Task<> StartListening(CancellationToken) override { co_return; }
    Task<bool> TryCloseConnection(CancellationToken) override { co_return true; }
    Task<bool> SendRequest(Ref<BinaryRequest> request, CancellationToken) override {
        if (IsReachable) Sent.push_back(request);
        co_return IsReachable;
    }

    // Needs at least one sent request: with none, the index wraps round and at() throws.
    void AnswerLast() { Answer(Sent.size() - 1); }
    void Answer(size_t index) {
        Deliver(BinaryResponse::Ok(Sent.at(index), {CommunicationMessageFormat::Json, ToByteArray("{}")}));
    }
    // Reports the loss only; IsReachable stays as it was, so whether the hub's next attempt
    // succeeds is up to the test.
    void Drop() { CommunicationLayerStateChanged(CommunicationLayerState::LostConnection, {}); }

    bool IsReachable = true;
    std::optional<std::string> Refusal;
    std::optional<std::string> Busy;
    std::optional<MaintenanceLog> Maintenance;
    const Stopwatch Watch = Stopwatch::StartNew();
    /// In seconds.
    std::vector<int> Attempts;
    std::vector<Ref<BinaryRequest>> Sent;
};

class Hub : public FrameworkTest {
protected:
    Hub() {
        Device::SetDataFolder({});
        hub->CommunicationStateChange.Add([this](const CommunicationState& state) {
            // A closed state is told by its reason alone, an open one by phase and issue run
            // together: Connected with SuperSlow gives ConnectedSuperSlow, and no issue adds
            // nothing.
            states.push_back(state.IsClosed() ? ToText(state.Reason) : ToText(state.Phase) + ToText(state.Issue));
            return CompletedTask();
        });
    }

    // Gives the login first, since a start without one waits for it, as the test of the stop
    // shows.
    Task<CommunicationReturnStatus> Start() {
        login->SetLoginInfo({{"account"}, "device"});
        return hub->StartCommunication(login);
    }
    Task<Ref<Result>> Send() {
        return hub->SendMessage(1, 1, nullptr, CommunicationMessageFormat::Json, &TypeOf<Result>());
    }
    static void Pass(double seconds) { Clock::Advance(TimeSpan::FromSeconds(seconds)); }

    const Ref<ScriptedLayer> layer = Make<ScriptedLayer>();
    const Ref<ILoginModelProvider> login = Make<ILoginModelProvider>();
    const Ref<ICommunicationHub> hub =
        Make<CommunicationHub>(Make<SystemTime>(), layer, Make<DevelopmentLoginProxy>(), Make<SimpleMessageHandler>(),
                               std::vector<Ref<Communication::IMessageProcessor>>());
    std::vector<std::string> states;
};

TEST_F(Hub, BacksOffUntilTheServerIsThereAndIgnoresAMaintenanceThatIsOver) {
    layer->IsReachable = false;
    layer->Maintenance = {.ToDate = DateTime::UtcNow()};
    const auto start = Start();
    // A second start while the first still tries gives the same task, and no second row of
    // attempts.
    EXPECT_TRUE(start == Start());
    Pass(13);
    layer->IsReachable = true;

    EXPECT_EQ(start.Result().message, "Communication started");
    // The waits are 2, 4, 6 and again 6 seconds. The server is back at 13, after the attempt at
    // 12, so the one at 18 is the first to find it.
    EXPECT_THAT(layer->Attempts, ElementsAre(0, 2, 6, 12, 18));
    EXPECT_EQ(Start().Result().message, "Communication still active");
}

TEST_F(Hub, AnActiveMaintenanceEndsTheThirdAttemptAndAFailingListenerDoesNotHoldUpTheState) {
    EXPECT_EQ(hub->StopCommunication().Result().message, "Nothing to stop");
    hub->CommunicationStateChange.Add([](const CommunicationState&) -> Task<> { throw InvalidOperationException(); });
    layer->IsReachable = false;
    layer->Maintenance = {.FromDate = DateTime::UtcNow(), .ToDate = DateTime::UtcNow() + TimeSpan::FromHours(1)};
    const auto start = Start();
    // Reaches the attempts at 0, 2 and 6. After the third the maintenance closes the hub, so the
    // one at 12 does not come.
    Pass(7);

    EXPECT_EQ(start.Result().message, "Maintenance is currently in progress");
    EXPECT_THAT(layer->Attempts, ElementsAre(0, 2, 6));
    EXPECT_TRUE(hub->CurrentCommunicationState().IsClosed(ClosedReason::Maintenance));
    EXPECT_THAT(states, ElementsAre("Connecting", "Connecting", "Connecting", "Maintenance"));
}

TEST_F(Hub, AServerThatRefusesIsNotAskedAgainAndItsReasonIsAnnounced) {
    layer->Refusal = "The saved table cannot be read";
    std::string reason;
    hub->CommunicationStateChange.Add([&](const CommunicationState& state) {
        reason = state.FailureReason;
        return CompletedTask();
    });
    const auto start = Start();
    Pass(1);
    // The hub has given up by now, so this request stays waiting; the state is announced once more
    // because its count of waiting requests rose to 1.
    const auto waiting = Send();
    Pass(30);

    EXPECT_EQ(start.Result().message, "The saved table cannot be read");
    EXPECT_FALSE(waiting.IsCompleted()) << "A request waits for the restart and does not start the hub itself";
    EXPECT_THAT(layer->Attempts, ElementsAre(0));
    EXPECT_THAT(states, ElementsAre("Connecting", "ConnectingFailed", "ConnectingFailed"))
        << "Told again once with the waiting request counted";
    EXPECT_EQ(hub->CurrentCommunicationState().WaitingRequests, 1);
    EXPECT_EQ(reason, "The saved table cannot be read");

    layer->Refusal.reset();
    EXPECT_EQ(Start().Result().message, "Communication started") << "A restart tries again";
}

TEST_F(Hub, ABusyServerIsTriedAgainAndEachAttemptCarriesTheReasonOfTheOneBefore) {
    layer->Busy = "The folder is in use";
    std::vector<std::string> reasons;
    hub->CommunicationStateChange.Add([&](const CommunicationState& state) {
        if (state.IsConnecting()) reasons.push_back(state.FailureReason);
        return CompletedTask();
    });
    const auto start = Start();
    Pass(3);
    // The attempts at 0 and 2 met a busy server, the one at 6 succeeds. Each is announced before
    // it is made, so the first has no reason yet and the third still carries that of the second.
    layer->Busy.reset();
    Pass(5);

    EXPECT_EQ(start.Result().message, "Communication started");
    EXPECT_THAT(reasons, ElementsAre("", "The folder is in use", "The folder is in use"));
}

TEST_F(Hub, ARequestWaitsForTheFirstStartAndIsAnnouncedAsItGrowsSlow) {
    const auto answer = Send();
    Pass(10);
    EXPECT_THAT(layer->Attempts, testing::IsEmpty());

    Start();
    Pass(1);
    // The ten seconds spent waiting do not make the request slow; only the time after it could go
    // out counts.
    EXPECT_THAT(states, ElementsAre("Connecting", "Connected"));
    Pass(7);
    layer->AnswerLast();
    Pass(1);
    EXPECT_TRUE(answer.Result());
    EXPECT_THAT(states, ElementsAre("Connecting", "Connected", "ConnectedSlow", "ConnectedSuperSlow", "Connected"));
}

TEST_F(Hub, AVerySlowNetworkThatImprovesIsAnnouncedAsSlowAgain) {
    Start();
    Pass(1);
    const auto oldest = Send();
    Pass(6);
    const auto newer = Send();
    Pass(2);
    // The oldest is about 8 seconds old here and has made the state super slow. With it answered,
    // the newer one of 2 to 3 seconds decides, which is slow but no more; once that is answered
    // too, the state is plain again.
    layer->Answer(0);
    Pass(1);
    EXPECT_TRUE(oldest.Result());
    layer->Answer(1);
    Pass(1);
    EXPECT_TRUE(newer.Result());
    EXPECT_THAT(states, ElementsAre("Connecting", "Connected", "ConnectedSlow", "ConnectedSuperSlow", "ConnectedSlow",
                                    "Connected"));
}

TEST_F(Hub, EachLostConnectionEndsTheWaitingRequestsAndIsRestored) {
    Start();
    for (int round = 0; round < 2; ++round) {
        const auto answer = Send();
        layer->Drop();
        EXPECT_FALSE(answer.Result());
        Pass(1);
        EXPECT_TRUE(hub->CurrentCommunicationState().IsConnected()) << round;
    }
}

TEST_F(Hub, AFrameGivenUpWithItsConnectionIsNotSentOnTheNext) {
    Start();
    layer->IsReachable = false;
    const auto answer = Send();
    layer->Drop();
    // Reachable again before the result is read: a frame still kept for the next connection would
    // now land in Sent.
    layer->IsReachable = true;

    EXPECT_FALSE(answer.Result());
    EXPECT_THAT(layer->Sent, testing::IsEmpty());
}

TEST_F(Hub, AStopEndsALoginThatStillWaitsAndALaterStartWorks) {
    // Called without Start(), so no login info is given and the hub is left waiting for it.
    const auto start = hub->StartCommunication(login);
    EXPECT_TRUE(hub->StopCommunication().Result().isOk);
    EXPECT_FALSE(start.Result().isOk);
    EXPECT_THAT(states, ElementsAre("Connecting", "Stopping", "Ended"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    EXPECT_TRUE(Start().Result().isOk);
    const auto answer = Send();
    layer->AnswerLast();
    EXPECT_TRUE(answer.Result());
}

/// Fails its first start, as with a damaged file that the player then mends.
struct StumblingServer final : ALocalDevelopmentServer {
    Task<CommunicationReturnStatus> Initialize() override {
        // The count lives in the server object, so the mended start needs the same object again;
        // the dispatcher is made only when the start goes through.
        if (++Starts == 1) co_return CommunicationReturnStatus::Error("Server initialization failed.");
        const auto services = Make<ClientServiceCollection>();
        services->RegisterService<PurseService>();
        dispatcher = Make<DynamicServiceDispatcher>(services);
        co_return CommunicationReturnStatus::Ok();
    }

    int Starts = 0;
};

/// Notes the frame in which it takes each request.
struct FrameNotingServer final : ALocalDevelopmentServer {
    Task<CommunicationReturnStatus> Initialize() override {
        const auto services = Make<ClientServiceCollection>();
        services->RegisterService<PurseService>();
        dispatcher = Make<DynamicServiceDispatcher>(services);
        co_return CommunicationReturnStatus::Ok();
    }
    Task<Ref<BinaryResponse>> ReceiveMessage(Ref<BinaryRequest> request) override {
        TakenIn.push_back(FrameTime::FrameCount());
        // The action runs to its end before the frames are counted off, so a connection that stops
        // meanwhile finds the work done and just the answer outstanding.
        const auto answer = co_await ALocalDevelopmentServer::ReceiveMessage(request);
        for (int frame = 0; frame < WritingFrames; ++frame) co_await NextFrame();
        co_return answer;
    }

    std::vector<int> TakenIn;
    /// As the game's server, whose action is done once its tables are written on a worker.
    int WritingFrames = 0;
};

/// Answers at once, but for the requests it is told to hold, whose answers the test gives in its own time: as the
/// game's server and the reading of its answers on the pool may end a later request first.
struct HoldingServer final : ALocalDevelopmentServer {
    Task<CommunicationReturnStatus> Initialize() override { co_return CommunicationReturnStatus::Ok(); }
    Task<Ref<BinaryResponse>> ReceiveMessage(Ref<BinaryRequest> request) override {
        const auto held = Held.find(request->RequestId);
        if (held == Held.end()) co_return Answer(request);
        // Taken out before the wait, so the map is not looked at again after the test has gone on.
        const auto answer = held->second.GetTask();
        co_return co_await answer;
    }
    static Ref<BinaryResponse> Answer(Ref<BinaryRequest> request) {
        return BinaryResponse::Ok(std::move(request), {CommunicationMessageFormat::Json, ToByteArray("{}")});
    }

    // Sources by request id. An entry has to exist before its request reaches the server, or the
    // request is answered at once.
    std::map<int64_t, TaskCompletionSource<Ref<BinaryResponse>>> Held;
};

class DevelopmentWire : public FrameworkTest {};

TEST_F(DevelopmentWire, HandsTheAnswersOnInTheOrderSentWhicheverTheServerEndsFirst) {
    struct Case {
        std::string_view Name;
        bool FirstFails = false;
        /// The request, from 1, whose sender gives up, by a stop or a time limit; 0 for none.
        int64_t GivenUp = 0;
        std::vector<int64_t> BeforeTheFirstEnds;
        std::vector<int64_t> Arrived;
    };
    // In the third case nothing stands before 2 and 3 once the first is given up, so they arrive
    // while the server still holds it, and its late answer is dropped. In the fourth, 3 still
    // waits for 1 although 2 is gone.
    const Case cases[] = {
        {"the first answered late", false, 0, {}, {1, 2, 3}},
        {"the first failing late", true, 0, {}, {1, 2, 3}},
        {"the first given up while the server holds it", false, 1, {2, 3}, {2, 3}},
        {"the second given up while it waits for the first", false, 2, {}, {1, 3}},
    };
    for (const Case& test : cases) {
        const auto server = Make<HoldingServer>();
        const auto wire = Make<DevelopmentCommunicationLayer>(server);
        std::vector<int64_t> arrived;
        for (auto* arrival : {&wire->MessageReceived, &wire->ErrorMessageReceived}) {
            arrival->Add([&arrived](Ref<BinaryResponse> answer) {
                arrived.push_back(answer->RequestId);
                return CompletedTask();
            });
        }
        // Four frames leave room to spare: a request is taken in one frame and answered in the
        // next.
        const auto playFrames = [] {
            for (int frame = 0; frame < 4; ++frame) FrameWaits::RunFrame();
        };

        const auto first = BinaryRequest::New(1, 1, 1, CommunicationMessageFormat::Json);
        server->Held[1] = {};
        std::vector<CancellationTokenSource> senders(3);
        std::vector<Task<bool>> sent;
        sent.push_back(wire->SendRequest(first, senders[0].Token()));
        for (int64_t id : {2, 3})
            sent.push_back(wire->SendRequest(BinaryRequest::New(id, 1, 1, CommunicationMessageFormat::Json),
                                             senders[id - 1].Token()));
        playFrames();
        if (test.GivenUp) senders[test.GivenUp - 1].Cancel();
        playFrames();
        EXPECT_EQ(arrived, test.BeforeTheFirstEnds) << test.Name;

        if (test.FirstFails) {
            server->Held[1].SetException(InvalidOperationException("Broken"));
        } else {
            server->Held[1].SetResult(HoldingServer::Answer(first));
        }
        playFrames();
        EXPECT_EQ(arrived, test.Arrived) << test.Name;
        for (int64_t id = 1; id <= 3; ++id) {
            ASSERT_TRUE(sent[id - 1].IsCompleted()) << test.Name << ": request " << id << " still waits";
            // Sending counts as done even when the server failed; false is for the given-up
            // request alone.
            EXPECT_EQ(sent[id - 1].Result(), id != test.GivenUp) << test.Name << ": request " << id;
        }
    }
}

struct QuietHandler final : ASubMessageHandler {
    QuietHandler() : ASubMessageHandler(33) {}
    Task<> HandleMessage(std::string) override { co_return; }
};

// The scene for a whole offline start: managers, login and a server given by the test. Await runs
// frames until its task ends, while Step runs a set number, so the tests that count frames use
// Step.
class OfflineStart : public SceneFixture {
protected:
    /// The hub and server managers of an offline start over that server, with a guest's login given, two frames on.
    Ref<ServerManager> StartOver(const Ref<ALocalDevelopmentServer>& server) {
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        CommonLocator::Register<ITime>(Make<DeltaTimeSynchronized>());
        const auto hubManager = NewComponent<CommunicationHubManager>();
        hubManager->ProfileFactory = Make<ServerProfileFactory>(server);
        hubManager->MessageHandlers = {Make<QuietHandler>()};
        const auto serverManager = NewComponent<ServerManager>();
        const auto provider = serverManager->loginModelProvider = NewComponent<ALoginModelProvider>();
        Await(hubManager->Initialize());
        Await(serverManager->Initialize());
        // The inner wait gives the login proxy, the outer one the guest account it creates; the
        // hub cannot log in before this info is set.
        provider->SetLoginInfo(*Await(Await(provider->GetLoginProxy())->CreateGuestAccount({}, {})).LoginInfo);
        Step(2);
        return serverManager;
    }

    /// A facade whose first load went through, with what the server took in forgotten.
    Ref<PurseFacade> LoadedOnce(const Ref<FrameNotingServer>& server) {
        const auto facade = Make<PurseFacade>();
        EXPECT_FALSE(Await(facade->Load())->HasError());
        server->TakenIn.clear();
        return facade;
    }

    void TearDown() override {
        // The time source is static and would otherwise be kept into the next test.
        ABinaryModel::SetTimeSource(nullptr);
        ResetFramework();
    }
};

TEST_F(OfflineStart, TheManagersLogInServeAndSurviveAReload) {
    const auto server = Make<StumblingServer>();
    const auto serverManager = StartOver(server);
    // A server in this process that failed would fail again: nothing retries it but the player's restart.
    const auto hub = CommonLocator::Get<ICommunicationHub>();
    EXPECT_EQ(hub->CurrentCommunicationState().FailureReason, "Server initialization failed.");
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("Server initialization failed.")));
    EXPECT_EQ(server->Starts, 1);

    // Stands for the player's restart: it starts the same server a second time, which now
    // succeeds.
    Await(serverManager->OnReload());
    const auto facade = Make<PurseFacade>();
    EXPECT_FALSE(Await(facade->Load())->HasError());
    EXPECT_EQ(CommonLocator::Get<IServiceSession>()->UserUniqueId, DevelopmentLoginProxy::DummyPublicId);

    // The stored token now logs in without the account flow.
    Await(serverManager->OnReload());
    EXPECT_FALSE(Await(facade->Load())->HasError());
    // Still 2 after two reloads: the second reload only connects again and does not start the
    // running server anew.
    EXPECT_EQ(server->Starts, 2);
}

TEST_F(OfflineStart, TheServerTakesARequestInALaterFrameAndItsAnswerArrivesInTheFrameAfter) {
    const auto server = Make<FrameNotingServer>();
    StartOver(server);
    const auto facade = Make<PurseFacade>();
    EXPECT_FALSE(Await(facade->Load())->HasError());
    server->TakenIn.clear();

    // Read right before the send, since Await has run frames until here. The action then runs in
    // frame sentIn + 1 and the answer arrives in sentIn + 2.
    const int sentIn = FrameTime::FrameCount();
    const auto loaded = facade->Load();
    EXPECT_TRUE(server->TakenIn.empty()) << "The sender's frame does not run the action";
    Step();
    EXPECT_THAT(server->TakenIn, ElementsAre(sentIn + 1));
    EXPECT_FALSE(loaded.IsCompleted()) << "Nor does the answer arrive in the frame of the action";
    Step();
    ASSERT_TRUE(loaded.IsCompleted());
    EXPECT_FALSE(loaded.Result()->HasError());
}

TEST_F(OfflineStart, ARequestGivenUpByAReloadBeforeTheServerTookItRunsOnceOnTheNewConnection) {
    const auto server = Make<FrameNotingServer>();
    const auto serverManager = StartOver(server);
    const auto facade = LoadedOnce(server);

    // The reload stops the connection in the sender's frame; the facade sends again over the next one.
    const auto loaded = facade->Load();
    // No frame runs between the send and the start of the reload, so the server has seen nothing;
    // the one request it counts below is the one sent again.
    Await(serverManager->OnReload());
    EXPECT_FALSE(Await(loaded)->HasError());
    EXPECT_EQ(server->TakenIn.size(), 1u);
}

TEST_F(OfflineStart, ARequestGivenUpByAReloadWhileTheServerRanItIsAnsweredAndRunsOnce) {
    const auto server = Make<FrameNotingServer>();
    const auto serverManager = StartOver(server);
    const auto facade = LoadedOnce(server);
    // Set after the first load, so that only the load under test is held for two frames of
    // writing.
    server->WritingFrames = 2;

    const auto loaded = facade->Load();
    Step();
    ASSERT_EQ(server->TakenIn.size(), 1u) << "Taken in the frame after the send";
    // The action has run and its tables are being written when the connection stops.
    Await(serverManager->OnReload());
    EXPECT_FALSE(Await(loaded)->HasError());
    // The answer comes from the action already run; sending the request again would have made this
    // 2.
    EXPECT_EQ(server->TakenIn.size(), 1u);
}

}  // namespace
}  // namespace Tarnwick::Purse
