// The clocks behind ITime, the averaging of offsets from the server's clock, and SafeTime, which a change of the
// device's date does not move.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

class IDeviceInfo;

/// Averages the latest offsets, leaving out two extremes once there are five. Safe on any thread.
class TimeSynchronization {
public:
    explicit TimeSynchronization(int maxOffsets);

    void SynchronizeTime(const TimeSynchronizationPacket& packet) { SynchronizeTime(packet.ClientOffset()); }
    void SynchronizeTime(TimeSpan clientOffset);

    TimeSpan LastAverageOffset() const { return lastAverageOffset; }
    int CountOfOffsets() const;

private:
    TimeSpan Average() const;

    const int maxOffsets;
    mutable std::mutex mutex;
    std::deque<TimeSpan> offsets;
    std::atomic<TimeSpan> lastAverageOffset{};
};

/// The device's clock.
class SystemTime final : public ITime {
public:
    Quorvel::DateTime DateTime() const override { return Quorvel::DateTime::UtcNow(); }
};

/// Stands still at whatever it was set to.
class StaticTime final : public ITime {
public:
    Quorvel::UnixTimestamp UnixTimestamp() const override { return timestamp; }
    Quorvel::DateTime DateTime() const override { return timestamp.ToDateTime(); }
    void Set(Quorvel::UnixTimestamp value) { timestamp = value; }

private:
    Quorvel::UnixTimestamp timestamp;
};

/// The device's clock, less the average of the last 20 offsets.
class StaticTimeSynchronized : public ITimeSynchronized {
public:
    Quorvel::DateTime DateTime() const final { return Uncorrected() - ntp.LastAverageOffset(); }
    void SynchronizeTime(const TimeSynchronizationPacket& packet) final { ntp.SynchronizeTime(packet); }
    void SynchronizeTime(TimeSpan clientOffset) final { ntp.SynchronizeTime(clientOffset); }

private:
    virtual Quorvel::DateTime Uncorrected() const { return Quorvel::DateTime::UtcNow(); }

    TimeSynchronization ntp{20};
};

/// The same, but it reads the device's clock only once and runs on by a stopwatch.
class DeltaTimeSynchronized final : public StaticTimeSynchronized {
    Quorvel::DateTime Uncorrected() const override { return epochTimestamp + ticking.Elapsed(); }

    const Quorvel::DateTime epochTimestamp = Quorvel::DateTime::UtcNow();
    const Stopwatch ticking = Stopwatch::StartNew();
};

/// The game's clock: the server's time at the first synchronisation, carried on by the device's monotonic clock.
/// Later synchronisations are ignored. It needs a registered IDeviceInfo.
class SafeTimeSynchronized final : public ITimeSynchronized {
public:
    SafeTimeSynchronized();

    Quorvel::DateTime DateTime() const override;
    void SynchronizeTime(const TimeSynchronizationPacket& packet) override;
    void SynchronizeTime(TimeSpan clientOffset) override;

private:
    const Ref<IDeviceInfo> deviceInfo;
    mutable std::mutex mutex;
    bool initialized = false;
    int64_t startPosixTimeMs;
    Quorvel::DateTime startServerTime;
};

/// The device's time at construction, carried on by its monotonic clock. The static readings are those of the
/// registered instance; with none, or with no IDeviceInfo, they follow the device's clock.
class SafeTime final : public ISingleton {
public:
    SafeTime();

    static DateTime Now() { return Current()->GetDateTime(false); }
    static DateTime UtcNow() { return Current()->GetDateTime(true); }
    static DateTime ServerNow() { return Current()->GetServerDateTime(false); }
    static DateTime ServerUtcNow() { return Current()->GetServerDateTime(true); }
    static TimeSpan SinceStartup();
    /// Only differences of these mean anything.
    static int64_t UtcNowPosixInMs();

    DateTime GetDateTime(bool utc) const;
    DateTime GetServerDateTime(bool utc) const { return GetDateTime(utc) + serverDelta; }

    /// `roundTrip` was started when the request was sent. An undefined time is refused.
    bool Update(DateTime serverTime, const Stopwatch& roundTrip);

private:
    static Ref<SafeTime> Current();

    const Ref<IDeviceInfo> deviceInfo;
    const DateTime startTimeUtc = DateTime::UtcNow();
    const TimeSpan timeZoneShift;
    const int64_t startTimePosix;
    std::atomic<TimeSpan> serverDelta{};
};

/// The exact mean until the window is full; from then on each sample weighs one part in the window's size.
/// Safe on any thread.
class MovingAverage {
public:
    explicit MovingAverage(int averageWindowSize);

    /// Returns the new average.
    float AddSample(double sample);
    float CurrentAverage() const { return average; }
    uint64_t SampleCount() const { return sampleCounter; }

private:
    const int windowSize;
    std::mutex calculationLock;
    std::atomic<uint64_t> sampleCounter = 0;
    std::atomic<float> average = 0;
};

}  // namespace Quorvel
