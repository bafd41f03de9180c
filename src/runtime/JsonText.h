// Writes a described value's JSON text straight from the value, for the large documents that the game writes often:
// saved tables and messages. The text is the one that ToJsonValue's tree prints.
#pragma once

#include <string>
#include <string_view>

#include "runtime/JsonValue.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// ToJsonValue(type, value).ToString(formatting), without the tree.
std::string ToJsonText(const TypeInfo& type, const void* value, Formatting formatting = Formatting::None);

template <class T>
std::string ToJsonText(const T& value, Formatting formatting = Formatting::None) {
    return ToJsonText(TypeOf<T>(), std::addressof(value), formatting);
}

namespace Detail {
/// Appends the value's text, indented as for a value nested `depth` levels deep.
void AppendJson(std::string& output, const JsonValue& value, Formatting formatting, size_t depth);
/// Appends the text as a JSON string, quoted and escaped.
void AppendJsonString(std::string& output, std::string_view text);
}  // namespace Detail

}  // namespace Quorvel
