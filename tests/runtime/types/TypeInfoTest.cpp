/*
 * Checks the runtime's knowledge of types: enum names, casts, field access, lookup by name,
 * construction, cloning and the conversion of boxed values. The types declared first form a small
 * inheritance graph with virtual bases, namesakes and a class that describes nothing itself, and
 * the tests walk it through TypeInfo. Registered types stay registered between tests, so a check
 * on the registry has to hold whichever tests ran before. The last test sets two threads against
 * each other in the first description of a type and uses the atomics in Waiting to bring about the
 * critical order.
 */
#include "runtime/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "runtime/Boxed.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {
namespace {

enum class Rank : uint8_t { Low = 1, High = 200 };
// Listed against the order of the values: EnumValues must still answer Low, which is 1, before
// High, which is 200.
ENUM_NAMES(Rank, High, Low);

// Both is 1 and 2 together under a name of its own, which printing prefers to "Left, Right".
enum class Sides { None = 0, Left = 1, Right = 2, Both = 3, Top = 4 };
ENUM_FLAGS(Sides, None, Left, Right, Both, Top);

struct IGlowing : virtual Object {
    virtual int Glow() const = 0;
};

struct Named : virtual Object {
    std::string Name;
    static void Describe(TypeBuilder<Named> type) { type.Fields(FIELD(Name)); }
};

// Named and Object are virtual bases, so a node holds one Object although it reaches it by two
// ways, and casts have to adjust the pointer at run time.
struct Node : IGlowing, virtual Named {
    int Glow() const override { return glow; }
    // Counts its calls, so a test can tell whether a write through TypeInfo went by the setter or
    // straight to the field.
    void SetGlow(int value) {
        glow = value;
        ++SetterCalls;
    }

    // Weak, so a favourite is not kept alive by it; Children and Slots hold the owning references.
    Weak<Node> Favourite;
    std::vector<Ref<Node>> Children;
    OrderedMap<std::string, std::pair<int, Ref<Node>>> Slots;
    int SetterCalls = 0;

