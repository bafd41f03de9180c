/*
 * Pins down how described C++ types are read from JSON and written back: which members are left
 * out, how exactly numbers survive, how an object names its class, and which path an error
 * reports. The small types at the top carry the descriptions under test, and the fixture registers
 * classes so that the names in the text can be looked up. Output is checked as exact text, so
 * member order and number format count as part of the behaviour. One test also compares the direct
 * text writer with the printed value tree, in both formats.
 */
#include "runtime/Json.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "runtime/Boxed.h"
#include "runtime/DateTime.h"
#include "runtime/Guid.h"
#include "runtime/JsonText.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {
namespace {

enum class Element { Fire, Frost };
ENUM_NAMES(Element, Fire, Frost);

enum class Coin { Gold, Gem };
// A Coin stands in JSON under its name, as in "Price":"Gem" below.
ENUM_NAMES_IN_JSON(Coin, Gold, Gem);

// Abstract, so a Bonus can be read only when the text names a concrete class; an empty object in
// such a place is an error.
struct Bonus : Object {
    virtual int Power() const = 0;
};

struct Haste : Bonus {
    int Power() const override { return Amount; }
    int Amount = 0;
    static void Describe(TypeBuilder<Haste> type) { type.Fields(FIELD(Amount)); }
};

// Registered but no Bonus: its name can be looked up, yet it must not be accepted where a Bonus is
// wanted.
struct Stranger : Object {};

// Its objects are written with two markers, "$type" and "Kind", both holding the class name.
struct Marked : Object {
    static void Describe(TypeBuilder<Marked> type) { type.Polymorphic(Discriminator::TypeAndKind); }
};
struct MarkedChild : Marked {};

/// A marked item with a member of the marker's own name.
struct Tagged : Bonus {
    int Power() const override { return 0; }
    std::string poly_type;
    int Amount = 0;
    static void Describe(TypeBuilder<Tagged> type) { type.Fields(FIELD(poly_type), FIELD(Amount)); }
};

struct Hero;
struct IHero : virtual Object {
    virtual void Fight() = 0;
    static void Describe(TypeBuilder<IHero> type);
};

struct Hero : IHero {
    void Fight() override {}

    // Differs from the 0 that a text without "Level" must give, so a reader that merely kept the
    // constructor's value would be noticed.
    int32_t Level = 9;
    int32_t Lives = 3;
    std::string Version = "0.0.0";
    std::string Name;
    uint8_t Small = 0;
    float Speed = 0;
    // An empty optional is left out, while one that holds 0 is written, so the two can be told
    // apart after reading.
    std::optional<int> Rank;
    Coin Price = Coin::Gold;
    DateTime Born;
    Ref<Bonus> Blessing;
    Ref<IHero> Friend;
    std::optional<std::vector<Ref<Bonus>>> Gifts;
    std::optional<OrderedMap<Element, std::vector<int>>> Resists;

    static void Describe(TypeBuilder<Hero> type) {
        // Default(3) makes 3 the value for a missing member and the value that is not written.
        // KeepsInitial leaves a missing Version at "0.0.0", and Version is written even then, or
        // when empty.
        type.Fields(FIELD(Level), FIELD(Lives).Default(3), FIELD(Version).KeepsInitial(), FIELD(Name).Key("name"),
                    FIELD(Small), FIELD(Speed), FIELD(Rank), FIELD(Price), FIELD(Born), FIELD(Blessing), FIELD(Friend),
                    FIELD(Gifts).MarkedItems(), FIELD(Resists));
    }
};

// Defined here because ReadAs names Hero, which is only declared where IHero is. It lets a Friend
// object be read as a Hero without a marker.
void IHero::Describe(TypeBuilder<IHero> type) {
    type.ReadAs<Hero>();
}

class Json : public testing::Test {
protected:
    Json() { RegisterTypes<Bonus, Haste, Stranger, MarkedChild, Tagged>(); }

