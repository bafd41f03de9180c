/*
 * Turns bytes and text into Base64, hex, percent escapes and HTML references, and back again. The
 * Base64 and hex decoders are strict: TryDecode returns nothing for malformed text, and Decode
 * turns that into a FormatException. The percent and HTML decoders are lenient and copy what they
 * cannot read. Both of these walk the text once and do not look again at what they have decoded,
 * so text that was escaped twice loses one layer per call. No state is kept between calls.
 */
#include "runtime/Encoding.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr size_t npos = std::string_view::npos;
// A symbol's position is its 6-bit value: encoding indexes this string and decoding searches it,
// so the order must not change.
constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct NamedCharacter {
    std::string_view name;
    char32_t code;
};

// Searched from the front, by name when decoding and by code when encoding. Names are
// case-sensitive: "Dagger" and "dagger" are different characters. Html::Encode uses the entries
// for 34, 38, 60 and 62 without checking that they were found, so these must stay.
constexpr NamedCharacter HtmlNames[] = {
    {"AElig", 198},   {"Aacute", 193},  {"Acirc", 194},    {"Agrave", 192},  {"Alpha", 913},    {"Aring", 197},
    {"Atilde", 195},  {"Auml", 196},    {"Beta", 914},     {"Ccedil", 199},  {"Chi", 935},      {"Dagger", 8225},
    {"Delta", 916},   {"ETH", 208},     {"Eacute", 201},   {"Ecirc", 202},   {"Egrave", 200},   {"Epsilon", 917},
    {"Eta", 919},     {"Euml", 203},    {"Gamma", 915},    {"Iacute", 205},  {"Icirc", 206},    {"Igrave", 204},
    {"Iota", 921},    {"Iuml", 207},    {"Kappa", 922},    {"Lambda", 923},  {"Mu", 924},       {"Ntilde", 209},
    {"Nu", 925},      {"OElig", 338},   {"Oacute", 211},   {"Ocirc", 212},   {"Ograve", 210},   {"Omega", 937},
    {"Omicron", 927}, {"Oslash", 216},  {"Otilde", 213},   {"Ouml", 214},    {"Phi", 934},      {"Pi", 928},
    {"Prime", 8243},  {"Psi", 936},     {"Rho", 929},      {"Scaron", 352},  {"Sigma", 931},    {"THORN", 222},
    {"Tau", 932},     {"Theta", 920},   {"Uacute", 218},   {"Ucirc", 219},   {"Ugrave", 217},   {"Upsilon", 933},
    {"Uuml", 220},    {"Xi", 926},      {"Yacute", 221},   {"Yuml", 376},    {"Zeta", 918},     {"aacute", 225},
    {"acirc", 226},   {"acute", 180},   {"aelig", 230},    {"agrave", 224},  {"alefsym", 8501}, {"alpha", 945},
    {"amp", 38},      {"and", 8743},    {"ang", 8736},     {"apos", 39},     {"aring", 229},    {"asymp", 8776},
    {"atilde", 227},  {"auml", 228},    {"bdquo", 8222},   {"beta", 946},    {"brvbar", 166},   {"bull", 8226},
    {"cap", 8745},    {"ccedil", 231},  {"cedil", 184},    {"cent", 162},    {"chi", 967},      {"circ", 710},
    {"clubs", 9827},  {"cong", 8773},   {"copy", 169},     {"crarr", 8629},  {"cup", 8746},     {"curren", 164},
    {"dArr", 8659},   {"dagger", 8224}, {"darr", 8595},    {"deg", 176},     {"delta", 948},    {"diams", 9830},
    {"divide", 247},  {"eacute", 233},  {"ecirc", 234},    {"egrave", 232},  {"empty", 8709},   {"emsp", 8195},
    {"ensp", 8194},   {"epsilon", 949}, {"equiv", 8801},   {"eta", 951},     {"eth", 240},      {"euml", 235},
    {"euro", 8364},   {"exist", 8707},  {"fnof", 402},     {"forall", 8704}, {"frac12", 189},   {"frac14", 188},
    {"frac34", 190},  {"frasl", 8260},  {"gamma", 947},    {"ge", 8805},     {"gt", 62},        {"hArr", 8660},
    {"harr", 8596},   {"hearts", 9829}, {"hellip", 8230},  {"iacute", 237},  {"icirc", 238},    {"iexcl", 161},
    {"igrave", 236},  {"image", 8465},  {"infin", 8734},   {"int", 8747},    {"iota", 953},     {"iquest", 191},
    {"isin", 8712},   {"iuml", 239},    {"kappa", 954},    {"lArr", 8656},   {"lambda", 955},   {"lang", 9001},
    {"laquo", 171},   {"larr", 8592},   {"lceil", 8968},   {"ldquo", 8220},  {"le", 8804},      {"lfloor", 8970},
    {"lowast", 8727}, {"loz", 9674},    {"lrm", 8206},     {"lsaquo", 8249}, {"lsquo", 8216},   {"lt", 60},
    {"macr", 175},    {"mdash", 8212},  {"micro", 181},    {"middot", 183},  {"minus", 8722},   {"mu", 956},
    {"nabla", 8711},  {"nbsp", 160},    {"ndash", 8211},   {"ne", 8800},     {"ni", 8715},      {"not", 172},
    {"notin", 8713},  {"nsub", 8836},   {"ntilde", 241},   {"nu", 957},      {"oacute", 243},   {"ocirc", 244},
    {"oelig", 339},   {"ograve", 242},  {"oline", 8254},   {"omega", 969},   {"omicron", 959},  {"oplus", 8853},
    {"or", 8744},     {"ordf", 170},    {"ordm", 186},     {"oslash", 248},  {"otilde", 245},   {"otimes", 8855},
    {"ouml", 246},    {"para", 182},    {"part", 8706},    {"permil", 8240}, {"perp", 8869},    {"phi", 966},
    {"pi", 960},      {"piv", 982},     {"plusmn", 177},   {"pound", 163},   {"prime", 8242},   {"prod", 8719},
    {"prop", 8733},   {"psi", 968},     {"quot", 34},      {"rArr", 8658},   {"radic", 8730},   {"rang", 9002},
    {"raquo", 187},   {"rarr", 8594},   {"rceil", 8969},   {"rdquo", 8221},  {"real", 8476},    {"reg", 174},
    {"rfloor", 8971}, {"rho", 961},     {"rlm", 8207},     {"rsaquo", 8250}, {"rsquo", 8217},   {"sbquo", 8218},
    {"scaron", 353},  {"sdot", 8901},   {"sect", 167},     {"shy", 173},     {"sigma", 963},    {"sigmaf", 962},
    {"sim", 8764},    {"spades", 9824}, {"sub", 8834},     {"sube", 8838},   {"sum", 8721},     {"sup", 8835},
    {"sup1", 185},    {"sup2", 178},    {"sup3", 179},     {"supe", 8839},   {"szlig", 223},    {"tau", 964},
    {"there4", 8756}, {"theta", 952},   {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 254},    {"tilde", 732},
    {"times", 215},   {"trade", 8482},  {"uArr", 8657},    {"uacute", 250},  {"uarr", 8593},    {"ucirc", 251},
    {"ugrave", 249},  {"uml", 168},     {"upsih", 978},    {"upsilon", 965}, {"uuml", 252},     {"weierp", 8472},
    {"xi", 958},      {"yacute", 253},  {"yen", 165},      {"yuml", 255},    {"zeta", 950},     {"zwj", 8205},
    {"zwnj", 8204}};

