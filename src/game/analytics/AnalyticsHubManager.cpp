/*
 * Turns what happens in the game, such as battles, purchases, ads, account changes and opened
 * dialogs, into analytics records. The hub's methods mostly gather a JSON object of parameters and
 * a compact record and pass both to LogEvent, which writes the parameters to the debug log and
 * hands the record to AnalyticsLog; ready-made event objects go through the wrapper instead, which
 * stamps its header on them. Initialize comes first, because it makes the cloud services, fills
 * the first header and registers the hub for lookup. InitUserSpecificAnalytics then keeps the
 * player's figures, which later events read, and starts IdentifyUser, which renews the header with
 * the user id.
 */
#include "game/analytics/AnalyticsHubManager.h"

#include <cmath>

#include "communication/ICommunicationHub.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Principal.h"
#include "framework/core/Unknown.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "game/account/AccountRecords.h"
#include "game/analytics/AnalyticsLoadingTimeTracker.h"
#include "game/analytics/CloudServicesIntegration.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "game_logic/currency/shared/CurrencyMessages.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "game_logic/user/client/UserApi.h"
#include "game_logic/user/shared/User.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/JsonValue.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

// Works byte by byte on a copy. The lambda takes unsigned char because tolower is undefined for
// negative values, which a plain char holds for bytes above 127 where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Gives capitalised text, not a JSON boolean. Fields written through this helper therefore arrive
// as the strings "True" and "False", and a reader of the events must not expect the same type as
// in fields set straight from a bool.
std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// Looks the context up at each call and keeps nothing, so a context that appears later is picked
// up by the next caller. Without one the session id is empty text.
std::string SessionId() {
    const auto context = InstanceProvider::TryGet<IGameContext>();
    return context ? context->SessionId() : std::string();
}

// Like SessionId, this yields empty text as long as no device info is provided; callers put the
// result into a header without checking it.
std::string ClientVersion() {
    const auto device = InstanceProvider::TryGet<IDeviceInfo>();
    return device ? device->ClientVersion() : std::string();
}

// Goes through text: the JSON is written out and parsed again as a table. The table is thus a
// snapshot, and changing or moving the parameters afterwards does not alter a record that was
// already built from them.
Ref<CustomTable> TableOf(const JsonValue& parameters) {
    return CustomTable::Parse(parameters.ToString());
}

// Takes the category before the action, while AnalyticsLog::Event takes the version, then the
// action, then the category. Both are plain text, so a swap between the two orders would compile
// without complaint.
Ref<AnalyticsEvent> Record(std::string_view category, std::string_view action, AnalyticsValues values = {}) {
    return Make<AnalyticsEvent>(category, action, std::move(values));
}

/// A request's JSON in the record's data slot, as raw text.
template <class T>
Ref<AnalyticsEvent> WithRequest(Ref<AnalyticsEvent> record, const T& request) {
    // The record passed in is changed in place and returned, which lets callers nest this call
    // inside LogEvent. Whatever the data slot held before gives way to the request.
    record->Set(AnalyticsEvent::DATA_INDEX, CustomValue(Unknown(ToJson(request))));
    return record;
}

/// The login info with its token text left out, so that no record carries it.
AccountLoginInfo WithoutToken(AccountLoginInfo info) {
    // The parameter is taken by value, so the clearing touches this copy only, and the caller's
    // login info can still be used to sign in.
    info.LoginToken.Token.clear();
    return info;
}

// Three outcomes in one number: 1 for a login tied to a platform, 0 for a login without one, and
// -1 when the change brought no login at all. The -1 keeps "no login" apart from "no platform
// login".
int64_t LoginFlag(const std::optional<AccountLoginInfo>& info) {
    return info ? (info->LoginToken.HasPlatformLogin ? 1 : 0) : -1;
}

// Empty text stands for a missing login here; LoginFlag's -1 is what tells that case from a login
// whose vendor id is itself empty.
std::string VendorOf(const std::optional<AccountLoginInfo>& info) {
    return info ? info->VendorId : std::string();
}

/// An account change that the server answered: its result, and the login that came of it (or none).
template <class TResult>
Ref<AnalyticsEvent> AccountRecord(std::string_view action, TResult result,
                                  const std::optional<AccountLoginInfo>& newLoginInfo) {
    // Shared by upgrade, creation, link and unlink, so that their records have one layout. The
    // result is stored under its enumerator's name, which means that renaming an enumerator
    // changes the logged data.
    return Record("System", action,
                  {.V1 = LoginFlag(newLoginInfo), .S1 = std::string(EnumName(result)), .S2 = VendorOf(newLoginInfo)});
}

/// The real-money product of a store item, as the store describes it.
std::optional<Platform::ProductInfo> ProductOf(const IStoreItemDefinition& definition) {
    // There are three ways to end with no product: the item is not sold for real money, the
    // platform has no purchase service, or the service returns none for this id. Callers have to
    // supply their own fallback and cannot tell the three apart.
    if (!definition.InAppPurchaseDefinition) return std::nullopt;
    const auto purchases = Platform::Services().Purchases;
    if (!purchases) return std::nullopt;
    return purchases->Product(definition.InAppPurchaseDefinition->ProductId);
}

/// Micro-units of a price or revenue, rounded to the nearest, ties to even.
int64_t Micros(double amount) {
    // A price of 4.99 becomes 4990000, and an ad revenue of 0.0125 becomes 12500. Rounding matters
    // because a decimal price times a million can land just under the whole number in binary
    // floating point, and plain truncation would then lose a unit. The ties-to-even rule holds
    // under the default rounding mode, which nearbyint follows.
    return Numeric::ToInt<int64_t>(std::nearbyint(amount * 1000000.0));
}

// Reads the flag from the first settings definition of the version content. With no content or no
// settings the answer is false, so ad revenue is not sent by hand unless the data asks for it.
bool AdRevenueLoggedByHand() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return false;
    const auto settings = content->GetAll<IGameSettingsDefinition>();
    return !settings.empty() && settings.front()->AdjustAdRevenueManualLogging;
}

// These words are written out instead of being taken from the enumerator names, so the enumerators
// can be renamed without changing the logged data. Note that FailedToShow is logged as
// "failed_show".
std::string CompletionStatus(AdWatchState state) {
    switch (state) {
        case AdWatchState::Start: return "start";
        case AdWatchState::Skipped: return "skipped";
        case AdWatchState::Completed: return "completed";
        case AdWatchState::FailedToShow: return "failed_show";
    }
    // Reached when the state matches no case above, for instance after an enumerator was added
    // without a text of its own.
    return "unknown";
}

}  // namespace

