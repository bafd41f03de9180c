// The game's analytics hub: typed operations for the game's events. Each writes a debug line that names the event and
// lists its parameters, and most hand one record to the framework's analytics log, which uploads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "communication/client/accounts/AccountMessages.h"
#include "data/version_contents/Selection.h"
#include "framework/core/IManager.h"
#include "game/analytics/BattleAnalyticsEvents.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "platform/scene/Behaviour.h"
#include "platform/services/PlatformServices.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Guid.h"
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
class IStoreItemModel;
struct AdActivity;
using IAdActivity = AdActivity;
struct ArtifactDefinition;
using IArtifactDefinition = ArtifactDefinition;
struct CurrencyTransactionContextData;
struct GearItem;
using IGearItem = GearItem;
struct GraveBonusDefinition;
using IGraveBonusDefinition = GraveBonusDefinition;
struct LibraryRecord;
using ILibraryRecord = LibraryRecord;
struct RuneDefinition;
using IRuneDefinition = RuneDefinition;

/// The grave-tree bonuses of one upgrade, each with its count.
using GraveBonusList = std::vector<std::pair<Selection<IGraveBonusDefinition>, int32_t>>;

class IAnalyticsHubManager : public virtual Object {
public:
    /// Replaces the loading-time tracker with a new one.
    virtual void InitLoadingTimeTracker() = 0;
    virtual Ref<AnalyticsLoadingTimeTracker> LoadingTimesTracker() const = 0;
    virtual bool FirstStart() const = 0;
    virtual void SetFirstStart(bool value) = 0;
    /// Never throws: a failure is logged and the loading flow goes on.
    virtual void InitUserSpecificAnalytics(AnalyticsUserParams userParams) = 0;
    /// How a platform sign-in ended.
    virtual void LogLoginResult(bool platformLogin, std::string result, std::optional<std::string> platformID,
                                std::optional<std::string> errorMessage) = 0;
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
    /// A purchase for real money; its revenue goes to the attribution service too.
    virtual void LogShopIAPPurchase(const Ref<IStoreItemModel>& evtStoreItemModel, std::string orderTransactionId,
                                    Guid transactionId) = 0;
    /// A purchase for game currency, or for watching an advertisement.
    virtual void LogShopPurchase(const Ref<IStoreItemModel>& evtStoreItemModel, bool watchedAd, Guid transactionId) = 0;
    virtual void LogIdleClaim(float timeElapsed) = 0;
    virtual void LogIdleQuickEarning(std::string cause) = 0;
    virtual void LogGearSlotLevelUp(ItemSlot slot, int32_t level) = 0;
    /// Gear that was gained, spent, equipped or taken off; also reported as a game transaction item.
    virtual void LogGearChange(const Ref<IGearItem>& gearItem, int32_t change, GearChangeCause changeCause,
                               GearChangeType changeType, Guid transactionId) = 0;
    virtual void LogRuneChange(const Ref<IRuneDefinition>& runeItem, ItemTier tier, int32_t change,
                               GearChangeCause changeCause, GearChangeType changeType, Guid transactionId) = 0;
    virtual void LogArtifactLevelUp(const Ref<IArtifactDefinition>& definition, int32_t stars) = 0;

    /// An advertisement that starts showing, or how its showing ended, as "ad_watched". Without an activity it only
    /// logs an error.
    virtual void LogAdImpression(const Ref<IAdActivity>& activity, std::optional<Platform::AdInfo> adInfoObject,
                                 AdWatchState adWatchState, int32_t duration, const AdGameContext& adContext,
                                 std::optional<Platform::ServiceError> errorInfo = std::nullopt) = 0;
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
    /// One event for each bonus of the list.
    virtual void LogGraveTreeUpgrade(const GraveBonusList& bonusList, int32_t goldCost, int32_t gemCost) = 0;
    virtual void LogPopup(std::string popupName, PopupTrigger popupTrigger, PopupType popupType,
                          std::optional<PopupPlacement> placement, PopupCallToAction popupCta, std::string skuAdID,
                          std::string gameContext) = 0;
    /// "gti": an item that a transaction moved. The optional ones are left out when empty; the record, if any, goes
    /// as it is.
    virtual void LogGameTransactionItem(std::string referenceType, std::string itemId, std::string itemName,
                                        std::string itemCategory, int32_t itemQuantity, std::string transactionId,
                                        std::string transactionType, std::string transactionSubType,
                                        std::string referenceSubtype = {}, std::string referenceContext = {},
                                        std::string itemRarity = {}, std::optional<int32_t> itemBalance = std::nullopt,
                                        Ref<AnalyticsEvent> optionalEvent = nullptr) = 0;
    virtual void LogLibraryReward(const Ref<ILibraryRecord>& libraryRecord, std::string currencyName,
                                  int32_t currencyChange, int32_t currencyTotal, std::string currencyCategory) = 0;
    // The account events carry the request as JSON, but never a login token.
    virtual void LogAccountUpgraded(const AccountUpgradeRequest& request, AccountUpgradeResult result,
                                    const std::optional<AccountLoginInfo>& newLoginInfo) = 0;
    virtual void LogAccountCreated(const AccountCreateGuestRequest& request, AccountCreateResult result,
                                   const std::optional<AccountLoginInfo>& newLoginInfo) = 0;
    virtual void LogAccountSwitchConfirmation(const AccountAddLinkRequest& request) = 0;
    virtual void LogAccountLinked(const AccountAddLinkRequest& request, AccountAddLinkResult result,
                                  const std::optional<AccountLoginInfo>& newLoginInfo) = 0;
    virtual void LogAccountUnlinked(const AccountLoginInfo& request, AccountUnlinkResult result,
                                    const std::optional<AccountLoginInfo>& newLoginInfo) = 0;
    virtual void LogAccountForgotten(const AccountLoginInfo& request, AccountForgetResult result) = 0;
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
    void LogLoginResult(bool platformLogin, std::string result, std::optional<std::string> platformID,
                        std::optional<std::string> errorMessage) override;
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
    void LogShopIAPPurchase(const Ref<IStoreItemModel>& evtStoreItemModel, std::string orderTransactionId,
                            Guid transactionId) override;
    void LogShopPurchase(const Ref<IStoreItemModel>& evtStoreItemModel, bool watchedAd, Guid transactionId) override;
    void LogIdleClaim(float timeElapsed) override;
    void LogIdleQuickEarning(std::string cause) override;
    void LogGearSlotLevelUp(ItemSlot slot, int32_t level) override;
    void LogGearChange(const Ref<IGearItem>& gearItem, int32_t change, GearChangeCause changeCause,
                       GearChangeType changeType, Guid transactionId) override;
    void LogRuneChange(const Ref<IRuneDefinition>& runeItem, ItemTier tier, int32_t change, GearChangeCause changeCause,
                       GearChangeType changeType, Guid transactionId) override;
    void LogArtifactLevelUp(const Ref<IArtifactDefinition>& definition, int32_t stars) override;

