/*
 * Follows events of the analytics package from their making to their posting. The service stamps
 * an event with the standard header and hands it to a sending layer, which posts queued events one
 * at a time. Other tests cover the forms an event takes, as JSON with type hints and as a table
 * row, and the sources that feed events in: retention thresholds, the log provider and the
 * manager. Doubles that keep what they receive stand in for the layer or the service where no
 * network is wanted.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "communication/logging/Logger.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Json.h"
#include "runtime/JsonValue.h"
#include "runtime/Scheduler.h"
#include "runtime/TypeBuilder.h"
#include "runtime/TypeInfo.h"
#include "services/analytics/AnalyticsLogger.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/Module.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/HttpRecorder.h"
#include "support/framework/ModuleUpload.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

/// Keeps what it is handed.
class KeptEvents final : public IAnalyticsSendingLayer {
public:
    void Send(Ref<AAnalyticsEvent> event) override { events.push_back(std::move(event)); }
    std::vector<Ref<AAnalyticsEvent>> events;
};

class KeptService final : public IAnalyticsService {
public:
    // Always false, which lets a test see that the proxy's answer comes from the service behind
    // it.
    bool StandardDataExists() const override { return false; }
    void SetStandardData(StandardHeaderData) override {}
    void SendEvent(Ref<AAnalyticsEvent> event) override { events.push_back(std::move(event)); }
    std::vector<Ref<AAnalyticsEvent>> events;
};

/// A payload with one marked field of each kind that is checked, and a marked number that is not.
struct CausePayload final : AAnalyticsData {
    std::string Cause;
    // Subcategory and Detail start out filled, so setting Cause alone makes a payload that can be
    // written.
    std::optional<std::string> Subcategory = "merge";
    Ref<Object> Detail = Make<Object>();
    // A number cannot be empty: marked and left at zero, it still passes the check.
    int32_t Amount = 0;
    std::string Note;

    // The order matters to the last refusal tested below: Cause is described first, so it is the
    // field named although Detail is null at the same time.
    static void Describe(TypeBuilder<CausePayload> type) {
        type.Base<AAnalyticsData>().Fields(FIELD(Cause).With(AnalyticsPropertyRequired{}),
                                           FIELD(Subcategory).With(AnalyticsPropertyRequired{}),
                                           FIELD(Detail).With(AnalyticsPropertyRequired{}),
                                           FIELD(Amount).With(AnalyticsPropertyRequired{}), FIELD(Note));
    }
};

class AnalyticsPackage : public FrameworkTest {
protected:
    AnalyticsPackage() { RegisterAnalytics(); }
};

TEST_F(AnalyticsPackage, AnEventIsStampedWithTheHeaderOrDroppedWithoutOne) {
    const auto layer = Make<KeptEvents>();
    AnalyticsService service(layer);
    service.SendEvent(Make<RetentionThresholdEvent>(5, 300));
    EXPECT_TRUE(layer->events.empty());
    EXPECT_THAT(log.Warnings(), testing::Contains(HasSubstr("Standard header not yet initialized, skipping send")));

    service.SetStandardData({.ClientVersion = "1.0.0", .DeviceId = "dev", .UserId = "u-1", .SessionId = "s"});
    EXPECT_TRUE(service.StandardDataExists());
    service.SendEvent(Make<RetentionThresholdEvent>(5, 300));
    // The event sent before the header was dropped and not held back for later, so the layer now
    // has one event and not two.
    ASSERT_EQ(layer->events.size(), 1u);
    EXPECT_EQ(layer->events[0]->UserId, "u-1");
    EXPECT_EQ(layer->events[0]->DeviceId, "dev");
    // The two times are equal only because no time passes on the test clock between the stamp and
    // this line.
    EXPECT_EQ(layer->events[0]->UtcTime, Clock::UtcNow());
}

TEST_F(AnalyticsPackage, APayloadIsWrittenOnlyWithItsMarkedFieldsFilled) {
    const auto payload = Make<CausePayload>();
    payload->Cause = "Gear";
    EXPECT_EQ(ToJsonValue(*payload)["Cause"].AsString(), "Gear");  // An empty unmarked text and a zero number pass.

    // Returns the error text up to " Path", or "written" if nothing was refused. The payload is
    // captured by reference, so each call judges the changes made just before it.
    const auto refusal = [&] {
        try {
            ToJson(*payload);
        } catch (const JsonException& error) {
            return error.Message.substr(0, error.Message.find(" Path"));
        }
        return std::string("written");
    };
    payload->Subcategory = "";
    EXPECT_EQ(refusal(), "Analytic Data type CausePayload's string property Subcategory can't be empty.");
    // An optional without a value is refused in the same words as an empty text.
    payload->Subcategory.reset();
    EXPECT_EQ(refusal(), "Analytic Data type CausePayload's string property Subcategory can't be empty.");
    payload->Subcategory = "merge";
    payload->Detail = nullptr;
    EXPECT_EQ(refusal(), "Analytic Data type CausePayload's property Detail can't be null.");
    payload->Cause.clear();
    EXPECT_EQ(refusal(), "Analytic Data type CausePayload's string property Cause can't be empty.");
}

TEST_F(AnalyticsPackage, TheWireFormNamesEveryMemberWithItsHint) {
    auto startup = Make<GameStartupEvent>();
    startup->GPUMemoryMb = 512;
    startup->CPUType = "x86";
    // The data set is taken from the argument, not from the event. Members left unset, such as
    // ShaderLevel, get a hint too.
    const auto untyped = AnalyticsEventExtensions::ToUntypedEvent(*startup, "tarn");
    EXPECT_EQ(untyped.DataSet, "tarn");
    EXPECT_EQ(untyped.EventName, "GameStartup");
    EXPECT_EQ(untyped.TypeHint.GetOr("GPUMemoryMb"), TypeHint::Int);
    EXPECT_EQ(untyped.TypeHint.GetOr("ShaderLevel"), TypeHint::Int);
    EXPECT_EQ(untyped.TypeHint.GetOr("CPUType"), TypeHint::String);
    EXPECT_EQ(untyped.TypeHint.GetOr("UtcTime"), TypeHint::DateTime);
    EXPECT_FALSE(untyped.TypeHint.contains("SchemaVersion"));
    const JsonValue json = JsonValue::Parse(untyped.ToJson());
    EXPECT_EQ(json["EventName"].AsString(), "GameStartup");
    EXPECT_EQ(json["ValueStore"]["EventName"].AsString(), "GameStartup");
    EXPECT_EQ(json["ValueStore"]["GPUMemoryMb"].AsInteger(), 512);

    // Not every numeric type has a numeric hint: float and uint64_t fall to String, while int16_t
    // shares Int.
    EXPECT_EQ(TypeHintExtension::GetTypeHint(TypeOf<float>()), TypeHint::String);
    EXPECT_EQ(TypeHintExtension::GetTypeHint(TypeOf<int64_t>()), TypeHint::Int64);
    EXPECT_EQ(TypeHintExtension::GetTypeHint(TypeOf<uint64_t>()), TypeHint::String);
    EXPECT_EQ(TypeHintExtension::GetTypeHint(TypeOf<int16_t>()), TypeHint::Int);
    EXPECT_EQ(TypeHintExtension::GetTypeHint(TypeOf<double>()), TypeHint::Double);
    EXPECT_THROW(TypeHintExtension::GetTypeFromHint(static_cast<TypeHint>(9)), ArgumentOutOfRangeException);
}

TEST_F(AnalyticsPackage, TheRowsOfThePackagesEvents) {
    // A half is rounded to the even neighbour: 300.5 becomes 300 and 301.5 becomes 302. V1 takes
    // the second argument and V2 the minutes.
    EXPECT_EQ(RetentionThresholdEvent(5, 300.5).ToTableEvent().V1, 300);
    EXPECT_EQ(RetentionThresholdEvent(5, 301.5).ToTableEvent().V1, 302);
    EXPECT_EQ(RetentionThresholdEvent(5, 300.5).ToTableEvent().V2, 5);
    // A value too large for the column throws instead of wrapping round.
    EXPECT_THROW(RetentionThresholdEvent(5, 1e12).ToTableEvent(), OverflowException);
    // 210 minutes are 3 hours and 30 minutes; the sign is written once in front, and zero takes a
    // plus.
    EXPECT_EQ(AnalyticsDeviceInfo::FormatTimezone(-TimeSpan::FromMinutes(210)), "-03:30");
    EXPECT_EQ(AnalyticsDeviceInfo::FormatTimezone(TimeSpan::FromMinutes(330)), "+05:30");
    EXPECT_EQ(AnalyticsDeviceInfo::FormatTimezone(TimeSpan()), "+00:00");

    AnalyticsDeviceInfo device;
    device.DeviceId = "dev-1";
    device.CPUCount = 8;
    device.Timezone = "+01:00";
    const auto startup = GameStartupEvent::FromDeviceInfo(device);
    EXPECT_EQ(startup->DeviceId, "dev-1");
    const AnalyticsTableEvent row = startup->ToTableEvent();
    EXPECT_EQ(row.V3, 8);
    EXPECT_EQ(row.Action, "GameStartup");

    // Every row of the package's events carries the session that the service stamped on its event.
    const auto started = Make<GameStartedEvent>(1200, 4, nullptr);
    const auto retention = Make<RetentionThresholdEvent>(5, 300);
    for (const auto& event : std::vector<Ref<AAnalyticsEvent>>{startup, started, retention}) {
        // Set by hand, as these events do not pass through a service here.
        event->SessionId = "session-7";
        EXPECT_EQ(event->ToTableEvent().Session, "session-7") << event->EventName();
    }
}

TEST_F(AnalyticsPackage, TheAddressLosesItsTrailingSlashes) {
    // Both trailing slashes go before the path is added. An empty root stays empty and does not
    // become a bare path.
    EXPECT_EQ(AnalyticsServerClient::EventAddress("http://host:1//"), "http://host:1/fire-event/");
    EXPECT_EQ(AnalyticsServerClient::EventAddress("http://host:1"), "http://host:1/fire-event/");
    EXPECT_EQ(AnalyticsServerClient::EventAddress(""), "");
}

TEST_F(AnalyticsPackage, EventsArePostedOneAfterAnotherInTheirOrder) {
    // The 500 goes to the first post. Three requests in all then mean that the failed event was
    // given up and the queue moved on to the second and third.
    HttpRecorder peer({500});
    const auto layer =
        Make<ClientSendingLayer>(AnalyticsConfiguration{.Dataset = "tarn", .ServerRootUrl = peer.Address()});
    for (const double minutes : {1.0, 2.0, 3.0}) layer->Send(Make<RetentionThresholdEvent>(minutes, 0));
    // Counting requests is not enough: the peer has the third one before the layer has dealt with
    // its answer, so the wait also asks for the idle state.
    ASSERT_TRUE(RunPipelinesUntil(
        [&] { return peer.Requests().size() == 3 && layer->CurrentState() == ClientSendingLayer::State::Idle; }));
    const auto requests = peer.Requests();
    for (size_t index = 0; index < requests.size(); index++) {
        EXPECT_EQ(requests[index].Method, "POST");
        EXPECT_EQ(requests[index].Path, "/fire-event/");
        const JsonValue body = JsonValue::Parse(requests[index].Body);
        EXPECT_EQ(body["ValueStore"]["ThresholdMinutes"].AsNumber(), static_cast<double>(index + 1));
    }
    // The failed first post was not tried again.
    EXPECT_EQ(layer->Queued(), 0u);
    layer->StopTrackingRetention();
}

TEST_F(AnalyticsPackage, WithNoAddressNothingIsPosted) {
    HttpRecorder peer;
    const auto layer = Make<ClientSendingLayer>(AnalyticsConfiguration{.Dataset = "tarn"});
    layer->Send(Make<RetentionThresholdEvent>(1, 0));
    EXPECT_EQ(layer->CurrentState(), ClientSendingLayer::State::Idle);
    EXPECT_TRUE(peer.Requests().empty());
    layer->StopTrackingRetention();
}

TEST_F(AnalyticsPackage, SessionThresholdsAreReportedAfter5_20_50And110Minutes) {
    const auto kept = Make<KeptEvents>();
    const auto retention = Make<RetentionSystem>(*kept);
    CancellationTokenSource stop;
    // Each span counts from the threshold before it, not from the start: 5, then 5 + 15 = 20, then
    // 20 + 30 = 50, then 50 + 60 = 110 minutes. The events report the span itself: 5, 15, 30 and
    // 60.
    retention->StartTrackingRetention(
        {TimeSpan::FromMinutes(5), TimeSpan::FromMinutes(15), TimeSpan::FromMinutes(30), TimeSpan::FromMinutes(60)},
        stop.Token());
    Clock::Advance(TimeSpan::FromMinutes(4));
    EXPECT_TRUE(kept->events.empty());
    Clock::Advance(TimeSpan::FromMinutes(1));
    ASSERT_EQ(kept->events.size(), 1u);
    Clock::Advance(TimeSpan::FromMinutes(14));
    EXPECT_EQ(kept->events.size(), 1u);
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(kept->events.size(), 2u);
    // From minute 20 this reaches minute 110, passing the last two thresholds in one step; both
    // must be sent.
    Clock::Advance(TimeSpan::FromMinutes(90));
    ASSERT_EQ(kept->events.size(), 4u);
    std::vector<double> reported;
    for (const auto& event : kept->events) reported.push_back(Cast<RetentionThresholdEvent>(event)->ThresholdMinutes);
    EXPECT_EQ(reported, (std::vector<double>{5, 15, 30, 60}));
    EXPECT_EQ(kept->events[0]->ToTableEvent().V2, 5);
}

TEST_F(AnalyticsPackage, ACancelledRetentionSendsNoMore) {
    const auto kept = Make<KeptEvents>();
    const auto retention = Make<RetentionSystem>(*kept);
    CancellationTokenSource stop;
    retention->StartTrackingRetention({TimeSpan::FromMinutes(5), TimeSpan::FromMinutes(15)}, stop.Token());
    Clock::Advance(TimeSpan::FromMinutes(5));
    stop.Cancel();
    // The second threshold would fall at minute 20; this runs to minute 35, well past it.
    Clock::Advance(TimeSpan::FromMinutes(30));
    EXPECT_EQ(kept->events.size(), 1u);
}

TEST_F(AnalyticsPackage, TheProxyKeepsOneServiceOfEachClass) {
    AnalyticsProxyService proxy;
    const auto first = Make<KeptService>();
    const auto second = Make<KeptService>();
    proxy.RegisterService(first);
    // The second service has the same class, so it replaces the first, which receives nothing from
    // then on.
    proxy.RegisterService(second);
    ASSERT_EQ(proxy.Services().size(), 1u);
    proxy.SendEvent(Make<RetentionThresholdEvent>(5, 0));
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events.size(), 1u);
    EXPECT_FALSE(proxy.StandardDataExists());
}

TEST_F(AnalyticsPackage, TheLogProviderReportsOnlyItsLevels) {
    const auto service = Make<KeptService>();
    AnalyticsLogProvider provider(service, AnalyticsLogOptions({LogLevel::Error}));
    const auto logger = provider.CreateLogger("Tarnwick.Store");
    // Loggers are kept by category, so asking twice gives the same object.
    EXPECT_EQ(provider.CreateLogger("Tarnwick.Store").Get(), logger.Get());
    // The analytics client's own category stays off even for Error, the level that is reported for
    // others.
    EXPECT_FALSE(provider.CreateLogger("Quorvel.Analytics.Client")->IsEnabled(LogLevel::Error));
    logger->Log({.Level = LogLevel::Warning, .Template = "ignored"});
    logger->Log({.Level = LogLevel::Error, .Template = "the vault jammed"});
    ASSERT_EQ(service->events.size(), 1u);
    const auto event = Cast<AnalyticsLogEvent>(service->events[0]);
    EXPECT_EQ(event->CategoryName, "Tarnwick.Store");
    EXPECT_EQ(event->LogLevel, "Error");
    EXPECT_EQ(event->Message, "the vault jammed");
    EXPECT_THROW(event->ToTableEvent(), NotImplementedException);
}

TEST_F(AnalyticsPackage, TheManagerRegistersTheServiceWithItsHeader) {
    StartApplication();
    auto factory = Make<AnalyticsProfileFactory>(
        std::vector{AnalyticsProfileSetup{"offline", {.Dataset = "tarn", .ReportedLogLevels = {LogLevel::Error}}}},
        "offline");
    const auto manager = Make<AnalyticsManager>(factory);
    // The task is not awaited, so the lookup below relies on the service being registered before
    // Initialize returns to its caller.
    manager->Initialize().Forget();
    const auto service = CommonLocator::TryGet<IAnalyticsService>();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->StandardDataExists());

    auto missing = Make<AnalyticsProfileFactory>(std::vector<AnalyticsProfileSetup>{}, "production");
    EXPECT_THROW(missing->GetConfiguration(), InvalidOperationException);
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("Error obtaining analytics profile!")));
}

}  // namespace
}  // namespace Quorvel
