// The client's end of one websocket connection, over "ws" or "wss". It is used from the main thread and does its input
// and output on a thread of its own. One receive and one send may be pending at a time. Cancelling any operation
// aborts the connection.
#pragma once

#include <memory>
#include <optional>

#include "runtime/Encoding.h"
#include "runtime/Enum.h"
#include "runtime/network/Http.h"

namespace Quorvel {

QUORVEL_EXCEPTION(WebSocketException, IOException, "The websocket failed.");

enum class WebSocketState { Connecting, Open, Closed, Aborted };
ENUM_NAMES(WebSocketState, Connecting, Open, Closed, Aborted);

enum class WebSocketMessageType { Text, Binary, Close };
ENUM_NAMES(WebSocketMessageType, Text, Binary, Close);

struct WebSocketMessage {
    WebSocketMessageType Type = WebSocketMessageType::Close;
    ByteArray Bytes;
};

class WebSocket final : public Object {
public:
    static constexpr int NormalClosure = 1000;

    struct Status {
        WebSocketState State = WebSocketState::Connecting;
        /// What the peer gave when it closed.
        std::optional<int> CloseStatus;
        std::string CloseDescription;
    };

    /// A longer message fails the connection.
    explicit WebSocket(size_t maxMessageBytes);
    ~WebSocket() override;

    /// Once. With "wss" the server's certificate and name are verified.
    Task<> Connect(Uri address, HttpHeaders headers, CancellationToken token);
    /// As one binary message.
    Task<> Send(ByteArray message, CancellationToken token);
    /// One whole message, or Close when the connection is no longer open.
    Task<WebSocketMessage> Receive(CancellationToken token);
    /// The closing handshake, with a normal closure.
    Task<> Close(CancellationToken token);
    /// Drops the connection; what is pending fails.
    void Abort();

    Status CurrentStatus() const;

private:
    class Connection;

    template <class T>
    Task<T> Guarded(Task<T> operation, CancellationToken token);

    const std::unique_ptr<Connection> connection;
};

}  // namespace Quorvel
