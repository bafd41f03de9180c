/*
 * Fetches remote bundles by label, one batch at a time, and reports progress and outcome.
 * Initialize takes the settings from the version content and tries the test label;
 * DownloadAddressableDependencies reduces a batch to the labels that still need bytes, queues them
 * and fetches them in turn through DownloadLabelDependencies. The methods share one State: its
 * queue tells whether a batch runs, its details feed the progress widget, and its overlay receives
 * the progress of each frame. Hooks on the location ids log remote addresses and collect those
 * requested before downloading was allowed.
 */
#include "game/downloads/RemoteBundlesDownloader.h"

#include <algorithm>

#include "data/assets/ILoadingOverlayComponent.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomList.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/device/Console.h"
#include "platform/scene/Clock.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

// Held as one object so that Reset can put every part back to its default with a single
// assignment.
struct RemoteBundlesDownloader::State {
    Ref<IDownloadDetail> downloadDetails;
    Ref<IDownloadSettings> settings = DefaultDownloadSettings::Default();
    DownloadStatistic statistic;
    Ref<ILoadingOverlayComponent> attachedLoadingProgress;
    /// Absent until the early-fetch report first starts.
    std::optional<std::vector<std::string>> remoteBundlesUsedBeforeAllowed;
    // Remote catalogue addresses seen by the report hook, in the order first seen;
    // CheckForCatalogUpdates reads them.
    std::vector<std::string> contentCatalogsUpdated;
};

namespace {

/// Names the report function in the location-id hook.
const char ReportOwner = 0;
/// Names the set-up's logging function in the hook.
const char LoggingOwner = 0;

void AddOnce(std::vector<std::string>& list, const std::string& entry) {
    if (std::ranges::find(list, entry) == list.end()) list.push_back(entry);
}

std::string DependenciesLine(const std::string& label, std::string_view ending) {
    return "RemoteBundlesDownloader: DownloadAddressableDependencies for label " + label + std::string(ending);
}

}  // namespace

RemoteBundlesDownloader::State& RemoteBundlesDownloader::Shared() {
    static State state;
    // Created on first use. Reset assigns into this same object, so a reference kept across a wait
    // stays valid.
    return state;
}

void RemoteBundlesDownloader::Reset() {
    Shared() = State{};
    // The hooks live outside the state, so the assignment above does not remove them.
    Bundles::LocationIdHook::Remove(&ReportOwner);
    Bundles::LocationIdHook::Remove(&LoggingOwner);
}

bool RemoteBundlesDownloader::IsDownloading() {
    // Derived from the queue and not from a flag, so every path that queues a label must also take
    // it off again.
    return !Shared().statistic.QueuedLabels.empty();
}

Ref<IDownloadDetail> RemoteBundlesDownloader::DownloadDetails() {
    return Shared().downloadDetails;
}

Ref<IDownloadSettings> RemoteBundlesDownloader::Settings() {
    return Shared().settings;
}

DownloadStatistic& RemoteBundlesDownloader::Statistic() {
    return Shared().statistic;
}

// The clock starts at construction, so a logger made before the work measures the work.
RemoteBundlesDownloader::DownloadLogger::DownloadLogger(std::string assetPack, std::vector<std::string> labels)
    : assetPack(std::move(assetPack)), labels(std::move(labels)), startTime(FrameTime::Now()) {}

void RemoteBundlesDownloader::DownloadLogger::LogResult(const DownloadResult& result) const {
    const auto data = Make<CustomList>();
    for (const std::string& label : labels) data->Add(label);
    // A difference of 1.5 becomes 1500, and the cast below drops what fraction is left.
    const float elapsed = (FrameTime::Now() - startTime) * 1000;
    AnalyticsLog::Event(0, "AssetDownload", "System",
                        {.V1 = static_cast<int64_t>(elapsed),
                         .V2 = result.DownloadedSize,
                         .V3 = 0,
                         .V4 = result.Success ? 1 : 0,
                         .S1 = assetPack,
                         .Data = data});
}

Task<> RemoteBundlesDownloader::InitializeAddressable() {
    co_await Bundles::Initialize();
}

