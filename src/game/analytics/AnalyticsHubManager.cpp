#include "game/analytics/AnalyticsHubManager.h"

#include <cmath>

#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Principal.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "game/analytics/AnalyticsLoadingTimeTracker.h"
#include "game/analytics/CloudServicesIntegration.h"
#include "game_logic/user/client/UserApi.h"
#include "game_logic/user/shared/User.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string SessionId() {
    const auto context = InstanceProvider::TryGet<IGameContext>();
    return context ? context->SessionId() : std::string();
}

std::string DeviceId() {
    const auto device = InstanceProvider::TryGet<IDeviceInfo>();
    return device ? device->DeviceId() : std::string();
}

std::string ClientVersion() {
    const auto device = InstanceProvider::TryGet<IDeviceInfo>();
    return device ? device->ClientVersion() : std::string();
}

Ref<CustomTable> TableOf(const JsonValue& parameters) {
    return CustomTable::Parse(parameters.ToString());
}

Ref<AnalyticsEvent> Record(std::string_view category, std::string_view action, AnalyticsValues values = {}) {
    return Make<AnalyticsEvent>(category, action, values);
}

}  // namespace

// --- The package's events ---

void AnalyticsServiceWrapper::SendEvent(Ref<AAnalyticsEvent> event) {
    if (!event) return;
    if (header) {
        event->ClientVersion = header->ClientVersion;
        event->SessionId = header->SessionId;
        event->UserId = header->UserId;
        event->DeviceId = header->DeviceId;
        event->UtcTime = DateTime::UtcNow();
    }
    const AnalyticsTableEvent row = event->ToTableEvent();
    AnalyticsLog::Event(row.Version, row.Action, row.Category,
                        {.V1 = row.V1,
                         .V2 = row.V2,
                         .V3 = row.V3,
                         .V4 = row.V4,
                         .S1 = row.S1,
                         .S2 = row.S2,
                         .S3 = row.S3,
                         .S4 = row.S4,
                         .Data = As<ISerializable>(row.Data),
                         .Component = row.Component});
}

std::string IAnalyticsHubManager::TypeName(const Object& source) {
    const std::string full = TypeOf(source).Name();
    const auto at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
}

// --- Set-up ---

AnalyticsHubManager::AnalyticsHubManager()
    : wrapper(Make<AnalyticsServiceWrapper>()), userProperties(JsonValue::NewObject()) {}

Task<> AnalyticsHubManager::Initialize() {
    if (initializedManager) {
        Log::Warning("AnalyticsHubManager already initialized.");
        co_return;
    }
    const Ref<AnalyticsHubManager> self = this;
    cloudServices = Make<CloudServicesIntegration>(*this);
    co_await cloudServices->Initialize();
    wrapper->SetStandardData({.ClientVersion = ClientVersion(), .DeviceId = DeviceId(), .SessionId = SessionId()});
    CommonLocator::Register<IAnalyticsHubManager>(Ref<IAnalyticsHubManager>(self));
    initializedManager = true;
}

void AnalyticsHubManager::InitLoadingTimeTracker() {
    loadingTimesTracker = Make<AnalyticsLoadingTimeTracker>(*this);
}

Tarnwick::RemoteConfigState AnalyticsHubManager::RemoteConfigState() const {
    return cloudServices ? cloudServices->RemoteConfigState : Tarnwick::RemoteConfigState::Unavailable;
}

Task<> AnalyticsHubManager::SetDataVariant() {
    if (cloudServices) co_await cloudServices->SetDataVariant();
}

std::vector<std::string> AnalyticsHubManager::GetVariants() const {
    return cloudServices ? cloudServices->GetVariants() : std::vector<std::string>{};
}

