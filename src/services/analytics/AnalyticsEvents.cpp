/*
 * Collects facts about the device and the start, and flattens typed events into the generic cells
 * of an AnalyticsTableEvent. AnalyticsDeviceInfo gathers the facts in its constructor,
 * FromDeviceInfo copies them into a GameStartupEvent, and ToTableEvent spreads an event over the
 * numbered cells. What a cell such as V1 means therefore depends on the row's category and action.
 * The Describe methods list the fields for serialization, and for AAnalyticsData they also hook in
 * the check for required fields.
 */
#include "services/analytics/AnalyticsEvents.h"

#include <cmath>
#include <fstream>

#include "framework/serialization/CustomTable.h"
#include "platform/device/Device.h"
#include "platform/render/gpu/Context.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

namespace {

/// Halves to even; a value beyond 32 bits is the overflow error.
int32_t RoundToInt32(double value) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test is written as
    // a negation so that NaN, for which both comparisons are false, throws as well instead of
    // reaching the cast.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) throw OverflowException("The value does not fit 32 bits.");
    return static_cast<int32_t>(rounded);
}

/// A line of /proc/cpuinfo, such as "model name", without its key; empty where there is none.
std::string CpuInfo(std::string_view key) {
    std::ifstream file("/proc/cpuinfo");
    for (std::string line; std::getline(file, line);) {
        // Only the start of the line is compared, and the first match with a colon wins. On a
        // machine with several processors, which repeats its keys for each, that is the first
        // processor's value.
        if (!line.starts_with(key)) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos) return Text::Trim(line.substr(colon + 1));
    }
    return {};
}

TimeSpan LocalOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff includes daylight saving time, so an hour is taken off while that is in force.
    // Central Europe in summer gives 7200 - 3600 = 3600 seconds, the same as in winter, so the
    // reported zone does not move with the season.
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff - (local.tm_isdst > 0 ? 3600 : 0)));
}

}  // namespace

void AAnalyticsEvent::Describe(TypeBuilder<AAnalyticsEvent> type) {
    type.Fields(FIELD(SchemaVersion), FIELD(DeviceId), FIELD(UserId), FIELD(SessionId), FIELD(ClientVersion),
                FIELD(UtcTime));
}

void AAnalyticsData::Describe(TypeBuilder<AAnalyticsData> type) {
    // The check runs as a hook before each write, so an incomplete payload is stopped by its
    // exception before its fields are written.
    type.BeforeWrite<&AAnalyticsData::CheckRequiredProperties>();
}

// Walks the described fields by reflection and throws for the first marked one that holds nothing.
// An optional counts as missing when it is empty, and an optional text also when it holds a text
// of length zero. Fields of other kinds pass, so a marked number of 0 is accepted.
void AAnalyticsData::CheckRequiredProperties() const {
    const TypeInfo& type = TypeOf(*this);
    const void* self = AddressOf(*this);
    for (const FieldInfo& field : type.Fields()) {
        if (!field.Attribute<AnalyticsPropertyRequired>()) continue;
        const TypeInfo& fieldType = *field.Type;
        const bool optional = fieldType.Kind() == TypeKind::Optional;
        const bool isText = (optional ? fieldType.Element() : fieldType).Kind() == TypeKind::String;
        bool missing = false;
        field.Read(self, [&](const void* value) {
            if (optional) {
                if (fieldType.Count(value) == 0) {
                    missing = true;
                    return;
                }
                // From here on the value is what the optional holds, so the text test below works
                // for plain and optional strings alike.
                value = fieldType.At(value, 0);
            }
            if (isText) missing = static_cast<const std::string*>(value)->empty();
            if (fieldType.Kind() == TypeKind::Reference) missing = fieldType.GetObject(value) == nullptr;
        });
        if (!missing) continue;
        const std::string prefix = "Analytic Data type " + type.Name();
        throw InvalidDataException(isText
                                       ? prefix + "'s string property " + std::string(field.Name) + " can't be empty."
                                       : prefix + "'s property " + std::string(field.Name) + " can't be null.");
    }
}

void GameStartedEvent::Describe(TypeBuilder<GameStartedEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(Duration), FIELD(PlayerLevel), FIELD(Data));
}

// The memory size is divided down to megabytes before it is narrowed to 32 bits: 8 GiB is
// 8589934592 bytes, too large for int32_t, but becomes 8192.
AnalyticsDeviceInfo::AnalyticsDeviceInfo()
    : OS(Device::OperatingSystem()),
      DeviceId(Device::UniqueId()),
      DeviceModel(Device::Model()),
      GPUName(Gpu::RendererName()),
      // The context is OpenGL ES 3.0, whose shaders are of level 30.
      ShaderLevel(Gpu::HasContext() ? 30 : 0),
      CPUType(CpuInfo("model name")),
      CPUCount(Device::ProcessorCount()),
      MemoryMb(static_cast<int32_t>(Device::MemoryBytes() / (1024 * 1024))),
      Language(Device::Language()),
      Timezone(FormatTimezone(LocalOffset())),
      GraphicsDeviceType("OpenGLES3") {
    // The frequency is text with a fraction, and the cast drops it: "2592.750" gives 2592. Without
    // such a line the field keeps its 0.
    const std::string mhz = CpuInfo("cpu MHz");
    if (!mhz.empty()) CPUFrequency = static_cast<int32_t>(std::atof(mhz.c_str()));
}

