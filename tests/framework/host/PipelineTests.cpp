/*
 * Exercises the batching publisher and the log and analytics pipelines, from the call that writes
 * an entry to the records and sinks that receive it. Most tests start an application, write
 * entries, call FlushPipelines so that the queues deliver, and then read the application's records
 * or the captured log. Entries written before a flush may still be waiting, so the order of write,
 * flush and check matters. Several tests also read AllocationCount around a call, which pins the
 * number of heap blocks it may take; anything made between the two readings counts.
 */
#include <mutex>
#include <set>
#include <thread>

#include "framework/core/ApplicationContext.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/logging/AnalyticsCollector.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/DiagnosticsCollector.h"
#include "framework/logging/ProcessHelper.h"
#include "framework/serialization/CustomTable.h"
#include "framework/texts/StringExtensions.h"
#include "runtime/Event.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/Waits.h"
#include "support/allocations/AllocationCount.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

using Texts = std::vector<std::string>;
using Pipelines = FrameworkTest;

// Must not be shorter than 10 ms, the least that PubSubOptions accepts.
const TimeSpan Interval = TimeSpan::FromMilliseconds(200);

struct Number : Object {
    explicit Number(int value) : Value(value) {}
    int Value;
};

// Records each batch as its first and last value, so one short text shows both the split and the
// order. The delay makes every delivery suspend, which gives a publisher that did not wait for it
// the chance to mix up batches.
struct Consumer : virtual IPubSubSubscriber<Number> {
    std::string Key() const override { return "Consumer"; }
    void Dispose() override { ++Disposals; }
    Task<> OnProcessAsync(Batch entries) override {
        co_await TimerDelayMs(10);
        // Thrown before the batch is noted, so a failed batch leaves no text. The exchange clears
        // the flag, and the next batch goes through.
        if (std::exchange(FailsOnce, false)) throw IOException("full");
        // Reads front and back without a check, so it relies on never being given an empty batch.
        Batches.push_back(Format("{0}-{1}", entries.front()->Value, entries.back()->Value));
    }

    Texts Batches;
    bool FailsOnce = false;
    int Disposals = 0;
};

// Publishes in batches of at most 100: AddUpTo(250) arrives as 1-100, 101-200 and 201-250. The
// flag makes it hold its entries while the application is suspended.
struct Numbers : PubSub<Number> {
    Numbers() : PubSub(Make<PubSubOptions>(Interval, 100, PubSubFlags::BreakInSusspend)) {}
    void AddUpTo(int count) {
        for (int value = 1; value <= count; ++value) Add(Make<Number>(value));
    }
};

// Publisher and subscriber in one object. Both bases bring a Key and a Dispose, so the overrides
// settle on the publisher's; Disposals therefore stays at 0 here.
struct OwnNumbers : Numbers, Consumer {
    std::string Key() const override { return Numbers::Key(); }
    void Dispose() override { Numbers::Dispose(); }
};

TEST(LogMessages, HashTheirTracesAsTheyStandWhateverWasHashedBefore) {
    // Makes a new message for each call, so a hash remembered within a record cannot hide a wrong
    // one.
    const auto hashOf = [](std::string trace) {
        return Make<LogMessage>(LogMessage::Values{.Type = LogMessageType::Trace, .Trace = std::move(trace)})->Hash();
    };
    // More traces than any few kept, each met again after the others, in and out of turn.
    std::vector<std::string> traces;
    for (int i = 0; i < 7; ++i) traces.push_back(Format("at Battle.Pause{0}\nat Frame.Step\n", i));
    // Trace 0 returns right after 1, and again after all the others have been hashed; the final
    // pair asks for the same trace twice in a row.
    for (const size_t index : {0, 1, 0, 2, 3, 4, 5, 6, 0, 6, 1, 1}) {
        EXPECT_EQ(hashOf(traces[index]), StringExtensions::ToHashCode(traces[index], true)) << index;
    }
    // The hash ignores case, so the same stack in capitals gives the same number.
    EXPECT_EQ(hashOf("AT BATTLE.PAUSE0\nAT FRAME.STEP\n"), hashOf(traces[0]));
    EXPECT_NE(hashOf(traces[1]), hashOf(traces[0]));
}