void AnalyticsHubManager::InitUserSpecificAnalytics(AnalyticsUserParams params) {
    userParams = params;
    try {
        userProperties.Set("install_day", params.InstallDay.ToString("yyyy-MM-dd"));
        userProperties.Set("media_source", params.MediaSource);
        userProperties.Set("days_since_install", std::to_string(params.DaysSinceInstall));
        userProperties.Set("days_played", std::to_string(params.DaysPlayed));
        userProperties.Set("max_level_completed", std::to_string(params.MaxLevelCompleted));
        userProperties.Set("player_level", std::to_string(params.PlayerLevel));
        AnalyticsLog::Event(0, "UserProperties", "System",
                            {.V1 = params.DaysSinceInstall,
                             .V2 = params.DaysPlayed,
                             .V3 = params.MaxLevelCompleted,
                             .V4 = params.PlayerLevel,
                             .S1 = params.MediaSource,
                             .S2 = params.InstallDay.ToString("yyyy-MM-ddTHH:mm")});
        IdentifyUser().Forget();
    } catch (const std::exception& error) {
        Log::Error(std::string("Analytics initialization failed with error: ") + error.what());
    }
}

Task<> AnalyticsHubManager::IdentifyUser() {
    const Ref<AnalyticsHubManager> self = this;
    try {
        std::string unique;
        if (const auto users = CommonLocator::TryGet<IUserApi>()) {
            const auto answer = co_await users->GetUser();
            if (answer && answer->User) unique = answer->User->UserUniqueIdentifier;
        }
        if (unique.empty()) {
            Log::Error("Failed to initialize the user for analytics");
            co_return;
        }
        if (cloudServices) cloudServices->SetUser(unique);
        if (const auto& attribution = Platform::Services().Attribution) attribution->SetUserId(unique);
        wrapper->SetStandardData(
            {.ClientVersion = ClientVersion(), .DeviceId = DeviceId(), .UserId = unique, .SessionId = SessionId()});
        auto startup = Make<Quorvel::GameStartupEvent>();
        startup->DeviceId = DeviceId();
        wrapper->SendEvent(startup);
    } catch (const std::exception& error) {
        Log::Error(std::string("Analytics initialization failed with error: ") + error.what());
    }
}

void AnalyticsHubManager::UpdatePlayerLevel(int32_t playerLevel) {
    if (userParams) userParams->PlayerLevel = playerLevel;
    userProperties.Set("player_level", std::to_string(playerLevel));
}

// --- The common road ---

void AnalyticsHubManager::LogEvent(std::string eventName, std::optional<JsonValue> arguments,
                                   Ref<AnalyticsEvent> analyticsEvent) {
    if (Log::IsDebugEnabled()) {
        Log::Debug("Logged analytics event " + eventName + ": " + (arguments ? arguments->ToString() : "null"));
    }
    if (!analyticsEvent) return;
    // The logger stamps user, session, vendor, country, platform and component from the game context.
    AnalyticsLog::Event(analyticsEvent->Version(), analyticsEvent->Action(), analyticsEvent->Category(),
                        {.V1 = analyticsEvent->V1(),
                         .V2 = analyticsEvent->V2(),
                         .V3 = analyticsEvent->V3(),
                         .V4 = analyticsEvent->V4(),
                         .S1 = analyticsEvent->S1(),
                         .S2 = analyticsEvent->S2(),
                         .S3 = analyticsEvent->S3(),
                         .S4 = analyticsEvent->S4(),
                         .Data = analyticsEvent->Data()});
}

void AnalyticsHubManager::LogGameStarted(TimeSpan totalLoadingTime, JsonValue arguments) {
    JsonValue data = arguments.IsObject() ? std::move(arguments) : JsonValue::NewObject();
    for (const auto& member : userProperties.AsObject()) {
        if (data.Find(member.Key))
            throw ArgumentException("An item with the same key has already been added: " + member.Key);
        data.Set(member.Key, member.Value);
    }
    auto started = Make<Quorvel::GameStartedEvent>(static_cast<int64_t>(totalLoadingTime.TotalMilliseconds()),
                                                   userParams ? userParams->PlayerLevel : 0, TableOf(data));
    wrapper->SendEvent(started);
}

