// The game's one front for fetching remote bundles ahead of use, by label: the start-up steps, the dependency
// download that fetches a list of labels one after another (behind the loading cover if asked), and the plans that
// decide which labels are fetched when. Its state lives for the run, on the main thread. With no bundle server
// configured every label is at hand, so each batch ends at once and nothing is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/downloads/DownloadSettings.h"
#include "game/downloads/DownloadStatistic.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/assets/Bundles.h"
#include "runtime/Task.h"

namespace Quorvel {
class ILoadingOverlayComponent;
}

namespace Tarnwick {

class RemoteBundlesDownloader {
public:
    using Priority = Bundles::LoadingPriority;

    /// Whether a batch shows the loading cover, and with a fade.
    class OverlaySetting {
    public:
        static OverlaySetting NoOverlay() { return {false, false}; }
        static OverlaySetting WithOverlayAndFade() { return {true, true}; }
        static OverlaySetting WithOverlayNoFade() { return {true, false}; }

        const bool IsVisible;
        const bool UseFade;

    private:
        OverlaySetting(bool isVisible, bool useFade) : IsVisible(isVisible), UseFade(useFade) {}
    };

    /// Measures one batch for analytics, from when it is made.
    class DownloadLogger {
    public:
        DownloadLogger(std::string assetPack, std::vector<std::string> labels);
        /// Sends the "AssetDownload" event.
        void LogResult(const DownloadResult& result) const;

    private:
        std::string assetPack;
        std::vector<std::string> labels;
        float startTime;
    };

    /// The home screen waits for every after-intro label from this chapter on.
    static constexpr int32_t ChapterThatRequiresAllAssetsToBeDownloaded = 2;

    // Start-up, in this order.
    static void StartReportDownloadingAsError();
    static Task<> InitializeAddressable();
    static Task<> CheckForCatalogUpdates();
    static void StopReportDownloadingAsError();
    static Task<> Initialize();
    static Task<> Setup();
    static Task<> CheckRemoteAddressableServer();

    /// Fetches the labels that are neither finished nor queued, one after another. Refused, with Success false, while
    /// another batch runs. Success is false also when a label failed.
    static Task<DownloadResult> DownloadAddressableDependencies(Priority priority, OverlaySetting overlay,
                                                                std::vector<std::string> labels);
    /// True when the label's bundles are present.
    static Task<bool> DownloadLabelDependencies(std::string label, Priority priority);
    static Task<int64_t> GetTotalBytesToDownload(std::string label);

    // The plans.
    /// The after-intro labels and the chapters up to one beyond the player's, behind the cover; then the background
    /// plan.
    static Task<> DownloadAllRequiredAssetsAtGameStart();
    static Task<> DownloadRequiredLevelsInForeground();
    /// The chapters up to three beyond the player's, at low priority.
    static Task<> DownloadAdvancedLevels(OverlaySetting overlay);
    static Task<> DownloadRequiredAssetAfterFirstFTUELevelInBackground();
    /// Holds the home screen behind the cover while the after-intro labels are still coming.
    static Task<> WaitUntilRequiredAssetsAfterFirstFTUELevelAreDownloaded();
    /// Before a battle of the chapter: its environment, behind the cover if it is not at hand.
    static Task<> DownloadChapter(Ref<IChapterDefinition> chapter);
    static Task<> DownloadElementalDungeons(Ref<IChapterDefinition> chapter);
    static Task<> DownloadLiveOpsDungeons(Ref<IChapterDefinition> chapter);

    /// True while some label is queued.
    static bool IsDownloading();
    /// The label download that runs now; none between batches.
    static Ref<IDownloadDetail> DownloadDetails();
    static Ref<IDownloadSettings> Settings();
    static DownloadStatistic& Statistic();

    /// Forgets everything, as a new process would start.
    static void Reset();

private:
    struct State;
    static State& Shared();

    static std::string ReportDownloadingAsError(const Bundles::Location& location);
    static std::string LogDownloadingBundle(const Bundles::Location& location);
    static Task<Ref<ILoadingOverlayComponent>> ShowOverlay(bool useFade);
    static void HideOverlay();
    static Task<> DownloadChapterLabel(Ref<IChapterDefinition> chapter, std::string batchName, bool sizeFirst,
                                       bool thenBackground);
};

/// Turns chapter numbers into download labels.
class Tools {
public:
    /// The larger of the base and the hell mode's unlocked chapter.
    static Task<int32_t> GetLastUnlockedChapterBaseOrHell();
    /// The environments of the chapters numbered lowest to highest, both included, of the first two progressions.
    static std::vector<std::string> GetAddressableKeysForChapters(int32_t lowest, int32_t highest);
};

}  // namespace Tarnwick