    // The text must already be in the writer's own form, with its member order, shortest numbers
    // and no default values, or the comparison fails although the value survived.
    template <class T>
    static void ExpectRoundTrip(const std::string& text) {
        EXPECT_EQ(ToJson(FromJson<T>(text)), text);
    }
};

TEST_F(Json, DefaultsAreLeftOutAndMissingMembersOverrideTheConstructor) {
    // The text starts with a byte order mark, spells "name" in capitals and has a member that Hero
    // lacks; none of these may stop the reading.
    const auto hero = FromJson<Hero>("\xEF\xBB\xBF{\"NAME\":\"Ash\",\"Unknown\":[1]}");
    EXPECT_EQ(hero->Level, 0);
    EXPECT_EQ(hero->Lives, 3);
    EXPECT_EQ(ToJson(hero), R"({"Version":"0.0.0","name":"Ash"})");

    // Populate works on the existing object, so the name "Ash" stays. Lives is now written because
    // 0 differs from its default of 3, and the empty Gifts because its optional holds a list.
    Populate(R"({"Lives":0,"Rank":0,"Version":"","Gifts":[]})", *hero);
    EXPECT_EQ(ToJson(*hero), R"({"Lives":0,"Version":"","Rank":0,"Gifts":[]})");
    EXPECT_EQ(FromJson<Hero>("null"), nullptr);
}

TEST_F(Json, ValuesSurviveARoundTripExactly) {
    ExpectRoundTrip<Hero>(R"({"Version":"1","Speed":0.1,"Price":"Gem","Born":"2024-05-01T10:20:30.1234567Z",)"
                          R"("Friend":{"Version":"2"},"Resists":{"Frost":[1],"Fire":[]}})");
    // The two ends of the 64-bit ranges, which would lose their last digits on the way through a
    // double.
    ExpectRoundTrip<std::pair<int64_t, uint64_t>>(R"({"Item1":-9223372036854775808,"Item2":18446744073709551615})");
    // The largest float and the smallest above zero must come back with the same short digits. A
    // whole number keeps its ".0", and NaN and infinity, which JSON numbers cannot express, travel
    // as strings.
    ExpectRoundTrip<std::vector<float>>(R"([3.4028235e+38,1e-45,2.0,"NaN","-Infinity"])");
    ExpectRoundTrip<OrderedMap<bool, TimeSpan>>(R"({"True":"1.02:03:04","False":"00:00:00"})");
    // The key is 2^53 + 1, the first whole number that a double cannot hold.
    ExpectRoundTrip<OrderedMap<int64_t, std::vector<bool>>>(R"({"9007199254740993":[true,false],"-1":[]})");
    ExpectRoundTrip<OrderedSet<Guid>>(R"(["00112233-4455-6677-8899-aabbccddeeff"])");
    ExpectRoundTrip<std::string>(R"("\"\\\n\u0001é💀")");
    ExpectRoundTrip<Boxed>(R"({"b":[1,2.5,null,"x"],"a":true})");
    EXPECT_EQ(JsonValue::Parse(R"({"a":[1],"b":{}})").ToString(Formatting::Indented),
              "{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}");
    EXPECT_NO_THROW(FromJson<std::string>(ToJson(std::string("broken \xC3"))));
}

TEST_F(Json, ObjectsNameTheirClass) {
    ExpectRoundTrip<Bonus>(R"({"$type":"Haste","Amount":2})");
    ExpectRoundTrip<Marked>(R"({"$type":"MarkedChild","Kind":"MarkedChild"})");
    EXPECT_EQ(FromJson<Bonus>(R"({"Amount":4,"Kind":"Tarnwick.Haste"})")->Power(), 4);
    // Stranger is no Bonus, so the read would fail if the late "$type" counted; "Kind" decides
    // instead.
    EXPECT_EQ(FromJson<Bonus>(R"({"Amount":5,"$type":"Stranger","Kind":"Haste"})")->Power(), 5)
        << "Only a first \"$type\" names the class";

    // In a list of marked items, an item whose class does not fit is dropped, whereas the same
    // class in Blessing is an error. The marker is written behind the item's own fields.
    const auto hero = FromJson<Hero>(R"({"Gifts":[{"poly_type":"Stranger"},{"poly_type":"Haste","Amount":1}]})");
    EXPECT_EQ(ToJson(hero), R"({"Version":"0.0.0","Gifts":[{"Amount":1,"poly_type":"Haste"}]})");
}

TEST_F(Json, TheTextWriterWritesWhatTheTreePrints) {
    const auto hero = FromJson<Hero>(
        R"({"Level":2,"Lives":0,"name":"A\"\\\u0001\t é💀","Small":255,"Speed":0.1,"Rank":-3,"Price":"Gem",)"
        R"("Born":"2024-05-01T10:20:30.1234567Z","Blessing":{"$type":"Haste","Amount":7},)"
        R"("Friend":{"Version":"2","Friend":{"name":"deep"}},)"
        R"("Gifts":[{"poly_type":"Haste","Amount":1},{"poly_type":"Tagged","Amount":2},)"
        R"({"poly_type":"Tagged","Amount":0}],"Resists":{"Frost":[1,2],"Fire":[]}})");
    hero->Name += "broken \xC3";
    // The member now holds something other than the class name, so both writers must treat a
    // member called like the marker in the same way.
    Cast<Tagged>((*hero->Gifts)[1])->poly_type = "its own";
    const auto expectSame = [](const auto& value) {
        for (const Formatting formatting : {Formatting::None, Formatting::Indented})
            EXPECT_EQ(ToJsonText(value, formatting), ToJsonValue(value).ToString(formatting));
    };
    expectSame(hero);
    expectSame(Make<Hero>());
    expectSame(Ref<Marked>(Make<MarkedChild>()));
    expectSame(std::vector<float>{3.4028235e+38f, 1e-45f, 2.0f, NAN, -INFINITY, 0.1f});
    expectSame(std::pair<int64_t, uint64_t>{INT64_MIN, UINT64_MAX});
    // 26 hours run past a day, so the days part of the format is used too.
    expectSame(OrderedMap<bool, TimeSpan>{{true, TimeSpan::FromHours(26)}, {false, TimeSpan()}});
    expectSame(OrderedMap<int64_t, std::vector<bool>>{{-1, {}}, {9007199254740993, {true, false}}});
    expectSame(OrderedMap<std::string, std::optional<int>>{{"a\"b", 1}, {"", std::nullopt}});
    expectSame(OrderedSet<Guid>{Guid::NewGuid(), Guid()});
    expectSame(FromJson<Boxed>(R"({"b":[1,2.5,null,"x",{"c":[]}],"a":true})"));
    expectSame(std::vector<std::vector<int>>{{}, {1}});
}

