/*
 * Holds the JSON mapper's process-wide state: one settings object, built on first use, and one
 * atomic pair of stringify options. Building the settings installs the two log functions as the
 * mapper's observer, while Stringify works without the settings and reads just the pair.
 */
#include "framework/serialization/general_json/Serializer.h"

#include <algorithm>
#include <atomic>

#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

struct StringifyOptions {
    int CharLimit;
    Quorvel::Formatting Formatting;
};

// Limit and layout share one atomic value, so a Setup on another thread can't give Stringify a
// mixed pair.
constinit std::atomic stringifyOptions{
    StringifyOptions{GeneralJson::SerializationExtensions::StringifyDefaultCharLimit, Formatting::Indented}};

void LogError(const JsonException& error, std::string_view member, std::string_view owner) {
    Log::Error(Format("ERROR: Member: {0}, Path: {1} error: {2}, {3}", member, error.Path, error.Message, owner));
}

void LogWarning(const std::string& message) {
    Log::Warning(message);
}

}  // namespace

void RegisterGeneralJson() {
    SetJsonObserver({LogError, LogWarning});
}

namespace GeneralJson {

SerializerSettings& Serializer::Settings() {
    static SerializerSettings settings = [] {
        RegisterGeneralJson();
        return SerializerSettings();
    }();
    return settings;
}

void Serializer::UpdateSettings(const std::function<void(SerializerSettings&)>& options) {
    options(Settings());
    for (const TypeBinding& binding : Settings().Converters) BindType(*binding.Declared, *binding.Concrete);
}

void SerializationExtensions::Setup(int charLimit, Formatting formatting) {
    stringifyOptions = {charLimit, formatting};
}

std::string SerializationExtensions::Stringify(const TypeInfo& type, const void* value, int charLimit) {
    const JsonValue json = ToJsonValue(type, value);
    if (json.IsNull()) return {};
    const StringifyOptions options = stringifyOptions;
    // The smaller limit wins and a negative one counts as 0: 5000 asked with 2048 set keeps at
    // most 2048.
    return Text::Substring(json.ToString(options.Formatting), 0, std::max(0, std::min(charLimit, options.CharLimit)));
}

}  // namespace GeneralJson
}  // namespace Quorvel
