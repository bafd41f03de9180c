// The processor over a transport that records what it is given and answers as told.
#include <gtest/gtest.h>

#include "framework/core/ExceptionExtensions.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/Compression.h"
#include "framework/net/RequestProcessor.h"
#include "framework/net/RequestStats.h"

namespace Quorvel {
namespace {

// Records a request before deciding its outcome, so failed attempts are in Sent as well. With
// FailFirst at 2, the sizes 1 and 2 throw and size 3 returns Answer.
class ScriptedTransport final : public HttpMessageHandler {
public:
    Task<HttpResponse> SendAsync(Ref<HttpRequestMessage> request, CancellationToken) override {
        Sent.push_back(request->Request);
        // The co_return below makes this body a coroutine, so the exception goes into the returned
        // task and surfaces where the task is consumed, not at the call itself.
        if (static_cast<int>(Sent.size()) <= FailFirst) throw HttpRequestException("Connection refused");
        co_return Answer;
    }

    std::string SentHeader(std::string_view name) const {
        for (const auto& [key, value] : Sent.back().Headers) {
            if (key == name) return value;
        }
        return "<none>";
    }

    std::vector<HttpRequest> Sent;
    // Counted over the life of the transport, not per call, because Sent is not cleared between
    // calls.
    int FailFirst = 0;
    HttpResponse Answer{200, {}, "{}"};
};

// The transport is declared first because members are initialized in declaration order and the
// processor's initializer uses it.
struct Fixture {
    Ref<ScriptedTransport> transport = Make<ScriptedTransport>();
    Ref<RequestProcessor> processor = Make<RequestProcessor>(transport);

