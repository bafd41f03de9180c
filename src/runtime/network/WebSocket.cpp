/*
 * Runs a websocket client's input and output on one thread per connection. Each public operation
 * makes a completion source, posts a job to that thread and returns a task; the job starts an
 * asynchronous Beast call whose handler settles the source. Connecting passes through name lookup,
 * TCP connect, a TLS handshake for "wss" and the websocket upgrade, and only then does the state
 * become Open, which sending, receiving and closing require. A failed step goes through HasFailed,
 * which aborts the connection and fails the task. The status is shared between threads under a
 * mutex.
 */
#include "runtime/network/WebSocket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <mutex>
#include <thread>

namespace Quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;
using beast::error_code;

/// Apart from the status, everything here is touched only by jobs on the connection's thread.
class WebSocket::Connection {
public:
    explicit Connection(size_t maxMessageBytes) : maxMessageBytes(maxMessageBytes), thread([this] { io.run(); }) {}

    // After stop(), run() returns without running what is still queued. The join keeps the members
    // alive until the handler in progress has ended.
    ~Connection() {
        io.stop();
        thread.join();
    }

    template <class Job>
    void Post(Job job) {
        asio::post(io, std::move(job));
    }

    Status CurrentStatus() const {
        const std::lock_guard lock(statusMutex);
        return status;
    }

    void Connect(const Uri& address, const HttpHeaders& headers, const TaskCompletionSource<>& done) {
        std::string host = address.Host();
        // An IPv6 literal stands in brackets in an address, but the resolver wants it bare:
        // "[::1]" has 5 characters, so substr(1, 3) gives "::1".
        if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
        const bool isSecure = address.Scheme() == "wss";
        if (isSecure) {
            PrepareTls(host);
        } else {
            plain.emplace(io);
        }
        Visit([&](auto& stream) {
            stream.read_message_max(maxMessageBytes);
            stream.binary(true);
            // The last value turns on keep-alive pings, so a quiet peer that still answers them is
            // not timed out.
            stream.set_option(websocket::stream_base::timeout{ConnectTimeout, IdleTimeout, true});
            // The headers are copied because the decorator runs later, when the upgrade request is
            // built. set() replaces, so of two entries with one name the last is sent.
            stream.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
                for (const auto& [name, value] : headers) request.set(name, value);
            }));
        });

        const int port = address.IsDefaultPort() ? (isSecure ? 443 : 80) : address.Port();
        // The handlers copy address and done, since both references may be gone by the time a
        // handler runs.
        resolver.async_resolve(host, std::to_string(port), [=, this](error_code error, const auto& endpoints) {
            if (HasFailed(error, done)) return;
            // This one deadline covers the TCP connect and the TLS handshake together, until
            // Upgrade lifts it.
            Socket().expires_after(ConnectTimeout);
            Socket().async_connect(endpoints, [=, this](error_code error, const tcp::endpoint&) {
                if (!HasFailed(error, done)) Secure(address, done);
            });
        });
    }

    void Send(ByteArray message, const TaskCompletionSource<>& done) {
        // HasFailed also aborts, so a send made while still connecting ends the attempt as well as
        // failing its own task.
        if (HasFailed(ErrorUnlessOpen(), done)) return;
        // asio::buffer only points at the bytes, so they must stay in this member, unchanged,
        // until the write has ended.
        outgoing = std::move(message);
        Visit([&](auto& stream) {
            stream.async_write(asio::buffer(outgoing), [=, this](error_code error, size_t) {
                if (!HasFailed(error, done)) done.TrySetResult();
            });
        });
    }

    void Receive(const TaskCompletionSource<WebSocketMessage>& done) {
        // A connection that is not open is no error here: the default message has the type Close.
        if (ErrorUnlessOpen()) return done.SetResult({});
        incoming.clear();
        Visit([&](auto& stream) {
            stream.async_read(incoming, [=, this, &stream](error_code error, size_t) {
                // Once Close has begun, any read error counts as the end of the connection and not
                // as a failure. Close's own handler then records the reason.
                if (error == websocket::error::closed || (error && isClosing)) {
                    if (!isClosing) MarkClosed(stream.reason());
                    done.SetResult({});
                } else if (!HasFailed(error, done)) {
                    const auto* bytes = static_cast<const uint8_t*>(incoming.cdata().data());
                    done.SetResult({stream.got_binary() ? WebSocketMessageType::Binary : WebSocketMessageType::Text,
                                    ByteArray(bytes, bytes + incoming.size())});
                }
            });
        });
    }

    void Close(const TaskCompletionSource<>& done) {
        if (HasFailed(ErrorUnlessOpen(), done)) return;
        // Set before the handshake starts, so that a pending Receive cut short by it yields Close
        // instead of an exception.
        isClosing = true;
        Visit([&](auto& stream) {
            stream.async_close(websocket::close_code::normal, [=, this, &stream](error_code error) {
                if (HasFailed(error, done)) return;
                MarkClosed(stream.reason());
                done.TrySetResult();
            });
        });
    }

    // Closing the socket makes pending reads and writes finish with an error, and their handlers
    // then fail their tasks. Before Connect has run there is no stream, hence the check.
    void Abort() {
        Advance(WebSocketState::Aborted);
        resolver.cancel();
        if (plain || secure) Socket().close();
    }