void AnalyticsHubManager::LogQvAnalyticsEvent(Ref<AAnalyticsEvent> event) {
    wrapper->SendEvent(std::move(event));
}

std::string AnalyticsHubManager::FormatStageName(const StageInfo& stageInfo) {
    return Format("{0}-{1}. {2}", stageInfo.ChapterCounter, stageInfo.StageCounter, stageInfo.StageName);
}

// --- Start-up and the player ---

void AnalyticsHubManager::LogUserLevelUp(int32_t level) {
    UpdatePlayerLevel(level);
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("level_value", level);
    LogEvent("level_up", std::move(parameters), Record("System", "LevelUp", {.V4 = level}));
}

void AnalyticsHubManager::LogAppUserInstall() {
    LogEvent("AppUserInstall", std::nullopt, Record("System", "AppUserInstall"));
}

void AnalyticsHubManager::LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("is_ftue_completed", completed);
    parameters.Set("is_step_skipped", false);
    parameters.Set("tutorial_step_id", stepId);
    parameters.Set("tutorial_step_name", stepName);
    parameters.Set("tutorial_version", tutorialVersion);
    parameters.Set("tutorial_step_duration", 0);
    LogEvent("ftue_flow", std::move(parameters),
             Record("System", "FTUE." + stepName,
                    {.V1 = stepId, .V2 = completed ? 1 : 0, .V3 = tutorialVersion, .V4 = 0, .S1 = stepName}));
}

void AnalyticsHubManager::LogPushNotificationAction(PushNotificationEventAction action) {
    const std::string name = Lower(EnumName(action));
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("push_notification_action", name);
    LogEvent("push_notification", std::move(parameters), Record("Notifications", "PushNotification", {.S1 = name}));
}

void AnalyticsHubManager::LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("placement", placement);
    parameters.Set("is_internal_popup_accepted", internalAccepted);
    parameters.Set("is_native_popup_accepted", nativeAccepted);
    LogEvent("push_notification_popup", std::move(parameters),
             Record("Notifications", "PushNotificationPopup",
                    {.V1 = internalAccepted ? 1 : 0, .V2 = nativeAccepted ? 1 : 0, .S1 = placement}));
}

void AnalyticsHubManager::LogAdImpression(const AdImpression& impression) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("ad_activity_definition_id", impression.AdActivityDefinitionId);
    parameters.Set("ad_watch_state", std::string(EnumName(impression.State)));
    parameters.Set("duration", impression.DurationSeconds);
    parameters.Set("reference_type", impression.ReferenceType);
    parameters.Set("reference_sub_type", impression.ReferenceSubType);
    parameters.Set("game_context", impression.GameContext);
    LogEvent("ad_impression", parameters,
             Record("Ads", "AdImpression",
                    {.V1 = impression.AdActivityDefinitionId,
                     .V2 = static_cast<int64_t>(impression.State),
                     .V3 = impression.DurationSeconds,
                     .S1 = impression.ReferenceType,
                     .S2 = impression.ReferenceSubType,
                     .S3 = impression.GameContext,
                     .S4 = impression.Error.empty() ? impression.AdData : impression.Error}));
}

// --- The battle ---

