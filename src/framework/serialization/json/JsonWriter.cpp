/*
 * Turns values into JSON text appended to one shared StringBuffer. Named writes decide whether a
 * member is left out, put down its name and hand the value to an unnamed form; scalars are
 * formatted there, while tables, lists and objects recurse through CustomValue and OnSerialize.
 * Two pieces of state carry across these calls: a flag telling whether a comma is due, and the
 * nesting depth. Each start call therefore needs its matching end call, and each property name
 * exactly one value after it. OnSerialize and convertors get the owning serializer rather than
 * this writer, so they work only until Dispose drops it.
 */
#include "framework/serialization/json/JsonWriter.h"

#include <cmath>
#include <cstdio>

#include "framework/core/TypeExtensions.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "framework/serialization/Serializer.h"
#include "framework/serialization/json/JsonConvert.h"
#include "runtime/Encoding.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"

namespace Quorvel {
namespace {

/// The general format of at most `digits` significant digits: plain, unless the exponent reaches the digit count or
/// falls to -5, then "1.5E+07".
std::string FormatNumber(double value, int digits) {
    // NaN must be filtered out before the call, as both callers do: its text has no exponent for
    // the parsing below.
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char scientific[40];
    // Printing in scientific form first does the rounding and yields the decimal exponent in one
    // step. With 7 digits, 15000000 becomes "1.500000e+07", which splits into the figures "15" and
    // exponent 7.
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    std::string text = scientific;
    const size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string mantissa = text.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string figures;
    for (const char c : mantissa) {
        if (c != '.') figures += c;
    }
    while (figures.size() > 1 && figures.back() == '0') figures.pop_back();

    std::string result = negative ? "-" : "";
    // With 7 digits, 15000000 has exponent 7, so it takes this branch and gives "1.5E+07"; the
    // exponent is padded to two digits.
    if (exponent >= digits || exponent <= -5) {
        result += figures[0];
        if (figures.size() > 1) result += "." + figures.substr(1);
        result += exponent < 0 ? "E-" : "E+";
        const std::string power = std::to_string(std::abs(exponent));
        result += (power.size() < 2 ? "0" : "") + power;
    } else if (exponent < 0) {
        // 0.00012 has exponent -4 and figures "12": three zeros follow the point.
        result += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + figures;
    } else if (figures.size() > static_cast<size_t>(exponent) + 1) {
        // 1234.5 has exponent 3 and figures "12345", so the point goes after the fourth figure.
        result += figures.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                  figures.substr(static_cast<size_t>(exponent) + 1);
    } else {
        // 1200 has exponent 3 and figures "12"; the zeros stripped above are put back up to the
        // units place.
        result += figures + std::string(static_cast<size_t>(exponent) + 1 - figures.size(), '0');
    }
    return result;
}

// Pads to at least two digits and never cuts, so a day count of 100 or more keeps all its digits.
// Expects a value that is not negative.
std::string TwoDigits(int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// One day, 2 hours, 3 minutes, 4 seconds and 5 milliseconds give "01.02:03:04.005" in full
// precision. The day part appears only from one day up, and the fraction only when it is not zero.
std::string TimeSpanText(TimeSpan value, TimePrecision precision) {
    // Auto picks the shortest form that loses no shown component: milliseconds call for Full, any
    // other nonzero part for Seconds, and none at all is plain "0".
    if (precision == TimePrecision::Auto) {
        if (value.Milliseconds() != 0) {
            precision = TimePrecision::Full;
        } else if (value.Seconds() != 0 || value.Minutes() != 0 || value.Hours() != 0 || value.Days() != 0) {
            precision = TimePrecision::Seconds;
        } else {
            return "0";
        }
    }
    // Relies on the order of the enumerators: those after Date are refused, while Date itself
    // passes and yields hours and minutes.
    if (precision > TimePrecision::Date)
        throw NotSupportedException(Format("Not supported formating for '{0}'", precision));

    // The parts are computed from the magnitude and the sign is written once in front, as the
    // remainders of negative ticks would each carry their own minus.
    const bool negative = value.Ticks() < 0;
    const int64_t ticks = negative ? -value.Ticks() : value.Ticks();
    const int64_t days = ticks / TimeSpan::TicksPerDay;
    const int64_t hours = ticks / TimeSpan::TicksPerHour % 24;
    const int64_t minutes = ticks / TimeSpan::TicksPerMinute % 60;
    const int64_t seconds = ticks / TimeSpan::TicksPerSecond % 60;
    const int64_t milliseconds = ticks / TimeSpan::TicksPerMillisecond % 1000;

    std::string text = negative ? "-" : "";
    if (days >= 1) text += TwoDigits(days) + ".";
    text += TwoDigits(hours) + ":" + TwoDigits(minutes);
    if (precision == TimePrecision::Full || precision == TimePrecision::Seconds) text += ":" + TwoDigits(seconds);
    if (precision == TimePrecision::Full && milliseconds > 0) {
        text += "." + std::string(milliseconds < 100 ? (milliseconds < 10 ? "00" : "0") : "") +
                std::to_string(milliseconds);
    }
    return text;
}

}  // namespace

JsonWriter::JsonWriter(Serializer& parent) : parent(&parent), builder(StringBuffer::Get()) {}

int32_t JsonWriter::Version() const {
    return parent ? parent->Version() : 0;
}

const SerializationOptions* JsonWriter::Options() const {
    return parent ? parent->Options() : nullptr;
}

bool JsonWriter::IncludeNulls() const {
    const SerializationOptions* options = Options();
    return !options || options->IncludeNulls();
}

// May run more than once, since the destructor calls it again after an explicit call. Afterwards
// Version gives 0 and Options null, but nothing may be appended or read through Written, as the
// buffer is gone.
void JsonWriter::Dispose() {
    parent = nullptr;
    if (builder) builder->Dispose();
    builder = nullptr;
    separator = false;
}

void JsonWriter::Fail(const TypeInfo* type, std::string message) const {
    throw SerializationException::Create(*this, type, "WriteValue", std::nullopt, std::move(message));
}

// One flag is enough for all levels: opening a container clears it and closing one sets it,
// because the closed container is itself an element of its parent. In {"a":[1],"b":2} the 1 gets
// no comma, and "b" gets one because of the bracket before it.
void JsonWriter::AppendSeparator() {
    if (separator) {
        Append(',');
    } else {
        separator = true;
    }
}

void JsonWriter::WriteProperty(std::string_view name) {
    AppendSeparator();
    Append('"');
    Append(name);
    Append("\":");
}

void JsonWriter::WriteStartObject(std::optional<std::string_view> name) {
    if (name) WriteProperty(*name);
    // Counts before comparing, so MaxDepth levels are accepted and the next one throws. Arrays
    // share the counter.
    if (++depth > static_cast<int>(JsonValue::MaxDepth))
        Fail(nullptr, "The value is nested too deeply, or holds itself.");
    Append('{');
    separator = false;
}

void JsonWriter::WriteEndObject() {
    Append('}');
    separator = true;
    --depth;
}

void JsonWriter::WriteStartArray(std::optional<std::string_view> name) {
    if (name) WriteProperty(*name);
    if (++depth > static_cast<int>(JsonValue::MaxDepth))
        Fail(nullptr, "The value is nested too deeply, or holds itself.");
    Append('[');
    separator = false;
}

void JsonWriter::WriteEndArray() {
    Append(']');
    separator = true;
    --depth;
}

// Has to come right after WriteStartObject, since the reader looks for "$id" only at the head of
// an object.
void JsonWriter::WriteSuid(const TypeInfo& type, bool polymorphic) {
    if (!polymorphic) return;
    const SerializationOptions* options = Options();
    if (!options || !options->IncludeSuids()) return;
    const std::optional<Suid> suid = TypeExtensions::ToSuid(type);
    if (!suid) return;
    WriteProperty("$id");
    // The explicit view selects the quoting overload; a std::string would fit the optional string
    // overload equally well and not compile.
    WriteValue(std::string_view(suid->ToString()));
}

void JsonWriter::WriteValue(int64_t value) {
    Append(std::to_string(value));
}

void JsonWriter::WriteValue(uint64_t value) {
    Append(std::to_string(value));
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3. NaN becomes
// null.
void JsonWriter::WriteValue(double value) {
    if (std::isnan(value)) return WriteValueNull();
    Append(FormatNumber(value, 15));
}

// A float holds about seven reliable decimal digits; at fifteen, 0.1f would show as
// 0.100000001490116.
void JsonWriter::WriteValue(float value) {
    if (std::isnan(value)) return WriteValueNull();
    Append(FormatNumber(value, 7));
}

void JsonWriter::WriteValue(std::string_view value) {
    std::string quoted;
    JsonConvert::AppendQuoted(quoted, value);
    Append(quoted);
}

void JsonWriter::WriteValue(const std::optional<std::string>& value) {
    if (!value) return WriteValueNull();
    WriteValue(std::string_view(*value));
}

// The text goes in without quoting or checking, so it must already be one complete JSON value.
void JsonWriter::WriteValue(const Unknown& value) {
    if (value.IsEmpty()) return WriteValueNull();
    Append(*value.Value());
}

void JsonWriter::WriteValue(DateTime value, TimePrecision precision) {
    if (DateTimeExtensions::IsUndefined(value)) return WriteValueNull();
    WriteValue(std::string_view(DateTimeExtensions::ToString(value, precision)));
}

void JsonWriter::WriteValue(TimeSpan value, TimePrecision precision) {
    if (TimeSpanExtensions::IsUndefined(value)) return WriteValueNull();
    WriteValue(std::string_view(TimeSpanText(value, precision)));
}

void JsonWriter::WriteBase64(ByteSpan bytes) {
    WriteValue(std::string_view(Base64::Encode(bytes)));
}

// A number for which no name is given stays a number even when names are asked for.
void JsonWriter::WriteEnum(int64_t number, std::string_view name) {
    const SerializationOptions* options = Options();
    if (options && options->EnumAsString() && !name.empty())
        return WriteValue(std::string_view("~" + std::string(name)));
    WriteValue(number);
}

void JsonWriter::WriteValue(const CustomValue& value, bool polymorphic) {
    // The order of the branches matters: bool and char are integral types too, and would be
    // written as numbers if the integral branch came first. Dates and spans take the default Auto
    // precision, and what remains is an object reference.
    std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::same_as<T, std::monostate>) {
                WriteValueNull();
            } else if constexpr (std::same_as<T, bool> || std::same_as<T, char> || std::same_as<T, double> ||
                                 std::same_as<T, float>) {
                WriteValue(held);
            } else if constexpr (std::integral<T>) {
                WriteValue(static_cast<int64_t>(held));
            } else if constexpr (std::same_as<T, std::string>) {
                WriteValue(std::string_view(held));
            } else if constexpr (std::same_as<T, DateTime> || std::same_as<T, TimeSpan> || std::same_as<T, Unknown>) {
                WriteValue(held);
            } else {
                WriteObjectValue(held, polymorphic);
            }
        },
        value.Data());
}