// --- The package's events ---

void AnalyticsServiceWrapper::SendEvent(Ref<AAnalyticsEvent> event) {
    // A null event is dropped silently, so callers may pass on what they have without checking.
    if (!event) return;
    // Once SetStandardData has given a header, these five fields of the event are overwritten,
    // whatever its maker put there. Before that the event goes out with its own values. The time
    // is taken at sending, not at the event's creation.
    if (header) {
        event->ClientVersion = header->ClientVersion;
        event->SessionId = header->SessionId;
        event->UserId = header->UserId;
        event->DeviceId = header->DeviceId;
        event->UtcTime = DateTime::UtcNow();
    }
    // The conversion has to follow the stamping, so that a row built from the header fields sees
    // the new values.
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

// Cuts at the last "::", so nested namespaces and enclosing types go as well: for
// "Tarnwick::ShopView" the mark is at 8 and the text from 10 on, "ShopView", is returned. The test
// for npos is needed, since adding 2 to it wraps round to 1 and would cut the first letter off an
// unqualified name.
std::string IAnalyticsHubManager::TypeName(const Object& source) {
    const std::string full = TypeOf(source).Name();
    const auto at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
}

// --- Set-up ---

AnalyticsHubManager::AnalyticsHubManager()
    : wrapper(Make<AnalyticsServiceWrapper>()), userProperties(JsonValue::NewObject()) {}

Task<> AnalyticsHubManager::Initialize() {
    // A repeated call after a completed set-up only warns. Going on would replace the cloud
    // services and register the hub and its currency handler a second time.
    if (initializedManager) {
        Log::Warning("AnalyticsHubManager already initialized.");
        co_return;
    }
    // The coroutine holds a reference to its own object, so the hub stays alive while the cloud
    // services are awaited, even if everyone else lets go of it. The same reference is then used
    // for the registration.
    const Ref<AnalyticsHubManager> self = this;
    cloudServices = Make<CloudServicesIntegration>(*this);
    co_await cloudServices->Initialize();
    // This first header has no user id, because the player is not known yet. Events sent through
    // the wrapper before IdentifyUser finishes therefore go out without one.
    wrapper->SetStandardData(
        {.ClientVersion = ClientVersion(), .DeviceId = AnalyticsDeviceInfo().DeviceId, .SessionId = SessionId()});
    // Registration comes after the awaited set-up and the header, so code that finds the hub
    // through the locator gets one whose cloud services have finished initializing and whose
    // wrapper can stamp events.
    CommonLocator::Register<IAnalyticsHubManager>(Ref<IAnalyticsHubManager>(self));
    // The communication hub is optional. Without it the currency handler is simply not registered,
    // and the set-up still completes.
    if (const auto hub = CommonLocator::TryGet<ICommunicationHub>()) {
        hub->RegisterContextDataAction(this, &AnalyticsHubManager::ProcessCurrencyTransactionContextData);
    }
    initializedManager = true;
}

// A step of its own that Initialize does not take. Calling it again puts a fresh tracker in place
// of the earlier one.
void AnalyticsHubManager::InitLoadingTimeTracker() {
    loadingTimesTracker = Make<AnalyticsLoadingTimeTracker>(*this);
}

// Safe to ask at any time: until Initialize has made the cloud services, the state reads as
// Unavailable.
Tarnwick::RemoteConfigState AnalyticsHubManager::RemoteConfigState() const {
    return cloudServices ? cloudServices->RemoteConfigState : Tarnwick::RemoteConfigState::Unavailable;
}

// Ends at once, without an error, when the cloud services do not exist yet, so a caller that needs
// the variant must have awaited Initialize first.
Task<> AnalyticsHubManager::SetDataVariant() {
    if (cloudServices) co_await cloudServices->SetDataVariant();
}

std::vector<std::string> AnalyticsHubManager::GetVariants() const {
    return cloudServices ? cloudServices->GetVariants() : std::vector<std::string>{};
}

void AnalyticsHubManager::InitUserSpecificAnalytics(AnalyticsUserParams params) {
    // Stored before the try block, so the player level stays available to LogGameStarted even if
    // writing the properties or the event below fails.
    userParams = params;
    try {
        // The figures are stored as text, numbers included, because they are later merged as they
        // stand into the game-started event. The install day is kept without its time here, while
        // the event below carries hours and minutes too.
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
        // Nobody waits for this task, so the method returns before the user id is known. The
        // properties event above has already been logged by then.
        IdentifyUser().Forget();
    } catch (const std::exception& error) {
        Log::Error(std::string("Analytics initialization failed with error: ") + error.what());
    }
}

Task<> AnalyticsHubManager::IdentifyUser() {
    const Ref<AnalyticsHubManager> self = this;
    try {
        // Stays empty when the user service is missing, when it gives no answer or when the answer
        // has no user. The single check below then covers all of these cases.
        std::string unique;
        if (const auto users = CommonLocator::TryGet<IUserApi>()) {
            const auto answer = co_await users->GetUser();
            if (answer && answer->User) unique = answer->User->UserUniqueIdentifier;
        }
        // Without an id the method stops here: the header keeps its earlier state, the outside
        // services are not told of a user, and no start-up event is sent.
        if (unique.empty()) {
            Log::Error("Failed to initialize the user for analytics");
            co_return;
        }
        // Tells the optional services first. Each is skipped when absent, and neither absence
        // keeps the header below from being set.
        if (cloudServices) cloudServices->SetUser(unique);
        if (const auto& attribution = Platform::Services().Attribution) attribution->SetUserId(unique);
        const AnalyticsDeviceInfo device;
        // The whole header is given again, not just the user id, so version, device and session
        // must be repeated here or they would be lost from later events.
        wrapper->SetStandardData({.ClientVersion = ClientVersion(),
                                  .DeviceId = device.DeviceId,
                                  .UserId = unique,
                                  .SessionId = SessionId()});
        // Sent after the header was renewed, so that the start-up event already carries the user
        // id.
        wrapper->SendEvent(GameStartupEvent::FromDeviceInfo(device));
    } catch (const std::exception& error) {
        // The task was started without a waiter, so an exception must be dealt with here; no
        // caller is there to receive it.
        Log::Error(std::string("Analytics initialization failed with error: ") + error.what());
    }
}

// Keeps two copies of the level in step: the number that LogGameStarted passes as the player level
// and the text that is merged into its data. The text is written even if InitUserSpecificAnalytics
// has not run, while the number has no place to go until then.
void AnalyticsHubManager::UpdatePlayerLevel(int32_t playerLevel) {
    if (userParams) userParams->PlayerLevel = playerLevel;
    userProperties.Set("player_level", std::to_string(playerLevel));
}

// --- The common road ---

void AnalyticsHubManager::LogEvent(std::string eventName, std::optional<JsonValue> arguments,
                                   Ref<AnalyticsEvent> analyticsEvent) {
    // The check stands round the text building as well as the logging, because turning the
    // parameters into text is work for every event and is wasted when the debug log is off. Absent
    // parameters show as "null".
    if (Log::IsDebugEnabled()) {
        Log::Debug("Logged analytics event " + eventName + ": " + (arguments ? arguments->ToString() : "null"));
    }
    // An event without a record ends here, so its debug line is all that remains of it. Passing a
    // record is what makes an event reach the analytics log.
    if (!analyticsEvent) return;
    // The logger stamps user, vendor, country, platform and component from the game context, and its short session
    // over the context's own session id, which the record would otherwise carry: it is never set here, as nothing
    // would read it.
    if (InstanceProvider::TryGet<IGameContext>()) return AnalyticsLog::Event(analyticsEvent);
    // Without a game context the logger takes only the plain values; the user entries stay empty.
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
    // Anything but a JSON object, a null value for instance, is replaced by an empty object, since
    // only an object can take the members added below.
    JsonValue data = arguments.IsObject() ? std::move(arguments) : JsonValue::NewObject();
    // Merges the player's properties into the caller's arguments. A shared key, such as
    // "player_level" in both, throws before anything is sent, so callers must keep their argument
    // names apart from those set in InitUserSpecificAnalytics.
    for (const auto& member : userProperties.AsObject()) {
        if (data.Find(member.Key))
            throw ArgumentException("An item with the same key has already been added: " + member.Key);
        data.Set(member.Key, member.Value);
    }
    // The loading time is cut to whole milliseconds, so 1234.9 becomes 1234. The level is 0 when
    // no user parameters have been given yet.
    auto started = Make<Quorvel::GameStartedEvent>(static_cast<int64_t>(totalLoadingTime.TotalMilliseconds()),
                                                   userParams ? userParams->PlayerLevel : 0, TableOf(data));
    wrapper->SendEvent(started);
}

// The entry for events that are objects of their own. They skip LogEvent, so no debug line with
// parameters is written there; the wrapper adds the header and ignores a null event.
void AnalyticsHubManager::LogQvAnalyticsEvent(Ref<AAnalyticsEvent> event) {
    wrapper->SendEvent(std::move(event));
}

std::string AnalyticsHubManager::FormatStageName(const StageInfo& stageInfo) {
    // "{0}-{1}. {2}", put together in one text: every battle event names its stage.
    const std::string chapter = std::to_string(stageInfo.ChapterCounter);
    const std::string stage = std::to_string(stageInfo.StageCounter);
    std::string name;
    // The 3 is for the fixed characters, one dash plus a full stop and a space. Chapter 2, stage 5
    // and the name "Crypt" give "2-5. Crypt": 1 + 1 + 5 + 3 = 10 characters, so the text is built
    // with one allocation at most.
    name.reserve(chapter.size() + stage.size() + stageInfo.StageName.size() + 3);
    name.append(chapter).append("-").append(stage).append(". ").append(stageInfo.StageName);
    return name;
}

// --- Start-up and the player ---

void AnalyticsHubManager::LogUserLevelUp(int32_t level) {
    // The stored level is raised before the event is logged, so a game-started event sent later
    // reports the new level without the caller having to do anything more.
    UpdatePlayerLevel(level);
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("level_value", level);
    LogEvent("level_up", std::move(parameters), Record("System", "LevelUp", {.V4 = level}));
}

void AnalyticsHubManager::LogAppUserInstall() {
    LogEvent("AppUserInstall", std::nullopt, Record("System", "AppUserInstall"));
}

// The step's name becomes part of the record's action, so each step is an action of its own:
// "Intro" is logged as "FTUE.Intro". The same name is stored again as a plain value, which lets a
// query select by step without taking the action apart.
void AnalyticsHubManager::LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("is_ftue_completed", completed);
    parameters.Set("is_step_skipped", false);
    parameters.Set("tutorial_step_id", stepId);
    parameters.Set("tutorial_step_name", stepName);
    parameters.Set("tutorial_version", tutorialVersion);
    // Neither a skipped step nor a duration is measured here; both are fixed values that keep the
    // event's set of fields complete.
    parameters.Set("tutorial_step_duration", 0);
    LogEvent("ftue_flow", std::move(parameters),
             Record("System", "FTUE." + stepName,
                    {.V1 = stepId, .V2 = completed ? 1 : 0, .V3 = tutorialVersion, .V4 = 0, .S1 = stepName}));
}

