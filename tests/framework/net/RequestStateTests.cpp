/*
 * Drives pending requests through a cache on a clock that the test moves by hand. A state hands
 * out a task for its response; setting the response completes that task, while expiry from the
 * cache fails it with a timeout. The scheduler has to be ticked after the clock moves for expiry
 * to take place.
 */
#include <gtest/gtest.h>

#include "framework/io/BinaryStream.h"
#include "framework/net/RequestState.h"
#include "framework/threading/Scheduler.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

class PendingRequests : public FrameworkTest {
protected:
    Ref<RequestState> State(uint32_t id) {
        return Make<RequestState>(id, Make<HeaderTable>(RestMethod::POST), Make<BinaryStream>());
    }
    // The clock moves first, so that the tick already sees the new time.
    void After(double seconds) {
        Clock::Advance(TimeSpan::FromSeconds(seconds));
        scheduler->OnProcessAsync();
    }

    const Ref<Scheduler> scheduler = Make<Scheduler>();
    const Ref<StateCache> cache = Make<StateCache>("pending");
};

TEST_F(PendingRequests, AnUnansweredStateExpiresAndItsWaiterTimesOut) {
    cache->Initialize();
    const auto silent = State(1);
    const auto answered = State(2);
    cache->Add(1, silent, TimeSpan::FromSeconds(2), CacheExpiration::Absolute);
    cache->Add(2, answered, TimeSpan::FromSeconds(2), CacheExpiration::Absolute);
    // Zero is not accepted as a key.
    EXPECT_THROW(cache->Add(0, State(3), TimeSpan::FromSeconds(2), CacheExpiration::Absolute), ArgumentNullException);
    const auto silentWait = silent->GetResponseAsync(Make<BinaryStream>());
    const auto output = Make<BinaryStream>();
    const auto answeredWait = answered->GetResponseAsync(output);

    answered->SetResponse(Make<HeaderTable>(RestMethod::POST), Make<BinaryStream>(std::string_view("body")));
    EXPECT_TRUE(cache->Remove(2));
    ASSERT_TRUE(answeredWait.IsCompleted());
    EXPECT_EQ(output->ToString(), "body");

    // Reading an entry must not prolong it under absolute expiration: it still expires two seconds
    // after it was added.
    cache->GetValue(1);
    After(1);
    EXPECT_FALSE(silentWait.IsCompleted());
    After(1);
    EXPECT_EQ(cache->Count(), 0);
    ASSERT_TRUE(silentWait.IsCompleted());
    try {
        silentWait.Result();
        FAIL();
    } catch (const TimeoutException& error) {
        EXPECT_STREQ(error.what(), "Request timeout after 2s");
    }
}

}  // namespace
}  // namespace Quorvel
