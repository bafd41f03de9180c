#include "services/configurations/ModuleStageRecords.h"

#include "framework/texts/StringExtensions.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {
int32_t ModuleStageID::CalculateHash(const std::string& key, const std::string& stage) {
    if (key.empty() && stage.empty()) return 0;
    return StringExtensions::ToHashCode(key + stage, true);
}

std::string ModuleStageID::ToString() const {
    return Format("{0}-{1}:{2}", key, stage, id);
}

void ModuleStageID::Describe(TypeBuilder<ModuleStageID> type) {
    type.Fields(FIELD(id), FIELD(key), FIELD(stage));
}

void ModuleStageConfig::Describe(TypeBuilder<ModuleStageConfig> type) {
    type.Fields(FIELD(id), FIELD(key), FIELD(version),
                FIELD(value).Convert(
                    // The raw value travels as the JSON it holds; a missing or null member is no value.
                    [](const Unknown& raw) { return raw.IsEmpty() ? JsonValue() : JsonValue::Parse(*raw.Value()); },
                    [](const JsonValue& json) { return json.IsNull() ? Unknown() : Unknown(json.ToString()); }),
                FIELD(flags).NotInJson());
}

void ModuleStageSegmentConfig::Describe(TypeBuilder<ModuleStageSegmentConfig> type) {
    type.Base<ModuleStageConfig>().Fields(FIELD(segment));
}

void ModuleStageDescriptor::Describe(TypeBuilder<ModuleStageDescriptor> type) {
    type.Fields(FIELD(id), FIELD(created), FIELD(version), FIELD(accessed).NotInJson());
}

void ModuleStageKeyVersion::Describe(TypeBuilder<ModuleStageKeyVersion> type) {
    type.Fields(FIELD(id), FIELD(key), FIELD(version));
}

ConfigurationChangedMessage::ConfigurationChangedMessage(int32_t msId, const std::string& key, const std::string& stage,
                                                         const std::optional<std::string>& segment, int32_t version,
                                                         const std::optional<std::vector<std::string>>& keys) {
    Add("msId", msId);
    Add("key", key);
    Add("stage", stage);
    Add("segment", segment);
    Add("version", version);
    Add("keys", nullptr);
    SetConfigKeys(keys);
}

ConfigurationChangedMessage::ConfigurationChangedMessage(const CustomTable& data) {
    for (const auto& [key, value] : data) Add(key, value);
}

int32_t ConfigurationChangedMessage::MsId() const {
    return GetInt32("msId");
}

int32_t ConfigurationChangedMessage::Version() const {
    return GetInt32("version");
}

std::optional<std::string> ConfigurationChangedMessage::Key() const {
    const auto* value = TryGetValue("key");
    return value && !value->IsNull() ? std::optional(value->AsString()) : std::nullopt;
}

std::optional<std::string> ConfigurationChangedMessage::Stage() const {
    const auto* value = TryGetValue("stage");
    return value && !value->IsNull() ? std::optional(value->AsString()) : std::nullopt;
}

std::optional<std::string> ConfigurationChangedMessage::Segment() const {
    const auto* value = TryGetValue("segment");
    return value && !value->IsNull() ? std::optional(value->AsString()) : std::nullopt;
}

std::optional<std::vector<std::string>> ConfigurationChangedMessage::ConfigKeys() const {
    const auto list = GetList("keys");
    if (!list) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& item : list->Items) keys.push_back(item.ToString());
    return keys;
}

void ConfigurationChangedMessage::SetConfigKeys(const std::optional<std::vector<std::string>>& keys) {
    if (!keys) {
        Add("keys", nullptr);
        return;
    }
    const auto list = Make<CustomList>();
    for (const auto& key : *keys) list->Items.emplace_back(key);
    Add("keys", list);
}

}  // namespace Quorvel
