// A fragment of JSON held as unparsed text, so that a payload can pass through code that does not know its shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/Encoding.h"

namespace Quorvel {

enum class UnknownTypes { None, String, Bytes };

class Unknown {
public:
    /// No text.
    static const Unknown Null;
    /// The empty text.
    static const Unknown Empty;
    /// "{}".
    static const Unknown Void;

    constexpr Unknown() = default;
    explicit Unknown(std::optional<std::string> json) : type(UnknownTypes::String), value(std::move(json)) {}
    /// Takes the bytes as UTF-8.
    explicit Unknown(ByteSpan bytes) : Unknown(std::string(AsText(bytes))) {}

    /// Both have a text, and the texts are equal but for case.
    static bool Equals(const Unknown& a, const Unknown& b);

    UnknownTypes Type() const { return type; }
    const std::optional<std::string>& Value() const { return value; }
    /// In UTF-16 units.
    int Length() const;
    bool IsEmpty() const { return !value || value->empty(); }

    void Dispose() { value.reset(); }
    /// Changes this value, and returns a copy of it.
    Unknown Replace(std::string_view oldValue, std::string_view newValue);

    std::string ToString() const { return value.value_or(""); }
    std::string ToStringOr(std::string_view defaultValue) const {
        return IsEmpty() ? std::string(defaultValue) : *value;
    }
    /// A JSON string loses its quotes, though not its escapes; any other fragment is given whole.
    std::string ToBodyString() const;
    std::optional<ByteArray> ToBytes() const;

    bool operator==(const Unknown& other) const { return value == other.value; }

private:
    UnknownTypes type = UnknownTypes::None;
    std::optional<std::string> value;
};

}  // namespace Quorvel

template <>
struct std::hash<Quorvel::Unknown> {
    size_t operator()(const Quorvel::Unknown& fragment) const {
        return std::hash<std::optional<std::string>>()(fragment.Value());
    }
};
