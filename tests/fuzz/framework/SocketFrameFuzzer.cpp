// Whatever bytes arrive as a framework socket frame, the header, the unscrambled header lines and a compressed body
// read as a frame or are refused with an error.
#include <cstdlib>

#include "framework/core/CryptoHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/Compression.h"
#include "framework/net/SocketFrame.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"

using namespace Quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const SocketFrame::Header header = SocketFrame::ParseHeader(ByteSpan(data, size));
        if (header.Length < 0 || header.Length > SocketFrame::MAX_LENGTH) std::abort();
        const auto frame = Make<BinaryStream>(ByteArray(data, data + size));
        const int length = frame->Length32() - SocketFrame::HEADER_LENGTH;
        if (length > 0) CryptoHelper::Decode(header.Key, frame->Content(), SocketFrame::HEADER_LENGTH, length);
        frame->SetPosition(SocketFrame::HEADER_LENGTH);
        const auto headers = SocketFrame::ReadHeaders(*frame);
        if (frame->Position32() > frame->Length32()) std::abort();
        const auto encoding = headers->ContentEncoding();
        if (encoding && Text::EqualsIgnoreCase(*encoding, "gzip")) {
            const auto body = frame->Content().subspan(static_cast<size_t>(frame->Position32()));
            CompressionExtensions::Decompress(body, CompressionType::GZip, 1 << 20);
        }
    } catch (const Exception&) {
        // A refusal is a right answer.
    }
    return 0;
}
