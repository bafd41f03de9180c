/*
 * Packs and unpacks bytes as gzip, raw Deflate or Brotli, and judges whether a body is worth
 * packing. The Compress and Decompress overloads lead to Convert, which picks zlib or Brotli;
 * those that return an array gather the output in a BinaryStream, and those that take an input
 * stream read it to its end first. Unpacked data leaves in chunks, each charged against the limit
 * before it is written. Brotli encoders draw their memory from a per-thread store that outlives
 * them.
 */
#include "framework/io/Compression.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/io/BinaryStream.h"
#include "framework/io/FileSystem.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"
#include "runtime/Uri.h"

namespace Quorvel::CompressionExtensions {
namespace {

constexpr std::string_view ZippableExtensions[] = {".css",   ".js",     ".dat", ".data", ".txt",
                                                   ".jso",   ".json",   ".xml", ".htm",  ".html",
                                                   ".cshtm", ".cshtml", ".mem", ".ashx", ".aspx"};

constexpr size_t ChunkSize = 16 * 1024;
constexpr int FastestBrotliQuality = 1;
constexpr int ZlibMemoryLevel = 8;

[[noreturn]] void ThrowDamaged() {
    throw InvalidDataException("The compressed data is damaged or incomplete.");
}

constexpr size_t Unlimited = SIZE_MAX;

/// Takes the chunk out of what may still be written.
void WriteWithin(size_t& allowance, Stream& output, ByteSpan chunk) {
    // Checked before the write, so the output never holds more than the allowance. With 20000
    // allowed, a chunk of 16384 leaves 3616, and a following one of 5000 raises the error.
    if (chunk.size() > allowance) throw InvalidDataException("The compressed data unpacks to more than is allowed.");
    allowance -= chunk.size();
    output.Write(chunk);
}

/// zlib chooses the framing by the window size's sign and range.
int WindowBits(CompressionType type) {
    // With MAX_WBITS at 15, 31 asks for a gzip header and trailer, and -15 for bare Deflate data
    // with neither.
    if (type == CompressionType::GZip) return MAX_WBITS + 16;
    if (type == CompressionType::Deflate) return -MAX_WBITS;
    throw NotSupportedException(Format("Not supported compression encoder type '{0}'!", type));
}

void RunZlib(ByteSpan input, Stream& output, CompressionType type, bool compress, size_t limit) {
    z_stream state{};
    state.next_in = input.data();
    // The whole input is handed over at once, and zlib counts it in a uInt, which is narrower than
    // size_t.
    state.avail_in = Numeric::CheckedCast<uInt>(input.size());
    int status =
        compress ? deflateInit2(&state, Z_BEST_SPEED, Z_DEFLATED, WindowBits(type), ZlibMemoryLevel, Z_DEFAULT_STRATEGY)
                 : inflateInit2(&state, WindowBits(type));
    // Frees zlib's inner state on each way out, including when WriteWithin or the output throws.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> release(&state, compress ? deflateEnd : inflateEnd);

    uint8_t chunk[ChunkSize];
    while (status == Z_OK) {
        state.next_out = chunk;
        state.avail_out = ChunkSize;
        // Z_OK means there is more to do, so the loop goes round with an emptied chunk. Input that
        // is cut off ends in Z_BUF_ERROR once no progress is possible, which leaves the loop and
        // counts as damage.
        status = compress ? deflate(&state, Z_FINISH) : inflate(&state, Z_NO_FLUSH);
        WriteWithin(limit, output, {chunk, state.next_out});
        // A gzip file may be several members joined together. If the bytes after one member begin
        // like another, the decoder is reset and its output follows on; other trailing bytes are
        // ignored. When compressing, no input is left at the end, so this stays false.
        const bool anotherMember = type == CompressionType::GZip && IsCompressed({state.next_in, state.avail_in});
        if (status == Z_STREAM_END && anotherMember) status = inflateReset(&state);
    }
    if (status != Z_STREAM_END) ThrowDamaged();
}

/// The blocks that the encoder asked for, kept on each thread for its next message: each new encoder would take its
/// half a megabyte of tables from the system again, and fault its pages in, for a message of a few kilobytes.
class EncoderMemory {
public:
    static void* Allocate(void* opaque, size_t size) {
        auto& memory = *static_cast<EncoderMemory*>(opaque);
        Block* best = nullptr;
        for (Block& block : memory.blocks) {
            // The smallest free block that fits wins, which keeps large ones for large requests:
            // of free blocks of 100, 500 and 800 bytes, a request for 400 takes the 500.
            if (!block.used && block.size >= size && (!best || block.size < best->size)) best = &block;
        }
        if (best) {
            best->used = true;
            return best->data.get();
        }
        // The encoder is plain C: it is told of a failure by no memory, never by an exception.
        try {
            memory.blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size, true});
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        // The address stays valid when the vector grows, because only the owning pointers move and
        // not the bytes.
        return memory.blocks.back().data.get();
    }

