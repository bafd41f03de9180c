// A JSON document as a tree of values, for text whose shape no type describes. Members keep their order. As a field
// of a described type, it holds whatever JSON stands in its place.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

enum class Formatting { None, Indented };

/// Text that is no JSON, or JSON that does not fit its type. The message ends with the path.
class JsonException : public Exception {
public:
    JsonException(const std::string& problem, std::string path, std::exception_ptr inner = nullptr,
                  std::source_location site = std::source_location::current());

    /// Such as "Waves[2].Count"; empty at the root.
    std::string Path;
};

struct JsonMember;

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Members = std::vector<JsonMember>;

    /// Deeper nesting is refused, in reading and in writing.
    static constexpr size_t MaxDepth = 128;

    JsonValue();
    JsonValue(std::nullptr_t) : JsonValue() {}
    JsonValue(bool value);
    JsonValue(int64_t value);
    JsonValue(uint64_t value);
    template <std::integral I>
    JsonValue(I value) : JsonValue(static_cast<int64_t>(value)) {}
    /// Keeps the float's shortest digits: 0.1f is written as 0.1.
    JsonValue(float value);
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
    JsonValue(const char* value) : JsonValue(std::string(value)) {}
    explicit JsonValue(Array items);
    explicit JsonValue(Members members);
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    static JsonValue NewArray();
    static JsonValue NewObject();

    /// Accepts a byte-order mark and comments. Throws JsonException.
    static JsonValue Parse(std::string_view text);
    std::string ToString(Formatting formatting = Formatting::None) const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
    bool IsBool() const { return std::holds_alternative<bool>(data); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(data) || std::holds_alternative<uint64_t>(data); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(data); }
    bool IsString() const { return std::holds_alternative<std::string>(data); }
    bool IsArray() const { return std::holds_alternative<Array>(data); }
    bool IsObject() const { return std::holds_alternative<Members>(data); }
    /// "null", "a boolean", "a number" and so on, for messages.
    std::string_view KindName() const;

    // Each throws InvalidCastException for a value of another kind.
    bool AsBool() const;
    int64_t AsInteger() const;
    __int128_t AsWideInteger() const;
    double AsNumber() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Members& AsObject() const;
    Members& AsObject();

    /// The member of exactly this name; null when there is none or this is no object.
    const JsonValue* Find(std::string_view key) const;
    /// The member, or a JSON null.
    const JsonValue& operator[](std::string_view key) const;
    /// Replaces or appends a member; a null becomes an object first.
    JsonValue& Set(std::string_view key, JsonValue value);
    /// Appends an item; a null becomes an array first.
    JsonValue& Add(JsonValue item);

    bool operator==(const JsonValue& other) const;

    static void Describe(TypeBuilder<JsonValue> type);

private:
    friend class JsonPrinter;

    // The unsigned form is used only above the signed range.
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Members> data;
};

struct JsonMember {
    std::string Key;
    JsonValue Value;

    bool operator==(const JsonMember&) const = default;
};

}  // namespace Quorvel
