/*
 * Holds the runtime's text helpers to literal results: UTF-8 operations, Base64, hex, percent and
 * HTML coding, GUIDs, seeded entropy, URIs and regular expressions. Valid input is compared with a
 * known answer or sent through a round trip, and loops over malformed input print the text that
 * was wrongly accepted. The GUID and entropy tests depend on scope, because a SteppedRun object
 * fixes the draws made while it lives.
 */
#include <gmock/gmock.h>

#include "runtime/Encoding.h"
#include "runtime/Entropy.h"
#include "runtime/Errors.h"
#include "runtime/Guid.h"
#include "runtime/Random.h"
#include "runtime/Regex.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"
#include "runtime/Uri.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

TEST(Text, WorksOnCodePoints) {
    // The ß stays as it is, since its usual capital form "SS" would turn one code point into two.
    EXPECT_EQ(Text::ToUpper("žluť straße"), "ŽLUŤ STRAßE");
    // The result is a byte offset: the match starts at the second letter, behind the two UTF-8
    // bytes of the first é.
    EXPECT_EQ(Text::FindIgnoreCase("éÉx", "ÉX"), 2u);
    EXPECT_LT(Text::CompareIgnoreCase("ab", "ABC"), 0);
    EXPECT_EQ(Text::Trim("\u00A0 a b\t\u2003"), "a b");
    EXPECT_EQ(Text::Substring("a💀é", 1, 1), "💀");
    EXPECT_EQ(Text::Utf16Length("a💀"), 3u);
    EXPECT_EQ(Text::FromUtf16(Text::ToUtf16("a💀é")), "a💀é");
    // A sequence cut short gives one replacement character for each of its bytes, here two.
    EXPECT_EQ(Text::ToUtf32("a\xF0\x9F"), U"a\uFFFD\uFFFD");
    // "\r\n" counts as one break, a lone "\r" as another, and the break at the very end adds no
    // empty line.
    EXPECT_THAT(Text::SplitLines("a\r\n\nb\rc\n"), ElementsAre("a", "", "b", "c"));
    // The search goes on behind the replacement and does not look at it again: the first two
    // letters become "a", the third stays, giving "aa".
    EXPECT_EQ(Text::Replace("aaa", "aa", "a"), "aa");
}

TEST(Encoding, Base64AndHexRoundTripAndRefuseDamage) {
    for (const auto& [plain, coded] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo\xFF", "Zm9v/w=="}}) {
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), coded);
        EXPECT_EQ(Base64::Decode(coded), ToByteArray(plain));
    }
    // In order: no padding, too little, too much, data after padding, padding behind a full group
    // of four, and a character outside the alphabet.
    for (const char* text : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v=", "Zm*v"})
        EXPECT_FALSE(Base64::TryDecode(text)) << text;
    EXPECT_THAT(Hex::Decode("0aFF"), ElementsAre(0x0A, 0xFF));
    for (const char* text : {"0", "0g", "-1", " 1"}) EXPECT_FALSE(Hex::TryDecode(text)) << text;
}

TEST(Encoding, EscapesAddressesAndHtml) {
    EXPECT_EQ(Percent::EncodeForm("a b+é~(!)"), "a+b%2B%C3%A9%7E(!)");
    EXPECT_EQ(Percent::DecodeForm("a+b%2B%c3%a9%zz%4"), "a b+é%zz%4");
    EXPECT_EQ(Html::Encode("<a&\"'>é💀ž"), "&lt;a&amp;&quot;&#39;&gt;&#233;&#128128;ž");
    // Decoding makes a single pass, so "&amp;lt;" ends as "&lt;" and not as "<". An unknown name
    // and a surrogate number are left as written.
    EXPECT_EQ(Html::Decode("&lt;&eacute;&#x41;&#66;&&amp;lt;&nope;&#xD800;"), "<éAB&&lt;&nope;&#xD800;");
}

