/*
 * Holds a value of any described type and converts it to another at run time. CopyOf strips
 * optionals and nested boxes, so the conversions meet the content itself. ConvertInto picks a rule
 * from the two types, and the rules for lists, sets and maps call it again for each item through
 * ConvertItem. Types that do not go together give false at the top level and throw for an item
 * inside a collection, as do values that do not fit.
 */
#include "runtime/Boxed.h"

#include <cmath>

#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/Numeric.h"
#include "runtime/OrderedMap.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

bool IsScalar(const TypeInfo& type) {
    // Relies on the order in which TypeKind is declared: a kind added before Enum would count as a
    // scalar.
    return type.Kind() <= TypeKind::Enum;
}
bool IsSequence(const TypeInfo& type) {
    return type.Kind() == TypeKind::List || type.Kind() == TypeKind::Set;
}
bool IsCharacter(const TypeInfo& type) {
    return type == TypeOf<char>() || type == TypeOf<char16_t>();
}

// The converter of a type that is written as a string, or null if it has none or takes another
// form.
const FormConverter* TextForm(const TypeInfo& type) {
    const FormConverter* converter = type.GetConverter();
    return converter && converter->Form->Kind() == TypeKind::String ? converter : nullptr;
}

// The three below take a scalar.

__int128_t ToInteger(const Boxed& source) {
    const TypeInfo& type = *source.Type();
    if (const auto* text = source.TryGet<std::string>()) {
        // Unsigned comes first so that 18446744073709551615 can be read; negative text falls
        // through to the signed parse.
        if (const auto large = TryParse<uint64_t>(*text)) return *large;
        return Parse<int64_t>(*text);
    }
    if (type.Kind() == TypeKind::Float) {
        const double rounded = Numeric::Round(type.GetFloat(source.Address()));
        // Phrased as a negation so that NaN, which fails every comparison, throws too. The bound
        // also keeps the cast below within range.
        if (!(std::abs(rounded) <= 0x1p64)) throw OverflowException();
        return static_cast<__int128_t>(rounded);
    }
    const int64_t bits = type.GetInteger(source.Address());
    // Bits that are all ones mean -1 in a signed type but 18446744073709551615 in a uint64_t.
    return type.IsSigned() ? __int128_t{bits} : __int128_t{static_cast<uint64_t>(bits)};
}

double ToFloat(const Boxed& source) {
    if (const auto* text = source.TryGet<std::string>()) return Parse<double>(*text);
    if (source.Type()->Kind() == TypeKind::Float) return source.Type()->GetFloat(source.Address());
    return static_cast<double>(ToInteger(source));
}

bool ToBool(const Boxed& source) {
    const auto* text = source.TryGet<std::string>();
    // Numbers are compared as floating point rather than rounded, so 0.4 is true.
    return text ? Parse<bool>(*text) : ToFloat(source) != 0;
}

__int128_t ToEnum(const Boxed& source, const TypeInfo& target) {
    // Text is looked up by name only if the enum has names; otherwise it is read as a number.
    if (const auto* text = source.TryGet<std::string>(); text && target.Names()) {
        if (const auto number = target.Names()->TryParse(*text, /*ignoreCase=*/true)) return *number;
        Detail::ThrowUnknownEnumName(*text);
    }
    return ToInteger(source);
}

__int128_t ToCharacter(const Boxed& source) {
    const auto* text = source.TryGet<std::string>();
    if (!text) return ToInteger(source);
    const std::u16string units = Text::ToUtf16(*text);
    // Counted in UTF-16 units: an accented letter in one code point passes, but an emoji outside
    // the basic plane takes two units and throws.
    if (units.size() != 1) throw FormatException("The text must be exactly one character long.");
    return units[0];
}

void ConvertScalar(const Boxed& source, const TypeInfo& target, void* result) {
    bool fits = true;
    switch (target.Kind()) {
        case TypeKind::Bool: *static_cast<bool*>(result) = ToBool(source); break;
        case TypeKind::Float: fits = target.SetFloat(result, ToFloat(source)); break;
        case TypeKind::Enum: fits = target.SetInteger(result, ToEnum(source, target)); break;
        // A character target takes text as the character itself, so "7" gives the code 55 and not
        // 7.
        default: fits = target.SetInteger(result, IsCharacter(target) ? ToCharacter(source) : ToInteger(source));
    }
    if (!fits) throw OverflowException("The value is out of the range of " + target.Name() + ".");
}

