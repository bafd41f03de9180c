/*
 * Answers questions about types from their run-time descriptions, converts boxed values, finds
 * attributes and builds readable names. CodeOf sorts a type into a scalar class, and both
 * conversions use it to decide what they accept or how they fail. Attribute lookups climb the base
 * classes before they turn to interfaces, and ToSuid and ToGuid rest on that order. The PrettyName
 * with a suffix works on the text of the type's name alone.
 */
#include "framework/core/TypeExtensions.h"

#include <bit>

#include "framework/core/Item.h"
#include "framework/serialization/ISerializable.h"
#include "runtime/DateTime.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// DateTime and the character types are recognised by identity before the kind is asked. For
// numbers and enumerations the code is computed: a uint32_t has 4 bytes, so 5 + 2 * 2 + 1 = 10,
// which is UInt32. That works only while TypeCode keeps its numbering. Empty means that the type
// is no scalar.
TypeCode CodeOf(const TypeInfo& type) {
    if (type == TypeOf<DateTime>()) return TypeCode::DateTime;
    if (type == TypeOf<char>() || type == TypeOf<char16_t>()) return TypeCode::Char;
    switch (type.Kind()) {
        case TypeKind::Bool: return TypeCode::Boolean;
        case TypeKind::Float: return type.Size() == sizeof(float) ? TypeCode::Single : TypeCode::Double;
        case TypeKind::String: return TypeCode::String;
        case TypeKind::Integer:
        case TypeKind::Enum:
            // The codes run through the widths in pairs, signed first.
            return TypeCode(static_cast<int>(TypeCode::SByte) + 2 * std::countr_zero(type.Size()) + !type.IsSigned());
        default: return TypeCode::Empty;
    }
}

// Leans on the order of TypeKind: whatever is declared from List to Map counts as a collection.
bool IsCollection(const TypeInfo& type) {
    return type.Kind() >= TypeKind::List && type.Kind() <= TypeKind::Map;
}

/// Interfaces are told from abstract classes by their names.
bool IsInterface(const TypeInfo& type) {
    // ISerializable passes and Item does not, but a class called IOQueue would count as an
    // interface too.
    const std::string& name = type.Name();
    return name.size() > 1 && name[0] == 'I' && Text::IsUpper(name[1]);
}

const TypeInfo& RequireMap(const TypeInfo& type) {
    if (type.Kind() != TypeKind::Map) throw ArgumentException("Invalid dictionary type: '" + type.FullName() + "'");
    return type;
}

// Searches depth first, with the type's own attribute ahead of inherited ones. A base taken for an
// interface is skipped together with its own bases; GetAttribute can reach those in its second
// pass.
const void* FindOnClasses(const TypeInfo& type, const std::type_info& attribute) {
    if (const void* own = type.FindOwnAttribute(attribute)) return own;
    for (const auto& base : type.Bases()) {
        if (IsInterface(*base.Type)) continue;
        if (const void* inherited = FindOnClasses(*base.Type, attribute)) return inherited;
    }
    return nullptr;
}

std::optional<std::string> Lines(const DescriptionAttribute* description, std::string_view newLine) {
    if (!description) return {};
    return description->GetDescription(newLine);
}

/// "Box<Pair<A, B>, C>" gives "Pair<A, B>" and "C".
std::vector<std::string> TypeArguments(std::string_view name) {
    std::vector<std::string> arguments;
    int depth = 0;
    // A closing bracket lowers the depth before the tests and an opening one raises it after them,
    // so the outermost pair is dropped and nested pairs are kept. A comma splits at depth 1 only,
    // and the space behind it is dropped because the new argument is still empty. A depth above 0
    // means that an argument was begun, so back() has an element.
    for (char c : name) {
        if (c == '>') --depth;
        if ((depth == 0 && c == '<') || (depth == 1 && c == ',')) {
            arguments.emplace_back();
        } else if (depth > 0 && (c != ' ' || !arguments.back().empty())) {
            arguments.back() += c;
        }
        if (c == '<') ++depth;
    }
    return arguments;
}

