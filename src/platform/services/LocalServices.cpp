// The stand-ins of a desktop that is offline.
#include <algorithm>
#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/device/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"

namespace Quorvel::Platform {
namespace {

using Answer = std::optional<ServiceError>;

// The shared failure answer, with code -1: Unavailable("The store") reads "The store is not
// available on this device."
ServiceError Unavailable(const std::string& what) {
    return {-1, what + " is not available on this device."};
}

// One slot per format: Load fills it, and Play empties it when the showing starts. The ad unit id
// only travels into the events, so a load for one unit makes every unit of this format ready.
class LocalAdFormat final : public IAdFormat {
public:
    explicit LocalAdFormat(bool grantsReward) : grantsReward(grantsReward) {}

    // Loaded is raised before Load returns, so a handler must be added beforehand. A load during a
    // showing also counts, but IsReady stays false until that showing closes.
    void Load(const std::string& adUnitId) override {
        isLoaded = true;
        Loaded(InfoOf(adUnitId));
    }

    bool IsReady(const std::string&) const override { return isLoaded && !isShowing; }

    void Show(const std::string& adUnitId) override {
        if (IsReady(adUnitId)) return Play(InfoOf(adUnitId)).Forget();
        DisplayFailed(ServiceError{-1, "No advertisement is ready."}, InfoOf(adUnitId));
    }

private:
    static AdInfo InfoOf(const std::string& adUnitId) { return {adUnitId, "Local"}; }

    /// Watched when it runs its length; closed, and so not rewarded, when the player skips it.
    Task<> Play(AdInfo info) {
        // Declared outside the block because the result is needed after it. Leaving the block runs
        // `close`, so the panel is gone and isShowing is false before the closing events go out; a
        // Hidden handler can therefore load and show the next advertisement at once.
        bool watched = false;
        {
            // Without the template the wait still runs its full length with nothing to press, so a
            // rewarded advertisement then pays.
            const Ref<SceneObject> panel = Assets::Instantiate(AdPanelKey);
            if (panel) panel->KeepAcrossScenes();
            const auto countdown = panel ? panel->GetTransform()->FindDescendant(AdCountdownName) : nullptr;
            const auto secondsLeft = countdown ? countdown->GetSceneObject()->GetComponent<Label>() : nullptr;
            // What the count's row says is the time left before a reward, which an interstitial does not pay.
            if (countdown && !grantsReward) countdown->GetParent()->GetSceneObject()->SetActive(false);
            const auto skip = panel ? panel->GetTransform()->Find(AdSkipName) : nullptr;
            const auto skipButton = skip ? skip->GetSceneObject()->GetComponent<Button>() : nullptr;
            // Shared with the button's handler, which holds its own copy of the pointer and so
            // does not depend on this coroutine's locals.
            const auto skipped = std::make_shared<bool>(false);
            if (skipButton) skipButton->Clicked.Add(this, [skipped] { *skipped = true; });
            // Cleared before Displayed is raised, so that a handler which loads the next
            // advertisement there does not have its load wiped out.
            isLoaded = false;
            isShowing = true;
            const Finally close([&] {
                isShowing = false;
                DestroyNow(panel);
            });
            Displayed(info);
            // Unscaled time keeps the advertisement running while the game's own time is slowed or
            // stopped.
            const float start = FrameTime::UnscaledNow();
            // The skip flag is tested apart from the time: a press noticed in the same frame in
            // which `shown` reaches 3 still counts as skipped, and nothing is paid.
            for (float shown = 0; !*skipped && shown < AdSeconds; shown = FrameTime::UnscaledNow() - start) {
                // Nothing here hides the skip child at the start, so the template must hold it
                // inactive for it to appear only after 1.5 seconds.
                if (skip && shown >= AdSkipSeconds) skip->GetSceneObject()->SetActive(true);
                // Rounded up: at 0.5 seconds shown, 2.5 are left and the label says 3; at 2.9 it
                // says 1.
                if (secondsLeft && grantsReward) secondsLeft->SetText(std::to_string(SecondsLeft(shown)));
                co_await NextFrame();
            }
            watched = !*skipped;
        }
        if (grantsReward && watched) RewardReceived(info);
        // Forgotten rather than awaited, so that Hidden does not wait the 2.5 seconds for which
        // the note stays.
        if (grantsReward && !watched) ShowSkippedNote().Forget();
        Hidden(info);
    }

    /// Whole seconds, rounded up: the count shows 1 until the reward is earned.
    static int SecondsLeft(float shown) { return static_cast<int>(std::ceil(std::max(AdSeconds - shown, 0.0f))); }

    // Static, so the note's wait uses no member of the advertisement that started it.
    static Task<> ShowSkippedNote() {
        const Ref<SceneObject> note = Assets::Instantiate(AdSkippedNoteKey);
        if (!note) co_return;
        note->KeepAcrossScenes();
        co_await RealtimeDelaySeconds(AdSkippedNoteSeconds);
        DestroyNow(note);
    }