private:
    static constexpr std::chrono::seconds ConnectTimeout{30};
    /// A peer that answers no ping for this long is gone.
    static constexpr std::chrono::seconds IdleTimeout{60};

    // The two streams have different types, so the callback is a generic lambda compiled for each.
    // One of them must already exist.
    template <class Use>
    void Visit(Use use) {
        if (secure) return use(*secure);
        use(*plain);
    }

    beast::tcp_stream& Socket() { return secure ? beast::get_lowest_layer(*secure) : beast::get_lowest_layer(*plain); }

    void PrepareTls(const std::string& host) {
        error_code ignored;  // With no roots to trust, the handshake fails and says why.
        tls.emplace(asio::ssl::context::tls_client).set_default_verify_paths(ignored);
        auto& layer = secure.emplace(io, *tls).next_layer();
        layer.set_verify_mode(asio::ssl::verify_peer);
        layer.set_verify_callback(asio::ssl::host_name_verification(host));
        // Sends the name in the TLS handshake, so that a server with several certificates can pick
        // the right one. The callback above checks the certificate against the same name.
        SSL_set_tlsext_host_name(layer.native_handle(), host.c_str());
    }

    void Secure(const Uri& address, const TaskCompletionSource<>& done) {
        if (!secure) return Upgrade(address, done);
        secure->next_layer().async_handshake(asio::ssl::stream_base::client, [=, this](error_code error) {
            if (!HasFailed(error, done)) Upgrade(address, done);
        });
    }

    void Upgrade(const Uri& address, const TaskCompletionSource<>& done) {
        // The websocket stream now applies the timeouts set in Connect. Left in place, the
        // socket's deadline would cut off a connection that is already open.
        Socket().expires_never();
        // A request target must start with a slash: an empty path with the query "?a=1" becomes
        // "/?a=1".
        const std::string target = (address.AbsolutePath().empty() ? "/" : "") + address.PathAndQuery();
        Visit([&](auto& stream) {
            stream.async_handshake(address.Authority(), target, [=, this](error_code error) {
                if (HasFailed(error, done)) return;
                // The state changes before the task completes, so that whoever awaited Connect can
                // send at once.
                Advance(WebSocketState::Open);
                done.TrySetResult();
            });
        });
    }

    error_code ErrorUnlessOpen() const {
        return CurrentStatus().State == WebSocketState::Open ? error_code() : asio::error::not_connected;
    }

    // Returns true when the step failed, after aborting the connection and failing the task; the
    // caller has only to return.
    template <class T>
    bool HasFailed(error_code error, const TaskCompletionSource<T>& done) {
        // A step that had already succeeded when the connection was aborted must not lead to the next.
        if (!error && CurrentStatus().State == WebSocketState::Aborted) error = asio::error::operation_aborted;
        if (!error) return false;
        Abort();
        done.TrySetException(WebSocketException(error.message()));
        return true;
    }

    /// Closed and Aborted are final.
    void Advance(WebSocketState state) {
        const std::lock_guard lock(statusMutex);
        // Aborting after a finished close therefore keeps Closed and the peer's reason.
        if (status.State == WebSocketState::Connecting || status.State == WebSocketState::Open) status.State = state;
    }

    void MarkClosed(const websocket::close_reason& reason) {
        const std::lock_guard lock(statusMutex);
        status = {WebSocketState::Closed, std::nullopt, reason.reason.c_str()};
        // A reason without a code is false, which leaves CloseStatus empty.
        if (reason) status.CloseStatus = reason.code;
    }

    const size_t maxMessageBytes;
    mutable std::mutex statusMutex;
    Status status;
    bool isClosing = false;

    asio::io_context io;
    // Keeps run() from returning while there is nothing to do; without it the thread could end
    // before the first job.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{io.get_executor()};
    tcp::resolver resolver{io};
    std::optional<asio::ssl::context> tls;
    // One of the two, by the scheme. Payloads bring their own compression.
    std::optional<websocket::stream<beast::tcp_stream, false>> plain;
    std::optional<websocket::stream<beast::ssl_stream<beast::tcp_stream>, false>> secure;
    beast::flat_buffer incoming;
    ByteArray outgoing;
    // Declared last, so that the thread starts after every member it uses has been built.
    std::thread thread;
};