// A record that the log's thread keeps may carry a pause's call stack, some two thousand characters, long after it was
// made for plain lines: with the room kept for it, the refill takes nothing from the heap.
TEST(LogMessages, ARecordWithRoomKeptTakesALongTraceOnItsRefillWithNothingFromTheHeap) {
    const LogMessage::Values plain{.Type = LogMessageType::Warning, .Header = "Battle.Pause", .Message = "plain"};
    LogMessage::Values pause = plain;
    // One line has 34 characters, so 60 of them make 2040, well within the 4096 kept below.
    pause.Trace = Text::Repeat("at Battle.Session.SetPaused(bool)\n", 60);
    // The trace's hash is worked out once.
    LogMessage(pause).Hash();
    const auto blocksOfRefills = [&](bool roomKept) {
        const auto record = Make<LogMessage>(plain);
        if (roomKept) record->KeepTraceRoom(4096);
        // Read after the record is made and its room is kept, so that only the refills are
        // counted.
        const int64_t before = AllocationCount();
        record->Refill(pause);
        // The plain refill in between shows that a shorter content does not give the room away;
        // otherwise the second long trace would need a block of its own.
        record->Refill(plain);
        record->Refill(pause);
        const int64_t blocks = AllocationCount() - before;
        EXPECT_EQ(record->Trace(), pause.Trace);
        return blocks;
    };
    EXPECT_EQ(blocksOfRefills(true), 0);
    EXPECT_EQ(blocksOfRefills(false), 1) << "Without the room, the first trace grows the record's text.";
}

TEST_F(Pipelines, BatchesKeepTheirOrderAndOneFailureSparesTheRest) {
    StartApplication();
    const auto publisher = Make<Numbers>();
    // A publisher without a subscriber refuses to start.
    EXPECT_THROW(publisher->Start(), ApplicationException);
    const auto failing = Make<Consumer>();
    const auto sound = Make<Consumer>();
    failing->FailsOnce = true;
    // One consumer is registered twice on purpose: it must still get each batch once and be
    // disposed of once.
    for (const auto& subscriber : {failing, sound, sound}) publisher->Register(subscriber);
    publisher->AddUpTo(250);
    publisher->Start();
    FlushPipelines();
    EXPECT_EQ(sound->Batches, (Texts{"1-100", "101-200", "201-250"}));
    // The failed batch is not delivered again; the consumer goes on with the next one, and the
    // other consumer misses nothing.
    EXPECT_EQ(failing->Batches, (Texts{"101-200", "201-250"}));
    EXPECT_EQ(log.Errors().size(), 1u);

    // These 50 are still queued when the publisher stops, and they are dropped: the count of
    // batches stays at 3.
    publisher->AddUpTo(50);
    publisher->Stop();
    FlushPipelines();
    EXPECT_EQ(sound->Batches.size(), 3u);
    EXPECT_EQ(sound->Disposals, 1);
}

TEST_F(Pipelines, APublisherThatIsItsOwnSubscriberWaitsOutASuspension) {
    const auto application = StartApplication();
    auto publisher = Make<OwnNumbers>();
    // Suspended before the start, so even the first round must hold back; all 3 entries are still
    // queued after the flush.
    application->Suspend();
    publisher->Start();
    publisher->AddUpTo(3);
    FlushPipelines();
    EXPECT_EQ(publisher->QueueCount(), 3);
    application->Resume();
    FlushPipelines();
    EXPECT_EQ(publisher->Batches, Texts{"1-3"});

    // The publisher serves as its own subscriber without being registered. It must not hold a
    // strong reference to itself, or dropping the last outside one would leave it alive.
    const Weak observer = publisher;
    publisher = nullptr;
    EXPECT_FALSE(observer);
    // A round that was already planned may come due after the publisher has gone; it has to end
    // without an error.
    FlushPipelines();
    EXPECT_EQ(log.Errors(), Texts{});
}

/// Counts what it is given and keeps none of it, as a sink that writes its batch out does.
struct Tally : virtual IPubSubSubscriber<Number> {
    std::string Key() const override { return "Tally"; }
    void Dispose() override {}
    Task<> OnProcessAsync(Batch entries) override {
        for (const auto& entry : entries) Sum += entry->Value;
        ++Batches;
        co_return;
    }

    int Sum = 0;
    int Batches = 0;
};

