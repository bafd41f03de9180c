/*
 * Reads JSON piece by piece from a StringBuffer, converting values as callers ask for them. A
 * character taken from the buffer but not yet used waits in currentChar, where 0 means none. A
 * member name that was read but not asked for waits in currentProperty, so an absent member costs
 * nothing, but members must be asked for in document order. The Begin and Next methods walk lists,
 * objects and tables, with Enter limiting their depth. ParseValue chooses by the first character
 * and recurses through ParseList and ParseTable.
 */
#include "framework/serialization/json/JsonReader.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/core/InstanceProvider.h"
#include "framework/io/BinaryStream.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "framework/serialization/Serializer.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// 0 counts as empty so that "nothing held" and "white space held" are treated alike: both make
// RemoveEmptyChars(false) read on. The negative end mark is not empty, which stops the skipping
// loops.
bool IsEmptyChar(int character) {
    return character == 0 || character == '\r' || character == '\t' || character == '\n' || character == ' ';
}

// Other characters don't end a number: 12x is collected whole and then refused by the conversion,
// rather than read as 12.
bool IsNumberEnd(int character) {
    return character < 0 || character == '"' || character == ',' || character == ' ' || character == ']' ||
           character == '}';
}

bool IsUnknownEnd(int character) {
    return character < 0 || character == '}' || character == ']' || character == ',' || character == ' ';
}

// The end of input has no character to quote, so messages show an empty text for it.
std::string CharText(int character) {
    return character < 0 ? std::string() : std::string(1, static_cast<char>(character));
}

// The result is a view into the argument and must not outlive it. White space is tested byte by
// byte.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Text::IsWhiteSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && Text::IsWhiteSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Quotes at most 64 bytes of the input, so that a huge value can't blow up the message.
[[noreturn]] void ThrowNumberFormat(std::string_view text) {
    throw FormatException("The input string '" + std::string(text.substr(0, 64)) + "' was not in a correct format.");
}

}  // namespace

JsonReader::JsonReader(Serializer& parent, std::string_view text) {
    Open(parent);
    reader->Set(text);
}

JsonReader::JsonReader(Serializer& parent, ByteSpan bytes, int offset, int count) {
    Open(parent);
    // A count of zero or less means the rest of the bytes: 100 bytes with offset 20 give 80.
    if (count <= 0) count = static_cast<int>(bytes.size()) - offset;
    reader->Set(bytes, offset, count);
}

JsonReader::JsonReader(Serializer& parent, const BinaryStream* stream) {
    Open(parent);
    reader->Set(stream);
}

void JsonReader::Open(Serializer& parent) {
    parrent = &parent;
    reader = StringBuffer::Get();
}

// Version and Options can still be asked after Dispose, when there is no parent: they then give 0
// and null.
int32_t JsonReader::Version() const {
    return parrent ? parrent->Version() : 0;
}

const SerializationOptions* JsonReader::Options() const {
    return parrent ? parrent->Options() : nullptr;
}

// A second call finds no buffer and does no harm, but the reading methods use reader unchecked, so
// none of them may follow.
void JsonReader::Dispose() {
    parrent = nullptr;
    if (reader) reader->Dispose();
    reader = nullptr;
    buffer.clear();
    currentProperty.reset();
    lastProperty.reset();
    currentChar = 0;
}

// Throws on every path, and callers rely on it: the code after a call assumes that the checked
// condition holds. The reader passes itself along for the exception to be built from.
void JsonReader::Fail(const TypeInfo* type, std::string_view method, std::optional<std::string_view> property,
                      std::string message) const {
    throw SerializationException::Create(*this, type, method, property, std::move(message));
}

std::string JsonReader::CurrentText() const {
    return CharText(currentChar);
}

// Counts the new level before comparing, so exactly MaxDepth levels are allowed. ParseValue
// recurses for each nested list and table, and this limit is what bounds the stack on hostile or
// broken input.
void JsonReader::Enter(const TypeInfo* type, std::string_view method) {
    if (++depth > static_cast<int>(JsonValue::MaxDepth)) {
        Fail(type, method, std::nullopt, "The document is nested too deeply.");
    }
}