void JsonWriter::WriteObjectValue(const Ref<Object>& value, bool polymorphic) {
    if (!value) return WriteValueNull();
    // Tables and lists are tried before the general serializable case, which would otherwise write
    // only what their OnSerialize yields and not their contents.
    if (const auto table = As<CustomTable>(value)) return WriteTable(*table, polymorphic);
    if (const auto list = As<CustomList>(value)) return WriteList(*list, polymorphic);
    if (const auto serializable = As<ISerializable>(value)) return WriteObject(&*serializable, polymorphic);

    const TypeInfo& type = TypeOf(*value);
    Ref<IConvertorRegister> convertor;
    const SerializationOptions* options = Options();
    // A class that is neither serializable nor covered by a registered convertor ends the whole
    // serialization with an exception.
    if (!options || !options->TryGetConvertor(type, convertor)) Fail(&type, "Not supported type!");
    // The braces are written here, so the convertor adds only members. No "$id" is written on this
    // path.
    WriteStartObject();
    convertor->SerializeObject(*parent, value);
    WriteEndObject();
}

void JsonWriter::WriteObject(ISerializable* value, bool polymorphic) {
    if (!value) return WriteValueNull();
    // Repeats the test of WriteObjectValue, because named members arrive here directly with a
    // table or list behind the interface.
    if (const auto* table = dynamic_cast<CustomTable*>(value)) return WriteTable(*table, polymorphic);
    if (const auto* list = dynamic_cast<CustomList*>(value)) return WriteList(*list, polymorphic);
    WriteStartObject();
    WriteSuid(TypeOf(*value), polymorphic);
    value->OnSerialize(*parent);
    WriteEndObject();
}

