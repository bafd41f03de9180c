/*
 * Checks how texts are looked up, filled in, pluralized and laid out in a left-to-right and a
 * right-to-left language. The fixture adds both languages to the app services and selects the
 * Latin one; tests switch with SelectUserLanguage and then look at strings or at a view built from
 * YAML. A second source, the startup table, is read from a JSON file and serves lookups that the
 * selected language cannot answer. The selected language is remembered beyond a test, so a test
 * that ends in Arabic has to switch back.
 */
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "services/settings/SettingsComponents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/RightToLeft.h"
#include "services/texts/StartupTextLocalizer.h"
#include "services/texts/TextSetters.h"
#include "support/app_services/AppServices.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

// The ids of the two test languages differ from 1 and 3, which the startup table below uses for
// its own.
constexpr int64_t Latin = 101;
constexpr int64_t Arabic = 102;

class Texts : public InterfaceTest {
protected:
    Texts() {
        UsePlainKit();
        // The entries cover edge cases: Same reads alike in both languages, Blank is present but
        // empty, Pair mixes numbered and named placeholders, and Open lacks its last closing
        // brace.
        services.AddLanguage(Latin, "Latin")->Texts = {{"Title", "Gifts"},
                                                       {"Story", "You have 25 gems, and 50% more today!"},
                                                       {"Claim", "Claim"},
                                                       {"Same", "Level 3!"},
                                                       {"Blank", ""},
                                                       {"Pair", "{1} {0} {2} {n}{n}"},
                                                       {"Bosses", "Defeat {n} {n, plural, one {boss} other {bosses}}"},
                                                       {"Open", "{n, plural, one {boss} other {bosses}"}};
        const auto arabic = services.AddLanguage(Arabic, "العربية");
        arabic->IsRightToLeft = true;
        // Blank and Open have no Arabic entry. In Bosses the number stands inside the forms as #,
        // so the forms for one and two, which have no #, show no digits at all.
        arabic->Texts = {
            {"Title", "الهدايا"},
            {"Story", "لديك 25 جوهرة، و50% إضافية اليوم!"},
            {"Claim", "استلام"},
            {"Same", "Level 3!"},
            {"Pair", "{0}"},
            {"Bosses", "اهزم {n, plural, one {زعيمًا} two {زعيمين} few {# زعماء} many {# زعيمًا} other {# زعيم}}"}};
        services.Texts->SelectUserLanguage(Latin);
    }

    // Language 3 has only Wait, so that a lookup of Only has to fall back to language 1. The
    // localizer is returned without Load having been called on it.
    static Ref<StartupTextLocalizer> StartupTable() {
        Content::AddFile("files/Startup.json", R"({"Data": {
            "1": {"Id": 1, "Texts": {"Wait": "Wait", "Blank": "Filled", "Only": "Default"}},
            "3": {"Id": 3, "IsRightToLeft": true, "Texts": {"Wait": "انتظر"}}}})");
        return Make<StartupTextLocalizer>("Startup");
    }

    AppServices services;
};

TEST_F(Texts, ALookupFallsBackToTheStartupTableAndThenToTheId) {
    const auto getter = CommonLocator::Get<ITextsGetter>();
    getter->LoadStartupLocalizer(StartupTable());
    // Title comes from the selected language. Wait is missing there and Blank is empty there, and
    // both are taken from the startup table, so an empty text counts as missing. An empty id gives
    // an empty text and no warning.
    for (const auto& [id, text] : TextParameters{{"Title", "Gifts"}, {"Wait", "Wait"}, {"Blank", "Filled"}, {"", ""}})
        EXPECT_EQ(getter->GetText(id), text);
    EXPECT_TRUE(diagnostics.Warnings().empty());

    // Highlighting wraps a text that was found; the unknown id below still comes back bare, with a
    // warning.
    getter->HighlightLocalized = true;
    EXPECT_EQ(getter->GetText("Title"), "<u><color=#FF00FF>Gifts</color></u>");
    EXPECT_EQ(getter->GetText("Nope"), "Nope");
    EXPECT_TRUE(diagnostics.Contains("Localized string not found: Nope"));
    // A new getter that has been given no startup table marks the unknown id with a colour instead
    // of returning it bare.
    EXPECT_EQ(Make<TextsGetter>()->GetText("Nope"), "<color=#FF0099>Nope</color>");
}

