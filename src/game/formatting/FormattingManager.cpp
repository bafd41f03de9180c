/*
 * Turns numbers and time spans into display text with the separators, scale letters and time units
 * of the current language. Load subscribes to language changes and fills the cached texts, which
 * the localized methods then read without asking the text service again, so Load has to run before
 * them. English numbers from the data are split into sign, value, scale and unit, then put
 * together again with the language's own parts. Many results are expressions whose final string is
 * made on request, with an optional fix of the numbers in it.
 */
#include "game/formatting/FormattingManager.h"

#include <algorithm>
#include <cmath>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/RightToLeft.h"

namespace Tarnwick {

namespace {

// Keys into the text service, not the texts themselves; CacheUnits looks them up for the current
// language.
constexpr std::string_view GroupSeparatorKey = "Util/NumberFormat/GroupSeparator";
constexpr std::string_view DecimalSeparatorKey = "Util/NumberFormat/DecimalSeparator";
constexpr std::string_view ThousandKey = "UI/Numbers/Thousand";
constexpr std::string_view MillionKey = "UI/Numbers/Million";
constexpr std::string_view BillionKey = "UI/Numbers/Billion";
constexpr std::string_view HourShortKey = "UI/Timers/Units/HourShort";
constexpr std::string_view MinuteShortKey = "UI/Timers/Units/MinuteShort";
constexpr std::string_view SecondShortKey = "UI/Timers/Units/SecondShort";

/// The runtime writes numbers with the invariant separators; the language's own take their place.
std::string Localize(std::string_view invariant, std::string_view group, std::string_view decimal) {
    std::string result;
    // One pass over the characters, because two replacements in a row would spoil each other's
    // work. With "." for groups and "," for decimals, "1,234.5" becomes "1.234,5"; replacing
    // commas first and points second would give "1,234,5".
    for (const char symbol : invariant) {
        if (symbol == ',') {
            result += group;
        } else if (symbol == '.') {
            result += decimal;
        } else {
            result += symbol;
        }
    }
    return result;
}

// Supplies just the plus. A negative number brings its own minus when it is written, and zero gets
// no sign.
std::string SignText(double number, bool showSign) {
    return showSign && number > 0 ? "+" : "";
}

// Pads to at least two digits and does not cut longer numbers: 5 gives "05" and 123 gives "123".
std::string TwoDigits(int64_t value) {
    return ToText(value, "00");
}

/// An English number of the data, as "+2.5K%": its sign, digits, scale letter and unit.
struct EnglishNumber {
    // All four are views into the text that was read, so that text has to outlive them.
    std::string_view Sign;
    std::string_view Value;
    std::string_view Scale;
    std::string_view Unit;
};

bool IsAsciiDigit(char symbol) {
    return symbol >= '0' && symbol <= '9';
}

bool IsAsciiWord(char symbol) {
    return IsAsciiDigit(symbol) || (symbol >= 'a' && symbol <= 'z') || (symbol >= 'A' && symbol <= 'Z') ||
           symbol == '_';
}

/// Reads a text of ASCII characters alone as the pattern of the data's numbers does, sign, digits with one optional
/// decimal part, one of "KMB" and a unit of word characters and "%"; none when the text does not follow it. Numbers
/// are shown in every frame that fills a card or a label, where the pattern's own matcher costs tens of microseconds.
std::optional<EnglishNumber> ReadAsciiEnglishNumber(std::string_view text) {
    // The position of the next unread character. Each step below moves it past what it has taken,
    // so the order of the steps is the order of the parts in the text.
    size_t at = 0;
    const auto skipDigits = [&] {
        const size_t from = at;
        while (at < text.size() && IsAsciiDigit(text[at])) ++at;
        return at > from;
    };
    // The sign is optional: without one the position stays 0 and the sign is an empty view.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    EnglishNumber number{.Sign = text.substr(0, at)};
    const size_t valueStart = at;
    // At least one digit has to come before the point, so "+" and ".5" are refused.
    if (!skipDigits()) return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        // A point needs a digit after it, so "2." is refused.
        ++at;
        if (!skipDigits()) return std::nullopt;
    }
    number.Value = text.substr(valueStart, at - valueStart);
    if (at < text.size() && (text[at] == 'K' || text[at] == 'M' || text[at] == 'B'))
        number.Scale = text.substr(at++, 1);
    // The rest is the unit, and it may be empty. In "10Min" the "M" has already gone to the scale,
    // which leaves "in". In "1.2.3" the rest is ".3", and its point makes the whole text
    // unreadable.
    number.Unit = text.substr(at);
    if (!std::ranges::all_of(number.Unit, [](char symbol) { return symbol == '%' || IsAsciiWord(symbol); }))
        return std::nullopt;
    return number;
}

// Chooses the reader by the characters: plain ASCII is read by hand, anything else by the pattern.
// Both have to accept the same ASCII texts, so a change to the pattern needs the same change in
// the hand-written reader.
std::optional<EnglishNumber> ReadEnglishNumber(std::string_view text, const Regex& pattern) {
    // The pattern's end matches before a last line end too.
    if (const std::string_view line = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
        std::ranges::all_of(text, [](char symbol) { return static_cast<unsigned char>(symbol) < 0x80; }))
        return ReadAsciiEnglishNumber(line);
    // Beyond ASCII, digits and word characters are those of every script, as the pattern knows them.
    const RegexMatch match = pattern.Match(text);
    if (!match) return std::nullopt;
    const auto part = [&](std::string_view name) {
        const RegexGroup& group = match[name];
        // Cut out of the caller's text by position, because the match is a local that ends with
        // this function while the views are returned.
        return text.substr(group.Index, group.Value.size());
    };
    return EnglishNumber{part("sign"), part("value"), part("scale"), part("unit")};
}

}  // namespace