// The lower-case name is made once and used in both the parameters and the record, so the two
// cannot differ.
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

void AnalyticsHubManager::LogAdImpression(const Ref<IAdActivity>& activity,
                                          std::optional<Platform::AdInfo> adInfoObject, AdWatchState adWatchState,
                                          int32_t duration, const AdGameContext& adContext,
                                          std::optional<Platform::ServiceError> errorInfo) {
    // The activity is needed for the ad's definition below. A missing one is logged as an error
    // and the whole impression is dropped, including the reports to outside services.
    if (!activity) {
        Log::Error("AdActivity parameter is null");
        return;
    }
    const auto& services = Platform::Services();
    const auto mediation = services.Ads;
    const std::string mediationName = mediation ? mediation->Name() : std::string();
    const auto definition = activity->Definition.Get();
    JsonValue parameters = JsonValue::NewObject();
    // Present only when the caller has details of the ad. An ad that never loaded may come without
    // them, and then the revenue fields are missing and neither outside service hears of it.
    if (adInfoObject) {
        const auto& info = *adInfoObject;
        parameters.Set("country", mediation ? mediation->CountryCode() : std::string());
        parameters.Set("ad_type", info.AdFormat);
        parameters.Set("ad_unit", info.AdUnitId);
        parameters.Set("ad_adapter", info.NetworkName);
        // The adapter version is asked for by network name and may be unknown to the mediation, or
        // there may be no mediation at all; both cases end as the text "unknown".
        const auto adapter = mediation ? mediation->AdapterVersion(info.NetworkName) : std::nullopt;
        parameters.Set("ad_adapter_version", adapter.value_or("unknown"));
        parameters.Set("placement", info.Placement);
        parameters.Set("ad_revenue", info.Revenue);
        parameters.Set("ad_currency", "USD");
        // Three conditions must hold together: the game settings ask for manual logging, this is
        // not a sandbox, and an attribution service exists. Sending without the setting could
        // count the same revenue twice where the services already exchange it themselves.
        if (AdRevenueLoggedByHand() && !sandbox && services.Attribution) {
            services.Attribution->Send(
                std::string(RevenueEventName),
                {{"network", mediationName}, {"currency", "USD"}, {"revenue", Format("{0}", info.Revenue)}});
        }
        // This report depends on neither the setting nor the sandbox flag, only on the service
        // being there. The revenue is passed as text, in whole currency units and not in
        // micro-units.
        if (services.UsageAnalytics) {
            services.UsageAnalytics->Send("ad_impression", {{"ad_platform", mediationName},
                                                            {"ad_source", info.NetworkName},
                                                            {"ad_unit_name", info.AdUnitId},
                                                            {"ad_format", info.AdFormat},
                                                            {"value", Format("{0}", info.Revenue)},
                                                            {"currency", "USD"}});
        }
    }
    // Independent of the ad details above: a failed ad can carry an error with or without them.
    // With the mediation name M, the message "no fill" and the network code 3, the text reads "M
    // error: no fill; Network error: 3".
    if (errorInfo) {
        parameters.Set("network_error_code", errorInfo->NetworkCode);
        parameters.Set("error_message", Format("{0} error: {1}; Network error: {2}", mediationName, errorInfo->Message,
                                               errorInfo->NetworkCode));
        parameters.Set("error_code", errorInfo->Code);
    }
    parameters.Set("ad_sdk_name", mediation ? mediation->SdkName() : std::string());
    parameters.Set("ad_sdk_version", mediation ? mediation->SdkVersion() : std::string());
    parameters.Set("ad_id", 0);
    parameters.Set("ad_duration", duration);
    // Without a definition the ad counts as an interstitial, since only a definition that says
    // rewarded video makes it a reward.
    const bool rewarded = definition && definition->AdType == AdType::RewardedVideo;
    parameters.Set("ad_type", rewarded ? "reward" : "interstitial");
    parameters.Set("reference_type", adContext.ReferenceType);
    parameters.Set("reference_subtype", adContext.ReferenceSubType);
    parameters.Set("completion_status", CompletionStatus(adWatchState));
    parameters.Set("game_context", adContext.GameContext);
    parameters.Set("ad_location", definition ? definition->Name : std::string());

    // Both pointers are null when there were no ad details. The record then shows a revenue of 0
    // and still names USD as its currency.
    const JsonValue* revenue = parameters.Find("ad_revenue");
    const JsonValue* currency = parameters.Find("ad_currency");
    // The record must be finished before the parameters are moved into LogEvent. It copies them
    // into its table, and the two pointers above look into them, so none of this may be read after
    // the move. Making it inside the call would leave the order of the two to the compiler.
    const auto record = Record("Economics", "AdWatched",
                               {.V3 = revenue ? Micros(revenue->AsNumber()) : 0,
                                .S1 = parameters["game_context"].AsString(),
                                .S2 = parameters["ad_type"].AsString(),
                                .S3 = currency ? currency->AsString() : std::string("USD"),
                                .Data = TableOf(parameters)});
    LogEvent("ad_watched", std::move(parameters), record);
}

