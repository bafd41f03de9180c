// The game's analytics hub: typed operations for the game's events. Each writes a debug line that names the event and
// lists its parameters, and most hand one record to the framework's analytics log, which uploads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IManager.h"
#include "game/analytics/BattleAnalyticsEvents.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/JsonValue.h"
#include "runtime/Object.h"
#include "runtime/Task.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

using namespace Quorvel;

enum class RemoteConfigState : int32_t { Uninitialized, Initialized, Unavailable };
ENUM_NAMES(RemoteConfigState, Uninitialized, Initialized, Unavailable);

enum class ScreenType : int32_t { Screen, Popup };
ENUM_NAMES(ScreenType, Screen, Popup);
enum class ScreenCategory : int32_t {
    System,
    Network,
    Shop,
    Gear,
    Main,
    Upgrade,
    Battle,
    UiInformation,
    Internet,
    Inbox,
    Runes,
    BattlePass,
    Idle,
    LiveOpsEvent,
    Artifacts,
    BaseBuilding
};
ENUM_NAMES(ScreenCategory, System, Network, Shop, Gear, Main, Upgrade, Battle, UiInformation, Internet, Inbox, Runes,
           BattlePass, Idle, LiveOpsEvent, Artifacts, BaseBuilding);
enum class InteractionType : int32_t { Load, Click, Scroll, Swap, Zoom };
ENUM_NAMES(InteractionType, Load, Click, Scroll, Swap, Zoom);
enum class InteractionObject : int32_t { Screen, Popup, Video, Cancel_Button };
ENUM_NAMES(InteractionObject, Screen, Popup, Video, Cancel_Button);
enum class PopupTrigger : int32_t { See, Close, Cta };
ENUM_NAMES(PopupTrigger, See, Close, Cta);
enum class PopupType : int32_t { Offer };
ENUM_NAMES(PopupType, Offer);
enum class PopupPlacement : int32_t { MainScreen, Battle };
ENUM_NAMES(PopupPlacement, MainScreen, Battle);
enum class PopupCallToAction : int32_t { Ad, Purchase };
ENUM_NAMES(PopupCallToAction, Ad, Purchase);

enum class PushNotificationEventAction : int32_t { Sent, Received, Undelivered, Token_Received, Click, Error };
ENUM_NAMES(PushNotificationEventAction, Sent, Received, Undelivered, Token_Received, Click, Error);

/// How an advertisement's showing ended, or that it began.
enum class AdWatchState : int32_t { Start, Skipped, Completed, FailedToShow };
ENUM_NAMES(AdWatchState, Start, Skipped, Completed, FailedToShow);

/// One report of an advertisement's showing: its placement, what the mediation told of it, and where in the game.
struct AdImpression {
    int64_t AdActivityDefinitionId = 0;
    /// Empty when there is nothing.
    std::string AdData;
    AdWatchState State = AdWatchState::Start;
    /// Whole seconds of game time from the start.
    int32_t DurationSeconds = 0;
    std::string ReferenceType;
    std::string ReferenceSubType;
    std::string GameContext;
    std::string Error;
};

/// What the loading flow knows of the player once signed in.
struct AnalyticsUserParams {
    std::string AdjustId;  // Carried, never reported.
    DateTime InstallDay;
    std::string MediaSource;
    int32_t DaysSinceInstall = 0;
    int32_t DaysPlayed = 0;
    int32_t MaxLevelCompleted = 0;
    int32_t PlayerLevel = 0;
};

/// The hub's road for typed package events: it stamps them with its header and posts their table rows.
class AnalyticsServiceWrapper final : public IAnalyticsService {
public:
    /// No analytics-service object stands behind the wrapper.
    bool StandardDataExists() const override { return false; }
    void SetStandardData(StandardHeaderData value) override { header = std::move(value); }
    void SendEvent(Ref<AAnalyticsEvent> event) override;

    const std::optional<StandardHeaderData>& Header() const { return header; }

private:
    std::optional<StandardHeaderData> header;
};

class AnalyticsLoadingTimeTracker;
class CloudServicesIntegration;

