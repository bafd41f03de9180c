/*
 * Follows an analytics record from a logged event to a posted batch, and checks the steps on that
 * path: cutting long texts, completing a record from the game context, reading options and
 * building the route. The fixture starts an application with a server address fixed by the test
 * and gives the module an interceptor that notes the actions passing through. A test can therefore
 * watch a record both inside the pipeline and at a recording HTTP peer.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "framework/core/ApplicationContext.h"
#include "framework/core/services/Servers.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/serialization/CustomTable.h"
#include "services/analytics/AnalyticsModule.h"
#include "support/allocations/AllocationCount.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/HttpRecorder.h"
#include "support/framework/ModuleUpload.h"

namespace Quorvel {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

/// Keeps the actions of every batch that went through an upload.
class SeenBatches final : public IAnalyticsInterceptor {
public:
    Task<> OnProcessAsync(std::vector<Ref<AnalyticsEvent>> records) override {
        // The body never suspends, so the lock is taken and released within one run; a co_await
        // added below it would carry the lock across a suspension.
        const std::lock_guard lock(mutex);
        for (const auto& record : records) actions.push_back(record->Action());
        co_return;
    }
    std::vector<std::string> Actions() {
        const std::lock_guard lock(mutex);
        return actions;
    }

private:
    std::mutex mutex;
    std::vector<std::string> actions;
};

class AnalyticsUpload : public FrameworkTest {
protected:
    const Ref<SeenBatches> interceptor = Make<SeenBatches>();

    // Instance() is read only after StartApplication has created the module. An empty address
    // stands for having no server, and null options leave the module with its defaults. The
    // factories hold copies of address and options, not references to the parameters.
    Ref<AnalyticsModule> Start(std::string address, Ref<Analytics::AnalyticsOptions> options = nullptr) {
        StartApplication([address, options, this](ApplicationContext& context) {
            context.RegisterSingleton<IServerResolver>(
                [address] { return Ref<IServerResolver>(Make<FixedServers>("analytics", address)); });
            context.RegisterModule<AnalyticsModule>(
                [options, this] { return Make<AnalyticsModule>("v1", options, interceptor); });
        });
        return AnalyticsModule::Instance();
    }
};

TEST_F(AnalyticsUpload, CutsLongFieldsAndReportsEachCut) {
    const auto record = Make<AnalyticsEvent>("System", "Login");
    record->SetText(AnalyticsEvent::COUNTRY_INDEX, "USA");
    // Blanks are trimmed before the text is cut: 2 blanks and 2100 letters report an original
    // length of 2102, yet the result is 2048 letters with no blank in front.
    record->SetText(AnalyticsEvent::S1_INDEX, "  " + std::string(2100, 's'));
    EventsProcessor::LogTrim(*record);
    EXPECT_EQ(record->Country(), "US");
    EXPECT_EQ(record->S1(), std::string(2048, 's'));
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Invalid analytics event with longer keys than allowed! Event: [Login,System]. "
                                     "Invalid length keys: [Country (max-length: 2, original-length: 3, original: "
                                     "USA), S1 (max-length: 2048, original-length: 2102, original: "));
    // Each entry ends in "), " and the last character of the whole text becomes the closing bracket.
    EXPECT_THAT(errors[0], EndsWith(std::string(10, 's') + "),]"));

    // Texts within their limits are measured where they stand.
    const auto fits = Make<AnalyticsEvent>("System", "Login");
    fits->SetText(AnalyticsEvent::COUNTRY_INDEX, "CZ");
    fits->SetText(AnalyticsEvent::S1_INDEX, std::string(2048, 's'));
    // The strings are built before the counter is read, so only LogTrim's own allocations would
    // show in the difference.
    const int64_t before = AllocationCount();
    EventsProcessor::LogTrim(*fits);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(fits->S1(), std::string(2048, 's'));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AnalyticsUpload, ALongDataTableIsReportedButSentWhole) {
    // Written as JSON, the table puts 11 characters around the 9000 letters, which gives the 9011
    // in the message. The text itself is not quoted there; a fixed marker takes its place.
    const auto data = CustomTable::Of({{"text", std::string(9000, 'd')}});
    const auto record = Make<AnalyticsEvent>("System", "Big", AnalyticsValues{.Data = data});
    EventsProcessor::LogTrim(*record);
    // Comparing the pointers shows that the record still holds the same table object, not a
    // shortened copy.
    EXPECT_EQ(record->Data().Get(), data.Get());
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Data (max-length: 8000, original-length: 9011, original: LONGER_AS_8K),]"));
}

TEST_F(AnalyticsUpload, TheContextCompletesARecordButKeepsItsSession) {
    StartApplication();
    const auto context = InstanceProvider::Get<IGameContext>();
    const auto own = Make<AnalyticsEvent>("System", "Own", AnalyticsValues{.Session = "mine"});
    const auto bare = Make<AnalyticsEvent>("System", "Bare");
    // A session already on the record wins; the context's short session id goes in only where the
    // field is empty.
    EventsSender::Complete(*own, *context);
    EventsSender::Complete(*bare, *context);
    EXPECT_EQ(own->Session(), "mine");
    EXPECT_EQ(bare->Session(), context->SessionShortId());
    EXPECT_EQ(bare->UserId(), context->UserId());
    EXPECT_EQ(bare->Country(), "CZ");
    EXPECT_EQ(bare->Component(), context->ClientVersion());
    EXPECT_EQ(bare->Platform(), "android");
}

TEST_F(AnalyticsUpload, OptionsDefaultAndVerify) {
    const auto module = Start("");
    const auto& options = module->Processor()->Sender()->Options();
    EXPECT_EQ(options->Interval(), TimeSpan::FromSeconds(1));
    EXPECT_EQ(options->BatchSize(), 10);
    EXPECT_EQ(options->Flags(), PubSubFlags::BreakInSusspend);
    EXPECT_FALSE(options->ExcludeActions());

    Analytics::AnalyticsOptions read;
    try {
        // Zero is below the smallest size, so filling the options throws at once, and FAIL is
        // reached only when it does not.
        read.FillFrom(*CustomTable::Of({{"batchSize", 0}}));
        FAIL() << "a batch of 0 was accepted";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Batch size must be in interval (1, 1000)!"));
    }
}

TEST_F(AnalyticsUpload, ConfiguredExclusionsReachTheAnalyticsLog) {
    Start("", Make<Analytics::AnalyticsOptions>(TimeSpan::FromSeconds(1), 10, PubSubFlags::None,
                                                std::vector<std::string>{"Noise"}));
    EXPECT_FALSE(AnalyticsLog::IsEnabled("Noise"));
    EXPECT_TRUE(AnalyticsLog::IsEnabled("Signal"));
}

TEST_F(AnalyticsUpload, TheRouteCarriesTheGameAndEnvironmentKeys) {
    // The client reads its route from its description, which registration makes known.
    RegisterTypes<EventsServiceInvoker>();
    unsetenv("GAME");
    unsetenv("ENV");
    EXPECT_EQ(Make<EventsServiceInvoker>()->RouteWithKey(), "api/v2/events?key=-");
    // The key is GAME and ENV joined by a hyphen. Two unset variables leave the hyphen alone, and
    // the encoding turns the blank in "tarn wick" into a plus.
    setenv("GAME", "tarn wick", 1);
    setenv("ENV", "dev", 1);
    EXPECT_EQ(Make<EventsServiceInvoker>()->RouteWithKey(), "api/v2/events?key=tarn+wick-dev");
    // The variables belong to the whole process, so they are cleared for the tests that follow.
    unsetenv("GAME");
    unsetenv("ENV");
}

TEST_F(AnalyticsUpload, PostsRecordsToALoopbackPeerAndRetriesAFailedBatch) {
    // The first post is answered with a 500, so the second request must be the same batch sent
    // again.
    HttpRecorder peer({500});
    Start(peer.Address());
    AnalyticsLog::Event(0, "LevelUp", "System", {.V4 = 12});
    ASSERT_TRUE(RunPipelinesUntil([&] { return peer.Requests().size() >= 2; }));
    const auto requests = peer.Requests();
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_THAT(requests[0].Path, HasSubstr("/api/v2/events?key="));
    EXPECT_THAT(requests[1].Body, HasSubstr("{\"events\":[["));
    EXPECT_THAT(requests[1].Body, HasSubstr("\"LevelUp\""));
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("RETRY_INDEX")));
}

TEST_F(AnalyticsUpload, WithNoAddressNothingIsSentAndNothingWaits) {
    HttpRecorder peer;
    Start("");
    AnalyticsLog::Event(0, "Quiet", "System");
    FlushPipelines();
    FlushPipelines();
    // The record still passes through the interceptor, so an empty address stops the batch at the
    // post and not earlier.
    EXPECT_THAT(interceptor->Actions(), testing::Contains("Quiet"));
    EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
}  // namespace Quorvel
