// The whole remote client against peer.py, over real sockets and in real time.
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../Purse.h"
#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/client/hub/MessageHandlers.h"
#include "communication/frames/Frames.h"
#include "framework/core/Times.h"
#include "platform/device/Device.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/PeerScripts.h"

namespace Tarnwick::Purse {
namespace {

using enum CommunicationMessageFormat;
using testing::ElementsAre;

/// The peer's process. Its input and output are one socket, whose closing ends it.
class Peer {
public:
    Peer() {
        int ends[2];
        // Close-on-exec keeps the peer from inheriting the parent's end, which would hide the end
        // of input from it. The copies made by dup2 lose the flag and so stay open as its input
        // and output.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw IOException("No socket pair");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO})
            posix_spawn_file_actions_adddup2(&actions, ends[1], stream);

        const std::string key(AsText(BinaryRequest::Key()));
        const char* arguments[] = {"/usr/bin/python3", PeerScripts::WebSocket, key.c_str(), nullptr};
        const int error =
            posix_spawn(&process, arguments[0], &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy left open, the read below would block instead of failing if the peer died
        // before writing its line.
        close(ends[1]);
        line = fdopen(ends[0], "r");
        // Reading blocks until the peer has written both ports, so they are known once the
        // constructor returns.
        if (error != 0 || fscanf(line, "%d %d", &SocketPort, &HttpPort) != 2)
            throw IOException("The peer did not start");
    }
    // The stream is closed first, because waiting before that would block on a peer that is itself
    // still waiting for input.
    ~Peer() {
        fclose(line);
        waitpid(process, nullptr, 0);
    }

    int SocketPort = 0;
    int HttpPort = 0;

private:
    pid_t process = 0;
    FILE* line = nullptr;
};

struct Pushes final : ASubMessageHandler {
    Pushes() : ASubMessageHandler(33) {}
    Task<> HandleMessage(std::string message) override {
        Messages.push_back(message);
        co_return;
    }

    std::vector<std::string> Messages;
};

class Loopback : public testing::Test {
protected:
    // The handler for pushes and the type of the context data are in place before the connection
    // opens, so nothing the peer sends can arrive ahead of them.
    void SetUp() override {
        Device::SetDataFolder({});
        RegisterTypes<PurseChange>();
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        CommonLocator::Register<ITime>(Make<SystemTime>());
        const auto master = Make<MasterMessageHandler>();
        master->TryRegisterSubHandler(pushes);
        hub = ServerProfileFactory().GetCommunicationHub(master);
        CommonLocator::Register<ICommunicationHub>(hub);
        facade = Make<AServiceFacade>(DuplicateFilterSettings{}, RetrySendingSettings{1, std::nullopt});

        const auto login = Make<ILoginModelProvider>();
        login->SetLoginInfo({{"account"}, "device"});
        ASSERT_TRUE(Await(hub->StartCommunication(login)).isOk);
    }

    void TearDown() override {
        if (hub) Await(hub->StopCommunication());
        ResetFramework();
    }

    template <class T>
    static T Await(const Task<T>& task) {
        // An answer that does not come within the limit becomes an exception rather than a hang.
        if (!task.Wait(Patience)) throw TimeoutException();
        return task.Result();
    }
    // The note tells the peer how to behave, such as holding back an answer or dropping the
    // connection.
    Task<Ref<BalanceResult>> Send(int32_t amount, std::string note = {}, CommunicationMessageFormat format = Json) {
        return facade->SendMessageAsync(SPEND, Spending(amount, std::move(note)), {.Format = format});
    }

    static inline const TimeSpan Patience = TimeSpan::FromSeconds(60);

    Diagnostics::Capture log;
    // Members are made in this order and destroyed in reverse, so the peer's ports are known
    // before the addresses are built from them, and the peer outlives those settings.
    const Peer peer;
    const Settings::Override type{"server.type", "localhost"};
    const Settings::Override api{"server.api_address", Format("ws://127.0.0.1:{0}/game", peer.SocketPort)};
    const Settings::Override accounts{"server.login_address", Format("http://127.0.0.1:{0}/api/", peer.HttpPort)};
    const Settings::Override notice{"server.maintenance_address",
                                    Format("http://127.0.0.1:{0}/maintenance", peer.HttpPort)};
    const Ref<Pushes> pushes = Make<Pushes>();
    Ref<ICommunicationHub> hub;
    Ref<AServiceFacade> facade;
};

TEST_F(Loopback, CarriesCallsPushesAndContextDataAndClosesInOrder) {
    for (const auto format : {Json, Json | Gzip, Json | Brotli}) EXPECT_EQ(Await(Send(1, "", format))->Balance, 1);

    // The three calls are under way together and the first two are held back, so answers cannot be
    // matched to calls by their order of arrival. The call at index i sends i + 1 and must get
    // that number back.
    const std::vector overtaken{Send(1, "hold"), Send(2, "hold"), Send(3)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Await(overtaken[i])->Balance, i + 1);

    const auto purse = Make<PurseApi>();
    Await(Send(0, "context"));
    EXPECT_THAT(purse->Changes, ElementsAre(4));
    Await(Send(0, "push"));
    EXPECT_THAT(pushes->Messages, ElementsAre("Boo"));

    // The exchange leaves hub null, so TearDown does not stop it a second time.
    EXPECT_TRUE(Await(std::exchange(hub, nullptr)->StopCommunication()).isOk);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(Loopback, SkipsMalformedMessagesAndReportsARefusedSignature) {
    EXPECT_EQ(Await(Send(5, "noise"))->Balance, 5);
    EXPECT_EQ(log.Errors().size(), 3u);

    // The peer was given its key when it started, so a change of the setting now affects this side
    // alone.
    const Settings::Override wrongKey("keys.request_signing", "wrong");
    EXPECT_EQ(Await(Send(5))->Error, "Bad signature");
}

TEST_F(Loopback, ReconnectsAfterADropAndGivesUpForMaintenance) {
    EXPECT_EQ(Await(Send(1, "drop"))->Error, "Retry failed");
    EXPECT_TRUE(hub->CurrentCommunicationState().IsClosed(ClosedReason::LostConnection));
    // No restart is asked for in between, so the client has to reconnect by itself.
    EXPECT_EQ(Await(Send(2))->Balance, 2);

    Await(Send(3, "maintenance"));
    const auto isInMaintenance = [&] { return hub->CurrentCommunicationState().IsClosed(ClosedReason::Maintenance); };
    // The connection may close after the answer has arrived, so the state is waited for rather
    // than checked at once.
    ASSERT_TRUE(MainThread::BlockUntil(isInMaintenance, Patience));
    EXPECT_EQ(hub->CurrentCommunicationState().MaintenanceInfo->Message, "Digging");
}

}  // namespace
}  // namespace Tarnwick::Purse
