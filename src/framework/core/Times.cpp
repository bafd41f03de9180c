/*
 * Measures how far the device's clock is from the server's and runs clocks on from a fixed start.
 * A packet's timestamps give an offset, client minus server, which TimeSynchronization averages
 * and SafeTimeSynchronized applies once. SafeTimeSynchronized and SafeTime pair a date with a
 * monotonic reading and add the monotonic time passed since. MovingAverage stands apart and
 * smooths plain samples.
 */
#include "framework/core/Times.h"

#include <algorithm>

#include "framework/core/InstanceProvider.h"
#include "framework/core/NumberHelper.h"
#include "framework/core/Principal.h"
#include "framework/core/TimeExtensions.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"

namespace Quorvel {
namespace {

using TimeSpanExtensions::Milliseconds;

TimeSpan Between(UnixTimestamp from, UnixTimestamp to) {
    return Milliseconds(Numeric::CheckedSubtract(to.Milliseconds(), from.Milliseconds()));
}

/// In whole milliseconds, with halves away from zero.
TimeSpan HalfOf(int64_t milliseconds) {
    // The remainder keeps its sign: 3 gives 1 + 1 = 2, and -3 gives -1 - 1 = -2.
    return Milliseconds(milliseconds / 2 + milliseconds % 2);
}

Ref<IDeviceInfo> RequireDeviceInfo() {
    const auto device = CommonLocator::TryGet<IDeviceInfo>();
    return device ? device : InstanceProvider::Get<IDeviceInfo>();
}

}  // namespace

// Each inner span is taken on one side's clock, so the difference between the clocks drops out. If
// the client sends at 1000 and receives at 1090, and the server receives at 5040 and sends at
// 5050, the delay is (90 - 10) / 2 = 40 ms. This takes both ways to be equally long.
TimeSpan TimeSynchronizationPacket::NetworkDelay() const {
    const TimeSpan onTheWay = Between(clientSent, clientRecieved) - Between(serverReceived, serverSent);
    return HalfOf(onTheWay.Ticks() / TimeSpan::TicksPerMillisecond);
}

// With the same numbers, 1090 - 5050 - 40 = -4000; a negative offset means that the client's clock
// is behind.
TimeSpan TimeSynchronizationPacket::ClientOffset() const {
    return Between(serverSent, clientRecieved) - NetworkDelay();
}

TimeSynchronization::TimeSynchronization(int maxOffsets) : maxOffsets(maxOffsets) {
    // With a limit of 0 the first SynchronizeTime would pop from an empty deque.
    if (maxOffsets <= 0) throw ArgumentOutOfRangeException("maxOffsets", "Must be positive number");
}

void TimeSynchronization::SynchronizeTime(TimeSpan clientOffset) {
    const std::lock_guard lock(mutex);
    if (std::ssize(offsets) == maxOffsets) offsets.pop_front();
    offsets.push_back(clientOffset);
    lastAverageOffset = Average();
}

int TimeSynchronization::CountOfOffsets() const {
    const std::lock_guard lock(mutex);
    return static_cast<int>(offsets.size());
}

// The caller holds the mutex, which is not recursive, and has just added an offset, so the deque
// is not empty here. Of 10, 11, 12, 13, 90 the 10 and the 90 are skipped, which gives 12. At most
// two are skipped, and only from five up, so count stays above zero.
TimeSpan TimeSynchronization::Average() const {
    const auto [smallest, largest] = std::ranges::minmax(offsets);
    int toSkip = offsets.size() >= 5 ? 2 : 0;
    double sum = 0;
    int count = 0;
    for (const TimeSpan offset : offsets) {
        if (toSkip > 0 && (offset == smallest || offset == largest)) {
            --toSkip;
            continue;
        }
        sum += static_cast<double>(offset.Ticks());
        ++count;
    }
    return TimeSpan(Numeric::RoundToInt<int64_t>(sum / count));
}

SafeTimeSynchronized::SafeTimeSynchronized()
    : deviceInfo(RequireDeviceInfo()),
      startPosixTimeMs(deviceInfo->MonotonicPosixTimeInMs()),
      startServerTime(Quorvel::DateTime::UtcNow()) {}

DateTime SafeTimeSynchronized::DateTime() const {
    const std::lock_guard lock(mutex);
    return startServerTime + Milliseconds(deviceInfo->MonotonicPosixTimeInMs() - startPosixTimeMs);
}

void SafeTimeSynchronized::SynchronizeTime(const TimeSynchronizationPacket& packet) {
    SynchronizeTime(packet.ClientReceived() - packet.ServerResponsed());
}

void SafeTimeSynchronized::SynchronizeTime(TimeSpan clientOffset) {
    const std::lock_guard lock(mutex);
    if (initialized) return;
    // The offset is client minus server, so it is subtracted: 12:00:05 with an offset of 5 s
    // starts at 12:00:00. Both anchors change under one lock because DateTime() combines them.
    startServerTime = Quorvel::DateTime::UtcNow() - clientOffset;
    startPosixTimeMs = deviceInfo->MonotonicPosixTimeInMs();
    initialized = true;
}

// The shift is computed from startTimeUtc, which must stay declared before it. It is fixed here,
// so a later change of the time zone does not reach GetDateTime.
SafeTime::SafeTime()
    : deviceInfo(CommonLocator::TryGet<IDeviceInfo>()),
      timeZoneShift(TimeSpan::FromMinutes(Numeric::Round((startTimeUtc.ToLocalTime() - startTimeUtc).TotalMinutes()))),
      startTimePosix(deviceInfo ? deviceInfo->MonotonicPosixTimeInMs() : 0) {}

Ref<SafeTime> SafeTime::Current() {
    const auto registered = CommonLocator::TryGet<SafeTime>();
    return registered ? registered : Make<SafeTime>();
}

TimeSpan SafeTime::SinceStartup() {
    // One instance serves both readings, since with none registered each Current() makes a new one
    // with its own start.
    const auto time = Current();
    return time->GetDateTime(true) - time->startTimeUtc;
}

int64_t SafeTime::UtcNowPosixInMs() {
    const auto device = CommonLocator::TryGet<IDeviceInfo>();
    const int64_t monotonic = device ? device->MonotonicPosixTimeInMs() : 0;
    return monotonic > 0 ? monotonic : DateTime::UtcNow().Ticks() / TimeSpan::TicksPerMillisecond;
}

DateTime SafeTime::GetDateTime(bool utc) const {
    if (!deviceInfo) return utc ? DateTime::UtcNow() : DateTime::Now();
    const DateTime now = startTimeUtc + Milliseconds(deviceInfo->MonotonicPosixTimeInMs() - startTimePosix);
    return utc ? now : (now + timeZoneShift).WithKind(DateTimeKind::Local);
}

bool SafeTime::Update(DateTime serverTime, const Stopwatch& roundTrip) {
    if (DateTimeExtensions::IsUndefined(serverTime)) return false;
    const TimeSpan wayBack = HalfOf(NumberExtensions::Range(roundTrip.ElapsedMilliseconds(), 0, 2000));
    // GetDateTime leaves serverDelta out, so a new delta replaces the old one instead of adding to
    // it. A round trip of 300 ms credits 150 ms to the way back.
    serverDelta = serverTime + wayBack - GetDateTime(true);
    return true;
}

MovingAverage::MovingAverage(int averageWindowSize) : windowSize(averageWindowSize) {
    if (windowSize <= 0) {
        throw ArgumentOutOfRangeException("averageWindowSize", "Windows size must positive non-zero number");
    }
}

// With a window of 3, the samples 3, 6, 9 give 3, 4.5, 6, and a following 12 gives 2/3 * 6 + 1/3 *
// 12 = 8. The lock keeps counter and average in step between writers.
float MovingAverage::AddSample(double sample) {
    const std::lock_guard lock(calculationLock);
    const auto count = static_cast<double>(std::min(++sampleCounter, static_cast<uint64_t>(windowSize)));
    return average = static_cast<float>(count == 1 ? sample : (count - 1) / count * average + 1 / count * sample);
}

}  // namespace Quorvel