TEST_F(Texts, PlaceholdersAreFilledByNameOrPosition) {
    // Only n has a value, so {n}{n} becomes 33 and the numbered placeholders stay as written.
    EXPECT_EQ(LocalizationExtensions::ToLocalized("Pair", {{"n", "3"}}), "{1} {0} {2} 33");
    // Positional gives a the place 0 and b the place 1, so "{1} {0}" reads "b a". There is no
    // third value, and {2} stays.
    EXPECT_EQ(services.Texts->GetText("Pair", Positional({"a", "b"})), "b a {2} {n}{n}");
}

// A count picks the form of its language: English has one and other, Arabic its six, and the digits count whatever
// their script and separators.
TEST_F(Texts, ACountPicksTheFormOfItsLanguage) {
    // The count 1,001 guards against reading only up to the separator, which would give 1 and the
    // form "boss". The separator is still shown in the text.
    const std::pair<std::string, std::string> english[] = {
        {"1", "Defeat 1 boss"}, {"0", "Defeat 0 bosses"}, {"2", "Defeat 2 bosses"}, {"1,001", "Defeat 1,001 bosses"}};
    for (const auto& [count, text] : english) EXPECT_EQ(services.Texts->GetText("Bosses", {{"n", count}}), text);
    EXPECT_EQ(services.Texts->GetText("Open", {{"n", "1"}}), "{n, plural, one {boss} other {bosses}")
        << "A block that does not close stays as written";
    services.Texts->SelectUserLanguage(Arabic);
    // Arabic goes by the last two digits: 103 leaves 3 and takes few, like 7; 11 takes many; 100
    // leaves 0 and takes other. The # repeats the count as it was given, so ١١ keeps its own
    // digits.
    const std::pair<std::string, std::string> arabic[] = {{"1", "اهزم زعيمًا"},       {"2", "اهزم زعيمين"},
                                                          {"7", "اهزم 7 زعماء"},     {"١١", "اهزم ١١ زعيمًا"},
                                                          {"103", "اهزم 103 زعماء"}, {"100", "اهزم 100 زعيم"}};
    for (const auto& [count, text] : arabic)
        EXPECT_EQ(services.Texts->GetText("Bosses", {{"n", count}}), text) << count;
    // The choice is kept for the next start, which the other tests begin in the first language.
    services.Texts->SelectUserLanguage(Latin);
}

TEST_F(Texts, TheNextStartSpeaksTheLastLanguage) {
    // The localizer that stores the id is a temporary and gone after this line. The one made below
    // can know of language 3 only from what was stored outside it.
    StartupTable()->CacheLanguageId(3);
    const auto getter = Make<TextsGetter>();
    getter->LoadStartupLocalizer(Make<StartupTextLocalizer>("Startup"));
    EXPECT_TRUE(getter->IsCurrentRightToLeft);
    EXPECT_EQ(getter->GetText("Wait"), "انتظر");
    // Language 3 has no such entry, so the text comes from language 1 of the same table.
    EXPECT_EQ(getter->GetText("Only"), "Default");
}

TEST_F(Texts, TheShippedStartupTableLoadsAndABadOneIsLogged) {
    // Made without a name, the localizer reads the table that ships with the program rather than
    // one added by a test.
    const auto shipped = Make<StartupTextLocalizer>();
    shipped->Load();
    EXPECT_EQ(shipped->LanguageDefinition()->Id, LocalizationConstants::DEFAULT_LANGUAGE_ID);

    Content::AddFile("files/Broken.json", "{");
    Content::AddFile("files/Empty.json", R"({"Data": {}})");
    // The three cases are a file that is absent, one that is not valid JSON, and one that is valid
    // but holds no language. After each, lookups find nothing and exactly one error is logged;
    // TakeErrors must also clear the list, or the second pass would count two.
    for (const auto path : {"Missing", "Broken", "Empty"}) {
        const auto localizer = Make<StartupTextLocalizer>(path);
        localizer->Load();
        EXPECT_FALSE(localizer->TryGetText("Wait"));
        EXPECT_EQ(TakeErrors().size(), 1u) << path;
    }
}