// At the end of input currentChar keeps its old value, so the result must be checked before the
// character is used.
bool JsonReader::MoveNext() {
    const int character = reader->Read();
    if (character < 0) return false;
    currentChar = character;
    return true;
}

// Puts the held character back, so that methods which peek at the buffer see it. This works only
// while the held character is the last one read, as the position goes back by exactly one. Held
// white space is not put back, since skipping it again would change nothing.
void JsonReader::UnreadCurrent() {
    if (currentChar == 0 || IsEmptyChar(currentChar)) return;
    reader->SetPosition(reader->Position() - 1);
    currentChar = 0;
}

// With next set, skips the white space ahead in the buffer and leaves the first other character
// unread; the held character is dropped if anything was skipped or the input has ended. Without
// it, reads on until currentChar itself holds something other than white space, and a character
// held already stays as it is.
void JsonReader::RemoveEmptyChars(bool next) {
    if (next) {
        bool consumed = false;
        while (IsEmptyChar(PeekNext())) {
            reader->Read();
            consumed = true;
        }
        if (consumed || PeekNext() < 0) currentChar = 0;
        return;
    }
    while (IsEmptyChar(currentChar) && MoveNext()) {
    }
}

// Skips white space but only looks at the character after it, which stays in the buffer for a
// later Read or Move.
bool JsonReader::IsNextChar(char character) {
    RemoveEmptyChars(true);
    return PeekNext() == static_cast<unsigned char>(character);
}

// Consumes the character only if it matches. Otherwise it stays in currentChar, where CurrentText
// finds it for the error message.
bool JsonReader::Move(char character) {
    RemoveEmptyChars(false);
    if (currentChar != static_cast<unsigned char>(character)) return false;
    currentChar = 0;
    return true;
}

void JsonReader::MoveClose(char character) {
    RemoveEmptyChars(false);
    if (currentChar != static_cast<unsigned char>(character)) {
        Fail(nullptr, "MoveClose", std::nullopt,
             Format("Unexpected character '{0}', required is '{1}'.", CurrentText(), CharText(character)));
    }
    currentChar = 0;
}

// Only the input is lowered, so the literal must be given in lower case. A differing character
// sets the position back to where it was before the white space, and the caller may try something
// else.
bool JsonReader::MatchValue(std::string_view literal) {
    const int start = reader->Position();
    RemoveEmptyChars(true);
    for (const char expected : literal) {
        if (!MoveNext()) break;
        if (Text::ToLower(static_cast<char32_t>(currentChar)) != static_cast<char32_t>(expected)) {
            reader->SetPosition(start);
            currentChar = 0;
            return false;
        }
    }
    currentChar = 0;
    return true;
}

// Expects nothing in currentChar, as it looks only at the buffer. The first letter decides: after
// n or u no other value is possible, so a mismatch there is an error and not a plain false.
bool JsonReader::ParseNullOrUndefined() {
    RemoveEmptyChars(true);
    const int next = PeekNext();
    if (next == 'n' || next == 'N') {
        if (!MatchValue("null"))
            Fail(&TypeOf<Unknown>(), "ParseNullOrUndefined", std::nullopt, "Error parsing 'null' value.");
        return true;
    }
    if (next == 'u' || next == 'U') {
        if (!MatchValue("undefined")) {
            Fail(&TypeOf<Unknown>(), "ParseNullOrUndefined", std::nullopt, "Error parsing 'undefined' value.");
        }
        return true;
    }
    return false;
}

bool JsonReader::ParseBoolean() {
    UnreadCurrent();
    RemoveEmptyChars(true);
    const int next = PeekNext();
    const bool isTrue = next == 't' || next == 'T';
    // Whatever doesn't start with t is compared with "false", so a value such as 1 fails here
    // instead of being taken for a boolean.
    if (!MatchValue(isTrue ? "true" : "false")) {
        Fail(&TypeOf<Unknown>(), "ParseBoolean", std::nullopt, "Error parsing 'true/false' value.");
    }
    return isTrue;
}

