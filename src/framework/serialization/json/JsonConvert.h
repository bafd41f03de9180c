// The vocabulary of the framework's own JSON, shared by its writer and reader, and the quoting of a text.
#pragma once

#include <string>
#include <string_view>

namespace Quorvel {

class TextBuilder;

namespace JsonConvert {

inline constexpr char START_OBJECT = '{';
inline constexpr char END_OBJECT = '}';
inline constexpr char START_ARRAY = '[';
inline constexpr char END_ARRAY = ']';
inline constexpr char COLON = ':';
inline constexpr char QUOTE = '"';
inline constexpr char SEPARATOR = ',';
inline constexpr char SPACE = ' ';
inline constexpr std::string_view TRUE = "true";
inline constexpr std::string_view FALSE = "false";
inline constexpr std::string_view NULL_ = "null";
inline constexpr std::string_view UNDEFINED = "undefined";
// The node names of a mapping between XML and JSON.
inline constexpr std::string_view XML_NAME_TEXT = "#text";
inline constexpr std::string_view XML_NAME_COMMENT = "#comment";
inline constexpr std::string_view XML_NAME_CDATA = "#cdata-section";
inline constexpr std::string_view XML_NAME_WHITESPACE = "#whitespace";
inline constexpr std::string_view XML_NAME_SIGNIFICANT_WHITESPACE = "#significant-whitespace";
inline constexpr std::string_view XML_NAME_DECLARATION = "?xml";

/// The text in double quotes: quote, backslash and the five short control escapes are escaped, and so is, as \u
/// with four lower-case digits, every character that is no letter, digit, punctuation, separator, space or symbol. A
/// character beyond 16 bits that needs it becomes its two surrogate halves.
std::string ToString(std::string_view text);
void AppendQuoted(std::string& target, std::string_view text);
TextBuilder& ToString(std::string_view text, TextBuilder& builder);

}  // namespace JsonConvert
}  // namespace Quorvel
