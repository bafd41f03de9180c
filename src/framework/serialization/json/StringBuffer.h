// A growable run of characters with a read cursor: the JSON writer fills one and the reader walks one. Buffers are
// pooled, so a buffer from Get is empty but keeps the room of its last use; Dispose gives it back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/Unknown.h"
#include "framework/core/pooling/Poolable.h"

namespace Quorvel {

class BinaryStream;

class StringBuffer final : public virtual IPoolable {
public:
    /// A buffer that has grown beyond this many characters is not pooled again.
    static constexpr int MaxReusableCapacity = 0x100000;

    StringBuffer() = default;
    explicit StringBuffer(int capacity) { text.reserve(static_cast<size_t>(capacity)); }

    /// An empty buffer from the pool.
    static Ref<StringBuffer> Get();

    int Position() const { return position; }
    void SetPosition(int value) { position = value; }
    int Length() const { return static_cast<int>(text.size()); }
    int32_t Capacity() const override { return static_cast<int32_t>(text.capacity()); }
    char operator[](int index) const { return text[static_cast<size_t>(index)]; }
    /// From the cursor to the end.
    std::string RestString() const;
    const std::string& Text() const { return text; }

    // Each empties the buffer first.
    void Set(std::string_view value);
    /// From the stream's position to its end.
    void Set(const BinaryStream* stream);
    void Set(ByteSpan bytes, int offset, int count);

    void Append(char character) {
        EnsureSize(Length() + 1);
        text.push_back(character);
    }
    void Append(std::string_view value) {
        if (value.empty()) return;
        EnsureSize(Length() + static_cast<int>(value.size()));
        text.append(value);
    }
    /// Grows the room to the required length plus a tenth of it, and at least 256 more.
    void EnsureSize(int required);

    /// The character at the cursor, or -1 at the end.
    int Peek() const {
        return position < Length() ? static_cast<unsigned char>(text[static_cast<size_t>(position)]) : -1;
    }
    /// As Peek, and steps past it.
    int Read() {
        const int character = Peek();
        if (character >= 0) ++position;
        return character;
    }
    /// None when fewer remain; the cursor then stays.
    std::optional<std::string> Read(int count);
    /// The last character, or -1 when empty.
    int Previous() const { return text.empty() ? -1 : static_cast<unsigned char>(text.back()); }

    void Clear() {
        position = 0;
        text.clear();
    }
    void Reset() override { Clear(); }
    void Free() override { std::string().swap(text); }

    std::string ToString() const { return text; }
    std::string ToString(int start, int length) const {
        return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    }
    std::string ToString(bool clear);
    ByteArray ToBytes(bool clear = false);
    Unknown ToUnknown(bool clear = false);
    /// Appends the text as UTF-8 at the stream's position, ends the stream there and seeks it to its beginning.
    BinaryStream& ToStream(BinaryStream& stream) const;

    PoolableMode Mode() const override { return mode; }
    void SetMode(PoolableMode value) override { mode = value; }
    /// Back to the pool, unless it has grown too large.
    void Dispose() override;

private:
    std::string text;
    int position = 0;
    PoolableMode mode = PoolableMode::None;
};

}  // namespace Quorvel
