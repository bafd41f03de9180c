/*
 * Builds, signs, writes and parses request and response frames. Each frame writes its own header
 * fields and shares the tail from the send time on, so GetBytes and FromBytes of a frame must keep
 * the same field order. Requests get an HMAC over all the bytes before it; parsing ignores it, so
 * a receiver has to call VerifySignature on the raw frame as a separate step. The clock and the
 * keyed signer are shared by the whole process, each behind its own mutex.
 */
#include "communication/frames/Frames.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "framework/serialization/BinaryBuilder.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Settings.h"

namespace Quorvel {
namespace {

std::mutex timeSourceMutex;
Ref<ITime> externalTimeSource;

UnixTimestamp Now() {
    // The lock is held while the external source is asked for the time, so a source must not call
    // SetTimeSource or stamp frames itself: the mutex is not recursive.
    const std::lock_guard lock(timeSourceMutex);
    return externalTimeSource ? externalTimeSource->UnixTimestamp() : UnixTimestamp::Now();
}

template <std::integral T>
void Write(ByteArray& bytes, T value) {
    // Lowest byte first: the uint16_t 258 (0x0102) is written as 02 01. A negative value is
    // sign-extended by the cast, so its low bytes are its two's complement.
    for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> 8 * i));
}

// Takes the value off the front of the caller's span, so successive calls walk through the frame.
template <std::integral T>
T Read(ByteSpan& bytes) {
    if (bytes.size() < sizeof(T)) throw EndOfStreamException();
    uint64_t value = 0;
    // Each byte is widened before the shift; as a plain int, a shift by 32 or more would be
    // undefined.
    for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t{bytes[i]} << 8 * i;
    bytes = bytes.subspan(sizeof(T));
    return static_cast<T>(value);
}

// The limit itself, 67108864 bytes, is still allowed. It lies within int32_t, so WriteTail can
// narrow a checked length without loss.
void RequireSaneLength(int64_t length) {
    if (length >= 0 && static_cast<size_t>(length) <= MAX_PAYLOAD_BYTES) return;
    throw InvalidDataException(Format("Payload length {0} is out of range", length));
}

// Both frames go on alike from the send time.
void WriteTail(ByteArray& bytes, ABinaryModel& frame) {
    RequireSaneLength(std::ssize(frame.Message));
    // The epoch stands for "not stamped yet". The time is kept in the frame, so writing an
    // unchanged request again under the same key gives the same bytes and signature.
    if (frame.SentTimestamp == UnixTimestamp::UnixEpoch) frame.SentTimestamp = Now();
    Write(bytes, frame.SentTimestamp.Milliseconds());
    Write(bytes, static_cast<uint16_t>(frame.Format));
    Write(bytes, static_cast<int32_t>(frame.Message.size()));
    bytes.insert(bytes.end(), frame.Message.begin(), frame.Message.end());
}

void ReadTail(ByteSpan bytes, ABinaryModel& frame) {
    frame.SentTimestamp = UnixTimestamp(Read<int64_t>(bytes));
    frame.Format = CommunicationMessageFormat{Read<uint16_t>(bytes)};
    const auto length = Read<int32_t>(bytes);
    RequireSaneLength(length);
    // With a length of 10 and 42 bytes left, 10 are taken and the signature's 32 are left out;
    // with only 6 left, those 6 are taken. The length has to be checked first, as a negative one
    // would turn huge in the cast.
    const ByteSpan payload = bytes.first(std::min(bytes.size(), static_cast<size_t>(length)));
    frame.Message.assign(payload.begin(), payload.end());
}

// Empties the model's message into the response. Without a request the RequestId stays 0, which
// makes the frame a push, and the receive time is left for the caller to set.
Ref<BinaryResponse> Answer(const Ref<BinaryRequest>& request, uint16_t code, ICommunicationModel& model) {
    const auto response = Make<BinaryResponse>();
    response->ResponseCode = code;
    response->Format = model.Format;
    response->Message = model.TakeMessage();
    response->OriginalRequest = request;
    if (request) {
        response->RequestId = request->RequestId;
        response->ReceivedTimestamp = request->ReceivedTimestamp;
    }
    return response;
}