    const bool grantsReward;
    bool isLoaded = false;
    bool isShowing = false;
};

class LocalAdMediation final : public IAdMediation {
public:
    // Initialized is raised inside this call; whoever waits for it must have subscribed before.
    void Initialize() override { Initialized(); }
    void SetUserId(const std::string& value) override { userId = value; }
    void SetUserConsent(bool given) override { hasConsent = given; }
    bool HasUserConsent() const override { return hasConsent; }
    bool OffersConsentForm() const override { return false; }
    Task<Answer> ShowConsentForm() override { co_return Unavailable("The consent form"); }
    Ref<IAdFormat> Rewarded() const override { return rewarded; }
    Ref<IAdFormat> Interstitial() const override { return interstitial; }

private:
    // Each format is made once and handed out again on every call, so handlers stay attached, and
    // loading one format leaves the other's readiness alone.
    Ref<IAdFormat> rewarded = Make<LocalAdFormat>(true);
    Ref<IAdFormat> interstitial = Make<LocalAdFormat>(false);
    std::string userId;
    bool hasConsent = false;
};

class NoSignIn final : public ISignIn {
public:
    bool IsAvailable() const override { return false; }
    Task<SignInResult> SignIn() override { co_return {SignInResult::Status::Failed, Unavailable("Sign-in").Message}; }
    Task<bool> SignOut() override { co_return false; }
};

class NoAppStore final : public IAppStore {
public:
    bool OffersReview() const override { return false; }
    // A filled Answer means failure; an empty one would say that the sheet was shown.
    Task<Answer> RequestReview() override { co_return Unavailable("The store"); }
    Task<bool> IsUpdateAvailable() override { co_return false; }
    Task<Answer> StartUpdate() override { co_return Unavailable("The store"); }
    std::string InstallReferrer() const override { return {}; }
    std::string AdvertisingId() const override { return {}; }
};

/// A desktop has no store to update the game from: it never offers an update.
class NoAppUpdates final : public IAppUpdates {
public:
    Task<InfoResult> GetUpdateInfo() override {
        // Failure stays empty: this is a successful fetch that found no update, not an error.
        co_return InfoResult{.Information = Info{.UpdateAvailability = Availability::UpdateNotAvailable}};
    }
    // Null, so a caller must look at the availability before it uses the request.
    Ref<Request> StartUpdate(bool) override { return nullptr; }
    Task<> CompleteUpdate() override { co_return; }
};

/// A desktop has no store to rate the game in.
class NoReviewFlow final : public IReviewFlow {
public:
    // The filled error tells the caller that there is no flow to launch.
    Task<Request> RequestReviewFlow() override { co_return Request{Unavailable("The store's review"), {}}; }
    Task<> LaunchReviewFlow(std::string) override { co_return; }
};

/// A desktop has no payment service: it sells nothing, and the game offers no real-money item.
class NoInAppPurchases final : public IInAppPurchases {
public:
    Task<bool> Initialize(std::vector<std::string>) override { co_return false; }
    bool AreProductsAvailable() const override { return false; }
    std::optional<ProductInfo> Product(const std::string&) const override { return std::nullopt; }
    Task<ProductPurchase> Purchase(std::string) override {
        co_return ProductPurchase{.Outcome = ProductPurchase::Status::Failed,
                                  .Text = "This desktop takes no payments."};
    }
};

/// The developer's stand-in for a payment service: every product that the game names is sold at no price, so that the
/// items it grants can be tried; no money is ever taken.
class FreeInAppPurchases final : public IInAppPurchases {
public:
    static constexpr std::string_view FreePrice = "Free";

    // Adds to what earlier calls named and never removes: an empty id is skipped, a repeated one
    // is overwritten. Even an empty list leaves the store initialized. Only the price text is set;
    // the numeric price stays 0 and the currency empty.
    Task<bool> Initialize(std::vector<std::string> productIds) override {
        for (auto& id : productIds) {
            if (!id.empty()) products[id] = ProductInfo{id, std::string(FreePrice)};
        }
        initialized = true;
        co_return true;
    }
    bool AreProductsAvailable() const override { return initialized; }
    std::optional<ProductInfo> Product(const std::string& productId) const override {
        const auto* found = products.Find(productId);
        if (!found) return std::nullopt;
        return *found;
    }
    // Buying "coins" gives the proof "free:coins", the same text each time, so it cannot tell two
    // purchases of one product apart.
    Task<ProductPurchase> Purchase(std::string productId) override {
        if (!initialized) co_return ProductPurchase{ProductPurchase::Status::Failed, "The store is not initialized."};
        if (!products.Find(productId))
            co_return ProductPurchase{ProductPurchase::Status::Failed, "Unknown product " + productId + "."};
        co_return ProductPurchase{ProductPurchase::Status::Purchased, "free:" + productId};
    }

private:
    OrderedMap<std::string, ProductInfo> products;
    bool initialized = false;
};

/// Nothing reaches the desktop: a notification is received only if it falls due while the game runs.
class LocalNotificationCenter final : public INotificationCenter {
public:
    // std::move is only a cast here: the id is read as the key before the assignment takes the
    // channel's contents.
    void SetUpChannel(NotificationChannel channel) override { channels[channel.Id] = std::move(channel); }

