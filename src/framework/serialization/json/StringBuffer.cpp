#include "framework/serialization/json/StringBuffer.h"

#include <algorithm>

#include "framework/io/BinaryStream.h"

namespace Quorvel {
namespace {

SimpleObjectPool<StringBuffer>& Pool() {
    static SimpleObjectPool<StringBuffer> pool([] { return Make<StringBuffer>(); },
                                               [](StringBuffer& buffer) {
                                                   if (buffer.Capacity() > StringBuffer::MaxReusableCapacity)
                                                       return false;
                                                   buffer.Reset();
                                                   return true;
                                               });
    return pool;
}

}  // namespace

Ref<StringBuffer> StringBuffer::Get() {
    const Ref<StringBuffer> buffer = Pool().Get();
    buffer->SetMode(PoolableMode::Used);
    return buffer;
}

void StringBuffer::Dispose() {
    if (mode == PoolableMode::None) return;
    mode = PoolableMode::None;
    Pool().Return(Ref<StringBuffer>(this));
}

std::string StringBuffer::RestString() const {
    return position < Length() ? text.substr(static_cast<size_t>(position)) : std::string();
}

void StringBuffer::Set(std::string_view value) {
    Clear();
    Append(value);
}

void StringBuffer::Set(const BinaryStream* stream) {
    Clear();
    if (!stream || stream->Length32() == 0) return;
    const auto content =
        stream->Content().subspan(static_cast<size_t>(std::min(stream->Position32(), stream->Length32())));
    Append(AsText(content));
}

void StringBuffer::Set(ByteSpan bytes, int offset, int count) {
    Clear();
    if (bytes.empty() || count <= 0) return;
    EnsureSize(count);
    Append(AsText(bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(count))));
}

void StringBuffer::EnsureSize(int required) {
    if (required < Capacity()) return;
    text.reserve(static_cast<size_t>(required + std::max(256, required / 10)));
}

std::optional<std::string> StringBuffer::Read(int count) {
    if (count < 0 || position + count > Length()) return std::nullopt;
    std::string part = text.substr(static_cast<size_t>(position), static_cast<size_t>(count));
    position += count;
    return part;
}

std::string StringBuffer::ToString(bool clear) {
    std::string result = text;
    if (clear) Clear();
    return result;
}

ByteArray StringBuffer::ToBytes(bool clear) {
    ByteArray bytes = ToByteArray(text);
    if (clear) Clear();
    return bytes;
}

Unknown StringBuffer::ToUnknown(bool clear) {
    Unknown json(text);
    if (clear) Clear();
    return json;
}

BinaryStream& StringBuffer::ToStream(BinaryStream& stream) const {
    stream.EnsureCapacity(stream.Position() + Length());
    stream.Write(AsBytes(text));
    stream.SetLength(stream.Position());
    stream.SeekToBegin();
    return stream;
}

}  // namespace Quorvel
