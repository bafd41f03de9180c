// The client's end of the framework's socket protocol: it numbers requests, keeps each pending one until its answer
// or its time-out, sends request and ping frames, and runs a receive loop from its first initialisation until it is
// disposed of, which hands answers to their waiters and pushed events to the event callback. The request processor
// keeps one client per authority.
#pragma once

#include <atomic>
#include <memory>

#include "framework/net/RequestMessage.h"
#include "framework/net/RequestState.h"
#include "framework/net/SocketFrame.h"
#include "runtime/AsyncLock.h"
#include "runtime/Uri.h"

namespace Quorvel {

class WebSocket;

class SocketClient : public Object {
public:
    static constexpr int HEADER_LENGTH = SocketFrame::HEADER_LENGTH;

    SocketClient();
    ~SocketClient() override;

    /// The first call connects; later ones do nothing. A failed connect reaches the caller.
    Task<> InitAsync(Uri uri, ReceiveEventsAsyncDelegate receivedEvents, TimeSpan wait);
    /// Sends the request and waits for its answer, whose body lands in `response`, for the request's time-out. A
    /// request that expects no result returns an empty table at once. Headers that cannot go into a frame, or a frame
    /// over the length field's limit, fail the call before anything is sent.
    Task<Ref<HeaderTable>> GetResponseAsync(Ref<HeaderTable> requestHeaders, Ref<BinaryStream> request,
                                            Ref<BinaryStream> response);
    Task<> SendPingAsync(int64_t value);

    DateTime Accessed() const;
    std::exception_ptr LastException() const;
    int PendingCount() const { return cache->Count(); }

    virtual bool IsConnected() const = 0;
    virtual void Dispose() {}

protected:
    virtual Task<> OnInitAsync(Uri uri) = 0;
    virtual Task<> DelayAsync(int milliseconds) = 0;
    virtual Task<> ConnectAsync(Uri uri, CancellationToken token) = 0;
    /// One whole binary message; false when there is no open connection.
    virtual Task<bool> SendAsync(ByteArray buffer, CancellationToken token) = 0;

    /// Handles one whole frame; never fails.
    Task<> OnReceiveAsync(Ref<BinaryStream> stream);
    virtual Task<> OnReceivePongAsync(DateTime time, int64_t requestId);
    Task<> OnErrorAsync(std::exception_ptr e, std::string message = {}, bool reconnect = false);
    void Touch();

    Uri uri;
    CancellationToken cancellationToken;
    TimeSpan wait;
    ReceiveEventsAsyncDelegate receivedEvents;

private:
    static Task<> SendRequestAsync(Ref<SocketClient> self, Ref<BinaryStream> frame, DateTime time);
    Task<> SendAsync(DateTime time, Ref<BinaryStream> s);

    std::atomic<bool> initialized = false;
    std::atomic<int64_t> indexer = 0;
    std::atomic<int64_t> accessed = 0;
    Ref<StateCache> cache;
    mutable std::mutex errorMutex;
    std::exception_ptr lastException;
};

/// Over the platform's websocket.
class SocketClientDefault final : public SocketClient {
public:
    ~SocketClientDefault() override;

    bool IsConnected() const override;
    void Dispose() override;

protected:
    Task<> OnInitAsync(Uri uri) override;
    Task<> DelayAsync(int milliseconds) override;
    Task<> ConnectAsync(Uri uri, CancellationToken token) override;
    Task<bool> SendAsync(ByteArray buffer, CancellationToken token) override;

private:
    /// Handles one frame, connecting first when the connection is down.
    Task<> OnProcessReceiveAsync();
    static Task<> ReceiveLoopAsync(Ref<SocketClientDefault> self);
    Ref<WebSocket> Current() const;

    mutable std::mutex mutex;
    Ref<WebSocket> client;
    AsyncLock connecting;
    AsyncLock sending;
    std::atomic<bool> disposed = false;
};

}  // namespace Quorvel