// Writes the table's own members first and its entries after them in the same object, the order in
// which the reader takes them back. The shared comma flag joins the two groups, whichever of them
// is empty. The polymorphic choice passes on to every entry.
void JsonWriter::WriteTable(const CustomTable& table, bool polymorphic) {
    WriteStartObject();
    WriteSuid(TypeOf(table), polymorphic);
    const_cast<CustomTable&>(table).OnSerialize(*parent);
    for (const auto& [key, value] : table) {
        // Keys are outside text, so unlike member names they are escaped.
        AppendSeparator();
        std::string quoted;
        JsonConvert::AppendQuoted(quoted, key);
        Append(quoted);
        Append(':');
        WriteValue(value, polymorphic);
    }
    WriteEndObject();
}

void JsonWriter::WriteList(const CustomList& list, bool polymorphic) {
    WriteStartArray();
    for (const CustomValue& item : list) {
        AppendSeparator();
        WriteValue(item, polymorphic);
    }
    WriteEndArray();
}

// Only a missing string counts as null; an empty one is still written.
void JsonWriter::Write(std::string_view name, const std::optional<std::string>& value) {
    if (!value && !IncludeNulls()) return;
    WriteProperty(name);
    WriteValue(value);
}

// Numbers, booleans and characters have no null form, so zero and false are written whatever the
// options say.
void JsonWriter::Write(std::string_view name, int64_t value) {
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, uint64_t value) {
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, bool value) {
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, char value) {
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, double value) {
    // NaN plays the part of null here: left out with the nulls, or else written as null.
    if (std::isnan(value) && !IncludeNulls()) return;
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, float value) {
    if (std::isnan(value) && !IncludeNulls()) return;
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, const Unknown& value) {
    if (value.IsEmpty() && !IncludeNulls()) return;
    WriteProperty(name);
    WriteValue(value);
}

