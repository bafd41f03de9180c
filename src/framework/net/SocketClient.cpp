/*
 * Sends requests as numbered frames over a websocket and matches the answers to the callers
 * waiting for them. GetResponseAsync files a RequestState in the cache under its id, starts the
 * send without awaiting it and waits on the state; the receive loop passes frames to
 * OnReceiveAsync, which looks the id up and completes that state. The base class owns framing,
 * pending requests and the last error, while SocketClientDefault owns the connection and its
 * locks. InitAsync has to come first, since it sets the address and starts the loop, which runs
 * until Dispose.
 */
#include "framework/net/SocketClient.h"

#include "framework/caching/CacheFactory.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/CryptoHelper.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/Compression.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Guid.h"
#include "runtime/Waits.h"
#include "runtime/network/WebSocket.h"

namespace Quorvel {
namespace {

/// Header, lines and the largest body that the length field can tell.
constexpr size_t MaxMessageBytes = SocketFrame::HEADER_LENGTH + SocketFrame::MAX_LENGTH;

// Rethrows the error to sort it by type: websocket and I/O failures go to OnErrorAsync, others are
// logged as errors.
bool IsTransportError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const WebSocketException&) {
        return true;
    } catch (const IOException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Leaves the header as it is, because the receiver must read the key from it before it can decode
// the rest. The same call serves both directions.
void Scramble(int64_t key, BinaryStream& frame) {
    const int length = frame.Length32() - SocketFrame::HEADER_LENGTH;
    if (length > 0) CryptoHelper::Encode(key, frame.Content(), SocketFrame::HEADER_LENGTH, length);
}

}  // namespace

// The cache gets a fresh GUID as its name, so that several clients can stand in the registry side
// by side.
SocketClient::SocketClient() : cache(Make<StateCache>(Guid::NewGuid().ToString())) {
    cache->Initialize();
    CacheFactory::Caches().Add(cache->Name(), cache);
}

SocketClient::~SocketClient() {
    // A client is made for each request, so the registry lists only the clients that are alive.
    CacheFactory::Caches().Remove(cache->Name());
}

Task<> SocketClient::InitAsync(Uri address, ReceiveEventsAsyncDelegate events, TimeSpan waitTime) {
    // The flag is set before the connect, so a second caller returns at once, even while the first
    // is still connecting.
    if (initialized.exchange(true)) co_return;
    uri = address;
    receivedEvents = std::move(events);
    wait = waitTime;
    co_await OnInitAsync(std::move(address));
}

DateTime SocketClient::Accessed() const {
    return DateTime(accessed.load(), DateTimeKind::Utc);
}

void SocketClient::Touch() {
    accessed.store(DateTime::UtcNow().Ticks());
}

std::exception_ptr SocketClient::LastException() const {
    const std::lock_guard lock(errorMutex);
    return lastException;
}

Task<Ref<HeaderTable>> SocketClient::GetResponseAsync(Ref<HeaderTable> requestHeaders, Ref<BinaryStream> request,
                                                      Ref<BinaryStream> response) {
    // Counts up before use, so the first id is 1; the cache refuses ids of 0 or less.
    const int64_t id = ++indexer;
    // Must come before the header is written: the constructor puts the id into requestHeaders,
    // from which WriteHeader takes it below.
    const auto state = Make<RequestState>(static_cast<uint32_t>(id), requestHeaders, request);

    // The frame is built before anything is pending, so that headers or a size that cannot travel fail this call.
    const DateTime time = DateTime::UtcNow();
    const auto frame = Make<BinaryStream>();
    const int64_t key = SocketFrame::WriteHeader(*frame, OpCodes::Request, 0, time, requestHeaders->RequestId(), false);
    SocketFrame::WriteHeaders(*frame, *requestHeaders);
    if (request) frame->Write(request->Content());
    // The length is known only now and leaves out the header: 300 bytes of headers and body give
    // 300. Scrambling comes last, so that it covers everything written after the header.
    SocketFrame::WriteHeaderLength(*frame, frame->Length32() - HEADER_LENGTH);
    Scramble(key, *frame);

    // Filed before the send starts, so that even an immediate answer finds its state. The time-out
    // therefore also covers the wait for a connection.
    cache->Add(id, state, TimeSpan::FromSeconds(requestHeaders->TimeoutSeconds()), CacheExpiration::Absolute);
    // Not awaited: the caller waits on the state instead. The reference passed along keeps the
    // client alive until the send ends.
    SendRequestAsync(Ref(this), frame, time);
    if (!requestHeaders->HasResult()) co_return Make<HeaderTable>();
    co_return co_await state->GetResponseAsync(response);
}

Task<> SocketClient::SendRequestAsync(Ref<SocketClient> self, Ref<BinaryStream> frame, DateTime time) {
    std::exception_ptr failure;
    try {
        co_await self->SendAsync(time, frame);
    } catch (...) {
        // Only kept here, since C++ allows no co_await inside a catch block.
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // The request stays pending and runs into its time-out.
    if (IsTransportError(failure)) {
        co_await self->OnErrorAsync(failure);
    } else {
        Log::Error(failure, {}, {}, {}, {"SendRequestAsync", __builtin_FILE()});
    }
}

Task<> SocketClient::SendPingAsync(int64_t value) {
    const auto frame = Make<BinaryStream>();
    const DateTime now = DateTime::UtcNow();
    SocketFrame::WriteHeader(*frame, OpCodes::Ping, 0, now, value, false);
    std::exception_ptr failure;
    try {
        co_await SendAsync(now, frame);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    if (IsTransportError(failure)) {
        co_await OnErrorAsync(failure);
    } else {
        Log::Error(failure, {}, {}, {}, {"SendPingAsync", __builtin_FILE()});
    }
}

Task<> SocketClient::SendAsync(DateTime time, Ref<BinaryStream> s) {
    // A frame whose connection does not open within the wait is dropped.
    while (!IsConnected() && DateTime::UtcNow() - time <= wait) co_await DelayAsync(10);
    co_await SendAsync(s->ToArray(), cancellationToken);
    Touch();
}

Task<> SocketClient::OnReceiveAsync(Ref<BinaryStream> stream) {
    try {
        Touch();
        // Parsed before Scramble, which needs the key from this header.
        const SocketFrame::Header header = SocketFrame::ParseHeader(stream->Content());
        stream->SetPosition(HEADER_LENGTH);
        Scramble(header.Key, *stream);

        auto headers = Make<HeaderTable>();
        headers->SetRequestId(header.Value);
        headers->SetDate(header.Time);
        headers->SetContentLength(header.Length);
        SocketFrame::ReadHeaders(*stream, headers);

        Ref<BinaryStream> body = stream;
        // ReadHeaders leaves the position at the first body byte; both branches copy from there
        // into a new stream, so that the body starts at 0.
        if (const auto encoding = headers->ContentEncoding(); encoding && Text::EqualsIgnoreCase(*encoding, "gzip")) {
            body = BinaryStream::GetFactory();
            body->Write(ByteSpan(CompressionExtensions::Decompress(
                stream->Content().subspan(static_cast<size_t>(stream->Position32())))));
            body->SeekToBegin();
        } else {
            body = BinaryStream::GetFactory();
            body->Write(stream->Content().subspan(static_cast<size_t>(stream->Position32())));
            body->SeekToBegin();
        }

        if (header.Code == OpCodes::Events) {
            if (receivedEvents) {
                receivedEvents(RequestMessage(headers, body, true));
            } else {
                body->Dispose();
            }
        } else if (header.Code == OpCodes::Response) {
            const auto state = cache->GetDictionaryValue(headers->RequestId());
            if (state && state->RequestHeaders->HasResult()) {
                // Has to come before the Remove below: removal disposes of the state, and a waiter
                // woken without an answer would fail with the time-out error.
                state->SetResponse(headers, body);
            } else {
                body->Dispose();
            }
            if (state) cache->Remove(headers->RequestId());
        } else {
            body->Dispose();
        }
    } catch (...) {
        // Failures end here because the receive loop does not await this task; a bad frame costs
        // only itself.
        Log::Error(std::current_exception(), {}, {}, {}, {"OnReceiveAsync", __builtin_FILE()});
    }
    co_return;
}

Task<> SocketClient::OnReceivePongAsync(DateTime, int64_t) {
    return CompletedTask();
}

Task<> SocketClient::OnErrorAsync(std::exception_ptr e, std::string message, bool reconnect) {
    {
        const std::lock_guard lock(errorMutex);
        lastException = e;
    }
    if (ApplicationManager::IsEditor()) {
        Log::Warning(e, message);
    } else {
        Log::Debug(ExceptionExtensions::ToMessage(e) + "\n" + message);
    }
    // Runs only when the caller asks for it; a connect that fails here throws to that caller.
    if (reconnect && !IsConnected()) {
        co_await TimerDelayMs(100);
        co_await ConnectAsync(uri, cancellationToken);
    }
}

SocketClientDefault::~SocketClientDefault() {
    Dispose();
}

// Returns a counted reference, so the socket outlives a swap by ConnectAsync or Dispose while the
// caller uses it.
Ref<WebSocket> SocketClientDefault::Current() const {
    const std::lock_guard lock(mutex);
    return client;
}

bool SocketClientDefault::IsConnected() const {
    const auto socket = Current();
    return socket && socket->CurrentStatus().State == WebSocketState::Open;
}

void SocketClientDefault::Dispose() {
    // Set before the abort, so that a receive loop woken by it sees the flag and ends instead of
    // reconnecting.
    disposed = true;
    Ref<WebSocket> socket;
    {
        const std::lock_guard lock(mutex);
        socket = std::exchange(client, {});
    }
    if (socket) socket->Abort();
}

Task<> SocketClientDefault::OnInitAsync(Uri address) {
    co_await ConnectAsync(std::move(address), cancellationToken);
    // Reached only if the first connect succeeded. The loop holds a reference to the client, so
    // dropping the other references does not stop it; Dispose does.
    ReceiveLoopAsync(Ref(this));
}

Task<> SocketClientDefault::DelayAsync(int milliseconds) {
    return TimerDelayMs(milliseconds);
}

Task<> SocketClientDefault::ConnectAsync(Uri address, CancellationToken token) {
    // One connect at a time: a caller that waited here finds the connection open below and returns
    // without replacing it.
    const auto held = co_await connecting.Lock(token);
    if (disposed) throw ObjectDisposedException("The socket client is disposed.");
    if (IsConnected()) co_return;
    auto socket = Make<WebSocket>(MaxMessageBytes);
    {
        const std::lock_guard lock(mutex);
        if (client) client->Abort();
        // Published before it is connected, so that Dispose can abort it midway; IsConnected stays
        // false until the socket is open.
        client = socket;
    }
    co_await socket->Connect(std::move(address), {}, token);
}

Task<bool> SocketClientDefault::SendAsync(ByteArray buffer, CancellationToken token) {
    const auto held = co_await sending.Lock(token);
    // Fetched after the lock is held, as the socket may have been replaced during the wait.
    const auto socket = Current();
    if (!socket || socket->CurrentStatus().State != WebSocketState::Open) co_return false;
    co_await socket->Send(std::move(buffer), token);
    co_return true;
}

Task<> SocketClientDefault::OnProcessReceiveAsync() {
    if (!IsConnected()) co_await ConnectAsync(uri, cancellationToken);
    const auto socket = Current();
    if (!socket) co_return;
    // The whole message is read before its length is compared with the header's.
    WebSocketMessage message = co_await socket->Receive(cancellationToken);
    // Returns normally; the loop then pauses and the next step reconnects.
    if (message.Type == WebSocketMessageType::Close) co_return;
    const SocketFrame::Header header = SocketFrame::ParseHeader(message.Bytes);
    if (header.Code == OpCodes::Pong) {
        co_await OnReceivePongAsync(header.Time, header.Value);
        co_return;
    }
    const auto read = static_cast<int64_t>(message.Bytes.size()) - HEADER_LENGTH;
    // A header that tells 300 needs exactly HEADER_LENGTH + 300 bytes; pongs have returned before
    // this check.
    if (read != header.Length) {
        throw ArgumentOutOfRangeException(Format("Read '{0}', requested was '{1}'!", read, header.Length), "length");
    }
    OnReceiveAsync(Make<BinaryStream>(std::move(message.Bytes)));
}

Task<> SocketClientDefault::ReceiveLoopAsync(Ref<SocketClientDefault> self) {
    while (!self->disposed) {
        std::exception_ptr failure;
        try {
            co_await self->OnProcessReceiveAsync();
        } catch (...) {
            failure = std::current_exception();
        }
        // Checked again, so that the error caused by aborting the socket on disposal is not
        // reported.
        if (self->disposed) break;
        if (!failure) {
            // A closed connection is opened again by the next step; this keeps a peer that refuses from being hammered.
            if (!self->IsConnected()) co_await TimerDelayMs(100);
            continue;
        }
        if (IsTransportError(failure)) {
            co_await self->OnErrorAsync(failure);
        } else {
            Log::Error(failure, {}, {}, {}, {"OnProcessReceiveAsync", __builtin_FILE()});
        }
        // Pauses after a failure, so that an error that keeps coming back does not spin the loop.
        co_await TimerDelayMs(100);
    }
}

}  // namespace Quorvel
