/*
 * Carries calls to remote services over HTTP or a socket, chosen by the address's scheme. The byte
 * and message overloads of CallAsync both end in the stream overload, which completes the headers,
 * logs, sends, and adds details to an exception on failure. HTTP clients and socket clients are
 * kept per authority and shared by later calls until Dispose. `syncRoot` guards the session, the
 * error handler and the creation of clients. ClientRequestProcessor adds fuller logging and a
 * higher minimum of retries.
 */
#include "framework/net/RequestProcessor.h"

#include "framework/core/ApplicationManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/NetHelper.h"
#include "framework/core/Principal.h"
#include "framework/core/TimeExtensions.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/Compression.h"
#include "framework/logging/Log.h"
#include "framework/serialization/JsonSerializer.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// Decides both whether an HTTP request must have a body and whether its content headers are sent.
bool CarriesBody(RestMethod method) {
    return method == RestMethod::POST || method == RestMethod::PUT || method == RestMethod::PATCH;
}

/// A line break or byte 0 would end the header line early and start another.
bool BreaksLine(std::string_view text) {
    // The length 3 is given because the literal contains byte 0, at which a view made from the
    // bare literal would end.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Accepts printable ASCII without spaces or separators. Bytes above 126 fail whether char is
// signed or not: as negative values they miss the lower bound, as positive ones the upper.
bool IsHeaderName(std::string_view name) {
    if (name.empty()) return false;
    return std::ranges::all_of(name, [](char c) {
        return c > 32 && c < 127 && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
    });
}

// An answer's Content-Encoding may name a text encoding instead of a compression. "identity"
// counts as UTF-8, and an unknown name such as "br" throws.
EncodingMode TextEncodingNamed(std::string_view name) {
    if (Text::EqualsIgnoreCase(name, "utf-8") || Text::EqualsIgnoreCase(name, "utf8") ||
        Text::EqualsIgnoreCase(name, "identity"))
        return EncodingMode::Utf8;
    if (Text::EqualsIgnoreCase(name, "us-ascii") || Text::EqualsIgnoreCase(name, "ascii")) return EncodingMode::Ascii;
    if (Text::EqualsIgnoreCase(name, "utf-16") || Text::EqualsIgnoreCase(name, "unicode")) return EncodingMode::Unicode;
    throw ArgumentException(Format("'{0}' is not a supported encoding name.", name), "name");
}

}  // namespace

// Adds a default header only when the request has none of that name in any letter case, so the
// request's own value wins.
Task<HttpResponse> HttpClient::SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) {
    for (const auto& header : DefaultRequestHeaders) {
        const bool given = std::ranges::any_of(request->Request.Headers, [&](const auto& existing) {
            return Text::EqualsIgnoreCase(existing.first, header.first);
        });
        if (!given) request->Request.Headers.push_back(header);
    }
    return handler->SendAsync(std::move(request), token);
}

RequestProcessor::RequestProcessor(Ref<HttpMessageHandler> transport)
    : transport(transport ? std::move(transport) : Make<HttpClientHandler>()) {}

RequestProcessor::~RequestProcessor() {
    Dispose();
}

std::string RequestProcessor::Session() const {
    const std::lock_guard lock(syncRoot);
    return session;
}

void RequestProcessor::SetSession(std::string value) {
    const std::lock_guard lock(syncRoot);
    session = std::move(value);
}

std::string RequestProcessor::AuthorityOf(const Uri& uri) {
    std::string text = uri.Scheme() + "://";
    if (!uri.UserInfo().empty()) text += uri.UserInfo() + "@";
    return text + uri.Authority();
}

