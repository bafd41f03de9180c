#include "services/analytics/AnalyticsEvents.h"

#include "framework/serialization/CustomTable.h"
#include "runtime/JsonValue.h"

namespace Quorvel {

AnalyticsTableEvent GameStartedEvent::ToTableEvent() const {
    return {
        .Category = "Startup", .Action = "GameStarted", .V1 = Duration, .V4 = PlayerLevel, .Data = Data, .Version = 1};
}

AnalyticsTableEvent GameStartupEvent::ToTableEvent() const {
    JsonValue facts = JsonValue::NewObject();
    facts.Set("Language", Language);
    facts.Set("Timezone", Timezone);
    facts.Set("GraphicsDeviceType", GraphicsDeviceType);
    return {.Category = "Startup",
            .Action = "GameStartup",
            .V2 = CPUFrequency,
            .V3 = CPUCount,
            .V4 = MemoryMb,
            .S1 = DeviceModel,
            .S2 = GPUName,
            .S3 = OS,
            .Data = CustomTable::Parse(facts.ToString())};
}

}  // namespace Quorvel