// --- The battle ---
//
// An event's parameters serve only its debug line: the battle's events, which fall in its busy frames (a wave's start,
// a skill taken), make them only for a log that keeps that line, and one without a record then does nothing at all.

void AnalyticsHubManager::LogGameStart(const StageInfo& stageInfo) {
    JsonValue slots = JsonValue::NewObject();
    JsonValue rarity = JsonValue::NewObject();
    // The equipment service is optional. Without it both objects stay empty at this point and are
    // filled with blanks further down.
    if (const auto gear = CommonLocator::TryGet<IGearManagementApi>()) {
        for (const auto& item : gear->GetEquippedGear()) {
            // Entries without an item or without a resolved definition are passed over, so their
            // slot is later reported as empty.
            const auto definition = item ? item->Definition.Get() : nullptr;
            if (!definition) continue;
            const std::string slot(EnumName(definition->Slot));
            // The slot's name is the key, so two equipped items in one slot cannot both be shown.
            // That state is treated as an error and thrown before any event is logged.
            if (slots.Find(slot)) throw ArgumentException("An item with the same key has already been added: " + slot);
            slots.Set(slot, definition->Name);
            rarity.Set(slot, std::string(EnumName(item->Tier)));
        }
    }
    JsonValue stickers = JsonValue::NewObject();
    JsonValue stickerRarity = JsonValue::NewObject();
    int32_t unlocked = 0;
    if (const auto runes = CommonLocator::TryGet<IRuneManagementApi>()) {
        unlocked = runes->GetNumberOfUnlockedSlots();
        const auto equipped = runes->GetEquippedRunes();
        // Bounded on both sides: by the unlocked slots, so that nothing in a locked slot is
        // reported, and by the list's length, as the list may be shorter than the number of
        // unlocked slots.
        for (int32_t index = 0; index < unlocked && index < std::ssize(equipped); index++) {
            const auto& rune = equipped[static_cast<size_t>(index)];
            const auto definition = rune ? rune->Definition.Get() : nullptr;
            // Keys count from 1, so index 0 becomes "Sticker1". A place without a rune keeps its
            // key with empty texts, which preserves the numbering of the places after it.
            const std::string key = "Sticker" + std::to_string(index + 1);
            stickers.Set(key, definition ? definition->Name : std::string());
            stickerRarity.Set(key, rune ? std::string(EnumName(rune->Tier)) : std::string());
        }
    }
    // Adds the slots that hold nothing, so both objects name every member of ItemSlot in each
    // event and a reader need not tell a missing key from an empty slot.
    for (const auto& member : EnumTableOf(ItemSlot{}).Members()) {
        if (!slots.Find(member.Name)) slots.Set(member.Name, "");
        if (!rarity.Find(member.Name)) rarity.Set(member.Name, "");
    }
    // Each pass of the loop above added one key, so with five unlocked slots and a list of three
    // entries there are three keys and 2 is reported. The loop never adds more keys than there are
    // unlocked slots, so the difference cannot fall below zero.
    const auto unused = static_cast<int32_t>(unlocked - stickers.AsObject().size());
    const std::string mode = Lower(EnumName(stageInfo.ProgressMode));
    const std::string stage = FormatStageName(stageInfo);
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("game_level", stage);
    parameters.Set("level_type", mode);
    // The parameters hold these objects as text, while the record's data below nests them as real
    // objects. A change to the slots must be made before this point to appear in both.
    parameters.Set("item_slots", slots.ToString());
    parameters.Set("item_rarity", rarity.ToString());
    parameters.Set("sticker_slots", stickers.ToString());
    parameters.Set("sticker_rarity", stickerRarity.ToString());
    parameters.Set("sticker_slots_unused", unused);
    parameters.Set("sticker_slots_total", unlocked);
    parameters.Set("event_id", stageInfo.UniqueBattleId);
    parameters.Set("is_first_time", stageInfo.FirstTime);
    JsonValue data = JsonValue::NewObject();
    data.Set("slots", slots);
    data.Set("rarity", rarity);
    data.Set("stickerSlots", stickers);
    data.Set("stickerRarity", stickerRarity);
    LogEvent("game_start", std::move(parameters),
             Record("System", "GameStart",
                    {.V1 = stageInfo.UniqueBattleId,
                     .V2 = unlocked,
                     .V3 = unused,
                     .S1 = mode,
                     .S3 = stage,
                     .Data = TableOf(data)}));
}