// An empty result from the fixer counts as no result, and the unfixed text is shown instead.
std::string FormattedExpression::GetFinalString() const {
    if (!FixNumbers) return FormattedString;
    std::string fixed = ArabicNumericExpressionFixer::FixGeneratedNumbers(FormattedString);
    return fixed.empty() ? FormattedString : fixed;
}

void FormattingManager::Describe(TypeBuilder<FormattingManager> type) {
    type.Base<Behaviour>();
}

Task<> FormattingManager::Initialize() {
    CommonLocator::Register<IFormattingManager>(this);
    return CompletedTask();
}

Task<> FormattingManager::Load() {
    texts = CommonLocator::Get<ITextsApi>();
    if (texts) texts->OnLanguageChanged.Add(this, &FormattingManager::CacheUnits);
    // The event reports later changes, so the language that is current now has to be read here
    // once.
    CacheUnits();
    return CompletedTask();
}

void FormattingManager::CacheUnits() {
    if (!texts) return;
    groupSeparator = texts->GetText(GroupSeparatorKey);
    decimalSeparator = texts->GetText(DecimalSeparatorKey);
    thousand = texts->GetText(ThousandKey);
    million = texts->GetText(MillionKey);
    billion = texts->GetText(BillionKey);
    // A language without its own unit letters takes the English ones.
    const auto unit = [this](std::string_view key, std::string_view english) {
        std::string text = texts->GetText(key);
        // A text equal to its key counts as missing.
        return text != key ? text : std::string(english);
    };
    hourShort = unit(HourShortKey, "h");
    minuteShort = unit(MinuteShortKey, "m");
    secondShort = unit(SecondShortKey, "s");
    isLanguageRightToLeft = texts->IsCurrentRightToLeft();
    isLanguagePercentageFirst = texts->IsCurrentPercentageFirst();
}

// A timer that has run out stays at zero instead of showing negative parts.
TimeSpan ShownTimeLeft(TimeSpan remaining) {
    return std::max(remaining, TimeSpan::Zero);
}

// Days are folded into the hours: 1 day, 2 hours, 3 minutes and 4 seconds give "26:03:04". Below
// one hour the hours are left out, so 3 minutes and 4 seconds give "03:04".
std::string FormattingManager::FormatTime(TimeSpan time) {
    time = ShownTimeLeft(time);
    const auto hours = static_cast<int64_t>(time.TotalHours());
    if (hours != 0) return TwoDigits(hours) + ":" + TwoDigits(time.Minutes()) + ":" + TwoDigits(time.Seconds());
    return TwoDigits(time.Minutes()) + ":" + TwoDigits(time.Seconds());
}

