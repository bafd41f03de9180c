// The reading half of the framework's own JSON: a cursor over the text from which the visitor pulls the members of
// the current object one at a time, in the order its OnSerialize asks for them. A member the code asks for but the
// text lacks reads as absent; one the text has but the code never asks for fails its object at the closing brace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/Suid.h"
#include "framework/core/Unknown.h"
#include "framework/serialization/SerializationException.h"
#include "framework/serialization/json/StringBuffer.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class BinaryStream;
class CustomList;
class CustomTable;
class CustomValue;
class SerializationOptions;
class Serializer;

class JsonReader final : public IJsonCursor {
public:
    JsonReader(Serializer& parent, std::string_view text);
    /// `count` 0 reads to the end.
    JsonReader(Serializer& parent, ByteSpan bytes, int offset = 0, int count = 0);
    /// From the stream's position to its end.
    JsonReader(Serializer& parent, const BinaryStream* stream);
    JsonReader(const JsonReader&) = delete;
    ~JsonReader() override { Dispose(); }

    int32_t Version() const override;
    int64_t Position() const override { return reader ? reader->Position() : -1; }
    const std::string* Text() const override { return reader ? &reader->Text() : nullptr; }
    int Capacity() const { return reader ? reader->Capacity() : 0; }
    const SerializationOptions* Options() const;
    void Dispose();

    // Cursor steps.
    /// -1 at the end.
    int PeekNext() const { return reader->Peek(); }
    bool MoveNext();
    /// With `next`, skips blanks ahead of the cursor; else makes the first character that is no blank current.
    void RemoveEmptyChars(bool next);
    bool IsNextChar(char character);
    /// Accepts the character if it comes next; otherwise it stays current.
    bool Move(char character);
    /// As Move, but a different character is an error.
    void MoveClose(char character);
    /// Case-insensitive; the input may end inside the literal.
    bool MatchValue(std::string_view literal);
    void ClearCurrentChar() { currentChar = 0; }

    // Tokens.
    bool ParseNullOrUndefined();
    bool ParseBoolean();
    /// The number's characters up to its terminator, without any check.
    std::string ParseNumber();
    /// None for null; in property form also for a name that is not quoted, and the colon is taken too.
    std::optional<std::string> ParseString(bool property = false);
    Unknown ParseUnknown();
    /// The smallest date for none or unreadable text.
    DateTime ParseDateTime();
    /// Zero for none or unreadable text.
    std::optional<TimeSpan> ParseTimeSpan();

    /// Whether the next member of the current object has this name, ignoring case.
    bool ParseProperty(std::string_view name, bool seekBackIfNameNotEquals = true);
    /// A leading "$id". With `roollback`, at the start of an object, which is then read again from its start.
    std::optional<Suid> ReadSuid(bool roollback = false);

    // Named members: absent when the member is not the next one.
    std::optional<std::string> ReadString(std::string_view name);
    std::optional<double> ReadDouble(std::string_view name);
    std::optional<float> ReadSingle(std::string_view name);
    std::optional<int64_t> ReadInt64(std::string_view name);
    std::optional<uint64_t> ReadUInt64(std::string_view name);
    std::optional<int32_t> ReadInt32(std::string_view name);
    std::optional<uint32_t> ReadUInt32(std::string_view name);
    std::optional<int16_t> ReadInt16(std::string_view name);
    std::optional<uint16_t> ReadUInt16(std::string_view name);
    std::optional<uint8_t> ReadByte(std::string_view name);
    std::optional<char> ReadChar(std::string_view name);
    std::optional<bool> ReadBoolean(std::string_view name);
    std::optional<ByteArray> ReadBytes(std::string_view name);
    std::optional<DateTime> ReadDateTime(std::string_view name);
    std::optional<TimeSpan> ReadTimeSpan(std::string_view name);
    std::optional<Unknown> ReadUnknown(std::string_view name);

    // Values.
    /// Objects become tables, unless "$id" names a registered class; arrays lists; numbers 32-bit or 64-bit
    /// integers or doubles.
    CustomValue ParseValue();
    Ref<CustomList> ParseList();
    /// Fills `table` when given, else a new one.
    Ref<CustomTable> ParseTable(Ref<CustomTable> table = nullptr);
    /// The character that stands first, raw, as a character value.
    char ParseChar();
    template <class T>
    T ParseInteger(const std::string& text) const;
    double ParseFloating(const std::string& text) const;

    // The steps of typed containers and objects.
    /// False for null, or for anything but '{' (which then stays current). Reads a leading "$id".
    bool BeginObject(std::optional<Suid>& suid);
    void EndObject() {
        MoveClose('}');
        --depth;
    }
    void EndList() {
        MoveClose(']');
        --depth;
    }
    bool BeginList(const TypeInfo* type, std::string_view method, std::optional<std::string_view> property);
    /// Before each element: false at the closing bracket, which a trailing comma may precede.
    bool NextElement(bool first, const TypeInfo* type, std::string_view method,
                     std::optional<std::string_view> property);
    bool BeginTable(const TypeInfo* type, std::string_view method, std::optional<std::string_view> property);
    /// Before each entry, its key; none at the closing brace.
    std::optional<std::string> NextKey(bool first, const TypeInfo* type, std::string_view method,
                                       std::optional<std::string_view> property);
    /// Once the table's own members are read, a comma before its entries.
    void SkipSeparator();

    [[noreturn]] void Fail(const TypeInfo* type, std::string_view method, std::optional<std::string_view> property,
                           std::string message) const;
    std::string CurrentText() const;

private:
    void Open(Serializer& parent);
    /// Deeper nesting is refused, so that no text can exhaust the stack.
    void Enter(const TypeInfo* type, std::string_view method);
    /// Gives the current character back to the input, so that a value can be read from its start.
    void UnreadCurrent();

    Serializer* parrent = nullptr;
    Ref<StringBuffer> reader;
    std::string buffer;
    int currentChar = 0;
    int depth = 0;
    std::optional<std::string> currentProperty;
    std::optional<std::string> lastProperty;
};

}  // namespace Quorvel
