// Instants and durations as text, and back.
#include <algorithm>
#include <cstdlib>

#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// A tick is 100 ns, so a second holds 10,000,000 of them and its fraction has seven digits.
constexpr size_t FractionDigits = 7;

constexpr std::string_view MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Drops the sign, since every nonzero component of a negative duration is negative; callers that
// need a sign write it once, in front.
std::string Padded(int64_t value, size_t width) {
    return Text::PadLeft(std::to_string(std::abs(value)), width, '0');
}

/// Expands a pattern. `writeField(text, letter, count)` is given each run of one character; it returns false for a
/// run that stands for itself.
template <class FieldWriter>
std::string Expand(std::string_view pattern, FieldWriter writeField) {
    std::string text;
    while (!pattern.empty()) {
        const char letter = pattern.front();
        size_t size = 1;
        if (letter == '\\') {
            text += pattern.substr(1, 1);
            size = 2;
        } else if (letter == '\'' || letter == '"') {
            // For 'GMT' the closing quote is at 4, which gives three characters and a size of 5.
            // Without a closing quote the rest of the pattern is taken as quoted.
            const auto quoted = pattern.substr(1, pattern.find(letter, 1) - 1);
            text += quoted;
            size = quoted.size() + 2;
        } else if (letter != '%') {
            size = std::min(pattern.find_first_not_of(letter), pattern.size());
            if (!writeField(text, letter, size)) text.append(size, letter);
        }
        pattern.remove_prefix(std::min(size, pattern.size()));
    }
    return text;
}

/// The fields that instants and durations share: minutes, seconds and fractions.
bool WriteClockField(std::string& text, char letter, size_t count, TimeSpan time) {
    if (letter == 'm' || letter == 's') {
        text += Padded(letter == 'm' ? time.Minutes() : time.Seconds(), count);
        return true;
    }
    if (letter != 'f' && letter != 'F') return false;

    // Digits are cut, not rounded: 1,234,567 ticks under fff give 123. Padding to seven comes
    // first, so that 50,000 ticks give 005.
    std::string digits = Padded(time.Ticks() % TimeSpan::TicksPerSecond, FractionDigits).substr(0, count);
    if (letter == 'F') digits = Text::TrimEnd(digits, "0");
    // If F trims every digit away, the point written before it goes too, so ss.FFF shows a whole
    // second as plain 30.
    if (digits.empty() && text.ends_with('.')) text.pop_back();
    text += digits;
    return true;
}

std::string NameOrNumber(std::string_view name, int number, size_t count) {
    return count <= 2 ? Padded(number, count) : std::string(count == 3 ? name.substr(0, 3) : name);
}

std::string Offset(DateTime instant, size_t count) {
    // ToUniversalTime takes an unspecified instant as local, so it gets the local offset; a UTC
    // one gets zero.
    const TimeSpan offset = instant - instant.ToUniversalTime();
    return (offset < TimeSpan::Zero ? "-" : "+") + offset.ToString(count == 1 ? "h" : count == 2 ? "hh" : "hh:mm");
}

std::optional<std::string> DateField(DateTime instant, char letter, size_t count) {
    switch (letter) {
        case 'y': return Padded(count <= 2 ? instant.Year() % 100 : instant.Year(), count);
        case 'M': return NameOrNumber(MonthNames[instant.Month() - 1], instant.Month(), count);
        case 'd': return NameOrNumber(DayNames[static_cast<int>(instant.DayOfWeek())], instant.Day(), count);
        case 'H': return Padded(instant.Hour(), count);
        // Maps 0 to 12, 12 to 12 and 13 to 1, as (13 + 11) % 12 + 1 is 1.
        case 'h': return Padded((instant.Hour() + 11) % 12 + 1, count);
        case 't': return std::string(instant.Hour() < 12 ? "AM" : "PM").substr(0, count);
        case 'z': return Offset(instant, count);
        case 'K':
            if (instant.Kind() == DateTimeKind::Local) return Offset(instant, 3);
            return instant.Kind() == DateTimeKind::Utc ? "Z" : "";
        default: return std::nullopt;
    }
}