void AnalyticsHubManager::LogGameAction(const StageInfo& stageInfo, const WaveInfo& waveInfo, std::string action,
                                        std::string item) {
    // Made even when the debug log is off, because the record carries the stage as well. It is not
    // const so that it can be moved into the record at the end.
    std::string stage = FormatStageName(stageInfo);
    // Left empty when the debug log is off, and LogEvent accepts that. The record is built either
    // way, so the analytics log receives the same data with or without debugging.
    std::optional<JsonValue> parameters;
    if (Log::IsDebugEnabled()) {
        parameters = JsonValue::NewObject();
        parameters->Set("game_level", stage);
        parameters->Set("game_action", action);
        parameters->Set("game_item", item);
        parameters->Set("stage_level", waveInfo.PlayerLevel);
        parameters->Set("game_time_left", waveInfo.TimeLeftInLevel);
        parameters->Set("game_wave", waveInfo.WaveIndex);
        parameters->Set("game_wave_time", waveInfo.WaveTime);
        parameters->Set("game_tier", waveInfo.WaveIndex);
    }
    // Action, item and stage are moved into the record, which is correct only because the
    // parameters above have already taken their copies. Nothing after this call may use the three
    // texts.
    LogEvent("game_action", std::move(parameters),
             Record("System", "GameAction",
                    {.V1 = waveInfo.WaveTime,
                     .V2 = waveInfo.WaveIndex,
                     .V3 = waveInfo.TimeLeftInLevel,
                     .V4 = waveInfo.PlayerLevel,
                     .S1 = std::move(action),
                     .S2 = std::move(item),
                     .S3 = std::move(stage)}));
}

void AnalyticsHubManager::LogWaveMilestone(const StageInfo& stageInfo, const WaveInfo& waveInfo,
                                           const GoldRushInfo& goldRushInfo) {
    // No record belongs to this event, so with the debug log off LogEvent would do nothing with
    // it. Leaving first saves building the stage name and the object in the middle of a battle. If
    // a record is ever added, this check has to go.
    if (!Log::IsDebugEnabled()) return;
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
    // The same early exit as for the wave milestone: the revive is written to the debug log alone,
    // so there is nothing to prepare when that log is off.
    if (!Log::IsDebugEnabled()) return;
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
    // Leaves before any text is made, as this event too consists of its debug line only.
    if (!Log::IsDebugEnabled()) return;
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
    // Three objects with the same keys, so that one skill's name, level and ultimate mark can be
    // matched by key. Unlike the events during the waves, this one builds its parameters whether
    // or not the debug log is on, because the record's data is made from them.
    JsonValue names = JsonValue::NewObject();
    JsonValue levels = JsonValue::NewObject();
    JsonValue ultimate = JsonValue::NewObject();
    int index = 1;
    // Keys follow the order of the roster, counted from 1. A roster of A at level 3 and B at level
    // 6 gives Skill1 = A, 3, false and Skill2 = B, 6, true; the ultimate mark is set at level 6
    // exactly.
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
    // Formatted as text with two decimals, so 0.8333 is logged as "0.83". The gold rush rate
    // further down is passed as a number instead.
    parameters.Set("completion_rate", Format("{0:F2}", completionRate));
    parameters.Set("event_id", stageInfo.UniqueBattleId);
    // The three objects are moved, since they are not needed again. The record's table still
    // contains them, because it is made from the parameters after this point.
    parameters.Set("roster_skills", std::move(names));
    parameters.Set("skill_level", std::move(levels));
    parameters.Set("is_ultimate_level", std::move(ultimate));
    parameters.Set("gr_gold_collected", goldRushInfo.GoldQuantity);
    parameters.Set("gr_completion_rate", goldRushInfo.CompletionRate);
    // Built before the call that moves the parameters away, since its table is made from their
    // full content, the nested skill objects included.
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

// No record is passed, so the claim leaves a debug line and nothing in the analytics log. The time
// is written in whatever unit the caller uses.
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

// Uses the same event name as LogPushNotificationPopup but takes answers that may be missing, and
// it passes no record.
void AnalyticsHubManager::PermissionResult(std::optional<bool> customResult, std::optional<bool> nativeResult,
                                           std::string placement) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("placement", placement);
    // When the game's own question was not asked, the native answer stands in for it. No custom
    // answer and a native yes give true for both fields; no answer at all gives an empty value for
    // the first and false for the second. A missing native answer therefore looks the same as a
    // refusal.
    const auto internal = customResult ? customResult : nativeResult;
    parameters.Set("is_internal_popup_accepted", internal ? JsonValue(*internal) : JsonValue());
    parameters.Set("is_native_popup_accepted", nativeResult.value_or(false));
    LogEvent("push_notification_popup", std::move(parameters));
}

// --- Sign-in and accounts ---

