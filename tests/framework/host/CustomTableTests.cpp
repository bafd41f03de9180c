/*
 * Pins down how a loosely typed table reads, converts, merges, compares and prints its values.
 * Most cases parse a short JSON text or wrap one value, call a typed getter and compare the result
 * or the exception. The same value can convert differently depending on whether it is read by key,
 * by list index or by path, so each way in is checked separately.
 */
#include <gtest/gtest.h>

#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

using Texts = std::vector<std::string>;

Ref<CustomTable> Holding(CustomValue value) {
    return CustomTable::Of({{"key", std::move(value)}});
}

TEST(CustomTable, KeysIgnoreCaseAndKeepTheirPlaceAndSpelling) {
    const auto table = CustomTable::Parse(R"({"Interval":1,"big":5000000000,"list":[1.5,null,{}]})");
    // Writing under another case changes the value in place: the entry stays first and keeps the
    // spelling Interval.
    table->Add("INTERVAL", "a\"b");
    EXPECT_EQ(table->ToString(), R"({"Interval":"a\"b","big":5000000000,"list":[1.5,null,{}]})");
    EXPECT_EQ(table->GetValue<int64_t>("BIG"), 5'000'000'000);
    EXPECT_THROW(table->GetValue<int32_t>("missing"), InvalidCastException);
}

TEST(CustomTable, NumbersConvertOrFailByKind) {
    // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Null falls back to the
    // default of -1.
    const std::pair<CustomValue, int> converted[] = {{" 12", 12}, {12.5, 12}, {13.5f, 14}, {true, 1}, {nullptr, -1}};
    for (const auto& [value, number] : converted) EXPECT_EQ(Holding(value)->GetInt32("key", -1), number);
    EXPECT_THROW(Holding("12.5")->GetInt32("key"), FormatException);
    EXPECT_THROW(Holding(int64_t{1} << 40)->GetInt32("key"), OverflowException);
    EXPECT_THROW(Holding(1e300)->GetInt64("key"), OverflowException);
    EXPECT_THROW(Holding(Make<CustomTable>())->GetInt32("key"), InvalidCastException);
    // Tested with isnan because NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(CustomTable().GetDouble("key")));
    EXPECT_TRUE(Holding("TRUE")->GetBoolean("key") && Holding(2)->GetBoolean("key"));
    EXPECT_THROW(Holding("1")->GetBoolean("key"), FormatException);
    EXPECT_EQ(Holding(42)->GetString("key", "fallback"), "fallback");
}

TEST(CustomTable, TimesAndEnumsReadDifferentlyInListsAndPaths) {
    const TimeSpan span = TimeSpan::FromMilliseconds(1500);
    // Whole numbers count as milliseconds and fractions are rounded first, so 1499.5 also gives
    // 1.5 seconds.
    for (const CustomValue& value : {CustomValue(1500), CustomValue(1499.5), CustomValue("00:00:01.5")}) {
        EXPECT_EQ(Holding(value)->GetTimeSpan("key"), span);
    }
    // Read by path, the same integer isn't taken as milliseconds and the default comes back.
    EXPECT_EQ(Holding(1500)->SelectTimeSpan("key", {}), TimeSpan::Zero);
    EXPECT_EQ(Holding("Error")->GetEnum<LogMessageType>("key"), LogMessageType::Error);
    EXPECT_THROW(Holding("error")->GetEnum<LogMessageType>("key"), ArgumentException);
    EXPECT_THROW(Holding(2.0)->GetEnum<LogMessageType>("key"), ArgumentException);

    // A list takes the integer as milliseconds but not the double, and it rejects the enum name
    // that a table would accept.
    const auto list = CustomList::Of({1500, 1500.0, "Warning"});
    EXPECT_EQ(list->GetTimeSpan(0), span);
    EXPECT_EQ(list->GetTimeSpan(1), TimeSpan::Zero);
    EXPECT_THROW(list->GetEnum<LogMessageType>(0), OverflowException);
    EXPECT_THROW(list->GetEnum<LogMessageType>(2), FormatException);
    EXPECT_THROW(list->GetInt32(3), ArgumentOutOfRangeException);

    const auto dated =
        CustomTable::Parse(CustomTable::Of({{"at", DateTime(2025, 3, 2, 9, 5)}, {"for", span}})->ToJson());
    EXPECT_EQ(dated->GetDateTime("at"), DateTime(2025, 3, 2, 9, 5));
    EXPECT_EQ(dated->GetTimeSpan("for"), span);
}

