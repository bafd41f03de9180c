// One untyped value of a CustomTable or CustomList, with the lenient conversions that their getters share.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/core/Unknown.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Numeric.h"
#include "runtime/Object.h"

namespace Quorvel {

class CustomList;
class CustomTable;
class JsonValue;

class CustomValue {
public:
    /// Tables and lists are objects, and so are shared rather than copied.
    using Storage = std::variant<std::monostate, bool, char, uint8_t, int16_t, int32_t, int64_t, float, double,
                                 std::string, DateTime, TimeSpan, Unknown, Ref<Object>>;

    CustomValue() = default;
    CustomValue(std::nullptr_t) {}
    CustomValue(std::string_view text) : data(std::string(text)) {}
    CustomValue(const char* text) : data(std::string(text)) {}
    template <class T>
        requires(std::is_arithmetic_v<T> || std::same_as<T, std::string> || std::same_as<T, DateTime> ||
                 std::same_as<T, TimeSpan> || std::same_as<T, Unknown>)
    CustomValue(T value) {
        if constexpr (std::is_constructible_v<Storage, T>) {
            data = std::move(value);
        } else {
            data = Numeric::CheckedCast<int64_t>(value);
        }
    }
    /// Kept as its underlying integer.
    template <class E>
        requires std::is_enum_v<E>
    CustomValue(E value) : CustomValue(static_cast<std::underlying_type_t<E>>(value)) {}
    template <class T>
    CustomValue(const Ref<T>& object) {
        if (object) data = Ref<Object>(object.GetObject());
    }
    template <class T>
    CustomValue(const std::optional<T>& value) : CustomValue(value ? CustomValue(*value) : CustomValue()) {}

    /// Null for the empty text.
    static CustomValue TextOrNull(std::string_view text) { return text.empty() ? CustomValue() : CustomValue(text); }

    const Storage& Data() const { return data; }
    bool IsNull() const { return data.index() == 0; }
    /// The value if it is of exactly that alternative, else null.
    template <class T>
    const T* If() const {
        return std::get_if<T>(&data);
    }
    /// "Int32", "String", "CustomTable", for messages.
    std::string TypeName() const;

    // These answer none, or the fallback, for a value of another kind.
    Ref<Object> AsObject() const;
    Ref<CustomTable> AsTable() const;
    Ref<CustomList> AsList() const;
    std::string AsString(std::string_view fallback = {}) const;
    /// A text is parsed.
    DateTime AsDateTime(DateTime fallback = {}) const;
    /// A text is parsed, and a number counts milliseconds.
    TimeSpan AsTimeSpan(TimeSpan fallback = {}) const;

    /// Raw JSON, a text as it stands, or the JSON of a table or list; anything else is an argument error.
    Unknown AsUnknown() const;

    /// To a number, bool or char. Null gives the fallback, and real numbers round halves to even. Raises the format,
    /// overflow or invalid-cast error.
    template <class T>
        requires std::is_arithmetic_v<T>
    T Convert(T fallback = {}) const {
        if (IsNull()) return fallback;
        if constexpr (std::same_as<T, bool>) {
            return ToBoolean();
        } else if constexpr (std::same_as<T, char>) {
            return ToChar();
        } else if constexpr (std::floating_point<T>) {
            return static_cast<T>(ToDouble());
        } else {
            return Numeric::CheckedCast<T>(ToInteger());
        }
    }

    /// From exact member names or an integer; anything else is an argument error.
    template <class E>
    E AsEnum(E fallback = {}) const {
        if (IsNull()) return fallback;
        if constexpr (NamedEnum<E>) {
            if (const auto* text = If<std::string>()) return ParseEnum<E>(*text);
        }
        return static_cast<E>(ToEnumNumber());
    }

    /// The value as exactly a T, or the invalid-cast error. Null is a none Ref or an empty text, and no number.
    template <class T>
    T CastTo() const {
        if constexpr (IsRef<T>) {
            if (IsNull() || If<Ref<Object>>()) return Cast<typename T::ElementType>(AsObject());
        } else {
            if (const T* value = If<T>()) return *value;
            if (IsNull() && std::same_as<T, std::string>) return {};
        }
        ThrowInvalidCast();
    }

    /// Numbers equal only numbers of the same type; tables and lists compare by content, other objects by identity.
    bool operator==(const CustomValue& other) const;
    /// Copies nested tables and lists, and shares any other object.
    CustomValue Clone() const;
    /// A text as it stands, a table or list as JSON, null as nothing.
    std::string ToString() const;

    JsonValue ToJsonValue() const;
    /// Integers become 32-bit where they fit.
    static CustomValue FromJsonValue(const JsonValue& json);

private:
    [[noreturn]] void ThrowInvalidCast() const;
    bool ToBoolean() const;
    char ToChar() const;
    double ToDouble() const;
    int64_t ToInteger() const;
    int64_t ToEnumNumber() const;
    std::optional<int64_t> WholeNumber() const;
    std::optional<double> RealNumber() const;

    Storage data;
};

/// The typed getters of a table, by key, and of a list, by position. A null value gives the default.
template <class Record, class Key>
class CustomGetters {
public:
    std::string GetString(Key key, std::string_view fallback = {}) const { return At(key).AsString(fallback); }
    Ref<CustomTable> GetTable(Key key) const { return At(key).AsTable(); }
    Ref<CustomList> GetList(Key key) const { return At(key).AsList(); }
    Unknown GetUnknown(Key key) const { return At(key).AsUnknown(); }
    DateTime GetDateTime(Key key, DateTime fallback = {}) const { return At(key).AsDateTime(fallback); }
    double GetDouble(Key key, double fallback = NotANumber) const { return At(key).Convert(fallback); }
    float GetSingle(Key key, float fallback = NotANumber) const { return At(key).Convert(fallback); }
    int64_t GetInt64(Key key, int64_t fallback = 0) const { return At(key).Convert(fallback); }
    int32_t GetInt32(Key key, int32_t fallback = 0) const { return At(key).Convert(fallback); }
    int16_t GetInt16(Key key, int16_t fallback = 0) const { return At(key).Convert(fallback); }
    uint8_t GetByte(Key key) const { return At(key).Convert(uint8_t{0}); }
    char GetChar(Key key) const { return At(key).Convert('\0'); }
    bool GetBoolean(Key key, bool fallback = false) const { return At(key).Convert(fallback); }

protected:
    static constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

private:
    const CustomValue& At(Key key) const { return static_cast<const Record&>(*this).GetValue(key); }
};

}  // namespace Quorvel
