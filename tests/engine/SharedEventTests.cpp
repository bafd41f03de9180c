/*
 * Exercises the body of the start-up event and its sending over HTTP, with a real socket on the
 * loopback address at the other end. The server thread reads a whole request, answers it and keeps
 * the text, which the test inspects after the send has completed. A second send goes to a port
 * where no server has been set up, and the console listener counts how often that failure is
 * reported. Both tests build on state shared by the process: the stored preferences and the
 * console's echo and listeners.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <thread>

#include "EngineFixture.h"
#include "engine/diagnostics/EngineLogCollector.h"
#include "platform/device/Preferences.h"
#include "runtime/JsonValue.h"

namespace Quorvel {
namespace {

/// Answers one request on the loopback address with the given status and keeps what it was sent.
class OneShotServer {
public:
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads back
    // which one it was. Listening starts before the constructor returns, so a client may connect
    // at once, even if the thread has not reached accept yet.
    explicit OneShotServer(int status) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener, 4);
        serving = std::thread([this, status] {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) return;
            char buffer[8192];
            // A request can arrive in several pieces, so reading goes on until the header and the
            // announced body are both there. With the blank line at 100 and a length of 50, that
            // is 100 + 4 + 50 = 154 bytes. Waiting for the end of the stream instead could block,
            // as the client may hold the connection open for its answer.
            for (ssize_t count; (count = read(connection, buffer, sizeof buffer)) > 0;) {
                received.append(buffer, static_cast<size_t>(count));
                const size_t headerEnd = received.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                const size_t lengthAt = received.find("Content-Length: ");
                // 16 is the length of "Content-Length: "; stoul stops at the line break behind the
                // digits.
                const size_t expected = lengthAt == std::string::npos ? 0 : std::stoul(received.substr(lengthAt + 16));
                if (received.size() >= headerEnd + 4 + expected) break;
            }
            const std::string answer =
                "HTTP/1.1 " + std::to_string(status) + " Whatever\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            write(connection, answer.data(), answer.size());
            close(connection);
        });
    }
    // The shutdown comes first to wake a thread still blocked in accept, which then leaves through
    // its negative result. The join must follow, because destroying a joinable std::thread ends
    // the process.
    ~OneShotServer() {
        shutdown(listener, SHUT_RDWR);
        close(listener);
        serving.join();
    }

    int port = 0;
    // Filled by the serving thread without a lock, so read it after the client has its answer,
    // which is written after the last append.
    std::string received;

private:
    int listener = -1;
    std::thread serving;
};

using SystemEvents = EngineFixture;

TEST_F(SystemEvents, TheStartUpEventMarksTheFirstRunOnly) {
    Preferences::DeleteAll();
    Preferences::SetInt(std::string(SharedEvents::USER_ID_KEY), 77);
    const JsonValue first = JsonValue::Parse(SharedEvents::AppInitializedBody("run-1"));
    const JsonValue& event = first["events"].AsArray().at(0);
    ASSERT_EQ(event.AsArray().size(), 19u);
    EXPECT_EQ(event.AsArray()[1].AsInteger(), 77);
    EXPECT_EQ(event.AsArray()[6].AsString(), "run-1");
    EXPECT_EQ(event.AsArray()[7].AsString(), "AppInitialized");
    EXPECT_EQ(event.AsArray()[8].AsInteger(), 1);
    EXPECT_TRUE(event.AsArray()[14].IsNull());
    EXPECT_EQ(event.AsArray()[18].AsInteger(), 2);
    const JsonValue second = JsonValue::Parse(SharedEvents::AppInitializedBody("run-2"));
    // Building the first body is enough to end the first run: nothing was sent in between, yet the
    // flag at index 8 has gone from 1 to 0.
    EXPECT_EQ(second["events"].AsArray()[0].AsArray()[8].AsInteger(), 0);
}

TEST_F(SystemEvents, AnyAnswerCountsAsDeliveredAndNoAnswerIsTriedThreeTimes) {
    Console::SetEcho(false);
    OneShotServer server(500);
    auto sent = SharedEvents::SendAppInitializedAsync("http://127.0.0.1:" + std::to_string(server.port) + "/", "run");
    EXPECT_TRUE(StepWhileWaiting([&] { return sent.IsCompleted(); }));
    // Status 500 still gives true, because delivery means that an answer came, whatever it says.
    EXPECT_TRUE(sent.Result());
    EXPECT_THAT(server.received, testing::StartsWith("POST /api/v2/events HTTP/1.1"));
    EXPECT_THAT(server.received, testing::HasSubstr("Content-Type: application/json"));
    EXPECT_THAT(server.received, testing::HasSubstr(R"({"events":[[)"));

    int exceptions = 0;
    const int listener = Console::AddListener([&](const std::string&, const std::string&, Console::LineType type) {
        if (type == Console::LineType::Exception) ++exceptions;
    });
    auto refused = SharedEvents::SendAppInitializedAsync("http://127.0.0.1:1/", "run");
    EXPECT_TRUE(StepWhileWaiting([&] { return refused.IsCompleted(); }, 20));
    EXPECT_FALSE(refused.Result());
    // One exception line for each of the three attempts.
    EXPECT_EQ(exceptions, 3);
    // The listener refers to the local counter, so it has to go before the test returns.
    Console::RemoveListener(listener);
    Console::SetEcho(true);
    TakeErrors();  // The console's exceptions reach the log once the two are joined.
}

}  // namespace
}  // namespace Quorvel