// Collects the characters without checking them; ParseInteger and ParseFloating do that. A quoted
// number yields an empty text, because the quote ends it at once, and both conversions refuse an
// empty text.
std::string JsonReader::ParseNumber() {
    buffer.clear();
    // An earlier step may have read the first digit or the sign already, and it would be lost
    // otherwise.
    if (currentChar != 0 && !IsEmptyChar(currentChar)) buffer += static_cast<char>(currentChar);
    while (true) {
        RemoveEmptyChars(true);
        const int next = PeekNext();
        if (IsNumberEnd(next)) break;
        buffer += static_cast<char>(reader->Read());
    }
    currentChar = 0;
    std::string number;
    number.swap(buffer);
    return number;
}

// Gives none for null or undefined. With property set, a missing opening quote also gives none
// instead of failing, and the colon after the name is consumed, so that the position is at the
// member's value.
std::optional<std::string> JsonReader::ParseString(bool property) {
    // The null check peeks into the buffer and would look past a held character, so it runs only
    // when none is held.
    if (currentChar == 0 && ParseNullOrUndefined()) return std::nullopt;
    RemoveEmptyChars(false);
    if (currentChar != '"') {
        if (property) return std::nullopt;
        Fail(nullptr, "ParseString", std::nullopt,
             Format("Unexpected start delimiter '{0}' (acceptable is '\"')!", CurrentText()));
    }
    currentChar = 0;
    buffer.clear();
    char32_t highSurrogate = 0;
    const auto appendUnit = [&](char32_t unit) {
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate) {
            Text::AppendCodePoint(buffer, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate = 0;
            return;
        }
        // The waiting half got no partner, so the replacement character takes its place before the
        // new unit is handled.
        if (highSurrogate) Text::AppendCodePoint(buffer, 0xFFFD);
        highSurrogate = 0;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate = unit;
        } else {
            Text::AppendCodePoint(buffer, unit);
        }
    };
    const auto flushSurrogate = [&] {
        if (highSurrogate) Text::AppendCodePoint(buffer, 0xFFFD);
        highSurrogate = 0;
    };

    while (true) {
        if (!MoveNext()) {
            Fail(nullptr, "ParseString", std::nullopt,
                 Format("Unexpected termination delimiter '{0}' (acceptable is '\"')!", CurrentText()));
        }
        const int character = currentChar;
        // Raw control characters are dropped, so a line break inside a quoted text vanishes.
        // Escaped ones are kept.
        if (character < 0x20) continue;
        if (character == '"') break;
        if (character != '\\') {
            flushSurrogate();
            buffer += static_cast<char>(character);
            continue;
        }
        if (!MoveNext()) {
            Fail(nullptr, "ParseString", std::nullopt,
                 Format("Unexpected delimiter '{0}' (acceptable is '\\\\')!", CurrentText()));
        }
        const int escaped = currentChar;
        if (escaped == 'u' || escaped == 'U') {
            const int at = reader->Position();
            const std::optional<std::string> digits = reader->Read(4);
            if (!digits) {
                // The log gets up to ten characters, starting five before the missing digits; both
                // bounds are clamped to the text.
                const int from = std::max(0, at - 5);
                Log::Warning(reader->ToString(from, std::min(10, reader->Length() - from)), "UnicodeValueIsEmpty", {},
                             {"ParseString", "Runtime/Serialization/Json/JsonReader"});
                ThrowNumberFormat(reader->RestString());
            }
            const std::string_view hex = Trimmed(*digits);
            uint32_t unit = 0;
            const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), unit, 16);
            // from_chars stops at the first character that is no hex digit and still reports
            // success, so the end is compared too: 12G4 would otherwise pass as 0x12.
            if (hex.empty() || error != std::errc() || end != hex.data() + hex.size()) ThrowNumberFormat(*digits);
            // A control character that the writer escaped comes back as itself, so that no text loses it.
            if (unit >= 0x20) {
                appendUnit(unit);
            } else {
                flushSurrogate();
                buffer += static_cast<char>(unit);
            }
            continue;
        }
        flushSurrogate();
        switch (escaped) {
            case 'b': buffer += '\b'; break;
            case 'f': buffer += '\f'; break;
            case 'n': buffer += '\n'; break;
            case 'r': buffer += '\r'; break;
            case 't': buffer += '\t'; break;
            default:
                // Quote, backslash and slash stand for themselves here, and so does a letter with
                // no meaning of its own: \q gives q.
                if (escaped >= 0x20) buffer += static_cast<char>(escaped);
                break;
        }
    }
    flushSurrogate();
    currentChar = 0;
    std::string text;
    text.swap(buffer);
    if (property) {
        // Move skips white space, so a gap between name and colon is accepted. lastProperty is set
        // only after the colon has proved the text to be a name.
        if (!Move(':')) {
            Fail(nullptr, "ParseString", std::nullopt,
                 "Unterminated property string '" + text + "' (acceptable is ':')");
        }
        lastProperty = text;
    }
    return text;
}