void JsonWriter::Write(std::string_view name, DateTime value, TimePrecision precision) {
    // The smallest date stands for no date, so it is left out where nulls are.
    if (value == DateTime::MinValue && !IncludeNulls()) return;
    WriteProperty(name);
    WriteValue(value, precision);
}

void JsonWriter::Write(std::string_view name, TimeSpan value, TimePrecision precision) {
    // A zero span is treated as a missing value when nulls are left out.
    if (value == TimeSpan::Zero && !IncludeNulls()) return;
    WriteProperty(name);
    WriteValue(value, precision);
}

void JsonWriter::WriteEnum(std::string_view name, int64_t number, std::string_view memberName) {
    // Number zero is left out together with the nulls, even if it has a member name.
    if (static_cast<int32_t>(number) == 0 && !IncludeNulls()) return;
    WriteProperty(name);
    WriteEnum(number, memberName);
}

// An empty array is present and is written as a string; only a missing one is null or left out.
void JsonWriter::Write(std::string_view name, const std::optional<ByteArray>& value) {
    if (!value && !IncludeNulls()) return;
    WriteProperty(name);
    if (!value) return WriteValueNull();
    WriteBase64(*value);
}

void JsonWriter::Write(std::string_view name, ISerializable* value, bool polymorphic) {
    if (!value && !IncludeNulls()) return;
    WriteProperty(name);
    WriteObject(value, polymorphic);
}

}  // namespace Quorvel
