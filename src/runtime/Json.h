// Maps described types to JSON and back.
//
// A member that holds its default (the declared one, else zero, false, the empty text or none) is not written, and a
// member that the text lacks is set to that default, whatever the constructor gave it. Unknown members are ignored and
// names match in any case. An object of another class than the declared one names it in a first member, "$type";
// "Kind" is read too. Every failure is a JsonException that names the path.
#pragma once

#include <string>
#include <string_view>

#include "runtime/JsonValue.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// An Object is written as its run-time class.
JsonValue ToJsonValue(const TypeInfo& type, const void* value);
/// Replaces `value`. An Object is filled as its run-time class.
void ReadJson(const JsonValue& json, const TypeInfo& type, void* value);

/// An object of `type`, or of the class that the text names or `type` is bound to. A JSON null gives none.
Ref<Object> ObjectFromJson(std::string_view text, const TypeInfo& type);
Ref<Object> ObjectFromJsonValue(const JsonValue& json, const TypeInfo& type);

/// JsonValue::Parse, except that a blank text is a null and the observer hears of a failure.
JsonValue ParseJson(std::string_view text);

/// Hears of what the mapper refuses or skips; the framework logs it.
struct JsonObserver {
    /// `owner` is the full name of the type whose member failed.
    void (*OnError)(const JsonException& error, std::string_view member, std::string_view owner) = nullptr;
    void (*OnWarning)(const std::string& message) = nullptr;
};
void SetJsonObserver(const JsonObserver& observer);

template <class T>
JsonValue ToJsonValue(const T& value) {
    return ToJsonValue(TypeOf<T>(), std::addressof(value));
}

template <class T>
std::string ToJson(const T& value, Formatting formatting = Formatting::None) {
    return ToJsonValue(value).ToString(formatting);
}

/// A Ref<T> for a class derived from Object, otherwise a T.
template <class T>
auto FromJsonValue(const JsonValue& json) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return Cast<T>(ObjectFromJsonValue(json, TypeOf<T>()));
    } else {
        T value{};
        ReadJson(json, TypeOf<T>(), std::addressof(value));
        return value;
    }
}

template <class T>
auto FromJson(std::string_view text) {
    return FromJsonValue<T>(ParseJson(text));
}

/// Reads into an object or value that exists.
template <class T>
void Populate(std::string_view text, T& target) {
    ReadJson(ParseJson(text), TypeOf<T>(), std::addressof(target));
}

}  // namespace Quorvel