std::string WithoutArguments(const std::string& name) {
    return name.substr(0, name.find('<'));
}

}  // namespace

namespace TypeExtensions {

// Equality is settled by `ifEquals` before IsA is asked, which is how Inherits leaves out the type
// itself.
bool IsSubclass(const TypeInfo& self, const TypeInfo& subType, bool ifEquals) {
    return self == subType ? ifEquals : self.IsA(subType);
}

bool IsStruct(const TypeInfo& type) {
    return type.Kind() == TypeKind::Struct || IsNullable(type);
}
bool IsEnum(const TypeInfo& type) {
    return type.Kind() == TypeKind::Enum;
}
bool IsNullable(const TypeInfo& type) {
    return type.Kind() == TypeKind::Optional;
}
bool IsConvertible(const TypeInfo& type) {
    return CodeOf(type) != TypeCode::Empty;
}

bool IsConvertible(const TypeInfo& type, TypeCode& code) {
    code = CodeOf(type);
    return code != TypeCode::Empty;
}

bool IsSerializable(const TypeInfo& type) {
    return type.IsA(TypeOf<ISerializable>());
}

const TypeInfo& GetTypeOfListValue(const TypeInfo& self) {
    if (self.Kind() == TypeKind::List || self.Kind() == TypeKind::Set) return self.Element();
    throw ArgumentException("Invalid list type: '" + self.FullName() + "'");
}

const TypeInfo& GetTypeOfDictionaryKey(const TypeInfo& type) {
    return RequireMap(type).Key();
}
const TypeInfo& GetTypeOfDictionaryValue(const TypeInfo& type) {
    return RequireMap(type).Element();
}

// Converts into a fresh value of the target type and returns a boxed copy of it. If that is
// impossible, the source decides: a scalar is an invalid cast, while another value comes back as
// it was unless the target is a collection, which throws.
Boxed ConvertValue(const TypeInfo& targetType, const Boxed& value) {
    if (value.IsNull() || *value.Type() == targetType) return value;

    const bool isNumberToEnum = IsEnum(targetType) && !value.Is<std::string>();
    const Boxed source = isNumberToEnum ? Boxed(value.To<int16_t>()) : value;
    if (targetType.Shape().New) {
        const auto result = targetType.NewValue();
        if (source.ConvertInto(targetType, result.get())) return Boxed::CopyOf(targetType, result.get());
    }
    if (IsConvertible(*value.Type())) Detail::ThrowInvalidCast(value.Type()->Id(), targetType.Id());
    if (!IsCollection(targetType)) return value;
    throw ApplicationException("Could not change type " + value.Type()->FullName() + " to generic type " +
                               targetType.FullName() + ".");
}

// CodeOf gives an enumeration the code of its underlying type, so one over a 32-bit int arrives as
// Int32. Those over int8_t or an unsigned type wider than 8 bits end in the exception.
Boxed ConvertEnumValue(const Boxed& value) {
    if (value.IsNull()) throw ArgumentNullException("value");
    switch (CodeOf(*value.Type())) {
        case TypeCode::Byte: return value.To<uint8_t>();
        case TypeCode::Int16: return value.To<int16_t>();
        case TypeCode::Int32: return value.To<int32_t>();
        case TypeCode::Int64: return value.To<int64_t>();
        default:
            throw NotSupportedException("Not supported enum underline type for '" + value.Type()->FullName() + "'");
    }
}

// Recursive, because the shared CreateInstance holds it while constructing, and a constructor may
// ask for another shared instance on the same thread.
std::recursive_mutex& SyncRoot() {
    static std::recursive_mutex mutex;
    return mutex;
}

const void* GetAttribute(const TypeInfo& self, const std::type_info& attribute, bool inSubtypes,
                         bool throwExIfNotFound) {
    const void* found = FindOnClasses(self, attribute);
    // With `inSubtypes` off, a miss returns null here, whatever `throwExIfNotFound` says.
    if (found || !inSubtypes) return found;
    found = self.FindAttribute(attribute);
    if (found || !throwExIfNotFound) return found;
    throw ApplicationException("Not found attribute '" + TypeOf(attribute).FullName() + "' for '" + self.FullName() +
                               "'!");
}

std::optional<std::string> GetDescription(const TypeInfo& self, std::string_view newLine) {
    return Lines(self.Attribute<DescriptionAttribute>(), newLine);
}

std::optional<std::string> GetDescription(const FieldInfo& self, std::string_view newLine) {
    return Lines(self.Attribute<DescriptionAttribute>(), newLine);
}

// The lookup includes the base classes, so a type without a TypeSuidAttribute of its own yields
// the Suid of a base that has one.
std::optional<Suid> ToSuid(const TypeInfo& type, bool required) {
    if (const auto* attribute = GetAttribute<TypeSuidAttribute>(type)) return attribute->Suid;
    if (!required) return {};
    throw ArgumentException("Not found atrribute of " + TypeOf<TypeSuidAttribute>().FullName() +
                                " for polymorfic serialization of type '" + type.FullName() + "'!",
                            "type");
}

std::optional<Guid> ToGuid(const TypeInfo& type, bool required) {
    if (const auto* attribute = GetAttribute<TypeSuidAttribute>(type)) return attribute->Guid;
    if (!required) return {};
    throw ArgumentException(
        "Type '" + type.FullName() + "' must have atrribute of " + TypeOf<TypeSuidAttribute>().FullName() + "!",
        "type");
}

// Enumerations are tested first to get their own message ahead of the general one for value types.
// An interface is refused only against a base that is a class. With `throwOnInvalidType` off, no
// combination is refused and IsSubclass simply answers.
bool Inherits(const TypeInfo& type, const TypeInfo& base, bool throwOnInvalidType) {
    if (throwOnInvalidType) {
        if (IsEnum(type) || IsEnum(base)) throw ArgumentException("Enum types are not supported");
        if (type.Kind() != TypeKind::Object || base.Kind() != TypeKind::Object) {
            throw ArgumentException("Value types are not supported");
        }
        if (IsInterface(type) && !IsInterface(base)) {
            throw ArgumentException(
                "Invalid combination of types, interface can only inherit from interface and class can inherit by "
                "both (abstract) class or interface");
        }
    }
    return IsSubclass(type, base, /*ifEquals=*/false);
}

std::string PrettyName(const TypeInfo& type) {
    return type.Name();
}
std::string PrettyFullName(const TypeInfo& type) {
    return type.FullName();
}

// Arguments lose their own arguments: "Pair<Item, Box<Item>>" with the suffix "Pool" becomes
// "PairPool_Item_Box", or "PairPool<Item, Box>" in generic format. A type without arguments gives
// name and suffix in both formats.
std::string PrettyName(const TypeInfo& type, std::string_view suffix, bool isGenericFormat, bool useNameSpace) {
    const std::string& whole = useNameSpace ? type.FullName() : type.Name();
    const std::string name = WithoutArguments(whole).append(suffix);
    std::vector<std::string> arguments = TypeArguments(whole);
    if (arguments.empty()) return name;

    for (std::string& argument : arguments) argument = WithoutArguments(argument);
    return isGenericFormat ? name + "<" + Text::Join(", ", arguments) + ">" : name + "_" + Text::Join("_", arguments);
}

std::string CallHeader(const TypeInfo& self, std::string_view extraPre, std::string_view extraPost,
                       std::string_view callerName) {
    std::vector<std::string_view> parts{self.Name(), callerName};
    if (!extraPre.empty()) parts.insert(parts.begin(), extraPre);
    if (!extraPost.empty()) parts.push_back(extraPost);
    return Text::Join(".", parts);
}

}  // namespace TypeExtensions
}  // namespace Quorvel
