/*
 * Exercises runtime type descriptions and what is built on them: value conversion, attribute
 * lookup, readable names, member paths, comparers and JSON. The small types below describe
 * themselves through static Describe functions, and the tests read those descriptions back through
 * TypeOf. The JSON test changes the serializer's shared settings and does not restore them.
 */
#include <gtest/gtest.h>

#include "framework/core/ExpressionHelper.h"
#include "framework/core/TypeExtensions.h"
#include "framework/serialization/general_json/Serializer.h"
#include "runtime/Diagnostics.h"

namespace Quorvel {
namespace {

using namespace ExpressionHelper;
using namespace GeneralJson;
using namespace TypeExtensions;

enum class Mood : int32_t { Calm, Angry };
ENUM_NAMES(Mood, Calm, Angry);
// An enum over an unsigned type, which ConvertEnumValue refuses, unlike Mood over int32_t.
enum class Wide : uint32_t { Zero };

struct Badge {
    int Number;
};

struct ILink : virtual Object {
    virtual void Follow() = 0;
    // The badge is attached to the interface, so Link can get it through its base alone.
    static void Describe(TypeBuilder<ILink> type) { type.With(Badge{7}); }
};

struct Link : ILink {
    void Follow() override {}

    int A = 0;
    int B = 0;
    std::vector<int> Items;
    Ref<Link> Next;