TEST_F(Pipelines, AWarmPublisherDeliversWithoutTheHeapAndLetsGoOfItsEntries) {
    StartApplication();
    const auto publisher = Make<Numbers>();
    const auto tally = Make<Tally>();
    publisher->Register(tally);
    publisher->Start();
    // The first cycles grow the lists to a full batch and a short one.
    publisher->AddUpTo(130);
    FlushPipelines();
    ASSERT_EQ(tally->Batches, 2);

    std::vector<Ref<Number>> entries;
    for (int value = 1; value <= 130; ++value) entries.push_back(Make<Number>(value));
    const Weak<Number> last = entries.back();
    // Entries are made and queued before the count is read, so the count covers the delivery
    // alone. Moving them leaves the queue as their only owner, which the weak reference checks
    // afterwards.
    for (auto& entry : entries) publisher->Add(std::move(entry));
    entries.clear();
    const int64_t before = AllocationCount();
    FlushPipelines();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(tally->Batches, 4);
    // Both rounds add up 1 to 130, which is 8515 each and 17030 together.
    EXPECT_EQ(tally->Sum, 2 * 130 * 131 / 2);
    // A delivered entry is the publisher's no longer.
    EXPECT_FALSE(last);
    publisher->Stop();
}

TEST_F(Pipelines, OptionsKeepToTheirLimits) {
    // Both values sit on their limits, 10 ms and 1000 entries; 9 ms, 0 entries and 1001 entries
    // below are one step outside.
    EXPECT_NO_THROW(PubSubOptions(TimeSpan::FromMilliseconds(10), 1000));
    EXPECT_THROW(PubSubOptions(TimeSpan::FromMilliseconds(9), 1), ArgumentOutOfRangeException);
    EXPECT_THROW(PubSubOptions(Interval, 0), ArgumentOutOfRangeException);
    AnalyticsOptions options;
    // A table without entries leaves the defaults in place, and those include holding back during
    // a suspension.
    options.FillFrom(CustomTable());
    EXPECT_EQ(options.Flags(), PubSubFlags::BreakInSusspend);
    EXPECT_THROW(options.FillFrom(*CustomTable::Of({{"batchSize", 1001}})), ArgumentOutOfRangeException);
}

TEST_F(Pipelines, WithNoApplicationTheLogGoesStraightToTheSink) {
    // 150 lines are more than the 101 that the log buffers while an application starts, so a line
    // that was buffered here instead of written would be missed.
    for (int count = 0; count < 150; ++count) Log::Warning("slow", "retry");
    Log::Debug("hidden");
    EXPECT_EQ(log.Warnings(), Texts(150, "PipelineTests::TestBody.retry: slow"));
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_EQ(unhandled, Texts{});
}

TEST_F(Pipelines, ARecordCarriesTheUserAndTheError) {
    const auto application = StartApplication();
    const TimeoutException error("late");
    Log::Error(error, "failed");
    Log::Trace("plain");
    FlushPipelines();

    const auto records = application->Logs->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->Header(), "PipelineTests::TestBody-" + ExceptionExtensions::ToHeader(error));
    // The error's own message follows the given text on a new line, and its kind goes into the
    // header after a dash.
    EXPECT_EQ(records[0]->Message(), "failed\nlate");
    EXPECT_NE(records[0]->Hash(), 0);
    // Slot 0 is blanked so that the rest of the record can be compared as one fixed text.
    records[1]->Set(0, nullptr);
    EXPECT_EQ(
        records[1]->ToString(),
        R"([null,7,"device","session","test",8,null,"PipelineTests::TestBody","plain",null,null,"1.2.3","CZ","Test"])");
}

