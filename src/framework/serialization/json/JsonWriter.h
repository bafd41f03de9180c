// The writing half of the framework's own JSON: compact text, members in the order the visitor asks for them, and
// the value forms that the reader takes back. One writer serves one serialization of the Serializer that made it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/TimeExtensions.h"
#include "framework/core/Unknown.h"
#include "framework/serialization/SerializationException.h"
#include "framework/serialization/json/StringBuffer.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class BinaryStream;
class CustomList;
class CustomTable;
class CustomValue;
class ISerializable;
class SerializationOptions;
class Serializer;

class JsonWriter final : public IJsonCursor {
public:
    explicit JsonWriter(Serializer& parent);
    JsonWriter(const JsonWriter&) = delete;
    ~JsonWriter() override { Dispose(); }

    int32_t Version() const override;
    /// The buffer's read cursor, which writing leaves at 0; -1 after disposal.
    int64_t Position() const override { return builder ? builder->Position() : -1; }
    const std::string* Text() const override { return nullptr; }
    /// True also when the serializer carries no options.
    bool IncludeNulls() const;
    const SerializationOptions* Options() const;
    const std::string& Written() const { return builder->Text(); }
    void Dispose();

    // Low-level steps.
    void Append(char character) { builder->Append(character); }
    void Append(std::string_view text) { builder->Append(text); }
    /// A comma before every member or element but the first of its object or array.
    void AppendSeparator();
    /// The name is written as it stands, unescaped.
    void WriteProperty(std::string_view name);
    void WriteStartObject(std::optional<std::string_view> name = std::nullopt);
    void WriteEndObject();
    void WriteStartArray(std::optional<std::string_view> name = std::nullopt);
    void WriteEndArray();
    /// "$id" with the class's short id, when polymorphic, the class has one and the options ask for it.
    void WriteSuid(const TypeInfo& type, bool polymorphic);

    // Value forms, without a name.
    void WriteValueNull() { Append("null"); }
    void WriteValue(bool value) { Append(value ? "true" : "false"); }
    /// Bare and unescaped.
    void WriteValue(char value) { Append(value); }
    void WriteValue(int64_t value);
    void WriteValue(uint64_t value);
    void WriteValue(double value);
    void WriteValue(float value);
    void WriteValue(std::string_view value);
    void WriteValue(const std::optional<std::string>& value);
    /// Raw JSON; no text is "null".
    void WriteValue(const Unknown& value);
    void WriteValue(DateTime value, TimePrecision precision = TimePrecision::Auto);
    void WriteValue(TimeSpan value, TimePrecision precision = TimePrecision::Auto);
    void WriteBase64(ByteSpan bytes);
    /// "~" and the member's name with EnumAsString, else the number.
    void WriteEnum(int64_t number, std::string_view name);
    /// The general value path of a value whose class is known only at run time.
    void WriteValue(const CustomValue& value, bool polymorphic);
    void WriteObjectValue(const Ref<Object>& value, bool polymorphic);
    /// The object form: "{", "$id" if due, the members that OnSerialize writes, "}".
    void WriteObject(ISerializable* value, bool polymorphic);
    void WriteTable(const CustomTable& table, bool polymorphic);
    void WriteList(const CustomList& list, bool polymorphic);

    // Named members. With options that leave nulls out, the omitted ones write nothing at all.
    void Write(std::string_view name, const std::optional<std::string>& value);
    void Write(std::string_view name, const std::string& value) { Write(name, std::optional<std::string>(value)); }
    void Write(std::string_view name, int64_t value);
    void Write(std::string_view name, uint64_t value);
    void Write(std::string_view name, bool value);
    void Write(std::string_view name, char value);
    void Write(std::string_view name, double value);
    void Write(std::string_view name, float value);
    void Write(std::string_view name, const Unknown& value);
    void Write(std::string_view name, DateTime value, TimePrecision precision);
    void Write(std::string_view name, TimeSpan value, TimePrecision precision);
    void WriteEnum(std::string_view name, int64_t number, std::string_view memberName);
    void Write(std::string_view name, const std::optional<ByteArray>& value);
    void Write(std::string_view name, ISerializable* value, bool polymorphic);

    /// The text of a whole value, written by `write`; none writes nothing when nulls are left out.
    template <class Write>
    std::string Serialize(bool isNull, const Write& write) {
        if (isNull && !IncludeNulls()) return {};
        write();
        return builder->ToString();
    }
    template <class Write>
    BinaryStream& Serialize(bool isNull, const Write& write, BinaryStream& output) {
        if (!isNull || IncludeNulls()) write();
        return builder->ToStream(output);
    }

    [[noreturn]] void Fail(const TypeInfo* type, std::string message) const;

private:
    Serializer* parent;
    Ref<StringBuffer> builder;
    bool separator = false;
    /// Open objects and arrays; a table that holds itself would otherwise recurse for ever.
    int depth = 0;
};

}  // namespace Quorvel
