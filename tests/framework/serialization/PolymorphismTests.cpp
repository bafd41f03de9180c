/*
 * Checks how objects held through an interface keep their concrete class in JSON. One form puts a
 * short id beside the object's own members as "$id"; the other wraps the object as a "guid" with
 * an "entity". The fixture registers Circle and Square, which is what lets an id in the text lead
 * back to a class when reading. The samples differ in the ids they declare, and the areas computed
 * after reading show which class was really created.
 */
#include <gtest/gtest.h>

#include "framework/core/ApplicationContext.h"
#include "framework/serialization/JsonSerializer.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel::PolymorphismSamples {

struct IShape : virtual ISerializable {
    virtual double Area() const = 0;
    std::string ToString() const override { return "shape"; }
};

// Declares a full GUID, from which a short id can also be derived, so it works in both JSON forms.
struct Circle : IShape {
    static void Describe(TypeBuilder<Circle> type) {
        type.With(TypeSuidAttribute(Guid::Parse("6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab")));
    }
    void OnSerialize(Serializer& serializer) override { serializer.Double("r", Radius); }
    // The factor 3 keeps the results whole, so the tests can compare doubles exactly: radius 2
    // gives 3 * 2 * 2 = 12.
    double Area() const override { return 3 * Radius * Radius; }
    double Radius = 0;
};

// Declares the short id directly and no GUID, so it can be written with "$id" but not in the
// wrapped form.
struct Square : IShape {
    static void Describe(TypeBuilder<Square> type) { type.With(TypeSuidAttribute(Suid("square000001"))); }
    void OnSerialize(Serializer& serializer) override { serializer.Double("side", Side); }
    double Area() const override { return Side * Side; }
    double Side = 0;
};

/// Declares no id at all.
struct Dot : IShape {
    void OnSerialize(Serializer&) override {}
    double Area() const override { return 0; }
};

struct Drawing {
    void OnSerialize(Serializer& serializer) {
        serializer.EntityPolymorphic("main", Main);
        serializer.ListPolymorphic("all", All);
    }
    Ref<IShape> Main;
    std::vector<Ref<IShape>> All;
};

// The field names the concrete class, so reading it needs no id.
struct PlainCircle {
    void OnSerialize(Serializer& serializer) { serializer.Entity("main", Main); }
    Ref<Circle> Main;
};

struct Wrapped {
    // EntityPolymorfic, with an f, is a different method from the EntityPolymorphic used in
    // Drawing: it writes the wrapper with the GUID instead of "$id".
    void OnSerialize(Serializer& serializer) { serializer.EntityPolymorfic("shape", Shape); }
    Ref<IShape> Shape;
};

// Dot is deliberately not registered. The locator is static state, set again from a new context
// for each test; the context is a member with an initializer, so it exists before the
// constructor's body uses it.
class Polymorphism : public FrameworkTest {
protected:
    Polymorphism() {
        context->Register<Circle>();
        context->Register<Square>();
        InstanceProvider::SetLocator(context->Locator());
    }

    Ref<ApplicationContext> context = Make<ApplicationContext>();
};

Ref<Circle> CircleOf(double radius) {
    const auto circle = Make<Circle>();
    circle->Radius = radius;
    return circle;
}

TEST_F(Polymorphism, ObjectsNameTheirClassWithTheirShortId) {
    const auto square = Make<Square>();
    square->Side = 2;
    Drawing drawing{CircleOf(1), {square, CircleOf(2)}};
    const std::string json = SerializerExtensions::ToJson(drawing);
    // Circle declares no short id as text, so the expected one is derived here from its type.
    const std::string circleId = TypeExtensions::ToSuid(TypeOf<Circle>())->ToString();
    EXPECT_EQ(json, R"({"main":{"$id":")" + circleId + R"(","r":1},"all":[{"$id":"square000001","side":2},{"$id":")" +
                        circleId + R"(","r":2}]})");

    const auto read = SerializerExtensions::FromJson<Drawing>(json);
    // The areas identify the classes: the circle of radius 1 gives 3, the square of side 2 gives
    // 4, and the circle of radius 2 gives 12.
    EXPECT_EQ(read.Main->Area(), 3);
    ASSERT_EQ(read.All.size(), 2U);
    EXPECT_EQ(read.All[0]->Area(), 4);
    EXPECT_EQ(read.All[1]->Area(), 12);

    // With these options the same drawing loses its ids, and nothing in the text tells a circle
    // from a square but the member names.
    const SerializationOptions withoutIds(false, false);
    EXPECT_EQ(SerializerExtensions::ToJson(drawing, 0, &withoutIds), R"({"main":{"r":1},"all":[{"side":2},{"r":2}]})");
}

TEST_F(Polymorphism, APlainEntityIgnoresTheIdAndUnknownIdsFallBack) {
    // The id names Square, yet the declared type wins and "r" is read into a Circle.
    const auto plain = SerializerExtensions::FromJson<PlainCircle>(R"({"main":{"$id":"square000001","r":5}})");
    EXPECT_EQ(plain.Main->Radius, 5);

    // An id that nothing registered: an interface that no table implements cannot be read.
    EXPECT_THROW(SerializerExtensions::FromJson<Drawing>(R"({"main":{"$id":"nothing00001","side":1}})"),
                 InvalidCastException);
    // The same unknown id is harmless in an untyped list, where the object becomes a table that
    // keeps its members.
    const auto table = SerializerExtensions::FromJson<Ref<CustomList>>(R"([{"$id":"nothing00001","side":1}])");
    EXPECT_EQ(table->GetTable(0)->GetInt32("side"), 1);
    // A registered id in an untyped list still yields an object of its class.
    const auto typed = SerializerExtensions::FromJson<Ref<CustomList>>(R"([{"$id":"square000001","side":3}])");
    EXPECT_EQ(Cast<Square>(typed->GetValue(0).AsObject())->Side, 3);
}

TEST_F(Polymorphism, WrappedObjectsCarryTheGuidOfTheirClass) {
    const Wrapped wrapped{CircleOf(1)};
    const std::string json = SerializerExtensions::ToJson(wrapped);
    // The inner entity carries no "$id", since the GUID beside it already names the class.
    EXPECT_EQ(json, R"({"shape":{"guid":"6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab","entity":{"r":1}}})");
    EXPECT_EQ(SerializerExtensions::FromJson<Wrapped>(json).Shape->Area(), 3);

    const auto square = Make<Square>();  // Its id was given directly, so its GUID is empty and names nothing.
    EXPECT_THROW(SerializerExtensions::ToJson(Wrapped{square}), ApplicationException);
    // Dot has no id of any kind and fails with a different exception than Square, which has an id
    // but an empty GUID.
    EXPECT_THROW(SerializerExtensions::ToJson(Wrapped{Make<Dot>()}), ArgumentException);
    // The GUID is well formed but belongs to no registered class, so the lookup fails rather than
    // the parsing.
    EXPECT_THROW(SerializerExtensions::FromJson<Wrapped>(
                     R"({"shape":{"guid":"00000000-0000-0000-0000-0000000000ff","entity":{"r":1}}})"),
                 ApplicationException);
    EXPECT_THROW(SerializerExtensions::FromJson<Wrapped>(R"({"shape":{"entity":{"r":1}}})"), ArgumentNullException)
        << "A wrapper without its GUID";
}

}  // namespace Quorvel::PolymorphismSamples
