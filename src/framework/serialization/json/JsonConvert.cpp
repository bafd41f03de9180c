#include "framework/serialization/json/JsonConvert.h"

#include <utf8proc.h>

#include "framework/texts/TextBuilder.h"
#include "runtime/Text.h"

namespace Quorvel::JsonConvert {
namespace {

/// Letters, decimal digits, punctuation, separators, white space and symbols stand for themselves.
bool StandsAsItself(char32_t code) {
    if (code > 0xFFFF) return false;  // Two surrogate halves, which are escaped.
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(code))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_PC:
        case UTF8PROC_CATEGORY_PD:
        case UTF8PROC_CATEGORY_PS:
        case UTF8PROC_CATEGORY_PE:
        case UTF8PROC_CATEGORY_PI:
        case UTF8PROC_CATEGORY_PF:
        case UTF8PROC_CATEGORY_PO:
        case UTF8PROC_CATEGORY_SM:
        case UTF8PROC_CATEGORY_SC:
        case UTF8PROC_CATEGORY_SK:
        case UTF8PROC_CATEGORY_SO:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: return true;
        // Categories not listed, control characters among them, pass just when the runtime counts
        // the character as white space.
        default: return Text::IsWhiteSpace(code);
    }
}

void AppendUnit(std::string& target, uint32_t unit) {
    static constexpr char Digits[] = "0123456789abcdef";
    target += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) target += Digits[(unit >> shift) & 0xF];
}

}  // namespace

void AppendQuoted(std::string& target, std::string_view text) {
    target += '"';
    for (size_t position = 0; position < text.size();) {
        // NextCodePoint moves position past the character, so start is kept to copy its original
        // bytes.
        const size_t start = position;
        const char32_t code = Text::NextCodePoint(text, position);
        switch (code) {
            case '"': target += "\\\""; continue;
            case '\\': target += "\\\\"; continue;
            case '\b': target += "\\b"; continue;
            case '\t': target += "\\t"; continue;
            case '\n': target += "\\n"; continue;
            case '\f': target += "\\f"; continue;
            case '\r': target += "\\r"; continue;
            default: break;
        }
        // Below U+0020 every character is escaped, as a raw one would be dropped by the reader.
        if (code >= 0x20 && StandsAsItself(code)) {
            // A malformed byte has become the replacement character, which is written in its stead.
            if (code == 0xFFFD) {
                Text::AppendCodePoint(target, code);
            } else {
                target.append(text.substr(start, position - start));
            }
        } else if (code > 0xFFFF) {
            // U+1F600 gives the offset 0xF600: its upper ten bits, 0x3D, make d83d and its lower
            // ten, 0x200, make de00.
            const uint32_t offset = static_cast<uint32_t>(code) - 0x10000;
            AppendUnit(target, 0xD800 + (offset >> 10));
            AppendUnit(target, 0xDC00 + (offset & 0x3FF));
        } else {
            AppendUnit(target, static_cast<uint32_t>(code));
        }
    }
    target += '"';
}

std::string ToString(std::string_view text) {
    std::string quoted;
    // Room for the text and its two quotes; escapes may make the string grow beyond it.
    quoted.reserve(text.size() + 2);
    AppendQuoted(quoted, text);
    return quoted;
}

TextBuilder& ToString(std::string_view text, TextBuilder& builder) {
    return builder.Append(ToString(text));
}

}  // namespace Quorvel::JsonConvert
