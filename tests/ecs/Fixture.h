// A small world and a few component types for the tests of this folder.
#pragma once

#include <gmock/gmock.h>

#include "runtime/Format.h"
#include "support/ecs/TestWorld.h"

namespace Quorvel::EcsTests {

using testing::ElementsAre;
using testing::IsEmpty;

struct Health {
    static void Describe(TypeBuilder<Health> type) { type.Fields(FIELD(Points)); }
    void Combine(const Health& addition) { Points += addition.Points; }

    int Points = 0;
};
struct Speed {
    int Value = 0;
};
struct Stun {};
struct Visual : Object {
    int Frame = 0;
};

template <class Error>
auto Fails(std::string message) {
    return testing::ThrowsMessage<Error>(testing::StrEq(std::move(message)));
}

inline std::vector<int32_t> IdsOf(const IComponentList& list) {
    return {list.EntityIds().begin(), list.EntityIds().end()};
}

class EcsTest : public testing::Test {
protected:
    /// Gives the entities of these slots a component, in this order.
    template <class T>
    void Give(std::initializer_list<int32_t> ids) {
        for (const int32_t id : ids) Entity(id, 0, &manager).Add<T>();
    }

    Diagnostics::Capture log;
    TestWorld world{32};
    IEntityManager& manager = world.Manager;
    ComponentList<Health>& healths = manager.CreateComponentList<Health>();
    ComponentList<Speed>& speeds = manager.CreateComponentList<Speed>();
    ComponentList<Stun>& stuns = manager.CreateSmallComponentList<Stun>();
};

}  // namespace Quorvel::EcsTests