Task<Ref<HeaderTable>> RequestProcessor::CallAsync(Uri uri, Ref<HeaderTable> headers, Ref<BinaryStream> input,
                                                   Ref<BinaryStream> output) {
    if (!headers) throw ArgumentNullException("headers");
    // This only decides whether the headers announce gzip. The packing comes later, in SendAsync
    // or GetSocketResponseAsync, which go by the Content-Encoding header.
    const bool compress = headers->AutoCompression() && input && input->Length32() > CompressAbove;
    SetHeaders(*headers, compress);
    const Stopwatch watch = Stopwatch::StartNew();

    std::exception_ptr failure;
    try {
        OnRequest(uri, *headers, input.Get());
        Ref<HeaderTable> answer;
        // The prefixes cover the secure forms too: "https" starts with "http", and "wss" with
        // "ws".
        if (Text::StartsWithIgnoreCase(uri.Scheme(), "http")) {
            answer = co_await GetHttpResponseAsync(uri, headers, input, output);
        } else if (Text::StartsWithIgnoreCase(uri.Scheme(), "ws")) {
            answer = co_await GetSocketResponseAsync(uri, headers, input, output);
        } else {
            throw NotSupportedException(Format("Not supported request uri protocol '{0}'!", uri.ToString()));
        }
        OnResponse(uri, *headers, input.Get(), answer.Get(), output.Get(), watch.Elapsed());
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    // Only exceptions derived from Exception can take the added details; others leave here as they
    // came. A failure inside OnRequest or OnResponse also fails the call, since both run in the
    // try block above.
    try {
        std::rethrow_exception(failure);
    } catch (Exception& error) {
        OnBuildException(error, uri, *headers, watch.Elapsed());
        throw;
    }
}

Task<CallResponse> RequestProcessor::CallAsync(Uri uri, Ref<HeaderTable> headers, std::optional<ByteArray> body) {
    Ref<BinaryStream> input;
    // An empty body counts as none. Over HTTP a POST, PUT or PATCH is then refused in SendAsync,
    // which requires a body for these methods.
    if (body && !body->empty()) input = Make<BinaryStream>(std::move(*body));
    const Ref<BinaryStream> output = BinaryStream::GetFactory();
    std::exception_ptr failure;
    try {
        const auto answer = co_await CallAsync(std::move(uri), headers, input, output);
        // The bytes are taken out before the stream is disposed of.
        CallResponse response{answer, output->ToArray()};
        output->Dispose();
        co_return response;
    } catch (...) {
        failure = std::current_exception();
    }
    output->Dispose();
    std::rethrow_exception(failure);
}

// The returned message owns the output stream. The stream of `request` is not disposed of here and
// stays the caller's concern.
Task<RequestMessage> RequestProcessor::CallAsync(Uri uri, RequestMessage request) {
    const Ref<BinaryStream> output = BinaryStream::GetFactory();
    // On failure the output is dropped, not pooled: the transport may still hold it.
    const auto answer = co_await CallAsync(std::move(uri), request.Headers(), request.Stream(), output);
    co_return RequestMessage(answer, output, true);
}

void RequestProcessor::Register(ServiceErrorHandler handler) {
    const std::lock_guard lock(syncRoot);
    serviceErrorHandler = std::move(handler);
}

void RequestProcessor::NotifyServiceError(Ref<ServiceError> error) {
    ServiceErrorHandler handler;
    {
        const std::lock_guard lock(syncRoot);
        // The handler is copied under the lock and started after it is released, so a concurrent
        // Register cannot change it halfway. With no handler registered the error is dropped.
        handler = serviceErrorHandler;
    }
    if (!handler) return;
    WorkerFactory::Run([handler = std::move(handler), error = std::move(error)] { return handler(error); },
                       "ServiceError", false, ContinueOn::Whatever);
}

void RequestProcessor::Dispose() {
    const std::lock_guard lock(syncRoot);
    if (disposed) return;
    // GetSocketAsync and GetHttpAsync test this flag under the same lock before they add a client,
    // so none can be added after the tables are cleared. A second call returns early.
    disposed = true;
    https.Clear();
    for (const auto& client : sockets.Values()) client->Dispose();
    sockets.Clear();
}

// Only looks up an existing socket client and opens none; the result is null when the authority
// has no client.
std::exception_ptr RequestProcessor::GettLastException(const Uri& uri) const {
    const auto client = sockets.TryGet(AuthorityOf(uri));
    return client ? (*client)->LastException() : nullptr;
}

Task<> RequestProcessor::SendPingAsync(Uri uri, int64_t value) {
    // Unlike GettLastException, this creates and initialises a client when the authority has none.
    const auto client = co_await GetSocketAsync(uri, {});
    co_await client->SendPingAsync(value);
}

Task<Ref<SocketClient>> RequestProcessor::GetSocketAsync(Uri uri, Ref<HeaderTable>) {
    const std::string key = AuthorityOf(uri);
    if (auto found = sockets.TryGet(key)) co_return *found;
    // Carries the client out of the locked block, so that the await below runs without the lock. A
    // coroutine may resume on another thread, and a standard mutex must be unlocked by the thread
    // that locked it.
    Ref<SocketClient> client;
    {
        const std::lock_guard lock(syncRoot);
        if (disposed) throw ObjectDisposedException("The request processor is disposed.");
        // Another call may have added a client between the first lookup and the lock. Without this
        // second lookup one authority could get two clients.
        if (auto found = sockets.TryGet(key)) {
            client = *found;
        } else {
            client = InstanceProvider::Get<SocketClient>();
            sockets.Add(key, client);
        }
    }
    // The client ignores every initialisation after its first.
    co_await client->InitAsync(Uri(key), {}, TimeSpan::FromSeconds(2));
    co_return client;
}

Task<Ref<HeaderTable>> RequestProcessor::GetSocketResponseAsync(Uri uri, Ref<HeaderTable> headers,
                                                                Ref<BinaryStream> input, Ref<BinaryStream> output) {
    // The client is initialised with the authority only and serves many addresses, so the full
    // address has to travel in the headers.
    headers->SetUri(uri.ToString());
    const auto client = co_await GetSocketAsync(uri, headers);
    Ref<BinaryStream> body = input;
    const auto encoding = headers->ContentEncoding();
    if (CarriesBody(headers->Method()) && headers->AutoCompression() && input && encoding &&
        encoding->find("gzip") != std::string::npos) {
        // Packs into a new stream, so the caller's input keeps its content and OnResponse still
        // receives the unpacked body.
        body = Make<BinaryStream>(CompressionExtensions::Compress(input->Content(), CompressionType::GZip));
    }
    co_return co_await client->GetResponseAsync(headers, body, output);
}

// Nothing is awaited here despite the name, so one lock can cover both the lookup and the creation
// of a client.
Ref<HttpClient> RequestProcessor::GetHttpAsync(const Uri& uri, const HeaderTable&) {
    const std::string key = AuthorityOf(uri);
    const std::lock_guard lock(syncRoot);
    if (disposed) throw ObjectDisposedException("The request processor is disposed.");
    if (auto found = https.TryGet(key)) return *found;
    // The retry stands outside the time-out, so each attempt gets a fresh limit. The other way
    // round, one limit would cover all attempts and the pauses between them. All clients share the
    // one transport.
    auto chain = Make<RetryHandler>(Make<TimeoutHandler>(transport));
    auto client = Make<HttpClient>(std::move(chain));
    // Only a default: a "Keep-Alive" entry in the call's headers becomes a Connection header in
    // FillHeadersRequest and takes its place.
    client->DefaultRequestHeaders.emplace_back("Connection", "keep-alive");
    https.Add(key, client);
    return client;
}

Task<Ref<HeaderTable>> RequestProcessor::GetHttpResponseAsync(Uri uri, Ref<HeaderTable> headers,
                                                              Ref<BinaryStream> input, Ref<BinaryStream> output) {
    const auto client = GetHttpAsync(uri, *headers);
    // Passes on the AutoCompression setting, not the size test made in CallAsync. A caller who
    // sets Content-Encoding to gzip thus gets even a small body packed.
    auto response = co_await SendAsync(client, headers, uri, input, headers->AutoCompression());
    co_return co_await ReceiveAsync(std::move(response), output, headers->AutoDecompression(), headers->Method());
}

// Throws for any other method before a request is sent. The socket path does not come through
// here.
std::string RequestProcessor::ToRequestMethod(RestMethod method) {
    switch (method) {
        case RestMethod::POST:
        case RestMethod::GET:
        case RestMethod::HEAD:
        case RestMethod::OPTIONS:
        case RestMethod::PUT:
        case RestMethod::DELETE:
        case RestMethod::PATCH: return ToString(method);
        default: throw NotSupportedException(Format("Unsupported HTTP/REST method: '{0}'!", ToString(method)));
    }
}

Task<HttpResponse> RequestProcessor::SendAsync(Ref<HttpClient> client, Ref<HeaderTable> headers, Uri uri,
                                               Ref<BinaryStream> input, bool compress) {
    auto message = Make<HttpRequestMessage>();
    HttpRequest& request = message->Request;
    request.Method = ToRequestMethod(headers->Method());
    request.Address = uri;
    // Our own gzip handling decides what the body is; the transport must hand it over as it came.
    request.DecodeContent = false;

    const bool hasContent = CarriesBody(headers->Method());
    if (hasContent) {
        if (!input) throw ArgumentNullException("input", "A request of this method needs a body.");
        const auto encoding = headers->ContentEncoding();
        // With AutoCompression off, a gzip header from the caller leaves the body untouched, so
        // the input must already be packed.
        if (compress && encoding && encoding->find("gzip") != std::string::npos) {
            const ByteArray packed = CompressionExtensions::Compress(input->Content(), CompressionType::GZip);
            request.Body.assign(AsText(packed));
        } else {
            request.Body.assign(AsText(input->Content()));
        }
    }
    FillHeadersRequest(*headers, request.Headers, hasContent);
    // The settings go as text because the handlers parse them with ReadNumber, which takes whole
    // numbers only. A retry count of 2 allows up to three attempts.
    message->Properties[std::string(RetryHandler::RETRIES_KEY)] = std::to_string(headers->RetryCount());
    message->Properties[std::string(TimeoutHandler::TIMEOUT_KEY)] = std::to_string(headers->TimeoutSeconds());
    co_return co_await client->SendAsync(message);
}

// Translates the header table into the headers of one HTTP request: some entries are left out,
// some get another name or value, and the result is checked before it is added. An entry with no
// stored value counts as empty text.
void RequestProcessor::FillHeadersRequest(const HeaderTable& headers, HttpHeaders& request, bool hasContent) {
    for (const auto& [name, stored] : headers.Entries()) {
        const std::string value = stored.value_or("");
        if (name == "Content-Encoding" || name == "Content-Type") {
            // These two describe a body, so they go out only with one.
            if (!hasContent) continue;
        } else if (name == "Connection" || name == "Content-Length" || name == "Host" || name == "Range") {
            // A Connection entry is ignored; the "Keep-Alive" entry below controls that header
            // instead.
            continue;
        }
        std::string sentName = name;
        std::string sentValue = value;
        if (name == "Authorization") {
            // The table holds the bare token; the scheme is put in front only here.
            sentValue = "Bearer " + headers.Authorization().value_or("");
        } else if (name == "Pragma-no-cache") {
            // The entry is a switch: when true it sends "Cache-Control: no-cache", when false it
            // sends nothing.
            if (!headers.GetBoolean(name)) continue;
            sentName = "Cache-Control";
            sentValue = "no-cache";
        } else if (name == "Keep-Alive") {
            sentName = "Connection";
            sentValue = headers.GetBoolean(name) ? "keep-alive" : "close";
        } else if (name == "If-Modified-Since") {
            // A value that does not parse as a date is left out without an error; a valid one is
            // sent as written.
            if (!DateTime::TryParse(value)) continue;
        }
        // The test comes after the translation, so it sees the name and value that would really be
        // sent.
        if (!IsHeaderName(sentName) || BreaksLine(sentValue)) {
            ArgumentException error(Format("The header '{0}' cannot be sent.", sentName), "headers");
            ExceptionExtensions::Include(error, "HEADER_NAME", sentName);
            // The value goes through MaskValue before it joins the exception, whose details may
            // end up in a log.
            ExceptionExtensions::Include(error, "HEADER_VALUE", HeaderTable::MaskValue(sentName, sentValue));
            ExceptionExtensions::IncludeTrace(error);
            throw error;
        }
        std::erase_if(request, [&](const auto& header) { return Text::EqualsIgnoreCase(header.first, sentName); });
        request.emplace_back(std::move(sentName), std::move(sentValue));
    }
}

// Turns the answer into a header table and writes its body to `output`. An error status such as
// 404 does not throw; the caller has to look at the table's status code.
Task<Ref<HeaderTable>> RequestProcessor::ReceiveAsync(HttpResponse response, Ref<BinaryStream> output, bool decompress,
                                                      RestMethod) {
    if (!output) throw ArgumentNullException("output");
    auto table = Make<HeaderTable>();
    table->SetStatusCode(response.Status);
    table->InsertRange(HeaderTable::NameValues(response.Headers.begin(), response.Headers.end()));

    const auto encoding = table->ContentEncoding();
    // Anything but exactly "gzip" is taken for the name of a text encoding, and an unknown name
    // throws before the body is written.
    output->SetEncoding(encoding && *encoding != "gzip" ? TextEncodingNamed(*encoding) : EncodingMode::Utf8);
    const ByteSpan body(reinterpret_cast<const uint8_t*>(response.Body.data()), response.Body.size());
    // With `decompress` off, a gzip body reaches the output still packed.
    if (encoding && encoding->find("gzip") != std::string::npos && decompress) {
        output->Write(ByteSpan(CompressionExtensions::Decompress(body, CompressionType::GZip)));
    } else {
        output->Write(body);
    }
    // Writing leaves the position at the end; the rewind lets a reader start at the first byte.
    output->SeekToBegin();
    co_return table;
}

// Changes the caller's table in place, so what it sets is still there when the table is used for
// another call.
void RequestProcessor::SetHeaders(HeaderTable& headers, bool compress) {
    headers.SetAcceptEncoding("gzip");
    // The entry is not removed for a later, smaller body, which is then packed as well while
    // AutoCompression is on.
    if (compress) headers.SetContentEncoding("gzip");
    // An external call leaves here, before our request id and session are added.
    if (headers.ExternalMode()) return;
    if (headers.TimeoutSeconds() <= 0) headers.SetTimeoutSeconds(NetHelper::DefaultTimeout());
    // An id already set is kept. If the counter stands at 41, a table without an id gets 42.
    if (headers.RequestId() <= 0) headers.SetRequestId(++indexer);
    if (const std::string current = Session(); !current.empty()) headers.SetAuth(current);
}

// Adds to the same exception object that CallAsync then rethrows, so its type and message reach
// the caller with the details attached.
void RequestProcessor::OnBuildException(Exception& ex, const Uri& uri, const HeaderTable& headers, TimeSpan duration) {
    ExceptionExtensions::Include(ex, "URI", uri.ToString());
    ExceptionExtensions::Include(ex, "DURATION", TimeSpanExtensions::ToAlignedString(duration));
    ExceptionExtensions::Include(ex, "HEADERS", headers.ToQueryString('&', false, true));
    ExceptionExtensions::IncludeTrace(ex);
}

std::string RequestProcessor::RequestLogText(const Uri& uri, const HeaderTable& headers, const BinaryStream* body) {
    const std::string text = body ? body->ToString() : std::string();
    // The size counts code points, not bytes: "é" counts as 1, though it takes two bytes in UTF-8.
    return Format("{0}\nHEADERS: [{1}]\nBODY ({2}):\n{3}", uri.ToString(), headers.ToString('|', true),
                  Text::CodePointCount(text), SerializerExtensions::FormatJson(text));
}

void RequestProcessor::OnRequest(const Uri& uri, const HeaderTable& requestHeaders, const BinaryStream* requestStream) {
    // This class logs requests in the editor only; ClientRequestProcessor applies its own test in
    // ShouldLog instead.
    if (!ApplicationManager::IsEditor()) return;
    const std::string address = uri.ToString();
    if (address.find("/diagnostics") != std::string::npos || address.find("/analytics") != std::string::npos) return;
    Log::Debug(RequestLogText(uri, requestHeaders, requestStream),
               Format("[{0}] ({1})", ToString(requestHeaders.Method()), requestHeaders.RequestId()), {},
               {"Request", "Runtime/Net/RequestProcessor"});
}

// Responses are not logged at this level; ClientRequestProcessor does that.
void RequestProcessor::OnResponse(const Uri&, const HeaderTable&, const BinaryStream*, const HeaderTable*,
                                  const BinaryStream*, TimeSpan) {}

ClientRequestProcessor::ClientRequestProcessor(std::vector<std::string> logExcludes, Ref<HttpMessageHandler> transport)
    : RequestProcessor(std::move(transport)), logExcludes(std::move(logExcludes)) {}

// Outside the editor a Pro build logs nothing. When no build configuration is registered, logging
// stays on and only the exclusions apply, which match any part of the address in any letter case.
bool ClientRequestProcessor::ShouldLog(const Uri& uri) const {
    if (!ApplicationManager::IsEditor()) {
        const auto config = CommonLocator::TryGet<IBuildConfig>();
        if (config && config->Environment() == ServerEnvironment::Pro) return false;
    }
    const std::string address = uri.ToString();
    return std::ranges::none_of(logExcludes,
                                [&](const std::string& part) { return Text::ContainsIgnoreCase(address, part); });
}

void ClientRequestProcessor::OnRequest(const Uri& uri, const HeaderTable& requestHeaders,
                                       const BinaryStream* requestStream) {
    // The inherited OnRequest is not called, so its fixed "/diagnostics" and "/analytics"
    // exclusions hold here only if `logExcludes` names them.
    if (!ShouldLog(uri)) return;
    Log::Debug(RequestLogText(uri, requestHeaders, requestStream),
               Format("[{0}] ({1})", ToString(requestHeaders.Method()), requestHeaders.RequestId()), {},
               {"Request", "Runtime/Net/ClientRequestProcessor"});
}

std::string ClientRequestProcessor::ResponseLogText(const Uri& uri, const HeaderTable* responseHeaders,
                                                    const BinaryStream* responseStream, TimeSpan duration) {
    const int length = responseStream ? responseStream->Length32() : 0;
    std::string body;
    std::string size;
    // The limit compares bytes, while the size shown for a body within it is in code points. The
    // two numbers differ for text beyond ASCII.
    if (length <= MAX_CONTENT_LOG) {
        body = responseStream ? responseStream->ToString() : std::string();
        size = std::to_string(Text::CodePointCount(body));
    } else {
        size = Format("{0} bytes, output trimmed to {1} bytes", length, MAX_CONTENT_LOG);
        // Without a stream the length is 0, so a stream exists in this branch.
        body = responseStream->ToString(MAX_CONTENT_LOG);
    }
    return Format("{0}\nHEADERS: [{1}]\nTOTAL_DURATION: {2}ms\nBODY ({3}):\n{4}", uri.ToString(),
                  responseHeaders ? responseHeaders->ToString('|', true) : std::string(),
                  static_cast<int32_t>(duration.TotalMilliseconds()), size, SerializerExtensions::FormatJson(body));
}

// Reached only when an answer came back, whatever its status. A call that threw goes to
// OnBuildException instead and gets no response entry.
void ClientRequestProcessor::OnResponse(const Uri& uri, const HeaderTable& requestHeaders, const BinaryStream*,
                                        const HeaderTable* responseHeaders, const BinaryStream* responseStream,
                                        TimeSpan duration) {
    if (!ShouldLog(uri)) return;
    // The cast drops the fraction: 12.9 ms is logged as 12.
    const auto milliseconds = static_cast<int32_t>(duration.TotalMilliseconds());
    const std::string status = responseHeaders ? Http::StatusName(responseHeaders->StatusCode()) : std::string();
    Log::Debug(ResponseLogText(uri, responseHeaders, responseStream, duration),
               Format("[{0}] ({1}) <{2}ms>", status, requestHeaders.RequestId(), milliseconds), {},
               {"Response", "Runtime/Net/ClientRequestProcessor"});
}

void ClientRequestProcessor::SetHeaders(HeaderTable& headers, bool compress) {
    RequestProcessor::SetHeaders(headers, compress);
    // Raises 0 or 1 to 2, so over HTTP a failing call is tried at least three times. This also
    // holds for external calls, since the early return in the inherited method does not skip it.
    if (headers.RetryCount() <= 1) headers.SetRetryCount(2);
}

}  // namespace Quorvel
