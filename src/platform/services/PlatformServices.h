// What a phone and its store would provide. Each service has a local stand-in that answers at once and honestly, and
// that a port or a test replaces by assigning another. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Event.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Quorvel::Platform {

using Parameters = OrderedMap<std::string, std::string>;

struct ServiceError {
    int Code = 0;
    std::string Message;
    /// For an advertisement: the code that the mediated network itself gave, 0 for none.
    int NetworkCode = 0;
};

/// What the mediation tells of one advertisement.
struct AdInfo {
    std::string AdUnitId;
    std::string NetworkName;
    /// In US dollars.
    double Revenue = 0;
    /// "REWARDED", "INTER" and the like, as the mediation names them.
    std::string AdFormat;
    std::string Placement;
};

/// One format of advertisement. A shown one is used up, and the next must be loaded.
class IAdFormat : public virtual Object {
public:
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    /// Ends in Hidden or DisplayFailed.
    virtual void Show(const std::string& adUnitId) = 0;

    Event<AdInfo> Loaded, Displayed, Clicked, RevenuePaid, Hidden;
    /// Before Hidden, for a rewarded advertisement that was watched.
    Event<AdInfo> RewardReceived;
    Event<ServiceError> LoadFailed;
    Event<ServiceError, AdInfo> DisplayFailed;
};

class IAdMediation : public virtual Object {
public:
    /// Raises Initialized.
    virtual void Initialize() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserConsent(bool given) = 0;
    virtual bool HasUserConsent() const = 0;
    /// Whether the device has a consent form to show; where it has none the game offers no privacy settings.
    virtual bool OffersConsentForm() const { return true; }
    /// Ends when the form is closed, with its error if there was one.
    virtual Task<std::optional<ServiceError>> ShowConsentForm() = 0;
    virtual Ref<IAdFormat> Rewarded() const = 0;
    virtual Ref<IAdFormat> Interstitial() const = 0;

    /// The mediation service's name, as reports name the advertisement platform.
    virtual std::string Name() const { return "LocalAds"; }
    /// The product name and version of the mediation's kit.
    virtual std::string SdkName() const { return "LocalAds"; }
    virtual std::string SdkVersion() const { return "1.0"; }
    /// The two-letter country that the mediation serves; empty when it does not know.
    virtual std::string CountryCode() const { return {}; }
    /// The version of the adapter of that mediated network; none for a network that it does not mediate.
    virtual std::optional<std::string> AdapterVersion(const std::string& /*networkName*/) const { return std::nullopt; }

    Event<> Initialized;
};

struct SignInResult {
    enum class Status { Success, Failed, Canceled };

    Status Outcome = Status::Failed;
    /// The player's token, or what went wrong.
    std::string Text;
};

class ISignIn : public virtual Object {
public:
    virtual bool IsAvailable() const = 0;
    virtual Task<SignInResult> SignIn() = 0;
    virtual Task<bool> SignOut() = 0;
};

/// The store that the game was installed from.
class IAppStore : public virtual Object {
public:
    /// Whether the store has a rating sheet; where it has none the game never asks for a rating.
    virtual bool OffersReview() const { return true; }
    /// Shows the store's rating sheet; none when it was shown.
    virtual Task<std::optional<ServiceError>> RequestReview() = 0;
    virtual Task<bool> IsUpdateAvailable() = 0;
    virtual Task<std::optional<ServiceError>> StartUpdate() = 0;
    /// Both empty when unknown.
    virtual std::string InstallReferrer() const = 0;
    virtual std::string AdvertisingId() const = 0;
};

/// The store's in-app updates: what it offers, a download in the background or the store's full-screen flow, and
/// the restart that installs a downloaded update.
class IAppUpdates : public virtual Object {
public:
    enum class Availability { Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress };
    enum class Status { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };
    /// The store's codes, 0 to 13; only these have names of ours.
    enum class Error : int32_t { NoError = 0, NoErrorPartiallyAllowed = 1, ErrorAppNotOwned = 13 };

    struct Info {
        Availability UpdateAvailability = Availability::Unknown;
        /// The store's priority of the offered version, 0 to 5.
        int32_t UpdatePriority = 0;
        int32_t AvailableVersionCode = 0;
        Status UpdateStatus = Status::Unknown;
    };
    /// A failed fetch carries its error and no information.
    struct InfoResult {
        std::optional<Error> Failure;
        std::optional<Info> Information;
    };

    class Request : public virtual Object {
    public:
        virtual bool IsDone() const = 0;
        virtual Status GetStatus() const = 0;
        virtual Error GetError() const = 0;
        virtual int64_t BytesDownloaded() const = 0;
    };

    virtual Task<InfoResult> GetUpdateInfo() = 0;
    /// Flexible downloads while the player plays on; immediate hands over to the store.
    virtual Ref<Request> StartUpdate(bool immediate) = 0;
    /// Installs a downloaded update and restarts the game.
    virtual Task<> CompleteUpdate() = 0;
};

/// The store's in-app review prompt, in its two steps: asking for a flow, then launching it.
class IReviewFlow : public virtual Object {
public:
    struct Request {
        /// None when a flow may be launched.
        std::optional<ServiceError> Error;
        /// What the launch needs.
        std::string Info;
    };

    virtual Task<Request> RequestReviewFlow() = 0;
    /// Ends when the prompt was shown or skipped; nobody learns which.
    virtual Task<> LaunchReviewFlow(std::string info) = 0;
};

/// A product that the store sells for real money, as the store describes it.
struct ProductInfo {
    std::string ProductId;
    /// The price as the store shows it to this player, currency and all.
    std::string PriceText;
    /// The price as a number, in `CurrencyCode`; 0 when the store gives none.
    double Price = 0;
    /// ISO 4217, such as "EUR"; empty when the store gives none.
    std::string CurrencyCode;
    /// The store's own id of the product.
    std::string StoreSpecificId;
};