void AnalyticsHubManager::LogGameStart(const StageInfo& stageInfo) {
    // The equipped gear and runes are not known to the hub: every slot is reported empty.
    JsonValue slots = JsonValue::NewObject();
    JsonValue rarity = JsonValue::NewObject();
    const JsonValue stickers = JsonValue::NewObject();
    const JsonValue stickerRarity = JsonValue::NewObject();
    const std::string mode = Lower(EnumName(stageInfo.ProgressMode));
    const std::string stage = FormatStageName(stageInfo);
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", stage);
    parameters.Set("level_type", mode);
    parameters.Set("item_slots", slots.ToString());
    parameters.Set("item_rarity", rarity.ToString());
    parameters.Set("sticker_slots", stickers.ToString());
    parameters.Set("sticker_rarity", stickerRarity.ToString());
    parameters.Set("sticker_slots_unused", 0);
    parameters.Set("sticker_slots_total", 0);
    parameters.Set("event_id", stageInfo.UniqueBattleId);
    parameters.Set("is_first_time", stageInfo.FirstTime);
    JsonValue data = JsonValue::NewObject();
    data.Set("slots", slots);
    data.Set("rarity", rarity);
    data.Set("stickerSlots", stickers);
    data.Set("stickerRarity", stickerRarity);
    LogEvent("game_start", std::move(parameters),
             Record("System", "GameStart",
                    {.V1 = stageInfo.UniqueBattleId, .S1 = mode, .S3 = stage, .Data = TableOf(data)}));
}

void AnalyticsHubManager::LogGameAction(const StageInfo& stageInfo, const WaveInfo& waveInfo, std::string action,
                                        std::string item) {
    const std::string stage = FormatStageName(stageInfo);
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", stage);
    parameters.Set("game_action", action);
    parameters.Set("game_item", item);
    parameters.Set("stage_level", waveInfo.PlayerLevel);
    parameters.Set("game_time_left", waveInfo.TimeLeftInLevel);
    parameters.Set("game_wave", waveInfo.WaveIndex);
    parameters.Set("game_wave_time", waveInfo.WaveTime);
    parameters.Set("game_tier", waveInfo.WaveIndex);
    LogEvent("game_action", std::move(parameters),
             Record("System", "GameAction",
                    {.V1 = waveInfo.WaveTime,
                     .V2 = waveInfo.WaveIndex,
                     .V3 = waveInfo.TimeLeftInLevel,
                     .V4 = waveInfo.PlayerLevel,
                     .S1 = action,
                     .S2 = item,
                     .S3 = stage}));
}

void AnalyticsHubManager::LogWaveMilestone(const StageInfo& stageInfo, const WaveInfo& waveInfo,
                                           const GoldRushInfo& goldRushInfo) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", FormatStageName(stageInfo));
    parameters.Set("first_time", BoolText(stageInfo.FirstTime));
    parameters.Set("game_wave", waveInfo.WaveIndex);
    parameters.Set("game_wave_time", waveInfo.WaveTime);
    parameters.Set("stage_level", waveInfo.PlayerLevel);
    parameters.Set("player_health", waveInfo.PlayerHealth);
    parameters.Set("kills_quantity", waveInfo.Kills);
    parameters.Set("is_gold_rush", goldRushInfo.IsGoldRush);
    parameters.Set("gold_quantity", goldRushInfo.GoldQuantity);
    parameters.Set("completion_rate", goldRushInfo.CompletionRate);
    LogEvent("game_wave_milestone", std::move(parameters));
}

void AnalyticsHubManager::LogBattleRevive(const StageInfo& stageInfo, const WaveInfo& waveInfo, bool withAd,
                                          int32_t withGems) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", FormatStageName(stageInfo));
    parameters.Set("first_time", BoolText(stageInfo.FirstTime));
    parameters.Set("game_wave", waveInfo.WaveIndex);
    parameters.Set("game_wave_time", waveInfo.WaveTime);
    parameters.Set("stage_level", waveInfo.PlayerLevel);
    parameters.Set("kills_quantity", waveInfo.Kills);
    parameters.Set("with_ad", BoolText(withAd));
    parameters.Set("with_gems", withGems);
    LogEvent("game_battle_revive", std::move(parameters));
}

void AnalyticsHubManager::LogWaveHeal(const StageInfo& stageInfo, const WaveInfo& waveInfo) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", FormatStageName(stageInfo));
    parameters.Set("first_time", BoolText(stageInfo.FirstTime));
    parameters.Set("game_wave", waveInfo.WaveIndex);
    parameters.Set("stage_level", waveInfo.PlayerLevel);
    LogEvent("game_wave_heal", std::move(parameters));
}

