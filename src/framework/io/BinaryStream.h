// The growable in-memory stream that holds request bodies, frames and text buffers. One from GetFactory goes back to
// its pool when disposed, and must not be used afterwards; one made directly needs no disposal.
#pragma once

#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/core/pooling/Poolable.h"
#include "framework/io/Stream.h"
#include "framework/texts/EncodingMode.h"
#include "runtime/Task.h"

namespace Quorvel {

class BinaryStream final : public Stream, public Core::Poolable {
public:
    /// A stream that has grown larger is not pooled again.
    static constexpr int MaxReusableCapacity = 1'048'576;
    static constexpr int DefaultCapacity = 4096;
    static constexpr int STREAM_MAX_LENGTH = INT32_MAX;

    BinaryStream();
    /// Lies over part of the caller's bytes, which must outlive it.
    BinaryStream(std::span<uint8_t> bytes, int index, int count);
    // These two hold their own bytes, ready to be read.
    explicit BinaryStream(ByteArray bytes);
    explicit BinaryStream(std::string_view text) : BinaryStream(ToByteArray(text)) {}
    BinaryStream(const BinaryStream&) = delete;

    /// An empty stream: from the pool if there is one, else new.
    static Ref<BinaryStream> GetFactory();

    bool CanSeek() const override { return true; }
    bool CanWrite() const override { return canWrite; }

    // Lengths and positions count from the origin, which is where the content begins in the buffer.
    int64_t Length() const override { return Length32(); }
    int Length32() const { return length - origin; }
    int Count() const { return Length32(); }
    int64_t Position() const override { return Position32(); }
    int Position32() const { return position - origin; }
    int32_t Capacity() const override { return static_cast<int32_t>(buffer.size()) - origin; }
    int Origin() const { return origin; }

    void SetPosition(int64_t value);
    /// Returns an index into the buffer. The position may lie past the end; a write there fills the gap with zeros.
    int64_t Seek(int64_t offset, SeekOrigin from = SeekOrigin::Begin) override;
    int SeekToBegin() { return position = origin; }
    /// Added bytes are zero.
    void SetLength(int64_t value, bool seekToBegin = false);
    /// Ends the content at this index of the buffer, for a caller that filled the buffer itself.
    void SetLength32(int endIndex);
    /// Returns whether the buffer grew. Only a stream whose origin is 0 can grow.
    bool EnsureCapacity(int64_t contentLength);
    void SetOriginToPosition();

    // Both are valid until the stream grows.
    std::span<uint8_t> GetBuffer() const { return buffer; }
    std::span<uint8_t> Content() const {
        return buffer.subspan(static_cast<size_t>(origin), static_cast<size_t>(Length32()));
    }

    int Read(std::span<uint8_t> target) override;
    /// -1 at the end.
    int ReadByte();
    /// The next byte without moving on; -1 at the end.
    int PeakByte() const { return position < length ? buffer[static_cast<size_t>(position)] : -1; }

    // Little-endian. Reading past the content raises the index error.
    bool ReadBoolean() { return ReadValue<uint8_t>() != 0; }
    int16_t ReadInt16() { return ReadValue<int16_t>(); }
    int32_t ReadInt32() { return ReadValue<int32_t>(); }
    int64_t ReadInt64() { return ReadValue<int64_t>(); }
    float ReadSingle() { return ReadValue<float>(); }
    double ReadDouble() { return ReadValue<double>(); }

    /// Overwrites or extends the content, and never shortens it.
    BinaryStream& Write(ByteSpan bytes) override;
    BinaryStream& WriteByte(uint8_t value) { return Write(ByteSpan(&value, 1)); }

    /// Little-endian. This and the text forms end the content after what they write.
    template <class Number>
        requires std::is_arithmetic_v<Number>
    BinaryStream& Write(Number value) {
        return WriteLast(std::bit_cast<std::array<uint8_t, sizeof value>>(value));
    }
    /// In the stream's encoding, with no length or terminator.
    BinaryStream& Write(std::string_view text);
    BinaryStream& Write(std::string_view text, ByteSpan closer) { return Write(text).Write(closer); }

    /// A `count` of 0 or less means to the end.
    ByteArray ToArray(int offset = 0, int count = 0) const;
    /// Appends `count` bytes, or with none positive all that are left, and returns to the beginning.
    void CopyFrom(Stream& source, int count = -1);
    /// The same on the pool; neither stream may be touched meanwhile.
    Task<> CopyFromAsync(Ref<Stream> source, int count = -1);
    /// Writes the whole content, then rewinds the target if it can seek.
    void WriteTo(Stream& target) const;
    void Reverse();
    /// An index into the buffer, or -1.
    int IndexOf(ByteSpan value, int offset = 0) const;

    EncodingMode Encoding() const { return encoding; }
    void SetEncoding(EncodingMode value) { encoding = value; }
    std::string ToString() const { return ToString(encoding); }
    std::string ToString(EncodingMode mode) const;
    /// Of the first `maxCount` bytes at most.
    std::string ToString(int maxCount) const;

    void Reset() override;
    void Free() override;
    void Dispose() override;

private:
    static_assert(std::endian::native == std::endian::little);

    template <class Number>
    Number ReadValue() {
        Number value;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }

    const uint8_t* Take(int count);
    BinaryStream& WriteLast(ByteSpan bytes);
    bool GrowTo(int64_t endIndex);
    /// Moves the end of the content out to `endIndex`, if it is not there yet.
    void ExtendTo(int64_t endIndex);

    ByteArray storage;
    /// The storage, or the caller's bytes.
    std::span<uint8_t> buffer;
    // Indexes into the buffer.
    int origin = 0;
    int length = 0;
    int position = 0;
    bool canWrite = false;
    EncodingMode encoding = EncodingMode::Utf8;
};

}  // namespace Quorvel
