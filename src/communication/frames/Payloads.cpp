/*
 * Turns objects into payload bytes and back, and keeps the format word in step with them.
 * SetMessage serializes to JSON, picks a compression, and then stores the bytes with the format
 * that describes them; GetMessage checks that format, unpacks and parses. JSON is the one
 * serialization accepted in either direction. The simple and error models fill themselves through
 * SetMessage, so they follow the same rules for compression.
 */
#include "communication/frames/Payloads.h"

#include "framework/io/Compression.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/JsonText.h"

namespace Quorvel {

using enum CommunicationMessageFormat;

namespace CommunicationMessageFormatExtensions {

CommunicationMessageFormat GetCompressionPart(CommunicationMessageFormat format) {
    return format & CommunicationMessageFormat{0x00FF};
}

CommunicationMessageFormat GetSerializationPart(CommunicationMessageFormat format) {
    return format & CommunicationMessageFormat{0xFF00};
}

bool HasCompression(CommunicationMessageFormat format) {
    return GetCompressionPart(format) != CommunicationMessageFormat::None;
}

// Json, 256, is the smallest value with a bit in the high byte, so this asks whether a
// serialization is named. Brotli alone, 2, has no message; Bson has one, which RequireJson then
// refuses.
bool HasMessage(CommunicationMessageFormat format) {
    return format >= Json;
}

std::string ToShortString(CommunicationMessageFormat format) {
    const auto serialization = GetSerializationPart(format);
    const auto compression = GetCompressionPart(format);
    // The underscore stays when the serialization is none or unknown; an unknown compression adds
    // no letter.
    std::string text = "_";
    if (serialization == Json) text = "J";
    if (serialization == Bson) text = "B";
    if (serialization == MessagePack) text = "M";
    if (compression == Gzip) text += 'G';
    if (compression == Brotli) text += 'B';
    return text;
}

}  // namespace CommunicationMessageFormatExtensions

using namespace CommunicationMessageFormatExtensions;

SimpleCommunicationModel SimpleCommunicationModel::New(const Ref<Object>& data, CommunicationMessageFormat format) {
    SimpleCommunicationModel model{.Format = format, .Message = {}};
    SerializationTools::SetMessage(model, data);
    return model;
}

ErrorModel ErrorModel::New(std::string message, uint16_t errorCode, std::string stackTrace) {
    // 399 throws, 400 is accepted, so an error frame cannot carry a code that reads as success.
    if (errorCode < FIRST_ERROR_CODE) {
        throw ArgumentOutOfRangeException("errorCode", Quorvel::Format("Error codes must be {0}+", FIRST_ERROR_CODE));
    }
    ErrorModel model;
    model.OriginalMessage = Cast<ErrorMessage>(TypeOf<ErrorMessage>().Create());
    model.OriginalMessage->Msg = std::move(message);
    model.OriginalMessage->Code = errorCode;
    model.OriginalMessage->Trace = std::move(stackTrace);
    // Comes after the fields are set, because the payload is a snapshot: later changes to
    // OriginalMessage do not reach it. The model names no compression, so a long trace is
    // compressed like other long JSON.
    SerializationTools::SetMessage(model, model.OriginalMessage);
    return model;
}

void ErrorModel::ErrorMessage::Describe(TypeBuilder<ErrorMessage> type) {
    type.Fields(FIELD(Msg), FIELD(Code), FIELD(Trace));
}

void BroadcastMessage::Describe(TypeBuilder<BroadcastMessage> type) {
    type.Fields(FIELD(ServiceId), FIELD(Message));
}

namespace SerializationTools {
namespace {

// None throws as well, so callers ask HasCompression first.
CompressionType CodecOf(CommunicationMessageFormat compression) {
    if (compression == Gzip) return CompressionType::GZip;
    if (compression == Brotli) return CompressionType::Brotli;
    throw ArgumentException(Format("Unknown/unsupported compression format {0}", compression));
}

void RequireJson(CommunicationMessageFormat format) {
    const auto serialization = GetSerializationPart(format);
    if (serialization == Json) return;
    throw ArgumentException(Format("Unknown/unsupported serialization format {0}", serialization));
}

}  // namespace

// Atomic, so it can be changed while other threads write messages.
std::atomic<int32_t> AutoCompressionByteThreshold = DefaultAutoCompressionByteThreshold;

void SetMessage(ICommunicationModel& targetModel, const Ref<Object>& data) {
    // A format without a serialization passes, since the message will become JSON anyway; one that
    // names another is refused before any work is done.
    if (HasMessage(targetModel.Format)) RequireJson(targetModel.Format);
    const std::string json = data ? ToJsonText(TypeOf(*data), AddressOf(*data)) : "null";

    auto compression = GetCompressionPart(targetModel.Format);
    // The comparison is strict: at the default threshold 512 bytes stay plain and 513 are
    // compressed. A format of None with 600 bytes of JSON ends as 256 | 2 = 258, while Gzip with
    // 20 bytes keeps its Gzip and ends as 257.
    if (!HasCompression(compression) && std::ssize(json) > AutoCompressionByteThreshold) compression = Brotli;

    // The model is changed only from here on, so an error while serializing or compressing leaves
    // its old payload and format together.
    targetModel.Message = HasCompression(compression)
                              ? CompressionExtensions::Compress(AsBytes(json), CodecOf(compression))
                              : ToByteArray(json);
    targetModel.Format = Json | compression;
}

void TrySetMessage(ICommunicationModel& targetModel, const Ref<Object>& data) {
    if (data) SetMessage(targetModel, data);
}

Ref<Object> GetMessage(const ICommunicationModel& sourceModel, const TypeInfo& type) {
    if (!HasMessage(sourceModel.Format)) throw ArgumentException("This communication model has no message");
    if (sourceModel.Message.empty()) throw ArgumentNullException("sourceModel", "Missing message");
    RequireJson(sourceModel.Format);

    // Declared outside the branch because `json` may point into it until parsing is done.
    ByteArray unpacked;
    std::string_view json = AsText(sourceModel.Message);
    if (HasCompression(sourceModel.Format)) {
        const CompressionType codec = CodecOf(GetCompressionPart(sourceModel.Format));
        unpacked = CompressionExtensions::Decompress(sourceModel.Message, codec, MAX_PAYLOAD_BYTES);
        json = AsText(unpacked);
    }
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // The mark is no part of the JSON text, so its three bytes are cut off before parsing.
    if (json.starts_with(byteOrderMark)) json.remove_prefix(byteOrderMark.size());

    Ref<Object> message = ObjectFromJson(json, type);
    // The literal null that SetMessage writes for missing data ends here, so such a payload can be
    // sent but not read as an object.
    if (!message) throw NullReferenceException("JSON deserialization returned null");
    return message;
}

}  // namespace SerializationTools
}  // namespace Quorvel