TEST(CustomTable, TypedListsSkipWhatDoesNotConvert) {
    const auto table = CustomTable::Parse(R"({"list":[1,"2",null,"x"],"text":"a"})");
    EXPECT_EQ(table->GetList<int>("list"), (std::vector{1, 2}));
    EXPECT_EQ(table->GetListOfConvertible<double>("list"), (std::vector{1.0, 2.0}));
    EXPECT_ANY_THROW(table->GetList<int>("list", false));
    EXPECT_EQ(table->GetList<int>("text"), std::nullopt);
    // Read through an outer list, the same four elements give three numbers: one of the two that
    // don't convert becomes zero where the table skipped both.
    EXPECT_EQ(CustomList::Of({table->GetList("list")})->GetList<int>(0), (std::vector{1, 2, 0}));
    // The key function maps both entries to 1, and the duplicate key is refused.
    EXPECT_THROW(TableExtensions::Convert(
                     *table, [](const std::string&) { return 1; }, [](const CustomValue& value) { return value; }),
                 ArgumentException);
}

TEST(CustomTable, MergesByItsFlags) {
    const auto merged = [](std::string_view source, bool replace, bool convert) {
        const auto table = CustomTable::Parse(R"({"x":"1","n":{"a":1}})");
        table->Merge(*CustomTable::Parse(source), replace, convert);
        return table->ToString();
    };
    // Without replacement existing values win, but nested tables are still merged: a stays 1 and b
    // is added.
    EXPECT_EQ(merged(R"({"x":null,"n":{"a":2,"b":3}})", false, false), R"({"x":"1","n":{"a":1,"b":3}})");
    // Turning the text 1 into a number changes the entry's type, which needs the convert flag as
    // well as replace. The old spelling x remains.
    EXPECT_EQ(merged(R"({"X":1,"n":{"a":2}})", true, true), R"({"x":1,"n":{"a":2}})");
    try {
        merged(R"({"x":1})", true, false);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.Message, "Entry<'x'> values aren't mergeable [String, Int32]!");
    }
    EXPECT_THROW(CustomTable::Empty()->Merge(*Holding(1)), ReadOnlyException);
}

TEST(CustomTable, ComparesAndClonesDeeply) {
    const auto table = CustomTable::Parse(R"({"a":1,"b":[{"n":2}],"c":5})");
    const auto clone = table->Clone();
    EXPECT_TRUE(clone->Equals(table));
    clone->GetList("b")->GetTable(0)->Add("n", 3);
    clone->Remove("a");
    clone->Add("c", int64_t{5});
    clone->Add("d", 1);
    // Keys found on one side only come first, then those whose values differ. The change to n
    // reaches the clone alone, so b differs, and c differs because a 32-bit 5 isn't equal to a
    // 64-bit one.
    EXPECT_EQ(table->GetKeysOfDifferingEntries(clone), (Texts{"a", "d", "b", "c"}));
}

TEST(CustomTable, ParseFallsBackByMode) {
    EXPECT_FALSE(CustomTable::Parse("null"));
    EXPECT_EQ(CustomTable::Parse("", ParseMode::Empty), CustomTable::Empty());
    // An empty object parses to a table of its own and not to the shared Empty, which refuses
    // changes.
    EXPECT_NE(CustomTable::Parse("{}", ParseMode::Empty), CustomTable::Empty());
    Ref<CustomTable> table;
    // A JSON null counts as parsed; only malformed text makes the attempt fail.
    EXPECT_TRUE(CustomTable::TryParse("null", table));
    EXPECT_FALSE(CustomTable::TryParse("{\"a\":", table));
    EXPECT_EQ(FromJson<CustomTable>(ToJson(Holding(3)))->GetInt32("key"), 3);
}

TEST(CustomTable, WalksPaths) {
    const auto table = CustomTable::Parse(R"({"a":{"xy":{"c":1,"d":2},"Xz":{"c":3},"y":{"d":4}},"b":"text"})");
    EXPECT_EQ(table->SelectInt32("a/xy.d"), 2);
    for (const auto* path : {"b.c", "a..c", "z.c", ""}) EXPECT_TRUE(table->Select(path).IsNull()) << path;

    // A star matches any key and a percent sign any ending, ignoring case. Branches that lack the
    // rest of the path are dropped: x% matches both xy and Xz, but only xy has a d. Keys named
    // outright take the path's spelling, hence the capital A.
    const std::pair<const char*, std::optional<std::string>> trees[] = {
        {"a.*.c", R"({"a":{"xy":{"c":1},"Xz":{"c":3}}})"},
        {"A.x%.d.*", R"({"A":{"xy":{"d":2}}})"},
        {"a.%", std::nullopt},
        {"b.c", std::nullopt}};
    for (const auto& [path, tree] : trees) EXPECT_EQ(CustomTable::ToString(table->SelectTree(path)), tree) << path;
    EXPECT_EQ(table->SelectTree("*"), table);

    table->Add(Texts{"p", "q"}, 5);
    // The step b holds text and not a table, so the value lands on b itself.
    table->Add(Texts{"b", "c"}, 6);
    EXPECT_EQ(table->SelectInt32("p.q"), 5);
    EXPECT_EQ(table->GetInt32("b"), 6);
}

}  // namespace
}  // namespace Quorvel