Task<> RemoteBundlesDownloader::CheckForCatalogUpdates() {
    const std::vector<std::string> catalogs = co_await Bundles::CheckForCatalogUpdates();
    // Without a changed catalogue there is neither an update nor an analytics event.
    if (catalogs.empty()) co_return;
    co_await Bundles::UpdateCatalogs(catalogs);

    std::vector<std::string> pairs;
    const auto& fetched = Shared().contentCatalogsUpdated;
    // Pairs by position and stops at the shorter list: three catalogues and two recorded addresses
    // give two pairs.
    for (size_t index = 0; index < std::min(catalogs.size(), fetched.size()); index++)
        pairs.push_back(catalogs[index] + ": " + fetched[index]);
    DownloadLogger("CatalogUpdate", pairs).LogResult({true, 0});
}

void RemoteBundlesDownloader::StartReportDownloadingAsError() {
    // Starts with a fresh empty list; that the list exists at all is what makes the hook collect
    // bundle addresses.
    Shared().remoteBundlesUsedBeforeAllowed.emplace();
    // Takes out the entry of an earlier start, so that a repeated start does not chain the report
    // twice.
    Bundles::LocationIdHook::Remove(&ReportOwner);
    Bundles::LocationIdHook::Chain(&ReportOwner, ReportDownloadingAsError);
}

// Only observes: every path returns the id unchanged. Ids that do not start with "http" are
// ignored, those containing "catalog" go to the catalogue list, and the rest count as early
// bundles.
std::string RemoteBundlesDownloader::ReportDownloadingAsError(const Bundles::Location& location) {
    const std::string& id = location.InternalId;
    if (!id.starts_with("http")) return id;
    State& state = Shared();
    if (id.find("catalog") != std::string::npos) {
        AddOnce(state.contentCatalogsUpdated, id);
    } else if (state.remoteBundlesUsedBeforeAllowed) {
        AddOnce(*state.remoteBundlesUsedBeforeAllowed, id);
    }
    return id;
}

void RemoteBundlesDownloader::StopReportDownloadingAsError() {
    // Removed before the list is read, so that nothing more is added. A report that was never
    // started or saw no bundle logs nothing.
    Bundles::LocationIdHook::Remove(&ReportOwner);
    const auto& early = Shared().remoteBundlesUsedBeforeAllowed;
    if (!early || early->empty()) return;
    std::string text =
        "=== RemoteBundlesDownloader: These remote bundles were downloaded before downloading was allowed ===";
    // The list counts from 1, so the entry at index 0 is printed as "1: ".
    for (size_t index = 0; index < early->size(); index++) text += Format("\n{0}: {1}", index + 1, (*early)[index]);
    text += "\n" + std::string(26, '=');
    Log::Error(text);
}

std::string RemoteBundlesDownloader::LogDownloadingBundle(const Bundles::Location& location) {
    // Local ids pass through without a log line.
    if (location.InternalId.starts_with("http"))
        Log::Debug("RemoteBundlesDownloader: downloading bundle from " + location.InternalId);
    return location.InternalId;
}

Task<> RemoteBundlesDownloader::Setup() {
    std::optional<AssetDownloadDefinition> definition;
    if (const auto content = CommonLocator::TryGet<IVersionContent>()) {
        // Only the first settings entry counts. With no content, no entry or a null first entry,
        // the definition stays absent and the defaults are used.
        const auto all = content->GetAll<IGameSettingsDefinition>();
        if (!all.empty() && all.front()) definition = all.front()->AssetDownload;
    }
    State& state = Shared();
    if (definition) {
        Log::Debug("RemoteBundlesDownloader: Asset Download definition:\n" + ToJson(*definition, Formatting::Indented));
    } else {
        Log::Debug("RemoteBundlesDownloader: Asset Download definition is null, url transformer will not be used");
    }
    if (!definition || definition->AssetUrlOverride.empty()) {
        Log::Debug("RemoteBundlesDownloader: AssetUrlOverride is empty, url transformer will not be used");
        Bundles::LocationIdHook::Set(&LoggingOwner, LogDownloadingBundle);
        state.settings = definition ? DefaultDownloadSettings::FromAssetDownloadDefinition(*definition)
                                    : DefaultDownloadSettings::Default();
    } else {
        state.settings = DefaultDownloadSettings::FromAssetDownloadDefinition(*definition);
    }
    Log::Debug("RemoteBundlesDownloader: Settings used for asset download:\n" +
               ToJson(*state.settings, Formatting::Indented));
    co_return;
}

