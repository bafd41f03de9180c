/*
 * Checks how the formatting manager writes numbers, times, percentages and units in three
 * languages. The fixture registers the languages with their separators and scale words, then
 * initializes and loads the manager and selects the first language. The manager caches these texts
 * at a change of language, so a test calls Speak before it expects another language's forms.
 * Results come as plain strings or as objects whose final text can differ from the formatted one
 * in a right-to-left language.
 */
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "services/texts/Languages.h"
#include "support/app_services/AppServices.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

constexpr int64_t Latin = 101;
constexpr int64_t German = 102;
constexpr int64_t Arabic = 103;

class Formatting : public SceneFixture {
protected:
    Formatting() {
        RegisterTypes<FormattingManager>();
        services.AddLanguage(Latin, "Latin")->Texts = English();
        // Starts from the English texts, so the words for million and billion stay English. A
        // later test relies on this when "+2M" keeps its letter in German.
        auto german = English();
        german["Util/NumberFormat/GroupSeparator"] = ".";
        german["Util/NumberFormat/DecimalSeparator"] = ",";
        german["UI/Numbers/Thousand"] = " Tsd.";
        services.AddLanguage(German, "Deutsch")->Texts = german;
        const auto arabic = services.AddLanguage(Arabic, "العربية");
        arabic->IsRightToLeft = true;
        // The same texts as English: whatever differs in Arabic comes from the reading direction
        // alone.
        arabic->Texts = English();

        const auto component = NewComponent<FormattingManager>();
        // Loaded only after the languages exist, and selected below so that the manager has texts
        // cached before a test begins.
        Await(component->Initialize());
        Await(component->Load());
        manager = component;
        // The texts are cached again at every change of language.
        Speak(Latin);
    }

    static OrderedMap<std::string, std::string> English() {
        return {{"Util/NumberFormat/GroupSeparator", ","},
                {"Util/NumberFormat/DecimalSeparator", "."},
                {"UI/Numbers/Thousand", "K"},
                {"UI/Numbers/Million", "M"},
                {"UI/Numbers/Billion", "B"}};
    }

    // Waits for the change to end, so the new separators are in use when it returns.
    void Speak(int64_t language) { Await(services.Texts->SelectUserLanguage(language)); }

    AppServices services;
    Ref<IFormattingManager> manager;
};

TEST_F(Formatting, TheManagerIsFoundAsItsInterface) {
    EXPECT_EQ(CommonLocator::Get<IFormattingManager>(), manager);
}

