#include "runtime/JsonValue.h"

#include <charconv>
#include <cmath>

#include "runtime/JsonText.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

using NumberBuffer = std::array<char, 32>;

template <class Number>
std::string_view Shortest(Number value, NumberBuffer& buffer) {
    return {buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr};
}

double WithSameDigits(float value) {
    NumberBuffer buffer;
    const std::string_view digits = Shortest(value, buffer);
    double wide = value;
    std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    // Rounding twice can, very rarely, miss the float.
    return std::abs(wide) < 1e38 && static_cast<float>(wide) != value ? value : wide;
}

template <class T, class Variant>
auto& Expect(Variant& data, const JsonValue& value, std::string_view expected) {
    if (auto* held = std::get_if<T>(&data)) return *held;
    throw InvalidCastException("Expected " + std::string(expected) + " but found " + std::string(value.KindName()) +
                               ".");
}

}  // namespace

class JsonPrinter {
public:
    JsonPrinter(std::string& output, Formatting formatting, size_t depth = 0)
        : Output(output), isIndented(formatting == Formatting::Indented), depth(depth) {}

    void Print(const JsonValue& value) {
        std::visit([this](const auto& held) { Write(held); }, value.data);
    }

    void Write(std::string_view text) {
        Output += '"';
        for (size_t position = 0; position < text.size();) {
            // Runs of plain characters go at once.
            const size_t start = position;
            while (position < text.size() && IsPlain(text[position])) ++position;
            Output.append(text, start, position - start);
            if (position == text.size()) break;
            if (static_cast<uint8_t>(text[position]) < 0x80) {
                WriteAscii(text[position++]);
            } else {
                // Broken UTF-8 becomes the replacement character, so that the text can be read back.
                Text::AppendCodePoint(Output, Text::NextCodePoint(text, position));
            }
        }
        Output += '"';
    }

    std::string& Output;

private:
    static bool IsPlain(char c) {
        const auto byte = static_cast<uint8_t>(c);
        return byte >= ' ' && byte < 0x80 && c != '"' && c != '\\';
    }

    void Write(std::monostate) { Output += "null"; }
    void Write(bool value) { Output += value ? "true" : "false"; }
    void Write(int64_t value) { Output += Shortest(value, buffer); }
    void Write(uint64_t value) { Output += Shortest(value, buffer); }

    void Write(double value) {
        if (std::isnan(value)) return Write(std::string_view("NaN"));
        if (std::isinf(value)) return Write(std::string_view(value > 0 ? "Infinity" : "-Infinity"));
        const std::string_view digits = Shortest(value, buffer);
        Output += digits;
        if (digits.find_first_of(".e") == std::string_view::npos) Output += ".0";
    }

    void Write(const std::string& text) { Write(std::string_view(text)); }

    void WriteAscii(char c) {
        constexpr std::string_view Special = "\"\\\b\f\n\r\t";
        constexpr std::string_view Escaped = "\"\\bfnrt";
        if (c >= ' ' && c != '"' && c != '\\') {
            Output += c;
        } else if (const size_t index = Special.find(c); index != std::string_view::npos) {
            Output += {'\\', Escaped[index]};
        } else {
            Output += {'\\', 'u', '0', '0', "01"[c >> 4], "0123456789abcdef"[c & 15]};
        }
    }

    void Write(const JsonValue::Array& items) { WriteAll('[', items, ']'); }
    void Write(const JsonValue::Members& members) { WriteAll('{', members, '}'); }

    void WriteItem(const JsonValue& item) { Print(item); }
    void WriteItem(const JsonMember& member) {
        Write(member.Key);
        Output += isIndented ? ": " : ":";
        Print(member.Value);
    }

    template <class Items>
    void WriteAll(char open, const Items& items, char close) {
        Output += open;
        ++depth;
        for (const auto& item : items) {
            if (&item != items.data()) Output += ',';
            BreakLine();
            WriteItem(item);
        }
        --depth;
        if (!items.empty()) BreakLine();
        Output += close;
    }

    void BreakLine() {
        if (isIndented) Output.append(1, '\n').append(depth * 2, ' ');
    }