void ConvertItem(const TypeInfo& type, const void* item, const TypeInfo& target, void* result) {
    const Boxed boxed = Boxed::CopyOf(type, item);
    // A null box converts to any target, so the type is not null when this fails.
    if (!boxed.ConvertInto(target, result)) Detail::ThrowInvalidCast(boxed.Type()->Id(), target.Id());
}

bool ConvertSequence(const TypeInfo& type, const void* source, const TypeInfo& target, void* result) {
    target.Reset(result);
    // A list gets its full size first, so that items are converted straight into their places. A
    // list that refuses the size ends the conversion.
    if (target.Kind() == TypeKind::List && !target.Resize(result, type.Count(source))) return false;

    size_t index = 0;
    // ForEach passes a second argument, which a set has no use for.
    const auto add = [&](const void* item, const void* = nullptr) {
        if (target.Kind() == TypeKind::List) {
            return ConvertItem(type.Element(), item, target.Element(), target.At(result, index++));
        }
        const auto converted = target.Key().NewValue();
        ConvertItem(type.Element(), item, target.Key(), converted.get());
        // Items that differ before conversion may be equal after it: 1.2 and 1.4 both reach a set
        // of integers as 1.
        target.Insert(result, converted.get());
    };
    if (type.Kind() == TypeKind::Set) {
        type.ForEach(source, add);
    } else {
        for (size_t i = 0; i < type.Count(source); ++i) add(type.At(source, i));
    }
    return true;
}

void ConvertMap(const TypeInfo& type, const void* source, const TypeInfo& target, void* result) {
    target.Reset(result);
    // One key serves for all entries and is overwritten by each, so Insert has to copy it.
    const auto converted = target.Key().NewValue();
    type.ForEach(source, [&](const void* key, const void* value) {
        ConvertItem(type.Key(), key, target.Key(), converted.get());
        // Insert runs first, as an argument, and returns the place where the converted value is
        // written.
        ConvertItem(type.Element(), value, target.Element(), target.Insert(result, converted.get()));
    });
}

Boxed BoxJson(const JsonValue& json) {
    if (json.IsNull()) return {};
    if (json.IsBool()) return json.AsBool();
    // Integers past the signed range keep their exact value as uint64_t, for example
    // 9223372036854775808. Integers are tested before other numbers so that they are not boxed as
    // floating point.
    if (json.IsInteger() && json.AsWideInteger() > INT64_MAX) return static_cast<uint64_t>(json.AsWideInteger());
    if (json.IsInteger()) return json.AsInteger();
    if (json.IsNumber()) return json.AsNumber();
    if (json.IsString()) return json.AsString();
    // Each element is read as a Boxed, which comes back to BoxJson through the converter set in
    // Describe, so nesting can go to any depth.
    if (json.IsArray()) return FromJsonValue<std::vector<Boxed>>(json);
    return FromJsonValue<OrderedMap<std::string, Boxed>>(json);
}

}  // namespace

Boxed Boxed::CopyOf(const TypeInfo& type, const void* value) {
    if (type == TypeOf<Boxed>()) return *static_cast<const Boxed*>(value);
    switch (type.Kind()) {
        // An empty optional becomes a null box, and a filled one is replaced by its content.
        case TypeKind::Optional: return type.Count(value) ? CopyOf(type.Element(), type.At(value, 0)) : Boxed();
        case TypeKind::Reference: return type.GetObject(value);
        case TypeKind::Object: return type.ObjectAt(value);
        default: break;
    }
    auto copy = type.NewValue();
    CopyValue(type, value, copy.get());
    Boxed boxed;
    boxed.type = &type;
    boxed.value = std::move(copy);
    return boxed;
}