Task<> RemoteBundlesDownloader::CheckRemoteAddressableServer() {
    const auto handle = Bundles::DownloadDependencies(Settings()->TestLabel);
    while (!handle->IsDone()) co_await NextFrame();
    // A failed status is only logged, so Initialize still completes when the test label cannot be
    // fetched.
    if (handle->Status() == Bundles::OperationStatus::Succeeded) {
        Log::Debug("RemoteBundlesDownloader: successfully downloaded test bundle");
    } else {
        Log::Error("RemoteBundlesDownloader: failed in downloading test bundle and no url transformer available");
    }
    handle->Release();
}

Task<> RemoteBundlesDownloader::Initialize() {
    // Setup must come first, because the check reads its test label from the settings chosen
    // there.
    co_await Setup();
    co_await CheckRemoteAddressableServer();
}

// Both callers take zero to mean that the label is already on the device.
Task<int64_t> RemoteBundlesDownloader::GetTotalBytesToDownload(std::string label) {
    co_return co_await Bundles::GetDownloadSize(std::move(label));
}

Task<Ref<ILoadingOverlayComponent>> RemoteBundlesDownloader::ShowOverlay(bool useFade) {
    const auto overlay = CommonLocator::Get<ILoadingOverlayComponent>();
    // Stored before the wait, so that HideOverlay can reach the overlay while it is still being
    // shown.
    Shared().attachedLoadingProgress = overlay;
    const auto shown = co_await overlay->Show(useFade);
    // Show may hand back a different component, which then takes over; on null the first one
    // stays.
    if (shown) Shared().attachedLoadingProgress = shown;
    co_return Shared().attachedLoadingProgress;
}

void RemoteBundlesDownloader::HideOverlay() {
    State& state = Shared();
    if (!state.attachedLoadingProgress) return;
    const auto overlay = std::move(state.attachedLoadingProgress);
    // Detached before Hide runs, so a second call, even one made from within Hide, finds nothing
    // left to hide.
    state.attachedLoadingProgress = nullptr;
    overlay->Hide();
}

Task<DownloadResult> RemoteBundlesDownloader::DownloadAddressableDependencies(Priority priority, OverlaySetting overlay,
                                                                              std::vector<std::string> labels) {
    State& state = Shared();
    DownloadStatistic& statistic = state.statistic;
    int64_t downloadedSize = 0;
    // A second batch is refused, not lined up: its labels are not remembered and the caller has to
    // ask again.
    if (IsDownloading()) {
        Console::Warning(
            "RemoteBundlesDownloader: DownloadAddressableDependencies is already running, wait for finish");
        co_return DownloadResult{false, 0};
    }

    std::vector<std::string> toDownload;
    for (const std::string& label : labels) {
        const bool finished = std::ranges::find(statistic.FinishedLabels, label) != statistic.FinishedLabels.end();
        // Labels that failed earlier are not filtered out, so asking again retries them. A label
        // named twice is fetched once.
        if (!finished && !statistic.IsLabelQueued(label)) AddOnce(toDownload, label);
    }

    bool anyFailed = false;
    try {
        // Every label is queued before the first download starts, so that the batch counts as running at once.
        for (auto label = toDownload.end(); label != toDownload.begin();) {
            --label;
            // Walking backwards keeps the erase below simple. With a, b, c and b already present,
            // the erase returns the place of c and the next step down lands on a.
            const int64_t size = co_await GetTotalBytesToDownload(*label);
            if (size != 0) {
                statistic.MarkDownloadingAsQueued(*label);
                downloadedSize += size;
            } else {
                statistic.MarkDownloadingAsFinished(*label);
                label = toDownload.erase(label);
            }
        }
        if (toDownload.empty()) {
            Console::Log("RemoteBundlesDownloader: DownloadAddressableDependencies: all labels are already downloaded");
            co_return DownloadResult{true, 0};
        }

        // Shown only now, so a batch with nothing to fetch brings up no overlay.
        if (overlay.IsVisible) co_await ShowOverlay(overlay.UseFade);
        for (const std::string& label : toDownload) {
            statistic.Print();
            // A failed label does not stop the batch; the next one is still tried.
            if (co_await DownloadLabelDependencies(label, priority)) {
                statistic.MarkDownloadingAsFinished(label);
            } else {
                anyFailed = true;
                statistic.MarkDownloadingAsFailed(label);
                Log::Error(
                    "RemoteBundlesDownloader: DownloadAddressableDependencies failed - this is unrecoverable - none of "
                    "the urls are working");
            }
            // Taken off the queue only after it was marked, so the label is in at least one list
            // throughout.
            statistic.Unqueue(label);
            statistic.Print();
        }
    } catch (...) {
        // Left queued, the labels would hold every later batch and every wait for them for the rest of the run.
        for (const std::string& label : toDownload) {
            // Labels already dealt with keep their mark: if b throws in a batch of a, b, c, then a
            // stays finished while b and c become failed.
            if (!statistic.IsLabelQueued(label)) continue;
            statistic.MarkDownloadingAsFailed(label);
            statistic.Unqueue(label);
        }
        // Clearing the details makes the progress widget hide its root.
        state.downloadDetails = nullptr;
        if (overlay.IsVisible) HideOverlay();
        throw;
    }

    // Looks at the caller's whole list, not just the labels fetched here. Failed labels count as
    // finished, so a failure does not hold the batch at this point.
    co_await WaitUntil([labels] { return Statistic().IsLabelsFinished(labels); });
    state.downloadDetails = nullptr;
    if (overlay.IsVisible) HideOverlay();
    // One failed label makes the whole result unsuccessful, even if the others were fetched.
    co_return DownloadResult{!anyFailed, downloadedSize};
}