TEST_F(Formatting, NumbersAreShortenedFromTheirOwnThresholds) {
    struct Case {
        int64_t value;
        std::string shortened;
        std::string shortForm;
    };
    // The first form shortens from 10,000 on and keeps two decimals; the second already shortens
    // 1,250 and keeps one, so 12,340 gives 12.34K and 12.3K. The scale is chosen before rounding:
    // 999,999 stays in thousands and reads 1,000K, not 1M. Negative numbers are not shortened.
    for (const auto& [value, shortened, shortForm] : std::vector<Case>{{0, "0", "0"},
                                                                       {999, "999", "999"},
                                                                       {1'250, "1,250", "1.3K"},
                                                                       {9'999, "9,999", "10K"},
                                                                       {10'000, "10K", "10K"},
                                                                       {12'340, "12.34K", "12.3K"},
                                                                       {999'999, "1,000K", "1,000K"},
                                                                       {1'500'000, "1.5M", "1.5M"},
                                                                       {2'000'000'000, "2B", "2B"},
                                                                       {-50'000, "-50,000", "-50,000"}}) {
        EXPECT_EQ(manager->FormatNumberLocalized(value, true).GetFinalString(), shortened) << value;
        EXPECT_EQ(manager->FormatNumberShortLocalized(value).GetFinalString(), shortForm) << value;
    }
    // With false the number is written out in full, however large it is.
    EXPECT_EQ(manager->FormatNumberLocalized(1'234'567, false).GetFinalString(), "1,234,567");
}

TEST_F(Formatting, TheLanguageBringsItsSeparatorsAndWords) {
    Speak(German);
    EXPECT_EQ(manager->FormatNumberLocalized(1'234'567).GetFinalString(), "1.234.567");
    // The blank before "Tsd." is part of the language's text; the formatter puts none between
    // number and word.
    EXPECT_EQ(manager->FormatNumberLocalized(12'340, true).GetFinalString(), "12,34 Tsd.");
}

TEST_F(Formatting, TimesShowTheirLargestUnits) {
    // Days are carried into the hours: 24 + 2 = 26. Below one hour the hour part is left out.
    EXPECT_EQ(manager->FormatTime(TimeSpan(1, 2, 5, 7)), "26:05:07");
    EXPECT_EQ(manager->FormatTime(TimeSpan(24, 0, 0)), "24:00:00");
    EXPECT_EQ(manager->FormatTime(TimeSpan(0, 59, 59)), "59:59");
    // Units below the largest one are kept even at zero, so the minutes do not vanish between
    // hours and seconds.
    EXPECT_EQ(manager->FormatTimeShort(TimeSpan(1, 0, 5)).GetFinalString(), "1h 0m 5s");
    EXPECT_EQ(manager->FormatTimeShort(TimeSpan(0, 3, 0)).GetFinalString(), "3m 0s");
    EXPECT_EQ(manager->FormatTimeShort(TimeSpan(0, 0, 9)).GetFinalString(), "9s");
    // This form shows at most two units, starting from the largest that is not zero. The 4h 30m
    // case drops its last second.
    EXPECT_EQ(manager->FormatTimeShortD(TimeSpan(2, 0, 0, 0), "d", "h", "m", "s").GetFinalString(), "2d 0h");
    EXPECT_EQ(manager->FormatTimeShortD(TimeSpan(0, 4, 30, 1), "d", "h", "m", "s").GetFinalString(), "4h 30m");
    EXPECT_EQ(manager->FormatTimeShortD(TimeSpan(0, 0, 0, 12), "d", "h", "m", "s").GetFinalString(), "12s");
}

// A countdown whose end has passed, as a tab left open over midnight counts, shows none left in every form.
TEST_F(Formatting, ATimeLeftBelowNoughtShowsAsNoneLeft) {
    EXPECT_EQ(manager->FormatTime(TimeSpan::FromSeconds(-10)), "00:00");
    EXPECT_EQ(manager->FormatTime(-TimeSpan(1, 2, 5, 7)), "00:00");
    EXPECT_EQ(manager->FormatTimeShort(TimeSpan::FromSeconds(-40)).GetFinalString(), "0s");
    EXPECT_EQ(manager->FormatTimeShortD(TimeSpan::FromSeconds(-40), "d", "h", "m", "s").GetFinalString(), "0s");
    // Each part of the negated span is below zero, so reading the parts one by one could give
    // units with a minus sign. The result is a plain zero in the smallest unit.
    EXPECT_EQ(manager->FormatTimeShortD(-TimeSpan(2, 3, 0, 0), "d", "h", "m", "s").GetFinalString(), "0s");
}

TEST_F(Formatting, EnglishNumbersOfTheDataAreLocalizedWithTheirScale) {
    // The text is read as sign, number, scale and unit, then written anew: 2.25 is rounded to 2.3,
    // the line break after 7 is lost, and in "10Kg" the K is the scale with "g" as the unit. An
    // empty text is accepted and stays empty.
    for (const auto& [english, shown] : std::vector<std::pair<std::string, std::string>>{{"+15%", "+15%"},
                                                                                         {"-5%", "-5%"},
                                                                                         {"12", "12"},
                                                                                         {"3.5s", "3.5s"},
                                                                                         {"", ""},
                                                                                         {"+2.25x", "+2.3x"},
                                                                                         {"x2", "x2"},
                                                                                         {"x1.5", "x1.5"},
                                                                                         {"+1.5K%", "+1.5K%"},
                                                                                         {"10Kg", "10Kg"},
                                                                                         {"7\n", "7"},
                                                                                         {"10秒", "10秒"}})
        EXPECT_EQ(manager->FromEnglishNumberToLocalized(english).GetFinalString(), shown) << english;
    Speak(German);
    // The English K is replaced by the language's own word, here with its leading blank.
    EXPECT_EQ(manager->FromEnglishNumberToLocalized("10K").GetFinalString(), "10 Tsd.");
    EXPECT_EQ(manager->FromEnglishNumberToLocalized("+2M").GetFinalString(), "+2M");
    EXPECT_EQ(manager->FromEnglishNumberToLocalized("x10K").GetFinalString(), "x10 Tsd.");
    // Taking the errors also empties the list, so the loop below can expect exactly one for each
    // text.
    EXPECT_TRUE(TakeErrors().empty());

    // Texts that do not fit come back unchanged with one logged error that names them. A sign or
    // "x" without a number, a point without decimals and a blank before the percent sign all fall
    // under this.
    for (const std::string unknown : {"abc", "10.", "1.2.3", "+", "5 %", "x"}) {
        EXPECT_EQ(manager->FromEnglishNumberToLocalized(unknown).GetFinalString(), unknown);
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << unknown;
        EXPECT_NE(errors[0].find("Didn't manage to match number to any known pattern: " + unknown), std::string::npos);
    }
}

// In a right-to-left language a number stays in reading order, with its sign before it and its unit after it, and its
// final text holds it as one left-to-right run that a label does not split at its separators.
TEST_F(Formatting, ARightToLeftNumberReadsAsOneRunWithItsUnit) {
    Speak(Arabic);
    // The formatted string stays free of direction marks. Only the final text puts the number and
    // its unit between U+202A, which opens a left-to-right run, and U+202C, which closes it.
    EXPECT_EQ(manager->FormatUnitLocalized(int64_t{9'560}, "x", false).FormattedString, "9,560x");
    EXPECT_EQ(manager->FormatUnitLocalized(int64_t{9'560}, "x", false).GetFinalString(), "\u202A9,560x\u202C");
    EXPECT_EQ(manager->FormatUnitLocalized(3.5f, "s", true).GetFinalString(), "\u202A+3.5s\u202C");
    EXPECT_EQ(manager->FormatNumberLocalized(12'340, true).FormattedString, "12.34K");
    EXPECT_EQ(manager->FormatPercentageLocalized(25, true), "+25%");
    // Here each number gets its own run and the Arabic unit words stay outside, so they follow the
    // direction of the language.
    EXPECT_EQ(manager->FormatTimeShortD(TimeSpan(2, 3, 0, 0), "ي", "س", "د", "ث").GetFinalString(),
              "\u202A2\u202Cي \u202A3\u202Cس");
    // A stage's number keeps its point after it, so "300." does not read as ".300" before the stage's name.
    EXPECT_EQ(manager->FormatNumberOrdinal(300) + "قبو", "\u202A300.\u202C قبو");
}

TEST_F(Formatting, PercentagesAndSignsFollowTheLanguage) {
    // The flag asks for a plus sign. It is given only above zero: 0 stays bare and -4 keeps its
    // own minus. 12.34 is rounded to one decimal.
    EXPECT_EQ(manager->FormatPercentageLocalized(12.34f, true), "+12.3%");
    EXPECT_EQ(manager->FormatPercentageLocalized(0, true), "0%");
    EXPECT_EQ(manager->FormatPercentageLocalized(-4, true), "-4%");
    // The unit follows the scale directly: 25,000 becomes 25K, and with "g" it reads 25Kg.
    EXPECT_EQ(manager->FormatUnitLocalized(int64_t{25'000}, "g", true).GetFinalString(), "+25Kg");
    // The blank at the end belongs to the result, so a name can be appended directly.
    EXPECT_EQ(manager->FormatNumberOrdinal(3), "3. ");
}

}  // namespace
}  // namespace Tarnwick
