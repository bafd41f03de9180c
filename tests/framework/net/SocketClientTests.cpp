// The socket frame byte for byte, and the socket client against socket_peer.py over loopback in real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "Peer.h"
#include "framework/core/CryptoHelper.h"
#include "framework/core/TimeExtensions.h"
#include "framework/io/BinaryStream.h"
#include "framework/net/RequestProcessor.h"
#include "framework/net/SocketClient.h"
#include "framework/threading/Scheduler.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Scheduler.h"
#include "support/framework/PeerScripts.h"

namespace Quorvel {
namespace {

TEST(SocketFrame, PingAndRequestMatchTheLayout) {
    BinaryStream ping;
    // The key counts milliseconds from MileniumValue, so this time gives 1250.
    const DateTime time = DateTimeHelper::MileniumValue.AddMilliseconds(1250);
    const int64_t key = SocketFrame::WriteHeader(ping, OpCodes::Ping, 0, time, 5, false);
    EXPECT_EQ(key, 1250);
    EXPECT_EQ(ping.ToArray(), (ByteArray{3, 0, 0, 0, 0xE2, 4, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));

    BinaryStream request;
    HeaderTable headers;
    headers.SetMethod(RestMethod::POST);
    headers.SetRequestId(1);
    SocketFrame::WriteHeader(request, OpCodes::Request, 0, time, 1, false);
    SocketFrame::WriteHeaders(request, headers);
    // The temporary array lives until the end of the full expression, which is long enough for the
    // span that Write receives.
    request.Write(ByteSpan(std::array<uint8_t, 3>{7, 8, 9}));
    // The length is filled in last, once the whole frame is known, and leaves out the 20 bytes of
    // the fixed header: 38 - 20 = 18, which is 15 bytes of header lines and 3 of body.
    SocketFrame::WriteHeaderLength(request, request.Length32() - 20);
    EXPECT_EQ(request.Length32(), 38);
    EXPECT_EQ(request.Content()[1], 18);
    // The explicit 15 keeps the closing zero byte in the view; without a length, the view would
    // end before it.
    EXPECT_EQ(AsText(request.Content().subspan(20, 15)), std::string_view("X-RM:1\nX-ID:1\n\0", 15));

    BinaryStream v1;
    // With the last argument true, the key is shifted by UnixToMilenium. Parsing returns the
    // shifted key but the same time as was written.
    EXPECT_EQ(SocketFrame::WriteHeader(v1, OpCodes::Request, 0, time, 1, true), 1250 + SocketFrame::UnixToMilenium);
    EXPECT_EQ(v1.Content()[0], 1);
    const auto parsed = SocketFrame::ParseHeader(v1.Content());
    EXPECT_EQ(parsed.Code, OpCodes::Request);
    EXPECT_EQ(parsed.Key, 1250 + SocketFrame::UnixToMilenium);
    EXPECT_EQ(parsed.Time, time);
}

TEST(SocketFrame, ReadsLinesAndRefusesWhatWouldBreakThem) {
    // The header block takes 7 + 4 + 4 bytes plus the closing zero, so reading stops at 16, where
    // the body begins. Names match in either case, and the later of two equal names wins.
    BinaryStream frame(std::string_view("x-rm:2\nA:1\nA:2\n\0body", 20));
    const auto headers = SocketFrame::ReadHeaders(frame);
    EXPECT_EQ(headers->Method(), RestMethod::GET);
    EXPECT_EQ(headers->Get("A"), "2");
    EXPECT_EQ(frame.Position32(), 16);

    BinaryStream noColon(std::string_view("broken\n\0", 8));
    EXPECT_THROW(SocketFrame::ReadHeaders(noColon), ApplicationException);
    // Without the closing zero the block has no end, so running out of bytes is an error rather
    // than the end of the headers.
    BinaryStream noEnd(std::string_view("A:1\n"));
    EXPECT_THROW(SocketFrame::ReadHeaders(noEnd), ApplicationException);

    // A colon in a name, or a line feed or zero byte in either part, would be read back as a
    // separator of the frame.
    const std::pair<std::string, std::string> refused[] = {
        {"X:Y", "1"}, {"A\nB", "1"}, {"A", "1\nEvil:2"}, {"A", std::string("1\0", 2)}, {std::string("A\0", 2), "1"}};
    for (const auto& [name, value] : refused) {
        HeaderTable bad;
        bad.Set(name, value);
        BinaryStream s;
        EXPECT_THROW(SocketFrame::WriteHeaders(s, bad), ArgumentException) << name;
    }
    BinaryStream large;
    SocketFrame::WriteHeader(large, OpCodes::Request, 0, DateTime::UtcNow(), 1, false);
    // The length is checked as a number, so no body of that size is needed here.
    EXPECT_THROW(SocketFrame::WriteHeaderLength(large, SocketFrame::MAX_LENGTH + 1), ArgumentOutOfRangeException);
}

// One peer serves the whole suite, while each test gets its own client, scheduler and ticking
// thread.
class SocketLoopback : public testing::Test {
protected:
    static void SetUpTestSuite() { peer = new Peer(PeerScripts::Socket, 1); }
    static void TearDownTestSuite() {
        delete peer;
        peer = nullptr;
    }
    void SetUp() override {
        // The callback captures the fixture, so the client has to be disposed before the fixture
        // goes away; TearDown does that first.
        client
            ->InitAsync(
                peer->Address("ws", 0, ""), [this](RequestMessage message) { return OnEvent(message); },
                TimeSpan::FromSeconds(2))
            .Wait();
    }
    void TearDown() override {
        client->Dispose();
        // The flag must fall before the join, or the loop would not end. The scheduler is disposed
        // after the join because the thread calls it until then.
        ticking = false;
        ticks.join();
        scheduler->Dispose();
        WorkerFactory::Destroy();
    }

    Task<> OnEvent(RequestMessage message) {
        // The test thread reads the events under the same mutex, since the callback may run on
        // another thread.
        const std::lock_guard lock(mutex);
        events.push_back(message.GetAsString().value_or(""));
        message.Dispose();
        return CompletedTask();
    }

    // Sends one request and waits for its answer. The note tells the peer how to behave, and the
    // timeout travels in the header table.
    std::pair<Ref<HeaderTable>, std::string> Ask(std::string note, std::string body, int timeout = 5) {
        const auto headers = Make<HeaderTable>(RestMethod::POST, "", timeout);
        headers->Add("Note", note);
        const auto output = Make<BinaryStream>();
        const auto answer =
            client->GetResponseAsync(headers, Make<BinaryStream>(std::string_view(body)), output).Result();
        return {answer, output->ToString()};
    }

    static inline Peer* peer = nullptr;
    /// Expires the pending requests. Its worker waits for an application that these tests do not load, so a thread
    /// of the fixture ticks it.
    const Ref<Scheduler> scheduler = Make<Scheduler>();
    // Declared after the scheduler and before the thread, because the thread starts during member
    // initialization and uses both at once.
    std::atomic<bool> ticking{true};
    std::thread ticks{[this] {
        while (ticking) {
            scheduler->OnProcessAsync();
            Clock::Sleep(TimeSpan::FromMilliseconds(20));
        }
    }};
    Ref<SocketClient> client = Make<SocketClientDefault>();
    std::mutex mutex;
    std::vector<std::string> events;
};

TEST_F(SocketLoopback, AnswersReachTheirRequests) {
    const auto [headers, body] = Ask("echo", "hello");
    EXPECT_EQ(body, "hello");
    EXPECT_EQ(headers->Get("Lines"), "X-RM,Content-Type,X-TO,Note,X-ID");
    EXPECT_EQ(headers->RequestId(), 1);
    EXPECT_EQ(Ask("split", "in three pieces").second, "in three pieces");
    EXPECT_EQ(Ask("gzip", "packed").second, "packed");
    // An answered request must leave the pending set, whether its answer came whole, in pieces or
    // packed.
    EXPECT_EQ(client->PendingCount(), 0);
}

TEST_F(SocketLoopback, PushedEventsReachTheCallback) {
    EXPECT_EQ(Ask("push", "x").second, "x");
    const Stopwatch watch = Stopwatch::StartNew();
    // Long enough for a loaded machine: the loop ends as soon as the event is in.
    while (watch.ElapsedMilliseconds() < 30000) {
        {
            // The lock covers just the check and is released before the sleep, so the callback can
            // add its event between two looks.
            const std::lock_guard lock(mutex);
            if (!events.empty()) break;
        }
        Clock::Sleep(TimeSpan::FromMilliseconds(10));
    }
    const std::lock_guard lock(mutex);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "event");
}

TEST_F(SocketLoopback, AnUnansweredRequestTimesOut) {
    try {
        Ask("silent", "x", 1);
        FAIL() << "An answer came";
    } catch (const TimeoutException& error) {
        // The pending requests expire on a clock of whole seconds, ticked by a thread of the fixture: 0.2 to 1.0 s
        // here, and more on a loaded machine, so the seconds that the message gives are not held to a value.
        EXPECT_THAT(error.what(), testing::MatchesRegex("Request timeout after [0-9]+s"));
    }
    EXPECT_EQ(client->PendingCount(), 0);
}

TEST_F(SocketLoopback, HeadersThatWouldBreakTheFrameFailTheCall) {
    const auto headers = Make<HeaderTable>(RestMethod::POST);
    headers->Add("Note", "echo\nEvil:1");
    const auto output = Make<BinaryStream>();
    EXPECT_THROW(client->GetResponseAsync(headers, Make<BinaryStream>(std::string_view("x")), output).Result(),
                 ArgumentException);
    // The body alone fills the limit, so the header lines push the frame beyond it.
    const std::string oversized(static_cast<size_t>(SocketFrame::MAX_LENGTH), 'o');
    EXPECT_THROW(client
                     ->GetResponseAsync(Make<HeaderTable>(RestMethod::POST),
                                        Make<BinaryStream>(std::string_view(oversized)), output)
                     .Result(),
                 ArgumentOutOfRangeException);
    // A request whose frame could not be written must not stay behind as pending.
    EXPECT_EQ(client->PendingCount(), 0);
}

}  // namespace
}  // namespace Quorvel