FormattedExpression FormattingManager::FormatTimeShort(TimeSpan time) {
    time = ShownTimeLeft(time);
    // The span is rebuilt with zero days, so the empty day unit passed here is never written. The
    // last argument asks for seconds even when there are hours.
    return FormatTimeShortD(TimeSpan(0, time.Hours(), time.Minutes(), time.Seconds()), {}, hourShort, minuteShort,
                            secondShort, true);
}

FormattedExpression FormattingManager::FormatTimeShortD(TimeSpan time, std::string_view shortDay,
                                                        std::string_view shortHour, std::string_view shortMinute,
                                                        std::string_view shortSecond) {
    return FormatTimeShortD(ShownTimeLeft(time), shortDay, shortHour, shortMinute, shortSecond, false);
}

// Writes the largest unit that is not zero and the next one below it. With English letters, 1 day,
// 2 hours and 3 minutes give "1d 2h", and exactly 2 hours give "2h 0m". With allThree, 2 hours, 3
// minutes and 4 seconds give "2h 3m 4s" instead of "2h 3m". The public methods raise negative
// spans to zero before they call this.
FormattedExpression FormattingManager::FormatTimeShortD(TimeSpan time, std::string_view shortDay,
                                                        std::string_view shortHour, std::string_view shortMinute,
                                                        std::string_view shortSecond, bool allThree) const {
    const auto part = [](int value, std::string_view unit) { return ToText(value) + std::string(unit); };
    if (allThree && time.Hours() != 0) {
        return Make(part(time.Hours(), shortHour) + " " + part(time.Minutes(), shortMinute) + " " +
                    part(time.Seconds(), shortSecond));
    }
    if (time.Days() != 0) return Make(part(time.Days(), shortDay) + " " + part(time.Hours(), shortHour));
    if (time.Hours() != 0) return Make(part(time.Hours(), shortHour) + " " + part(time.Minutes(), shortMinute));
    if (time.Minutes() != 0) {
        return Make(part(time.Minutes(), shortMinute) + " " + part(time.Seconds(), shortSecond));
    }
    // Seconds stand alone here, so a span of zero still gives a text, "0s" in English.
    return Make(part(time.Seconds(), shortSecond));
}

FormattedExpression FormattingManager::FormatUnitLocalized(float number, std::string_view unitName, bool showSign) {
    const std::string sign = SignText(number, showSign);
    const std::string value = ToText(number, "0.#");
    return Make(sign + value + std::string(unitName));
}

FormattedExpression FormattingManager::FormatUnitLocalized(int64_t number, std::string_view unitName, bool showSign) {
    const std::string sign = SignText(static_cast<double>(number), showSign);
    // Takes the raw text of the inner expression rather than its final string, so that a fix of
    // the numbers is left to the whole text with its sign and unit.
    const std::string value = FormatNumberLocalized(number, true, 0).FormattedString;
    return Make(sign + value + std::string(unitName));
}

std::string FormattingManager::FormatPercentageLocalized(float number, bool showSign) {
    const std::string sign = SignText(number, showSign);
    const std::string value = ToText(number, "0.#");
    // The plus stays in front in both orders: 5.5 with its sign gives "+%5.5" or "+5.5%".
    if (isLanguagePercentageFirst) return sign + "%" + value;
    return sign + value + "%";
}

FormattedExpression FormattingManager::FormatNumberLocalized(int64_t value, bool useShortener, int32_t lengthLimit) {
    return FormatNumber(value, useShortener, lengthLimit, groupSeparator, decimalSeparator, thousand, million, billion);
}