TEST_F(Pipelines, RuntimeReportsJoinTheLogOnce) {
    const auto application = StartApplication();
    Diagnostics::Error("from below");
    Log::Error("from above");
    FlushPipelines();
    // Each of the two calls gives one record and one line in the sink. A log line that reaches the
    // sink must not come back as a runtime report, or the counts would exceed 2.
    EXPECT_EQ(application->Logs->Records().size(), 2u);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(Pipelines, SectionsSwitchConditionalWrites) {
    StartApplication();
    Log::TraceConditional("net", "off");
    Log::SetOptions(Texts{"net"});
    // Passing no value leaves the sections as they were, so "net" is still on for the next line.
    Log::SetOptions(std::nullopt);
    Log::TraceConditional("net", "on");
    // Naming the section is not enough for a debug line, which needs debug to be enabled too. The
    // line after it is dropped because section names are compared with case.
    Log::DebugConditional("net", "needs debug too");
    Log::WarningConditional("Net", "other case");
    EXPECT_EQ(log.Messages(Diagnostics::Severity::Info), Texts{"PipelineTests::TestBody<net>: on"});
    EXPECT_EQ(log.Warnings(), Texts{});
    Log::SetOptions(Texts{"net", "*"});
    EXPECT_TRUE(Log::IsDebugEnabled());
}

TEST_F(Pipelines, AFailingOrLoggingCallbackDoesNotLoseTheRecord) {
    const auto application = StartApplication();
    // The callback writes to the log itself and then throws. The nested line must not call it
    // again without end, and the exception must not reach the writer.
    const HandlerId handler = Log::OnMessageReceived().Add([] {
        Log::Trace("echo");
        throw IOException("closed");
    });
    Log::Trace("seen");
    Log::Write(LogMessageType::Trace, "Header", "unseen", {}, LogWriteOptions::SkipMessageReceivedCallback);
    Log::OnMessageReceived().Remove(handler);
    FlushPipelines();
    EXPECT_EQ(unhandled.size(), 1u);
    // The three are "seen", the nested "echo" and "unseen". The option keeps the callback from
    // hearing the last one but does not keep the record out of the log.
    EXPECT_EQ(application->Logs->Records().size(), 3u);
}

// Kept out of line so that the call has a stack frame of its own in the trace.
[[gnu::noinline]] void WritePause() {
    Log::Trace("paused", {}, {.Options = LogWriteOptions::ForceIncludeStackTrace});
}

// A record is made within the call and its listeners hear it there, on the writing thread, with the stack of its call:
// from the main thread as from any other.
TEST_F(Pipelines, ARecordIsHeardWithinTheCallOnTheWritingThread) {
    const auto application = StartApplication();
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, Ref<LogMessage>>> heard;
    const HandlerId handler = Log::OnMessageReceived().Add([&](const Ref<LogMessage>& record) {
        const std::lock_guard lock(mutex);
        heard.emplace_back(std::this_thread::get_id(), record);
    });
    const auto writeAndListen = [&] {
        WritePause();
        // Locked only after the write has returned: the listener takes the same mutex on this very
        // thread, and holding it across the call would deadlock.
        const std::lock_guard lock(mutex);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, std::this_thread::get_id());
        EXPECT_EQ(heard[0].second->Message(), "paused");
        EXPECT_FALSE(heard[0].second->Trace().empty());
        // Emptied so that the second run, on the other thread, also finds exactly one record.
        heard.clear();
    };
    writeAndListen();
    std::thread(writeAndListen).join();
    Log::OnMessageReceived().Remove(handler);
    FlushPipelines();
    EXPECT_EQ(application->Logs->Records().size(), 2u);
}

