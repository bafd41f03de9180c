/*
 * Checks the formatting and arithmetic of times, the averaging of clock offsets, and the clocks
 * built on them. The clock tests run under a SteppedRun, where time moves only by explicit calls,
 * so exact equality can be expected. Advance moves running time, SetUtcNow changes the calendar
 * alone, and PassAsleep moves the calendar and the safe clocks but no stopwatch or timer. A clock
 * has to be created before the step it should measure.
 */
#include <gtest/gtest.h>

#include "framework/core/TimeExtensions.h"
#include "framework/core/Times.h"
#include "support/device_info/BlankDeviceInfo.h"

namespace Quorvel {
namespace {

using TimeSpanExtensions::Milliseconds;

TEST(TimeExtensions, WriteTheShortestFormThatLosesNothing) {
    const DateTime day(2024, 3, 5);
    // Trailing parts that are zero are dropped: 25,200,000 ms is seven hours sharp, so the seconds
    // are missing.
    for (const auto& [milliseconds, text] : {std::pair{0, "2024-03-05"},
                                             {25'200'000, "2024-03-05T07:00"},
                                             {9000, "2024-03-05T00:00:09"},
                                             {120, "2024-03-05T00:00:00.120"}}) {
        EXPECT_EQ(DateTimeExtensions::ToAlignedString(day + Milliseconds(milliseconds)), text);
    }
    // 3000 ticks of 100 ns are 0.3 ms, less than the smallest part written, hence "0".
    for (const auto& [span, text] : {std::pair{TimeSpan(0, -1, -30), "-00:01:30"},
                                     {TimeSpan(3000), "0"},
                                     {TimeSpan(1, 2, 3, 4, 5), "01.02:03:04.005"},
                                     {TimeSpan(24, 0, 0), "01.00:00:00"}}) {
        EXPECT_EQ(TimeSpanExtensions::ToAlignedString(span), text);
    }
    EXPECT_EQ(TimeSpanExtensions::ToString(TimeSpan(0, 1, 30), TimePrecision::Minutes), "00:01");
    EXPECT_EQ(UnixTimestamp(1'700'000'000'000).ToString(), "1700000000000 (11/14/2023 22:13:20)");
}

TEST(TimeExtensions, CountFromTheirEpochs) {
    const SteppedRun run;
    DateTime::OverrideLocalOffset(TimeSpan::FromHours(1));
    // Half a millisecond before the epoch tells the two conversions apart: the first rounds down
    // to -1, the second towards zero.
    const DateTime justBefore = DateTime::UnixEpoch.AddTicks(-5000);
    EXPECT_EQ(DateTimeExtensions::ToUnixTimeMs(justBefore), -1);
    EXPECT_EQ(DateTimeExtensions::ToMillisecondsFromUnixTime(justBefore), 0);
    // One o'clock at a local offset of one hour is midnight UTC.
    EXPECT_EQ(DateTimeExtensions::ToUnixTimeMs(DateTime(1970, 1, 1, 1)), 0);
    EXPECT_EQ(DateTimeExtensions::ToMillisecondsFromMileniumTime(DateTime(2000, 1, 1, 0, 0, 1)), 1000);
    // January 1, 2023 was a Sunday and weeks start on Monday, so the next day opens week 2.
    EXPECT_EQ(DateTimeExtensions::WeekOfYear(DateTime(2023, 1, 1)), 1);
    EXPECT_EQ(DateTimeExtensions::WeekOfYear(DateTime(2023, 1, 2)), 2);
    EXPECT_FALSE(DateTimeExtensions::IsOver(DateTime::MinValue, TimeSpan::Zero));
    // Thirty days are 2,592,000,000 ms, more than an int32_t holds, so the result is capped.
    EXPECT_EQ(TimeSpanExtensions::ToMillisecondsSafe(TimeSpan::FromDays(30)), INT32_MAX);
}

TEST(TimeSynchronization, AveragesTheLatestOffsetsWithoutTwoExtremes) {
    // The round trip took 110 ms, of which the server held the packet for 10, so one way is 50.
    // The offset is client minus server: the mean of -4040 and -3940.
    const TimeSynchronizationPacket packet{UnixTimestamp(1000), UnixTimestamp(5040), UnixTimestamp(5050),
                                           UnixTimestamp(1110)};
    EXPECT_EQ(packet.NetworkDelay(), Milliseconds(50));
    EXPECT_EQ(packet.ClientOffset(), Milliseconds(-3990));

    TimeSynchronization ntp(5);
    for (const int offset : {500, 10, 10, 30}) ntp.SynchronizeTime(Milliseconds(offset));
    // With four of five places filled it is the plain mean: 550 / 4 = 137.5 ms.
    EXPECT_EQ(ntp.LastAverageOffset().Ticks(), 1'375'000);
    for (const int offset : {40, 90}) ntp.SynchronizeTime(Milliseconds(offset));
    // The latest five are 10, 10, 30, 40 and 90. The expected value is (30 + 40 + 90) / 3 ms, with
    // both tens left out.
    EXPECT_EQ(ntp.LastAverageOffset().Ticks(), 533'333);
}

TEST(MovingAverage, IsExactUntilItsWindowIsFull) {
    MovingAverage average(3);
    // Once the window is full, a sample moves the mean by a third of its distance: 6 + (12 - 6) /
    // 3 = 8, where the true mean of the last three would be 9.
    for (const auto& [sample, mean] : {std::pair{3, 3.0f}, {6, 4.5f}, {9, 6.0f}, {12, 8.0f}}) {
        EXPECT_FLOAT_EQ(average.AddSample(sample), mean);
    }
}

class Clocks : public testing::Test {
protected:
    Clocks() { CommonLocator::Register<IDeviceInfo>(Make<BlankDeviceInfo>()); }
    // This body runs before the members are destroyed, so the locator is emptied while the stepped
    // run still exists.
    ~Clocks() override { CommonLocator::Reset(); }

    const DateTime start = SteppedRun::DefaultStart();
    const SteppedRun run;
};

TEST_F(Clocks, TheSafeOnesIgnoreAChangeOfTheDevicesDate) {
    CommonLocator::Register(Make<SafeTime>());
    const SafeTimeSynchronized safe;
    const DeltaTimeSynchronized delta;
    const StaticTimeSynchronized following;
    Clock::Advance(Milliseconds(5000));
    Clock::SetUtcNow(start.AddDays(7));

    for (const DateTime now : {SafeTime::UtcNow(), safe.DateTime(), delta.DateTime()})
        EXPECT_EQ(now, start.AddSeconds(5));
    EXPECT_EQ(following.DateTime(), start.AddDays(7));
}

TEST_F(Clocks, ASleepOfTheDeviceMovesTheSafeOnesAndTheCalendarButNoTimer) {
    CommonLocator::Register(Make<SafeTime>());
    const SafeTimeSynchronized safe;
    const auto stopwatch = Stopwatch::StartNew();
    int fired = 0;
    Timer timer([&fired] { ++fired; });
    timer.Change(TimeSpan::FromMinutes(1), TimeSpan(-1));
    Clock::PassAsleep(TimeSpan::FromHours(24));
    Clock::Advance(Milliseconds(500));

    for (const DateTime now : {SafeTime::UtcNow(), safe.DateTime(), DateTime::UtcNow()})
        EXPECT_EQ(now, start.AddHours(24).AddMilliseconds(500));
    EXPECT_EQ(stopwatch.Elapsed(), Milliseconds(500));
    // The timer was due after one minute, but only 500 ms passed awake.
    EXPECT_EQ(fired, 0);
    EXPECT_THROW(Clock::PassAsleep(TimeSpan::FromHours(-1)), ArgumentOutOfRangeException);
}

TEST_F(Clocks, TheGamesClockKeepsItsFirstAnchor) {
    SafeTimeSynchronized time;
    const DateTime server = start.AddHours(1);
    Clock::Advance(Milliseconds(200));
    time.SynchronizeTime({start, server, server, start.AddMilliseconds(150)});
    time.SynchronizeTime(TimeSpan::FromDays(1));
    Clock::Advance(Milliseconds(1000));
    // The first packet ties its receive stamp, start plus 150 ms, to the server time. The clock
    // now stands at 1200 ms, which gives 1050, and the later offset of a day changes nothing.
    EXPECT_EQ(time.UnixTimestamp(), server.AddMilliseconds(1050));
}

TEST_F(Clocks, SafeTimeAddsHalfTheRoundTripUpToASecond) {
    SafeTime time;
    const DateTime server = start.AddHours(1);
    // Half of 300 ms is added in full, while half of 5000 is 2500 and gets cut to 1000.
    for (const auto& [roundTrip, added] : {std::pair{300, 150}, {5000, 1000}}) {
        const auto stopwatch = Stopwatch::StartNew();
        Clock::Advance(Milliseconds(roundTrip));
        EXPECT_TRUE(time.Update(server, stopwatch));
        // The epoch is refused as a server time, and the check below shows that the accepted one
        // stays in force.
        EXPECT_FALSE(time.Update(DateTime::UnixEpoch, stopwatch));
        EXPECT_EQ(time.GetServerDateTime(true), server + Milliseconds(added));
    }
}

}  // namespace
}  // namespace Quorvel