    void LogAdImpression(const Ref<IAdActivity>& activity, std::optional<Platform::AdInfo> adInfoObject,
                         AdWatchState adWatchState, int32_t duration, const AdGameContext& adContext,
                         std::optional<Platform::ServiceError> errorInfo = std::nullopt) override;
    void LogPushNotificationAction(PushNotificationEventAction action) override;
    void LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) override;

    void LogUIEvent(std::string screenID, std::string screenName, ScreenType screenType, ScreenCategory screenCategory,
                    InteractionType interactionType, InteractionObject interactionObject,
                    std::string screenContent = {}, std::string previousScreen = {}, std::string previousScreenID = {},
                    std::string flowName = {}, std::optional<int32_t> flowOrder = std::nullopt) override;
    void LogGraveTreeUpgrade(const GraveBonusList& bonusList, int32_t goldCost, int32_t gemCost) override;
    void LogPopup(std::string popupName, PopupTrigger popupTrigger, PopupType popupType,
                  std::optional<PopupPlacement> placement, PopupCallToAction popupCta, std::string skuAdID,
                  std::string gameContext) override;
    void LogGameTransactionItem(std::string referenceType, std::string itemId, std::string itemName,
                                std::string itemCategory, int32_t itemQuantity, std::string transactionId,
                                std::string transactionType, std::string transactionSubType,
                                std::string referenceSubtype = {}, std::string referenceContext = {},
                                std::string itemRarity = {}, std::optional<int32_t> itemBalance = std::nullopt,
                                Ref<AnalyticsEvent> optionalEvent = nullptr) override;
    void LogLibraryReward(const Ref<ILibraryRecord>& libraryRecord, std::string currencyName, int32_t currencyChange,
                          int32_t currencyTotal, std::string currencyCategory) override;
    void LogAccountUpgraded(const AccountUpgradeRequest& request, AccountUpgradeResult result,
                            const std::optional<AccountLoginInfo>& newLoginInfo) override;
    void LogAccountCreated(const AccountCreateGuestRequest& request, AccountCreateResult result,
                           const std::optional<AccountLoginInfo>& newLoginInfo) override;
    void LogAccountSwitchConfirmation(const AccountAddLinkRequest& request) override;
    void LogAccountLinked(const AccountAddLinkRequest& request, AccountAddLinkResult result,
                          const std::optional<AccountLoginInfo>& newLoginInfo) override;
    void LogAccountUnlinked(const AccountLoginInfo& request, AccountUnlinkResult result,
                            const std::optional<AccountLoginInfo>& newLoginInfo) override;
    void LogAccountForgotten(const AccountLoginInfo& request, AccountForgetResult result) override;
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

    /// Currency transactions in the server's answers carry their context; the hub takes note of none of it.
    void ProcessCurrencyTransactionContextData(Ref<CurrencyTransactionContextData> data);

    // Builders that the game does not call.
    void LogPlayerStatueUpgrade(int32_t statueLevel);
    void LogGearMerge(ItemTier tier, ItemSlot slot, std::string itemName);
    void LogGearTierDown(ItemTier tier, ItemSlot slot, int32_t fromLevel, std::string itemName);
    void PermissionResult(std::optional<bool> customResult, std::optional<bool> nativeResult, std::string placement);

    /// The remote-configuration service's name, which A/B-test records are named after.
    static constexpr std::string_view RemoteConfigServiceName = "RemoteConfig";

    const AnalyticsServiceWrapper& Wrapper() const { return *wrapper; }
    const JsonValue& UserProperties() const { return userProperties; }
    const std::optional<AnalyticsUserParams>& UserParams() const { return userParams; }
    /// While set, no revenue is reported to the attribution service. Scene data.
    bool sandbox = false;
    /// The name of the attribution service's event that carries revenue.
    static constexpr std::string_view RevenueEventName = "revenue";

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

/// Reports a dialog as a shown pop-up each time its object is enabled.
class UIDialogEventDisplayTrigger : public Behaviour {
public:
    static void Describe(TypeBuilder<UIDialogEventDisplayTrigger> type);

    std::string screenName;
    ScreenType screenType = ScreenType::Popup;
    ScreenCategory screenCategory = ScreenCategory::System;

protected:
    void OnEnabled() override;
};

}  // namespace Tarnwick
