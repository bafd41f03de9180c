// Whatever bytes arrive, reading them as a frame and its payload gives a message or an error.
#include <cstdlib>

#include "communication/Result.h"
#include "communication/frames/Frames.h"
#include "runtime/Errors.h"

namespace {

using namespace Quorvel;

template <class Frame, class Message>
void Read(ByteSpan bytes) {
    try {
        const auto frame = Frame::FromBytes(bytes);
        if (frame->Message.size() > bytes.size()) std::abort();
        if (Frame::FromBytes(frame->GetBytes())->Message != frame->Message) std::abort();
        SerializationTools::GetMessage<Message>(*frame);
    } catch (const Exception&) {
        // A refusal is a right answer.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteSpan bytes(data, size);
    Read<BinaryResponse, Result>(bytes);
    Read<BinaryResponse, ErrorModel::ErrorMessage>(bytes);
    Read<BinaryRequest, BroadcastMessage>(bytes);
    if (size >= BinaryRequest::SIGNATURE_BYTES) BinaryRequest::VerifySignature(bytes);
    return 0;
}
