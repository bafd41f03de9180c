#include "framework/io/BinaryStream.h"

#include <algorithm>
#include <functional>

#include "framework/core/InstanceProvider.h"
#include "framework/io/BytesExtensions.h"
#include "framework/logging/Log.h"
#include "framework/texts/StringExtensions.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

Ref<BinaryStream> TakeStream() {
    const auto pooled = InstanceProvider::IsReady() ? InstanceProvider::TryGet<BinaryStream>() : nullptr;
    return pooled ? pooled : Make<BinaryStream>();
}

std::string DescribeLeftovers(const BinaryStream& stream) {
    return Format("Position of retrieved BinaryStream is != 0. Pos: {0} Origin: {1} Length: {2}\nContent: {3}",
                  stream.Position(), stream.Origin(), stream.Length(), stream);
}

void Copy(Stream& source, Stream& target, int64_t limit) {
    uint8_t chunk[4096];
    while (limit > 0) {
        const int count = source.Read({chunk, std::min(sizeof chunk, static_cast<size_t>(limit))});
        if (count <= 0) return;
        target.Write({chunk, static_cast<size_t>(count)});
        limit -= count;
    }
}

bool LiesIn(ByteSpan part, ByteSpan whole) {
    const std::less<const uint8_t*> before;
    return !part.empty() && !before(part.data(), whole.data()) && before(part.data(), whole.data() + whole.size());
}

}  // namespace

ByteArray StreamExtensions::ReadToEnd(Stream& stream) {
    BinaryStream all;
    all.CopyFrom(stream);
    return all.ToArray();
}

BinaryStream::BinaryStream() : storage(DefaultCapacity), buffer(storage), canWrite(true) {}

BinaryStream::BinaryStream(std::span<uint8_t> bytes, int index, int count) : origin(index), position(index) {
    if (index < 0) throw ArgumentOutOfRangeException("index");
    if (count < 0) throw ArgumentOutOfRangeException("count");
    if (std::ssize(bytes) - index < count) throw ArgumentException("Argument_InvalidOffLen");
    length = Numeric::CheckedAdd(index, count);
    buffer = bytes.first(static_cast<size_t>(length));
}

BinaryStream::BinaryStream(ByteArray bytes)
    : storage(std::move(bytes)), buffer(storage), length(Numeric::CheckedCast<int>(storage.size())) {}

Ref<BinaryStream> BinaryStream::GetFactory() {
    // A stream that is not at its beginning was written to after it was given back, and may be written to again.
    auto stream = TakeStream();
    if (stream->Position() > 0) {
        Log::Warning(DescribeLeftovers(*stream));
        stream = TakeStream();
    }
    if (stream->Position() > 0) {
        Log::Error(DescribeLeftovers(*stream));
        stream->Reset();
    }
    if (stream->buffer.empty()) {
        Log::Error("Stream buffer is null!");
        stream->Reset();
    }
    return stream;
}

void BinaryStream::SetPosition(int64_t value) {
    if (value < 0 || value > STREAM_MAX_LENGTH - origin) throw ArgumentOutOfRangeException("value");
    position = origin + static_cast<int>(value);
}

int64_t BinaryStream::Seek(int64_t offset, SeekOrigin from) {
    if (from < SeekOrigin::Begin || from > SeekOrigin::End) throw ArgumentException("InvalidSeekOrigin");
    const int start = from == SeekOrigin::Begin ? 0 : from == SeekOrigin::Current ? Position32() : Length32();
    if (offset < -start) throw IOException("IO_SeekBeforeBegin");
    SetPosition(Numeric::SaturatingAdd(offset, start));
    return position;
}

void BinaryStream::SetLength(int64_t value, bool seekToBegin) {
    if (value < 0 || value > STREAM_MAX_LENGTH - origin) throw ArgumentOutOfRangeException("value");
    ExtendTo(origin + value);
    length = origin + static_cast<int>(value);
    position = seekToBegin ? origin : std::min(position, length);
}

void BinaryStream::SetLength32(int endIndex) {
    if (endIndex < origin || endIndex > std::ssize(buffer)) throw ArgumentOutOfRangeException("value");
    length = endIndex;
}

bool BinaryStream::EnsureCapacity(int64_t contentLength) {
    if (contentLength < 0 || contentLength > STREAM_MAX_LENGTH - origin) {
        throw ArgumentOutOfRangeException("length", "Specified argument was out of the range of valid values");
    }
    return GrowTo(origin + contentLength);
}

void BinaryStream::SetOriginToPosition() {
    ExtendTo(position);
    origin = position;
}