// Copies the value as JSON text without interpreting it: strings keep their quotes and escapes.
// Only null and undefined become Unknown::Empty.
Unknown JsonReader::ParseUnknown() {
    UnreadCurrent();
    if (ParseNullOrUndefined()) return Unknown::Empty;
    RemoveEmptyChars(true);
    buffer.clear();
    const int next = PeekNext();
    const auto unterminated = [&](bool inString) {
        Fail(&TypeOf<Unknown>(), "ParseUnknown", std::nullopt,
             "Unterminated value '" + buffer + (inString ? "' in parse as string!" : "' in parse as object or array!"));
    };
    const auto copyString = [&](bool alone) {
        // The opening quote is in the buffer already.
        while (true) {
            const int character = reader->Read();
            if (character < 0) unterminated(alone);
            // The character after a backslash is copied along with it, so an escaped quote can't
            // end the string.
            if (character == '\\') {
                buffer += static_cast<char>(character);
                const int escaped = reader->Read();
                if (escaped < 0) unterminated(alone);
                buffer += static_cast<char>(escaped);
                continue;
            }
            if (character < 0x20) continue;
            buffer += static_cast<char>(character);
            if (character == '"') return;
        }
    };

    if (next == '"') {
        buffer += static_cast<char>(reader->Read());
        copyString(true);
    } else if (next == '[' || next == '{') {
        // Only brackets of the outer kind are counted: in [{"a":[1]}] the depth goes 1, 2, 1, 0
        // and the last ] ends the value. The local depth hides the member of that name, and as
        // this is a loop, nesting uses no stack.
        const int open = next;
        const int close = open == '[' ? ']' : '}';
        int depth = 0;
        while (true) {
            const int character = reader->Read();
            if (character < 0) break;
            buffer += static_cast<char>(character);
            if (character == '"') {
                // Strings are copied on their own, so that a bracket inside one is not counted.
                copyString(false);
            } else if (character == open) {
                ++depth;
            } else if (character == close && --depth == 0) {
                break;
            }
        }
    } else if (next == 't' || next == 'f') {
        const std::string_view literal = next == 't' ? "true" : "false";
        if (!MatchValue(literal)) {
            Fail(nullptr, "ParseUnknown", std::nullopt,
                 next == 't' ? "Error parsing 'true'." : "Error parsing 'false'.");
        }
        // MatchValue ignores case after the first letter, so the copy takes the literal and not
        // the characters read.
        buffer = literal;
    } else {
        while (!IsUnknownEnd(PeekNext())) buffer += static_cast<char>(reader->Read());
    }
    currentChar = 0;
    Unknown value(std::optional<std::string>(std::move(buffer)));
    // The move leaves the buffer in an unspecified state, so it is emptied for the next use.
    buffer.clear();
    return value;
}

