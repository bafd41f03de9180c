/*
 * Checks the way from marked-up text to placed glyphs: parsing tags, shaping, wrapping, shrinking
 * and centring, and the fonts that stand in where one lacks a character. Most tests lay out a
 * string in a box and look at the resulting lines and glyphs. Tests that need the colour-emoji
 * font skip themselves without it. Its absence is tried in a second process running this same
 * program, because the font folders cannot be changed once faces are open. A last test covers the
 * distances computed from a raster.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/text/Fonts.h"
#include "platform/text/Itemizer.h"
#include "platform/text/ShapedText.h"
#include "support/allocations/AllocationCount.h"

// POSIX leaves it to the program to declare this. It is the null-terminated list of environment
// entries, which the child process below inherits.
extern char** environ;

namespace Quorvel {
namespace {

constexpr const char* NeedsColourFont =
    "Needs the colour-emoji font, truetype/noto/NotoColorEmoji.ttf of fonts-noto-color-emoji, which is not installed.";

// The default box sets no limits of its own, so a bare call gives the text's natural size.
TextLayout Arrange(std::string_view text, const TextBox& box = {}) {
    return ShapedText::Of(text)->Arrange(box);
}

// A tag whose value cannot be read stays in the text as written, while a closing tag with nothing
// open vanishes. The stray byte 0xFF is no valid UTF-8 and becomes the replacement character.
TEST(RichText, RemovesTagsAndKeepsWhatOnlyLooksLikeOne) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<b>a</b><br>b<br/>c", "a\nb\nc"},
        {"<allcaps>élan</allcaps> x", "ÉLAN x"},
        {"1 < 2 <u>and</u> 3 > 2", "1 < 2 and 3 > 2"},
        {"<color=nope>x<size=big><>", "<color=nope>x<size=big><>"},
        {"</color></b>x<sprite=Coin>", "x"},
        {"a\xFFz", "a\uFFFDz"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(RichText::Parse(text).PlainText(), plain);
}

TEST(RichText, StylesNestAndOpenOnesLastToTheEnd) {
    // Styles are looked up by place in the plain text "abcd". The inner closing tag ends just the
    // red, so d returns to the style of b, whose colour is not closed. The short #F00 doubles its
    // digits and gets full opacity.
    const auto text = RichText::Parse("a<#102030>b<color=#F00><size=200%><voffset=-0.25em>c</voffset></size></color>d");
    EXPECT_FALSE(text.StyleAt(0).Rgba);
    EXPECT_EQ(text.StyleAt(1).Rgba, 0x102030FFu);
    EXPECT_EQ(text.StyleAt(2).Rgba, 0xFF0000FFu);
    EXPECT_EQ(text.StyleAt(2).Scale, 2);
    EXPECT_EQ(text.StyleAt(2).Rise, -0.25f);
    EXPECT_EQ(text.StyleAt(3), text.StyleAt(1));
}

TEST(ShapedText, WrapsAtSpacesAndFitsItsOwnMeasure) {
    const float width = Arrange("raise the").Width;
    EXPECT_EQ(Arrange("raise the", {.Width = width}).LineCount, 1);

    // The four lines are "raise the", "dead", an empty one and "now". The width is that of the
    // widest line without the space it broke at, so it equals the measure taken above.
    const TextLayout layout = Arrange("raise the dead\n\nnow", {.Width = width});
    EXPECT_EQ(layout.LineCount, 4);
    EXPECT_FLOAT_EQ(layout.Width, width);
    EXPECT_EQ(Arrange("", {.Width = 0}).LineCount, 0);
    // A box without width still takes one character to a line, while an empty text has no lines at
    // all.
    EXPECT_EQ(Arrange("abc", {.Width = 0}).LineCount, 3);
}

// A label measures itself each time its layout asks, as a skill card's stat text does when it first shows.
TEST(ShapedText, MeasuringAWrappedTextTakesNothingFromTheHeap) {
    const auto text = ShapedText::Of("raise the dead and lead them on through the gate of hell");
    const TextBox box{.Width = text->Measure({}).Width / 5};
    // Read after the shaping and the unwrapped measure, so what those allocate does not count. The
    // box is a fifth of the full width, which forces at least five lines.
    const int64_t before = AllocationCount();
    const TextLayout layout = text->Measure(box);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GE(layout.LineCount, 5);
}

TEST(ShapedText, ShrinksRatherThanSplittingAWord) {
    const float width = Arrange("Necromancer").Width;
    const TextLayout shrunk = Arrange("Necromancer", {.Width = width * 0.7f, .MinFontSize = 10});
    EXPECT_EQ(shrunk.LineCount, 1);
    EXPECT_NEAR(shrunk.FontSize, 27, 1.5);
    EXPECT_FALSE(shrunk.Overflows);
    // A fifth of the width would need a size of about 8, well under the minimum of 30, so the text
    // has to report that it overflows.
    EXPECT_TRUE(Arrange("Necromancer", {.Width = width * 0.2f, .Height = 40, .MinFontSize = 30}).Overflows);
}

// A line's capitals are centred in its box, and so are they from the highest to the lowest where <voffset> raises or
// lowers some of them: a figure written large and lowered otherwise sank out of the bar it was written on.
TEST(ShapedText, CentresTheCapitalsOfALineWhoseLettersAreRaisedOrLowered) {
    const float capHeight = Fonts::Get("Body").CapHeight();
    for (const char* text : {"9666/500", "<voffset=-0.25em><size=200%>9666/</size></voffset>500",
                             "x<voffset=0.5em><size=50%>2</size></voffset>", "<voffset=0.3em>up</voffset> and down"}) {
        SCOPED_TRACE(text);
        constexpr float Height = 100;
        const TextLayout layout =
            Arrange(text, {.Height = Height, .FontSize = 40, .Wrap = false, .Alignment = TextAlignment::Center});
        // Both start at the opposite edge of the box, so the first glyph replaces them.
        float top = Height;
        float bottom = 0;
        for (const PlacedGlyph& glyph : layout.Glyphs) {
            // Y is the baseline and grows downwards, so a capital's top lies its height above,
            // scaled by the glyph's own size. Centred means that the space over the highest equals
            // the space under the lowest: a top at 30 asks for a bottom at 70.
            top = std::min(top, glyph.Y - capHeight * glyph.Size);
            bottom = std::max(bottom, glyph.Y);
        }
        EXPECT_EQ(layout.FontSize, 40);
        EXPECT_NEAR(top, Height - bottom, 1) << "capitals from " << top << " to " << bottom;
    }
}

TEST(ShapedText, ArabicJoinsRunsLeftwardsAndWrapsInReadingOrder) {
    const TextLayout word = Arrange("ببب");
    std::set<uint32_t> forms;
    for (const PlacedGlyph& glyph : word.Glyphs) forms.insert(glyph.Glyph);
    // The same letter three times takes its initial, medial and final forms, which are different
    // glyphs.
    EXPECT_GE(forms.size(), 3u);
    // Glyphs are listed from left to right, so the first character read comes last.
    EXPECT_EQ(word.Glyphs.back().Character, 0u);

    const TextLayout mixed = Arrange("سلام 12");
    // The digits are characters 5 and 6 and stand at the left end, in their own left-to-right
    // order. When the box is a little too narrow they move to the second line, and the first then
    // begins with one of the letters 0 to 3.
    EXPECT_EQ(mixed.Glyphs[0].Character, 5u);
    EXPECT_EQ(mixed.Glyphs[1].Character, 6u);
    EXPECT_LT(Arrange("سلام 12", {.Width = mixed.Width - 5}).Glyphs[0].Character, 4u);
}

TEST(ShapedText, FallsBackToOtherFontsAndKeepsColourSequencesWhole) {
    for (const PlacedGlyph& glyph : Arrange("AЖ★ก").Glyphs) {
        // Glyph 0 is the one a font shows for characters it lacks, so any other number means that
        // some font had the character.
        EXPECT_NE(glyph.Glyph, 0u);
        EXPECT_FALSE(glyph.Face->Image(glyph.Glyph).Region.IsEmpty());
    }
    if (!Fonts::Find("Emoji")) GTEST_SKIP() << NeedsColourFont;
    const PlacedGlyph skull = Arrange("💀").Glyphs.at(0);
    EXPECT_TRUE(skull.Face->IsColor());
    EXPECT_FALSE(skull.Face->Image(skull.Glyph).Region.IsEmpty());
    const TextLayout mage = Arrange("🧙‍♂️");
    // The mage is written with several code points joined into one sequence, which must come out
    // as a single picture.
    ASSERT_EQ(mage.Glyphs.size(), 1u);
    EXPECT_TRUE(mage.Glyphs[0].Face->IsColor());
    EXPECT_NEAR(mage.Width, 44, 8);
    EXPECT_GT(PaintGlyph("⚔").Width, 100);
}

// Every glyph that a text takes from the colour-emoji font counts, a sequence that joins into one glyph once, and so
// does a glyph painted into an icon, and a pictograph that another font draws; letters, punctuation and arrows of the
// other fonts, and a sprite's placeholder, do not.
TEST(ShapedText, CountsTheGlyphsTakenFromTheColourEmojiFont) {
    if (!Fonts::Find("Emoji")) GTEST_SKIP() << NeedsColourFont;
    const struct {
        std::string_view Text;
        int64_t Glyphs;
    } cases[] = {
        {"Hexbolt ⚡ deals +15%", 1},
        {"🧙‍♂️ and 💀💀", 3},
        {"⚔️ Right to left: شكرا 🦇", 2},
        {"★ from the symbols' font", 1},
        {"Plain AЖก → • ✓ © ™ «» <sprite=Coin> 99", 0},
    };
    for (const auto& [text, glyphs] : cases) {
        SCOPED_TRACE(text);
        // The count only grows over the run of the process, so each check takes a difference. The
        // mage with two skulls gives 3: one for the joined sequence and one for each skull.
        const int64_t before = EmojiGlyphsTaken().Glyphs;
        (void)ShapedText(text, {});
        EXPECT_EQ(EmojiGlyphsTaken().Glyphs - before, glyphs);
    }
    const int64_t before = EmojiGlyphsTaken().Glyphs;
    EXPECT_FALSE(PaintGlyph("🔮").IsEmpty());
    EXPECT_EQ(EmojiGlyphsTaken().Glyphs - before, 1);
    EXPECT_FALSE(PaintGlyph("A").IsEmpty());
    EXPECT_EQ(EmojiGlyphsTaken().Glyphs - before, 1);

    // The texts that took any, to find them by.
    const std::vector<std::string>& texts = EmojiGlyphsTaken().Texts;
    for (const std::string_view text : {"Hexbolt ⚡ deals +15%", "🔮"}) {
        EXPECT_NE(std::ranges::find(texts, text), texts.end()) << text;
    }
    EXPECT_EQ(std::ranges::find(texts, "Plain AЖก → • ✓ © ™ «»  99"), texts.end());
}

TEST(ShapedText, QuickPathGivesTheItemizersGlyphs) {
    const std::string_view texts[] = {
        "+15%",
        "10K",
        "3/5",
        "LEVEL UP!",
        "Skeleton Archers shoot <b>+2</b> arrows",
        "Wave 12 — The Gate of Hell",
        "Ünïcödé ﬁne “quotes” ‘and’ café… 1,250€",
        "Ελληνικά και λέξεις",
        "Привет, мир: 42",
        "A\u0301 stacked marks o\u0308\u0323",
        "AV To Wa kerning, ffi fl",
        "<size=150%>Big</size> <voffset=0.2em>up</voffset> <sprite=Coin> 99",
    };
    // The limited width makes the comparison cover line breaks as well as glyphs.
    const TextBox box{.Width = 300, .FontSize = 32};
    for (const std::string_view text : texts) {
        SCOPED_TRACE(text);
        for (const bool allCaps : {false, true}) {
            const TextLayout quick = ShapedText(text, {.AllCaps = allCaps}).Arrange(box);
            Itemizer::SetAlwaysUsed(true);
            const TextLayout itemized = ShapedText(text, {.AllCaps = allCaps}).Arrange(box);
            // The switch applies to the whole process. It is put back before the first ASSERT,
            // which leaves the test when it fails and would otherwise keep it set for later tests.
            Itemizer::SetAlwaysUsed(false);
            // The loop below uses one index for both lists, so it must not start when their
            // lengths differ.
            ASSERT_EQ(quick.Glyphs.size(), itemized.Glyphs.size());
            EXPECT_EQ(quick.LineCount, itemized.LineCount);
            EXPECT_EQ(quick.Width, itemized.Width);
            for (size_t i = 0; i < quick.Glyphs.size(); ++i) {
                const PlacedGlyph& a = quick.Glyphs[i];
                const PlacedGlyph& b = itemized.Glyphs[i];
                EXPECT_EQ(a.Face, b.Face);
                EXPECT_EQ(a.Glyph, b.Glyph);
                EXPECT_EQ(a.Character, b.Character);
                // Compared exactly, without a tolerance: both ways have to arrive at the very same
                // numbers.
                EXPECT_EQ(a.X, b.X);
                EXPECT_EQ(a.Y, b.Y);
                EXPECT_EQ(a.Advance, b.Advance);
            }
        }
    }
}

// Carries the folder's path from the parent test to its child. Both sides use this one constant,
// since a child that finds no such variable skips its test and so ends without a failure.
constexpr const char* FontsWithoutEmojiVariable = "TARNWICK_FONTS_WITHOUT_EMOJI";

// A machine without the colour-emoji font, in a process of its own, as the faces stay open once opened: the folder
// that the next test makes holds every other font. Run alone, it does nothing.
TEST(WithoutTheColourEmojiFont, MachineProcess) {
    const char* folder = std::getenv(FontsWithoutEmojiVariable);
    if (!folder) GTEST_SKIP() << "Only as the process that the next test starts.";
    // Has to come before anything opens a face; the end of this test shows that a later call
    // throws.
    Fonts::SetFolders({folder});
    ASSERT_FALSE(Fonts::Find("Emoji"));
    // Find reports the missing font, but Get still gives a usable one in its place.
    EXPECT_FALSE(Fonts::Get("Emoji").IsColor()) << "A text in the colour font's name is set in a text font";

    // Every letter is drawn, and the emoji as the box of a missing glyph rather than a gap; it still counts.
    const int64_t before = EmojiGlyphsTaken().Glyphs;
    // One element for each code point, matching the index kept in a glyph. The skull is a single
    // character here although it takes four bytes in the UTF-8 text.
    const std::u32string_view characters = U"Raise 💀 the dead";
    const TextLayout layout = Arrange("Raise 💀 the dead");
    ASSERT_EQ(layout.Glyphs.size(), characters.size());
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        if (characters[glyph.Character] == ' ') continue;
        EXPECT_GT(glyph.Advance, 0) << glyph.Character;
        EXPECT_FALSE(glyph.Face->Image(glyph.Glyph).Region.IsEmpty()) << "Nothing drawn at " << glyph.Character;
    }
    EXPECT_EQ(EmojiGlyphsTaken().Glyphs - before, 1);
    EXPECT_TRUE(PaintGlyph("💀").IsEmpty()) << "No picture to paint";

    // An emoji's form that a text font takes counts too: a keycap, a letter that asks for the emoji's form, a flag, a
    // skin tone; a sprite's placeholder does not.
    for (const auto& [text, counts] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"Press 1\uFE0F\u20E3", true},
             {"Press #\u20E3", true},
             {"\u00A9\uFE0F 2027", true},
             {"\u2122\uFE0F", true},
             {"Speak \U0001F1EB\U0001F1F7", true},
             {"Tone \U0001F3FD", true},
             {"Win <sprite=Coin> 5 \u00A9 \u2122 \u2192 #1", false},
         }) {
        SCOPED_TRACE(text);
        const int64_t glyphs = EmojiGlyphsTaken().Glyphs;
        (void)ShapedText(text, {});
        // Checks whether anything counted and not how many, as a sequence may take several glyphs
        // from a text font.
        EXPECT_EQ(EmojiGlyphsTaken().Glyphs - glyphs > 0, counts);
    }
    EXPECT_THROW(Fonts::SetFolders({}), std::logic_error) << "The faces are open";
}

TEST(WithoutTheColourEmojiFont, ATextWithAnEmojiShowsItsLettersAndAMissingGlyph) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that overlap from sharing a folder. Whatever an earlier
    // process with the same id left there is removed first.
    const fs::path folder = fs::temp_directory_path() / ("tarnwick-fonts-" + std::to_string(getpid()));
    fs::remove_all(folder);
    for (auto entry = fs::recursive_directory_iterator("/usr/share/fonts"); entry != fs::end(entry); ++entry) {
        // Lexically: the font folders hold links into other packages' folders, which a canonical path would follow.
        const fs::path copy = folder / entry->path().lexically_relative("/usr/share/fonts");
        // A link to a folder also counts as a directory, but the iterator does not enter it by
        // default. It therefore goes to the other branch and is linked whole, like a file.
        if (entry->is_directory() && !entry->is_symlink()) {
            fs::create_directories(copy);
        } else if (entry->path().filename() != "NotoColorEmoji.ttf") {
            fs::create_symlink(entry->path(), copy);
        }
    }

    // The environment list holds bare pointers, so this string has to outlive the spawn. The same
    // goes for the argument strings below.
    const std::string variable = std::string(FontsWithoutEmojiVariable) + "=" + folder.string();
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    environment.push_back(const_cast<char*>(variable.c_str()));
    // Both lists end with a null pointer, which is how the spawned program finds their end.
    environment.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe");
    // Limits the child to the one test meant for it; without the filter it would run this test too
    // and start further processes.
    std::string filter = "--gtest_filter=WithoutTheColourEmojiFont.MachineProcess";
    std::string brief = "--gtest_brief=1";
    char* arguments[] = {self.data(), filter.data(), brief.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    // Waits for the child before the folder goes, as it opens its fonts through the links in
    // there.
    waitpid(child, &status, 0);
    fs::remove_all(folder);
    // The macros tell a normal end from one by a signal; a failed test in the child gives an exit
    // code other than 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "The process without the font failed, above.";
}

TEST(Raster, DistancesAreNegativeInside) {
    Raster square(21, 21, 1);
    // Fills columns and rows 6 to 14, nine pixels each way, in a raster of 21 by 21.
    for (int y = 6; y < 15; ++y) std::fill_n(square.At(6, y), 9, 255);
    const std::vector<float> distances = SignedDistances(square);
    // Rows follow one another, so the index is y * 21 + x. The centre of pixel 10 is 4.5 from the
    // nearest edge, at 6, and counts as negative; that of column 0 is 5.5 outside it. The
    // tolerance allows for half a pixel.
    EXPECT_NEAR(distances[10 * 21 + 10], -4.5, 0.51);
    EXPECT_NEAR(distances[10 * 21], 5.5, 0.51);
}

}  // namespace
}  // namespace Quorvel
