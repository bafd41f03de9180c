// The real transport against peer.py's HTTP server, over loopback sockets and in real time.
#include <gtest/gtest.h>

#include "Peer.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/services/Servers.h"
#include "framework/core/services/ServiceContext.h"
#include "framework/core/services/ServiceError.h"
#include "framework/core/services/ServiceInvoker.h"
#include "framework/core/services/Session.h"
#include "framework/io/BinaryStream.h"
#include "framework/logging/LogMessage.h"
#include "framework/net/RequestProcessor.h"
#include "framework/net/UriExtensions.h"
#include "runtime/JsonValue.h"
#include "runtime/Scheduler.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/ModuleUpload.h"
#include "support/framework/PeerScripts.h"

namespace Quorvel {
namespace {

// One peer process serves the whole suite, since starting it takes a new Python interpreter. The
// processor is a plain member, so each test gets a new one and no state of its calls carries over.
class Loopback : public testing::Test {
protected:
    static void SetUpTestSuite() { peer = new Peer(PeerScripts::Net); }
    static void TearDownTestSuite() {
        delete peer;
        peer = nullptr;
    }

    // Makes one call and blocks until it ends. An empty `body` is sent as no body at all rather
    // than one of zero length. A failed call throws from Result() with its own exception type,
    // which the tests below rely on.
    CallResponse Call(const Uri& uri, Ref<HeaderTable> headers, std::string body = {}) {
        std::optional<ByteArray> bytes;
        if (!body.empty()) bytes.emplace(body.begin(), body.end());
        return processor->CallAsync(uri, std::move(headers), std::move(bytes)).Result();
    }