// Null, an empty text and a text that is no date all become MinValue without an error. A value
// that is no string still fails in ParseString.
DateTime JsonReader::ParseDateTime() {
    UnreadCurrent();
    const std::optional<std::string> text = ParseString();
    if (!text || text->empty()) return DateTime::MinValue;
    return DateTime::TryParse(*text).value_or(DateTime::MinValue);
}

// Falls back to Zero where ParseDateTime uses MinValue. The result always has a value, so none
// from ReadTimeSpan means that the member is absent.
std::optional<TimeSpan> JsonReader::ParseTimeSpan() {
    UnreadCurrent();
    const std::optional<std::string> text = ParseString();
    if (!text || text->empty()) return TimeSpan::Zero;
    return TimeSpan::TryParse(*text).value_or(TimeSpan::Zero);
}

// On a match the position is at the value. Otherwise the name stays in currentProperty for the
// next call: with {"b":1}, asking for a reads the name b and returns false, then asking for b
// succeeds without reading. Seeking back instead leaves the document as if the name had not been
// looked at.
bool JsonReader::ParseProperty(std::string_view name, bool seekBackIfNameNotEquals) {
    const int start = reader->Position();
    bool readNow = false;
    if (!currentProperty) {
        // A closing bracket means that no member is left, so it stays unread for whoever closes
        // the object.
        if (IsNextChar(']') || IsNextChar('}')) return false;
        if (IsNextChar(',')) reader->Read();
        currentChar = 0;
        currentProperty = ParseString(true);
        currentChar = 0;
        readNow = true;
        if (!currentProperty) {
            if (seekBackIfNameNotEquals) reader->SetPosition(start);
            return false;
        }
    }
    if (Text::EqualsIgnoreCase(name, *currentProperty)) {
        currentProperty.reset();
        return true;
    }
    if (seekBackIfNameNotEquals) {
        reader->SetPosition(start);
        // A name read by this call will be read again from start, so it is forgotten. One that was
        // pending before lies ahead of start and must be kept.
        if (readNow) currentProperty.reset();
    }
    return false;
}

// Finds the id only as the next member, and then consumes it, so that it doesn't turn up as an
// entry; the opening brace must have been read. With roollback the call starts before the brace
// and is a pure look ahead: position and held character are restored whatever was found.
std::optional<Suid> JsonReader::ReadSuid(bool roollback) {
    const auto lookUp = [this]() -> std::optional<Suid> {
        if (!ParseProperty("$id", true)) return std::nullopt;
        const std::optional<std::string> text = ParseString();
        if (!text || text->empty()) return std::nullopt;
        return Suid(*text);
    };
    if (!roollback) return lookUp();

    const int start = reader->Position();
    const int current = currentChar;
    RemoveEmptyChars(false);
    std::optional<Suid> suid;
    if (currentChar == '{') {
        currentChar = 0;
        suid = lookUp();
    }
    reader->SetPosition(start);
    currentChar = current;
    return suid;
}

// None stands both for an absent member and for a null value; the caller can't tell them apart.
std::optional<std::string> JsonReader::ReadString(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    return ParseString();
}

// Accepts one sign and decimal digits, with white space around them. The value is built in 128
// bits, so that one range check serves both signed and unsigned types: for int8_t, -128 passes and
// 128 throws.
template <class T>
T JsonReader::ParseInteger(const std::string& text) const {
    std::string_view digits = Trimmed(text);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') ThrowNumberFormat(text);
    unsigned __int128 magnitude = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') ThrowNumberFormat(text);
        magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
        // Stops before a long row of digits could overflow the 128 bits. The magnitude stays above
        // the bound, so the check below still throws.
        if (magnitude > (static_cast<unsigned __int128>(1) << 64)) break;
    }
    const __int128 value = negative ? -static_cast<__int128>(magnitude) : static_cast<__int128>(magnitude);
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max() ||
        magnitude > (static_cast<unsigned __int128>(1) << 64)) {
        throw OverflowException("Value was either too large or too small for " + TypeOf<T>().Name() + ".");
    }
    return static_cast<T>(value);
}

