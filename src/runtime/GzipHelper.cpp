/*
 * Packs a text with one deflate call into a buffer sized for the worst case, and unpacks through a
 * fixed chunk because the unpacked size is not known beforehand. Once the zlib state is set up, a
 * Finally frees it on each way out, exceptions included.
 */
#include "runtime/GzipHelper.h"

#define ZLIB_CONST
#include <zlib.h>

#include "runtime/Errors.h"
#include "runtime/Guards.h"
#include "runtime/Numeric.h"

namespace Quorvel {
namespace {

/// zlib is asked for the gzip wrapper by adding 16 to the window size.
constexpr int GzipWindowBits = MAX_WBITS + 16;
constexpr int DefaultMemoryLevel = 8;

z_stream StreamOver(ByteSpan input) {
    // The members not named here become null, which makes zlib use its own allocator.
    return {.next_in = input.data(), .avail_in = Numeric::CheckedCast<uInt>(input.size())};
}

}  // namespace

ByteArray GzipHelper::Zip(std::string_view text) {
    z_stream stream = StreamOver(AsBytes(text));
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, DefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const Finally end([&] { deflateEnd(&stream); });

    // With deflateBound bytes of room, a single Z_FINISH call can take in the whole input.
    ByteArray bytes(deflateBound(&stream, stream.avail_in));
    stream.next_out = bytes.data();
    stream.avail_out = Numeric::CheckedCast<uInt>(bytes.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw InvalidOperationException("Could not compress the text.");
    bytes.resize(stream.total_out);
    return bytes;
}

std::string GzipHelper::Unzip(ByteSpan bytes, size_t sizeLimit) {
    z_stream stream = StreamOver(bytes);
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK) throw std::bad_alloc();
    const Finally end([&] { inflateEnd(&stream); });

    std::string text;
    std::array<uint8_t, 16384> chunk;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        // Truncated input ends here too: with nothing left to read, inflate returns Z_BUF_ERROR
        // instead of looping on.
        if (status != Z_OK && status != Z_STREAM_END) throw FormatException("The compressed data is damaged.");
        // Tested before the chunk is appended, so `text` does not grow past the limit.
        if (stream.total_out > sizeLimit) throw FormatException("The compressed data unpacks to too many bytes.");
        text += AsText(ByteSpan(chunk).first(chunk.size() - stream.avail_out));
    }
    return text;
}

}  // namespace Quorvel