int BinaryStream::Read(std::span<uint8_t> target) {
    const auto count = static_cast<int>(std::min<int64_t>(std::ssize(target), length - position));
    if (count <= 0) return 0;
    std::copy_n(Take(count), count, target.begin());
    return count;
}

int BinaryStream::ReadByte() {
    return position < length ? *Take(1) : -1;
}

BinaryStream& BinaryStream::Write(ByteSpan bytes) {
    if (LiesIn(bytes, buffer)) {
        // Growing frees the buffer that the bytes lie in, and a copy within one buffer may overrun its own source.
        const ByteArray copy(bytes.begin(), bytes.end());
        return Write(ByteSpan(copy));
    }
    const int64_t end = position + std::ssize(bytes);
    if (end > STREAM_MAX_LENGTH) throw IOException("IO_StreamTooLong");
    ExtendTo(end);
    std::ranges::copy(bytes, buffer.begin() + position);
    position = static_cast<int>(end);
    return *this;
}

BinaryStream& BinaryStream::Write(std::string_view text) {
    if (encoding == EncodingMode::Utf8) return WriteLast(AsBytes(text));
    return WriteLast(StringExtensions::ToBytes(text, encoding));
}

ByteArray BinaryStream::ToArray(int offset, int count) const {
    if (offset != 0 && count <= 0 && offset >= Length32()) throw ArgumentOutOfRangeException("count");
    const ByteSpan bytes = BytesExtensions::Slice(Content(), offset, count > 0 ? count : -1);
    return {bytes.begin(), bytes.end()};
}

void BinaryStream::CopyFrom(Stream& source, int count) {
    position = length;
    Copy(source, *this, count > 0 ? count : INT64_MAX);
    SeekToBegin();
}

Task<> BinaryStream::CopyFromAsync(Ref<Stream> source, int count) {
    co_await SwitchToThreadPool();
    CopyFrom(*source, count);
}

void BinaryStream::WriteTo(Stream& target) const {
    target.Write(Content());
    if (target.CanSeek()) target.Seek(0);
}

void BinaryStream::Reverse() {
    std::ranges::reverse(Content());
}

int BinaryStream::IndexOf(ByteSpan value, int offset) const {
    const size_t found = AsText(Content()).find(AsText(value), static_cast<size_t>(offset));
    return value.empty() || found == std::string_view::npos ? -1 : origin + static_cast<int>(found);
}

std::string BinaryStream::ToString(EncodingMode mode) const {
    return BytesExtensions::ToString(Content(), mode);
}

std::string BinaryStream::ToString(int maxCount) const {
    return BytesExtensions::ToString(Content(), encoding, 0, std::clamp(maxCount, 0, Length32()));
}

void BinaryStream::Reset() {
    origin = length = position = 0;
    canWrite = true;
    encoding = EncodingMode::Utf8;
}

void BinaryStream::Free() {
    Reset();
    storage = ByteArray();
    buffer = {};
}

void BinaryStream::Dispose() {
    if (!InstanceProvider::IsReady() || Mode() == PoolableMode::None) {
        Free();
    } else if (canWrite && !buffer.empty() && buffer.size() <= MaxReusableCapacity) {
        InstanceProvider::Release(this);
    } else {
        InstanceProvider::Remove(this);
    }
}

const uint8_t* BinaryStream::Take(int count) {
    if (count > length - position) throw IndexOutOfRangeException();
    return buffer.data() + std::exchange(position, position + count);
}

BinaryStream& BinaryStream::WriteLast(ByteSpan bytes) {
    Write(bytes);
    length = position;
    return *this;
}

bool BinaryStream::GrowTo(int64_t endIndex) {
    if (endIndex <= std::ssize(buffer)) return false;
    if (origin > 0) throw ApplicationException("BufferStream is not expandable!");

    const int64_t needed = std::max<int64_t>(endIndex, 256);
    const int64_t roomy = (needed + static_cast<int64_t>(static_cast<float>(needed) / 100 * 20)) / 8 * 8;
    ByteArray larger(static_cast<size_t>(std::min<int64_t>(roomy, STREAM_MAX_LENGTH)));
    std::copy_n(buffer.begin(), length, larger.begin());
    storage = std::move(larger);
    buffer = storage;
    return true;
}

void BinaryStream::ExtendTo(int64_t endIndex) {
    if (endIndex <= length) return;
    GrowTo(endIndex);
    std::fill(buffer.begin() + length, buffer.begin() + endIndex, 0);  // A pooled buffer holds an earlier user's bytes.
    length = static_cast<int>(endIndex);
}

}  // namespace Quorvel