// The template's body is visible only in this file, so each type used elsewhere needs its line
// here, or the program won't link.
template int64_t JsonReader::ParseInteger<int64_t>(const std::string&) const;
template uint64_t JsonReader::ParseInteger<uint64_t>(const std::string&) const;
template int32_t JsonReader::ParseInteger<int32_t>(const std::string&) const;
template uint32_t JsonReader::ParseInteger<uint32_t>(const std::string&) const;
template int16_t JsonReader::ParseInteger<int16_t>(const std::string&) const;
template uint16_t JsonReader::ParseInteger<uint16_t>(const std::string&) const;
template uint8_t JsonReader::ParseInteger<uint8_t>(const std::string&) const;
template int8_t JsonReader::ParseInteger<int8_t>(const std::string&) const;

namespace {

/// Whether a number that the conversion found out of range is too large, rather than too small to tell from zero.
bool IsOverflow(std::string_view number) {
    // The fixed locale keeps the dot as decimal sign whatever locale the process uses. It is
    // created once and kept for the life of the process.
    static const locale_t invariant = newlocale(LC_ALL_MASK, "C", nullptr);
    return std::isinf(strtod_l(std::string(number).c_str(), nullptr, invariant));
}

}  // namespace

double JsonReader::ParseFloating(const std::string& text) const {
    const std::string_view number = Trimmed(text);
    if (number == "Infinity") return std::numeric_limits<double>::infinity();
    if (number == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (number == "NaN") return std::numeric_limits<double>::quiet_NaN();
    std::string_view digits = number;
    // from_chars accepts no leading plus, so one is removed here. A second one, as in ++5, is
    // refused below.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size() || digits.front() == '+' ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        ThrowNumberFormat(text);
    }
    // Out of range, the conversion leaves the value alone: the text alone tells an overflow (1e400) from a number too
    // small to tell from zero (1e-400).
    if (error == std::errc::result_out_of_range && IsOverflow(digits)) {
        throw OverflowException("Value was either too large or too small for a Double.");
    }
    // For a number too small to tell from zero this is the starting value, 0.
    return value;
}

std::optional<double> JsonReader::ReadDouble(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    return ParseFloating(ParseNumber());
}

std::optional<float> JsonReader::ReadSingle(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    const double value = ParseFloating(ParseNumber());
    // A finite number such as 1e39 would not fit a float, so it is refused. Infinity and NaN were
    // written as such and pass.
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) {
        throw OverflowException("Value was either too large or too small for a Single.");
    }
    return static_cast<float>(value);
}

// Each generated method gives none only for an absent member. A null value is an error, because
// ParseNumber returns the text "null" and ParseInteger refuses it.
#define QUORVEL_READ_INTEGER(Name, Type)                          \
    std::optional<Type> JsonReader::Name(std::string_view name) { \
        if (!ParseProperty(name, false)) return std::nullopt;     \
        return ParseInteger<Type>(ParseNumber());                 \
    }
QUORVEL_READ_INTEGER(ReadInt64, int64_t)
QUORVEL_READ_INTEGER(ReadUInt64, uint64_t)
QUORVEL_READ_INTEGER(ReadInt32, int32_t)
QUORVEL_READ_INTEGER(ReadUInt32, uint32_t)
QUORVEL_READ_INTEGER(ReadInt16, int16_t)
QUORVEL_READ_INTEGER(ReadUInt16, uint16_t)
QUORVEL_READ_INTEGER(ReadByte, uint8_t)
#undef QUORVEL_READ_INTEGER

