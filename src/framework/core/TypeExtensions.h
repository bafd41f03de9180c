// Questions about types at run time, conversion of boxed values, and readable type names. The answers come straight
// from the type descriptions, on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/Suid.h"
#include "runtime/Boxed.h"

namespace Quorvel {

template <class T>
class Task;

/// The classes of scalars. An enumeration has that of its underlying type.
enum class TypeCode {
    Empty = 0,
    Object = 1,
    DBNull = 2,
    Boolean = 3,
    Char = 4,
    SByte = 5,
    Byte = 6,
    Int16 = 7,
    UInt16 = 8,
    Int32 = 9,
    UInt32 = 10,
    Int64 = 11,
    UInt64 = 12,
    Single = 13,
    Double = 14,
    Decimal = 15,
    DateTime = 16,
    String = 18,
};

namespace TypeExtensions {

/// Whether `self` is, derives from or implements `subType`; `ifEquals` is the answer for the type itself.
bool IsSubclass(const TypeInfo& self, const TypeInfo& subType, bool ifEquals = true);
/// A compound value: no number, enumeration, text, collection or object.
bool IsStruct(const TypeInfo& type);
bool IsEnum(const TypeInfo& type);
bool IsNullable(const TypeInfo& type);
bool IsConvertible(const TypeInfo& type);
bool IsConvertible(const TypeInfo& type, TypeCode& code);
/// Whether it implements ISerializable, which writes and reads itself.
bool IsSerializable(const TypeInfo& type);

// Each throws ArgumentException for a type of another kind.
const TypeInfo& GetTypeOfListValue(const TypeInfo& self);
const TypeInfo& GetTypeOfDictionaryKey(const TypeInfo& type);
const TypeInfo& GetTypeOfDictionaryValue(const TypeInfo& type);

/// The type of a task's result; void for anything else.
template <class T>
const TypeInfo& GetTypeOfTaskValue() {
    if constexpr (Detail::IsInstanceOf<T, Task>) {
        return TypeOf<typename T::ValueType>();
    } else {
        return TypeOf<void>();
    }
}

/// As Boxed::ConvertInto, but a compound value that no rule converts comes back unchanged, and a number on its way to
/// an enumeration must fit 16 bits.
Boxed ConvertValue(const TypeInfo& targetType, const Boxed& value);
/// The number behind an enumeration value, as a uint8_t or a signed integer of 16 bits or more.
Boxed ConvertEnumValue(const Boxed& value);

/// `services` are the arguments of the type's described constructor.
template <class T>
Ref<T> CreateInstance(const TypeInfo& self, std::span<const Ref<Object>> services = {}) {
    return Cast<T>(services.empty() ? self.Create() : self.Construct(services));
}

std::recursive_mutex& SyncRoot();

/// Fills `shared` unless it is set; of several threads only one creates.
template <class T>
Ref<T> CreateInstance(const TypeInfo& self, Ref<T>& shared) {
    const std::lock_guard lock(SyncRoot());
    if (!shared) shared = CreateInstance<T>(self);
    return shared;
}

// ---- Attributes ----

const void* GetAttribute(const TypeInfo& self, const std::type_info& attribute, bool inSubtypes,
                         bool throwExIfNotFound);

/// The attribute on the type or its base class, or else, with `inSubtypes`, on one of its interfaces.
template <class T>
const T* GetAttribute(const TypeInfo& self, bool inSubtypes = true, bool throwExIfNotFound = false) {
    return static_cast<const T*>(GetAttribute(self, typeid(T), inSubtypes, throwExIfNotFound));
}

/// `self` is a TypeInfo or a FieldInfo.
template <class T, class Carrier>
const T* GetAttributeByProvider(const Carrier& self) {
    return self.template Attribute<T>();
}

std::optional<std::string> GetDescription(const TypeInfo& self, std::string_view newLine = "\n");
std::optional<std::string> GetDescription(const FieldInfo& self, std::string_view newLine = "\n");

// From the type's TypeSuidAttribute; when `required`, its absence is an ArgumentException.
std::optional<Suid> ToSuid(const TypeInfo& type, bool required = false);
std::optional<Guid> ToGuid(const TypeInfo& type, bool required = false);

/// Whether `base` is among the bases and interfaces of `type`, which does not count itself.
bool Inherits(const TypeInfo& type, const TypeInfo& base, bool throwOnInvalidType = true);
template <class T>
bool Inherits(const TypeInfo& type, bool throwOnInvalidType = true) {
    return Inherits(type, TypeOf<T>(), throwOnInvalidType);
}

// ---- Names ----

/// "Pair<Item, Box<Item>>".
std::string PrettyName(const TypeInfo& type);
std::string PrettyFullName(const TypeInfo& type);
/// A name derived from the type's: "BoxPool_Item", or "BoxPool<Item>" in generic format.
std::string PrettyName(const TypeInfo& type, std::string_view suffix, bool isGenericFormat = false,
                       bool useNameSpace = false);
/// "extraPre.Type.Caller.extraPost", without the extras that are empty.
std::string CallHeader(const TypeInfo& self, std::string_view extraPre = {}, std::string_view extraPost = {},
                       std::string_view callerName = __builtin_FUNCTION());

}  // namespace TypeExtensions

namespace ObjectInfoExtensions {

/// True for an empty reference or optional; a plain value is never null.
template <class T>
bool IsNull([[maybe_unused]] const T& value) {
    if constexpr (Detail::IsInstanceOf<T, std::optional>) {
        return !value.has_value();
    } else if constexpr (std::is_pointer_v<T> || IsRef<T> || Detail::IsInstanceOf<T, Weak> || std::same_as<T, Boxed>) {
        return value == nullptr;
    } else {
        return false;
    }
}

template <class T>
bool IsDefault(const T& value) {
    return value == T{};
}

template <class T>
T CheckNull(T value) {
    if (IsNull(value)) throw ValueIsNullException();
    return value;
}

}  // namespace ObjectInfoExtensions

namespace EnumHelper {
template <NamedEnum E>
const std::vector<E>& GetEnumValues() {
    return EnumValues<E>();
}
}  // namespace EnumHelper

namespace EnumExtensions {
/// Whether it equals one of the values; this is no test of flags.
template <class E>
constexpr bool HasAny([[maybe_unused]] E self, std::same_as<E> auto... values) {
    return ((self == values) || ...);
}
}  // namespace EnumExtensions

}  // namespace Quorvel
