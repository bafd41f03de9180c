/*
 * Checks that cloning a component copies its described fields through the whole class chain, and
 * that a lazy reference keeps asking its getter until it gets a value. The cloning tests use two
 * small behaviours, one derived from the other, which must be registered before use.
 */
#include <gmock/gmock.h>

#include "platform/scene/ComponentExtensions.h"
#include "runtime/LazyReference.h"
#include "runtime/TypeBuilder.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

class Attractor : public Behaviour {
public:
    static void Describe(TypeBuilder<Attractor> type) {
        // Naming the base links the descriptions, so a derived class lists just what it adds.
        type.Base<Behaviour>().Fields(FIELD(Strength), FIELD(Target), FIELD(Names));
    }

    float Strength = 1;
    Ref<Transform> Target;
    std::vector<std::string> Names;
};

class PulsingAttractor final : public Attractor {
public:
    static void Describe(TypeBuilder<PulsingAttractor> type) { type.Base<Attractor>().Fields(FIELD(Period)); }

    float Period = 0;
};

class Cloning : public SceneFixture {
protected:
    Cloning() { RegisterTypes<Attractor, PulsingAttractor>(); }
};

TEST_F(Cloning, ACloneCarriesTheFieldsOfItsWholeClassAndSharesWhatTheyReferTo) {
    const auto original = NewComponent<PulsingAttractor>();
    // These values differ from the defaults of 1 and 0, so a field that was skipped would show.
    original->Strength = 3;
    original->Period = 0.5f;
    original->Target = SceneObject::Create("Goal")->GetTransform();
    original->Names = {"a", "b"};
    const auto target = SceneObject::Create("Copy");

    const auto copy = ComponentExtensions::CloneComponent(original, target);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSceneObject(), target.Get());
    EXPECT_EQ(copy->Strength, 3);
    EXPECT_EQ(copy->Period, 0.5f);
    EXPECT_EQ(copy->Target, original->Target) << "The copy is shallow";
    EXPECT_THAT(copy->Names, testing::ElementsAre("a", "b"));
}

TEST_F(Cloning, AMissingOriginalIsNamedBeforeAMissingTarget) {
    // Gives the parameter the exception names, or an empty string if nothing is thrown, which
    // matches neither expected name. Other exceptions pass through and fail the test.
    const auto named = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const ArgumentNullException& error) {
            return error.ParamName;
        }
        return std::string();
    };
    // Both arguments are null here, so the answer shows which is checked first.
    EXPECT_EQ(named([] { ComponentExtensions::CloneComponent(Ref<Attractor>(), nullptr); }), "original");
    EXPECT_EQ(named([] { ComponentExtensions::CloneComponent(NewComponent<Attractor>(), nullptr); }), "target");
}

TEST(LazyReferenceTest, TheGetterRunsUntilItGivesSomething) {
    int calls = 0;
    Ref<Object> value;
    // The getter captures by reference, so it sees the value assigned later.
    LazyReference<Ref<Object>> lazy([&] {
        ++calls;
        return value;
    });
    EXPECT_FALSE(lazy.Get());
    value = Make<Object>();
    EXPECT_EQ(lazy.Get(), value);
    EXPECT_EQ(lazy.Get(), value);
    // The first call gave null and was not kept, the second gave the object, and the third Get
    // used the stored one.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace Quorvel
