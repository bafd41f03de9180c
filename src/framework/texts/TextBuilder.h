// A text accumulator that can be pooled, so that formatters which run often reuse one buffer. Positions count bytes.
// Whoever takes one disposes of it, and does not use it afterwards.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/pooling/Poolable.h"
#include "runtime/Format.h"

namespace Quorvel {

class TextBuilder final : public Core::Poolable {
public:
    static constexpr int DefaultCapacity = 1024;
    /// A builder that holds more when disposed is not kept, so that one huge text does not pin its buffer.
    static constexpr int MaxReusableCapacity = 1'024'000;

    TextBuilder() { builder.reserve(DefaultCapacity); }

    /// From the pool if there is one, else new.
    static Ref<TextBuilder> Get();

    int Length() const { return static_cast<int>(builder.size()); }
    /// Cuts the text, or pads it with zero bytes.
    void SetLength(int length);
    char& operator[](int index) { return builder[Checked(index, 1)]; }

    template <class T>
    TextBuilder& Append(const T& value) {
        if constexpr (std::convertible_to<const T&, std::string_view> && !std::is_pointer_v<T>) {
            builder += value;
        } else if constexpr (std::same_as<T, char>) {
            builder += value;
        } else {
            builder += ToText(value);
        }
        return *this;
    }
    TextBuilder& Append(char value, int repeatCount);
    /// A `count` of -1 means to the end.
    TextBuilder& Append(std::string_view value, int startIndex, int count);
    TextBuilder& AppendLine(std::string_view value = {}) { return Append(value).Append('\n'); }

    template <class... Arguments>
    TextBuilder& AppendFormat(std::string_view format, const Arguments&... arguments) {
        return Append(Format(format, arguments...));
    }

    TextBuilder& Insert(int index, std::string_view value);
    TextBuilder& Insert(int index, char value) { return Insert(index, {&value, 1}); }
    TextBuilder& Remove(int startIndex, int length);
    TextBuilder& Replace(std::string_view oldValue, std::string_view newValue);
    TextBuilder& Replace(std::string_view oldValue, std::string_view newValue, int startIndex, int count);
    TextBuilder& Clear();

    // -1 when there is none.
    int IndexOf(char value) const { return static_cast<int>(builder.find(value)); }
    int IndexOfAny(std::string_view chars) const { return static_cast<int>(builder.find_first_of(chars)); }

    std::string ToString() const { return builder; }
    std::string ToString(int startIndex, int length) const;
    /// The buffer itself.
    std::string& ToStringBuilder() { return builder; }

    int32_t Capacity() const override { return static_cast<int32_t>(builder.capacity()); }
    int32_t MaxCapacity() const { return static_cast<int32_t>(std::min<size_t>(builder.max_size(), INT32_MAX)); }
    void SetCapacity(int32_t capacity) override;
    void Reset() override { Clear(); }
    void Free() override { std::string().swap(builder); }
    void Dispose() override;

private:
    /// The start of a range, once the range is known to lie inside the text.
    size_t Checked(int startIndex, int length) const;

    std::string builder;
};

}  // namespace Quorvel
