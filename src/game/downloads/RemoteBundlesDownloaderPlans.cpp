// Which labels the downloader fetches when: at start, in the background, after the first tutorial battle, on the
// home screen and before a battle.
#include "data/assets/ILoadingOverlayComponent.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/device/Console.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"

namespace Tarnwick {

using Downloader = RemoteBundlesDownloader;

Task<int32_t> Tools::GetLastUnlockedChapterBaseOrHell() {
    const auto profile = CommonLocator::Get<IPlayerProfileManager>();
    co_return std::max(profile->ChapterUnlocked(ProgressMode::Base), profile->ChapterUnlocked(ProgressMode::Hell));
}

// Labels come out by rising chapter number and, within one number, in the order of the
// progressions. If both progressions hold chapters 1 to 3, a call for 1 to 2 gives four labels,
// two for chapter 1 and then two for chapter 2. Equal environments are not merged here. A number
// without a chapter adds nothing, so the range may run past the last chapter.
std::vector<std::string> Tools::GetAddressableKeysForChapters(int32_t lowest, int32_t highest) {
    std::vector<std::string> labels;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    std::vector<Ref<IChapterDefinition>> definitions;
    // The fetched list only tells whether the chapters are loaded; the labels come from the
    // progressions below. On failure the caller gets an empty list.
    if (!content || !content->TryGetAll(definitions)) {
        Log::Error("Chapter definitions are not loaded");
        return labels;
    }
    const auto progressions = content->GetAll<IChapterProgressionDefinition>();
    std::vector<Ref<IChapterDefinition>> chapters;
    for (size_t index = 0; index < std::min<size_t>(progressions.size(), 2); index++) {
        for (const auto& selection : progressions[index]->Chapters) {
            if (const auto chapter = content->Find(selection)) chapters.push_back(chapter);
        }
    }
    // Numbers outside and chapters inside put the lower chapters first, which matters because a
    // batch fetches its labels one after another.
    for (int32_t number = lowest; number <= highest; number++) {
        for (const auto& chapter : chapters) {
            if (chapter->ChapterOrder == number) labels.push_back(chapter->Environment);
        }
    }
    return labels;
}

// The first two batches are awaited in turn because the downloader refuses a batch while another
// runs. The last one is let go, so the start does not wait for the background chapters.
Task<> Downloader::DownloadAllRequiredAssetsAtGameStart() {
    const auto labels = Settings()->LabelsToDownloadAfterIntro;
    // The logger takes its start time when it is made, so it has to exist before the download is
    // awaited.
    const DownloadLogger logger("RequiredAssetsAtStart", labels);
    logger.LogResult(
        co_await DownloadAddressableDependencies(Priority::Normal, OverlaySetting::WithOverlayNoFade(), labels));
    co_await DownloadRequiredLevelsInForeground();
    DownloadAdvancedLevels(OverlaySetting::NoOverlay()).Forget();
}

// Counts from chapter 1 each time, as the batch skips labels that are already finished. With
// chapter 4 unlocked and a setting of 1, it asks for chapters 1 to 5.
Task<> Downloader::DownloadRequiredLevelsInForeground() {
    const int32_t last = co_await Tools::GetLastUnlockedChapterBaseOrHell();
    const int32_t upTo = last + Settings()->RequiredLevelsToDownloadFromCurrentChapter;
    Console::Log(
        Format("RemoteBundlesDownloader: DownloadRequiredAssetInForeground: user last chapter is: {0} \n ", last) +
        Format("will download levels up to {0} in foreground", upTo));
    const auto labels = Tools::GetAddressableKeysForChapters(1, upTo);
    const DownloadLogger logger("RequiredLevelsInForeground", labels);
    logger.LogResult(
        co_await DownloadAddressableDependencies(Priority::Normal, OverlaySetting::WithOverlayNoFade(), labels));
}

Task<> Downloader::DownloadAdvancedLevels(OverlaySetting overlay) {
    const int32_t last = co_await Tools::GetLastUnlockedChapterBaseOrHell();
    const auto labels = Tools::GetAddressableKeysForChapters(1, last + Settings()->LevelsToDownloadInBackground);
    const DownloadLogger logger("AdvancedLevels", labels);
    logger.LogResult(co_await DownloadAddressableDependencies(Priority::Low, overlay, labels));
}

// The second batch starts after the first has ended; started together, one of them would be
// refused.
Task<> Downloader::DownloadRequiredAssetAfterFirstFTUELevelInBackground() {
    co_await DownloadAddressableDependencies(Priority::Low, OverlaySetting::NoOverlay(),
                                             Settings()->LabelsToDownloadAfterIntro);
    co_await DownloadAdvancedLevels(OverlaySetting::NoOverlay());
}

Task<> Downloader::WaitUntilRequiredAssetsAfterFirstFTUELevelAreDownloaded() {
    const auto labels = Settings()->LabelsToDownloadAfterIntro;
    if (Statistic().IsLabelsFinished(labels)) co_return;
    // With nothing queued, the wait below would end at once and change nothing, so this logs the
    // gap and lets the home screen go on without the cover.
    if (!IsDownloading()) {
        Console::Error(
            "RemoteBundlesDownloader: CheckThatRequiredAssetsAfterFirstFTUELevelAreDownloaded: no downloading in "
            "progress and required assets are not downloaded");
        co_return;
    }
    co_await ShowOverlay(true);
    // The queue belongs to the whole running batch, so the cover stays until that batch is
    // through, not just until these labels are.
    co_await WaitWhile([] { return IsDownloading(); });
    HideOverlay();
    // An empty queue does not prove success, since a label can fail, so the labels are checked
    // again.
    if (!Statistic().IsLabelsFinished(labels)) {
        Console::Error(
            "RemoteBundlesDownloader: CheckThatRequiredAssetsAfterFirstFTUELevelAreDownloaded: downloading finished "
            "but required assets are not downloaded!");
    }
}

// Tries the cheap answers first: finished, nothing to fetch, already queued. After those it waits
// for its turn and starts a batch of its own. The early returns also skip the background plan.
Task<> Downloader::DownloadChapterLabel(Ref<IChapterDefinition> chapter, std::string batchName, bool sizeFirst,
                                        bool thenBackground) {
    const std::string label = chapter->Environment;
    if (Statistic().IsLabelFinished(label)) co_return;
    // Zero bytes means that the bundles are present. Marking the label finished lets the next call
    // return at the check above without asking for the size again.
    if (sizeFirst && co_await GetTotalBytesToDownload(label) == 0) {
        Statistic().MarkDownloadingAsFinished(label);
        co_return;
    }
    if (Statistic().IsLabelQueued(label)) {
        // The running batch fetches it: wait for that behind the cover, without a new download.
        co_await ShowOverlay(true);
        co_await WaitUntil([label] { return Statistic().IsLabelFinished(label); });
        HideOverlay();
        co_return;
    }
    bool shownHere = false;
    // Another batch runs without this label. The cover goes up now, because this label's own batch
    // can show it only after the other has ended.
    if (IsDownloading()) {
        co_await ShowOverlay(true);
        shownHere = true;
    }
    co_await WaitWhile([] { return IsDownloading(); });

    // Made after the wait, so the time spent on the other batch is not counted as this label's.
    const DownloadLogger logger(batchName, {label});
    const DownloadResult result = co_await DownloadAddressableDependencies(
        Priority::Normal, OverlaySetting::WithOverlayAndFade(), std::vector<std::string>{label});
    logger.LogResult(result);
    // A label that proved to be at hand returns before the batch shows or hides anything, so the cover shown above
    // would stay up.
    if (shownHere) HideOverlay();
    // The foreground batch has ended by now, so the background batch is not refused on its
    // account.
    if (thenBackground) DownloadAdvancedLevels(OverlaySetting::NoOverlay()).Forget();
}

Task<> Downloader::DownloadChapter(Ref<IChapterDefinition> chapter) {
    return DownloadChapterLabel(std::move(chapter), "Chapter", true, true);
}

// Neither dungeon plan asks for the size first or starts the background plan.
Task<> Downloader::DownloadElementalDungeons(Ref<IChapterDefinition> chapter) {
    return DownloadChapterLabel(std::move(chapter), "ElementalDungeons", false, false);
}

Task<> Downloader::DownloadLiveOpsDungeons(Ref<IChapterDefinition> chapter) {
    return DownloadChapterLabel(std::move(chapter), "LiveOpsDungeon", false, false);
}

}  // namespace Tarnwick
