// The typed events that features report, the table row that each flattens into, and the service that takes them.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/SerializableObject.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

struct AnalyticsTableEvent {
    DateTime ClientTime = DateTime::Now();
    int64_t UserId = 0;
    std::string Vendor, Country, Platform;
    std::string Category, Session, Action;
    int64_t V1 = 0, V2 = 0, V3 = 0, V4 = 0;
    std::string S1, S2, S3, S4;
    Ref<Object> Data;
    std::string Component;
    int16_t Version = 0;
};

class IAnalyticsTableEventConvertable : public virtual Object {
public:
    virtual AnalyticsTableEvent ToTableEvent() const = 0;
};

struct AAnalyticsEvent : virtual IAnalyticsTableEventConvertable {
    int32_t SchemaVersion = 0;
    // Stamped by the service when the event is sent.
    std::string DeviceId, UserId, SessionId, ClientVersion;
    DateTime UtcTime;

    virtual std::string EventName() const = 0;

    static void Describe(TypeBuilder<AAnalyticsEvent> type);
};

struct StandardHeaderData {
    std::string ClientVersion, DeviceId, UserId, SessionId;
};

/// How long the start took until the game could be played.
struct GameStartedEvent final : AAnalyticsEvent {
    GameStartedEvent() = default;
    GameStartedEvent(int64_t duration, int32_t playerLevel, Ref<Object> data)
        : Duration(duration), PlayerLevel(playerLevel), Data(std::move(data)) {}

    int64_t Duration = 0;  // Milliseconds.
    int32_t PlayerLevel = 0;
    Ref<Object> Data;

    std::string EventName() const override { return "GameStarted"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<GameStartedEvent> type);
};

/// What the engine tells of the device, read once.
struct AnalyticsDeviceInfo {
    AnalyticsDeviceInfo();

    /// "+05:30", "-08:00" or "+00:00": the local zone's base offset from UTC.
    static std::string FormatTimezone(TimeSpan offset);

    std::string OS;
    std::string DeviceId;
    std::string DeviceModel;
    /// Empty until something has drawn.
    std::string GPUName;
    int32_t GPUMemoryMb = 0;
    int32_t ShaderLevel = 0;
    std::string CPUType;
    int32_t CPUCount = 0;
    int32_t CPUFrequency = 0;  // Megahertz.
    int32_t MemoryMb = 0;
    std::string Language;
    std::string Timezone;
    std::string GraphicsDeviceType;
};

/// The device that the game started on.
struct GameStartupEvent final : AAnalyticsEvent {
    std::string OS, DeviceModel, GPUName;
    int32_t GPUMemoryMb = 0;
    int32_t ShaderLevel = 0;
    std::string CPUType;
    int32_t CPUCount = 0;
    int32_t CPUFrequency = 0;
    int32_t MemoryMb = 0;
    std::string Language, Timezone, GraphicsDeviceType;

    std::string EventName() const override { return "GameStartup"; }
    AnalyticsTableEvent ToTableEvent() const override;
    /// Every device fact, and the device id.
    static Ref<GameStartupEvent> FromDeviceInfo(const AnalyticsDeviceInfo& info);
    static void Describe(TypeBuilder<GameStartupEvent> type);
};

/// How long the session has lasted, at one of the sending layer's thresholds.
struct RetentionThresholdEvent final : AAnalyticsEvent {
    RetentionThresholdEvent() = default;
    RetentionThresholdEvent(double thresholdMinutes, double runTime)
        : ThresholdMinutes(thresholdMinutes), RunTime(runTime) {}

    double ThresholdMinutes = 0;
    /// Seconds of game time since the start, which runs with the time scale.
    double RunTime = 0;

    std::string EventName() const override { return "RetentionTreshold"; }
    /// Rounding halves to even; a value beyond 32 bits is the overflow error.
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<RetentionThresholdEvent> type);
};

/// A named logger's entry; it travels only through the analytics service.
struct AnalyticsLogEvent final : AAnalyticsEvent {
    std::string CategoryName, LogLevel, Message, StackTrace;

    std::string EventName() const override { return "AnalyticsLog"; }
    /// Always the not-implemented error: the framework log carries these records itself.
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<AnalyticsLogEvent> type);
};

/// Marks a field of an analytics payload that must hold something when the payload is written:
/// `FIELD(Cause).With(AnalyticsPropertyRequired{})`.
struct AnalyticsPropertyRequired {};

/// Base of the analytics payloads that travel inside other records. Writing one whose marked text is empty, or whose
/// marked reference or optional holds nothing, fails as the writer's JsonException and writes nothing. Numbers and
/// other values are never checked.
struct AAnalyticsData : SerializableObject {
    static void Describe(TypeBuilder<AAnalyticsData> type);

private:
    void CheckRequiredProperties() const;
};

class IAnalyticsService : public virtual Object {
public:
    virtual bool StandardDataExists() const = 0;
    virtual void SetStandardData(StandardHeaderData header) = 0;
    /// Until there is a header, events are dropped with a warning.
    virtual void SendEvent(Ref<AAnalyticsEvent> event) = 0;
};

}  // namespace Quorvel