class IAnalyticsHubManager : public virtual Object {
public:
    /// Replaces the loading-time tracker with a new one.
    virtual void InitLoadingTimeTracker() = 0;
    virtual Ref<AnalyticsLoadingTimeTracker> LoadingTimesTracker() const = 0;
    virtual bool FirstStart() const = 0;
    virtual void SetFirstStart(bool value) = 0;
    /// Never throws: a failure is logged and the loading flow goes on.
    virtual void InitUserSpecificAnalytics(AnalyticsUserParams userParams) = 0;
    /// Unavailable until the hub is initialised.
    virtual Tarnwick::RemoteConfigState RemoteConfigState() const = 0;
    virtual void LogUserLevelUp(int32_t level) = 0;
    virtual void LogAppUserInstall() = 0;
    /// One step of a tutorial, as "ftue_flow" and as the action "FTUE." and the step's name.
    virtual void LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) = 0;

    virtual void LogGameStart(const StageInfo& stageInfo) = 0;
    virtual void LogGameAction(const StageInfo& stageInfo, const WaveInfo& waveInfo, std::string action,
                               std::string item) = 0;
    virtual void LogWaveMilestone(const StageInfo& stageInfo, const WaveInfo& waveInfo,
                                  const GoldRushInfo& goldRushInfo) = 0;
    virtual void LogBattleRevive(const StageInfo& stageInfo, const WaveInfo& waveInfo, bool withAd,
                                 int32_t withGems) = 0;
    virtual void LogWaveHeal(const StageInfo& stageInfo, const WaveInfo& waveInfo) = 0;
    virtual void LogGameEnd(const StageInfo& stageInfo, const WaveInfo& waveInfo, const StageEndStats& stageEndStats,
                            const GoldRushInfo& goldRushInfo, int32_t totalTimePlayed, bool success,
                            float completionRate) = 0;

    virtual void LogEnergySpent(int32_t amount, std::string cause) = 0;
    virtual void LogEnergyRefill(int32_t amount, std::string cause) = 0;
    virtual void LogIdleClaim(float timeElapsed) = 0;
    virtual void LogIdleQuickEarning(std::string cause) = 0;

    /// An advertisement that starts showing, or how its showing ended, as "ad_impression".
    virtual void LogAdImpression(const AdImpression& impression) = 0;
    /// A notification planned, received or tapped, as "push_notification" with the action's name in lower case.
    virtual void LogPushNotificationAction(PushNotificationEventAction action) = 0;
    /// How the player answered the game's own question and the system's, as "push_notification_popup".
    virtual void LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) = 0;

    /// Numbers every interface event of the process, from 1.
    virtual void LogUIEvent(std::string screenID, std::string screenName, ScreenType screenType,
                            ScreenCategory screenCategory, InteractionType interactionType,
                            InteractionObject interactionObject, std::string screenContent = {},
                            std::string previousScreen = {}, std::string previousScreenID = {},
                            std::string flowName = {}, std::optional<int32_t> flowOrder = std::nullopt) = 0;
    virtual void LogPopup(std::string popupName, PopupTrigger popupTrigger, PopupType popupType,
                          std::optional<PopupPlacement> placement, PopupCallToAction popupCta, std::string skuAdID,
                          std::string gameContext) = 0;
    virtual void LogEnteringCheatDebugMenu() = 0;
    virtual void LogQvAnalyticsEvent(Ref<AAnalyticsEvent> event) = 0;
    /// Ends when the remote configuration's data variant is chosen.
    virtual Task<> SetDataVariant() = 0;
    /// The A/B variants that the remote configuration assigned.
    virtual std::vector<std::string> GetVariants() const = 0;
    /// The common road: the debug line and, when given, the record.
    virtual void LogEvent(std::string eventName, std::optional<JsonValue> arguments = std::nullopt,
                          Ref<AnalyticsEvent> analyticsEvent = nullptr) = 0;
    virtual void LogAbToggle(std::string abTestName, std::string experimentId, std::string description,
                             std::string variantValue, std::string startDate) = 0;

    /// A screen that opens, named by its class.
    template <class TSource>
    void LogUIScreen(const TSource& source, std::string name, ScreenCategory category,
                     InteractionType interactionType = InteractionType::Load) {
        LogUIEvent(TypeName(source), std::move(name), ScreenType::Screen, category, interactionType,
                   InteractionObject::Screen);
    }
    template <class TSource>
    void LogUIPopup(const TSource& source, std::string name, ScreenCategory category,
                    InteractionType interactionType = InteractionType::Load) {
        LogUIEvent(TypeName(source), std::move(name), ScreenType::Popup, category, interactionType,
                   InteractionObject::Popup);
    }

private:
    /// The class name without its namespaces.
    static std::string TypeName(const Object& source);
};

class AnalyticsHubManager : public IAnalyticsHubManager, public virtual IManager {
public:
    AnalyticsHubManager();

    /// Starts the cloud services and registers the hub. A second call only warns.
    Task<> Initialize() override;