std::string_view StandardPattern(char letter) {
    // Each first text is a set of letters. The GMT of r and the Z of u are plain characters, so
    // the instant is written as it stands, without conversion to UTC.
    constexpr std::pair<std::string_view, std::string_view> patterns[] = {
        {"oO", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
        {"rR", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
        {"s", "yyyy-MM-ddTHH:mm:ss"},
        {"u", "yyyy-MM-dd HH:mm:ssZ"},
        {"d", "MM/dd/yyyy"},
        {"D", "dddd, dd MMMM yyyy"},
        {"t", "HH:mm"},
        {"T", "HH:mm:ss"},
        {"g", "MM/dd/yyyy HH:mm"},
        {"G", "MM/dd/yyyy HH:mm:ss"},
    };
    for (const auto& [letters, pattern] : patterns) {
        if (letters.find(letter) != std::string_view::npos) return pattern;
    }
    throw FormatException("Format specifier was invalid.");
}

/// Reads fields from left to right. A failure sticks, so a whole text is read before it is checked once.
class Scanner {
public:
    // Only views the text, which must outlive the scanner.
    explicit Scanner(std::string_view text) : rest(text) {}

    bool Succeeded() const { return !failed && rest.empty(); }

    /// Steps past the next character if it is one of these.
    bool Take(std::string_view characters) {
        if (rest.empty() || characters.find(rest.front()) == std::string_view::npos) return false;
        rest.remove_prefix(1);
        return true;
    }

    void Expect(std::string_view characters) { failed |= !Take(characters); }

    int Number(size_t maxDigits, int highest, int lowest = 0) {
        // Missing digits become -1, which is below every lowest value used here. The result is
        // clamped even on failure, so that callers can go on computing: month 13 sets the flag and
        // returns 12, which DaysInMonth accepts.
        const int value = TryParse<int>(Digits(maxDigits)).value_or(-1);
        failed |= value < lowest || value > highest;
        return std::clamp(value, lowest, highest);
    }

    /// The "mm[:ss[.fffffff]]" that follows the hours. Further fraction digits are dropped.
    TimeSpan MinutesOnwards() {
        const TimeSpan minutes = TimeSpan::FromMinutes(Number(2, 59));
        if (!Take(":")) return minutes;
        const TimeSpan seconds = minutes + TimeSpan::FromSeconds(Number(2, 59));
        if (!Take(".")) return seconds;
        // All the digits are consumed but only seven count: "5" becomes 5,000,000 ticks, half a
        // second. An empty fraction is padded to zeros, so Parse still gets a number while the
        // flag records the failure.
        const auto fraction = Digits(rest.size()).substr(0, FractionDigits);
        failed |= fraction.empty();
        return seconds + TimeSpan(Parse<int>(Text::PadRight(fraction, FractionDigits, '0')));
    }

    /// "Z", "+02", "+0200" or "+02:00".
    std::optional<TimeSpan> Zone() {
        if (Take("Zz")) return TimeSpan::Zero;
        const bool west = Take("-");
        if (!west && !Take("+")) return std::nullopt;
        const int hours = Number(2, 14);
        // Minutes may be missing only at the end of the text. After a colon, or with anything
        // left, at least one digit is required and at most two are read.
        const TimeSpan offset(hours, Take(":") || !rest.empty() ? Number(2, 59) : 0, 0);
        return west ? -offset : offset;
    }

private:
    std::string_view Digits(size_t maxCount) {
        const auto digits = rest.substr(0, std::min(rest.find_first_not_of("0123456789"), maxCount));
        rest.remove_prefix(digits.size());
        return digits;
    }

    std::string_view rest;
    bool failed = false;
};

std::optional<DateTime> ReadDate(Scanner& scanner, bool monthFirst) {
    int year = 0;
    if (!monthFirst) {
        year = scanner.Number(4, 9999, 1);
        scanner.Expect("-/");
    }
    const int month = scanner.Number(2, 12, 1);
    scanner.Expect("-/");
    const int day = scanner.Number(2, 31, 1);
    if (monthFirst) {
        scanner.Expect("-/");
        year = scanner.Number(4, 9999, 1);
    }
    // Number lets 31 through for any month, and the constructor would throw for 30 February, so
    // the day is checked here.
    if (day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    return DateTime(year, month, day);
}

}  // namespace

std::string TimeSpan::ToString() const {
    // Minus 36.5 hours has the components -1, -12 and -30 and gives -1.12:30:00. A fraction is
    // written with all seven digits.
    return (ticks < 0 ? "-" : "") + ToString(Days() != 0 ? "d.hh:mm:ss" : "hh:mm:ss") +
           (ticks % TicksPerSecond != 0 ? ToString(".fffffff") : "");
}

std::string TimeSpan::ToString(std::string_view format) const {
    if (format.empty() || format == "c") return ToString();
    return Expand(format, [this](std::string& text, char letter, size_t count) {
        // Here h is the hour within the day, so 36 hours under hh:mm give 12:00 and the day shows
        // only through d.
        if (letter != 'd' && letter != 'h') return WriteClockField(text, letter, count, *this);
        text += Padded(letter == 'd' ? Days() : Hours(), count);
        return true;
    });
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    Scanner scanner(trimmed);
    const bool negative = scanner.Take("-");
    const bool hasClock = Text::Contains(trimmed, ":");

    Wide total = 0;
    // A point before the first colon ends the days, as in 1.12:30, while in 12:30:00.5 it starts
    // the fraction. Without a colon the whole text is days.
    if (!hasClock || trimmed.find('.') < trimmed.find(':')) {
        total = Wide{scanner.Number(8, MaxValue.Days())} * TicksPerDay;
        if (hasClock) scanner.Expect(".");
    }
    if (hasClock) {
        total += scanner.Number(2, 23) * TicksPerHour;
        scanner.Expect(":");
        total += scanner.MinutesOnwards().Ticks();
    }
    // Negated in the wide type before the range check, so the text of MinValue, whose size is one
    // more than MaxValue, can be read back.
    if (negative) total = -total;
    if (!scanner.Succeeded() || total < INT64_MIN || total > INT64_MAX) return std::nullopt;
    return TimeSpan(static_cast<int64_t>(total));
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    if (const auto value = TryParse(text)) return *value;
    throw FormatException("String was not recognized as a valid TimeSpan.");
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view format) const {
    // A single letter names a standard pattern, so d is the short date; %d gives the day alone,
    // because Expand drops the percent sign.
    if (format.size() <= 1) format = StandardPattern(format.empty() ? 'G' : format.front());
    return Expand(format, [this](std::string& text, char letter, size_t count) {
        const auto field = DateField(*this, letter, count);
        if (!field) return WriteClockField(text, letter, count, TimeOfDay());
        text += *field;
        return true;
    });
}

std::string DateTime::ToIsoString() const {
    return ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFFK");
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    Scanner scanner(trimmed);
    // The first separator is at 2 in 05/01/2024 and at 4 in 2024-05-01. With none the position is
    // npos, so the year is read first and the scan fails.
    auto instant = ReadDate(scanner, trimmed.find_first_of("-/") <= 2);
    if (!instant) return std::nullopt;

    if (scanner.Take("Tt ")) {
        *instant += TimeSpan::FromHours(scanner.Number(2, 23));
        scanner.Expect(":");
        *instant += scanner.MinutesOnwards();
        scanner.Take(" ");
    }
    // The offset is taken away to reach UTC: 10:20+02:00 becomes 08:20. Clamping keeps dates at
    // the ends of the range from throwing here.
    if (const auto offset = scanner.Zone()) instant = instant->AddClamped(-*offset).WithKind(DateTimeKind::Utc);
    return scanner.Succeeded() ? instant : std::nullopt;
}

DateTime DateTime::Parse(std::string_view text) {
    if (const auto value = TryParse(text)) return *value;
    throw FormatException("String was not recognized as a valid DateTime.");
}

}  // namespace Quorvel