FormattedExpression FormattingManager::FormatNumber(int64_t value, bool useShortener, int32_t /*lengthLimit*/,
                                                    std::string_view group, std::string_view decimal,
                                                    std::string_view thousandText, std::string_view millionText,
                                                    std::string_view billionText) {
    // Four digits are still written out, so 9,999 stays "9,999" while 10,000 becomes "10K" in
    // English. Negative numbers fall under the same limit and are not shortened, whatever their
    // size.
    if (!useShortener || value <= 9'999) return Make(Localize(ToText(value, "#,##0"), group, decimal));
    // Billions are the starting choice and have no upper limit, so 5,000,000,000,000 becomes
    // "5,000B". This is why the scaled number keeps a group separator in its format.
    double scaled = static_cast<double>(value) * 1e-9;
    std::string_view suffix = billionText;
    if (value < 1'000'000) {
        scaled = static_cast<double>(value) * 1e-3;
        suffix = thousandText;
    } else if (value < 1'000'000'000) {
        scaled = static_cast<double>(value) * 1e-6;
        suffix = millionText;
    }
    return Make(Localize(ToText(scaled, "#,##0.##"), group, decimal) + std::string(suffix));
}

FormattedExpression FormattingManager::FormatNumberShortLocalized(int64_t value) {
    return FormatNumberShort(value, groupSeparator, decimalSeparator, thousand, million, billion);
}

// Shortens earlier and more coarsely than FormatNumber: it starts at 1,000 and keeps one decimal,
// so 1,500 becomes "1.5K" where the other writes "1,500".
FormattedExpression FormattingManager::FormatNumberShort(int64_t value, std::string_view group,
                                                         std::string_view decimal, std::string_view thousandText,
                                                         std::string_view millionText, std::string_view billionText) {
    if (value < 1'000) return Make(Localize(ToText(value, "#,##0"), group, decimal));
    double scaled = static_cast<double>(value) / 1e9;
    std::string_view suffix = billionText;
    if (value <= 999'999) {
        scaled = static_cast<double>(value) / 1e3;
        suffix = thousandText;
    } else if (value <= 999'999'999) {
        scaled = static_cast<double>(value) / 1e6;
        suffix = millionText;
    }
    return Make(Localize(ToText(scaled, "#,##0.#"), group, decimal) + std::string(suffix));
}

std::string FormattingManager::FormatNumberOrdinal(int64_t number) {
    // Right to left, "300." stays one run that reads before the name after it, not ".300".
    return Make(ToText(number) + ". ").GetFinalString();
}

// A letter outside the three gives an empty text, so the number is then written without a scale.
std::string_view FormattingManager::ScaleText(char scale) const {
    switch (scale) {
        case 'K': return thousand;
        case 'M': return million;
        case 'B': return billion;
        default: return {};
    }
}

// Blank text gives an empty result without an error. The "x" of a multiplier is split off only if
// the rest reads as a number, so a word such as "xyz" goes on to the error path below.
FormattedExpression FormattingManager::FromEnglishNumberToLocalized(std::string_view englishNumber) {
    if (Text::IsBlank(englishNumber)) return Make({});
    // A multiplier, as "x2", keeps its sign of multiplication before the localized number.
    if (englishNumber.size() > 1 && englishNumber.front() == 'x' &&
        ReadEnglishNumber(englishNumber.substr(1), englishNumberRegex))
        return Make("x" + FromEnglishNumberToLocalized(englishNumber.substr(1)).GetFinalString());
    const std::optional<EnglishNumber> number = ReadEnglishNumber(englishNumber, englishNumberRegex);
    // Text that cannot be read or parsed is logged and handed back unchanged, so the label still
    // shows something.
    if (!number) {
        Log::Error(Format("Didn't manage to match number to any known pattern: {0}", englishNumber));
        return Make(std::string(englishNumber));
    }
    const std::optional<float> parsed = TryParse<float>(number->Value);
    if (!parsed) {
        Log::Error(Format("Didn't manage to parse the number: {0}", englishNumber));
        return Make(std::string(englishNumber));
    }
    const std::string_view sign = number->Sign;
    // Shows a plus only where the data wrote a sign. For "-5" the flag is set too, but the minus
    // then comes from the negative value.
    const bool showSign = !sign.empty();
    const float value = sign == "-" ? -*parsed : *parsed;
    const std::string_view scale = number->Scale;
    const std::string_view unit = number->Unit;
    // A bare percentage takes its own path because some languages put the "%" first. With a scale,
    // as in "2.5K%", the "%" stays behind the scale text as part of the unit.
    if (scale.empty() && unit == "%") return Make(FormatPercentageLocalized(value, showSign));
    // The value is not multiplied by its scale; only the letter is exchanged. "+2.5K" stays 2.5
    // and gets the language's text for a thousand.
    const std::string unitName = (scale.empty() ? std::string() : std::string(ScaleText(scale[0]))) + std::string(unit);
    // The float value picks the overload that keeps one decimal. The integer overload would
    // shorten the number and could add a second scale.
    return FormatUnitLocalized(value, unitName, showSign);
}

FormattedExpression FormattingManager::Expr(std::string formattedString) {
    return Make(std::move(formattedString));
}

}  // namespace Tarnwick