// A record that no one holds any more is made again for a later line of its thread, in the room of its texts, and then
// reads as the new line's; one that a listener or a processor still holds is never touched.
TEST_F(Pipelines, ARecordIsMadeAgainForALaterLineOnlyOnceNoOneHoldsIt) {
    const auto application = StartApplication();
    Ref<LogMessage> last;
    const HandlerId handler = Log::OnMessageReceived().Add([&](const Ref<LogMessage>& record) { last = record; });
    WritePause();
    // The exchange moves the reference out of last, so the test holds the record once and can let
    // go of it with a single assignment.
    Ref<LogMessage> pause = std::exchange(last, nullptr);
    const LogMessage* const pauseRecord = pause.Get();
    const std::string pauseTrace = pause->Trace();
    ASSERT_FALSE(pauseTrace.empty());

    // More lines than the thread keeps records for, with the pipeline's rounds between them.
    const auto writePlainLines = [&](int count) {
        // Holds bare addresses, not references, so it keeps no record from being used again; an
        // address that returns is simply stored once.
        std::set<const LogMessage*> records;
        for (int line = 0; line < count; ++line) {
            Log::Warning("plain", "suffix");
            records.insert(std::exchange(last, nullptr).Get());
            if (line % 10 == 9) {
                // The pipeline and the application's list hold records too. Flushing and clearing
                // after every tenth line lets them go, so that the thread can take them up again.
                FlushPipelines();
                application->Logs->Clear();
            }
        }
        return records;
    };
    EXPECT_FALSE(writePlainLines(100).contains(pauseRecord));
    EXPECT_EQ(pause->Message(), "paused");
    EXPECT_EQ(pause->Trace(), pauseTrace);
    // Slot 9 is filled for the record with a trace and null for a plain line, which the check on
    // the reused record relies on.
    EXPECT_FALSE(pause->GetValue(9).IsNull());

    // Every holder has to let go before the record can return: first the pipeline, then the
    // application's list, then the test itself.
    FlushPipelines();
    application->Logs->Clear();
    pause = nullptr;
    Ref<LogMessage> again;
    Log::OnMessageReceived().Remove(handler);
    const HandlerId finding = Log::OnMessageReceived().Add([&](const Ref<LogMessage>& record) {
        // Compares the address alone, since the test no longer owns the record. Taking a reference
        // at once keeps the next lines from refilling it, and it also ends the loop.
        if (record.Get() == pauseRecord) again = record;
    });
    for (int line = 0; line < 100 && !again; ++line) Log::Warning("plain", "suffix");
    Log::OnMessageReceived().Remove(finding);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Type(), LogMessageType::Warning);
    EXPECT_EQ(again->Header(), "PipelineTests::TestBody.suffix");
    EXPECT_EQ(again->Message(), "plain");
    // Nothing of the pause may shine through: the slots that it filled are null again, while the
    // user's values are set as for a new record.
    EXPECT_TRUE(again->GetValue(9).IsNull());
    EXPECT_TRUE(again->GetValue(10).IsNull());
    EXPECT_EQ(again->UserId(), 7);
    EXPECT_EQ(again->Vendor(), "device");
    EXPECT_EQ(again->Platform(), "test");
    EXPECT_EQ(again->ServerTime, DateTime());
}

// The runtime's plain reports of the main thread wait for the pool, and a record of the log, written at once, lets them
// go first: the log keeps the order of the calls.
TEST_F(Pipelines, PlainLinesOnThePoolKeepTheirOrderWithTheLinesWrittenAtOnce) {
    const auto application = StartApplication();
    Diagnostics::Info("first");
    // The report is still waiting, so the sink has nothing yet; the record written next pushes it
    // out ahead of itself.
    EXPECT_EQ(log.Messages(Diagnostics::Severity::Info), Texts{});
    Log::Trace("second");
    EXPECT_EQ(log.Messages(Diagnostics::Severity::Info), (Texts{"first", "PipelineTests::TestBody: second"}));
    Diagnostics::Info("third");
    Log::Warning("fourth");
    // A short report of the main thread waits as its text alone, in a list that keeps its room.
    const int64_t before = AllocationCount();
    Diagnostics::Info("fifth");
    EXPECT_EQ(AllocationCount() - before, 0);
    FlushPipelines();

    Texts messages;
    for (const auto& record : application->Logs->Records()) messages.push_back(record->Message());
    EXPECT_EQ(messages, (Texts{"first", "second", "third", "fourth", "fifth"}));
    // The fourth line is a warning and so is missing from this list, although the application's
    // records include it.
    EXPECT_EQ(log.Messages(Diagnostics::Severity::Info),
              (Texts{"first", "PipelineTests::TestBody: second", "third", "fifth"}));
}

// A line of the list keeps the room of the longest report that it held, and the pool's writer trades it for its own:
// reports as long as a round's before wait without the heap, each written as it was given.
TEST_F(Pipelines, LongPlainLinesWaitInTheRoomOfTheRoundsBefore) {
    StartApplication();
    const std::string longer(80, 'a');
    const std::string shorter = "[NAVUI] Gaining focus:BattleState";
    // Two lines a round, because both places of the list need the room, and two rounds, because
    // the writer swaps its own texts into the list and those have to grow as well.
    for (int round = 0; round < 2; ++round) {
        Diagnostics::Info(longer);
        Diagnostics::Info(longer);
        FlushPipelines();
    }
    const int64_t before = AllocationCount();
    // The order is turned round on purpose: the shorter report goes into a place that held a
    // longer one, and must come out without the rest of it.
    Diagnostics::Info(shorter);
    Diagnostics::Info(longer);
    EXPECT_EQ(AllocationCount() - before, 0);
    FlushPipelines();
    const Texts messages = log.Messages(Diagnostics::Severity::Info);
    ASSERT_GE(messages.size(), 2u);
    // The four reports of the warming rounds come first, so only the last two are compared.
    EXPECT_EQ(Texts(messages.end() - 2, messages.end()), (Texts{shorter, longer}));
}

