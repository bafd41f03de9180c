/*
 * Pins the text forms, orderings and refusals of small value types, so that a change to any of the
 * tabled results shows up here. Several tests walk a table of inputs beside their expected text,
 * and the others probe edges such as null, NaN and overflow. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include "framework/core/BigDouble.h"
#include "framework/core/NetHelper.h"
#include "framework/core/NumberHelper.h"
#include "framework/core/Suid.h"
#include "framework/core/TupleExtensions.h"
#include "framework/core/Unknown.h"
#include "framework/core/VersionHelper.h"

namespace Quorvel {
namespace {

TEST(Suid, IsMadeFromAGuid) {
    // Hex 3e is 62 and comes out as "01" with ten zeros behind it, so the lowest base-62 digit
    // stands first.
    const std::pair<const char*, const char*> cases[] = {
        {"00112233-4455-6677-8899-aabbccddeeff", "Zx8fz3YfqN8Q"},
        {"00000000-0000-0000-0000-000000000000", "000000000000"},
        {"0000003e-0000-0000-0000-000000000000", "010000000000"},
        {"00000000-0000-0000-0000-000000000001", "2bHFNlw1k500"},
    };
    for (const auto& [guid, id] : cases) EXPECT_EQ(TypeSuidAttribute(guid).Suid.ToString(), id);
    EXPECT_TRUE(Suid().IsEmpty() && Suid::Empty.IsEmpty());
    // Both count as empty yet compare unequal, so a test for emptiness has to go through IsEmpty.
    EXPECT_NE(Suid(), Suid::Empty);
    EXPECT_THROW(Suid("hello world"), ArgumentOutOfRangeException);
}

TEST(Unknown, TellsNoTextFromTheEmptyOne) {
    EXPECT_NE(Unknown::Null, Unknown::Empty);
    // The static Equals denies that two nulls are equal, while the == behind EXPECT_EQ below
    // accepts it.
    EXPECT_FALSE(Unknown::Equals(Unknown::Null, Unknown::Null));
    EXPECT_TRUE(Unknown::Equals(Unknown("TRUE"), Unknown("true")));
    EXPECT_EQ(Unknown().Replace("a", "b"), Unknown::Null);
    EXPECT_EQ(Unknown("\"abc\"").ToBodyString(), "abc");
    EXPECT_EQ(Unknown("\"").ToBodyString(), "\"");
}

TEST(CmdResult, RefusesAnEmptyReferenceUnlessUnchecked) {
    using Result = CmdResult<Ref<Object>, VersionHelper::Error>;
    EXPECT_EQ(Result().Error().ToString(), "Unknown");
    EXPECT_TRUE(Result().HasError());
    EXPECT_THROW(Result{Ref<Object>()}, ValueIsNullException);
    // Unchecked skips the null test, so a result that counts as true can still hold no object.
    EXPECT_TRUE(Result::Unchecked(nullptr));
}

TEST(VersionHelper, ComparesNumberByNumber) {
    // The first differing number decides: 2 is below 10 whatever follows, and 3 beats 2 before the
    // x matters. With equal leading numbers, as in 2.0 and 2.0.1, a further number is an error and
    // not an order.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1.2.3", "1.10", "Lesser"},
        {"1.3.x", "1.2", "Greater"},
        {"1.", "01", "Equal"},
        {"beta", "beta", "Equal"},
        {"2.0", "2.0.1", "InvalidFormat - Compared versions are not of the same format"},
        {"1.x", "1.y", "InvalidCharacters - LHS contains invalid characters"},
        {"1.0", "1..", "InvalidCharacters - RHS contains invalid characters"},
        {"1", "", "NullOrEmpty - RHS version is null or empty"},
    };
    for (const auto& [lhs, rhs, text] : cases) EXPECT_EQ(VersionHelper::Compare(lhs, rhs).ToString(), text);
    EXPECT_TRUE(VersionHelper::IsGreater("", "1", true));
}

TEST(NumberHelper, WritesBase62AndSizes) {
    // The first pair names the type that the bare braces after it take. The highest digit comes
    // first here, and zero has no digits at all.
    for (const auto& [value, text] : {std::pair{0, ""}, {61, "Z"}, {62, "10"}, {-1, "#1"}}) {
        EXPECT_EQ(NumberHelper::Encode(value), text);
    }
    // INT64_MIN has no positive counterpart in 64 bits, so a plain change of sign would overflow.
    for (const int64_t value : {INT64_MIN, INT64_MAX})
        EXPECT_EQ(NumberHelper::Decode(NumberHelper::Encode(value)), value);
    EXPECT_EQ(NumberHelper::Decode("1#0"), -62);
    EXPECT_EQ(NumberHelper::FormatSize(1023), "1023");
    // The suffix appears at 1024 but the divisor is 1000, which gives 1.024; FormatBytes below
    // divides by 1024, so 1536 is 1.5KB.
    EXPECT_EQ(NumberHelper::FormatSize(1024), "1.02K");
    EXPECT_EQ(NumberHelper::FormatSizeOfBytes(2'500'000'000'000), "2500 GB");
    EXPECT_EQ(NumberExtensions::FormatBytes(1536), "1.5KB");
    EXPECT_EQ(NumberExtensions::FormatBytes(0x1p51), "2048TB");
    // With the bounds reversed, 5 lies below the first bound and gets it; the second is not
    // applied afterwards.
    EXPECT_EQ(NumberExtensions::Range(5, 10, 0), 10);
    EXPECT_TRUE(std::isnan(NumberExtensions::Range(NAN, 0, 1)));
    // The tolerance grows with the values: half a unit passes at a million, a hundredth fails at
    // one.
    EXPECT_TRUE(NumberExtensions::Approximately(1000000.5f, 1000000));
    EXPECT_FALSE(NumberExtensions::Approximately(1.01f, 1));
}

TEST(NetHelper, JoinsAddressesAndEscapesText) {
    EXPECT_EQ(NetHelper::Create("http://host/api//", "/login").ToString(), "http://host/api/login");
    EXPECT_THROW(NetHelper::Create("http://bad host"), ArgumentException);
    EXPECT_EQ(EncoderHelper::HtmlEncode("<éž", true), "&lt;&#233;\\u017E");
    // The tab is replaced although it is ASCII, and é gives one X, not one for each of its UTF-8
    // bytes.
    EXPECT_EQ(EncoderHelper::RemoveNonAsciiChars("a\té"), "aXX");
}

TEST(BigDouble, NormalisesAndShowsSuffixes) {
    // The second number of a pair is a power of 1000, so {0.5, 1} is 500. Letter pairs start at 9
    // with "aa" and move on every 26 steps: 9 + 26 = 35 is "ba", and "zz" is 684.
    const std::pair<BigDouble, const char*> cases[] = {
        {1500, "1.5k"},
        {999.996, "1k"},
        {{0.5, 1}, "500"},
        {{0.0000005, 2}, "0.5"},
        {BigDouble(2000) + 500, "2.5k"},
        {BigDouble(2000) - 2000, "0"},
        {BigDouble(3000) * 4000, "12M"},
        {BigDouble(500) / 2000, "0.25"},
        {BigDouble::Sqrt(4e9), "63.25k"},
        {BigDouble::Pow(2000, 4), "16T"},
        {{1, 9}, "1aa"},
        {{1, 35}, "1ba"},
        {BigDouble::MaxRecommendedValue, "999.99zz"},
        {{-1, 685}, "UNDERFLOW"},
        {BigDouble(1) / 0, "Infinity"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToString(), text);
        EXPECT_EQ(BigDouble::Parse(value.Serialize()), value) << text;
    }
    EXPECT_EQ(BigDouble::MaxValue.GetRawMagnitude(), UINT32_MAX);
    EXPECT_EQ(BigDouble(1.5, BigDouble::G).ToStringEng(), "1.5x10^9");
    EXPECT_TRUE(BigDouble(2, 102).TryGetDouble());
    EXPECT_FALSE(BigDouble(2, 103).TryGetDouble());
    // 1000 normalises to 1 with the magnitude raised by one, which no longer fits in 32 bits.
    EXPECT_THROW(BigDouble(1000, UINT32_MAX), OverflowException);
    for (const char* text : {"1.5", "m3", "1.5m", "1e9m4294967295"}) EXPECT_FALSE(BigDouble::TryParse(text)) << text;
}

TEST(BigDouble, OrdersAcrossSignsAndMagnitudes) {
    const BigDouble ascending[] = {BigDouble::NaN,      BigDouble::NegativeInfinity, -2e6, -3000, -500, 0, 500, 2000,
                                   BigDouble::MaxValue, BigDouble::PositiveInfinity};
    for (size_t i = 1; i < std::size(ascending); ++i) {
        EXPECT_LT(ascending[i - 1].CompareTo(ascending[i]), 0) << i;
        // CompareTo gives NaN a place below everything else, but < is false for it, hence the
        // exception for the first pair.
        EXPECT_EQ(ascending[i - 1] < ascending[i], i > 1) << i;
    }
    EXPECT_TRUE(BigDouble::NaN.Equals(BigDouble::NaN) && BigDouble::NaN != BigDouble::NaN);
}

TEST(TupleExtensions, AmongEqualsTakeTheFirstAsSmallestAndTheLastAsLargest) {
    EXPECT_EQ(TupleExtensions::MinMax(std::tuple(2, 3, 1)), std::pair(1, 3));
    // The two zeros compare equal, so only the sign bit tells which of them was taken.
    EXPECT_TRUE(std::signbit(TupleExtensions::Min(std::pair(-0.0, 0.0))));
    EXPECT_TRUE(std::signbit(TupleExtensions::Max(std::tuple(0.0, 0.0, -0.0))));
}

}  // namespace
}  // namespace Quorvel
