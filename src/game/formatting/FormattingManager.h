// Turns numbers, percentages, units and time spans into text that follows the current language: its separators, its
// words for thousand, million and billion, its reading direction and where the percent sign goes. It is one of the
// root's managers; screens and battle views reach it as IFormattingManager.
//
//     const auto text = formatting->FormatNumberLocalized(12340, true).GetFinalString();  // "12.34K"
#pragma once

#include <optional>

#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"
#include "runtime/DateTime.h"
#include "runtime/Regex.h"

namespace Quorvel {
class ITextsApi;
}

namespace Tarnwick {

using namespace Quorvel;

/// A text that may hold digits, in reading order. In a right-to-left language the final text keeps each number with its
/// signs, separators and units as one left-to-right run, so keep the expression and take the text when showing it.
struct FormattedExpression {
    std::string FormattedString;
    /// Set for a right-to-left language.
    bool FixNumbers = false;

    std::string GetFinalString() const;
};

/// What a countdown shows of the time left: never less than nought, as a time that has run out reads 0s or 00:00 until
/// whatever it counted to has come. Every time form below shows its span so.
TimeSpan ShownTimeLeft(TimeSpan remaining);

class IFormattingManager : public virtual Object {
public:
    virtual Task<> Load() = 0;

    /// 26:05:07, or 05:07 under an hour.
    virtual std::string FormatTime(TimeSpan time) = 0;
    /// 1h 0m 5s, in the language's unit letters; days are not shown.
    virtual FormattedExpression FormatTimeShort(TimeSpan time) = 0;
    /// The largest unit that is not 0 and the next smaller one: 2d 0h.
    virtual FormattedExpression FormatTimeShortD(TimeSpan time, std::string_view shortDay, std::string_view shortHour,
                                                 std::string_view shortMinute, std::string_view shortSecond) = 0;
    /// At most one decimal: +3.5s.
    virtual FormattedExpression FormatUnitLocalized(float number, std::string_view unitName, bool showSign) = 0;
    /// Shortened from 10,000 up: +12.34Kg.
    virtual FormattedExpression FormatUnitLocalized(int64_t number, std::string_view unitName, bool showSign) = 0;
    virtual std::string FormatPercentageLocalized(float number, bool showSign) = 0;
    /// The length limit is accepted and has no effect.
    virtual FormattedExpression FormatNumberLocalized(int64_t value, bool useShortener = false,
                                                      int32_t lengthLimit = 0) = 0;
    virtual FormattedExpression FormatNumber(int64_t value, bool useShortener, int32_t lengthLimit,
                                             std::string_view groupSeparator, std::string_view decimalSeparator,
                                             std::string_view thousand, std::string_view million,
                                             std::string_view billion) = 0;
    /// Shortened from 1,000 up, with one decimal at most: 1.3K.
    virtual FormattedExpression FormatNumberShortLocalized(int64_t value) = 0;
    virtual FormattedExpression FormatNumberShort(int64_t value, std::string_view groupSeparator,
                                                  std::string_view decimalSeparator, std::string_view thousand,
                                                  std::string_view million, std::string_view billion) = 0;
    virtual std::string FormatNumberOrdinal(int64_t number) = 0;
    /// Localises a number written in English in the game data, such as +15%, 3.5s or 10K. A text that is no such
    /// number is logged and given back unchanged.
    virtual FormattedExpression FromEnglishNumberToLocalized(std::string_view englishNumber) = 0;
    virtual FormattedExpression Expr(std::string formattedString) = 0;
};

class FormattingManager final : public Behaviour, public IFormattingManager, public IManager {
public:
    static void Describe(TypeBuilder<FormattingManager> type);

    Task<> Initialize() override;
    /// After the texts have loaded; every language change caches the texts again.
    Task<> Load() override;

    std::string FormatTime(TimeSpan time) override;
    FormattedExpression FormatTimeShort(TimeSpan time) override;
    FormattedExpression FormatTimeShortD(TimeSpan time, std::string_view shortDay, std::string_view shortHour,
                                         std::string_view shortMinute, std::string_view shortSecond) override;
    FormattedExpression FormatUnitLocalized(float number, std::string_view unitName, bool showSign) override;
    FormattedExpression FormatUnitLocalized(int64_t number, std::string_view unitName, bool showSign) override;
    std::string FormatPercentageLocalized(float number, bool showSign) override;
    FormattedExpression FormatNumberLocalized(int64_t value, bool useShortener, int32_t lengthLimit) override;
    FormattedExpression FormatNumber(int64_t value, bool useShortener, int32_t lengthLimit,
                                     std::string_view groupSeparator, std::string_view decimalSeparator,
                                     std::string_view thousand, std::string_view million,
                                     std::string_view billion) override;
    FormattedExpression FormatNumberShortLocalized(int64_t value) override;
    FormattedExpression FormatNumberShort(int64_t value, std::string_view groupSeparator,
                                          std::string_view decimalSeparator, std::string_view thousand,
                                          std::string_view million, std::string_view billion) override;
    std::string FormatNumberOrdinal(int64_t number) override;
    FormattedExpression FromEnglishNumberToLocalized(std::string_view englishNumber) override;
    FormattedExpression Expr(std::string formattedString) override;

private:
    void CacheUnits();
    FormattedExpression Make(std::string text) const { return {std::move(text), isLanguageRightToLeft}; }
    /// With `allThree`, hours, minutes and seconds from the first that is not 0.
    FormattedExpression FormatTimeShortD(TimeSpan time, std::string_view shortDay, std::string_view shortHour,
                                         std::string_view shortMinute, std::string_view shortSecond,
                                         bool allThree) const;
    std::string_view ScaleText(char scale) const;

    Ref<ITextsApi> texts;
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    std::string thousand = "K";
    std::string million = "M";
    std::string billion = "B";
    std::string hourShort = "h";
    std::string minuteShort = "m";
    std::string secondShort = "s";
    bool isLanguageRightToLeft = false;
    bool isLanguagePercentageFirst = false;
    /// The scale letter is kept, so that 10K does not read as 10.
    Regex englishNumberRegex{R"(^(?<sign>[+-]?)(?<value>\d+(\.\d+)?)(?<scale>[KMB]?)(?<unit>[%\w]*)$)"};
};

}  // namespace Tarnwick