// Writes the high half of each byte first, so 0x2F becomes "2f" with lower-case digits. The digits
// must hold 16 symbols, as both halves index them directly.
std::string EncodeHex(ByteSpan bytes, std::string_view digits) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) text += {digits[byte >> 4], digits[byte & 15]};
    return text;
}

/// The character of what stands between "&" and ";".
std::optional<char32_t> ReadReference(std::string_view name) {
    if (!name.starts_with('#')) {
        const auto* found = std::ranges::find(HtmlNames, name, &NamedCharacter::name);
        return found == std::end(HtmlNames) ? std::nullopt : std::optional(found->code);
    }
    // The prefix decides the base: "#x41" and "#65" both give the letter A.
    const bool isHex = name.starts_with("#x") || name.starts_with("#X");
    const auto code = isHex ? TryParseHex(name.substr(2)) : TryParse<uint64_t>(name.substr(1));
    // Unicode ends at 0x10FFFF, and 0xD800 to 0xDFFF are surrogates, which are no characters by
    // themselves. Refusing them makes Html::Decode leave such a reference as it was written.
    if (!code || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(*code);
}

}  // namespace

std::string Base64::Encode(ByteSpan bytes) {
    std::string text;
    // Rounds up to whole groups, since a last group of one or two bytes still takes four symbols.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t start = 0; start < bytes.size(); start += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - start);
        uint32_t group = 0;
        // The first byte goes to the top of the 24 bits. In a short last group the missing bytes
        // stay zero.
        for (size_t i = 0; i < count; ++i) group |= uint32_t{bytes[start + i]} << (16 - 8 * i);
        // A group of count bytes fills count + 1 digits and pads the rest. The single byte 0x4D
        // makes the group 0x4D0000, whose first two digits are 19 and 16, giving "TQ==".
        for (size_t i = 0; i < 4; ++i) text += i <= count ? Base64Digits[(group >> (18 - 6 * i)) & 63] : '=';
    }
    return text;
}