TEST_F(Pipelines, BothBuffersHoldAHundredAndOneUntilTheStart) {
    const auto application = StartApplication([](ApplicationContext&) {
        // Runs while the application is still being set up, when nothing is delivered yet. The log
        // drops the 102nd line and reports the overflow, while analytics throws on its 102nd
        // event; both keep the first 101.
        for (int count = 1; count <= 102; ++count) Log::Trace(ToText(count));
        for (int count = 1; count <= 101; ++count) AnalyticsLog::Event(1, "Early", "Test", {.V1 = count});
        EXPECT_THROW(AnalyticsLog::Event(1, "Early", "Test"), InvalidOperationException);
    });
    FlushPipelines();
    EXPECT_EQ(application->Logs->Records().back()->Message(), "101");
    EXPECT_EQ(application->Analytics->Records().back()->V1(), 101);
    EXPECT_TRUE(Text::Contains(unhandled.at(0), "more than 100 log messages"));
}

TEST_F(Pipelines, TheConsoleGetsOneLineForEachRecord) {
    const auto record = Make<LogMessage>(
        LogMessage::Values{.Type = LogMessageType::Warning, .Header = "Client::Send", .Message = "late"});
    record->SetClientTime(DateTime(2025, 3, 2, 9, 5, 3));
    testing::internal::CaptureStdout();
    // The task is not awaited, so the writer has to have printed everything by the time the call
    // returns.
    DiagnosticsConsoleWriter().OnProcessAsync(std::vector{record});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Diagnostics] 2025-03-02T09:05:03 (WARNING) Client::Send: late\n");
}

TEST_F(Pipelines, AnEventTakesWhatItLacksFromTheGameContext) {
    const auto application = StartApplication();
    AnalyticsLog::SetOptions(Texts{"Excluded"});
    // An excluded event vanishes without an error, which leaves 3 records from the 4 calls.
    AnalyticsLog::Event(1, "Excluded", "System");
    AnalyticsLog::Event(2, "AppResume", "System", {.V1 = 5, .S2 = "x", .Data = CustomTable::Of({{"a", 1}})});
    const auto user = Make<UserIdentifier>(UserIdentifier::Values{.UserId = 9, .Country = "DE"});
    AnalyticsLog::Event(user, 1, "Own", "System", {.Platform = "Mine"});
    AnalyticsLog::Event(Make<AnalyticsEvent>("System", "Prepared"));
    FlushPipelines();

    const auto events = application->Analytics->Records();
    ASSERT_EQ(events.size(), 3u);
    events[0]->Set(AnalyticsEvent::CLIENT_TIME_INDEX, nullptr);
    EXPECT_EQ(events[0]->ToJson(), R"([null,0,"device","CZ","android","System","session","AppResume",)"
                                   R"(5,0,0,0,null,"x",null,null,{"a":1},"1.2.3",2])");
    // Values given with the call win, such as country DE and platform Mine; the vendor, which
    // neither the user nor the values name, comes from the context.
    EXPECT_TRUE(events[1]->ToString().starts_with("user_id: 9\nvendor: device\ncountry: DE\nplatform: Mine\n"));
    EXPECT_EQ(events[2]->UserId(), 7);
}

/// A player's context, whose vendor, session and version are longer than a text holds in place.
class LongTextsContext : public UserIdentifier, public virtual IGameContext {
public:
    LongTextsContext()
        : UserIdentifier({.UserId = 7,
                          .Vendor = "4f6c0a1e9b2d4c8e8a7f3b5d6e9c0a12",
                          .Country = "CZ",
                          .ClientVersion = "1.2.3 (20270102.0436)",
                          .Platform = PlatformType::Android,
                          .SessionShortId = "c2817a25-4e35-e5bc-2a07-82d1"}) {}
    std::string GameKey() const override { return "test"; }
};

