/*
 * Works on UTF-8 text by decoding it one code point at a time with utf8proc. NextCodePoint reads
 * and AppendCodePoint writes; the case maps, white space trimming, comparison, counting and
 * UTF-16/32 conversions are loops over one or both. Splitting, plain search and trimming of given
 * characters work on bytes instead, and Replace is a split followed by a join. Nothing here keeps
 * state between calls, and positions passed between functions are byte offsets, while widths and
 * counts are in code points.
 */
#include "runtime/Text.h"

#include <utf8proc.h>

#include <algorithm>

namespace Quorvel::Text {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr size_t npos = std::string_view::npos;

// Relies on the order of utf8proc's category enum, where related categories are neighbours: LU to
// LO spans the letters, PC to PO the punctuation.
bool InCategories(char32_t code, utf8proc_category_t first, utf8proc_category_t last) {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return category >= first && category <= last;
}

/// The byte count of the code point at the start of `text`; negative when it is malformed.
ptrdiff_t Decode(std::string_view text, utf8proc_int32_t& code) {
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &code);
}

// The reserved size is only a guess: a malformed byte grows to the three bytes of U+FFFD, and a
// mapped letter may need a different byte count.
std::string Mapped(std::string_view text, char32_t (*map)(char32_t)) {
    std::string result;
    result.reserve(text.size());
    for (size_t position = 0; position < text.size();) AppendCodePoint(result, map(NextCodePoint(text, position)));
    return result;
}

// Turns a count of code points into a byte offset. It stops at the end of the text, so a count of
// npos means all of it.
size_t Skip(std::string_view text, size_t codePoints) {
    size_t position = 0;
    for (; codePoints > 0 && position < text.size(); --codePoints) NextCodePoint(text, position);
    return position;
}

// The result is a view into the caller's text, not a copy.
std::string_view WithoutLeadingSpace(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        const size_t start = position;
        if (!IsWhiteSpace(NextCodePoint(text, position))) return text.substr(start);
    }
    return {};
}

// `find` receives the text still unsplit and returns a byte offset within it, or npos for no more
// separators. With KeepEmpty there is always at least one piece: "a,,b" gives "a", "" and "b", and
// empty text gives one empty piece.
template <class Finder>
std::vector<std::string> SplitAt(std::string_view text, size_t separatorSize, SplitOptions options, Finder find) {
    std::vector<std::string> pieces;
    while (true) {
        const size_t end = find(text);
        const auto piece = text.substr(0, end);
        if (!piece.empty() || options == SplitOptions::KeepEmpty) pieces.emplace_back(piece);
        if (end == npos) return pieces;
        text.remove_prefix(end + separatorSize);
    }
}

std::string Padding(std::string_view text, size_t width, char padding) {
    // The min keeps the unsigned subtraction from wrapping: width 3 with a text of 5 code points
    // gives 3 - 3, so no padding.
    return std::string(width - std::min(width, CodePointCount(text)), padding);
}

}  // namespace

bool IsLetter(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LO);
}

bool IsDigit(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_ND, UTF8PROC_CATEGORY_ND);
}

bool IsLetterOrDigit(char32_t code) {
    return IsLetter(code) || IsDigit(code);
}

bool IsUpper(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LU);
}

bool IsLower(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_LL, UTF8PROC_CATEGORY_LL);
}

bool IsPunctuation(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_PC, UTF8PROC_CATEGORY_PO);
}

bool IsSymbol(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_SM, UTF8PROC_CATEGORY_SO);
}

bool IsWhiteSpace(char32_t code) {
    // Tab to carriage return and U+0085 are control characters in Unicode, so the separator
    // categories alone would miss them.
    return (code >= '\t' && code <= '\r') || code == 0x85 ||
           InCategories(code, UTF8PROC_CATEGORY_ZS, UTF8PROC_CATEGORY_ZP);
}

bool IsControl(char32_t code) {
    return InCategories(code, UTF8PROC_CATEGORY_CC, UTF8PROC_CATEGORY_CC);
}

// The Turkish dotless and dotted i keep their case, so that they never compare equal to ASCII; so does the sharp s,
// which has no everyday capital.
char32_t ToUpper(char32_t code) {
    if (code < 0x80) return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
    if (code == U'ı' || code == U'ß') return code;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code)));
}

char32_t ToLower(char32_t code) {
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    if (code == U'İ') return code;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code)));
}

std::string ToUpper(std::string_view text) {
    return Mapped(text, ToUpper);
}

std::string ToLower(std::string_view text) {
    return Mapped(text, ToLower);
}

bool IsBlank(std::string_view text) {
    return WithoutLeadingSpace(text).empty();
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    size_t inA = 0;
    size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        const char32_t left = ToUpper(NextCodePoint(a, inA));
        const char32_t right = ToUpper(NextCodePoint(b, inB));
        if (left != right) return left < right ? -1 : 1;
    }
    // Reached when one text is a prefix of the other; the shorter sorts first. For "ab" and "ABC"
    // this is 0 - 1, so -1.
    return (inA < a.size()) - (inB < b.size());
}