/// A signer of its own for the caller, keyed with `key`. Setting a key up looks the hash up in the crypto library's
/// providers, which costs more than signing a frame: each key is set up once, and its signer copied for each frame.
/// None when the library fails.
EVP_MAC_CTX* KeyedSigner(ByteSpan key) {
    struct Keyed {
        std::mutex Mutex;
        ByteArray Key;
        EVP_MAC_CTX* Signer = nullptr;
    };
    // Never freed: requests may still be signed while statics are destroyed.
    static Keyed& keyed = *new Keyed;
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    const std::lock_guard lock(keyed.Mutex);
    // One key is remembered at a time, so switching keys sets the signer up again. After a failed
    // setup Signer is null, and the next call tries once more.
    if (!keyed.Signer || !std::ranges::equal(keyed.Key, key)) {
        EVP_MAC_CTX_free(std::exchange(keyed.Signer, nullptr));
        EVP_MAC_CTX* signer = mac ? EVP_MAC_CTX_new(mac) : nullptr;
        char digest[] = "SHA256";
        const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                         OSSL_PARAM_construct_end()};
        if (signer && !EVP_MAC_init(signer, key.data(), key.size(), parameters)) {
            EVP_MAC_CTX_free(std::exchange(signer, nullptr));
        }
        keyed.Signer = signer;
        keyed.Key.assign(key.begin(), key.end());
    }
    // Copied while the lock is held, as another thread with a different key could otherwise free
    // the signer during the copy. The caller must free the copy.
    return keyed.Signer ? EVP_MAC_CTX_dup(keyed.Signer) : nullptr;
}

}  // namespace

void ABinaryModel::SetTimeSource(Ref<ITime> time) {
    const std::lock_guard lock(timeSourceMutex);
    externalTimeSource = std::move(time);
}

Ref<BinaryRequest> BinaryRequest::New(int64_t requestId, uint8_t service, uint8_t action,
                                      CommunicationMessageFormat format) {
    const auto request = Make<BinaryRequest>();
    request->RequestId = requestId;
    request->Service = service;
    request->Action = action;
    request->Format = format;
    return request;
}

Ref<BinaryRequest> BinaryRequest::New(int64_t requestId, uint8_t service, uint8_t action, ICommunicationModel model) {
    const auto request = New(requestId, service, action, model.Format);
    request->Message = model.TakeMessage();
    return request;
}

// The fixed fields take 25 bytes (1+1+1+8+8+2+4); fewer throw EndOfStreamException.
Ref<BinaryRequest> BinaryRequest::FromBytes(ByteSpan bytes) {
    const auto request = Make<BinaryRequest>();
    // The version is dropped, but has to be read to step over its byte.
    Read<uint8_t>(bytes);
    request->Service = Read<uint8_t>(bytes);
    request->Action = Read<uint8_t>(bytes);
    request->RequestId = Read<int64_t>(bytes);
    ReadTail(bytes, *request);
    request->ReceivedTimestamp = Now();
    return request;
}

ByteArray BinaryRequest::GetBytes() {
    ByteArray bytes{CURRENT_BINARY_VERSION, Service, Action};
    Write(bytes, RequestId);
    WriteTail(bytes, *this);
    // Signed last, so that the signature covers the version, the send time and the payload. A
    // field changed afterwards needs a new GetBytes.
    return SignArray(Key(), bytes);
}

std::string BinaryRequest::ToShortString() const {
    return Quorvel::Format("{0}:{1}.{2}", RequestId, Service, Action);
}

ByteArray BinaryRequest::Key() {
    return ToByteArray(Settings::Get("keys.request_signing"));
}