    // Only the key's presence counts, not its value, so RequestPermission grants simply by writing
    // it.
    NotificationPermission Permission() const override {
        return Preferences::Has(PermissionKey) ? NotificationPermission::Allowed : NotificationPermission::NotRequested;
    }

    Task<NotificationPermission> RequestPermission() override {
        Preferences::SetInt(PermissionKey, 1);
        co_return Permission();
    }

    bool OpenSettings() override { return false; }

    // An unknown channel only brings a warning; the notification is still scheduled. Id 0 means
    // none yet, and the loop counts lastId up past ids in use: with lastId 0 and a caller's own id
    // 1 pending, 1 is refused and 2 is given.
    int Schedule(DeviceNotification notification) override {
        if (!channels.contains(notification.Channel))
            Diagnostics::Warning("A notification went to the channel '" + notification.Channel +
                                 "', which was never set up");
        while (notification.Id == 0) notification.Id = scheduled.contains(++lastId) ? 0 : lastId;
        scheduled[notification.Id] = notification;
        return notification.Id;
    }

    std::vector<DeviceNotification> Scheduled() const override { return scheduled.Values(); }
    void Cancel(int id) override { scheduled.Remove(id); }
    void CancelAll() override { scheduled.clear(); }
    std::optional<DeviceNotification> LastResponded() const override { return std::nullopt; }

    void DeliverDue() {
        const DateTime now = DateTime::UtcNow();
        for (const int id : scheduled.Keys()) {
            // Looked up afresh for each id, because a Received handler of an earlier one may have
            // canceled it.
            DeviceNotification* pending = scheduled.Find(id);
            if (!pending || pending->FireTime > now) continue;
            // A copy, since Remove below destroys the entry and a handler may change the map.
            const DeviceNotification due = *pending;
            // An unset interval compares less than any value, so it takes the other branch, as
            // does a zero or negative one, which would otherwise fall due again without end.
            if (due.RepeatInterval > TimeSpan::Zero) {
                // Counted from now, so missed repeats collapse into one: due at 10:00 every hour
                // and first seen at 12:30, it is received once and next falls due at 13:30.
                pending->FireTime = now + *due.RepeatInterval;
            } else {
                scheduled.Remove(id);
            }
            // Raised last, when the map is up to date, so that a handler's own cancel or
            // reschedule of this id is not overwritten.
            Received(due);
        }
    }

private:
    static constexpr std::string_view PermissionKey = "Platform_NotificationPermission";

    OrderedMap<int, DeviceNotification> scheduled;
    std::map<std::string, NotificationChannel> channels;
    int lastId = 0;
};

class NoVibrator final : public IVibrator {
public:
    bool Vibrate(VibrationPattern) override { return false; }
};

class DefaultRemoteValues final : public IRemoteValues {
public:
    void SetDefaults(Parameters defaults) override { values = std::move(defaults); }
    // Succeeds without changing anything: Values keeps giving the latest defaults.
    Task<bool> Fetch(TimeSpan) override { co_return true; }
    Parameters Values() const override { return values; }

private:
    Parameters values;
};

ServiceSet NewLocalServices() {
    const auto notifications = Make<LocalNotificationCenter>();
    // Delivery is checked as a frame begins. The weak binding means that the hook alone does not
    // keep the center alive after its set is gone.
    FrameLoop::SetHook(FramePhase::Begin, "notifications",
                       BindWeak(notifications, &LocalNotificationCenter::DeliverDue));
    // The free purchases setting is read only here, so a change to it shows in the next set that
    // is built.
    return {.Ads = Make<LocalAdMediation>(),
            .SignIn = Make<NoSignIn>(),
            .Store = Make<NoAppStore>(),
            .Notifications = notifications,
            .Vibrator = Make<NoVibrator>(),
            .UsageAnalytics = Make<LocalEventSink>(),
            .Attribution = Make<LocalEventSink>(),
            .CrashReports = Make<LocalEventSink>(),
            .RemoteValues = Make<DefaultRemoteValues>(),
            .Review = Make<NoReviewFlow>(),
            .Purchases = Settings::FreePurchasesEnabled() ? MakeFreeInAppPurchases() : Make<NoInAppPurchases>(),
            .Updates = Make<NoAppUpdates>()};
}

}  // namespace

Ref<IInAppPurchases> MakeFreeInAppPurchases() {
    return Make<FreeInAppPurchases>();
}

void LocalEventSink::Send(const std::string& name, Parameters parameters) {
    // Drops the oldest event first: with 256 held, the next one pushes out the first.
    if (Events.size() == Capacity) Events.erase(Events.begin());
    Events.emplace_back(name, std::move(parameters));
}

ServiceSet& Services() {
    // Allocated and never deleted, so no destructor runs on it at program exit, when other statics
    // may already be gone.
    static auto& services = *new std::optional<ServiceSet>;
    if (!services) {
        services = NewLocalServices();
        // The reset also drops whatever a port or a test had assigned, and the next call builds a
        // new set. A reference obtained earlier must not be used across a reset.
        FrameLoop::SetResetHook("services", [] { services.reset(); });
    }
    return *services;
}

}  // namespace Quorvel::Platform