// Compares code points, not byte lengths, because two cases of a letter can differ in size: U+017F
// takes two bytes, yet its capital is the one-byte S.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    size_t inText = 0;
    for (size_t inPrefix = 0; inPrefix < prefix.size();) {
        if (inText == text.size()) return false;
        if (ToUpper(NextCodePoint(text, inText)) != ToUpper(NextCodePoint(prefix, inPrefix))) return false;
    }
    return true;
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    // Upper-casing yields well-formed UTF-8, in which a code point's first byte never looks like a
    // later one, so a byte-wise suffix match cannot begin inside a character.
    return ToUpper(text).ends_with(ToUpper(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return FindIgnoreCase(text, part) != npos;
}

// `from` should be the start of a code point; the search then tries only such starts.
size_t FindIgnoreCase(std::string_view text, std::string_view part, size_t from) {
    for (size_t position = from; position < text.size(); NextCodePoint(text, position)) {
        if (StartsWithIgnoreCase(text.substr(position), part)) return position;
    }
    // The loop never looks at the end of the text, where an empty part still matches. A `from`
    // beyond the end finds nothing.
    return part.empty() && from == text.size() ? from : npos;
}

std::string Trim(std::string_view text) {
    return TrimEnd(WithoutLeadingSpace(text));
}

std::string TrimStart(std::string_view text) {
    return std::string(WithoutLeadingSpace(text));
}

// Decoding only runs forwards, so this scans everything and remembers the end of the last code
// point that is not white space.
std::string TrimEnd(std::string_view text) {
    size_t end = 0;
    for (size_t position = 0; position < text.size();) {
        if (!IsWhiteSpace(NextCodePoint(text, position))) end = position;
    }
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    // When every character is stripped the search returns npos, which substr would reject with an
    // exception; the min turns it into the text's size.
    return std::string(text.substr(std::min(text.size(), text.find_first_not_of(characters))));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    const size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(0, last == npos ? 0 : last + 1));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // Matches do not overlap and inserted text is not searched again: replacing "aa" by "b" in
    // "aaa" splits into "" and "a", giving "ba".
    return Join(to, Split(text, from));
}

std::string Repeat(std::string_view text, size_t count) {
    std::string result;
    for (size_t i = 0; i < count; ++i) result += text;
    return result;
}

std::string PadLeft(std::string_view text, size_t width, char padding) {
    return Padding(text, width, padding).append(text);
}

std::string PadRight(std::string_view text, size_t width, char padding) {
    return std::string(text) + Padding(text, width, padding);
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    // An empty separator would be found at offset 0 and remove nothing, so SplitAt would loop
    // forever; npos yields the whole text as one piece.
    return SplitAt(text, separator.size(), options,
                   [&](std::string_view rest) { return separator.empty() ? npos : rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    return SplitAt(text, 1, options, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::vector<std::string> SplitLines(std::string_view text) {
    // Pairs are merged first, or "\r\n" would count as two line ends with an empty line between.
    auto lines = SplitAny(Replace(text, "\r\n", "\n"), "\r\n");
    // KeepEmpty guarantees a last piece, so back() is valid. Just one is dropped: "a\n\n" gives
    // "a" and "", and empty text gives no lines.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

char32_t NextCodePoint(std::string_view text, size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    utf8proc_int32_t code = 0;
    const ptrdiff_t size = Decode(text.substr(position), code);
    // A malformed sequence advances by one byte, so callers' loops always end and decoding resumes
    // at the next byte. A cut-off E2 82 therefore reads as two U+FFFD.
    position += size > 0 ? static_cast<size_t>(size) : 1;
    return size > 0 ? static_cast<char32_t>(code) : Replacement;
}

void AppendCodePoint(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    // Surrogates and values above U+10FFFF have no UTF-8 form. Everything left fits in four bytes.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = Replacement;
    utf8proc_uint8_t bytes[4];
    text.append(bytes, bytes + utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes));
}

// Checks the decoder's result directly, since NextCodePoint would not tell a malformed byte from a
// genuine U+FFFD.
bool IsValidUtf8(std::string_view text) {
    for (utf8proc_int32_t code = 0; !text.empty();) {
        const ptrdiff_t size = Decode(text, code);
        if (size <= 0) return false;
        text.remove_prefix(static_cast<size_t>(size));
    }
    return true;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t position = 0; position < text.size(); NextCodePoint(text, position)) ++count;
    return count;
}

size_t Utf16Length(std::string_view text) {
    size_t count = 0;
    // Matches the length of ToUtf16's result: code points above U+FFFF take a surrogate pair.
    for (size_t position = 0; position < text.size();) count += NextCodePoint(text, position) > 0xFFFF ? 2 : 1;
    return count;
}

// Both skips stop at the end, so a start past it gives an empty string. Malformed bytes are copied
// unchanged.
std::string Substring(std::string_view text, size_t start, size_t count) {
    text.remove_prefix(Skip(text, start));
    return std::string(text.substr(0, Skip(text, count)));
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (size_t position = 0; position < text.size();) {
        const char32_t code = NextCodePoint(text, position);
        if (code <= 0xFFFF) {
            result += static_cast<char16_t>(code);
            continue;
        }
        // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D; the low ten bits,
        // 0x200, give DE00. The subtraction does not affect those low bits.
        result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return result;
}

std::string FromUtf16(std::u16string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate counts only with a low one right after it. A lone surrogate goes on to
        // AppendCodePoint and becomes U+FFFD.
        const bool isPair = (code & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00;
        if (isPair) code = 0x10000 + ((code & 0x3FF) << 10) + (text[++i] & 0x3FF);
        AppendCodePoint(result, code);
    }
    return result;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    for (size_t position = 0; position < text.size();) result += NextCodePoint(text, position);
    return result;
}

std::string FromUtf32(std::u32string_view text) {
    std::string result;
    for (const char32_t code : text) AppendCodePoint(result, code);
    return result;
}

}  // namespace Quorvel::Text
