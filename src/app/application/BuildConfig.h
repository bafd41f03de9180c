// What the game tells about its build and about this run: the build configuration with its server environments, the
// game context that the log and analytics stamp on everything they send, and the helper that turns the player's
// segment into a key suffix. The application object registers the first two as singletons.
#pragma once

#include <optional>

#include "framework/core/ApplicationManager.h"
#include "framework/core/Principal.h"
#include "framework/logging/ILogUserTexts.h"
#include "runtime/Task.h"

namespace Tarnwick {

using namespace Quorvel;

class BuildConfig final : public IBuildConfig {
public:
    /// The storage section of an environment change.
    static constexpr std::string_view STORAGE_KEY = "BuildConfig";
    /// The development and production servers' base addresses, from the settings.
    static std::string STARTERS_DEV();
    static std::string STARTERS_PRO();

    std::string BuildVersion() const override;
    std::string BuildNumber() const override { return "3147"; }
    /// Not offered: asking throws the not-implemented error.
    PlatformType Platform() const override;
    std::string BuildBranch() const override { return "main"; }
    ServerEnvironment Environment() const override { return environment; }
    std::string StartersURI() const { return GetStartersUri(environment); }
    /// Stores the environment in its storage section and quits. Every start begins in Pro again.
    void ChangeEnvironmentAndExit(ServerEnvironment newEnvironment) override;

    /// The development address for Dev, Test and Local, the production one for Pre and Pro. From the settings.
    static std::string GetStartersUri(ServerEnvironment environment);
    static PlatformType GetPlatform() { return PlatformType::Android; }
    static ApplicationFlags GetFlags() { return ApplicationFlags::Android; }
    static ServerEnvironment GetDefaultEnvironment() { return ServerEnvironment::Pro; }
    static ServerEnvironment GetLoadedEnvironment() { return environment; }
    static std::vector<std::string> GetTraceSections() { return {"payments"}; }

private:
    static Task<> SaveAndQuit(ServerEnvironment newEnvironment);

    static inline ServerEnvironment environment = ServerEnvironment::Pro;
};

class GameContext final : public IGameContext, public ILogUserTexts {
public:
    GameContext();

    std::string GameKey() const override { return gameKey; }
    std::string Language() const override { return {}; }
    std::string Stage() const override { return {}; }
    std::string Segment() const override { return segment.value_or(""); }
    PlatformType Platform() const override { return PlatformType::Android; }
    int64_t UserId() const override { return userId; }
    std::string Vendor() const override { return vendor; }
    std::string SessionId() const override { return sessionId; }
    std::string SessionShortId() const override { return sessionId; }
    std::string Country() const override { return country.value_or(""); }
    std::string ClientVersion() const override { return version; }
    std::string ToString(bool /*isNotTraceOrDebug*/) const override { return {}; }
    std::string IpAddress() const { return {}; }
    /// Copied from the fields, with no text made between: the battle's pause lines carry them in a battle frame.
    void CopyLogTexts(std::string& vendorText, std::string& session, std::string& countryText,
                      std::string& clientVersion) const override {
        vendorText.assign(vendor);
        session.assign(sessionId);
        countryText.assign(country ? std::string_view(*country) : std::string_view());
        clientVersion.assign(version);
    }

    /// Absent and empty differ: a segment that the server has not settled is absent.
    const std::optional<std::string>& SegmentValue() const { return segment; }
    const std::optional<std::string>& SegmentExperiment() const { return segmentExperiment; }

    void SetSession(std::string value) { sessionId = std::move(value); }
    void SetUserID(int64_t value) { userId = value; }
    void SetVendor(std::string value) { vendor = std::move(value); }
    /// Stored in upper case; none stays none.
    void SetCountry(std::optional<std::string> value);
    void SetSegment(std::optional<std::string> value, std::optional<std::string> experiment) override;

private:
    int64_t userId = 0;
    std::string vendor;
    std::optional<std::string> country;
    std::optional<std::string> segment;
    std::string sessionId;
    std::string gameKey;
    std::string version;
    std::optional<std::string> segmentExperiment;
};

namespace GameContextHelper {
/// "_" and the segment, or "" for a segment that is missing or blank.
std::string GetUnderlinedSegmentOrEmpty(const IGameContext& context);
}  // namespace GameContextHelper

}  // namespace Tarnwick