TEST(Guid, ReadsEveryFormAndKeepsTheMixedByteOrder) {
    const Guid id = Guid::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
    // The first three groups are stored with their lowest byte first, 00112233 as 33 22 11 00,
    // while the last eight bytes keep their written order.
    EXPECT_EQ(Hex::Encode(id.ToByteArray()), "33221100554477668899aabbccddeeff");
    EXPECT_EQ(Guid::FromByteArray(id.ToByteArray()), id);
    for (const char* form : {"D", "N", "B", "P"}) EXPECT_EQ(Guid::Parse(id.ToString(form)), id);
    EXPECT_FALSE(Guid::TryParse("0011223-34455-6677-8899-aabbccddeeff"));
}

TEST(Guid, RepeatsOnlyUnderTheSameSeed) {
    const auto first = [](uint64_t seed) {
        // The run lives until the GUID has been made, and ends with the lambda, so the next call
        // starts afresh from its own seed.
        const SteppedRun run(seed);
        return Guid::NewGuid();
    };
    EXPECT_EQ(first(1), first(1));
    EXPECT_NE(first(1), first(2));
    EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());
}

TEST(Entropy, DrawsMadeAsideLeaveTheRunsOwnDrawsAsTheyWere) {
    const auto run = [](bool trial) {
        const SteppedRun seeded(1);
        std::vector<uint64_t> draws{Entropy::Next()};
        if (trial) {
            // Both guards end with this block, before the closing draw below. The nested one
            // checks that leaving the inner scope does not end the outer one wrongly.
            const Entropy::DrawnAside aside;
            const Entropy::DrawnAside nested;
            Random().Next();
            Guid::NewGuid();
        }
        draws.push_back(Entropy::Next());
        return draws;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST(Uri, SplitsAndNormalises) {
    const Uri uri("HTTPS://me@Example.org:443/a/../b c?q=1#top");
    // Scheme and host become lower case, the scheme's default port is dropped, "/a/.." folds away
    // and the space is escaped. Port() still answers 443.
    EXPECT_EQ(uri.ToString(), "https://me@example.org/b%20c?q=1#top");
    EXPECT_EQ(uri.Port(), 443);
    EXPECT_EQ(Uri("ws://[::1]:8080").Authority(), "[::1]:8080");
    EXPECT_EQ(Uri("http://h/a\r\nHost: x").AbsolutePath(), "/a%0D%0AHost:%20x");
    for (const char* text : {"", "a/b", "http://", "http:x", "http://h:65536", "http://h:+1", "http://a b/"}) {
        EXPECT_FALSE(Uri::TryCreate(text)) << text;
    }
}

TEST(Uri, ResolvesTheExamplesOfItsStandard) {
    const Uri base("http://a/b/c/d;p?q");
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},        {"g", "http://a/b/c/g"},      {"/g", "http://a/g"},
        {"//g", "http://g/"},  {"?y", "http://a/b/c/d;p?y"}, {"#s", "http://a/b/c/d;p?q#s"},
        {"..", "http://a/b/"}, {"../../../g", "http://a/g"}, {"./g/.", "http://a/b/c/g/"},
    };
    for (const auto& [reference, resolved] : cases) EXPECT_EQ(Uri(base, reference).ToString(), resolved);
}

TEST(Regex, MatchesReplacesAndSplits) {
    const Regex pair(R"((?<key>\w+)=(\d+)?)");
    const auto match = pair.Match(" é=");
    EXPECT_EQ(match["key"].Value, "é");
    EXPECT_FALSE(match[2].Success);
    // Groups are numbered by their opening bracket, the named one included, so $2 is the digits.
    // "$$" gives one dollar, and "$9", which names no group, stays: together "$$9".
    EXPECT_EQ(pair.Replace("a=1 b=2", "$2:${key}$$$9"), "1:a$$9 2:b$$9");
    // An empty pattern matches before, between and after the two letters, but not between the two
    // bytes of é.
    EXPECT_EQ(Regex("").Replace("aé", "-"), "-a-é-");
    EXPECT_THAT(Regex(" *(,) *").Split("a , b"), ElementsAre("a", ",", "b"));
    EXPECT_TRUE(Regex(Regex::Escape("[a.b]"), RegexOptions::IgnoreCase).IsMatch("\xFF[A.B]"));
    EXPECT_THROW(Regex("("), ArgumentException);
}

}  // namespace
}  // namespace Quorvel
