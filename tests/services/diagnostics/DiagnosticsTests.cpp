/*
 * Follows a log record from admission to a MessagesSender queue, through
 * MessagesProcessor::Prepare, to the HTTP post of a running DiagnosticsModule. The queue tests
 * make a bare sender and read its QueueCount, while the upload tests start an application through
 * the fixture and drive its pipelines by hand. The fixture hands one interceptor to the module, so
 * a test can see which messages went through an upload even where no server is reached.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "framework/core/ApplicationContext.h"
#include "framework/core/services/Servers.h"
#include "framework/logging/Log.h"
#include "services/diagnostics/DiagnosticsModule.h"
#include "support/allocations/AllocationCount.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/HttpRecorder.h"
#include "support/framework/ModuleUpload.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;
using testing::Not;

// The defaults let a test name just the fields it checks: the trace stays empty and the message is
// a single letter.
Ref<LogMessage> Record(LogMessageType type, std::string header, std::string trace = {}, std::string message = "m") {
    return Make<LogMessage>(LogMessage::Values{.UserId = 7,
                                               .Type = type,
                                               .Header = std::move(header),
                                               .Message = std::move(message),
                                               .Trace = std::move(trace)});
}

/// Keeps the messages of every batch that went through an upload.
class SeenBatches final : public IDiagnosticsInterceptor {
public:
    // The body has no suspension point, so the lock is released before anything else can run on
    // the coroutine's behalf.
    Task<> OnProcessAsync(std::vector<Ref<LogMessage>> records) override {
        const std::lock_guard lock(mutex);
        for (const auto& record : records) messages.push_back(record->Message());
        co_return;
    }
    // Returns a copy made under the lock, so the caller can go through it while a later batch is
    // still being added.
    std::vector<std::string> Messages() {
        const std::lock_guard lock(mutex);
        return messages;
    }

private:
    std::mutex mutex;
    std::vector<std::string> messages;
};

class DiagnosticsUpload : public FrameworkTest {
protected:
    // Shared between the test and the module that Start creates, which is how messages seen inside
    // an upload come back to the test.
    const Ref<SeenBatches> interceptor = Make<SeenBatches>();

    /// Starts the game's set-up of the module against a server at that address.
    Ref<DiagnosticsModule> Start(std::string address, Ref<Diagnostics::DiagnosticsOptions> options = nullptr) {
        // The address and options are captured by value, so the factories keep their own copies
        // and don't depend on the parameters of Start. The fixture is captured by pointer and must
        // outlive them.
        StartApplication([address, options, this](ApplicationContext& context) {
            context.RegisterSingleton<IServerResolver>(
                [address] { return Ref<IServerResolver>(Make<FixedServers>("diagnostics", address)); });
            context.RegisterModule<DiagnosticsModule>(
                [options, this] { return Make<DiagnosticsModule>("v1", options, interceptor); });
        });
        return DiagnosticsModule::Instance();
    }
};

// Trace and debug records each need their own switch, while errors and warnings are admitted with
// both switches off.
TEST_F(DiagnosticsUpload, AdmitsTraceAndDebugRecordsOnlyWhenSwitchedOn) {
    struct Case {
        bool trace, debug;
        LogMessageType type;
        bool admitted;
    };
    for (const auto& [trace, debug, type, admitted] : std::vector<Case>{
             {false, false, LogMessageType::Trace, false},
             {true, false, LogMessageType::Trace, true},
             {false, false, LogMessageType::Debug, false},
             {false, true, LogMessageType::Debug, true},
             {false, false, LogMessageType::Error, true},
             {false, false, LogMessageType::Warning, true},
         }) {
        // A new sender for each case keeps the expected count at 0 or 1, whatever the cases before
        // it queued.
        const auto sender = Make<MessagesSender>(nullptr);
        sender->Options()->CopyFrom(
            Diagnostics::DiagnosticsOptions(TimeSpan::FromSeconds(1), 10, TimeSpan(), PubSubFlags::None, trace, debug));
        sender->Add(Record(type, "H"));
        EXPECT_EQ(sender->QueueCount(), admitted ? 1 : 0) << EnumName(type) << " trace " << trace << " debug " << debug;
    }
}

// Two records count as the same when header and trace match without regard to case. The window is
// 10 seconds here. At 2 seconds the upper-case repeat is dropped, but the record with another
// trace is queued.
TEST_F(DiagnosticsUpload, DropsARepeatWithinTheAggregationWindowWhateverItsCase) {
    StartApplication();
    const auto sender = Make<MessagesSender>(nullptr);
    sender->Options()->CopyFrom(Diagnostics::DiagnosticsOptions(TimeSpan::FromSeconds(1), 10, TimeSpan::FromSeconds(10),
                                                                PubSubFlags::None, false, false));
    sender->Add(Record(LogMessageType::Error, "Client::Send", "at Send"));
    Clock::Advance(TimeSpan::FromSeconds(2));
    sender->Add(Record(LogMessageType::Error, "CLIENT::SEND", "AT SEND"));
    EXPECT_EQ(sender->QueueCount(), 1);
    sender->Add(Record(LogMessageType::Error, "Client::Send", "elsewhere"));
    EXPECT_EQ(sender->QueueCount(), 2);
    // This makes 11 seconds since the first record but 9 since the dropped repeat. The record is
    // admitted, so the window runs from the record that was queued and a dropped repeat doesn't
    // extend it.
    Clock::Advance(TimeSpan::FromSeconds(9));
    sender->Add(Record(LogMessageType::Error, "Client::Send", "at Send"));
    EXPECT_EQ(sender->QueueCount(), 3);
}

TEST_F(DiagnosticsUpload, CutsLongFieldsAndPlaceholderStackLines) {
    // The message is over the limit by its 5000 letters alone, with two leading spaces on top. The
    // trace has the placeholder in the middle of a line, with text after it.
    const auto record = Record(LogMessageType::Error, "H", "Send()\n(at <00000000000000000000000000000000>:0) x",
                               "  " + std::string(5000, 'a'));
    MessagesProcessor::Prepare(*record);
    // The spaces go before the cut: cutting first would leave 4000 characters with the two spaces
    // among them, and so 3998 letters.
    EXPECT_EQ(record->Message(), std::string(4000, 'a'));
    // The bracketed placeholder goes, but the line break before it and the space after it stay.
    EXPECT_EQ(record->Trace(), "Send()\n x");

    const auto shortOne = Record(LogMessageType::Error, "H", {}, "  ten chars");
    MessagesProcessor::Prepare(*shortOne);
    // A message within the limit keeps its leading spaces, so trimming is part of shortening and
    // not done to each record.
    EXPECT_EQ(shortOne->Message(), "  ten chars");

    // A record within its limits is read in place and left as it is.
    const std::string trace = "Send()\n" + std::string(300, 'b');
    const auto plain = Record(LogMessageType::Error, "Client::Send", trace, std::string(3000, 'c'));
    // Read after the record and the strings it is compared with are built, so that the count
    // covers Prepare alone.
    const int64_t before = AllocationCount();
    MessagesProcessor::Prepare(*plain);
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_EQ(plain->Trace(), trace);
    EXPECT_EQ(plain->Message(), std::string(3000, 'c'));
}

TEST_F(DiagnosticsUpload, TheRouteCarriesTheGameAndEnvironmentKeys) {
    // The client reads its route from its description, which registration makes known.
    RegisterTypes<MessagesServiceInvoker>();
    // The environment belongs to the whole process, so the test clears both variables before it
    // starts and again when it ends.
    unsetenv("GAME");
    unsetenv("ENV");
    EXPECT_EQ(Make<MessagesServiceInvoker>()->RouteWithKey(), "api/v1/messages?key=-");
    setenv("GAME", "tarn wick", 1);
    setenv("ENV", "dev&x", 1);
    // A new invoker is made after the variables change. Their values are joined by a hyphen and
    // escaped for a query: the space becomes a plus and the ampersand %26, which keeps it from
    // starting another parameter.
    EXPECT_EQ(Make<MessagesServiceInvoker>()->RouteWithKey(), "api/v1/messages?key=tarn+wick-dev%26x");
    unsetenv("GAME");
    unsetenv("ENV");
}

TEST_F(DiagnosticsUpload, PostsLoggedRecordsAndRetriesAFailedBatch) {
    // The single 500 makes the first post fail, so a second request can come only from a retry.
    HttpRecorder peer({500});
    Start(peer.Address());
    Log::Error("the boiler burst");
    // An assertion that ends the test, because the lines below index the first two requests.
    ASSERT_TRUE(RunPipelinesUntil([&] { return peer.Requests().size() >= 2; }));
    const auto requests = peer.Requests();
    EXPECT_EQ(requests[0].Method, "POST");
    // The check stops at the key, whose value depends on GAME and ENV.
    EXPECT_THAT(requests[0].Path, HasSubstr("/api/v1/messages?key="));
    // The text is looked for in the second request, which shows that the failed batch was kept and
    // sent again.
    EXPECT_THAT(requests[1].Body, HasSubstr("the boiler burst"));
    EXPECT_THAT(requests[1].Body, HasSubstr("{\"messages\":[["));
}

TEST_F(DiagnosticsUpload, WithNoAddressNothingIsSentAndNothingWaits) {
    HttpRecorder peer;
    Start("");
    Log::Error("quietly");
    FlushPipelines();
    FlushPipelines();
    // The batch went through its upload in the first cycle, with no wait for a retry.
    EXPECT_THAT(interceptor->Messages(), testing::Contains("quietly"));
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_THAT(unhandled, testing::IsEmpty());
}

TEST_F(DiagnosticsUpload, ConfiguredSectionsReachTheLog) {
    // The last argument lists the log sections to switch on. The empty address keeps the test off
    // the network.
    Start("", Make<Diagnostics::DiagnosticsOptions>(TimeSpan::FromSeconds(1), 10, TimeSpan(), PubSubFlags::None, false,
                                                    false, std::vector<std::string>{"worker"}));
    EXPECT_TRUE(Log::IsEnabled("worker"));
}

}  // namespace
}  // namespace Quorvel
