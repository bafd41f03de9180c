// Small values of the framework's vocabulary: named values, a versioned block of bytes, and the lack of a value.
// Each OnSerialize serves writing and reading alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Encoding.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {

/// A named text, such as a detail attached to an error.
struct Item {
    Item() = default;
    /// Keeps the text form of any value.
    template <class T>
    Item(std::string name, const T& value) : Name(std::move(name)), Value(ToText(value)) {}

    /// By value alone, ascending.
    int CompareTo(const Item& other) const { return Value.compare(other.Value); }
    bool operator==(const Item&) const = default;

    void OnSerialize(auto& serializer) {
        serializer.String("name", Name);
        serializer.String("value", Value);
    }

    std::string Name;
    std::string Value;
};

/// A named number or entity.
template <class T>
struct TypedItem {
    /// By value alone, the largest first.
    int CompareTo(const TypedItem& other) const { return (Value < other.Value) - (other.Value < Value); }
    bool operator==(const TypedItem&) const = default;

    void OnSerialize(auto& serializer) {
        serializer.String("name", Name);
        if constexpr (std::same_as<T, int32_t>) {
            serializer.Int32("value", Value);
        } else if constexpr (std::same_as<T, int64_t>) {
            serializer.Int64("value", Value);
        } else {
            serializer.Entity("value", Value);
        }
    }

    std::string Name;
    T Value{};
};

using Item32 = TypedItem<int32_t>;
using Item64 = TypedItem<int64_t>;

struct Binary {
    static const Binary Empty;

    /// -1 when there is no block.
    int Length() const { return Value ? static_cast<int>(Value->size()) : -1; }

    void OnSerialize(auto& serializer) {
        serializer.Int32("version", Version);
        serializer.Bytes("value", Value);
    }

    std::optional<ByteArray> Value;
    int32_t Version = 0;
};

inline const Binary Binary::Empty{};

/// Stands in where a template needs a type and there is nothing to carry.
struct None {
    bool operator==(const None&) const = default;
    std::string ToString() const { return "None"; }
    void OnSerialize(auto&) {}
};

/// Describes a type or a member, in one or more lines.
struct DescriptionAttribute {
    explicit DescriptionAttribute(std::string line) : Lines{std::move(line)} {}
    explicit DescriptionAttribute(std::vector<std::string> lines) : Lines(std::move(lines)) {}

    std::string GetDescription(std::string_view newLineSeparator) const { return Text::Join(newLineSeparator, Lines); }

    std::vector<std::string> Lines;
};

}  // namespace Quorvel