    static void Describe(TypeBuilder<Link> type) {
        type.Base<ILink>().Fields(FIELD(A), FIELD(B), FIELD(Items), FIELD(Next));
    }
};

// Takes any number of type arguments, which gives the naming test a nested generic type.
template <class...>
struct Crate {};

TEST(TypeExtensions, ClassifiesAndConverts) {
    const std::pair<const TypeInfo*, TypeCode> codes[] = {
        {&TypeOf<int8_t>(), TypeCode::SByte},  {&TypeOf<uint64_t>(), TypeCode::UInt64},
        {&TypeOf<Mood>(), TypeCode::Int32},    {&TypeOf<std::string>(), TypeCode::String},
        {&TypeOf<char16_t>(), TypeCode::Char}, {&TypeOf<std::optional<int>>(), TypeCode::Empty},
    };
    for (const auto& [type, expected] : codes) {
        TypeCode code;
        // The code is an output argument and is set even for a type with no match, such as the
        // optional, which gives Empty. An enum is classified by its underlying type.
        IsConvertible(*type, code);
        EXPECT_EQ(code, expected) << type->Name();
    }

    EXPECT_EQ(ConvertValue(TypeOf<Mood>(), "angry"), Boxed(Mood::Angry));
    EXPECT_THROW(ConvertValue(TypeOf<Mood>(), 40000), OverflowException);
    // A sequence is converted element by element, here from text to numbers.
    EXPECT_EQ(ConvertValue(TypeOf<std::vector<int>>(), std::vector<std::string>{"2", "1"}), Boxed(std::vector{2, 1}));
    const Boxed link = Make<Link>();
    // An object that has no conversion to a scalar comes back unchanged, whereas a sequence as the
    // target makes it an error.
    EXPECT_EQ(ConvertValue(TypeOf<int>(), link), link);
    EXPECT_THROW(ConvertValue(TypeOf<std::vector<int>>(), link), ApplicationException);
    EXPECT_EQ(ConvertEnumValue(Mood::Angry), Boxed(1));
    EXPECT_THROW(ConvertEnumValue(Wide::Zero), NotSupportedException);
}

TEST(TypeExtensions, FindsAttributesAndBuildsNames) {
    const TypeInfo& link = TypeOf<Link>();
    EXPECT_EQ(GetAttribute<Badge>(link)->Number, 7);
    // The last flag limits the search to the type itself, which hides the badge of the interface.
    // The flag before it turns a miss into an exception.
    EXPECT_EQ(GetAttribute<Badge>(link, false, true), nullptr);
    EXPECT_THROW(GetAttribute<Mood>(link, true, true), ApplicationException);
    EXPECT_THROW(ToGuid(link, true), ArgumentException);
    EXPECT_TRUE(Inherits<ILink>(link));
    // A type does not count as inheriting from itself.
    EXPECT_FALSE(Inherits<Link>(link));
    EXPECT_THROW(Inherits<Link>(TypeOf<ILink>()), ArgumentException);

    const TypeInfo& crate = TypeOf<Crate<Badge, Crate<Link, Mood>>>();
    // Nested arguments are shown one level deep: the inner Crate appears by name, without its own
    // arguments.
    EXPECT_EQ(PrettyName(crate, "Pool"), "CratePool_Badge_Crate");
    EXPECT_EQ(PrettyName(crate, "Pool", true, true), "Quorvel.CratePool<Quorvel.Badge, Quorvel.Crate>");
    // TestBody is the method into which the test macro puts this code, so the header names the
    // calling function.
    EXPECT_EQ(CallHeader(link, "pre"), "pre.Link.TestBody");
}

TEST(ExpressionHelper, BuildsPathsSettersAndComparers) {
    const auto left = Make<Link>();
    // The first call creates the missing Next object on the path; the second finds it there and
    // reports that nothing was done.
    EXPECT_TRUE(TryInitializePathToMember(left, &Link::Next, &Link::A));
    EXPECT_FALSE(TryInitializePathToMember(left, &Link::Next, &Link::A));
    // The getter returns a reference, and the setter assigns through it.
    CreateSetterFromGetter([](Link& x) -> int& { return x.Next->A; })(*left, 5);
    CreateListAdderFromGetter (&Link::Items)(*left, 1);

    const auto right = Clone(left);
    const auto equal = CreateComparer<Link>();
    EXPECT_TRUE(equal(left.Get(), right.Get()));
    EXPECT_FALSE(equal(left.Get(), nullptr));
    // If the clone shared Next with its source, this change would show in both and they would
    // still compare equal.
    right->Next->A = 6;
    EXPECT_FALSE(equal(left.Get(), right.Get()));
    // A comparer given a list of fields looks at those alone, so the difference in Next does not
    // count.
    EXPECT_TRUE(CreateComparer<Link>({TypeOf<Link>().FindField("A")})(left.Get(), right.Get()));

    DynamicObjectCopy().CopyValues(*left, *right);
    // The copy takes over the reference itself, so both objects now share one Next, unlike after
    // Clone.
    EXPECT_EQ(right->Next, left->Next);
    EXPECT_THROW(Deconstructors::Deconstruct<2>(left->Items), ArgumentOutOfRangeException);
}

TEST(GeneralJson, BindsInterfacesLogsFailuresAndCutsLogTexts) {
    Serializer::UpdateSettings([](auto& settings) { settings.Converters.push_back(AbstractConverter<Link, ILink>()); });
    // B is zero and Next is null, so both are left out, while an empty list is still written.
    EXPECT_EQ(Serializer::Serialize(Serializer::Deserialize<ILink>(R"({"A":1})")), R"({"A":1,"Items":[]})");

    const Diagnostics::Capture log;
    EXPECT_THROW(Serializer::Deserialize<Link>(R"({"Next":{"Items":[true]}})"), JsonException);
    // The failure passes through two nested objects but is logged once, with the full path.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("ERROR: Member: Items, Path: Next.Items[0] error: "));

    const std::vector<int> many(5000);
    // A separate cap of 2048 applies although more was allowed; a smaller limit, such as 6 below,
    // cuts exactly there.
    EXPECT_EQ(SerializationExtensions::Stringify(many, 32768).size(), 2048u);
    EXPECT_EQ(SerializationExtensions::Stringify(many, 6), "[\n  0,");
    EXPECT_EQ(SerializationExtensions::Stringify(Ref<Link>()), "");
}

}  // namespace
}  // namespace Quorvel