ByteArray BinaryRequest::GetArraySignature(ByteSpan key, ByteSpan bytes) {
    ByteArray signature(SIGNATURE_BYTES);
    size_t length = 0;
    // The smart pointer frees the signer's copy on the throwing path too.
    const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(KeyedSigner(key), EVP_MAC_CTX_free);
    if (!context || !EVP_MAC_update(context.get(), bytes.data(), bytes.size()) ||
        !EVP_MAC_final(context.get(), signature.data(), &length, signature.size()) || length != SIGNATURE_BYTES) {
        throw InvalidOperationException("The request could not be signed");
    }
    return signature;
}

ByteArray BinaryRequest::SignArray(ByteSpan key, ByteSpan bytes) {
    return BinaryBuilder().AddValue(bytes).AddValue(GetArraySignature(key, bytes)).ToArray();
}

// Needs the whole frame as received, since the signature is split off its end: of 57 bytes, the
// first 25 are signed again and the last 32 compared.
bool BinaryRequest::VerifySignature(ByteSpan frame) {
    if (frame.size() < SIGNATURE_BYTES) {
        const InvalidOperationException error(Quorvel::Format(
            "Only read {0} bytes of signature, expecting full {1} bytes", frame.size(), SIGNATURE_BYTES));
        error.Data.Set("dataLength", ToText(frame.size()));
        error.Data.Set("hashSize", ToText(SIGNATURE_BYTES));
        throw error;
    }
    const ByteArray expected = GetArraySignature(Key(), frame.first(frame.size() - SIGNATURE_BYTES));
    // CRYPTO_memcmp takes equally long wherever the bytes differ, so timing does not show how much
    // of a signature matched.
    return CRYPTO_memcmp(expected.data(), frame.last(SIGNATURE_BYTES).data(), SIGNATURE_BYTES) == 0;
}

Ref<BinaryResponse> BinaryResponse::Ok(Ref<BinaryRequest> originalRequest, ICommunicationModel model) {
    // Checked here because the overload below accepts a missing request and would make a push of
    // the answer.
    if (!originalRequest) throw ArgumentNullException("originalRequest");
    return Ok(std::move(originalRequest), OK_RESPONSE_CODE, std::move(model));
}

Ref<BinaryResponse> BinaryResponse::Ok(Ref<BinaryRequest> originalRequest, uint16_t responseCode,
                                       ICommunicationModel model) {
    // 399 passes and 400 throws, which keeps IsOkResponse true for what Ok builds.
    if (responseCode >= FIRST_ERROR_CODE) {
        throw ArgumentOutOfRangeException("responseCode",
                                          Quorvel::Format("Response code must be < {0}", FIRST_ERROR_CODE));
    }
    const auto response = Answer(originalRequest, responseCode, model);
    // A push has no request to take a receive time from, so it gets the current time.
    if (!originalRequest) response->ReceivedTimestamp = Now();
    return response;
}

// The model must carry its OriginalMessage, as one from ErrorModel::New does: the response code is
// read from there.
Ref<BinaryResponse> BinaryResponse::Error(Ref<BinaryRequest> originalRequest, ErrorModel model) {
    return Answer(originalRequest, model.OriginalMessage->Code, model);
}

Ref<BinaryResponse> BinaryResponse::FromBytes(ByteSpan bytes) {
    const auto response = Make<BinaryResponse>();
    Read<uint8_t>(bytes);
    response->ResponseCode = Read<uint16_t>(bytes);
    response->RequestId = Read<int64_t>(bytes);
    // This time comes from the sender; the local time of parsing goes to ClientReceivedTimestamp
    // instead.
    response->ReceivedTimestamp = UnixTimestamp(Read<int64_t>(bytes));
    ReadTail(bytes, *response);
    response->ClientReceivedTimestamp = Now();
    return response;
}

// Responses carry no signature: the frame ends with its payload.
ByteArray BinaryResponse::GetBytes() {
    ByteArray bytes{CURRENT_BINARY_VERSION};
    Write(bytes, ResponseCode);
    Write(bytes, RequestId);
    Write(bytes, ReceivedTimestamp.Milliseconds());
    WriteTail(bytes, *this);
    return bytes;
}

}  // namespace Quorvel