    bool isIndented;
    size_t depth = 0;
    NumberBuffer buffer;
};

JsonException::JsonException(const std::string& problem, std::string path, std::exception_ptr inner,
                             std::source_location site)
    : Exception(problem + " Path '" + path + "'.", std::move(inner), site), Path(std::move(path)) {}

JsonValue::JsonValue() = default;
JsonValue::JsonValue(bool value) : data(value) {}
JsonValue::JsonValue(int64_t value) : data(value) {}
JsonValue::JsonValue(uint64_t value) : data(value) {
    if (std::in_range<int64_t>(value)) data = static_cast<int64_t>(value);
}
JsonValue::JsonValue(float value) : data(WithSameDigits(value)) {}
JsonValue::JsonValue(double value) : data(value) {}
JsonValue::JsonValue(std::string value) : data(std::move(value)) {}
JsonValue::JsonValue(Array items) : data(std::move(items)) {}
JsonValue::JsonValue(Members members) : data(std::move(members)) {}
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

// The other value may be a part of this one, so it is taken out first.
JsonValue& JsonValue::operator=(const JsonValue& other) {
    return *this = JsonValue(other);
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    auto taken = std::move(other.data);
    data = std::move(taken);
    return *this;
}

JsonValue JsonValue::NewArray() {
    return JsonValue(Array());
}
JsonValue JsonValue::NewObject() {
    return JsonValue(Members());
}

std::string JsonValue::ToString(Formatting formatting) const {
    std::string text;
    Detail::AppendJson(text, *this, formatting, 0);
    return text;
}

void Detail::AppendJson(std::string& output, const JsonValue& value, Formatting formatting, size_t depth) {
    JsonPrinter(output, formatting, depth).Print(value);
}

void Detail::AppendJsonString(std::string& output, std::string_view text) {
    JsonPrinter(output, Formatting::None).Write(text);
}

std::string_view JsonValue::KindName() const {
    constexpr std::string_view Names[] = {"null",     "a boolean", "an integer", "an integer",
                                          "a number", "a text",    "an array",   "an object"};
    return Names[data.index()];
}

bool JsonValue::AsBool() const {
    return Expect<bool>(data, *this, "a boolean");
}
int64_t JsonValue::AsInteger() const {
    if (std::holds_alternative<uint64_t>(data)) throw OverflowException();
    return Expect<int64_t>(data, *this, "an integer");
}
__int128_t JsonValue::AsWideInteger() const {
    if (const auto* large = std::get_if<uint64_t>(&data)) return *large;
    return AsInteger();
}
double JsonValue::AsNumber() const {
    return IsInteger() ? static_cast<double>(AsWideInteger()) : Expect<double>(data, *this, "a number");
}
const std::string& JsonValue::AsString() const {
    return Expect<std::string>(data, *this, "a text");
}
const JsonValue::Array& JsonValue::AsArray() const {
    return Expect<Array>(data, *this, "an array");
}
JsonValue::Array& JsonValue::AsArray() {
    return Expect<Array>(data, *this, "an array");
}
const JsonValue::Members& JsonValue::AsObject() const {
    return Expect<Members>(data, *this, "an object");
}
JsonValue::Members& JsonValue::AsObject() {
    return Expect<Members>(data, *this, "an object");
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const JsonMember& member : AsObject()) {
        if (member.Key == key) return &member.Value;
    }
    return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    static const JsonValue null;
    const JsonValue* member = Find(key);
    return member ? *member : null;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    if (IsNull()) data = Members();
    if (const JsonValue* member = Find(key)) {
        *const_cast<JsonValue*>(member) = std::move(value);
    } else {
        AsObject().push_back({std::string(key), std::move(value)});
    }
    return *this;
}

JsonValue& JsonValue::Add(JsonValue item) {
    if (IsNull()) data = Array();
    AsArray().push_back(std::move(item));
    return *this;
}

bool JsonValue::operator==(const JsonValue& other) const {
    return data == other.data;
}

void JsonValue::Describe(TypeBuilder<JsonValue> type) {
    type.Scalar();
}

}  // namespace Quorvel