char JsonReader::ParseChar() {
    // A held character goes out first, white space included. At the end of input the result is the
    // zero character.
    if (currentChar != 0) {
        const char character = static_cast<char>(currentChar);
        currentChar = 0;
        return character;
    }
    if (!MoveNext()) return '\0';
    const char character = static_cast<char>(currentChar);
    currentChar = 0;
    return character;
}

// Takes the character right after the colon as it stands: white space is not skipped and quotes
// are not removed.
std::optional<char> JsonReader::ReadChar(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    currentChar = 0;
    if (!MoveNext()) return std::nullopt;
    const char character = static_cast<char>(currentChar);
    currentChar = 0;
    return character;
}

std::optional<bool> JsonReader::ReadBoolean(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    return ParseBoolean();
}

// An absent member, null and an empty text all give none, while a text that is not Base-64 throws.
std::optional<ByteArray> JsonReader::ReadBytes(std::string_view name) {
    const std::optional<std::string> text = ReadString(name);
    if (!text || text->empty()) return std::nullopt;
    const auto bytes = Base64::TryDecode(*text);
    if (!bytes) throw FormatException("The input is not a valid Base-64 string.");
    return bytes;
}

std::optional<DateTime> JsonReader::ReadDateTime(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    return ParseDateTime();
}

std::optional<TimeSpan> JsonReader::ReadTimeSpan(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    return ParseTimeSpan();
}

std::optional<Unknown> JsonReader::ReadUnknown(std::string_view name) {
    if (!ParseProperty(name, false)) return std::nullopt;
    return ParseUnknown();
}

CustomValue JsonReader::ParseValue() {
    UnreadCurrent();
    RemoveEmptyChars(true);
    const int next = PeekNext();
    switch (next) {
        case '"': return CustomValue(ParseString());
        case 't':
        case 'T':
        case 'f':
        case 'F': return ParseBoolean();
        case 'n':
        case 'N':
            if (!MatchValue("null")) Fail(nullptr, "ParseValue", std::nullopt, "Error parsing 'null'.");
            return nullptr;
        case 'u':
        case 'U':
            if (!MatchValue("undefined")) Fail(nullptr, "ParseValue", std::nullopt, "Error parsing 'undefined'.");
            return nullptr;
        case '[': return ParseList();
        case '{': {
            // ReadSuid(true) leaves the position before the brace, so that ReadObject or
            // ParseTable can read the object from its start. An id without a registered type falls
            // through to a table.
            if (const std::optional<Suid> suid = ReadSuid(true); suid && InstanceProvider::IsReady()) {
                if (const std::type_info* registered = InstanceProvider::ToType(*suid)) {
                    return parrent->ReadObject(TypeOf(*registered));
                }
            }
            return ParseTable();
        }
        default: break;
    }
    if (next == '-' || next == '.' || (next >= '0' && next <= '9')) {
        const std::string number = ParseNumber();
        // The spelling decides, not the value: 1.0 and 1e3 become doubles, while 1 becomes an
        // integer.
        if (number.find_first_of(".,eE") != std::string::npos) return ParseFloating(number);
        const auto whole = ParseInteger<int64_t>(number);
        // Both bounds are exclusive: 2147483646 becomes an int32_t, but 2147483647 stays an
        // int64_t. Whole numbers beyond 64 bits throw in ParseInteger.
        if (whole > INT32_MIN && whole < INT32_MAX) return static_cast<int32_t>(whole);
        return whole;
    }
    Fail(nullptr, "ParseValue", std::nullopt,
         Format("Unexpected char encountered while parsing value: '{0}'!", CharText(next)));
}

Ref<CustomList> JsonReader::ParseList() {
    static const TypeInfo* listType = &TypeOf<CustomList>();
    // A null list returns before a level was entered, so EndList must not be called for it.
    if (!BeginList(listType, "ParseList", std::nullopt)) return nullptr;
    const auto list = Make<CustomList>();
    for (bool first = true; NextElement(first, listType, "ParseList", std::nullopt); first = false) {
        list->Add(ParseValue());
    }
    EndList();
    return list;
}