void AnalyticsHubManager::LogGameEnd(const StageInfo& stageInfo, const WaveInfo& waveInfo,
                                     const StageEndStats& stageEndStats, const GoldRushInfo& goldRushInfo,
                                     int32_t totalTimePlayed, bool success, float completionRate) {
    JsonValue names = JsonValue::NewObject();
    JsonValue levels = JsonValue::NewObject();
    JsonValue ultimate = JsonValue::NewObject();
    int index = 1;
    for (const auto& [tree, level] : stageEndStats.RosterSkills) {
        const std::string key = "Skill" + std::to_string(index++);
        names.Set(key, tree);
        levels.Set(key, level);
        ultimate.Set(key, level == 6);
    }
    const std::string stage = FormatStageName(stageInfo);
    const std::string outcome = success ? "victory" : "defeat";
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", stage);
    parameters.Set("first_time", stageInfo.FirstTime);
    parameters.Set("game_wave", waveInfo.WaveIndex);
    parameters.Set("game_wave_time", waveInfo.WaveTime);
    parameters.Set("stage_level", waveInfo.PlayerLevel);
    parameters.Set("player_health", waveInfo.PlayerHealth);
    parameters.Set("gold_quantity", stageEndStats.TotalGold);
    parameters.Set("kills_quantity", waveInfo.Kills);
    parameters.Set("gems_quantity", stageEndStats.TotalGems);
    parameters.Set("gold_collected", stageEndStats.GoldCollected);
    parameters.Set("xp", stageEndStats.TotalXp);
    parameters.Set("materials_quantity", stageEndStats.TotalMaterials);
    parameters.Set("success", outcome);
    parameters.Set("game_time_played", totalTimePlayed);
    parameters.Set("completion_rate", Format("{0:F2}", completionRate));
    parameters.Set("event_id", stageInfo.UniqueBattleId);
    parameters.Set("roster_skills", std::move(names));
    parameters.Set("skill_level", std::move(levels));
    parameters.Set("is_ultimate_level", std::move(ultimate));
    parameters.Set("gr_gold_collected", goldRushInfo.GoldQuantity);
    parameters.Set("gr_completion_rate", goldRushInfo.CompletionRate);
    const auto record = Record("System", "GameEnd",
                               {.V1 = stageInfo.UniqueBattleId,
                                .V2 = waveInfo.WaveIndex,
                                .V3 = stageEndStats.TotalXp,
                                .V4 = waveInfo.PlayerLevel,
                                .S1 = Lower(EnumName(stageInfo.ProgressMode)),
                                .S2 = outcome,
                                .S3 = stage,
                                .Data = TableOf(parameters)});
    LogEvent("game_end", std::move(parameters), record);
}

// --- Economy ---

void AnalyticsHubManager::LogEnergySpent(int32_t amount, std::string cause) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("cause", cause);
    parameters.Set("amount", amount);
    LogEvent("energy_spent", std::move(parameters), Record("Economics", "EnergySpent", {.V1 = amount, .S1 = cause}));
}

void AnalyticsHubManager::LogEnergyRefill(int32_t amount, std::string cause) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("cause", cause);
    parameters.Set("amount", amount);
    LogEvent("energy_refill", std::move(parameters), Record("Economics", "EnergyRefill", {.V1 = amount, .S1 = cause}));
}

void AnalyticsHubManager::LogIdleClaim(float timeElapsed) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("idle_time", timeElapsed);
    LogEvent("idle_claimed", std::move(parameters));
}

void AnalyticsHubManager::LogIdleQuickEarning(std::string cause) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("cause", cause);
    LogEvent("idle_quick_earnings", std::move(parameters));
}

void AnalyticsHubManager::LogPlayerStatueUpgrade(int32_t statueLevel) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("statue_level", statueLevel);
    LogEvent("player_tree_statue_upgrade", std::move(parameters));
}