    Ref<HeaderTable> Call(RestMethod method, std::string body, Ref<HeaderTable> headers = {}) {
        // A caller that passes its own table can read back what the processor wrote into it, such
        // as the request id; without one, a fresh table is made.
        if (!headers) headers = Make<HeaderTable>(method);
        // Overrides the method that a passed table already carries, so the argument decides.
        headers->SetMethod(method);
        ByteArray bytes(body.begin(), body.end());
        // Nothing has to listen on this port, as the scripted transport answers in place of a
        // connection. Result() rethrows the failure of the task, which the tests below rely on.
        const auto answer = processor->CallAsync(Uri("http://127.0.0.1:9/api"), headers, bytes).Result();
        return answer.Headers();
    }
};

TEST(RequestProcessor, CompressesOnlyBodiesOverTheThreshold) {
    Fixture fixture;
    // The threshold is exclusive: 512 bytes go out unchanged, and 513 are the first to be
    // compressed.
    fixture.Call(RestMethod::POST, std::string(512, 'a'));
    EXPECT_EQ(fixture.transport->SentHeader("Content-Encoding"), "<none>");
    EXPECT_EQ(fixture.transport->Sent.back().Body.size(), 512u);

    const std::string large(513, 'b');
    fixture.Call(RestMethod::POST, large);
    EXPECT_EQ(fixture.transport->SentHeader("Content-Encoding"), "gzip");
    const std::string& sent = fixture.transport->Sent.back().Body;
    // Unpacking the sent bytes and comparing the text avoids tying the test to the exact gzip
    // output, which may differ between compressor settings.
    const ByteArray unpacked =
        CompressionExtensions::Decompress(ByteSpan(reinterpret_cast<const uint8_t*>(sent.data()), sent.size()));
    EXPECT_EQ(AsText(unpacked), large);

    // A GET carries no content, whatever it was given.
    fixture.Call(RestMethod::GET, "ignored");
    EXPECT_TRUE(fixture.transport->Sent.back().Body.empty());
}

TEST(RequestProcessor, AddsItsOwnHeadersExceptToForeignServers) {
    Fixture fixture;
    fixture.processor->SetSession("session-1");
    const auto first = Make<HeaderTable>(RestMethod::GET);
    fixture.Call(RestMethod::GET, "", first);
    // The id is written into the table that the caller passed, and the first one from a fresh
    // processor is 1.
    EXPECT_EQ(first->RequestId(), 1);
    EXPECT_EQ(fixture.transport->SentHeader("X-AU"), "session-1");
    EXPECT_EQ(fixture.transport->SentHeader("Accept-Encoding"), "gzip");

    // The counter holds the last id given out and is raised before use, so 100 leads to 101.
    fixture.processor->SetCounter(100);
    const auto next = Make<HeaderTable>(RestMethod::GET);
    fixture.Call(RestMethod::GET, "", next);
    EXPECT_EQ(next->RequestId(), 101);
    // A table that already has an id keeps it.
    fixture.Call(RestMethod::GET, "", next);
    EXPECT_EQ(next->RequestId(), 101);

    const auto foreign = Make<HeaderTable>(RestMethod::GET);
    // In external mode the processor leaves out its id, X-TO and the session, although a session
    // is set, but still asks for gzip answers.
    foreign->SetExternalMode(true);
    fixture.Call(RestMethod::GET, "", foreign);
    EXPECT_FALSE(foreign->Contains("X-ID"));
    EXPECT_FALSE(foreign->Contains("X-TO"));
    EXPECT_FALSE(foreign->Contains("X-AU"));
    EXPECT_EQ(foreign->AcceptEncoding(), "gzip");
}

TEST(RequestProcessor, ClientProcessorAllowsTwoRepeats) {
    // The client processor treats 2 as a minimum: 0 and 1 are raised to it, while 3 is kept. The
    // adjusted count is stored in the caller's table.
    for (const auto& [given, expected] : {std::pair{0, 2}, {1, 2}, {3, 3}}) {
        const auto transport = Make<ScriptedTransport>();
        const auto processor = Make<ClientRequestProcessor>(std::vector<std::string>{"/consumer"}, transport);
        const auto headers = Make<HeaderTable>(RestMethod::GET);
        headers->SetRetryCount(given);
        processor->CallAsync(Uri("http://127.0.0.1:9/a"), headers, std::nullopt).Result();
        EXPECT_EQ(headers->RetryCount(), expected);
    }
}

TEST(RequestProcessor, RepeatsFailedAttemptsAndReportsEach) {
    Fixture fixture;
    // Two repeats allow three attempts: the first two are refused and the third gets the answer.
    fixture.transport->FailFirst = 2;
    const auto headers = Make<HeaderTable>(RestMethod::GET);
    headers->SetRetryCount(2);
    EXPECT_EQ(fixture.Call(RestMethod::GET, "", headers)->StatusCode(), 200);
    EXPECT_EQ(fixture.transport->Sent.size(), 3u);

    Fixture failing;
    // More failures than the processor will attempt, so the call must end in an exception.
    failing.transport->FailFirst = 100;
    const auto bounded = Make<HeaderTable>(RestMethod::GET);
    bounded->SetRetryCount(9);  // Bounded to five repeats.
    bounded->SetAuthorization("secret-token");
    try {
        failing.Call(RestMethod::GET, "", bounded);
        // FAIL() records a failure and returns from the test; it throws nothing, so the catch
        // below cannot mistake it for the expected error.
        FAIL() << "The call succeeded";
    } catch (const HttpRequestException& error) {
        // The first attempt plus the five allowed repeats gives six, and the last attempt's number
        // also shows up in the TRY(6) key.
        EXPECT_EQ(failing.transport->Sent.size(), 6u);
        EXPECT_TRUE(error.Data.Contains("TRY(6)"));
        EXPECT_TRUE(error.Data.Contains("DURATION"));
        EXPECT_EQ(*error.Data.Find("URI"), "http://127.0.0.1:9/api");
        // The collected headers keep the name Authorization but replace its value, so the token
        // must not show up in the full message either.
        const std::string headersText = *error.Data.Find("HEADERS");
        EXPECT_NE(headersText.find("Authorization=***"), std::string::npos) << headersText;
        EXPECT_EQ(ExceptionExtensions::ToMessage(error).find("secret-token"), std::string::npos);
    }
}

TEST(RequestProcessor, ErrorStatusesAreAnswersAndNeverRepeated) {
    Fixture fixture;
    fixture.transport->Answer = {503, {{"Content-Type", "text/plain"}}, "busy"};
    const auto headers = Make<HeaderTable>(RestMethod::GET);
    // Three repeats are allowed, yet one request is sent: a repeat follows an exception from the
    // transport, not a status such as 503.
    headers->SetRetryCount(3);
    const auto answer = fixture.processor->CallAsync(Uri("http://127.0.0.1:9/a"), headers, std::nullopt).Result();
    EXPECT_EQ(answer.Headers()->StatusCode(), 503);
    EXPECT_EQ(answer.GetDataAsString(), "busy");
    EXPECT_EQ(fixture.transport->Sent.size(), 1u);
}

TEST(RequestProcessor, RefusesWhatCannotBeSent) {
    Fixture fixture;
    const auto unknownScheme = Make<HeaderTable>(RestMethod::GET);
    try {
        fixture.processor->CallAsync(Uri("ftp://127.0.0.1/file"), unknownScheme, std::nullopt).Result();
        FAIL() << "The call succeeded";
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Not supported request uri protocol 'ftp://127.0.0.1/file'!");
        // The diagnostic entries are attached even when the call is refused before any attempt.
        EXPECT_TRUE(error.Data.Contains("URI") && error.Data.Contains("DURATION") && error.Data.Contains("HEADERS"));
    }

    // A table built without a method has nothing to send the request with, so the call is refused
    // in the same way as an unknown scheme.
    const auto noMethod = Make<HeaderTable>();
    EXPECT_THROW(fixture.processor->CallAsync(Uri("http://127.0.0.1:9/a"), noMethod, std::nullopt).Result(),
                 NotSupportedException);

    const auto injected = Make<HeaderTable>(RestMethod::GET);
    // A line break inside a value would end the header line and start another one, so the value is
    // refused; the error names the header but masks its value.
    injected->Add("X-CK", "key\r\nX-Evil: 1");
    try {
        fixture.processor->CallAsync(Uri("http://127.0.0.1:9/a"), injected, std::nullopt).Result();
        FAIL() << "The call succeeded";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(*error.Data.Find("HEADER_NAME"), "X-CK");
        EXPECT_EQ(*error.Data.Find("HEADER_VALUE"), "***");
    }
    // The three refusals above happen before the transport is reached.
    EXPECT_TRUE(fixture.transport->Sent.empty());
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(ClientRequestProcessor, LogTextsMaskTokensAndTrimLongBodies) {
    HeaderTable headers(RestMethod::POST);
    headers.SetAuthorization("secret-token");
    headers.SetCryptoKey("key-material");
    const BinaryStream body(std::string_view("{\"a\":1}"));
    const std::string request = RequestProcessor::RequestLogText(Uri("http://127.0.0.1/x"), headers, &body);
    EXPECT_EQ(request.find("secret-token"), std::string::npos) << request;
    EXPECT_EQ(request.find("key-material"), std::string::npos) << request;
    // The 7 is the size of the body as sent, {"a":1}, not of the indented text that follows it.
    EXPECT_TRUE(request.ends_with("BODY (7):\n{\n    \"a\":1\n}\n")) << "Indented as every logged JSON is: " << request;

    // The limit is inclusive: 32768 bytes are logged whole, and one more switches to the trimmed
    // form, whose title still gives the full size.
    for (const auto& [length, size] : {std::pair{32768, std::string("BODY (32768):")},
                                       {32769, std::string("BODY (32769 bytes, output trimmed to 32768 bytes):")}}) {
        const BinaryStream answer(std::string(static_cast<size_t>(length), 'z'));
        const std::string text = ClientRequestProcessor::ResponseLogText(Uri("http://127.0.0.1/x"), &headers, &answer,
                                                                         TimeSpan::FromMilliseconds(12));
        EXPECT_NE(text.find(size), std::string::npos) << length;
        EXPECT_NE(text.find("TOTAL_DURATION: 12ms"), std::string::npos);
        // A run of 32769 letters would mean that the longer body was logged untrimmed.
        EXPECT_EQ(text.find(std::string(32769, 'z')), std::string::npos);
        EXPECT_EQ(text.find("secret-token"), std::string::npos);
    }

    const auto processor = Make<ClientRequestProcessor>(std::vector<std::string>{"/consumer"});
    // The excluded path matches inside the request path and without regard to case: "/consumer" is
    // found in "/api/Consumer/events".
    EXPECT_FALSE(processor->ShouldLog(Uri("http://127.0.0.1/api/Consumer/events")));
    EXPECT_TRUE(processor->ShouldLog(Uri("http://127.0.0.1/api/analytics")));
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(RequestStats, KeepsTheLastTenLatencies) {
    RequestStats stats("127.0.0.1");
    // Twelve updates go into ten slots, so calls 11 and 12 overwrite the first two. The totals
    // still cover all twelve: 12 * 100 bytes in and 12 * 7 out.
    for (int call = 1; call <= 12; call++) stats.Update(call * 10, 100, 7);
    EXPECT_EQ(stats.Count(), 12);
    EXPECT_EQ(stats.InBytes(), 1200);
    EXPECT_EQ(stats.OutBytes(), 84);
    // The array is in slot order, not in order of time; the oldest latency left is 30, in the
    // third slot.
    EXPECT_EQ(stats.Latencies(), (std::array<int32_t, 10>{110, 120, 30, 40, 50, 60, 70, 80, 90, 100}));
}

}  // namespace
}  // namespace Quorvel