    static inline Peer* peer = nullptr;
    Ref<RequestProcessor> processor = Make<RequestProcessor>();
};

TEST_F(Loopback, SendsHeadersAndBodiesBothWays) {
    const auto headers = Make<HeaderTable>(RestMethod::POST, "application/json");
    headers->SetAuthorization("abc");
    headers->SetVersion(3);
    // At 2,010 bytes the body is well over the 512 that are still sent unpacked, so the transport
    // compresses it without being told to.
    const std::string body = "{\"pad\":\"" + std::string(2000, 'x') + "\"}";
    const auto answer = Call(peer->Address("http", 0, "/echo"), headers, body);
    EXPECT_EQ(answer.Headers()->StatusCode(), 200);
    // A missing answer becomes empty text here, so the failure shows up in parsing or in the
    // checks below.
    const JsonValue echo = JsonValue::Parse(answer.GetDataAsString().value_or(""));
    EXPECT_EQ(echo["method"].AsString(), "POST");
    // The peer unpacked the gzipped body.
    EXPECT_EQ(echo["body"].AsString(), body);
    // The peer returns the headers as they arrived, so these are the names and texts on the wire,
    // not the table's own view. X-ID is 1 on the first call of this processor.
    const JsonValue& sent = echo["headers"];
    EXPECT_EQ(sent["Authorization"].AsString(), "Bearer abc");
    EXPECT_EQ(sent["X-PV"].AsString(), "3");
    EXPECT_EQ(sent["X-ID"].AsString(), "1");
    EXPECT_EQ(sent["Content-Encoding"].AsString(), "gzip");
}

TEST_F(Loopback, UnpacksGzipAnswersOnlyWhenAsked) {
    const auto unpacked = Call(peer->Address("http", 0, "/gzip"), Make<HeaderTable>(RestMethod::GET));
    EXPECT_EQ(unpacked.GetDataAsString(), "{\"packed\":true}");

    const auto headers = Make<HeaderTable>(RestMethod::GET);
    // With unpacking off the data stays as the peer packed it, and 1f 8b are the two bytes that
    // open any gzip stream.
    headers->SetAutoDecompression(false);
    const auto packed = Call(peer->Address("http", 0, "/gzip"), headers);
    ASSERT_TRUE(packed.Data() && packed.Data()->size() > 2);
    EXPECT_EQ((*packed.Data())[0], 0x1f);
    EXPECT_EQ((*packed.Data())[1], 0x8b);
}

TEST_F(Loopback, ErrorStatusComesBackAsAnAnswer) {
    // At this level a status is only data: the caller has to look at StatusCode itself. The
    // service calls further down turn a bare error status into an exception.
    const auto answer = Call(peer->Address("http", 0, "/status/503"), Make<HeaderTable>(RestMethod::GET, "", -1, 3));
    EXPECT_EQ(answer.Headers()->StatusCode(), 503);
}

TEST_F(Loopback, TimesOutEachAttemptAndRepeats) {
    // The third argument is the timeout in seconds, and it applies to each attempt, not to the
    // call as a whole.
    const auto headers = Make<HeaderTable>(RestMethod::GET, "", 1, 0);
    const Stopwatch watch = Stopwatch::StartNew();
    try {
        Call(peer->Address("http", 0, "/slow"), headers);
        FAIL() << "The call succeeded";
    } catch (const TimeoutException& error) {
        // The text is matched only up to the colon because the port differs from run to run.
        EXPECT_NE(std::string(error.what()).find("Timeout during HTTP request to URI: http://127.0.0.1:"),
                  std::string::npos);
        // The details of an attempt are filed in the error's data under a key with its number, so
        // "TRY(2)" proves that a second one was made.
        EXPECT_TRUE(error.Data.Contains("TRY(2)"));
    }
    // Two attempts of one second each, with half a second between them: 2.7 s here, and only a call that never gives
    // up reaches the bound; the count of attempts is the error's own.
    EXPECT_GE(watch.ElapsedMilliseconds(), 2400);
    EXPECT_LT(watch.ElapsedMilliseconds(), 15000);
}

TEST_F(Loopback, RepeatsADroppedConnection) {
    // The caller sees only the final 200; the dropped attempt before it leaves no trace in the
    // answer.
    const auto answer = Call(peer->Address("http", 0, "/flaky"), Make<HeaderTable>(RestMethod::GET, "", -1, 1));
    EXPECT_EQ(answer.Headers()->StatusCode(), 200);
}

TEST_F(Loopback, RefusesACertificateNobodyTrusts) {
    // Port index 1 is the peer's https one. The refusal arrives as an exception, not as an answer
    // with a status, so no caller can mistake it for a reply.
    EXPECT_THROW(Call(peer->Address("https", 1, "/echo"), Make<HeaderTable>(RestMethod::GET)), HttpRequestException);
}

class ServiceCalls : public FrameworkTest {};

TEST_F(ServiceCalls, AnErrorStatusWithoutAServiceErrorFailsTheCall) {
    // The application has to be loaded before the first service call is made.
    ApplicationManager::Load(nullptr, Make<TestApplication>(), "net");
    const Peer peer(PeerScripts::Net);
    // Sends one typed call and waits for it. A service error described by the peer comes back
    // inside the response, while any other failure is thrown from Result().
    const auto call = [&](std::string_view path, RestMethod method, std::optional<JsonValue> body) {
        auto headers = Make<HeaderTable>(method);
        return UriExtensions::CallAsync<int>(peer.Address("http", 0, path), headers, std::move(body)).Result();
    };

    const auto ok = call("/service/ok", RestMethod::GET, std::nullopt);
    EXPECT_FALSE(ok.HasError());
    EXPECT_EQ(ok.Result, 5);

    const auto refused = call("/service/refused", RestMethod::POST, JsonValue("x"));
    ASSERT_TRUE(refused.HasError());
    // Type and message are read from the peer's answer, so a refusal that carries a service error
    // does not throw at this level.
    EXPECT_EQ(refused.Error->Type(), ServiceErrorType::SessionBad);
    EXPECT_EQ(refused.Error->Message(), "Session bad");

    try {
        // This answer has no service error to pass on, so the status itself becomes the exception
        // and its number must be in the text.
        call("/status/500", RestMethod::GET, std::nullopt);
        FAIL() << "A bare 500 counted as an answer";
    } catch (const ApplicationException& error) {
        EXPECT_NE(std::string(error.what()).find("500"), std::string::npos) << error.what();
    }
    EXPECT_THROW(call("/service/ok", RestMethod::PUT, std::nullopt), ApplicationException);
}

TEST_F(ServiceCalls, ServiceErrorsReachTheHandlerInTheBackground) {
    ApplicationManager::Load(nullptr, Make<TestApplication>(), "net");
    const auto processor = Make<RequestProcessor>();
    // Without a handler the notification must simply do nothing; a throw here would end the test.
    processor->NotifyServiceError(Make<ServiceError>());  // Nobody listens yet.

    TaskCompletionSource<ServiceErrorType> heard;
    // The lambda holds a copy of the completion source, and both copies share one task. Setting
    // the result through the copy is therefore what ends the wait below.
    processor->Register([heard](Ref<ServiceError> error) {
        heard.TrySetResult(error->Type());
        // The handler fails after it has recorded the type. That failure must not reach the code
        // that sent the notification.
        return TaskFromException<void>(InvalidOperationException("The handler's own failure stays with it."));
    });
    processor->NotifyServiceError(Make<ServiceError>(ServiceErrorType::SessionExpired, "expired", "Log in again"));
    // The handler runs in the background, so the test waits for it, and the bound turns a lost
    // notification into a failure instead of a hang.
    ASSERT_TRUE(heard.GetTask().Wait(TimeSpan::FromSeconds(5)));
    EXPECT_EQ(heard.GetTask().Result(), ServiceErrorType::SessionExpired);
}

/// A client of the peer's service routes, registered under the key "peer".
class PeerClient final : public ServiceInvoker {
public:
    // The version and name given here make up the route "v1/events", which the client reports as
    // "api/v1/events".
    static void Describe(TypeBuilder<PeerClient> type) { type.With(ServiceAttribute(1, "events")); }