void AnalyticsHubManager::PermissionResult(std::optional<bool> customResult, std::optional<bool> nativeResult,
                                           std::string placement) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("placement", placement);
    const auto internal = customResult ? customResult : nativeResult;
    parameters.Set("is_internal_popup_accepted", internal ? JsonValue(*internal) : JsonValue());
    parameters.Set("is_native_popup_accepted", nativeResult.value_or(false));
    LogEvent("push_notification_popup", std::move(parameters));
}

// --- The interface ---

void AnalyticsHubManager::LogUIEvent(std::string screenID, std::string screenName, ScreenType screenType,
                                     ScreenCategory screenCategory, InteractionType interactionType,
                                     InteractionObject interactionObject, std::string screenContent,
                                     std::string previousScreen, std::string previousScreenID, std::string flowName,
                                     std::optional<int32_t> flowOrder) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("screen_id", screenID);
    parameters.Set("screen_name", screenName);
    parameters.Set("screen_type", screenType == ScreenType::Popup ? "pop-up" : "screen");
    parameters.Set("screen_category", Lower(EnumName(screenCategory)));
    parameters.Set("interaction_type", Lower(EnumName(interactionType)));
    parameters.Set("interaction_object", Lower(EnumName(interactionObject)));
    if (!screenContent.empty()) parameters.Set("screen_content", screenContent);
    if (!previousScreenID.empty()) parameters.Set("previous_screen_id", previousScreenID);
    if (!previousScreen.empty()) parameters.Set("previous_screen", previousScreen);
    if (!flowName.empty()) parameters.Set("flow_name", flowName);
    if (flowOrder) parameters.Set("flow_order", *flowOrder);
    parameters.Set("ui_index", ++uiIndexIncrement);
    LogEvent("ui", std::move(parameters));
}

void AnalyticsHubManager::LogPopup(std::string popupName, PopupTrigger popupTrigger, PopupType popupType,
                                   std::optional<PopupPlacement> placement, PopupCallToAction popupCta,
                                   std::string skuAdID, std::string gameContext) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("popup_id", popupName);
    parameters.Set("popup_trigger", Lower(EnumName(popupTrigger)));
    parameters.Set("popup_type", Lower(EnumName(popupType)));
    parameters.Set("popup_name", popupName);
    parameters.Set("popup_cta", Lower(EnumName(popupCta)));
    parameters.Set("sku_ad_id", skuAdID);
    if (placement) parameters.Set("game_context", Lower(EnumName(*placement)));
    if (!gameContext.empty()) parameters.Set("game_context", gameContext);
    const auto record = Record("UI", "Popup",
                               {.S1 = popupName,
                                .S2 = Lower(EnumName(popupType)),
                                .S3 = Lower(EnumName(popupTrigger)),
                                .Data = TableOf(parameters)});
    LogEvent("pop_up", std::move(parameters), record);
}

// --- Remote configuration and the debug menu ---

void AnalyticsHubManager::LogAbToggle(std::string abTestName, std::string experimentId, std::string description,
                                      std::string variantValue, std::string startDate) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("remote_config_name", abTestName);
    parameters.Set("experiment_id", experimentId);
    parameters.Set("description", description);
    parameters.Set("variant", variantValue.empty() ? std::string("control") : variantValue);
    parameters.Set("start_date", startDate);
    JsonValue data = JsonValue::NewObject();
    data.Set("start_date", startDate);
    data.Set("experiment_id", experimentId);
    data.Set("description", description);
    LogEvent("ab_test", std::move(parameters),
             Record("System", std::string(RemoteConfigServiceName) + "ABTest",
                    {.S1 = abTestName, .S2 = variantValue, .Data = TableOf(data)}));
}

void AnalyticsHubManager::LogEnteringCheatDebugMenu() {
    Log::Error("Entered cheat debug menu in production environment.");
    LogEvent("cheat_menu", std::nullopt, Record("DebugMenu", "EnteringCheatMenu", {.S1 = "Production"}));
}

}  // namespace Tarnwick