Task<bool> RemoteBundlesDownloader::DownloadLabelDependencies(std::string label, Priority priority) {
    // Asked again because the size may have dropped to zero since the label was queued, for
    // instance through bundles shared with an earlier label. This exit comes before the priority
    // and the details are touched.
    if (co_await GetTotalBytesToDownload(label) == 0) {
        Console::Log(DependenciesLine(label, " is already downloaded"));
        co_return true;
    }
    // The priority is one global setting, so the old value is kept and put back once the download
    // is done.
    const Priority previous = Bundles::BackgroundLoadingPriority();
    Bundles::SetBackgroundLoadingPriority(priority);
    co_await Bundles::Initialize();
    Log::Debug("RemoteBundlesDownloader: DownloadAddressableDependencies for addressable label " + label + " STARTED");

    const auto handle = Bundles::DownloadDependencies(label);
    const auto details = Make<DownloadingDetails>(handle->GetDownloadStatus().TotalBytes, label);
    // Stays published until the next label replaces it or the batch clears it. Its total is fixed
    // here; only the downloaded bytes change afterwards.
    Shared().downloadDetails = details;
    while (true) {
        if (handle->IsDone()) {
            const bool succeeded = handle->Status() == Bundles::OperationStatus::Succeeded;
            if (succeeded) {
                Log::Debug(DependenciesLine(label, " FINISHED"));
            } else {
                Log::Error(DependenciesLine(label, " FAILED") + ": " + handle->Error());
            }
            // Status and error text are read above, while the handle is still held.
            handle->Release();
            Bundles::SetBackgroundLoadingPriority(previous);
            co_await NextFrame();
            co_return succeeded;
        }
        const Bundles::DownloadStatus status = handle->GetDownloadStatus();
        details->DownloadedBytes = status.DownloadedBytes;
        // While the total is unknown there is no meaningful percentage, so the overlay keeps what
        // it last showed.
        if (status.TotalBytes > 0) {
            // Percent is a fraction here: 0.42 becomes 42, and the clamp keeps the text within 0
            // and 100.
            const int percentage = std::clamp(Numeric::RoundToInt<int>(status.Percent() * 100.0), 0, 100);
            // Looked up again each frame because the overlay can be replaced or detached while the
            // download runs.
            if (const auto overlay = Shared().attachedLoadingProgress) {
                overlay->SetProgress(
                    status.DownloadedBytes, status.TotalBytes,
                    Format("{0} {1} - {2}%", LocalizationExtensions::ToLocalized("UI/LoadingState/Downloading"), label,
                           percentage));
            }
        }
        // Gives the frame back between polls; without it the loop would spin and block the game.
        co_await NextFrame();
    }
}

}  // namespace Tarnwick