TEST_F(Texts, RightToLeftTextStaysInReadingOrder) {
    // The first argument decides the digits: with true they stay as they are, with false 25
    // becomes ٢٥. The 50 inside the size tag is left alone, since changing it would break the
    // markup.
    EXPECT_EQ(RTLTextPreprocessor(true, false).Process("لديك 25%"), "لديك 25%");
    EXPECT_EQ(RTLTextPreprocessor(false, false).Process("<size=50%>لديك 25"), "<size=50%>لديك ٢٥");
    EXPECT_EQ(RTLTextPreprocessor().Process("Hello!"), "Hello!");
    // A number keeps its signs, separators and units as one left-to-right run, and stays before its words.
    const std::pair<std::string, std::string> numbers[] = {
        {"12 يوم", "\u202A12\u202C يوم"},
        {"x9٬560", "\u202Ax9٬560\u202C"},
        {"+3.5s", "\u202A+3.5s\u202C"},
        {"25ي 11س", "\u202A25\u202Cي \u202A11\u202Cس"},
        {"ذهب", "ذهب"},
    };
    // U+202A opens a left-to-right run and U+202C closes it, so they come in pairs. In "25ي 11س"
    // each number gets its own run and the Arabic letter after it stays outside; a text without
    // digits gets no marks.
    for (const auto& [text, fixed] : numbers) EXPECT_EQ(ArabicNumericExpressionFixer::FixGeneratedNumbers(text), fixed);
    EXPECT_FALSE(LocalizationTextUtils::IsRTLText("9٬560")) << "Arabic separators are no right-to-left letters";
}

TEST_F(Texts, AViewIsMirroredAndRestoredWithTheLanguage) {
    // Story names an alignment for right-to-left text and Same does not, so the two show both ways
    // an alignment can change. The repeated cards and the two buttons make the order within a grid
    // and a row visible.
    ShowYaml(R"(
Gifts(Window):
  key: Title
  /Frame:
    /Story(Text): {key: Story, align: Left, RtlTextAlignment: Right}
    /Same(Text): {key: Same, align: Left}
    /Count: {height: 60, LocalizedTextLabelUI: {textId: Pair, optionalValues: ["7"]}}
    /Choice(Dropdown): {LocalizedDropdownSetter: [Title, Claim]}
    /Progress(Bar): {value: 0.3, RectTransformLocalizationSetter: {}}
    /Cards(Grid):
      align: TopLeft
      GridLayoutLocalizationSetter: {}
      /Card*3(Card): {icon: Gem, text: $i}
    /Buttons(Row):
      align: Left
      HorizontalLayoutLocalizationSetter: {}
      /Claim(GreenButton): {key: Claim}
      /Back(BackButton): {}
)");
    // Positions are compared with each other rather than with fixed numbers, so the checks do not
    // depend on the size of the view.
    const auto centre = [&](const char* name) { return Find(name)->GetScreenRect().Center().x; };
    // Serves both directions: an order check such as Claim lying right of Back must equal the
    // flag, so it demands the mirrored order in Arabic and the plain one in Latin.
    const auto expectLanguage = [&](bool rightToLeft) {
        EXPECT_TRUE(IsShowing(rightToLeft ? "استلام" : "Claim"));
        EXPECT_EQ(Find<Dropdown>("Choice")->GetOptions().front(), rightToLeft ? "الهدايا" : "Gifts");
        // The only optional value, 7, takes place 0. The Latin pattern therefore keeps its other
        // placeholders, while the Arabic one consists of {0} alone and shows just 7.
        EXPECT_EQ(Find<Label>("Count")->GetText(), rightToLeft ? "7" : "{1} 7 {2} {n}{n}");
        EXPECT_EQ(Find<Label>("Story")->IsRightToLeft(), rightToLeft);
        EXPECT_EQ(Find<Label>("Story")->GetAlignment(), rightToLeft ? TextAlignment::Right : TextAlignment::Left);
        // Without an alignment of its own for right-to-left text, this label is centred in Arabic
        // and returns to the left in Latin.
        EXPECT_EQ(Find<Label>("Same")->GetAlignment(), rightToLeft ? TextAlignment::Center : TextAlignment::Left);
        EXPECT_EQ(centre("Claim") > centre("Back"), rightToLeft);
        EXPECT_EQ(centre("Card1") > centre("Card2"), rightToLeft);
        // The bar is mirrored by a negative horizontal scale. Applying the flip twice would turn
        // it back, which the repeated Arabic selection below would reveal.
        EXPECT_EQ(Find("Progress")->GetLocalScale().x, rightToLeft ? -1 : 1);
    };
    int changes = 0;
    Find<LocalizedTextSetterUI>("Story")->OnChanged.Add([&] { ++changes; });

    expectLanguage(false);
    for (const int64_t language : {Arabic, Arabic, Latin}) {
        services.Texts->SelectUserLanguage(language);
        // The view gets a step to take up the new language before positions are measured.
        Step();
        expectLanguage(language == Arabic);
        if (language == Arabic) Screenshot("right_to_left");
    }
    // Three selections raise two changes: selecting Arabic a second time raises none.
    EXPECT_EQ(changes, 2);
}