    using ServiceInvoker::GetResponseAsync;
    using ServiceInvoker::GetResultAsync;
    using ServiceInvoker::ServiceRoute;
};

TEST(ServiceAttributes, APositiveVersionPrefixesTheRoute) {
    EXPECT_EQ(ServiceAttribute(1, "events").Route, "v1/events");
    EXPECT_EQ(ServiceAttribute(0, "x").Route, "x");
    // An empty route stays empty even with a positive version: there is nothing to prefix.
    EXPECT_EQ(ServiceAttribute(2, "").Route, "");
}

TEST(ServiceRequests, TheirTextsHideSecretHeaderValues) {
    Request request{Uri("http://example.org/api/v1/events"), Make<HeaderTable>(RestMethod::POST), JsonValue(7)};
    request.Headers->SetAuth("secret-token");
    const std::string text = request.ToString();
    // A position of 0 means that the text begins with this. Searching backwards from 0 tries only
    // the start.
    EXPECT_EQ(text.rfind("URI:http://example.org/api/v1/events\nHEADERS:", 0), 0u) << text;
    // The header's name stays visible while its value is replaced by asterisks, so a log still
    // shows that a token was sent.
    EXPECT_NE(text.find("X-AU=***"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret-token"), std::string::npos) << text;
    // The body follows its label with no separator, so the number 7 gives "BODY7".
    EXPECT_TRUE(text.ends_with("\nBODY7\n")) << text;
    EXPECT_FALSE(request.IsEmpty());
    EXPECT_TRUE(Request{}.IsEmpty());

    IResponse response{request.Headers, Make<ServiceError>(ServiceErrorType::SessionBad, "bad")};
    const std::string answer = response.ToString();
    EXPECT_EQ(answer.find("secret-token"), std::string::npos) << answer;
    // The error is written as JSON with its type as a number, 21 for SessionBad. The response text
    // masks the headers just as the request text does.
    EXPECT_NE(answer.find("\nERROR:{\"type\":21"), std::string::npos) << answer;
}

class ServiceClients : public FrameworkTest {
protected:
    /// The client of a running application whose server for "peer" has `base` as its address.
    Ref<PeerClient> Start(const std::string& base, ApplicationFlags flags = ApplicationFlags::Android) {
        // The callback reads `processor` through `this`, so the fixture must outlive the
        // application's start. `base` is captured by value because the caller's string may be a
        // temporary.
        application = Make<TestApplication>(
            [base, this](ApplicationContext& context) {
                context.RegisterSingleton<IServerResolver>(
                    [base] { return Ref<IServerResolver>(Make<FixedServers>("peer", base)); });
                // Clients get the fixture's own processor, so a handler that a test registers on
                // it hears the errors of the client's calls.
                context.RegisterSingleton<IRequestProcessor>([this] { return Ref<IRequestProcessor>(processor); });
                context.RegisterService<PeerClient, PeerClient>("peer");
            },
            flags);
        ApplicationManager::Load(nullptr, application, "Test");
        // The client can be asked for only after Load, which makes the registrations above
        // available.
        return InstanceProvider::Get<PeerClient>();
    }

    // Ends in a slash, so relative routes such as "service/ok" can be joined to it.
    std::string Base() const { return peer.Address("http", 0, "/").ToString(); }

    // Members are destroyed in reverse order, so the fixture lets go of the application and the
    // processor before it stops the peer they talk to.
    const Peer peer{PeerScripts::Net};
    const Ref<RequestProcessor> processor = Make<RequestProcessor>();
    Ref<TestApplication> application;
};

TEST_F(ServiceClients, ResolveTheirServerAndRouteOnceAndReadTheResult) {
    const auto client = Start(Base());
    EXPECT_EQ(client->ServiceRoute(), "api/v1/events");
    // The key is still empty because the server is looked up on the first call, not when the
    // client is created. After that call it reads "peer".
    EXPECT_EQ(client->ServerKey(), "");

    EXPECT_EQ(client->GetResultAsync<int>(nullptr, RestMethod::GET, "service/ok").Result(), 5);
    EXPECT_EQ(client->ServerKey(), "peer");
    // A route that starts with the scheme is the whole address, in any letter case.
    const std::string whole = "HTTP" + peer.Address("http", 0, "/service/ok").ToString().substr(4);
    EXPECT_EQ(client->GetResultAsync<int>(nullptr, RestMethod::GET, whole).Result(), 5);

    // A caller's headers keep their own entries; without a result type none is expected.
    const auto headers = Make<HeaderTable>(RestMethod::PUT, "text/plain", 7, 2);
    headers->Add("X-Mine", "kept");
    // The call writes into the caller's own table, not into a copy. The method passed here
    // replaces PUT and the content type becomes JSON, while the timeout of 7 stays. A table used
    // for a second call therefore starts with what the first one left in it.
    client->GetResultAsync(nullptr, RestMethod::POST, "echo", ServiceBody(), headers).Wait();
    EXPECT_EQ(headers->Method(), RestMethod::POST);
    EXPECT_EQ(headers->ContentType(), "application/json");
    EXPECT_EQ(headers->TimeoutSeconds(), 7);
    EXPECT_FALSE(headers->HasResult());
}

TEST_F(ServiceClients, ASessionErrorReachesTheHandlerAndIsThrownOrLoggedAsAsked) {
    const auto client = Start(Base());
    // Handlers may run on background threads, hence the atomic counter, shared by pointer because
    // the handler holds only a copy.
    auto notified = std::make_shared<std::atomic<int>>(0);
    TaskCompletionSource<bool> both;
    processor->Register([notified, both](Ref<ServiceError>) {
        // The quiet call and the throwing one each cause a notification, so the second completes
        // the wait. Turning off both flags silences the exception and the log, not the handler.
        if (++*notified == 2) both.TrySetResult(true);
        return CompletedTask();
    });

    // With both flags off the answer comes back with its error.
    const auto quiet =
        client->GetResponseAsync<int>(nullptr, RestMethod::POST, "service/refused", ServiceBody(), {}, false, false)
            .Result();
    ASSERT_TRUE(quiet.HasError());
    EXPECT_EQ(quiet.Error->Type(), ServiceErrorType::SessionBad);

    try {
        // With both flags on, the same refusal is thrown and logged as well.
        client->GetResultAsync(nullptr, RestMethod::POST, "service/refused", ServiceBody(), {}, true, true).Wait();
        FAIL() << "The service error was not thrown";
    } catch (const ServiceException& error) {
        ASSERT_TRUE(error.Error());
        EXPECT_EQ(error.Error()->Code(), "bad");
        // Both keys must exist before they are read: the lines below dereference what Find returns
        // without a check.
        ASSERT_TRUE(error.Data.Contains("METHOD") && error.Data.Contains("URI"));
        EXPECT_EQ(*error.Data.Find("METHOD"), "POST");
        EXPECT_NE(error.Data.Find("URI")->find("/service/refused"), std::string::npos);
    }
    ASSERT_TRUE(both.GetTask().Wait(TimeSpan::FromSeconds(5)));
    // Log records pass through a pipeline first, so it is flushed before they are counted.
    FlushPipelines();
    const auto records = application->Logs->Records();
    // Two calls failed but only one record may exist, which shows that the quiet one logged
    // nothing.
    ASSERT_EQ(records.size(), 1u);
    // The record is headed by the method and the route as the caller gave it, not by the full
    // address.
    EXPECT_EQ(records[0]->Header(), "ServiceInvoker::GetResponseAsync.POST:service/refused");
    EXPECT_NE(records[0]->Message().find("\"responseError\""), std::string::npos) << records[0]->Message();
}

TEST_F(ServiceClients, OnlyAServerSendsTheCallersSession) {
    const auto caller = Make<Services::ServiceContext>(nullptr, Make<Session>(7));
    // Asks the peer which headers it received and returns the session header, or empty text when
    // none was sent.
    const auto sentAuth = [&](const Ref<PeerClient>& client) {
        const JsonValue sent = client->GetResultAsync<JsonValue>(caller, RestMethod::GET, "service/headers").Result();
        const JsonValue* auth = sent.Find("X-AU");
        return auth ? auth->AsString() : std::string();
    };
    EXPECT_EQ(sentAuth(Start(Base())), "");
    // The first application must be torn down before the second Start can load one with other
    // flags.
    ResetFramework();
    EXPECT_EQ(sentAuth(Start(Base(), ApplicationFlags::ConsoleServer)), caller->SessionId());
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(caller->SessionId().empty());
}

TEST_F(ServiceClients, AServerWithoutAnAddressIsAnError) {
    // An empty address does not stop the application from starting or the client from being
    // created. The error comes with the first call and names the server key.
    const auto client = Start("");
    EXPECT_FALSE(client->HasServerAddress());
    try {
        client->GetResultAsync(nullptr, RestMethod::GET, "service/ok").Wait();
        FAIL() << "A call went out without an address";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Not found uri for serverKey 'peer'!");
    }
}

}  // namespace
}  // namespace Quorvel