void AnalyticsHubManager::LogLoginResult(bool platformLogin, std::string result, std::optional<std::string> platformID,
                                         std::optional<std::string> errorMessage) {
    // Goes straight to AnalyticsLog, past both LogEvent and the wrapper. The event thus gets no
    // header from the wrapper and no debug line from LogEvent, but it can pass on the session
    // value that its own row carries.
    const LoginResultAnalyticsEvent event(platformLogin, std::move(result), std::move(platformID),
                                          std::move(errorMessage));
    const AnalyticsTableEvent row = event.ToTableEvent();
    AnalyticsLog::Event(row.Version, row.Action, row.Category,
                        {.V4 = row.V4, .S1 = row.S1, .S2 = row.S2, .S3 = row.S3, .Session = row.Session});
}

void AnalyticsHubManager::LogAccountUpgraded(const AccountUpgradeRequest& request, AccountUpgradeResult result,
                                             const std::optional<AccountLoginInfo>& newLoginInfo) {
    LogEvent("AccountUpgraded", JsonValue::NewObject(),
             WithRequest(AccountRecord("AccountUpgraded", result, newLoginInfo), request));
}

void AnalyticsHubManager::LogAccountCreated(const AccountCreateGuestRequest& request, AccountCreateResult result,
                                            const std::optional<AccountLoginInfo>& newLoginInfo) {
    LogEvent("AccountCreated", JsonValue::NewObject(),
             WithRequest(AccountRecord("AccountCreated", result, newLoginInfo), request));
}

void AnalyticsHubManager::LogAccountSwitchConfirmation(const AccountAddLinkRequest& request) {
    // A copy is needed because the request is const and still belongs to the caller. Only the copy
    // loses its token; its other fields go into the record unchanged.
    AccountAddLinkRequest shown = request;
    shown.LoginInfo = WithoutToken(request.LoginInfo);
    // Logged before there is any result, so the record holds just the force flag, as 1 or 0,
    // together with the request.
    LogEvent("AccountSwitchConfirmation", JsonValue::NewObject(),
             WithRequest(Record("System", "AccountSwitchConfirmation", {.V1 = request.ForceAccountResolution ? 1 : 0}),
                         shown));
}

void AnalyticsHubManager::LogAccountLinked(const AccountAddLinkRequest& request, AccountAddLinkResult result,
                                           const std::optional<AccountLoginInfo>& newLoginInfo) {
    // The token is taken out before WithRequest turns the request into JSON. Afterwards it would
    // be buried in the raw text and could no longer be removed through the structure.
    AccountAddLinkRequest shown = request;
    shown.LoginInfo = WithoutToken(request.LoginInfo);
    LogEvent("AccountLinked", JsonValue::NewObject(),
             WithRequest(AccountRecord("AccountLinked", result, newLoginInfo), shown));
}

void AnalyticsHubManager::LogAccountUnlinked(const AccountLoginInfo& request, AccountUnlinkResult result,
                                             const std::optional<AccountLoginInfo>& newLoginInfo) {
    LogEvent("AccountUnlinked", JsonValue::NewObject(),
             WithRequest(AccountRecord("AccountUnlinked", result, newLoginInfo), WithoutToken(request)));
}

void AnalyticsHubManager::LogAccountForgotten(const AccountLoginInfo& request, AccountForgetResult result) {
    // Forgetting an account yields no new login, so the record is made directly from the result's
    // name and lacks the login flag and vendor that AccountRecord would add.
    LogEvent("AccountForgotten", JsonValue::NewObject(),
             WithRequest(Record("System", "AccountForgotten", {.S1 = std::string(EnumName(result))}),
                         WithoutToken(request)));
}

// --- The store ---

void AnalyticsHubManager::LogShopPurchase(const Ref<IStoreItemModel>& evtStoreItemModel, bool watchedAd,
                                          Guid transactionId) {
    if (!evtStoreItemModel) return;
    const auto& definition = *evtStoreItemModel->Definition();
    const auto item = evtStoreItemModel->Item();
    // An item id of 0 means that the model has no item; the purchase is still logged under its
    // definition's id and name.
    const int64_t itemId = item ? item->Id : 0;
    // Items bought without real money have no product. Their record shows a price of 0 with an
    // empty product id and currency, while an item at 4.99 shows 4990000 and its currency code in
    // capitals.
    const auto product = ProductOf(definition);
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("item_id", std::to_string(itemId));
    parameters.Set("item_name", definition.Name);
    parameters.Set("watched_ad", BoolText(watchedAd));
    parameters.Set("transaction_id", transactionId.ToString());
    LogEvent("store_purchase", std::move(parameters),
             Record("Payments", "StorePurchase",
                    {.V1 = itemId,
                     .V2 = definition.Id,
                     .V3 = product ? Micros(product->Price) : 0,
                     .V4 = watchedAd ? 1 : 0,
                     .S1 = definition.Name,
                     .S2 = product ? product->ProductId : std::string(),
                     .S3 = product ? Text::ToUpper(product->CurrencyCode) : std::string()}));
}

void AnalyticsHubManager::LogShopIAPPurchase(const Ref<IStoreItemModel>& evtStoreItemModel,
                                             std::string orderTransactionId, Guid transactionId) {
    if (!evtStoreItemModel) return;
    const auto& definition = *evtStoreItemModel->Definition();
    const auto item = evtStoreItemModel->Item();
    const int64_t itemId = item ? item->Id : 0;
    // If the store gives no description, a product with only the id from the definition takes its
    // place. The purchase has already happened, so it is logged even when its price cannot be
    // looked up.
    const auto product =
        ProductOf(definition)
            .value_or(Platform::ProductInfo{
                .ProductId = definition.InAppPurchaseDefinition ? definition.InAppPurchaseDefinition->ProductId : ""});
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("item_id", std::to_string(itemId));
    parameters.Set("item_name", definition.Name);
    parameters.Set("item_iap_id", product.ProductId);
    parameters.Set("price", Format("{0}", product.Price));
    parameters.Set("sku_id", product.StoreSpecificId);
    parameters.Set("store_transaction_id", orderTransactionId);
    parameters.Set("transaction_id", transactionId.ToString());
    parameters.Set("currency", product.CurrencyCode);
    // Sandbox purchases involve no real income, so they are kept from the attribution service. The
    // event and its record are still made below.
    if (!sandbox) {
        if (const auto& attribution = Platform::Services().Attribution) {
            // Sends the price in currency units as text, while the record further down holds
            // micro-units. Whoever compares the two has to allow for a factor of a million.
            attribution->Send(std::string(RevenueEventName),
                              {{"currency", product.CurrencyCode}, {"revenue", Format("{0}", product.Price)}});
        }
    }
    LogEvent("store_iap_purchase", std::move(parameters),
             Record("Payments", "StorePurchaseIAP",
                    {.V1 = itemId,
                     .V2 = definition.Id,
                     .V3 = Micros(product.Price),
                     .S1 = definition.Name,
                     .S2 = product.ProductId,
                     .S3 = Text::ToUpper(product.CurrencyCode),
                     .S4 = orderTransactionId}));
}

