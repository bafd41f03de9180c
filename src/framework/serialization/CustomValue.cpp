#include "framework/serialization/CustomValue.h"

#include <array>
#include <cmath>

#include "framework/serialization/CustomTable.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

std::string CustomValue::TypeName() const {
    static constexpr std::array Names{"Null",   "Boolean", "Char",   "Byte",     "Int16",    "Int32",   "Int64",
                                      "Single", "Double",  "String", "DateTime", "TimeSpan", "Unknown", "Object"};
    static_assert(Names.size() == std::variant_size_v<Storage>);
    const auto object = AsObject();
    return object ? TypeOf(*object).Name() : Names[data.index()];
}

void CustomValue::ThrowInvalidCast() const {
    throw InvalidCastException("A value of type '" + TypeName() + "' cannot be read as the requested type.");
}

Ref<Object> CustomValue::AsObject() const {
    const auto* object = If<Ref<Object>>();
    return object ? *object : nullptr;
}

Ref<CustomTable> CustomValue::AsTable() const {
    return As<CustomTable>(AsObject());
}

Ref<CustomList> CustomValue::AsList() const {
    return As<CustomList>(AsObject());
}

std::string CustomValue::AsString(std::string_view fallback) const {
    const auto* text = If<std::string>();
    return text ? *text : std::string(fallback);
}

DateTime CustomValue::AsDateTime(DateTime fallback) const {
    if (const auto* text = If<std::string>()) return DateTime::Parse(*text);
    return If<DateTime>() ? *If<DateTime>() : fallback;
}

TimeSpan CustomValue::AsTimeSpan(TimeSpan fallback) const {
    if (const auto* text = If<std::string>()) return TimeSpan::Parse(*text);
    if (If<int16_t>() || If<int32_t>() || If<int64_t>() || RealNumber()) {
        return TimeSpan::FromMilliseconds(std::round(ToDouble()));
    }
    return If<TimeSpan>() ? *If<TimeSpan>() : fallback;
}

Unknown CustomValue::AsUnknown() const {
    if (IsNull()) return Unknown::Empty;
    if (const auto* raw = If<Unknown>()) return *raw;
    if (const auto* text = If<std::string>()) return Unknown(*text);
    if (const auto table = AsTable()) return Unknown(table->ToJson());
    if (const auto list = AsList()) return Unknown(list->ToJson());
    throw ArgumentException("CustomTable.GetUnknown value not supported type '" + TypeName() + "'!");
}

std::optional<int64_t> CustomValue::WholeNumber() const {
    return std::visit(
        []<class T>(const T& value) -> std::optional<int64_t> {
            if constexpr (std::same_as<T, char>) {
                return static_cast<uint8_t>(value);
            } else if constexpr (std::integral<T>) {
                return value;
            } else {
                return std::nullopt;
            }
        },
        data);
}

std::optional<double> CustomValue::RealNumber() const {
    if (const auto* single = If<float>()) return *single;
    return If<double>() ? std::optional(*If<double>()) : std::nullopt;
}

int64_t CustomValue::ToInteger() const {
    if (const auto whole = WholeNumber()) return *whole;
    if (const auto real = RealNumber()) return Numeric::CheckedRoundToInt<int64_t>(*real);
    if (const auto* text = If<std::string>()) return Parse<int64_t>(*text);
    ThrowInvalidCast();
}

double CustomValue::ToDouble() const {
    if (const auto real = RealNumber()) return *real;
    if (const auto whole = WholeNumber(); whole && !If<char>()) return static_cast<double>(*whole);
    if (const auto* text = If<std::string>()) return Parse<double>(*text);
    ThrowInvalidCast();
}

bool CustomValue::ToBoolean() const {
    const auto* text = If<std::string>();
    return text ? Parse<bool>(*text) : ToDouble() != 0;
}

char CustomValue::ToChar() const {
    if (const auto* text = If<std::string>()) {
        if (text->size() != 1) throw FormatException("The text must be exactly one character long.");
        return text->front();
    }
    const auto whole = WholeNumber();
    if (!whole || If<bool>()) ThrowInvalidCast();
    return static_cast<char>(Numeric::CheckedCast<uint8_t>(*whole));
}

int64_t CustomValue::ToEnumNumber() const {
    const auto* text = If<std::string>();
    if (const auto number = text ? TryParse<int64_t>(*text) : WholeNumber()) return *number;
    throw ArgumentException("A value of type '" + TypeName() + "' does not name a member of the enumeration.");
}

bool CustomValue::operator==(const CustomValue& other) const {
    if (const auto table = AsTable()) return other.AsTable() && table->Equals(other.AsTable());
    if (const auto list = AsList()) return other.AsList() && list->Equals(other.AsList());
    // A document must equal its own copy, even if it holds a not-a-number.
    if (RealNumber() && data.index() == other.data.index() && std::isnan(ToDouble())) {
        return std::isnan(other.ToDouble());
    }
    return data == other.data;
}

CustomValue CustomValue::Clone() const {
    if (const auto list = AsList()) return list->Clone();
    if (const auto table = AsTable()) return table->Clone();
    return *this;
}

std::string CustomValue::ToString() const {
    return std::visit(
        [this]<class T>(const T& value) -> std::string {
            if constexpr (std::same_as<T, std::monostate>) {
                return {};
            } else if constexpr (IsRef<T>) {
                const auto serializable = As<ISerializable>(value);
                return serializable ? serializable->ToString() : TypeName();
            } else {
                return ToText(value);
            }
        },
        data);
}

}  // namespace Quorvel
