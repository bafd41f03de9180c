// Numbers as text. A value is first cut to decimal digits, so that rounding is of what the reader would see:
// 2.675 shows as 2.68 although the nearest double lies just below.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel::Detail {
namespace {

/// 0.`digits` times ten to the `point`. There are no zeros at either end, so zero has no digits.
struct Decimal {
    std::string digits;
    // 2.675 is "2675" with point 1, 1200 is "12" with point 4, and 0.05 is "5" with point -1.
    int point = 0;
    bool negative = false;

    int Size() const { return static_cast<int>(digits.size()); }
    // Gives zeros beyond both ends, which is the padding that Slice, Fixed and Picture::Write rely
    // on.
    char At(int index) const { return index >= 0 && index < Size() ? digits[static_cast<size_t>(index)] : '0'; }

    std::string Slice(int from, int to) const {
        std::string result;
        for (int i = from; i < to; ++i) result += At(i);
        return result;
    }

    void Normalize() {
        while (digits.ends_with('0')) digits.pop_back();
        // The reset also drops the sign, so -0.004 at two decimals shows as 0.00, without a minus.
        if (digits.empty()) *this = {};
    }

    void Shift(int places) {
        // Zero must stay at point 0, or a percentage of it would show two whole digits.
        if (!digits.empty()) point += places;
    }

