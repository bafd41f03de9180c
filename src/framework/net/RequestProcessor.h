// The framework's request processor: completes the framework's own headers, sends the call through one HTTP client
// per authority with a time-out per attempt and repeated attempts, offers request and answer to logging hooks, and
// leaves every failure as one error that carries the address, the duration and the (masked) request headers.
#pragma once

#include <atomic>
#include <mutex>

#include "framework/collections/SyncTable.h"
#include "framework/net/HttpHandlers.h"
#include "framework/net/IRequestProcessor.h"
#include "framework/net/SocketClient.h"

namespace Quorvel {

/// The client of one authority: its handler chain and the headers it sends on every request.
class HttpClient final : public Object {
public:
    explicit HttpClient(Ref<HttpMessageHandler> handler) : handler(std::move(handler)) {}

    Task<HttpResponse> SendAsync(Ref<HttpRequestMessage> request, CancellationToken token = {});

    HttpHeaders DefaultRequestHeaders;

private:
    Ref<HttpMessageHandler> handler;
};

class RequestProcessor : public IRequestProcessor {
public:
    /// Bodies longer than this are gzipped when the table allows it.
    static constexpr int CompressAbove = 512;

    /// `transport` is the innermost handler of every client; by default the real one.
    explicit RequestProcessor(Ref<HttpMessageHandler> transport = {});
    ~RequestProcessor() override;

    static HttpVersion DefaultHttpVersion() { return HeaderTable::DefaultHttpVersion(); }
    static void SetDefaultHttpVersion(HttpVersion value) { HeaderTable::SetDefaultHttpVersion(value); }

    int64_t Counter() const override { return indexer.load(); }
    void SetCounter(int64_t value) override { indexer.store(value); }
    std::string Session() const override;
    void SetSession(std::string value) override;

    Task<CallResponse> CallAsync(Uri uri, Ref<HeaderTable> headers, std::optional<ByteArray> body) override;
    Task<RequestMessage> CallAsync(Uri uri, RequestMessage request) override;
    Task<Ref<HeaderTable>> CallAsync(Uri uri, Ref<HeaderTable> headers, Ref<BinaryStream> input,
                                     Ref<BinaryStream> output) override;

    void Register(ServiceErrorHandler handler) override;
    void NotifyServiceError(Ref<ServiceError> error) override;

    virtual void Dispose();

    /// The last transport error of the socket client of the address's authority; none without such a client.
    std::exception_ptr GettLastException(const Uri& uri) const;
    Task<> SendPingAsync(Uri uri, int64_t value);

    /// Scheme, user, host and any port that is not the scheme's own.
    static std::string AuthorityOf(const Uri& uri);

    // The HTTP transport.
    static Task<HttpResponse> SendAsync(Ref<HttpClient> client, Ref<HeaderTable> headers, Uri uri,
                                        Ref<BinaryStream> input, bool compress);
    static Task<Ref<HeaderTable>> ReceiveAsync(HttpResponse response, Ref<BinaryStream> output, bool decompress,
                                               RestMethod method);
    static std::string ToRequestMethod(RestMethod method);
    /// "{uri}\nHEADERS: [...]\nBODY (n):\n..." with the secrets masked and the body indented.
    static std::string RequestLogText(const Uri& uri, const HeaderTable& headers, const BinaryStream* body);
    /// Raises the argument error, with "HEADER_NAME" and a masked "HEADER_VALUE", for a header that cannot travel.
    static void FillHeadersRequest(const HeaderTable& headers, HttpHeaders& request, bool hasContent);

protected:
    virtual Task<Ref<HeaderTable>> GetHttpResponseAsync(Uri uri, Ref<HeaderTable> headers, Ref<BinaryStream> input,
                                                        Ref<BinaryStream> output);
    virtual Ref<HttpClient> GetHttpAsync(const Uri& uri, const HeaderTable& headers);
    /// One client per authority, from the service container, initialised by every caller that missed it.
    virtual Task<Ref<SocketClient>> GetSocketAsync(Uri uri, Ref<HeaderTable> headers);
    Task<Ref<HeaderTable>> GetSocketResponseAsync(Uri uri, Ref<HeaderTable> headers, Ref<BinaryStream> input,
                                                  Ref<BinaryStream> output);
    virtual void OnRequest(const Uri& uri, const HeaderTable& requestHeaders, const BinaryStream* requestStream);
    virtual void OnResponse(const Uri& uri, const HeaderTable& requestHeaders, const BinaryStream* requestStream,
                            const HeaderTable* responseHeaders, const BinaryStream* responseStream, TimeSpan duration);
    virtual void SetHeaders(HeaderTable& headers, bool compress);
    /// Adds "URI", "DURATION", "HEADERS" (secrets masked) and the trace to the error.
    virtual void OnBuildException(Exception& ex, const Uri& uri, const HeaderTable& headers, TimeSpan duration);

private:
    mutable std::mutex syncRoot;
    std::string session;
    ServiceErrorHandler serviceErrorHandler;
    std::atomic<int64_t> indexer{0};
    SyncTable<std::string, Ref<HttpClient>> https;
    SyncTable<std::string, Ref<SocketClient>> sockets;
    bool disposed = false;
    Ref<HttpMessageHandler> transport;
};

/// The game's processor: logs outside the live environment too, leaves out the addresses that hold one of its
/// exclusions, and lets every call be repeated twice.
class ClientRequestProcessor : public RequestProcessor {
public:
    static constexpr int MAX_CONTENT_LOG = 32768;

    explicit ClientRequestProcessor(std::vector<std::string> logExcludes, Ref<HttpMessageHandler> transport = {});

    /// The answer's log text, its body cut to MAX_CONTENT_LOG bytes.
    static std::string ResponseLogText(const Uri& uri, const HeaderTable* responseHeaders,
                                       const BinaryStream* responseStream, TimeSpan duration);
    /// Whether a call to this address is logged at all.
    bool ShouldLog(const Uri& uri) const;

protected:
    void OnRequest(const Uri& uri, const HeaderTable& requestHeaders, const BinaryStream* requestStream) override;
    void OnResponse(const Uri& uri, const HeaderTable& requestHeaders, const BinaryStream* requestStream,
                    const HeaderTable* responseHeaders, const BinaryStream* responseStream, TimeSpan duration) override;
    void SetHeaders(HeaderTable& headers, bool compress) override;

private:
    std::vector<std::string> logExcludes;
};

}  // namespace Quorvel