    static void Describe(TypeBuilder<Node> type) {
        // Base adds the fields described by Named. Glow is a property, read by Glow() and written
        // by SetGlow(), as the value itself is private.
        type.Base<Named>().Fields(PROPERTY(Glow), FIELD(Favourite), FIELD(Children), FIELD(Slots));
    }

private:
    int glow = 0;
};

// Has no description of its own and is to be treated as described by Node.
struct Leaf : Node {};

// Has no default constructor; the type given to Constructor is the dependency that a caller must
// supply.
struct Lamp : Object {
    explicit Lamp(Ref<IGlowing> source) : Source(std::move(source)) {}
    Ref<IGlowing> Source;
    static void Describe(TypeBuilder<Lamp> type) { type.Constructor<IGlowing>(); }
};

namespace Inner {
// Shares its short name with the Leaf above but does not glow, so a namespace or a base is needed
// to tell the two apart.
struct Leaf : Named {};
}  // namespace Inner

TEST(Enum, NamesAndParsesMembersFlagsAndNumbers) {
    EXPECT_EQ(Format("{0}", Rank::High), "High");
    EXPECT_EQ(EnumName(Rank{7}), "7");
    EXPECT_EQ(EnumName(Sides::Both | Sides::Top), "Both, Top");
    // 9 is 1 + 8, and 8 has no name, so the whole value is printed as a number and not as "Left"
    // with a rest.
    EXPECT_EQ(EnumName(Sides{9}), "9");
    EXPECT_EQ(EnumValues<Rank>(), (std::vector{Rank::Low, Rank::High}));

    EXPECT_EQ(ParseEnum<Sides>(" left ,TOP", true), Sides::Left | Sides::Top);
    EXPECT_EQ(ParseEnum<Rank>("200"), Rank::High);
    // Refused are the empty text, a wrong case without the flag that ignores it, an empty last
    // part, numbers outside 0 to 255, and a name listed with a number.
    for (const char* text : {"", "low", "Low,", "256", "-1", "Low, 1"}) EXPECT_FALSE(TryParseEnum<Rank>(text)) << text;
}

TEST(TypeInfo, NamesCastsAndInheritedFieldsNeedNoDescription) {
    const auto leaf = Make<Leaf>();
    const TypeInfo& type = TypeOf<Leaf>();
    // Asked through an interface, the object still answers with its real class, and with the same
    // TypeInfo instance, so types can be compared by address.
    EXPECT_EQ(&TypeOf(*Ref<IGlowing>(leaf)), &type);
    EXPECT_EQ(type.FullName(), "Tarnwick.Leaf");
    EXPECT_EQ((TypeOf<std::pair<Ref<Leaf>, std::string>>().Name()), "pair<Ref<Leaf>, string>");
    EXPECT_TRUE(type.IsA(TypeOf<IGlowing>()));
    EXPECT_FALSE(TypeOf<Named>().IsA(type));
    EXPECT_EQ(TypeOf<Named>().Cast(leaf.Get()), static_cast<Named*>(leaf.Get()));
    EXPECT_EQ(TypeOf<Lamp>().Cast(leaf.Get()), nullptr);
    EXPECT_EQ(type.FindField("Name")->Address(AddressOf(*leaf)), &leaf->Name);

    // The change works on a value of the property that is then handed to the setter: 0 becomes 4,
    // with exactly one call of SetGlow.
    type.FindField("Glow")->Modify(AddressOf(*leaf), [](void* value) { *static_cast<int*>(value) += 4; });
    EXPECT_EQ(leaf->Glow(), 4);
    EXPECT_EQ(leaf->SetterCalls, 1);
}

TEST(TypeInfo, RegistryTellsNamesakesApartByNamespaceOrBase) {
    RegisterTypes<Leaf, Inner::Leaf, Leaf>();
    EXPECT_EQ(FindType("Leaf"), &TypeOf<Leaf>());
    EXPECT_EQ(FindType("Inner::Leaf"), &TypeOf<Inner::Leaf>());
    // The full name is right, but this leaf is not an IGlowing, so the base given as a filter
    // rules it out.
    EXPECT_EQ(FindType("Tarnwick.Inner.Leaf", &TypeOf<IGlowing>()), nullptr);
    // A name matches by whole parts, not by any ending of the text.
    EXPECT_EQ(FindType("nner.Leaf"), nullptr);
    // The registry lasts for the process, and another test here may have registered Node, which glows too.
    const auto glowing = RegisteredTypes(&TypeOf<IGlowing>());
    EXPECT_EQ(std::ranges::count(glowing, &TypeOf<Leaf>()), 1) << "Registered twice, listed once";
    EXPECT_TRUE(std::ranges::all_of(glowing, [](const TypeInfo* type) { return type->IsA(TypeOf<IGlowing>()); }));
    EXPECT_EQ(std::ranges::count(RegisteredTypes(&TypeOf<Named>()), &TypeOf<Inner::Leaf>()), 1);
}

TEST(TypeInfo, ConstructsFromItsDependencies) {
    const TypeInfo& type = TypeOf<Lamp>();
    ASSERT_EQ(type.Dependencies().size(), 1u);
    // Held as a plain Object: Construct has to find the IGlowing in it before it can call Lamp's
    // constructor.
    const Ref<Object> source = Make<Node>();
    EXPECT_EQ(Cast<Lamp>(type.Construct({&source, 1}))->Source, source);
    EXPECT_THROW(type.Create(), InvalidOperationException);
}

TEST(Clone, KeepsClassesSharingAndBackReferences) {
    RegisterTypes<Node, Leaf>();
    const auto outsider = Make<Node>();
    const auto root = Make<Node>();
    const auto leaf = Make<Leaf>();
    leaf->Name = "leaf";
    leaf->SetGlow(3);
    // Nothing under root owns the outsider, so the copy must point at the original and not at a
    // clone that nobody would keep alive.
    leaf->Favourite = outsider;
    root->Favourite = leaf;  // Met before the field that owns the leaf.
    root->Children = {leaf, nullptr};
    root->Slots["hand"] = {5, leaf};

    const auto copy = Clone(root);
    const Ref<Node> copiedLeaf = copy->Children[0];
    EXPECT_NE(copiedLeaf, leaf);
    EXPECT_TRUE(Is<Leaf>(copiedLeaf));
    EXPECT_EQ(copiedLeaf->Name, "leaf");
    EXPECT_EQ(copiedLeaf->Glow(), 3);
    EXPECT_EQ(copiedLeaf->Favourite, outsider);
    // The weak reference, met first, has to end at the same copy that Children and Slots own, or
    // it would point back into the original.
    EXPECT_EQ(copy->Favourite, copiedLeaf);
    EXPECT_EQ(copy->Slots.at("hand"), std::pair(5, copiedLeaf));
    EXPECT_EQ(ShallowClone(root)->Children[0], leaf);
}

TEST(Boxed, RemembersItsTypeAndConvertsWithChecks) {
    // An optional with a value is boxed as the bare value. The type takes part in equality, so the
    // same 5 as int64_t is different.
    EXPECT_EQ(Boxed(5), Boxed(std::optional(5)));
    EXPECT_NE(Boxed(5), Boxed(int64_t{5}));
    EXPECT_NE(Boxed(5), Boxed());
    EXPECT_TRUE(Boxed(Ref<Node>()).IsNull());

    EXPECT_EQ(Boxed(2.5).To<int>(), 2);
    EXPECT_EQ(Boxed("high").To<Rank>(), Rank::High);
    EXPECT_EQ(Boxed(Rank::High).To<std::string>(), "High");
    EXPECT_EQ(Boxed("True").To<std::optional<bool>>(), true);
    EXPECT_EQ(Boxed("00:01:30").To<TimeSpan>(), TimeSpan::FromSeconds(90));
    // Items are converted one by one: "3" gives 3, while 1.0 and true both give 1 and fall
    // together in the set.
    EXPECT_EQ(Boxed(std::vector<Boxed>{"3", 1.0, true}).To<std::set<int>>(), (std::set{1, 3}));
    EXPECT_EQ((Boxed(OrderedMap<std::string, int>{{"4", 5}}).To<OrderedMap<int, float>>().at(4)), 5.0f);

    const auto node = Make<Node>();
    EXPECT_EQ(Boxed(node).To<Ref<IGlowing>>(), node);
    EXPECT_THROW(Boxed(node).To<Ref<Lamp>>(), InvalidCastException);
    EXPECT_THROW(Boxed(300).To<uint8_t>(), OverflowException);
    EXPECT_THROW(Boxed(NAN).To<int>(), OverflowException);
    EXPECT_THROW(Boxed("1.5").To<int>(), FormatException);
}

/// First met inside the description of another type.
struct Latecomer {
    int Value = 0;
    static void Describe(TypeBuilder<Latecomer> type) { type.Fields(FIELD(Value)); }
};

/// Its description waits until another thread is meeting Latecomer for the first time, and then meets it too.
struct Waiting {
    Latecomer Part;
    // Neither flag is reset, so the two threads play out this order once in a process.
    static inline std::atomic<bool> Describing = false;
    static inline std::atomic<bool> OtherMeeting = false;
    static void Describe(TypeBuilder<Waiting> type) {
        Describing = true;
        while (!OtherMeeting) std::this_thread::yield();
        // The other thread raises its flag just before it asks for Latecomer; the pause gives it
        // time to be inside that call when this description goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        type.Fields(FIELD(Part));
        EXPECT_EQ(TypeOf<Latecomer>().Fields().size(), 1u);
    }
};

TEST(TypeInfo, ATypeFirstMetOnTwoThreadsWhileOneOfThemDescribesStopsNeither) {
    // A deadlock leaves both threads stuck: they are let go, and the test fails instead of hanging.
    std::promise<size_t> described;
    std::promise<size_t> met;
    auto describedFields = described.get_future();
    auto metFields = met.get_future();
    std::thread([&described] { described.set_value(TypeOf<Waiting>().Fields().size()); }).detach();
    while (!Waiting::Describing) std::this_thread::yield();
    // Started only once Waiting is being described, so that the two first meetings overlap.
    std::thread([&met] {
        Waiting::OtherMeeting = true;
        met.set_value(TypeOf<Latecomer>().Fields().size());
    }).detach();
    // Waits with a limit before get(), which would block for good on a value that never comes.
    ASSERT_EQ(describedFields.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(metFields.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(describedFields.get(), 1u);
    EXPECT_EQ(metFields.get(), 1u);
}

}  // namespace
}  // namespace Tarnwick
