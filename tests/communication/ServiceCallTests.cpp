/*
 * Calls go from a facade through the hub to a PurseService in the same process, and their answers,
 * context data and logged errors are checked. The fixture serves the service first and then makes
 * the api, whose facade sends the calls and whose Changes list collects what the service put in
 * the context. Some tests leave that path and drive the message processor, the service or a
 * service collection directly.
 */
#include <gmock/gmock.h>

#include "Purse.h"
#include "communication/client/hub/MessageProcessors.h"
#include "support/services/ServiceTest.h"

namespace Tarnwick::Purse {
namespace {

using testing::ElementsAre;

class ServiceCall : public ServiceTest {
protected:
    // Member initializers run before this body, so the service already exists. Their order matters
    // too, since the facade is a reference into the api declared above it.
    ServiceCall() { service->Stored->Balance = 10; }

    const Ref<PurseService> service = Serve(Make<PurseService>());
    const Ref<PurseApi> api = Make<PurseApi>();
    PurseFacade& facade = api->Facade();
};

TEST_F(ServiceCall, GivesACopyAndRoutesContextData) {
    const auto loaded = facade.Load().Result();
    EXPECT_EQ(loaded->Balance, 10);
    // Load returns the stored object itself, so a different object here means that the path copied
    // it.
    EXPECT_FALSE(loaded == service->Stored);

    EXPECT_EQ(facade.Spend(3).Result()->Balance, 7);
    // 30 is more than the 7 left, so the service refuses before it adds a change, and the list
    // below holds just -3.
    EXPECT_EQ(facade.Spend(30).Result()->Error, "Too poor");
    EXPECT_THAT(api->Changes, ElementsAre(-3));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(ServiceCall, AFailingContextActionStopsNeitherTheOthersNorTheResult) {
    // Registered before the second api is made, so the failing action stands ahead of that api's
    // own.
    hub->RegisterContextDataAction<PurseChange>([](const Ref<PurseChange>&) { throw Exception("Broken cache"); });
    const auto later = Make<PurseApi>();

    EXPECT_FALSE(facade.Spend(1).Result()->HasError());
    EXPECT_THAT(later->Changes, ElementsAre(-1));
    EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("Failed when dispatching PurseChange")));
}

TEST_F(ServiceCall, AMissingContextItemIsSkippedAndTheItemsAfterItStillArrive) {
    ContextDataMessageProcessor processor;
    std::vector<int64_t> seen;
    processor.RegisterContextDataAction(
        typeid(PurseChange), [&](const Ref<IContextData>& item) { seen.push_back(Cast<PurseChange>(item)->Amount); });
    Result result;
    for (const int64_t amount : {-1, 0, -2}) {
        Ref<PurseChange> change;
        // A zero leaves the reference null, which puts an empty item between the two real ones.
        if (amount != 0) {
            change = Make<PurseChange>();
            change->Amount = amount;
        }
        result.AddContextData(Ref<IContextData>(change));
    }
    const auto request = BinaryRequest::New(1, SERVICE_ID, LOAD.ActionId, NoResponseModel());
    processor.Process(*request, *BinaryResponse::Ok(request, NoResponseModel()), result);
    EXPECT_THAT(seen, ElementsAre(-1, -2));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(ServiceCall, AFaultOnTheServerIsAFailedResultAndRunsOnce) {
    EXPECT_EQ(facade.Break().Result()->Error, "The purse is torn");
    // The fault is itself an answer, so the call is not sent again as an unanswered one would be.
    EXPECT_EQ(service->Breaks, 1);

    const auto errorOf = [&](uint8_t serviceId, uint8_t actionId) {
        return facade.SendMessageAsync(ServiceAction<void, Result>{serviceId, actionId}).Result()->Error;
    };
    EXPECT_EQ(errorOf(36, 1), "Unable to determine session type");
    EXPECT_EQ(errorOf(SERVICE_ID, 9), "Method action with id 9 doesn't exist in service 'PurseService'");
    // The lambda declares the action with void in place of its message type, so Spend's request is
    // absent.
    EXPECT_EQ(errorOf(SERVICE_ID, SPEND.ActionId), "Missing message");
}

TEST_F(ServiceCall, TheFilterRefusesARepeatWithinOnePeriodOnly) {
    const auto isRefusedAt = [&](int64_t milliseconds) {
        time->Set(UnixTimestamp(milliseconds));
        return facade.Load({.FilterDuplicates = true}).Result()->Error == "General/Communication/TooManyRequests";
    };
    EXPECT_FALSE(isRefusedAt(2001));
    // A repeat 1998 ms after the accepted call is refused, while one 2000 ms after it, at 4001,
    // passes. The last call passes at that same time because it does not ask for the filter.
    EXPECT_TRUE(isRefusedAt(3999));
    EXPECT_FALSE(isRefusedAt(4001));
    EXPECT_FALSE(facade.Load().Result()->HasError());
}

TEST_F(ServiceCall, ACallWithoutAnAnswerIsRetriedAndThenFails) {
    hub->StopCommunication().Wait();
    const Stopwatch waited = Stopwatch::StartNew();

    EXPECT_EQ(facade.Load().Result()->Error, "Retry failed");
    EXPECT_EQ(waited.Elapsed(), TimeSpan::FromSeconds(6));
}

TEST_F(ServiceCall, AnAnswerKeepsTheRequestsCompressionAndAVoidActionHasNone) {
    using enum CommunicationMessageFormat;
    const auto request = SimpleCommunicationModel::New(Spending(1), Json | Gzip);
    EXPECT_EQ(service->RunAction(SPEND.ActionId, session, request).Result().Format, Json | Gzip);

    const ICommunicationModel nothing = service->RunAction(WAIT.ActionId, session, request).Result();
    EXPECT_EQ(nothing.Format, CommunicationMessageFormat::None);
    EXPECT_TRUE(nothing.Message.empty());
    // A bare IServiceSession is not the Session that the service was declared with.
    EXPECT_THROW(service->RunAction(LOAD.ActionId, Make<IServiceSession>(), request), ArgumentException);
}

TEST_F(ServiceCall, ACollectionKeepsTheFirstOfEachClassWhetherGivenTheClassOrAnInstance) {
    const auto collection = Make<ClientServiceCollection>();
    const auto first = Make<PurseService>();
    collection->RegisterService(first).RegisterService<PurseService>().RegisterService(Make<PurseService>());
    EXPECT_EQ(collection->Count(), 1u);
    EXPECT_EQ(collection->GetService<PurseService>(), first);

    const auto byClass = Make<ClientServiceCollection>();
    byClass->RegisterService<PurseService>().RegisterService(first);
    EXPECT_NE(byClass->GetService<PurseService>(), first) << "The instance made for the class stays";
    const auto dispatcher = Make<DynamicServiceDispatcher>(byClass);
    EXPECT_THAT(dispatcher->RegisteredServiceIDs(), ElementsAre(SERVICE_ID));
}

TEST_F(ServiceCall, TwoServicesCannotShareAnId) {
    struct Rival : AService<Session> {
        Rival() : AService(SERVICE_ID) {}
    };
    // The second PurseService is accepted but does not take over: its own balance would be 0, and
    // the answer is still 10.
    EXPECT_NO_THROW(Serve(Make<PurseService>()));
    EXPECT_EQ(facade.Load().Result()->Balance, 10);
    EXPECT_THROW(Serve(Make<Rival>()), ArgumentException);
}

}  // namespace
}  // namespace Tarnwick::Purse