    /// Keeps the first `count` digits, rounding halves away from zero.
    void Keep(int count) {
        if (count >= Size()) return;
        // Read before the resize drops that digit. A negative `count` lies ahead of the digits,
        // where At gives '0', so the number becomes zero.
        const bool up = At(count) >= '5';
        digits.resize(static_cast<size_t>(std::max(count, 0)));
        // Dropping a nine is the carry, as the zero it would become is implied. If nothing is
        // left, as for 9.97 kept to two digits, "0" becomes "1" and the raised point makes it 10.
        if (up) {
            while (digits.ends_with('9')) digits.pop_back();
            if (digits.empty()) {
                digits = "0";
                ++point;
            }
            ++digits.back();
        }
        Normalize();
    }
};

/// A letter and an optional precision, such as "N0".
struct Standard {
    char letter = 'G';  // Upper case.
    bool lowerCase = false;
    std::optional<int> precision;
};

// Returns nothing for text to be read as a picture: "N2" and "e10" pass, "0.0" and "N100" do not.
// A letter that has no meaning passes too and is refused by WriteStandard.
std::optional<Standard> ReadStandard(std::string_view format) {
    if (format.empty()) return Standard{};
    const bool lowerCase = format[0] >= 'a' && format[0] <= 'z';
    const char letter = lowerCase ? static_cast<char>(format[0] - 'a' + 'A') : format[0];
    if (letter < 'A' || letter > 'Z' || format.size() > 3) return std::nullopt;
    if (format.find_first_not_of("0123456789", 1) != std::string_view::npos) return std::nullopt;
    return Standard{letter, lowerCase, format.size() > 1 ? TryParse<int>(format.substr(1)) : std::nullopt};
}

Decimal FromInteger(uint64_t magnitude, bool negative) {
    Decimal number{std::to_string(magnitude), 0, negative};
    // Set before the trailing zeros go, since the length is the point only while they are there.
    number.point = number.Size();
    number.Normalize();
    return number;
}

/// With no `significant` count, the fewest digits that read back as the same value.
template <class Real>
Decimal FromReal(Real value, std::optional<int> significant) {
    // Has room for the longest request, the 100 digits of "E99" with their point and exponent.
    char buffer[128];
    constexpr auto style = std::chars_format::scientific;
    const char* end = significant
                          ? std::to_chars(buffer, std::end(buffer), std::abs(value), style, *significant - 1).ptr
                          : std::to_chars(buffer, std::end(buffer), std::abs(value), style).ptr;
    const std::string_view text(buffer, end);
    const size_t mark = text.find('e');
    // The text is such as "2.675e+00", with one digit before its point where a Decimal has none,
    // hence the added 1.
    Decimal number{std::string(text.substr(0, mark)), Parse<int>(text.substr(mark + 1)) + 1, value < 0};
    std::erase(number.digits, '.');
    number.Normalize();
    return number;
}

std::string Signed(const Decimal& number, const std::string& text) {
    return number.negative ? "-" + text : text;
}

std::string Fixed(Decimal number, int decimals, bool grouped) {
    // Rounding comes first because it can lengthen the whole part: 999.9 without decimals becomes
    // "1" with point 4, written as 1000.
    number.Keep(number.point + decimals);
    std::string text = number.point > 0 ? number.Slice(0, number.point) : "0";
    // Goes from the right, so the positions still to come stay valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (size_t end = text.size(); grouped && end > 3; end -= 3) text.insert(end - 3, ",");
    if (decimals > 0) text += "." + number.Slice(number.point, number.point + decimals);
    return Signed(number, text);
}

// 1234.5 with two decimals and three exponent digits gives 1.23E+003. The width handed to the
// formatter is one more than `exponentDigits` to make room for the sign.
std::string Scientific(Decimal number, int decimals, bool lowerCase, int exponentDigits) {
    number.Keep(decimals + 1);
    const int exponent = number.digits.empty() ? 0 : number.point - 1;
    return Signed(number,
                  fmt::format("{}{}{}{}{:+0{}}", number.At(0), decimals > 0 ? "." : "", number.Slice(1, decimals + 1),
                              lowerCase ? 'e' : 'E', exponent, exponentDigits + 1));
}

std::string General(Decimal number, int significant, bool lowerCase) {
    number.Keep(significant);
    // 0.0001 has point -3 and stays plain, while 0.00001 has -4 and becomes 1E-05. At 15 digits,
    // 1E+15 has point 16 and is too long to be written out.
    if (number.point > significant || number.point < -3) return Scientific(number, number.Size() - 1, lowerCase, 2);
    return Fixed(number, std::max(0, number.Size() - number.point), false);
}

std::string WriteStandard(Decimal number, const Standard& format, int defaultSignificant) {
    const int decimals = format.precision.value_or(2);
    switch (format.letter) {
        case 'E': return Scientific(number, format.precision.value_or(6), format.lowerCase, 3);
        case 'F': return Fixed(number, decimals, false);
        case 'N': return Fixed(number, decimals, true);
        case 'P': number.Shift(2); return Fixed(number, decimals, true) + " %";
        case 'G':
            // An absent precision compares as less than 0, so "G" and "G0" both take the default.
            return General(number, format.precision > 0 ? *format.precision : defaultSignificant, format.lowerCase);
        // The count is at least what the number has, so General rounds nothing away.
        case 'R': return General(number, std::max(number.Size(), defaultSignificant), false);
        default: throw FormatException("Format specifier was invalid.");
    }
}

/// One section of a picture format such as "#,##0.0#".
class Picture {
    enum class Role : char { Literal, Digit, Point };
    using Token = std::pair<Role, char>;

    /// Pictures are short, and a label may format its number every frame: the tokens of one up to this long are
    /// kept inside it, and only a longer one takes memory.
    class Tokens {
    public:
        void emplace_back(Role role, char symbol) {
            if (count < Inline) {
                held[count] = {role, symbol};
            } else {
                // The 33rd token copies the inline ones over, so that begin and end span one
                // contiguous run.
                if (count == Inline) more.assign(held.begin(), held.end());
                more.emplace_back(role, symbol);
            }
            ++count;
        }
        bool empty() const { return count == 0; }
        const Token* begin() const { return count <= Inline ? held.data() : more.data(); }
        const Token* end() const { return begin() + count; }

    private:
        static constexpr size_t Inline = 32;

        std::array<Token, Inline> held{};
        size_t count = 0;
        /// All of them, once the picture outgrows the inline room.
        std::vector<Token> more;
    };

public:
    /// Reads up to the next ';' and steps `format` past it.
    explicit Picture(std::string_view& format) {
        while (!format.empty()) {
            const char symbol = format.front();
            format.remove_prefix(1);
            // A ';' in quotes or after a backslash is taken by ReadLiteral and does not end the
            // section.
            if (symbol == ';') break;
            Read(symbol, format);
        }
        EndWholePart();
    }

