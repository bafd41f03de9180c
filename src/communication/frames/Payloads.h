// The payload of a frame, and how a message becomes one: JSON, compressed when it is long.
#pragma once

#include <atomic>
#include <string>

#include "communication/frames/CommunicationMessageFormat.h"
#include "runtime/Encoding.h"
#include "runtime/Object.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// No payload may be larger, on the wire or unpacked.
inline constexpr size_t MAX_PAYLOAD_BYTES = size_t{64} << 20;

struct SimpleCommunicationModel {
    /// None is written as the JSON literal null.
    static SimpleCommunicationModel New(const Ref<Object>& data,
                                        CommunicationMessageFormat format = CommunicationMessageFormat::Json);

    ByteArray TakeMessage() { return std::exchange(Message, {}); }

    CommunicationMessageFormat Format = CommunicationMessageFormat::None;
    ByteArray Message;
};
using ICommunicationModel = SimpleCommunicationModel;

/// The payload of an action that answers nothing.
struct NoResponseModel : SimpleCommunicationModel {};

struct ErrorModel : SimpleCommunicationModel {
    static constexpr uint16_t FIRST_ERROR_CODE = 400;

    struct ErrorMessage : Object {
        std::string Msg;
        uint16_t Code = 0;
        std::string Trace;

        static void Describe(TypeBuilder<ErrorMessage> type);
    };

    static ErrorModel New(std::string message, uint16_t errorCode = 500, std::string stackTrace = {});

    Ref<ErrorMessage> OriginalMessage;
};

/// The body of a push.
struct BroadcastMessage : Object {
    /// Which of the client's handlers gets the message.
    int32_t ServiceId = 0;
    std::string Message;

    static void Describe(TypeBuilder<BroadcastMessage> type);
};

namespace SerializationTools {

inline constexpr int32_t DefaultAutoCompressionByteThreshold = 512;
/// Longer JSON is compressed with Brotli, unless the format already names a compression.
extern std::atomic<int32_t> AutoCompressionByteThreshold;

/// Replaces the payload, and completes the format with what was used. The class of `data` must have been registered,
/// or named in a TypeOf.
void SetMessage(ICommunicationModel& targetModel, const Ref<Object>& data);
/// Leaves the model as it is when there is no data.
void TrySetMessage(ICommunicationModel& targetModel, const Ref<Object>& data);

/// Never none: a payload that is missing, damaged or null throws.
Ref<Object> GetMessage(const ICommunicationModel& sourceModel, const TypeInfo& type);
template <class T>
Ref<T> GetMessage(const ICommunicationModel& sourceModel) {
    return Cast<T>(GetMessage(sourceModel, TypeOf<T>()));
}

}  // namespace SerializationTools
}  // namespace Quorvel