struct ProductPurchase {
    enum class Status { Purchased, Canceled, Failed };

    Status Outcome = Status::Failed;
    /// The store's proof of payment, or what went wrong.
    std::string Text;
};

/// The store's payments for products sold inside the game.
class IInAppPurchases : public virtual Object {
public:
    /// Learns the products; false when the store cannot sell now.
    virtual Task<bool> Initialize(std::vector<std::string> productIds) = 0;
    /// Whether products can be bought: initialized and reachable.
    virtual bool AreProductsAvailable() const = 0;
    /// None for a product that the store does not know.
    virtual std::optional<ProductInfo> Product(const std::string& productId) const = 0;
    /// Ends when the player has paid, canceled or the payment failed.
    virtual Task<ProductPurchase> Purchase(std::string productId) = 0;
};

/// What a device groups its notifications under, and shows in its settings.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
};

struct DeviceNotification {
    int Id = 0;
    /// The id of a channel that was set up.
    std::string Channel;
    std::string Title;
    std::string Text;
    std::string Data;
    DateTime FireTime;  // UTC.
    std::optional<TimeSpan> RepeatInterval;
    std::string SmallIcon{};
    std::string LargeIcon{};
    std::string BigPicture{};
};

enum class NotificationPermission { NotRequested, Allowed, Denied, DeniedForGood, Pending, Blocked };

class INotificationCenter : public virtual Object {
public:
    /// Sets up the channel that notifications are sent on; a second call with its id replaces it.
    virtual void SetUpChannel(NotificationChannel channel) = 0;
    virtual NotificationPermission Permission() const = 0;
    virtual Task<NotificationPermission> RequestPermission() = 0;
    /// False when there is no such screen.
    virtual bool OpenSettings() = 0;
    /// Gives it an id unless it has one, replaces another of that id, and returns the id.
    virtual int Schedule(DeviceNotification notification) = 0;
    virtual std::vector<DeviceNotification> Scheduled() const = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    /// For a device that keeps them in a tray.
    virtual void DismissDelivered() {}
    /// The one through which the game was opened.
    virtual std::optional<DeviceNotification> LastResponded() const = 0;

    /// One fell due while the game was running.
    Event<DeviceNotification> Received;
};

enum class VibrationPattern { Default, Pop, Peek, Nope };

class IVibrator : public virtual Object {
public:
    /// False when the device cannot.
    virtual bool Vibrate(VibrationPattern pattern) = 0;
};

/// A receiver of usage events, attribution events or crash reports.
class IEventSink : public virtual Object {
public:
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetProperty(const std::string& name, const std::string& value) = 0;
    virtual void Send(const std::string& name, Parameters parameters) = 0;
};

/// The stand-in: it sends nothing anywhere, and remembers the latest events for tests and the debug menu.
class LocalEventSink final : public IEventSink {
public:
    static constexpr size_t Capacity = 256;

    void SetUserId(const std::string& userId) override { UserId = userId; }
    void SetProperty(const std::string& name, const std::string& value) override { Properties[name] = value; }
    void Send(const std::string& name, Parameters parameters) override;

    std::string UserId;
    Parameters Properties;
    std::vector<std::pair<std::string, Parameters>> Events;
};

class IRemoteValues : public virtual Object {
public:
    virtual void SetDefaults(Parameters defaults) = 0;
    /// Fetches and activates, unless what it has is younger than `maxAge`; false when that failed.
    virtual Task<bool> Fetch(TimeSpan maxAge) = 0;
    virtual Parameters Values() const = 0;
};

struct ServiceSet {
    Ref<IAdMediation> Ads;
    Ref<ISignIn> SignIn;
    Ref<IAppStore> Store;
    Ref<INotificationCenter> Notifications;
    Ref<IVibrator> Vibrator;
    Ref<IEventSink> UsageAnalytics;
    Ref<IEventSink> Attribution;
    Ref<IEventSink> CrashReports;
    Ref<IRemoteValues> RemoteValues;
    Ref<IReviewFlow> Review;
    Ref<IInAppPurchases> Purchases;
    Ref<IAppUpdates> Updates;
};

/// The developer's stand-in, which sells every product that it was told of at no price. The desktop's services hold it
/// only where the developer's setting developer.free_purchases is on; otherwise their payment service sells nothing.
Ref<IInAppPurchases> MakeFreeInAppPurchases();

/// Fresh stand-ins at first, and again after each reset of the world.
ServiceSet& Services();

/// The stand-in advertisement shows this template, if there is one, for this long, in real seconds: a rewarded one
/// pays once it has run its whole length, and never sooner. Its child of this name, if it has one, is shown once the
/// advertisement may be skipped; a button on it closes the advertisement early, and a rewarded one then pays nothing.
inline constexpr std::string_view AdPanelKey = "AdPanel";
inline constexpr float AdSeconds = 3;
inline constexpr std::string_view AdSkipName = "Skip";
inline constexpr float AdSkipSeconds = 1.5f;
/// The label of this name anywhere under the panel, if it has one, counts the whole seconds left until the reward is
/// earned; an advertisement that pays nothing hides the label's parent, which says what it counts.
inline constexpr std::string_view AdCountdownName = "SecondsLeft";
/// Shown for this long after a rewarded advertisement was skipped, if there is such a template: it says that no
/// reward was given. It takes no input.
inline constexpr std::string_view AdSkippedNoteKey = "AdSkippedNote";
inline constexpr float AdSkippedNoteSeconds = 2.5f;

}  // namespace Quorvel::Platform
