/*
 * Picks the server address for an environment, carries out a change of environment, and stores the
 * country and segment of the game context. A change runs as one coroutine: it sets the environment
 * shared by all BuildConfig objects, waits for the save, and only then asks the frame loop to
 * quit.
 */
#include "app/application/BuildConfig.h"

#include "engine/io/Storage.h"
#include "platform/device/Device.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"

namespace Tarnwick {

std::string BuildConfig::BuildVersion() const {
    return std::string(Device::AppVersion);
}

PlatformType BuildConfig::Platform() const {
    throw NotImplementedException("BuildConfig::Platform");
}

std::string BuildConfig::STARTERS_DEV() {
    return Settings::Get("app.starters_dev_address");
}

std::string BuildConfig::STARTERS_PRO() {
    return Settings::Get("app.starters_pro_address");
}

std::string BuildConfig::GetStartersUri(ServerEnvironment environment) {
    switch (environment) {
        case ServerEnvironment::Dev:
        case ServerEnvironment::Test:
        case ServerEnvironment::Local: return STARTERS_DEV();
        case ServerEnvironment::Pre:
        case ServerEnvironment::Pro: return STARTERS_PRO();
    }
    // Reached by a value that no case names. With no default label, a compiler can warn of a new
    // enumerator left out.
    throw ArgumentOutOfRangeException("environment", Format("{0}", static_cast<int32_t>(environment)));
}

void BuildConfig::ChangeEnvironmentAndExit(ServerEnvironment newEnvironment) {
    SaveAndQuit(newEnvironment).Forget();
}

Task<> BuildConfig::SaveAndQuit(ServerEnvironment newEnvironment) {
    environment = newEnvironment;
    const auto storage = Make<Storage>(Device::DataFolder());
    // Awaited, so the quit can't overtake the save; if the save throws, no quit is requested.
    co_await storage->SaveAsync(std::string(STORAGE_KEY), ToText(static_cast<int32_t>(newEnvironment)));
    FrameLoop::RequestQuit();
}

GameContext::GameContext()
    : vendor(Device::UniqueId()), gameKey(std::string(Device::AppId)), version(std::string(Device::AppVersion)) {}

void GameContext::SetCountry(std::optional<std::string> value) {
    country = value ? std::optional(Text::ToUpper(*value)) : std::nullopt;
}

void GameContext::SetSegment(std::optional<std::string> value, std::optional<std::string> experiment) {
    segment = std::move(value);
    segmentExperiment = std::move(experiment);
}

std::string GameContextHelper::GetUnderlinedSegmentOrEmpty(const IGameContext& context) {
    // GameContext returns an absent segment as "", so absent and blank end alike here: "b" gives
    // "_b", "" gives "".
    const std::string segment = context.Segment();
    return Text::IsBlank(segment) ? std::string() : "_" + segment;
}

}  // namespace Tarnwick
