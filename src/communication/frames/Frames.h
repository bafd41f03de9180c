// The two frames in which every call, answer and push travels. Integers are little-endian; times are Unix milliseconds.
//
//     request:   u8 version, u8 service, u8 action, i64 id, i64 sent, u16 format, i32 length, payload, HMAC-SHA256
//     response:  u8 version, u16 code, i64 id, i64 received, i64 sent, u16 format, i32 length, payload
//
// Readers ignore the version, and take a payload that is cut short as far as it goes.
#pragma once

#include "communication/Fwd.h"
#include "communication/frames/Payloads.h"
#include "framework/core/ITime.h"

namespace Quorvel {

struct ABinaryModel : Object, ICommunicationModel {
    /// The clock by which frames stamp themselves; with none, the device's.
    static void SetTimeSource(Ref<ITime> time);

    virtual uint8_t BinaryVersion() const = 0;
    /// Stamps SentTimestamp the first time.
    virtual ByteArray GetBytes() = 0;

    UnixTimestamp ReceivedTimestamp;
    UnixTimestamp SentTimestamp;
    int64_t RequestId = 0;
};

struct BinaryRequest final : ABinaryModel {
    static constexpr uint8_t CURRENT_BINARY_VERSION = 4;
    static constexpr size_t SIGNATURE_BYTES = 32;

    static Ref<BinaryRequest> New(int64_t requestId, uint8_t service, uint8_t action,
                                  CommunicationMessageFormat format);
    static Ref<BinaryRequest> New(int64_t requestId, uint8_t service, uint8_t action, ICommunicationModel model);
    /// Does not look at the signature.
    static Ref<BinaryRequest> FromBytes(ByteSpan bytes);

    /// The key that client and server share: the setting "keys.request_signing".
    static ByteArray Key();
    static ByteArray GetArraySignature(ByteSpan key, ByteSpan bytes);
    static ByteArray SignArray(ByteSpan key, ByteSpan bytes);
    /// Throws when there are too few bytes to hold a signature.
    static bool VerifySignature(ByteSpan frame);

    uint8_t BinaryVersion() const override { return CURRENT_BINARY_VERSION; }
    ByteArray GetBytes() override;
    /// "17:30.2" for request 17 to action 2 of service 30.
    std::string ToShortString() const;

    uint8_t Service = 0;
    uint8_t Action = 0;
    /// What its answer's message is read as, for a layer that reads it ahead; not on the wire.
    const TypeInfo* AnswerType = nullptr;
};

/// A RequestId of 0 marks a push.
struct BinaryResponse final : ABinaryModel {
    static constexpr uint8_t CURRENT_BINARY_VERSION = 3;
    static constexpr uint16_t OK_RESPONSE_CODE = 200;
    static constexpr uint16_t FIRST_ERROR_CODE = ErrorModel::FIRST_ERROR_CODE;

    static Ref<BinaryResponse> Ok(Ref<BinaryRequest> originalRequest, ICommunicationModel model);
    static Ref<BinaryResponse> Ok(Ref<BinaryRequest> originalRequest, uint16_t responseCode, ICommunicationModel model);
    static Ref<BinaryResponse> Error(Ref<BinaryRequest> originalRequest, ErrorModel model);
    static Ref<BinaryResponse> FromBytes(ByteSpan bytes);

    uint8_t BinaryVersion() const override { return CURRENT_BINARY_VERSION; }
    ByteArray GetBytes() override;
    bool IsOkResponse() const { return ResponseCode < FIRST_ERROR_CODE; }

    uint16_t ResponseCode = 0;
    /// When the client parsed it; not on the wire.
    UnixTimestamp ClientReceivedTimestamp;
    /// Known only on the side that built the frame.
    Ref<BinaryRequest> OriginalRequest;
    /// Its message, read as its request's `AnswerType` off the main thread by a layer that could; not on the wire.
    Ref<Object> ReadAhead;
};

}  // namespace Quorvel