TEST_F(Texts, TheLanguageCaptionTakesTheDirectionOfTheNameItShows) {
    RegisterSettingsComponents();
    CommonLocator::Register<IVersionContent>(services.Languages);
    ShowYaml(R"(
Languages(Window):
  /Row:
    LanguageSettingsComponent: {languageSelector: Dropdown, languageSection: .}
    /Dropdown(Dropdown):
      /Caption: {LanguageTextFixer: {text: .}}
)");
    // Called by hand here, before the options are read, so that the component has filled its
    // dropdown.
    Find<LanguageSettingsComponent>("Row")->InitializeComponent({});
    const auto selector = Find<Dropdown>("Dropdown");
    const auto& options = selector->GetOptions();
    // The shipped languages come first, and one of them bears the same name: take this test's own.
    const auto indexOf = [&](std::string_view name) {
        return int(std::ranges::find(options.rbegin(), options.rend(), name).base() - options.begin()) - 1;
    };
    const Ref<Label>& caption = selector->GetCaptionLabel();
    EXPECT_EQ(caption->GetText(), "Latin");
    EXPECT_FALSE(caption->IsRightToLeft());

    // Choosing an option also switches the language of the whole program, as the check of the
    // current id shows.
    selector->SetValue(indexOf("العربية"));
    Step();
    EXPECT_EQ(services.Texts->CurrentLanguageId(), Arabic);
    EXPECT_EQ(caption->GetText(), "العربية");
    EXPECT_TRUE(caption->IsRightToLeft());

    // The options were made in the left-to-right language, so the Latin name reads as it is stored.
    selector->SetValue(indexOf("Latin"));
    Step();
    EXPECT_EQ(caption->GetText(), "Latin");
    EXPECT_FALSE(caption->IsRightToLeft());
}

TEST_F(Texts, ARetargetedLabelFollowsItsNewId) {
    const auto label = Spawn("Line(Text): {key: Title}", canvas->GetTransform())->GetComponent<Label>();
    // The label shows the given text at once, and its direction follows that text: Hebrew reads
    // right to left although the Latin language is selected.
    ChangeLocalizedTextUI(label, "שלום", "Claim");
    Step();
    EXPECT_EQ(label->GetText(), "שלום");
    EXPECT_TRUE(label->IsRightToLeft());

    // Latin is already the current language, yet selecting it again refreshes the label, which now
    // takes its text from the new id Claim and not from Title.
    services.Texts->SelectUserLanguage(Latin);
    EXPECT_EQ(label->GetText(), "Claim");
    EXPECT_FALSE(label->IsRightToLeft());
}

}  // namespace
}  // namespace Quorvel