    bool IsEmpty() const { return tokens.empty(); }

    Decimal Rounded(Decimal number) const {
        // Scaling precedes rounding because the decimals are those of the shown value: 0.256 with
        // "0%" becomes 25.6, then 26.
        number.Shift(scale);
        number.Keep(number.point + fractionPlaces);
        return number;
    }

    /// Writes the magnitude of a number that Rounded returned.
    std::string Write(const Decimal& number) const {
        // Whole digits are not limited by the placeholders: 1234 with "0" shows all four. Decimals
        // were already limited by Rounded.
        const int wholeShown = std::max({number.point, minimumWhole, 0});
        const int fractionShown = std::max(number.Size() - number.point, minimumFraction);
        std::string text;
        int wholeLeft = wholeShown;
        const auto writeWholeDownTo = [&](int place) {
            for (; wholeLeft > place; --wholeLeft) {
                text += number.At(number.point - wholeLeft);
                // A comma is due when the digits still to come are a multiple of three and not
                // none.
                if (grouped && wholeLeft > 1 && wholeLeft % 3 == 1) text += ',';
            }
        };
        int place = wholePlaces;  // Counts down to 0 at the point, then on through the decimals.
        for (const auto& [role, symbol] : tokens) {
            if (role == Role::Literal) {
                text += symbol;
            } else if (role == Role::Point) {
                // Needed for a picture such as ".00", which has no whole placeholder to write the
                // 12 of 12.5.
                writeWholeDownTo(0);
                if (fractionShown > 0) text += '.';
            } else if (--place >= 0) {
                // The first placeholder takes the surplus: 1234567 with "#,##0" writes "1,234,"
                // here, then one digit for each of the other three. When no digit is due yet,
                // nothing is written.
                writeWholeDownTo(place);
            } else if (-place <= fractionShown) {
                text += number.At(number.point - place - 1);
            }
        }
        return text;
    }

private:
    void Read(char symbol, std::string_view& rest) {
        if (symbol == '0' || symbol == '#') {
            ReadDigit(symbol == '0');
        } else if (symbol == '.') {
            EndWholePart();
            if (!std::exchange(pastPoint, true)) tokens.emplace_back(Role::Point, symbol);
        } else if (symbol == ',') {
            // A comma before the first placeholder or after the point has no effect and is not
            // shown.
            if (wholePlaces > 0 && !pastPoint) ++pendingCommas;
        } else if (symbol == '\\') {
            ReadLiteral(rest, 1, 0);
        } else if (symbol == '\'' || symbol == '"') {
            // An unclosed quote runs to the end of the format.
            ReadLiteral(rest, std::min(rest.find(symbol), rest.size()), 1);
        } else {
            // The sign is still written. In quotes or after a backslash it is mere text and does
            // not scale.
            if (symbol == '%') scale += 2;
            tokens.emplace_back(Role::Literal, symbol);
        }
    }

    void ReadDigit(bool required) {
        tokens.emplace_back(Role::Digit, '0');
        if (pastPoint) {
            ++fractionPlaces;
            if (required) minimumFraction = fractionPlaces;
            return;
        }
        ++wholePlaces;
        // Once a '0' was seen, a later '#' is required as well: 5 with "0##" shows as 005.
        if (required || minimumWhole > 0) ++minimumWhole;
        if (std::exchange(pendingCommas, 0) > 0) grouped = true;
    }

    void ReadLiteral(std::string_view& rest, size_t size, size_t closerSize) {
        for (const char symbol : rest.substr(0, size)) tokens.emplace_back(Role::Literal, symbol);
        rest.remove_prefix(std::min(rest.size(), size + closerSize));
    }

    /// Commas that no digit follows each divide by a thousand.
    void EndWholePart() { scale -= 3 * std::exchange(pendingCommas, 0); }