// Collects six bits per digit and emits a byte whenever eight are ready. The bits left at the end
// show whether the length was right: two digits in the last group leave 4 bits and need two "=",
// three leave 2 and need one. A lone digit leaves 6, which no permitted padding can match. Empty
// text decodes to an empty array.
std::optional<ByteArray> Base64::TryDecode(std::string_view text) {
    ByteArray bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t pending = 0;
    int pendingBits = 0;
    int padding = 0;
    for (const char symbol : text) {
        if (symbol == ' ' || symbol == '\t' || symbol == '\r' || symbol == '\n') continue;
        if (symbol == '=') {
            if (++padding > 2) return std::nullopt;
            continue;
        }
        const size_t digit = Base64Digits.find(symbol);
        // Padding may only come last, so a digit after "=" is refused just like an unknown symbol.
        if (digit == npos || padding > 0) return std::nullopt;
        // Bits already emitted are never cleared. They move up and finally drop out of the
        // unsigned value, and the cast to a byte below hides those that remain.
        pending = pending << 6 | static_cast<uint32_t>(digit);
        pendingBits += 6;
        if (pendingBits < 8) continue;
        pendingBits -= 8;
        bytes.push_back(static_cast<uint8_t>(pending >> pendingBits));
    }
    // Each "=" accounts for two spare bits of the last digit.
    if (pendingBits != 2 * padding) return std::nullopt;
    return bytes;
}

ByteArray Base64::Decode(std::string_view text) {
    // An empty array is still a result, so empty text does not throw.
    if (auto bytes = TryDecode(text)) return std::move(*bytes);
    throw FormatException("The input is not a valid Base-64 string.");
}

std::string Hex::Encode(ByteSpan bytes) {
    return EncodeHex(bytes, "0123456789abcdef");
}

std::string Hex::EncodeUpper(ByteSpan bytes) {
    return EncodeHex(bytes, "0123456789ABCDEF");
}

std::optional<ByteArray> Hex::TryDecode(std::string_view text) {
    // Two digits make one byte, so an odd length is refused before any pair is read.
    if (text.size() % 2 != 0) return std::nullopt;
    ByteArray bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto byte = TryParseHex(text.substr(i, 2));
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*byte));
    }
    return bytes;
}

ByteArray Hex::Decode(std::string_view text) {
    if (auto bytes = TryDecode(text)) return std::move(*bytes);
    throw FormatException("The input is not a sequence of hexadecimal digit pairs.");
}

std::string Percent::Encode(std::string_view text, std::string_view kept) {
    std::string result;
    for (const uint8_t byte : AsBytes(text)) {
        const auto symbol = static_cast<char>(byte);
        // The ASCII check comes first so that bytes of a longer UTF-8 sequence are not judged as
        // letters by themselves. The two bytes of U+00E9 thus become "%C3%A9". Kept symbols are
        // compared byte by byte, so they should be ASCII.
        if ((byte < 0x80 && Text::IsLetterOrDigit(byte)) || kept.find(symbol) != npos) {
            result += symbol;
        } else {
            result += "%" + Hex::EncodeUpper({&byte, 1});
        }
    }
    return result;
}

std::string Percent::Decode(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "%41" the index 0 + 2 is still below the size
        // 3, while "%4" is copied unchanged.
        const auto byte = text[i] == '%' && i + 2 < text.size() ? TryParseHex(text.substr(i + 1, 2)) : std::nullopt;
        result += byte ? static_cast<char>(*byte) : text[i];
        // Skips the two digits, and the loop skips the "%". Output is not read again, so "%2541"
        // gives "%41" and not "A".
        if (byte) i += 2;
    }
    return result;
}

std::string Percent::EncodeForm(std::string_view text) {
    // Spaces pass through Encode unescaped so that they can be replaced afterwards. A real plus is
    // not in the kept set and is "%2B" by then, so the two cannot be confused: "a b+c" becomes
    // "a+b%2Bc".
    return Text::Replace(Encode(text, "-_.!*() "), " ", "+");
}

std::string Percent::DecodeForm(std::string_view text) {
    // The replacement must come before decoding, or a plus that was sent as "%2B" would turn into
    // a space.
    return Decode(Text::Replace(text, "+", " "));
}

std::string Html::Encode(std::string_view text) {
    std::string result;
    // Works on code points, not bytes, because a numeric reference must name the whole character.
    for (const char32_t code : Text::ToUtf32(text)) {
        if (code == '<' || code == '>' || code == '&' || code == '"') {
            result += Format("&{0};", std::ranges::find(HtmlNames, code, &NamedCharacter::code)->name);
        } else if (code == '\'' || (code >= 160 && code <= 255) || code > 0xFFFF) {
            // The cast makes the code format as a number. U+00E9 becomes "&#233;" and U+1F600
            // becomes "&#128512;", while characters from 256 to 0xFFFF are written directly.
            result += Format("&#{0};", uint32_t{code});
        } else {
            Text::AppendCodePoint(result, code);
        }
    }
    return result;
}

std::string Html::Decode(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Stopping at another "&" as well means a stray one cannot swallow a later reference: in
        // "a&b&lt;" the first stays literal and the second still becomes "<".
        const size_t end = text[i] == '&' ? text.find_first_of("&;", i + 1) : npos;
        const auto code =
            end != npos && text[end] == ';' ? ReadReference(text.substr(i + 1, end - i - 1)) : std::nullopt;
        if (!code) {
            result += text[i];
            continue;
        }
        Text::AppendCodePoint(result, *code);
        // Continues after the ";", so "&amp;lt;" gives "&lt;" and is not decoded a second time.
        i = end;
    }
    return result;
}

}  // namespace Quorvel