void AnalyticsHubManager::ProcessCurrencyTransactionContextData(Ref<CurrencyTransactionContextData> /*data*/) {}

// --- Equipment ---

void AnalyticsHubManager::LogGearSlotLevelUp(ItemSlot slot, int32_t level) {
    // The slot goes in under its enumerator's name, in its original case, unlike the tiers and
    // causes of the item transactions, which are put in lower case.
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("item_slot", std::string(EnumName(slot)));
    parameters.Set("level", level);
    LogEvent("gear_slot_level_up", std::move(parameters));
}

void AnalyticsHubManager::LogGameTransactionItem(std::string referenceType, std::string itemId, std::string itemName,
                                                 std::string itemCategory, int32_t itemQuantity,
                                                 std::string transactionId, std::string transactionType,
                                                 std::string transactionSubType, std::string referenceSubtype,
                                                 std::string referenceContext, std::string itemRarity,
                                                 std::optional<int32_t> itemBalance,
                                                 Ref<AnalyticsEvent> optionalEvent) {
    // The common shape for gear, runes and library rewards. The fields set without a condition are
    // part of each such event; the later ones are left out when the caller has nothing to say, so
    // that empty text is not taken for a value.
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("reference_type", referenceType);
    parameters.Set("transaction_id", transactionId);
    parameters.Set("transaction_type", transactionType);
    parameters.Set("transaction_subtype", transactionSubType);
    parameters.Set("item_id", itemId);
    parameters.Set("item_name", itemName);
    parameters.Set("item_category", itemCategory);
    parameters.Set("item_quantity", itemQuantity);
    if (!referenceSubtype.empty()) parameters.Set("reference_subtype", referenceSubtype);
    if (!referenceContext.empty()) parameters.Set("reference_context", referenceContext);
    if (!itemRarity.empty()) parameters.Set("item_rarity", itemRarity);
    // Tested for presence and not for zero, because a balance of 0 is real information: the last
    // piece has just gone.
    if (itemBalance) parameters.Set("item_balance", *itemBalance);
    // The record is the caller's own, since each kind of item has its own layout. When none is
    // given, the transaction is written to the debug log alone.
    LogEvent("gti", std::move(parameters), std::move(optionalEvent));
}

void AnalyticsHubManager::LogGearChange(const Ref<IGearItem>& gearItem, int32_t change, GearChangeCause changeCause,
                                        GearChangeType changeType, Guid transactionId) {
    const auto definition = gearItem ? gearItem->Definition.Get() : nullptr;
    // Covers both a missing item and an item whose definition cannot be resolved, as neither has a
    // name to log.
    if (!definition) return;
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    int32_t owned = 0;
    int32_t level = 0;
    if (gear) {
        // Counts the pieces that share the definition, whatever their tier. With two pieces of one
        // tier and one of another, the balance is 3. The list is read at the time of the call, so
        // the count shows whether the change had already been applied.
        for (const auto& item : gear->GetAllGear()) {
            if (item && item->Definition.DefinitionId == gearItem->Definition.DefinitionId) owned++;
        }
        level = gear->GetGearLevel(*gearItem);
    }
    const std::string type(EnumName(changeType));
    const std::string cause(EnumName(changeCause));
    const std::string tier = Lower(EnumName(gearItem->Tier));
    // The record keeps the enumerator names as they are and the tier as a number, while the
    // transaction below gets lower-case texts. Queries on the two must use different spellings.
    const auto record = Record("Gear", "GearChange",
                               {.V1 = static_cast<int64_t>(gearItem->Tier),
                                .V2 = change,
                                .V3 = owned,
                                .S1 = type,
                                .S2 = cause,
                                .S3 = definition->Name});
    // The name serves as the item's id as well. The change type is passed twice, as the
    // transaction's type and as the reference's subtype, with the cause in between as the
    // transaction's subtype. These are neighbouring text parameters, so their order has to be
    // checked by hand.
    LogGameTransactionItem("gear", definition->Name, definition->Name, "gear", change, transactionId.ToString(),
                           Lower(type), Lower(cause), Lower(type), Format("level {0}", level), tier, owned, record);
}

void AnalyticsHubManager::LogRuneChange(const Ref<IRuneDefinition>& runeItem, ItemTier tier, int32_t change,
                                        GearChangeCause changeCause, GearChangeType changeType, Guid transactionId) {
    if (!runeItem) return;
    const auto runes = CommonLocator::TryGet<IRuneManagementApi>();
    // Runes are held as stacks, so the balance is the amount in the stack of this rune and this
    // tier, not a count over all tiers as with gear. No service or no stack means a balance of 0.
    const auto stack = runes ? runes->FindRune(runeItem->Id, tier) : nullptr;
    const int32_t balance = stack ? stack->Amount : 0;
    const std::string type(EnumName(changeType));
    const std::string cause(EnumName(changeCause));
    const std::string rarity = Lower(EnumName(tier));
    const auto record = Record(
        "Equip", "RuneChange",
        {.V1 = static_cast<int64_t>(tier), .V2 = change, .V3 = balance, .S1 = type, .S2 = cause, .S3 = runeItem->Name});
    // The rarity appears twice, on its own and inside the context: a tier named Rare gives "rare"
    // and "rarity rare".
    LogGameTransactionItem("rune", runeItem->Name, runeItem->Name, "rune", change, transactionId.ToString(),
                           Lower(type), Lower(cause), Lower(type), "rarity " + rarity, rarity, balance, record);
}

void AnalyticsHubManager::LogLibraryReward(const Ref<ILibraryRecord>& libraryRecord, std::string currencyName,
                                           int32_t currencyChange, int32_t currencyTotal,
                                           std::string currencyCategory) {
    // The library record only supplies the category and name for the reference. If it is missing,
    // both texts are empty, LogGameTransactionItem leaves those fields out, and the reward itself
    // is still logged.
    const auto definition = libraryRecord ? libraryRecord->Definition.Get() : nullptr;
    // The caller has no transaction id to give, so a new one is made for each call; two calls for
    // one reward would look like two transactions. No record is passed along.
    LogGameTransactionItem("library", currencyName, currencyName, std::move(currencyCategory), currencyChange,
                           Guid::NewGuid().ToString(), "reward", "reward",
                           definition ? std::string(EnumName(definition->Category)) : std::string(),
                           definition ? definition->Name : std::string(), {}, currencyTotal);
}