    static void Release(void* opaque, void* address) {
        if (!address) return;
        auto& memory = *static_cast<EncoderMemory*>(opaque);
        const auto found =
            std::ranges::find_if(memory.blocks, [address](const Block& block) { return block.data.get() == address; });
        if (found == memory.blocks.end()) return;
        found->used = false;
        // A rare huge message must not stay held: what passes the bound goes back at once.
        size_t held = 0;
        for (const Block& block : memory.blocks) held += block.size;
        // The sum includes blocks still in use, but only the one just released is dropped. With 5
        // MiB held, releasing a 2 MiB block frees it and leaves 3 MiB for reuse.
        if (held > HeldBound) memory.blocks.erase(found);
    }

private:
    struct Block {
        std::unique_ptr<std::byte[]> data;
        size_t size;
        bool used;
    };
    static constexpr size_t HeldBound = 4 * 1024 * 1024;
    std::vector<Block> blocks;
};

void CompressBrotli(ByteSpan input, Stream& output) {
    // Declared before the encoder, whose destruction hands its blocks back here. They are then
    // free for this thread's next call.
    thread_local EncoderMemory memory;
    const std::unique_ptr<BrotliEncoderState, decltype(&BrotliEncoderDestroyInstance)> state(
        BrotliEncoderCreateInstance(&EncoderMemory::Allocate, &EncoderMemory::Release, &memory),
        BrotliEncoderDestroyInstance);
    if (!state) throw IOException("The data could not be compressed.");
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_QUALITY, FastestBrotliQuality);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGWIN, BROTLI_DEFAULT_WINDOW);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_SIZE_HINT,
                              static_cast<uint32_t>(std::min<size_t>(input.size(), UINT32_MAX)));
    ByteArray packed(BrotliEncoderMaxCompressedSize(input.size()));
    const uint8_t* next = input.data();
    size_t left = input.size();
    uint8_t* end = packed.data();
    size_t room = packed.size();
    // The input goes in with a single FINISH call. If the encoder still has output to give when
    // the room runs out, it is not finished, and that counts as a failure.
    if (!BrotliEncoderCompressStream(state.get(), BROTLI_OPERATION_FINISH, &left, &next, &room, &end, nullptr) ||
        !BrotliEncoderIsFinished(state.get())) {
        throw IOException("The data could not be compressed.");
    }
    // The encoder has moved `end` past its last byte, so only the filled part is written.
    output.Write({packed.data(), end});
}

void DecompressBrotli(ByteSpan input, Stream& output, size_t limit) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    const uint8_t* next = input.data();
    size_t left = input.size();
    uint8_t chunk[ChunkSize];
    auto status = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        uint8_t* end = chunk;
        size_t room = ChunkSize;
        status = BrotliDecoderDecompressStream(state.get(), &left, &next, &room, &end, nullptr);
        WriteWithin(limit, output, {chunk, end});
    }
    // The decoder was given all the input, so a wish for more means that the data is cut off.
    if (status != BROTLI_DECODER_RESULT_SUCCESS) ThrowDamaged();
}

void Convert(ByteSpan input, Stream& output, CompressionType type, bool compress, size_t limit = Unlimited) {
    // Leaves the output untouched and unrewound, whatever the type. No frame is written for empty
    // input, and unpacking nothing gives nothing back.
    if (input.empty()) return;
    if (type != CompressionType::Brotli) {
        RunZlib(input, output, type, compress, limit);
    } else if (compress) {
        CompressBrotli(input, output);
    } else {
        DecompressBrotli(input, output, limit);
    }
    if (output.CanSeek()) output.Seek(0);
}

ByteArray Converted(ByteSpan input, CompressionType type, bool compress, size_t limit = Unlimited) {
    BinaryStream output;
    Convert(input, output, type, compress, limit);
    return output.ToArray();
}

}  // namespace

bool CanCompress(const Uri& uri) {
    // Lower case lets "/app.JS" match ".js". "/api/list" has no extension and passes, while
    // "/logo.png" does not.
    const std::string extension = Text::ToLower(FileHelper::GetExtension(uri.AbsolutePath()));
    return extension.empty() || std::ranges::count(ZippableExtensions, extension) > 0;
}

bool CanCompress(const Uri& uri, std::string_view acceptEncoding) {
    return Text::Contains(acceptEncoding, "gzip") && CanCompress(uri);
}

bool CanCompress(ByteSpan body) {
    // Exactly 512 bytes stay uncompressed; 513 are the first to qualify.
    return body.size() > THRESHOLD_BYTES;
}

bool CanCompress(ByteSpan body, const Uri& uri, std::string_view acceptEncoding) {
    return CanCompress(body) && CanCompress(uri, acceptEncoding);
}

bool IsCompressed(ByteSpan body) {
    return AsText(body).starts_with("\x1F\x8B");
}

bool IsCompressed(const Stream& body, std::string_view contentEncoding) {
    return body.Length() > 0 && Text::Contains(contentEncoding, "gzip");
}

ByteArray Compress(ByteSpan input, CompressionType type) {
    return Converted(input, type, true);
}

ByteArray Decompress(ByteSpan input, CompressionType type, size_t maxBytes) {
    return Converted(input, type, false, maxBytes);
}

ByteArray Compress(Stream& input, CompressionType type) {
    return Compress(StreamExtensions::ReadToEnd(input), type);
}

ByteArray Decompress(Stream& input, CompressionType type) {
    return Decompress(StreamExtensions::ReadToEnd(input), type);
}

void Compress(ByteSpan input, Stream& output, CompressionType type) {
    Convert(input, output, type, true);
}

void Decompress(ByteSpan input, Stream& output, CompressionType type) {
    Convert(input, output, type, false);
}

void Compress(Stream& input, Stream& output, CompressionType type) {
    Compress(StreamExtensions::ReadToEnd(input), output, type);
}

void Decompress(Stream& input, Stream& output, CompressionType type) {
    Decompress(StreamExtensions::ReadToEnd(input), output, type);
}

}  // namespace Quorvel::CompressionExtensions