    Tokens tokens;
    int wholePlaces = 0;
    int fractionPlaces = 0;
    int minimumWhole = 0;
    int minimumFraction = 0;
    int scale = 0;
    int pendingCommas = 0;
    bool grouped = false;
    bool pastPoint = false;
};

std::string WritePicture(const Decimal& number, std::string_view format) {
    // Each constructor steps `format` on, so these three must stay in the order of the sections. A
    // missing section reads as empty.
    const Picture positive(format);
    const Picture negative(format);
    const Picture zero(format);
    const bool ownSign = number.negative && !negative.IsEmpty();
    const Decimal rounded = (ownSign ? negative : positive).Rounded(number);
    // Decided after rounding: with "0;(0)", -5 shows as (5), but -0.4 rounds to zero and shows as
    // 0.
    if (rounded.digits.empty()) return (zero.IsEmpty() ? positive : zero).Write(rounded);
    // A negative section brings its own sign. Without one the minus goes before the literals too:
    // -5 with "$0" gives -$5.
    return ownSign ? negative.Write(rounded) : Signed(rounded, positive.Write(rounded));
}

/// `pattern` is the value's two's complement, in the width of its type.
std::string FormatInteger(uint64_t magnitude, bool negative, uint64_t pattern, std::string_view format) {
    const auto standard = ReadStandard(format);
    if (!standard) return WritePicture(FromInteger(magnitude, negative), format);

    // For 'D' and 'X' the precision is a minimum width that leaves out the sign: -5 with "D3"
    // gives -005.
    const auto width = static_cast<size_t>(standard->precision.value_or(0));
    if (standard->letter == 'D') return (negative ? "-" : "") + Text::PadLeft(std::to_string(magnitude), width, '0');
    if (standard->letter == 'X') {
        return Text::PadLeft(standard->lowerCase ? fmt::format("{:x}", pattern) : fmt::format("{:X}", pattern), width,
                             '0');
    }
    // Twenty digits hold the largest 64-bit value, so "G" without a precision rounds no integer.
    return WriteStandard(FromInteger(magnitude, negative), *standard, std::numeric_limits<uint64_t>::digits10 + 1);
}

template <class Real>
std::string FormatReal(Real value, std::string_view format, int significant) {
    // NaN and the infinities have no digits or exponent for FromReal to take apart, so they end
    // here whatever the format.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    const auto standard = ReadStandard(format);
    if (!standard) return WritePicture(FromReal(value, significant), format);

    std::optional<int> taken = significant;
    if (standard->letter == 'R') taken.reset();
    if (standard->letter == 'G') taken = std::max(significant, standard->precision.value_or(0));
    // The added 1 is the digit before the point, which the precision of 'E' does not count.
    if (standard->letter == 'E') taken = std::max(significant, standard->precision.value_or(0) + 1);
    return WriteStandard(FromReal(value, taken), *standard, significant);
}

}  // namespace

std::string FormatSigned(int64_t value, size_t byteCount, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    const auto bits = static_cast<uint64_t>(value);
    // Unsigned negation also holds for the lowest value, whose magnitude no int64_t can take. The
    // mask keeps the type's own width, so -1 in two bytes has the pattern FFFF. `byteCount` must
    // be 1 to 8, as a shift by 64 is undefined.
    return FormatInteger(value < 0 ? 0 - bits : bits, value < 0, bits & (UINT64_MAX >> (64 - 8 * byteCount)), format);
}

std::string FormatUnsigned(uint64_t value, std::string_view format) {
    return format.empty() ? std::to_string(value) : FormatInteger(value, false, value, format);
}

std::string FormatDouble(double value, std::string_view format) {
    // At 15 digits 0.1 + 0.2 shows as 0.3; "R" shows 0.30000000000000004.
    return FormatReal(value, format, 15);
}

std::string FormatFloat(float value, std::string_view format) {
    // At seven digits 0.1f shows as 0.1, where nine would show 0.100000001.
    return FormatReal(value, format, 7);
}

}  // namespace Quorvel::Detail