void AnalyticsHubManager::LogArtifactLevelUp(const Ref<IArtifactDefinition>& definition, int32_t stars) {
    // A missing definition does not stop the event: the stars are logged with an empty name.
    const std::string name = definition ? definition->Name : std::string();
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("artifact_name", name);
    parameters.Set("stars", stars);
    LogEvent("artifact_level_up", std::move(parameters), Record("Artifact", "StarsUp", {.V1 = stars, .S1 = name}));
}

void AnalyticsHubManager::LogGraveTreeUpgrade(const GraveBonusList& bonusList, int32_t goldCost, int32_t gemCost) {
    const auto upgradeyard = CommonLocator::TryGet<IUpgradeyardApi>();
    // One event for each bonus whose definition resolves, so a list of three gives up to three
    // events. All of them carry the same two costs as passed in, which is why the costs of one
    // call's events should not be added together.
    for (const auto& [selection, count] : bonusList) {
        const auto bonus = selection.Get();
        if (!bonus) continue;
        int32_t level = 0;
        if (upgradeyard) {
            // A bonus with no entry in the upgrade data, or a missing service, is reported at
            // level 0. The level is whatever the data holds when this runs.
            if (const auto* data = upgradeyard->UpgradeData().Find(bonus->Id)) level = data->level;
        }
        JsonValue parameters = JsonValue::NewObject();
        parameters.Set("talent_id", bonus->Name);
        parameters.Set("talent_description", bonus->Name);
        parameters.Set("level", level);
        parameters.Set("Type", Lower(EnumName(bonus->Rarity)));
        parameters.Set("gold_sink", goldCost);
        parameters.Set("gem_sink", gemCost);
        LogEvent("player_tree_grave_upgrade", std::move(parameters));
    }
}

void AnalyticsHubManager::LogGearMerge(ItemTier tier, ItemSlot slot, std::string itemName) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("item_tier", std::string(EnumName(tier)));
    parameters.Set("item_slot", std::string(EnumName(slot)));
    parameters.Set("item_name", itemName);
    LogEvent("gear_merge", std::move(parameters));
}

void AnalyticsHubManager::LogGearTierDown(ItemTier tier, ItemSlot slot, int32_t fromLevel, std::string itemName) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("item_tier", std::string(EnumName(tier)));
    parameters.Set("item_slot", std::string(EnumName(slot)));
    parameters.Set("item_name", itemName);
    parameters.Set("from_level", fromLevel);
    LogEvent("gear_tier_down", std::move(parameters));
}

// --- The interface ---

void AnalyticsHubManager::LogUIEvent(std::string screenID, std::string screenName, ScreenType screenType,
                                     ScreenCategory screenCategory, InteractionType interactionType,
                                     InteractionObject interactionObject, std::string screenContent,
                                     std::string previousScreen, std::string previousScreenID, std::string flowName,
                                     std::optional<int32_t> flowOrder) {
    // Type, category and interaction are turned into fixed lower-case words, with "pop-up" spelled
    // by hand because the enumerator's name would not give the dash.
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("screen_id", screenID);
    parameters.Set("screen_name", screenName);
    parameters.Set("screen_type", screenType == ScreenType::Popup ? "pop-up" : "screen");
    parameters.Set("screen_category", Lower(EnumName(screenCategory)));
    parameters.Set("interaction_type", Lower(EnumName(interactionType)));
    parameters.Set("interaction_object", Lower(EnumName(interactionObject)));
    // Empty texts are left out, as many screens have no content, predecessor or flow. The flow
    // order is tested for presence instead, so that an order of 0 is kept.
    if (!screenContent.empty()) parameters.Set("screen_content", screenContent);
    if (!previousScreenID.empty()) parameters.Set("previous_screen_id", previousScreenID);
    if (!previousScreen.empty()) parameters.Set("previous_screen", previousScreen);
    if (!flowName.empty()) parameters.Set("flow_name", flowName);
    if (flowOrder) parameters.Set("flow_order", *flowOrder);
    // A running number over the interface events of this hub, raised before it is written, so that
    // events can be put in order even if they share a time. It advances with the debug log off
    // too, which leaves gaps if the log is switched on later.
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
    // The placement is optional and adds its field only when it is given; the free text below uses
    // the same field name.
    if (placement) parameters.Set("game_context", Lower(EnumName(*placement)));
    if (!gameContext.empty()) parameters.Set("game_context", gameContext);
    // The table is a copy of the full parameters, so the record must be complete before the next
    // line moves them away.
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
    // Someone without a variant belongs to the control group, and the parameters say so in a word.
    // The record gets the value as it was passed, so an empty one stays empty there.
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
    // The method does not look at the environment itself. Both the message and the record say
    // production in any case, so the caller must make that check before calling.
    Log::Error("Entered cheat debug menu in production environment.");
    LogEvent("cheat_menu", std::nullopt, Record("DebugMenu", "EnteringCheatMenu", {.S1 = "Production"}));
}

// --- Dialogs ---

void UIDialogEventDisplayTrigger::Describe(TypeBuilder<UIDialogEventDisplayTrigger> type) {
    // The three fields are listed so that they can be set on the object from its data. OnEnabled
    // reads them as they stand, so a dialog gets its name and kind in the analytics from its
    // set-up, not from code.
    type.Base<Behaviour>().Fields(FIELD(screenName), FIELD(screenType), FIELD(screenCategory));
}

void UIDialogEventDisplayTrigger::OnEnabled() {
    // Dialogs can open before the hub has registered itself at the end of its set-up, or in a
    // scene without one. Such an opening is not logged and not made up for later.
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    if (!hub) return;
    std::string id = GetName();
    // Copies made at run time carry "(Clone)" in their names, once for each copying, and 7 is the
    // length of that mark. "ShopPopup(Clone)(Clone)" becomes "ShopPopup" in two passes, so copies
    // share one id with the original. Each search starts from the front again, which also finds a
    // mark formed by joining the text on either side of a cut.
    for (auto at = id.find("(Clone)"); at != std::string::npos; at = id.find("(Clone)")) id.erase(at, 7);
    // Reported as the loading of a popup on each enabling, so a dialog that is hidden and shown
    // again counts once more.
    hub->LogUIEvent(id, screenName, screenType, screenCategory, InteractionType::Load, InteractionObject::Popup);
}

}  // namespace Tarnwick