TEST_F(Json, BadInputIsAnErrorThatNamesThePath) {
    // Path must match exactly, while Problem need only occur in the message; an empty Problem
    // therefore accepts whatever the message says.
    struct Case {
        std::string Text;
        std::string Path;
        std::string Problem;
    };
    // Paths join members with dots and items with indexes: "[1,2,}" breaks where the third number
    // should stand, hence "Resists.Fire[2]". The range cases sit just outside their type, such as
    // 2147483648 for a 32-bit integer or 1e39 for a float, though a double could hold it.
    const Case cases[] = {
        {R"({"Resists":{"Fire":[1,2,}})", "Resists.Fire[2]", "Malformed"},
        {R"({"name":"Ash")", "name", "Malformed"},
        {R"({} x)", "", "Malformed"},
        // A NUL ends the text for the parser, which would read the first of these as all there is.
        {std::string(R"({"Level":1})") + '\0' + R"({"Level":2})", "", "a NUL byte at offset 11"},
        {R"({"Speed":1e999})", "Speed", "overflow"},
        {R"({"Friend":{"Level":[]}})", "Friend.Level", "Expected an integer but found an array"},
        {R"({"Level":null})", "Level", "found null"},
        {R"({"Level":1.5})", "Level", "Expected an integer"},
        {R"({"Level":2147483648})", "Level", "out of the range"},
        {R"({"Level":1e300})", "Level", "out of the range"},
        {R"({"Small":-1})", "Small", "out of the range"},
        {R"({"Speed":1e39})", "Speed", "out of the range"},
        {R"({"Born":"soon"})", "Born", ""},
        {R"({"Resists":{"Wind":[]}})", "Resists.Wind", "Could not convert 'Wind'"},
        {R"({"Blessing":{"$type":"Stranger"}})", "Blessing", "Type of Stranger was not recognized while parsing"},
        {R"({"Blessing":{"$type":"Bonus"}})", "Blessing", "was not recognized"},
        {R"({"Blessing":{}})", "Blessing", "Could not create"},
        {R"({"Blessing":{"Amount":1,"$type":"Haste"}})", "Blessing", "Kind"},
        {R"({"Gifts":[{}]})", "Gifts[0]", "Missing the 'poly_type' property!"},
    };
    for (const Case& bad : cases) {
        try {
            FromJson<Hero>(bad.Text);
            ADD_FAILURE() << bad.Text;
        } catch (const JsonException& error) {
            EXPECT_EQ(error.Path, bad.Path) << bad.Text;
            EXPECT_NE(error.Message.find(bad.Problem), std::string::npos) << error.Message;
        }
    }
}

TEST_F(Json, EndlessNestingIsRefused) {
    try {
        // A reader that went one call deeper for each bracket without a limit would exhaust the
        // stack here, even though the member is unknown and its value unused.
        FromJson<Hero>(R"({"Unknown":)" + std::string(100'000, '['));
        ADD_FAILURE();
    } catch (const JsonException& error) {
        EXPECT_TRUE(error.Path.starts_with("Unknown[0][0]"));
    }

    const auto hero = Make<Hero>();
    // The hero is now its own friend, so a writer that followed references without a limit would
    // never end.
    hero->Friend = hero;
    EXPECT_THROW(ToJson(hero), JsonException);
    // Breaks the cycle, since otherwise the hero would keep itself alive after the test.
    hero->Friend = nullptr;
}

TEST_F(Json, AnUnregisteredClassIsRefusedRatherThanWrittenEmpty) {
    // Secret inherits Haste's description but is not registered, so no name in the text could lead
    // a reader back to it.
    struct Secret : Haste {};
    EXPECT_THROW(ToJson(Ref<Bonus>(Make<Secret>())), JsonException);
}

}  // namespace
}  // namespace Tarnwick