// Fills the given table, or a new one if there is none. A null in the document gives a null result
// even when a table was passed.
Ref<CustomTable> JsonReader::ParseTable(Ref<CustomTable> table) {
    if (!BeginTable(&TypeOf<CustomTable>(), "ParseTable<>", std::nullopt)) return nullptr;
    if (!table) table = Make<CustomTable>();
    // The table reads its own members before the entries. A name that it read but didn't want
    // stays in currentProperty, and NextKey takes it as the first key.
    table->OnSerialize(*parrent);
    // A comma may follow the id or the table's own members, and NextKey expects none before the
    // first entry.
    SkipSeparator();
    for (bool first = true;; first = false) {
        const std::optional<std::string> key = NextKey(first, &TypeOf(*table), "ParseTable<>", "");
        if (!key) break;
        table->Add(*key, ParseValue());
    }
    EndObject();
    return table;
}

// Unlike BeginList and BeginTable, returns false without an error when the value is no object; the
// unexpected character then stays in currentChar. A true result means that the brace is consumed,
// the level counted and the id, if any, read.
bool JsonReader::BeginObject(std::optional<Suid>& suid) {
    suid.reset();
    UnreadCurrent();
    if (ParseNullOrUndefined()) return false;
    if (!Move('{')) return false;
    Enter(nullptr, "Parse");
    suid = ReadSuid();
    return true;
}

bool JsonReader::BeginList(const TypeInfo* type, std::string_view method, std::optional<std::string_view> property) {
    UnreadCurrent();
    if (ParseNullOrUndefined()) return false;
    if (!Move('[')) {
        Fail(type, method, property, Format("Unexpected character '{0}', required is '['.", CurrentText()));
    }
    Enter(type, method);
    return true;
}

// Leaves the position before the element, or before the closing bracket when it returns false. As
// the bracket is looked for again after the comma, [1,] is accepted and ends after one element.
bool JsonReader::NextElement(bool first, const TypeInfo* type, std::string_view method,
                             std::optional<std::string_view> property) {
    if (!first) {
        if (IsNextChar(']')) return false;
        if (!Move(',')) {
            Fail(type, method, property, Format("Unexpected character '{0}', required is ','.", CurrentText()));
        }
    }
    return !IsNextChar(']');
}

bool JsonReader::BeginTable(const TypeInfo* type, std::string_view method, std::optional<std::string_view> property) {
    UnreadCurrent();
    if (ParseNullOrUndefined()) return false;
    if (!Move('{')) {
        Fail(type, method, property, Format("Unaccepted character '{0}', required is '{{'.", CurrentText()));
    }
    Enter(type, method);
    // The id is read and ignored, so that it doesn't become an entry of the table.
    ReadSuid();
    return true;
}

void JsonReader::SkipSeparator() {
    // With a name pending, the comma before it has been read already, and the next one would
    // belong to a later entry.
    if (!currentProperty && IsNextChar(',')) reader->Read();
}

std::optional<std::string> JsonReader::NextKey(bool first, const TypeInfo* type, std::string_view method,
                                               std::optional<std::string_view> property) {
    if (currentProperty) {
        // The table's own members left the name of its first entry read.
        std::optional<std::string> key = std::move(currentProperty);
        // A moved-from optional still counts as filled, so without the reset the next call would
        // return an empty key.
        currentProperty.reset();
        return key;
    }
    if (!first) {
        if (IsNextChar('}')) return std::nullopt;
        if (!Move(',')) {
            Fail(type, method, property, Format("Unexpected character '{0}', required is ','.", CurrentText()));
        }
    }
    // Reached for an empty table and after a trailing comma, both of which end the table without
    // an error.
    if (IsNextChar('}')) return std::nullopt;
    std::optional<std::string> key = ParseString(true);
    if (!key) Fail(type, method, property, Format("Unexpected character '{0}', required is ','.", CurrentText()));
    return key;
}

}  // namespace Quorvel
