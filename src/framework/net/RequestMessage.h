// The records that carry one call's data through the request processor: headers with a body stream, or headers with
// the whole body, and the callback that hands a connection's pushed messages to their consumer.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/net/HeaderTable.h"
#include "runtime/Encoding.h"
#include "runtime/Task.h"

namespace Quorvel {

class BinaryStream;
class CustomTable;

/// Owns its stream when `dispose` is set: disposing of the message then returns the stream to its pool.
struct RequestMessage {
    RequestMessage() = default;
    RequestMessage(Ref<HeaderTable> headers, Ref<BinaryStream> stream, bool dispose = true);

    const Ref<HeaderTable>& Headers() const { return headers; }
    const Ref<BinaryStream>& Stream() const { return stream; }
    void Dispose();

    /// None without a stream, or when the text holds no JSON table.
    Ref<CustomTable> GetAsTable() const;
    std::optional<ByteArray> GetAsBytes() const;
    std::optional<std::string> GetAsString() const;

    Ref<HeaderTable> headers;
    Ref<BinaryStream> stream;
    bool dispose = true;
};

struct CallResponse {
    const Ref<HeaderTable>& Headers() const { return headers; }
    const std::optional<ByteArray>& Data() const { return data; }
    /// As UTF-8; none without data.
    std::optional<std::string> GetDataAsString() const;
    /// None for no data or empty data, and for text that holds no JSON table.
    Ref<CustomTable> GetDataAsTable() const;

    Ref<HeaderTable> headers;
    std::optional<ByteArray> data;
};

using ReceiveEventsAsyncDelegate = std::function<Task<>(RequestMessage message)>;

}  // namespace Quorvel