std::string AnalyticsDeviceInfo::FormatTimezone(TimeSpan offset) {
    const int64_t minutes = static_cast<int64_t>(offset.TotalMinutes());
    // The sign is taken off before the division, because hours and remainder would otherwise both
    // carry it, and an offset under an hour would lose it from the hours. For -210 minutes, whole
    // is 210, which gives 3 and 30 and so "-03:30"; -30 gives "-00:30".
    const int64_t whole = minutes < 0 ? -minutes : minutes;
    return Format("{0}{1:D2}:{2:D2}", minutes < 0 ? "-" : "+", whole / 60, whole % 60);
}

namespace {

/// A row of the start-up's category, of the session that it happened in.
AnalyticsTableEvent StartupRow(const std::string& session, std::string action) {
    // Cells not named here keep their defaults, among them ClientTime, which is the moment at
    // which the row is built.
    return {.Category = "Startup", .Session = session, .Action = std::move(action)};
}

}  // namespace

AnalyticsTableEvent GameStartedEvent::ToTableEvent() const {
    auto row = StartupRow(SessionId, "GameStarted");
    // V1 holds milliseconds and V4 the level; V2 and V3 stay 0.
    row.V1 = Duration;
    row.V4 = PlayerLevel;
    row.Data = Data;
    row.Version = 1;
    return row;
}

AnalyticsTableEvent GameStartupEvent::ToTableEvent() const {
    JsonValue facts = JsonValue::NewObject();
    facts.Set("Language", Language);
    facts.Set("Timezone", Timezone);
    facts.Set("GraphicsDeviceType", GraphicsDeviceType);
    auto row = StartupRow(SessionId, "GameStartup");
    row.V2 = CPUFrequency;
    row.V3 = CPUCount;
    row.V4 = MemoryMb;
    row.S1 = DeviceModel;
    row.S2 = GPUName;
    row.S3 = OS;
    // The three facts without a cell of their own go through JSON text into a table, which Data
    // can hold as an object.
    row.Data = CustomTable::Parse(facts.ToString());
    return row;
}

// The user, session and client version are left empty here, since the service stamps them on
// sending. A row made before that has no session.
Ref<GameStartupEvent> GameStartupEvent::FromDeviceInfo(const AnalyticsDeviceInfo& info) {
    auto event = Make<GameStartupEvent>();
    event->OS = info.OS;
    event->DeviceModel = info.DeviceModel;
    event->GPUName = info.GPUName;
    event->GPUMemoryMb = info.GPUMemoryMb;
    event->ShaderLevel = info.ShaderLevel;
    event->CPUType = info.CPUType;
    event->CPUCount = info.CPUCount;
    event->CPUFrequency = info.CPUFrequency;
    event->MemoryMb = info.MemoryMb;
    event->Language = info.Language;
    event->Timezone = info.Timezone;
    event->GraphicsDeviceType = info.GraphicsDeviceType;
    event->DeviceId = info.DeviceId;
    return event;
}

void GameStartupEvent::Describe(TypeBuilder<GameStartupEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(OS), FIELD(DeviceModel), FIELD(GPUName), FIELD(GPUMemoryMb),
                                        FIELD(ShaderLevel), FIELD(CPUType), FIELD(CPUCount), FIELD(CPUFrequency),
                                        FIELD(MemoryMb), FIELD(Language), FIELD(Timezone), FIELD(GraphicsDeviceType));
}

// The two numbers have different units: V1 is the run time in seconds, V2 the threshold in
// minutes. A run time of 300.4 and a threshold of 5 give 300 and 5.
AnalyticsTableEvent RetentionThresholdEvent::ToTableEvent() const {
    return {.Category = "Retention",
            .Session = SessionId,
            .Action = "RetentionTreshold",
            .V1 = RoundToInt32(RunTime),
            .V2 = RoundToInt32(ThresholdMinutes)};
}

void RetentionThresholdEvent::Describe(TypeBuilder<RetentionThresholdEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(ThresholdMinutes), FIELD(RunTime));
}

AnalyticsTableEvent AnalyticsLogEvent::ToTableEvent() const {
    throw NotImplementedException(
        "Explicitly disabled integration/sending to new analytics, as this will instead be sent directly to Log.XXX");
}

void AnalyticsLogEvent::Describe(TypeBuilder<AnalyticsLogEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(CategoryName), FIELD(LogLevel), FIELD(Message), FIELD(StackTrace));
}

}  // namespace Quorvel
