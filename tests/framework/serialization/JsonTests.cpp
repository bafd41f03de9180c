/*
 * Checks the JSON text that the serializer writes, what it accepts when reading and how it reports
 * errors. A record has one OnSerialize method for both directions: it names its members in turn,
 * and the serializer either writes each value or fills it from the text. Reading moves forward
 * through the text, so the order of these calls decides which members are found. Untyped values go
 * into tables and lists, and options change how nulls, enums and foreign types are handled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/Item.h"
#include "framework/serialization/JsonSerializer.h"
#include "framework/threading/PerformanceMonitor.h"
#include "framework/threading/Worker.h"

namespace Quorvel {
namespace {

enum class Element : int32_t { None = 0, Fire = 1, Ice = 2 };
ENUM_NAMES(Element, None, Fire, Ice);
enum class Level : int32_t { Low = 1, High = 2 };
ENUM_NAMES(Level, Low, High);

/// The members of a module stage: an id, an optional key and a stage.
struct Stage {
    // The order of these calls is the order in the written text and also the order in which the
    // reader looks for the members.
    void OnSerialize(Serializer& serializer) {
        serializer.Int32("id", Id);
        serializer.String("key", Key);
        serializer.String("stage", Name);
    }
    int32_t Id = 0;
    // Left out of the text while it has no value; an empty text would be a value.
    std::optional<std::string> Key;
    std::string Name;
};

/// One member of every scalar family.
struct Sample {
    void OnSerialize(Serializer& serializer) {
        serializer.String("text", Text);
        serializer.Double("number", Number);
        serializer.TimeSpan("span", Span);
        serializer.Enum("element", Kind);
        serializer.DateTime("date", Date);
        serializer.Bytes("bytes", Bytes);
    }
    std::optional<std::string> Text;
    // Not-a-number stands for a missing value: it is left out, or written as null when nulls are
    // asked for.
    double Number = std::nan("");
    TimeSpan Span;
    Element Kind = Element::None;
    DateTime Date;
    std::optional<ByteArray> Bytes;
};

/// A member of single precision.
struct Pace {
    void OnSerialize(Serializer& serializer) { serializer.Single("speed", Speed); }
    float Speed = 0;
};

/// A record that wraps one text.
struct Tag final : IConvertible<std::string> {
    ConvertiblePrimitive Value() const override { return Text; }
    // The variant must hold a string; std::get throws std::bad_variant_access for any other
    // alternative.
    void SetValue(ConvertiblePrimitive value) override { Text = std::get<std::string>(value); }
    std::string Text;
};
struct Tagged {
    void OnSerialize(Serializer& serializer) {
        // The function at the end supplies the text when the JSON value is null.
        serializer.Convertible<Tag, std::string>("tag", Label, [] { return std::string("untagged"); });
    }
    Tag Label;
};

template <class T>
std::string Write(const T& value, const SerializationOptions* options = nullptr) {
    return SerializerExtensions::ToJson(value, 0, options);
}

TEST(JsonWriter, WritesTheValueFormsOfTheFormat) {
    // Each row pairs written text with what is expected. A character beyond U+FFFF becomes an
    // escaped surrogate pair, while a two-byte one stays as it is. Doubles use an exponent from
    // 1E+15 upwards and at 1E-05, and keep 15 digits. A time span shows days and milliseconds when
    // it has them, and a null table gives no text at all.
    const struct {
        std::string written;
        std::string expected;
    } cases[] = {
        {Write(std::string("\"\\\t\x01\xC3\xA9")), "\"\\\"\\\\\\t\\u0001\xC3\xA9\""},
        {Write(std::string("\xF0\x9F\x98\x80/")), "\"\\ud83d\\ude00/\""},
        {Write(0.1), "0.1"},
        {Write(0.00001), "1E-05"},
        {Write(1e15), "1E+15"},
        {Write(1e14), "100000000000000"},
        {Write(1.5e7f), "1.5E+07"},
        {Write(123.5), "123.5"},
        {Write(-1.0 / 3), "-0.333333333333333"},
        {Write(std::numeric_limits<double>::infinity()), "Infinity"},
        {Write(TimeSpan(4, 0, 0, 0)), "\"04.00:00:00\""},
        {Write(TimeSpan(0, 1, 30, 0)), "\"01:30:00\""},
        {Write(TimeSpan(0, 0, 0, 0, 2)), "\"00:00:00.002\""},
        {Write(DateTime(2024, 3, 5, 7, 0, 9)), "\"2024-03-05T07:00:09\""},
        {Write(ByteArray{1, 2, 3}), "[1,2,3]"},
        {Write(std::map<int, int>{{1, 10}, {2, 20}}), "{\"1\":10,\"2\":20}"},
        {Write(std::vector<std::vector<int>>{{1}, {}, {2, 3}}), "[[1],[],[2,3]]"},
        {Write(Stage{}), "{\"id\":0}"},
        {Write(Item()), "{}"},
        {Write(Ref<CustomTable>()), ""},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(JsonWriter, LeavesOutNullMembersUnlessAskedToIncludeThem) {
    // With default options a member is left out when it is null, NaN, a zero span, the smallest
    // date or an enum of value 0.
    EXPECT_EQ(Write(Sample{}), "{}");
    const SerializationOptions withNulls(true);
    EXPECT_EQ(Write(Sample{}, &withNulls),
              "{\"text\":null,\"number\":null,\"span\":null,\"element\":0,\"date\":null,\"bytes\":null}");

    Sample sample;
    sample.Date = DateTime(1970, 1, 1);  // Undefined, but not the smallest: written, as null.
    sample.Bytes = ByteArray{1, 2, 3};
    // Fifteen million ticks of 100 nanoseconds are 1.5 seconds, and the sign goes in front of the
    // whole span.
    sample.Span = TimeSpan(-15'000'000);
    // As a member written through Bytes, the array becomes base64 text, not the list of numbers
    // that the same bytes give on their own.
    EXPECT_EQ(Write(sample), "{\"span\":\"-00:00:01.500\",\"date\":null,\"bytes\":\"AQID\"}");

    sample.Kind = Element::Fire;
    // These options write an enum by name, marked with a leading tilde, instead of by number.
    const SerializationOptions names(false, true, true);
    EXPECT_EQ(Write(sample, &names),
              "{\"span\":\"-00:00:01.500\",\"element\":\"~Fire\",\"date\":null,\"bytes\":\"AQID\"}");
    Ref<CustomTable> none;
    // A null at the top level is written as a word when nulls are included, and as empty text
    // otherwise.
    EXPECT_EQ(Write(none, &withNulls), "null");
}

TEST(JsonWriter, EscapesTableKeysButNotMemberNames) {
    // Table keys are data and may hold quotes or backslashes, so they are escaped and have to
    // survive parsing.
    const auto table = CustomTable::Of({{"a\"b", 1}, {"c\\", CustomList::Of({nullptr, "x"})}});
    EXPECT_EQ(Write(table), "{\"a\\\"b\":1,\"c\\\\\":[null,\"x\"]}");
    EXPECT_EQ(CustomTable::Parse(Write(table))->GetInt32("a\"b"), 1);
}

TEST(JsonReader, MatchesMembersInOrderIgnoringCase) {
    // ID matches id, and the request for the absent key is passed over without using up any text.
    const auto stage = SerializerExtensions::FromJson<Stage>(R"({"ID":5,"stage":"b"})");
    EXPECT_EQ(stage.Id, 5);
    EXPECT_EQ(stage.Name, "b");

    // A member that comes too early blocks the requests before it, and those after it are never asked for.
    EXPECT_THROW(SerializerExtensions::FromJson<Stage>(R"({"stage":"s","key":"k","id":3})"), SerializationException);
    // The requests for id and key do not match and leave the text in place, so the third request
    // still finds its member.
    const auto early = SerializerExtensions::FromJson<Stage>(R"({"stage":"s"})");
    EXPECT_EQ(early.Id, 0);
    EXPECT_EQ(early.Name, "s");

    try {
        SerializerExtensions::FromJson<Stage>(R"({"id":1,"x":7,"stage":"s"})");
        FAIL();
    } catch (const SerializationException& error) {
        // The unknown name and its colon have been read by the time the object is to be closed, so
        // the error points at the value 7.
        EXPECT_EQ(error.Message, "Unexpected character '7', required is '}'.");
        EXPECT_EQ(*error.Data.Find("METHOD"), "MoveClose");
    }
}

TEST(JsonReader, ReadsWhatTheWriterWritesAndMore) {
    Sample sample;
    sample.Text = "a\"\\\t\xC3\xA9\n\xF0\x9F\x98\x80";
    sample.Number = 0.00001;
    sample.Span = TimeSpan(2, 3, 4, 5, 6);
    sample.Kind = Element::Ice;
    // The milliseconds show that fractions of a second survive the trip too.
    sample.Date = DateTime(2024, 3, 5, 7, 0, 9) + TimeSpan(0, 0, 0, 0, 120);
    sample.Bytes = ByteArray{0, 255};
    const auto back = SerializerExtensions::FromJson<Sample>(Write(sample));
    EXPECT_EQ(back.Text, sample.Text);
    EXPECT_EQ(back.Number, sample.Number);
    EXPECT_EQ(back.Span, sample.Span);
    EXPECT_EQ(back.Kind, sample.Kind);
    EXPECT_EQ(back.Date, sample.Date);
    EXPECT_EQ(back.Bytes, sample.Bytes);

    // Blanks, literal case, dropped raw control characters, and escapes, which name the character even below U+0020.
    const auto loose = SerializerExtensions::FromJson<Sample>(
        " { \"TEXT\" : \"x\ty\\u0001\\u000a\\n\\q\" , \"number\" : 1 2 , \"element\" : 2 } ");
    // The raw tab is dropped, the escaped characters are kept, and an unknown escape gives the
    // letter after the backslash.
    EXPECT_EQ(loose.Text, "xy\x01\n\nq");
    // Blanks inside a number are skipped, so 1 2 is read as 12.
    EXPECT_EQ(loose.Number, 12);
    EXPECT_EQ(loose.Kind, Element::Ice);
    EXPECT_TRUE(std::isnan(SerializerExtensions::FromJson<Sample>("{}").Number));

    EXPECT_TRUE(SerializerExtensions::FromJson<bool>(" TRUE"));
    EXPECT_FALSE(SerializerExtensions::FromJson<bool>("False"));
    EXPECT_EQ(SerializerExtensions::FromJson<std::optional<int>>("nul"), std::nullopt);
    // A comma before the closing bracket adds no element. A number without a name in the enum is
    // kept as it is, which its fixed underlying type makes a valid value.
    EXPECT_EQ(SerializerExtensions::FromJson<std::vector<Level>>("[300, 1,]"),
              (std::vector<Level>{Level(300), Level::Low}));
    EXPECT_EQ(SerializerExtensions::FromJson<double>("-Infinity"), -std::numeric_limits<double>::infinity());
}

TEST(JsonReader, EveryControlCharacterSurvivesItsRoundTrip) {
    Sample sample;
    // The optional has to hold a string before the loop appends to it.
    sample.Text.emplace();
    for (char character = 0; character < 0x20; ++character) sample.Text->push_back(character);
    // Text after the control characters shows that the zero byte at the start does not cut the
    // string short.
    sample.Text->append("end");
    EXPECT_EQ(SerializerExtensions::FromJson<Sample>(Write(sample)).Text, sample.Text);
}

TEST(JsonReader, ANumberBeyondItsTypeOverflowsAndOneTooSmallIsZero) {
    // The largest double is about 1.8e308, so 1e400 does not fit, while 1e-400 lies below the
    // smallest one and becomes zero.
    EXPECT_THROW(SerializerExtensions::FromJson<double>("1e400"), OverflowException);
    EXPECT_THROW(SerializerExtensions::FromJson<double>("-1e400"), OverflowException);
    EXPECT_THROW(SerializerExtensions::FromJson<Sample>(R"({"number":1.5e400})"), OverflowException);
    EXPECT_EQ(SerializerExtensions::FromJson<double>("1e-400"), 0);
    EXPECT_EQ(SerializerExtensions::FromJson<double>("1e308"), 1e308);
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The limit is that
    // of the target type, both for a member and for a list element.
    EXPECT_THROW(SerializerExtensions::FromJson<Pace>(R"({"speed":1e39})"), OverflowException);
    EXPECT_THROW(SerializerExtensions::FromJson<std::vector<float>>("[1e39]"), OverflowException);
    EXPECT_EQ(SerializerExtensions::FromJson<Pace>(R"({"speed":3e38})").Speed, 3e38f);
}

TEST(Serializer, AConvertibleTextThatIsNullTakesTheDefault) {
    // An empty text is a value and is kept; null is what brings in the default.
    for (const auto& [json, text] : std::vector<std::pair<std::string, std::string>>{
             {R"({"tag":"x"})", "x"}, {R"({"tag":""})", ""}, {R"({"tag":null})", "untagged"}}) {
        EXPECT_EQ(SerializerExtensions::FromJson<Tagged>(json).Label.Text, text) << json;
    }
}

TEST(JsonReader, RefusesMalformedText) {
    // An empty message means that the test asks just for an exception, whatever it says.
    const struct {
        std::string_view json;
        std::string message;
    } cases[] = {
        {R"({"id":"5"})", ""},
        {R"({"id":null})", ""},
        {R"({"id":1,"key" 2})", "Unterminated property string 'key' (acceptable is ':')"},
        {R"({"id":1,"key":"abc)", "Unexpected termination delimiter 'c' (acceptable is '\"')!"},
        {R"({"id":1,"key":x})", "Unexpected start delimiter 'x' (acceptable is '\"')!"},
        {R"({"id":99999999999})", ""},
    };
    for (const auto& [json, message] : cases) {
        try {
            SerializerExtensions::FromJson<Stage>(json);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << json;
        } catch (const Exception& error) {
            if (!message.empty()) EXPECT_EQ(error.Message, message) << json;
        }
    }
    EXPECT_THROW(SerializerExtensions::FromJson<Ref<CustomTable>>(R"({"$id":"12345678901"})"),
                 ArgumentOutOfRangeException);
}

TEST(JsonReader, ReadsUntypedValuesIntoTablesAndLists) {
    const auto list = SerializerExtensions::FromJson<Ref<CustomList>>(
        R"([5, 2147483647, 1.5, 1e3, "a", true, null, {"$id":"","x":[]}, {}])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 9);
    EXPECT_TRUE(list->GetValue(0).If<int32_t>());
    // The largest 32-bit value is already stored as 64 bits, while 5 stays in 32.
    EXPECT_TRUE(list->GetValue(1).If<int64_t>());
    EXPECT_EQ(*list->GetValue(2).If<double>(), 1.5);
    // An exponent makes the value a double, even when the number is whole.
    EXPECT_EQ(*list->GetValue(3).If<double>(), 1000);
    EXPECT_EQ(list->GetString(4), "a");
    EXPECT_TRUE(list->GetBoolean(5));
    EXPECT_TRUE(list->GetValue(6).IsNull());
    // The $id member is not among the entries here, which leaves x alone.
    EXPECT_EQ(list->GetTable(7)->Count(), 1);
    EXPECT_EQ(list->GetTable(8)->Count(), 0);
    // A typed double accepts -Infinity, but an untyped value does not, as nothing there says that
    // a number is expected.
    for (const std::string_view bad : {"[+1]", "[Infinity]", "[NaN]", "[-Infinity]"}) {
        EXPECT_THROW(SerializerExtensions::FromJson<Ref<CustomList>>(bad), Exception) << bad;
    }
}

TEST(JsonReader, CapturesRawJson) {
    struct Raw {
        void OnSerialize(Serializer& serializer) {
            // Unknown keeps the text of a value without interpreting it, while the next member is
            // read in the usual way.
            serializer.Unknown("a", A);
            serializer.Int32("b", B);
        }
        Unknown A;
        int32_t B = 0;
    };
    const auto object = SerializerExtensions::FromJson<Raw>(R"({"a":{"x":"}",  "y":[1]},"b":2})");
    // The brace inside the quoted text does not end the object, and the inner blanks are kept.
    EXPECT_EQ(object.A.ToString(), R"({"x":"}",  "y":[1]})");
    EXPECT_EQ(object.B, 2);
    // The blank between the number and the comma is not part of the captured text.
    EXPECT_EQ(SerializerExtensions::FromJson<Raw>(R"({"a":123 ,"b":4})").A.ToString(), "123");
    EXPECT_EQ(SerializerExtensions::FromJson<Raw>(R"({"a":"q\"r","b":4})").A.ToString(), R"("q\"r")");
    // Captured text is written back as it is, without quotes or escapes around it.
    EXPECT_EQ(Write(object), R"({"a":{"x":"}",  "y":[1]},"b":2})");
}

TEST(Serializer, SubstitutesDefaultsForMissingMembers) {
    struct Defaults {
        void OnSerialize(Serializer& serializer) {
            serializer.Int32("id", Id, [] { return 7; });
            serializer.Value("count", Count, [] { return 7; });
            serializer.Enum("level", Grade);
            serializer.Int32("tail", Tail);
        }
        // The starting values of these members differ from the expected results, so a member that
        // reading left untouched would be noticed.
        int32_t Tail = 0;
        int32_t Id = 1;
        int32_t Count = 1;
        Level Grade = Level::High;
    };
    const auto read = SerializerExtensions::FromJson<Defaults>(R"({"tail":3})");
    EXPECT_EQ(read.Tail, 3);
    EXPECT_EQ(read.Id, 7);
    EXPECT_EQ(read.Count, 0);
    // Level has no member of value 0, and the missing member gives Low instead.
    EXPECT_EQ(read.Grade, Level::Low);

    Sample named;
    named.Kind = Element::Fire;
    const SerializationOptions names(false, true, true);
    // On reading, the tilde is optional and the case of the name does not matter.
    for (const std::string_view json : {R"({"element":"~Fire"})", R"({"element":"fire"})", R"({"element":"~FIRE"})"}) {
        EXPECT_EQ(SerializerExtensions::FromJson<Sample>(json, 0, &names).Kind, Element::Fire) << json;
    }
}

TEST(Serializer, ServesTheFrameworksRecords) {
    const Item item("name", 5);
    // The number 5 given to the constructor is held as text, hence the quotes.
    EXPECT_EQ(Write(item), R"({"name":"name","value":"5"})");
    EXPECT_EQ(SerializerExtensions::FromJson<Item>(Write(item)), item);

    WorkerOptions options(TimeSpan(0, 0, 0, 0, 250), ContinueOn::Main);
    EXPECT_EQ(Write(options), R"({"interval":"00:00:00.250","continueOn":2})");
    WorkerOptions back;
    // Fills an existing object instead of returning a new one.
    JsonSerializer::Deserialize(back, Write(options));
    EXPECT_EQ(back.Interval(), options.Interval());
    EXPECT_EQ(back.ContinueOn(), ContinueOn::Main);

    PerformanceReportNode node{"root", TimeSpan(0, 0, 0, 0, 30), 1, {{"child", TimeSpan(0, 0, 0, 0, 20), 2, {}}}};
    // The number after the time is not written, and a node without children has no ch member, so a
    // node read back is not a full copy.
    EXPECT_EQ(Write(node), R"({"name":"root","ms":30,"ch":[{"name":"child","ms":20}]})");
    const auto read = SerializerExtensions::FromJson<PerformanceReportNode>(Write(node));
    ASSERT_EQ(read.Children.size(), 1U);
    EXPECT_EQ(read.Children[0].Name, "child");
}

TEST(SerializationException, AttachesTheTextOrAnExcerpt) {
    // Returns the error by value, so its data can be examined after the catch block has ended.
    const auto failAt = [](const std::string& json) -> SerializationException {
        try {
            SerializerExtensions::FromJson<Ref<CustomList>>(json);
        } catch (const SerializationException& error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return SerializationException();
    };
    // 499 characters are short enough to be attached whole, so there is no excerpt.
    const std::string shortText = "[" + std::string(497, ' ') + "+";
    const auto whole = failAt(shortText);
    EXPECT_EQ(*whole.Data.Find("JSON"), shortText);
    EXPECT_FALSE(whole.Data.Contains("JSON_CONTEXT"));

    // This text has 1001 characters, and the x stands at index 33, after three characters and
    // thirty blanks.
    const std::string longText = "[1," + std::string(30, ' ') + "x" + std::string(966, ' ') + "]";
    const auto excerpt = failAt(longText);
    EXPECT_FALSE(excerpt.Data.Contains("JSON"));
    EXPECT_EQ(*excerpt.Data.Find("POSITION"), "33");
    EXPECT_EQ(*excerpt.Data.Find("READING_STOPPED_AT_CHAR"), "x");
    EXPECT_EQ(*excerpt.Data.Find("READING_STOPPED_AT_CHAR_IN_HEXA"), "78");
    // The excerpt reaches up to 100 characters to either side; in front there are just 33.
    EXPECT_EQ(*excerpt.Data.Find("JSON_CONTEXT"), longText.substr(0, 33) + ">>>x<<<" + std::string(100, ' '));
    EXPECT_EQ(*excerpt.Data.Find("TYPE"), "null");

    const std::string truncated = "[" + std::string(600, ' ') + "\"abc";
    const auto atEnd = failAt(truncated);
    // When the text ends too early, there is no character to mark, so a blank takes its place
    // after the last 100 characters.
    EXPECT_EQ(*atEnd.Data.Find("JSON_CONTEXT"), truncated.substr(truncated.size() - 100) + ">>> <<<");
}

TEST(SerializerExtensions, IndentsJson) {
    EXPECT_EQ(SerializerExtensions::FormatJson(R"({"a":1,"b":[1,2]})"),
              "{\n    \"a\":1,\n    \"b\":\n    [\n        1,\n        2\n    ]\n}\n");
    // An empty object still gets an inner line that holds just the indentation, here a tab.
    EXPECT_EQ(SerializerExtensions::FormatJson("{}", false, true), "{\n\t\n}\n");
    // The escaped backslash does not escape the quote after it. In the second value, the escaped
    // line feed becomes a real one, and the rest is indented further to line up inside the text.
    EXPECT_EQ(SerializerExtensions::FormatJson(R"({"a":"x\\","b":"1\n2"})"),
              "{\n    \"a\":\"x\\\\\",\n    \"b\":\"1\n      2\"\n}\n");
    // With the second argument true, angle brackets and characters beyond ASCII become numeric
    // references: 60, 233 and 62.
    EXPECT_EQ(SerializerExtensions::FormatJson("{\"a\":\"<\xC3\xA9>\"}", true), "{\n    \"a\":\"&#60&#233&#62\"\n}\n");
    EXPECT_EQ(SerializerExtensions::FormatJson(""), "");
}

TEST(SerializationOptions, RefusesContainersAndSecondRegistrations) {
    SerializationOptions options;
    EXPECT_TRUE(options.IncludeSuids());
    EXPECT_FALSE(options.IncludeNulls());
    try {
        options.Register<std::map<std::string, int>>(
            [](Serializer&, std::map<std::string, int> value) { return value; });
        FAIL();
    } catch (const ApplicationException& error) {
        // The ending is compared letter by letter, so the message and this line have to change
        // together.
        EXPECT_TRUE(error.Message.ends_with("' is derivered from IList or IDictionary witch is not supported!"));
    }
}

struct Point {
    int32_t X = 0;
    int32_t Y = 0;
};

TEST(SerializationOptions, ConvertorsWriteAndReadOtherTypes) {
    SerializationOptions options;
    // One function serves both directions: when writing, it passes the members on; when reading,
    // it fills its copy, and the returned point becomes the result.
    options.Register<Point>([](Serializer& serializer, Point point) {
        serializer.Int32("x", point.X);
        serializer.Int32("y", point.Y);
        return point;
    });
    const std::vector<Point> points{{1, 2}, {0, 0}};
    // The registration is for a single point, yet it also applies to the elements of a vector.
    const std::string json = Write(points, &options);
    EXPECT_EQ(json, R"([{"x":1,"y":2},{"x":0,"y":0}])");
    const auto back = SerializerExtensions::FromJson<std::vector<Point>>(json, 0, &options);
    ASSERT_EQ(back.size(), 2U);
    EXPECT_EQ(back[0].Y, 2);
    // Point has no OnSerialize of its own, so without the registration writing it fails at run
    // time.
    EXPECT_THROW(Write(points), SerializationException);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(CustomTableJson, PrintsAndParsesInTheFrameworksJson) {
    const auto table = CustomTable::Of({{"when", DateTime(2024, 3, 5)},
                                        {"span", TimeSpan(0, 0, 0, 1, 500)},
                                        {"ratio", 0.1f},
                                        {"big", int64_t{1} << 40},
                                        {"rows", CustomList::Of({1, nullptr, CustomTable::Of({})})}});
    const std::string json = table->ToJson();
    // Members keep the order in which they were added. A date at midnight is written without its
    // time, and the float 0.1f without the extra digits it would show as a double.
    EXPECT_EQ(json,
              R"({"when":"2024-03-05","span":"00:00:01.500","ratio":0.1,"big":1099511627776,"rows":[1,null,{}]})");
    EXPECT_EQ(table->ToString(), json);

    // The three bytes in front are the UTF-8 byte order mark, which parsing skips.
    const auto back = CustomTable::Parse("\xEF\xBB\xBF" + json);
    // JSON has no date or span type, so both come back as text and are converted by the typed
    // getters.
    EXPECT_EQ(back->GetDateTime("when"), DateTime(2024, 3, 5));
    EXPECT_EQ(back->GetTimeSpan("span"), TimeSpan(0, 0, 0, 1, 500));
    EXPECT_EQ(back->GetInt64("big"), int64_t{1} << 40);
    EXPECT_EQ(back->GetList("rows")->ToJson(), "[1,null,{}]");
    // This mode gives the Empty table for a JSON null, where the caller would otherwise have to
    // deal with a null reference.
    EXPECT_EQ(CustomTable::Parse("null", ParseMode::Empty), CustomTable::Empty());
    EXPECT_FALSE(CustomTable::Parse(""));
    Ref<CustomTable> none;
    // Unfinished text is reported through the return value rather than by an exception.
    EXPECT_FALSE(CustomTable::TryParse("{\"a\":", none));
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(JsonReader, RefusesNestingDeeperThanTheLimit) {
    // Nesting is bounded so that a long run of brackets ends in an ordinary exception instead of
    // using up the stack. A depth of 100 lies within the limit.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_THROW(CustomList::Parse(deep), SerializationException);
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_EQ(CustomList::Parse(fine)->ToJson(), fine);

    const auto table = Make<CustomTable>();
    // A table that contains itself has no end when written, so the writer needs a depth limit as
    // well.
    table->Add("self", table);
    EXPECT_THROW(table->ToJson(), SerializationException);
    // Drops the reference that the table holds to itself, which breaks the cycle.
    table->Clear();
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(JsonReader, ReadsAnArrayAsOneValueOfEachType) {
    // A null type fills its slot with null and takes no value from the text: the object after "a"
    // goes to the fourth slot and 2.5 to the fifth. The text "extra" is then left over and
    // ignored.
    const TypeInfo* types[] = {&TypeOf<int32_t>(), &TypeOf<std::string>(), nullptr, &TypeOf<Ref<CustomTable>>(),
                               &TypeOf<double>()};
    const auto values = JsonSerializer::Deserialize(R"([7, "a", {"b":1}, 2.5, "extra"])", types);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 5U);
    EXPECT_EQ(*(*values)[0].TryGet<int32_t>(), 7);
    EXPECT_EQ(*(*values)[1].TryGet<std::string>(), "a");
    EXPECT_TRUE((*values)[2].IsNull());
    EXPECT_EQ(Cast<CustomTable>((*values)[3].AsObject())->GetInt32("b"), 1);
    EXPECT_EQ(*(*values)[4].TryGet<double>(), 2.5);

    // Slots for which the text has no value are present but null.
    const auto fewer = JsonSerializer::Deserialize("[1,]", types);
    EXPECT_EQ(*(*fewer)[0].TryGet<int32_t>(), 1);
    EXPECT_TRUE((*fewer)[1].IsNull());
    EXPECT_FALSE(JsonSerializer::Deserialize("null", types));
    try {
        JsonSerializer::Deserialize(R"([1 "x"])", types);
        FAIL();
    } catch (const SerializationException& error) {
        EXPECT_EQ(error.Message, "Excepted delimiter is ','!");
        // The entry names the element after which the comma was missing, counted from zero.
        EXPECT_EQ(*error.Data.Find("PROPERTY"), "item^0");
    }
    EXPECT_THROW(JsonSerializer::Deserialize("{}", types), SerializationException);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(CustomTableJson, ReadsListsOfRecordsThroughTheirOwnJson) {
    const auto table = CustomTable::Parse(R"({"items":[{"name":"a","value":"1"},{"name":1},{"name":"b"}]})");
    const auto items = table->GetList<Item>("items");
    ASSERT_TRUE(items);
    // The second record has a number where its name should be text, so it is dropped without
    // failing the whole list. The third has no value and is still accepted.
    ASSERT_EQ(items->size(), 2U);
    EXPECT_EQ((*items)[0].Value, "1");
    EXPECT_EQ((*items)[1].Name, "b");
}

}  // namespace
}  // namespace Quorvel