// A record that the game hands over takes the user's texts from the context as the context makes them, copying none
// of them once more: the battle hands one over at every level-up.
TEST_F(Pipelines, ARecordTakesTheContextsTextsWithoutCopyingThem) {
    const auto application = StartApplication(
        [](ApplicationContext& registrations) { registrations.RegisterSingleton<IGameContext, LongTextsContext>(); });
    const auto post = [] {
        AnalyticsLog::Event(Make<AnalyticsEvent>("System", "GameAction", AnalyticsValues{.V1 = 3}));
    };
    // The first post warms up whatever the pipeline keeps, so the second shows the steady cost.
    // The flush stays outside the count, which covers the handing over alone.
    post();
    FlushPipelines();
    const int64_t before = AllocationCount();
    post();
    const int64_t blocks = AllocationCount() - before;
    FlushPipelines();
    const auto events = application->Analytics->Records();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]->Vendor(), "4f6c0a1e9b2d4c8e8a7f3b5d6e9c0a12");
    EXPECT_EQ(events[1]->Session(), "c2817a25-4e35-e5bc-2a07-82d1");
    EXPECT_EQ(events[1]->Component(), "1.2.3 (20270102.0436)");
    // This text is short enough to need no block, so it does not appear in the sum below.
    EXPECT_EQ(events[1]->Platform(), "android");
    // The record, its entries, and the three long texts as the context hands them over.
    EXPECT_EQ(blocks, 5);
}

TEST_F(Pipelines, AnIncompleteEventIsRefused) {
    EXPECT_THROW(AnalyticsLog::Event(1, "", "System"), ArgumentNullException);
    EXPECT_THROW(AnalyticsLog::Event(nullptr, 1, "NoUser", "System"), ArgumentNullException);
    // No application is started here, so a prepared event finds no context to take its user from
    // and is refused.
    EXPECT_THROW(AnalyticsLog::Event(Make<AnalyticsEvent>("System", "NoContext")), ParameterException);
}

TEST(LogHeaders, NameTheFileAndMemberAndAGivenSuffix) {
    struct Case {
        std::string_view File;
        std::string_view Suffix;
        std::string Header;
    };
    // The header takes the file's name without folders, whichever way the slashes lean, and
    // without its extension. A dot that begins the name does not count as the start of an
    // extension.
    for (const Case& test : std::vector<Case>{{"/src/net/Client.src", {}, "Client::Send"},
                                              {"/src/net/Client.src", "retry", "Client::Send.retry"},
                                              {"/src/net/Client.src", "", "Client::Send."},
                                              {"C:\\net\\Client", {}, "Client::Send"},
                                              {".hidden", {}, ".hidden::Send"},
                                              {"", {}, "::Send"}}) {
        EXPECT_EQ(Log::GetHeader("Send", test.File, test.Suffix), test.Header) << test.File << " " << test.Suffix;
    }
    // A header longer than a string's own room is made in one block.
    const int64_t before = AllocationCount();
    // The result has 41 characters. Joining it piece by piece could grow the text more than once,
    // so the single block calls for its length to be known beforehand.
    const std::string header = Log::GetHeader("SetPausedProgression", "/src/battle/BattleSession.cpp", "pause");
    EXPECT_EQ(AllocationCount() - before, 1);
    EXPECT_EQ(header, "BattleSession::SetPausedProgression.pause");
}

TEST(ProcessHelper, SplitsAQuery) {
    std::optional<std::string> where;
    std::optional<std::string> orderBy;
    // The clause after orderby is trimmed: "b " comes back as "b".
    EXPECT_TRUE(ProcessHelper::TryParseQuery("where a > 1 orderby b ", where, orderBy));
    EXPECT_EQ(where, "a > 1");
    EXPECT_EQ(orderBy, "b");
    // The keywords are matched with case, so this is no query and the answer is false; the right
    // words in the wrong order throw instead.
    EXPECT_FALSE(ProcessHelper::TryParseQuery("WHERE a", where, orderBy));
    EXPECT_THROW(ProcessHelper::TryParseQuery("orderby b where a", where, orderBy), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Quorvel
