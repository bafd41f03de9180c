/*
 * Gives access to a call's body as a table, bytes or text, and returns an owned stream when the
 * message is disposed of.
 */
#include "framework/net/RequestMessage.h"

#include "framework/io/BinaryStream.h"
#include "framework/serialization/CustomTable.h"

namespace Quorvel {

RequestMessage::RequestMessage(Ref<HeaderTable> headers, Ref<BinaryStream> stream, bool dispose)
    : headers(std::move(headers)), stream(std::move(stream)), dispose(dispose) {}

void RequestMessage::Dispose() {
    // Without ownership the stream stays usable. Clearing the reference below makes a second call
    // do nothing, but a copy of the message keeps its own reference.
    if (!dispose || !stream) return;
    stream->Dispose();
    stream = {};
}

Ref<CustomTable> RequestMessage::GetAsTable() const {
    if (!stream) return {};
    return CustomTable::Parse(*stream, ParseMode::None);
}

std::optional<ByteArray> RequestMessage::GetAsBytes() const {
    if (!stream) return std::nullopt;
    return stream->ToArray();
}

std::optional<std::string> RequestMessage::GetAsString() const {
    if (!stream) return std::nullopt;
    return stream->ToString();
}

std::optional<std::string> CallResponse::GetDataAsString() const {
    // Empty data gives an empty text here, while GetDataAsTable treats it like no data.
    if (!data) return std::nullopt;
    return std::string(AsText(*data));
}

Ref<CustomTable> CallResponse::GetDataAsTable() const {
    if (!data || data->empty()) return {};
    return CustomTable::Parse(AsText(*data), ParseMode::None);
}

}  // namespace Quorvel