void Boxed::HoldObject(const Ref<Object>& object) {
    if (!object) return;
    // The type is that of the object itself, not of the reference through which it was passed.
    type = &TypeOf(*object);
    // The pointer shares ownership of a Ref but points at the object, so the box keeps the object
    // alive while its address reads like that of a plain value.
    value = {std::make_shared<Ref<Object>>(object), AddressOf(*object)};
}

Ref<Object> Boxed::AsObject() const {
    return type && type->Kind() == TypeKind::Object ? type->ObjectAt(value.get()) : nullptr;
}

// The order of the cases matters. A Boxed target comes first so that it can receive null, and null
// comes before the cases that read `type`. Equal types are copied before any rule could change the
// value.
bool Boxed::ConvertInto(const TypeInfo& target, void* result) const {
    if (target == TypeOf<Boxed>()) {
        *static_cast<Boxed*>(result) = *this;
    } else if (IsNull()) {
        target.Reset(result);
    } else if (target == *type) {
        CopyValue(target, value.get(), result);
    } else if (target.Kind() == TypeKind::Optional) {
        // The optional is filled with one element, and the conversion then starts again with that
        // element as its target.
        return target.Resize(result, 1) && ConvertInto(target.Element(), target.At(result, 0));
    } else if (target.Kind() == TypeKind::Reference && type->IsA(target.Element())) {
        target.SetObject(result, AsObject());
    } else if (target.Kind() == TypeKind::String) {
        // Other types are refused here, as ToString would give no more than their type's name.
        if (!IsScalar(*type) && !TextForm(*type)) return false;
        *static_cast<std::string*>(result) = ToString();
    } else if (IsScalar(*type) && IsScalar(target)) {
        ConvertScalar(*this, target, result);
    } else if (Is<std::string>() && TextForm(target)) {
        TextForm(target)->FromForm(value.get(), result);
    } else if (IsSequence(*type) && IsSequence(target)) {
        return ConvertSequence(*type, value.get(), target, result);
    } else if (type->Kind() == TypeKind::Map && target.Kind() == TypeKind::Map) {
        ConvertMap(*type, value.get(), target, result);
    } else {
        return false;
    }
    return true;
}

std::string Boxed::ToString() const {
    if (IsNull()) return {};
    if (const auto* text = TryGet<std::string>()) return *text;
    if (const auto* flag = TryGet<bool>()) return ToText(*flag);
    if (const auto* number = TryGet<float>()) return ToText(*number);
    if (const auto* number = TryGet<double>()) return ToText(*number);
    if (const auto* date = TryGet<DateTime>()) return date->ToString();
    if (IsScalar(*type)) {
        // Bool, float and double have returned above, so what is left can be read as integer bits.
        const int64_t bits = type->GetInteger(value.get());
        if (IsCharacter(*type)) return Text::FromUtf16(std::u16string(1, static_cast<char16_t>(bits)));
        if (type->Names()) return type->Names()->ToString(bits);
        return type->IsSigned() ? ToText(bits) : ToText(static_cast<uint64_t>(bits));
    }
    std::string text = type->FullName();
    // The type's name is only a fallback, which the converter's text replaces.
    if (const FormConverter* converter = TextForm(*type)) converter->ToForm(value.get(), &text);
    return text;
}

bool Boxed::operator==(const Boxed& other) const {
    // Nothing is converted for a comparison: an int 1 and a double 1.0 are unequal.
    if (type != other.type) return false;
    // Two null boxes also end here, before `type` is followed.
    if (value == other.value) return true;
    // Objects are equal only when they are the same object, which the pointers have already
    // settled.
    return type->Kind() != TypeKind::Object && ValuesEqual(*type, value.get(), other.value.get());
}

void Boxed::Describe(TypeBuilder<Boxed> type) {
    // Only the content is written, without its type, so reading it back gives one of the types
    // that BoxJson chooses.
    type.Convert(
        [](const Boxed& boxed) { return boxed.IsNull() ? JsonValue() : ToJsonValue(*boxed.Type(), boxed.Address()); },
        [](const JsonValue& json) { return BoxJson(json); });
}

}  // namespace Quorvel
