// The typed events that features report, the table row that each flattens into, and the service that takes them.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/Object.h"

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

struct AAnalyticsEvent : virtual Object {
    int32_t SchemaVersion = 0;
    // Stamped by the service when the event is sent.
    std::string DeviceId, UserId, SessionId, ClientVersion;
    DateTime UtcTime;

    virtual std::string EventName() const = 0;
    virtual AnalyticsTableEvent ToTableEvent() const = 0;
};

struct StandardHeaderData {
    std::string ClientVersion, DeviceId, UserId, SessionId;
};

/// How long the start took until the game could be played.
struct GameStartedEvent final : AAnalyticsEvent {
    GameStartedEvent(int64_t duration, int32_t playerLevel, Ref<Object> data)
        : Duration(duration), PlayerLevel(playerLevel), Data(std::move(data)) {}

    int64_t Duration = 0;  // Milliseconds.
    int32_t PlayerLevel = 0;
    Ref<Object> Data;

    std::string EventName() const override { return "GameStarted"; }
    AnalyticsTableEvent ToTableEvent() const override;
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
};

class IAnalyticsService : public virtual Object {
public:
    virtual bool StandardDataExists() const = 0;
    virtual void SetStandardData(StandardHeaderData header) = 0;
    /// Until there is a header, events are dropped with a warning.
    virtual void SendEvent(Ref<AAnalyticsEvent> event) = 0;
};

}  // namespace Quorvel
