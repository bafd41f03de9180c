/*
 * Counts heap allocations and checks that repeated query passes with queued removals and additions
 * allocate nothing after the first frame.
 */
#include <cstdlib>

#include "Fixture.h"

namespace {
// One counter per thread, so that other threads' allocations do not disturb the measurement.
thread_local int64_t allocations = 0;
}

// The sanitizers bring their own allocator, and call this hook from it.
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) {
    ++allocations;
}
#else
void* operator new(size_t size) {
    ++allocations;
    return std::malloc(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
#endif

namespace Quorvel::EcsTests {

using Allocation = EcsTest;

TEST_F(Allocation, RepeatedPassesAllocateNothing) {
    for (int i = 0; i < 20; ++i) manager.CreateEntity().Add<Health>().Add<Speed>().Add<Stun>();
    QueryView<Health, Speed> view(manager);
    // Each visit puts back what it removes, so the second frame repeats the first one's work and
    // needs no more room in the queues.
    const auto churn = [&](int32_t id, auto&...) { manager.GetEntity(id).LateRemove<Speed>().LateAdd<Speed>(); };
    const auto allocationsOfFrame = [&] {
        const int64_t before = allocations;
        view.Run(churn);
        Queries::ForEach<Health, Speed, Stun>(manager, churn);
        world.Scheduler.Run(1);
        return allocations - before;
    };
    EXPECT_GT(allocationsOfFrame(), 0) << "The queues grow once.";
    EXPECT_EQ(allocationsOfFrame(), 0);
}

}  // namespace Quorvel::EcsTests