    void InitLoadingTimeTracker() override;
    Ref<AnalyticsLoadingTimeTracker> LoadingTimesTracker() const override { return loadingTimesTracker; }
    bool FirstStart() const override { return firstStart; }
    void SetFirstStart(bool value) override { firstStart = value; }
    void InitUserSpecificAnalytics(AnalyticsUserParams userParams) override;
    Tarnwick::RemoteConfigState RemoteConfigState() const override;
    void LogUserLevelUp(int32_t level) override;
    void LogAppUserInstall() override;
    void LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) override;

    void LogGameStart(const StageInfo& stageInfo) override;
    void LogGameAction(const StageInfo& stageInfo, const WaveInfo& waveInfo, std::string action,
                       std::string item) override;
    void LogWaveMilestone(const StageInfo& stageInfo, const WaveInfo& waveInfo,
                          const GoldRushInfo& goldRushInfo) override;
    void LogBattleRevive(const StageInfo& stageInfo, const WaveInfo& waveInfo, bool withAd, int32_t withGems) override;
    void LogWaveHeal(const StageInfo& stageInfo, const WaveInfo& waveInfo) override;
    void LogGameEnd(const StageInfo& stageInfo, const WaveInfo& waveInfo, const StageEndStats& stageEndStats,
                    const GoldRushInfo& goldRushInfo, int32_t totalTimePlayed, bool success,
                    float completionRate) override;

    void LogEnergySpent(int32_t amount, std::string cause) override;
    void LogEnergyRefill(int32_t amount, std::string cause) override;
    void LogIdleClaim(float timeElapsed) override;
    void LogIdleQuickEarning(std::string cause) override;

    void LogAdImpression(const AdImpression& impression) override;
    void LogPushNotificationAction(PushNotificationEventAction action) override;
    void LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) override;

    void LogUIEvent(std::string screenID, std::string screenName, ScreenType screenType, ScreenCategory screenCategory,
                    InteractionType interactionType, InteractionObject interactionObject,
                    std::string screenContent = {}, std::string previousScreen = {}, std::string previousScreenID = {},
                    std::string flowName = {}, std::optional<int32_t> flowOrder = std::nullopt) override;
    void LogPopup(std::string popupName, PopupTrigger popupTrigger, PopupType popupType,
                  std::optional<PopupPlacement> placement, PopupCallToAction popupCta, std::string skuAdID,
                  std::string gameContext) override;
    void LogEnteringCheatDebugMenu() override;
    void LogQvAnalyticsEvent(Ref<AAnalyticsEvent> event) override;
    Task<> SetDataVariant() override;
    std::vector<std::string> GetVariants() const override;
    void LogEvent(std::string eventName, std::optional<JsonValue> arguments = std::nullopt,
                  Ref<AnalyticsEvent> analyticsEvent = nullptr) override;
    void LogAbToggle(std::string abTestName, std::string experimentId, std::string description,
                     std::string variantValue, std::string startDate) override;

    /// Called by the loading-time tracker when the loading ends.
    void LogGameStarted(TimeSpan totalLoadingTime, JsonValue arguments);
    void UpdatePlayerLevel(int32_t playerLevel);
    /// "3-5. Name".
    static std::string FormatStageName(const StageInfo& stageInfo);

    // Builders that nothing calls yet.
    void LogPlayerStatueUpgrade(int32_t statueLevel);
    void PermissionResult(std::optional<bool> customResult, std::optional<bool> nativeResult, std::string placement);

    /// The remote-configuration service's name, which A/B-test records are named after.
    static constexpr std::string_view RemoteConfigServiceName = "RemoteConfig";

    const AnalyticsServiceWrapper& Wrapper() const { return *wrapper; }
    const JsonValue& UserProperties() const { return userProperties; }
    const std::optional<AnalyticsUserParams>& UserParams() const { return userParams; }
    /// While set, no revenue is reported to the attribution service.
    bool sandbox = false;

private:
    /// Tells the platform services and the header who the player is, once the user is known.
    Task<> IdentifyUser();

    Ref<AnalyticsLoadingTimeTracker> loadingTimesTracker;
    bool firstStart = false;
    Ref<CloudServicesIntegration> cloudServices;
    Ref<AnalyticsServiceWrapper> wrapper;
    JsonValue userProperties;
    bool initializedManager = false;
    std::optional<AnalyticsUserParams> userParams;
    static inline int32_t uiIndexIncrement = 0;
};

}  // namespace Tarnwick