WebSocket::WebSocket(size_t maxMessageBytes) : connection(std::make_unique<Connection>(maxMessageBytes)) {}
// Defined here because unique_ptr can delete a Connection only where that class is complete.
WebSocket::~WebSocket() = default;

// Cancelling posts an abort, which fails the pending operation; the token then throws its
// cancellation in place of the socket error. An operation that succeeded keeps its result even if
// the token was cancelled meanwhile. The second co_await returns the result or rethrows the
// failure.
template <class T>
Task<T> WebSocket::Guarded(Task<T> operation, CancellationToken token) {
    const CancellationRegistration abortOnCancel = token.Register([this] { Abort(); });
    auto outcome = co_await Try(operation);
    if (!outcome) token.ThrowIfCancellationRequested();
    co_return co_await operation;
}

Task<> WebSocket::Connect(Uri address, HttpHeaders headers, CancellationToken token) {
    if (address.Scheme() != "ws" && address.Scheme() != "wss") {
        throw ArgumentException("A websocket address starts with ws or wss.", "address");
    }
    Http::ValidateHeaders(headers);
    const TaskCompletionSource<> done;
    // The raw pointer holds because jobs run only on the connection's thread, which its destructor
    // joins.
    connection->Post([end = connection.get(), address, headers, done] { end->Connect(address, headers, done); });
    co_await Guarded(done.GetTask(), token);
}

Task<> WebSocket::Send(ByteArray message, CancellationToken token) {
    const TaskCompletionSource<> done;
    connection->Post([end = connection.get(), message = std::move(message), done]() mutable {
        end->Send(std::move(message), done);
    });
    return Guarded(done.GetTask(), token);
}

Task<WebSocketMessage> WebSocket::Receive(CancellationToken token) {
    const TaskCompletionSource<WebSocketMessage> done;
    connection->Post([end = connection.get(), done] { end->Receive(done); });
    return Guarded(done.GetTask(), token);
}

Task<> WebSocket::Close(CancellationToken token) {
    const TaskCompletionSource<> done;
    connection->Post([end = connection.get(), done] { end->Close(done); });
    return Guarded(done.GetTask(), token);
}

// Only posts the job, so CurrentStatus may still show the old state just after this returns.
void WebSocket::Abort() {
    connection->Post([end = connection.get()] { end->Abort(); });
}

WebSocket::Status WebSocket::CurrentStatus() const {
    return connection->CurrentStatus();
}

}  // namespace Quorvel
