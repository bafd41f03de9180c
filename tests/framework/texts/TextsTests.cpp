/*
 * Checks the text helpers against written-out results: hashing, searching, reshaping and
 * converting strings, editing in a builder, validating addresses by pattern, and finding words
 * with a trie and with searchers for one or many patterns. The expected values include positions,
 * orders and exception messages, so a change to any of these shows here. The URL pattern outlives
 * the test that replaces it, which is why that test puts the standard one back.
 */
#include <gmock/gmock.h>

#include "framework/io/BytesExtensions.h"
#include "framework/texts/RegexHelper.h"
#include "framework/texts/Searchers.h"
#include "framework/texts/StringExtensions.h"
#include "framework/texts/TextBuilder.h"

namespace Quorvel {
namespace {

using namespace StringExtensions;
using testing::ElementsAre;

// A server groups records by the hash of their trace, so it may never move: texts of ASCII alone, which are hashed in
// place, of odd and even lengths, lowered or not, and texts that are not, which are converted first.
TEST(StringExtensions, TheHashIsStable) {
    // abc and a lowered ABC share 536991770, so lowering comes before hashing. The two stack rows
    // differ in the flag alone, and it must change the hash.
    const struct {
        std::string_view Text;
        bool ToLower;
        int32_t Hash;
    } cases[] = {
        {"", false, 0},
        {"abc", false, 536991770},
        {"ABC", true, 536991770},
        {"Odd{}", true, 1460078002},
        {"Pausing - paused stack counter: 12", true, 824434715},
        {"at Quorvel::Log::Write\nat Tarnwick::BattleSession::SetPaused", true, 237713131},
        {"at Quorvel::Log::Write\nat Tarnwick::BattleSession::SetPaused", false, 740564738},
        {"Ünïcode Trace ÄB", true, 1851031347},
        {"Ünïcode Trace ÄB", false, 1450414739},
    };
    for (const auto& [text, toLower, hash] : cases) EXPECT_EQ(ToHashCode(text, toLower), hash) << text;
}

TEST(StringExtensions, SearchesExamineEveryPosition) {
    int position = 0;
    EXPECT_TRUE(ContainsPtr("aab", "ab", &position));
    // The position is one past the match: ab begins at 1, after a false start at 0, and 1 + 2 = 3.
    EXPECT_EQ(position, 3);
    EXPECT_TRUE(ContainsOfAnyWords("othello Hello!", {"x", "hello"}));
    EXPECT_FALSE(ContainsOfAnyWords("othello", {"hello"}));
    // The beta inside betas is passed over and the search goes on to the one after the comma. An
    // exclamation mark spoils the match here, although ContainsOfAnyWords accepts one above.
    EXPECT_TRUE(ContainsWord("betas,beta", "BETA"));
    EXPECT_FALSE(ContainsWord("beta!", "beta"));
    EXPECT_FALSE(Contains("abc", {"A", "d"}));
    EXPECT_THROW(ContainsOfAny("abc", {}), ArgumentNullException);
}

TEST(StringExtensions, ReshapeText) {
    EXPECT_EQ(ToPascalCase("__hello_WORLD--foo bar"), "HelloWorldFooBar");
    // A character above U+FFFF becomes two escapes: U+1F480 less 0x10000 is 0xF480, whose upper
    // and lower ten bits give D83D and DC80.
    EXPECT_EQ(ToUnicode("a\x7Fé💀"), "a\\u007F\\u00E9\\uD83D\\uDC80");
    EXPECT_EQ(EscapeJson("a\"\n"), R"("a\"\n")");
    EXPECT_THAT(ToArray("a, b;; |c"), ElementsAre("a", "b", "", "c"));
    EXPECT_EQ(StringHelper::Trim(" é💀x", 2), "é");
    EXPECT_EQ(Empty("   ", "default", true), "");
    EXPECT_FALSE(NullIfUndefined("UNDEFINED"));

    std::vector<std::string_view> pieces;
    // Two separators in a row yield an empty piece, but the one that ends the text yields nothing
    // after it.
    SeparatedStringEnumerator walk("a||b|", '|');
    for (std::string_view piece; walk.TryNext(piece);) pieces.push_back(piece);
    EXPECT_THAT(pieces, ElementsAre("a", "", "b"));
}

TEST(StringExtensions, ConvertToBytesAndBack) {
    // Each row is tested in both directions, so its text must be exactly what ToString writes:
    // lower case for Base16, upper case for Hex. Unicode puts the low byte first: U+017E is 7E 01.
    const std::tuple<EncodingMode, const char*, ByteArray> cases[] = {
        {EncodingMode::Utf8, "é", {0xC3, 0xA9}},      {EncodingMode::Unicode, "ž", {0x7E, 0x01}},
        {EncodingMode::Base16, "0aff", {0x0A, 0xFF}}, {EncodingMode::Hex, "0AFF", {0x0A, 0xFF}},
        {EncodingMode::Base64, "YWI=", {'a', 'b'}},
    };
    for (const auto& [mode, text, bytes] : cases) {
        EXPECT_EQ(ToBytes(text, mode), bytes);
        EXPECT_EQ(BytesExtensions::ToString(bytes, mode), text);
    }
    EXPECT_EQ(ToBytes("aé", EncodingMode::Ascii), ToByteArray("a?"));
    // Missing padding is accepted, since two characters carry 12 bits, enough for a byte. A single
    // character carries 6 and is refused.
    EXPECT_EQ(FromBase64AsString("YQ"), "a");
    EXPECT_THROW(FromBase64("Y"), FormatException);
    EXPECT_THROW(ToBytes("a", EncodingMode{6}), NotSupportedException);
}

TEST(StringExtensions, ToEnumListsTheValidNames) {
    EXPECT_EQ(ToEnum<EncodingMode>("base 64", true, true), EncodingMode::Base64);
    EXPECT_EQ(ToEnum("Base65", EncodingMode::Hex), EncodingMode::Hex);
    EXPECT_THAT(
        [] { ToEnum<EncodingMode>("Base65"); },
        testing::ThrowsMessage<ArgumentException>(testing::EndsWith("Utf8\nAscii\nUnicode\nBase16\nBase64\nHex")));
}

TEST(TextBuilder, EditsWithinBounds) {
    TextBuilder text;
    // A count of -1 takes the rest of the text, which gives cdef1.5Truecc. Replace covers 12
    // characters from index 1, so the first c stays and the last two change. After the bracket
    // goes in, Remove(2, 3) takes out def.
    text.Append("abcdef", 2, -1).Append(1.5).AppendFormat("{0}", true).Append('c', 2).Replace("c", "<>", 1, 12);
    EXPECT_EQ(text.Insert(0, '[').Remove(2, 3).ToString(), "[c1.5True<><>");
    EXPECT_EQ(text.IndexOfAny("x"), -1);
    // 1 + INT32_MAX does not fit in 32 bits, so a bounds check that simply added the two would
    // wrap.
    EXPECT_THROW(text.Remove(1, INT32_MAX), ArgumentOutOfRangeException);
}

TEST(RegexExtensions, CheckAddresses) {
    using namespace RegexExtensions;
    for (const char* url : {"example.org/a", "http://example.org:8080/", "https://example.org"})
        EXPECT_TRUE(IsUrl(url)) << url;
    for (const char* url : {"", "htt://example.org", "Example.org"}) EXPECT_FALSE(IsUrl(url)) << url;
    for (const char* email : {"a.b@example.cz", "a@[10.0.0.1]"}) EXPECT_TRUE(IsEmail(email)) << email;
    for (const char* email : {"a@example", "a@example.museum"}) EXPECT_FALSE(IsEmail(email)) << email;
    for (const char* number : {"+12345678", "1234567890123"}) EXPECT_TRUE(IsMsisdn(number)) << number;
    // Eight digits need the leading plus, and 14 are too many. The last number guards against an
    // end anchor that tolerates a final line break.
    for (const char* number : {"12345678", "12345678901234", "1234+56789", "123456789\n"})
        EXPECT_FALSE(IsMsisdn(number));
    // Match ignores case, while Replace on the next line does not.
    EXPECT_EQ(RegexHelper::GetValue(RegexHelper::Match("ABC", "a(?<rest>.*)"), "rest"), "BC");
    EXPECT_EQ(RegexHelper::Replace("ABC", "abc", "x"), "ABC");

    // The framework may put other patterns in place; one that does not compile leaves the old one.
    const std::string standard = RegexHelper::PatternUrl();
    RegexHelper::SetPatternUrl("^[a-z]+:x$");
    EXPECT_TRUE(IsUrl("ab:x"));
    EXPECT_FALSE(IsUrl("example.org/a"));
    EXPECT_THROW(RegexHelper::SetPatternUrl("("), Exception);
    EXPECT_EQ(RegexHelper::PatternUrl(), "^[a-z]+:x$");
    RegexHelper::SetPatternUrl(standard);
    EXPECT_TRUE(IsUrl("example.org/a"));
}

TEST(Trie, WalksInInsertionOrderAndPrunesWhatItRemoves) {
    Trie<char, int> trie;
    int record = 0;
    for (const char* word : {"b", "abc", "abd", "ab"}) trie.Add(word, ++record);
    EXPECT_THROW(trie.Add("abc", 9), InvalidOperationException);
    EXPECT_FALSE(trie.UpdateWord("a", 9));
    // The walk goes depth first: b was added before any word under a, and ab (4) comes before the
    // longer words below it although it was added last.
    EXPECT_THAT(trie.Values(), ElementsAre(1, 4, 2, 3));
    EXPECT_THAT(trie.FindByPrefix("abd"), ElementsAre(testing::Pair(ElementsAre('a', 'b', 'd'), 3)));

    // Removing ab clears its mark but must keep its node, because abd still hangs below it.
    EXPECT_TRUE(trie.Remove("abc") && trie.Remove("ab"));
    EXPECT_FALSE(trie.ContainsWord("ab") || trie.ContainsPrefix("abc"));
    EXPECT_EQ(trie["abd"], 3);
    // With abd gone nothing is left under a, so the whole branch goes and b alone remains.
    EXPECT_TRUE(trie.Remove("abd"));
    EXPECT_FALSE(trie.ContainsPrefix("a"));
    EXPECT_EQ(trie.Count(), 1);
}

TEST(Trie, RefusesAnEmptyOrNullWordOrPrefix) {
    Trie<char, int> trie;
    // Returns an empty string when nothing was thrown, so a missing exception fails the
    // comparison.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    for (const char* word : {"", static_cast<const char*>(nullptr)}) {
        const std::string shown = word ? "empty" : "null";
        EXPECT_EQ(message([&] { trie.Add(word, 1); }), "Word is empty or null.") << shown;
        EXPECT_EQ(message([&] { trie.ContainsWord(word); }), "Word is either null or empty.") << shown;
        EXPECT_EQ(message([&] { trie.UpdateWord(word, 2); }), "Word is either null or empty.") << shown;
        EXPECT_EQ(message([&] { trie.FindByPrefix(word); }), "Prefix is either null or empty.") << shown;
        EXPECT_EQ(message([&] { trie.ContainsPrefix(word); }), "Prefix is either null or empty.") << shown;
        EXPECT_THROW(trie.Remove(word), ArgumentException) << shown;
    }
    EXPECT_EQ(trie.Count(), 0);
    // An empty word would end at the root itself, so a refused Add must not have marked it.
    EXPECT_FALSE(trie.Root().IsTerminal);
}

TEST(Trie, KeepsTheFirstSpellingUnderALooseEquality) {
    Trie<std::string, int> trie(Text::EqualsIgnoreCase);
    trie.Add({"Load", "Tables"}, 1);
    EXPECT_THROW(trie.Add({"load", "TABLES"}, 2), InvalidOperationException);
    EXPECT_THAT(trie.Keys(), ElementsAre(ElementsAre("Load", "Tables")));
}

// Writes each match as its word followed directly by its index, so she found at 1 reads she1.
std::string Describe(const std::vector<WordMatch<char, int>>& matches) {
    return Text::Join(" ", matches, [](const auto& match) { return JoinValues("", match.Word) + ToText(match.Index); });
}

TEST(Searchers, FindOverlappingPatternsInOnePass) {
    for (const bool ignoreCase : {false, true}) {
        const auto searcher = SearchHelper::Get<int>(ignoreCase);
        searcher->Add({{"he", 7}, {"she", 2}, {"his", 3}, {"hers", 4}});
        const char* text = ignoreCase ? "USHERSÉ" : "ushersé";
        // Matches come in the order in which they end, the longer first when two end together: she
        // and he both end at index 3, hers at 5. The words appear as they were added, not as the
        // text spells them.
        EXPECT_EQ(Describe(searcher->Find(text)), "she1 he2 hers2");
        // The 3 is the last index examined, which leaves hers out. The flag reports the index just
        // past the match, hence 4 for both.
        EXPECT_EQ(Describe(searcher->Find(text, 3, true)), "she4 he4");
        EXPECT_EQ(searcher->FindFirst("a he").ToString(), "Idx: 2\nWord (2): he\nRecord: 7");

        searcher->Clear();
        searcher->Add("sé", 5);
        // Had Clear kept the old patterns, they would be listed again. Ignoring case must reach
        // beyond ASCII for É to match.
        EXPECT_EQ(Describe(searcher->Find(text)), "sé5");
    }
}

TEST(Searchers, FindASinglePatternAfterAFalseStart) {
    EXPECT_EQ(SearchHelper::GetSingle("aab").Search("aaab"), 1);
    EXPECT_EQ(SearchHelper::GetSingle("ab").Search("xxab", 2), -1);
    EXPECT_EQ(SearchHelper::GetSingle("ab").Search("xxab", 3), 2);
    // The fourth item, 2, fails against 3. The search falls back to the matched prefix of length 1
    // instead of starting over, and so finds the match at 2.
    EXPECT_EQ(SearchHelper::GetSingle(std::vector{1, 2, 1, 3}).Search(std::vector{1, 2, 1, 2, 1, 3}), 2);
    // Each entry is the length of the longest proper prefix that is also a suffix up to there:
    // ababa gives 3, for aba.
    EXPECT_EQ(KMPSearcher<>::ComputePrefixFunction({'a', 'b', 'a', 'b', 'a', 'c', 'a'}),
              (std::vector<size_t>{0, 0, 1, 2, 3, 0, 1}));

    // Made from a hash function alone, the comparer calls two values equal when their hashes
    // agree, as for two texts of length 2.
    const ComparisonHelper::EqualityComparer<std::string> byLength{
        [](const std::string& text) { return static_cast<int32_t>(text.size()); }};
    EXPECT_TRUE(byLength("ab", "cd"));
    EXPECT_EQ(byLength.GetHashCode("abc"), 3u);
}

}  // namespace
}  // namespace Quorvel
