// The bundle downloader against bundle_peer.py, over a real loopback socket, and with no bundle server at all.
#include <gmock/gmock.h>

#include <filesystem>

#include "../../framework/net/Peer.h"
#include "data/assets/ILoadingOverlayComponent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/serialization/CustomList.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/downloads/UrlTransformers.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"
#include "runtime/network/Http.h"
#include "support/files/TemporaryFolder.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/PeerScripts.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using Setting = RemoteBundlesDownloader::OverlaySetting;
using Priority = RemoteBundlesDownloader::Priority;

// Takes the place of the loading cover and keeps what tests ask about: the fade flag of each
// successful show, the number of hides, whether it is visible now, and the progress calls. The
// remaining methods do nothing, and those that return a task end at once without waiting for the
// task they were given.
class RecordingOverlay final : public ILoadingOverlayComponent {
public:
    Task<Ref<ILoadingOverlayComponent>> Show(bool useFade) override {
        // Thrown before anything is recorded, so a failed show leaves no entry in shows and the
        // cover stays invisible.
        if (failShow) throw InvalidOperationException("The cover is gone.");
        shows.push_back(useFade);
        visible = true;
        co_return Ref<ILoadingOverlayComponent>(this);
    }
    void Hide() override {
        hides++;
        visible = false;
    }
    void TrackOnCompleted(const std::vector<Task<>>&, const std::vector<std::string>&) override {}
    Task<> TrackTimed(Task<>, std::string, float) override { co_return; }
    Task<> TrackOnCompleted(Task<>, std::string) override { co_return; }
    Task<> IsProgressBarDone() override { co_return; }
    // Keeps the total and the text but drops the count of bytes done; a test reads the percentage
    // out of the text.
    void SetProgress(int64_t, int64_t total, std::string text) override { progress.push_back({total, text}); }
    void AddToTotalTasks(int32_t) override {}
    void AddToTotalTasks() override {}
    void AddToTasksDone() override {}
    void SetText(std::string) override {}
    void SetVariant() override {}

    std::vector<bool> shows;
    int hides = 0;
    bool visible = false;
    bool failShow = false;
    std::vector<std::pair<int64_t, std::string>> progress;
};

// A player whose unlocked chapters are set straight through the two fields. Hell mode reads its
// own field and any other mode falls to base.
class Profile final : public BlankPlayerProfileManager {
public:
    int32_t ChapterUnlocked(ProgressMode mode) const override { return mode == ProgressMode::Hell ? hell : base; }

    int32_t base = 1;
    int32_t hell = 0;
};

// Runs the downloader against a peer process, with its cache in a temporary folder. The
// downloader, the bundles, the device folder and the console are reached through static calls, so
// state could pass from one test to the next; the constructor and destructor both reset the
// downloader and the bundles. The peer runs in every test, but the downloader learns its address
// only through Online.
class Downloader : public FrameworkTest {
protected:
    Downloader() {
        application = StartApplication();
        // The cache lies below this folder, in "Bundles", which is where Cached looks.
        Device::SetDataFolder(folder.Path());
        Bundles::Reset();
        RemoteBundlesDownloader::Reset();
        CommonLocator::Register<ILoadingOverlayComponent>(Ref<ILoadingOverlayComponent>(overlay));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(profile));
        Console::SetEcho(false);
        consoleListener = Console::AddListener([this](const std::string& line, const std::string&, Console::LineType) {
            // ConsoleHas takes the same mutex, so a line may arrive from another thread while a
            // test searches the list.
            const std::lock_guard lock(consoleMutex);
            console.push_back(line);
        });
        // Two progressions: the base road's chapters 1 to 3 and the hell road's chapter 1, on another arena.
        const auto progression = [this](int64_t id, std::vector<std::pair<int32_t, std::string>> chapters) {
            const auto row = tables.Add<ChapterProgressionDefinition>(id);
            for (const auto& [order, environment] : chapters) {
                // Keeps chapter ids apart between the roads: road 1 gets 11, 12 and 13, road 2
                // gets 21 and 22. This holds while orders stay below ten.
                const auto chapter = tables.Add<ChapterDefinition>(id * 10 + order);
                chapter->ChapterOrder = order;
                chapter->Environment = environment;
                row->Chapters.push_back(Selection<IChapterDefinition>(chapter->Id));
            }
        };
        progression(1, {{1, "Graveyard"}, {2, "Crypt"}, {3, "Ossuary"}});
        progression(2, {{1, "Graveyard"}, {2, "Pyre"}});
    }
    ~Downloader() override {
        // The listener writes into members of this fixture, so it has to go before they are
        // destroyed.
        Console::RemoveListener(consoleListener);
        Console::SetEcho(true);
        RemoteBundlesDownloader::Reset();
        Bundles::Reset();
    }

    /// Points the downloader at the peer.
    void Online() { address.emplace("bundles.address", "http://127.0.0.1:" + std::to_string(PeerPort()) + "/"); }

    int PeerPort() const { return peer.Address("http", 0, "/").Port(); }

    /// The paths that the peer was asked for, in order.
    std::vector<std::string> Requests() const {
        // Asks the peer itself and blocks until the answer is there, without stepping frames. The
        // question does not appear in the list: a test without other traffic gets an empty one.
        HttpRequest request;
        request.Address = peer.Address("http", 0, "/requests");
        return FromJson<std::vector<std::string>>(Http::Send(request).Result().Body);
    }

    // Runs frames by hand, which lets a test look at the state between two of them. A task that
    // waits for a frame moves on only when frames are run.
    static void Step(int frames = 1) {
        for (int frame = 0; frame < frames; frame++) FrameWaits::RunFrame();
    }
    /// Frames until the task ends; fails the test after a generous count.
    template <class T>
    static T Finish(const Task<T>& task) {
        for (int frame = 0; frame < 600 && !task.IsCompleted(); frame++) Step();
        // ASSERT_TRUE cannot be used here, since it returns without a value and this function has
        // to return one.
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // A separate overload for tasks without a value. Being void, it can use ASSERT_TRUE and so
    // leaves before Result is asked of a task that has not ended.
    static void Finish(const Task<>& task) {
        for (int frame = 0; frame < 600 && !task.IsCompleted(); frame++) Step();
        ASSERT_TRUE(task.IsCompleted());
        // There is no value to fetch; the call brings out the exception of a failed task, so that
        // a failure is not passed over in silence.
        task.Result();
    }

    // Starts a batch without waiting for it. By default it asks for the cover without a fade,
    // which the recording overlay notes as false.
    static Task<DownloadResult> Batch(std::vector<std::string> labels, Setting overlay = Setting::WithOverlayNoFade()) {
        return RemoteBundlesDownloader::DownloadAddressableDependencies(Priority::Normal, overlay, std::move(labels));
    }
    static DownloadStatistic& Statistic() { return RemoteBundlesDownloader::Statistic(); }

    bool Cached(const std::string& name) const { return Files::Exists(folder / ("Bundles/" + name)); }

    std::vector<Ref<AnalyticsEvent>> Posted(std::string_view action) {
        return FrameworkTest::Posted(*application, action);
    }

    bool ConsoleHas(std::string_view text) {
        const std::lock_guard lock(consoleMutex);
        return std::ranges::any_of(console, [text](const std::string& line) { return line.find(text) != line.npos; });
    }

    // A chapter that is not in the tables. The calls that take it get their label from its
    // environment.
    Ref<ChapterDefinition> Chapter(std::string environment) {
        const auto chapter = Make<ChapterDefinition>();
        chapter->Environment = std::move(environment);
        return chapter;
    }

    TemporaryFolder folder;
    Peer peer{PeerScripts::Bundles, 1};
    // Empty until a test sets an address, which is the state of having no bundle server. Setting
    // it again ends the earlier override before the new one begins, so a test can move from one
    // address to another.
    std::optional<Settings::Override> address;
    Ref<TestApplication> application;
    TestTables tables;
    const Ref<RecordingOverlay> overlay = Make<RecordingOverlay>();
    const Ref<Profile> profile = Make<Profile>();
    std::mutex consoleMutex;
    std::vector<std::string> console;
    int consoleListener = 0;
};

TEST_F(Downloader, WithNoBundleServerEveryLabelIsAtHandAndNothingIsShownOrFetched) {
    Finish(RemoteBundlesDownloader::InitializeAddressable());
    Finish(RemoteBundlesDownloader::CheckForCatalogUpdates());
    Finish(RemoteBundlesDownloader::Initialize());
    EXPECT_EQ(RemoteBundlesDownloader::Settings()->LabelsToDownloadAfterIntro.size(), 10u) << "The defaults hold";

    // The label given twice is finished once, and with no server to ask it counts as at hand with
    // nothing to download: success and 0 bytes.
    const auto result = Finish(Batch({"music", "Graveyard", "music"}));
    EXPECT_EQ(result, (DownloadResult{true, 0}));
    EXPECT_THAT(Statistic().FinishedLabels, UnorderedElementsAre("music", "Graveyard"));
    EXPECT_TRUE(ConsoleHas("all labels are already downloaded"));

    // One past the base road's last chapter, so the calls below also meet a chapter number that
    // has no entry.
    profile->base = 4;
    Finish(RemoteBundlesDownloader::DownloadAllRequiredAssetsAtGameStart());
    Finish(RemoteBundlesDownloader::DownloadChapter(Chapter("Crypt")));
    Finish(RemoteBundlesDownloader::WaitUntilRequiredAssetsAfterFirstFTUELevelAreDownloaded());
    // A few more frames give work left in the background the chance to show a cover or make a
    // request before the checks.
    Step(3);
    EXPECT_TRUE(overlay->shows.empty());
    EXPECT_FALSE(RemoteBundlesDownloader::IsDownloading());
    EXPECT_TRUE(Statistic().IsLabelsFinished(RemoteBundlesDownloader::Settings()->LabelsToDownloadAfterIntro));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(Requests().empty()) << "No connection is made";
}

TEST_F(Downloader, ABatchFetchesEachMissingBundleOnceBehindTheCoverAndKeepsItInTheCache) {
    Online();
    Finish(RemoteBundlesDownloader::Initialize());
    // The first 3000 + 1000 belong to "music", the next 1000 to "icons" and 5000 to "Graveyard",
    // 10000 in all. The second "music" adds nothing. The shared icons bundle is counted twice but
    // requested once, as the request list below shows.
    const auto result = Finish(Batch({"music", "icons", "music", "Graveyard"}));
    // Sizes are all asked for first: the icons bundle counts for both of its labels.
    EXPECT_EQ(result, (DownloadResult{true, 3000 + 1000 + 1000 + 5000}));
    EXPECT_THAT(Statistic().FinishedLabels, UnorderedElementsAre("music", "icons", "Graveyard"));
    EXPECT_TRUE(Statistic().QueuedLabels.empty());
    EXPECT_THAT(overlay->shows, ElementsAre(false));
    EXPECT_EQ(overlay->hides, 1);
    ASSERT_FALSE(overlay->progress.empty());
    EXPECT_EQ(overlay->progress.front().second, "UI/LoadingState/Downloading music - 0%");
    EXPECT_FALSE(RemoteBundlesDownloader::DownloadDetails()) << "Emptied when the batch ends";
    for (const std::string name : {"music.bundle", "icons.bundle", "graveyard.bundle"}) EXPECT_TRUE(Cached(name));
    // Looks in the data folder itself, beside "Bundles" and not in it: no file of this name may
    // land outside the cache.
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.bundle"));
    // The catalog and the test bundle come from the initialization, then each bundle follows once
    // in the order of the labels.
    EXPECT_THAT(Requests(),
                ElementsAre("catalog.json", "test.bundle", "music.bundle", "icons.bundle", "graveyard.bundle"));

    // A new run finds the cache and fetches nothing.
    RemoteBundlesDownloader::Reset();
    Bundles::Reset();
    // The resets drop what is held in memory but leave the files on disk, so a size of 0 shows
    // that the bundles were found there. The catalog is not taken from the cache, which makes 5 +
    // 1 = 6 requests.
    EXPECT_EQ(Finish(Batch({"music", "Graveyard"})), (DownloadResult{true, 0}));
    EXPECT_EQ(Requests().size(), 6u) << "Only the catalog again";
}

TEST_F(Downloader, AFailedLabelFailsTheBatchCountsAsFinishedForWaitsAndIsTriedAgain) {
    Online();
    const auto result = Finish(Batch({"broken", "gone", "test"}));
    EXPECT_FALSE(result.Success);
    // A batch that fails still reports a size, so callers have to look at Success and not at the
    // number.
    EXPECT_EQ(result.DownloadedSize, 210);
    EXPECT_THAT(Statistic().FailedLabels, UnorderedElementsAre("broken", "gone"));
    EXPECT_THAT(Statistic().FinishedLabels, ElementsAre("test"));
    // FinishedLabels holds only what arrived, while IsLabelsFinished also accepts failed labels.
    // Without that, code waiting for a broken label would wait without end.
    EXPECT_TRUE(Statistic().IsLabelsFinished({"broken", "gone", "test"}));
    EXPECT_FALSE(Cached("broken.bundle")) << "A bundle that does not match its digest is not kept";
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("none of the urls are working")));

    // The failed label is requested a second time, while the finished one is left alone: two
    // requests for the broken bundle, one for the test bundle.
    Finish(Batch({"broken", "test"}));
    EXPECT_EQ(std::ranges::count(Requests(), "broken.bundle"), 2);
    EXPECT_EQ(std::ranges::count(Requests(), "test.bundle"), 1);
}

TEST_F(Downloader, AServerThatDoesNotAnswerFailsTheLabelsUntilItIsBack) {
    {
        // A port that the peer gave up: nothing listens there.
        Peer gone{PeerScripts::Bundles, 1};
        // Only the port number outlives the inner peer, which ends with this block.
        address.emplace("bundles.address", "http://127.0.0.1:" + std::to_string(gone.Address("http", 0, "/").Port()));
    }
    Finish(RemoteBundlesDownloader::InitializeAddressable());
    // Both initialization steps end normally without a server and leave an error in the log.
    // Asking for a size is different: it has no answer to give and throws.
    Finish(RemoteBundlesDownloader::Initialize());
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("failed in downloading test bundle")));
    EXPECT_THROW(Finish(RemoteBundlesDownloader::GetTotalBytesToDownload("music")), IOException);

    // Replaces the dead address. No reset is needed in between: the next question reaches the new
    // server and gets 3000 + 1000 = 4000 for "music".
    Online();
    EXPECT_EQ(Finish(RemoteBundlesDownloader::GetTotalBytesToDownload("music")), 4000);
}

TEST_F(Downloader, WhileOneBatchRunsASecondIsRefusedAtOnceAndChangesNothing) {
    Online();
    Finish(RemoteBundlesDownloader::InitializeAddressable());
    // Held without being finished. The call runs as far as its first wait, so the batch already
    // counts as downloading on the next line, before any frame has run.
    const auto first = Batch({"music", "Graveyard"}, Setting::NoOverlay());
    ASSERT_TRUE(RemoteBundlesDownloader::IsDownloading());
    // A copy, not a reference, so that it can show whether the refused batch touched the queue.
    const auto queued = Statistic().QueuedLabels;
    const auto second = Batch({"Crypt"});
    // No frame has been stepped since the call, so the refusal must come within the call itself.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), (DownloadResult{false, 0}));
    EXPECT_EQ(Statistic().QueuedLabels, queued);
    EXPECT_TRUE(ConsoleHas("is already running, wait for finish"));

    EXPECT_TRUE(Finish(first).Success);
    // The first batch asked for no cover. The second asked for one by default but was refused
    // before showing it.
    EXPECT_TRUE(overlay->shows.empty()) << "No cover without being asked";
    EXPECT_FALSE(RemoteBundlesDownloader::IsDownloading());
}

TEST_F(Downloader, ABatchThatBreaksOffLeavesNoLabelQueued) {
    Online();
    overlay->failShow = true;
    const auto batch = Batch({"music", "Graveyard"});
    // Finish would throw the batch's exception here, so the frames are run by hand and the fault
    // is read from the task.
    for (int frame = 0; frame < 60 && !batch.IsCompleted(); frame++) Step();
    ASSERT_TRUE(batch.IsFaulted());
    EXPECT_FALSE(RemoteBundlesDownloader::IsDownloading()) << "Nothing would ever unqueue them";
    // The labels move from the queue to the failed ones. Left in the queue, they would make the
    // downloader look busy and every later batch would be refused.
    EXPECT_THAT(Statistic().FailedLabels, UnorderedElementsAre("music", "Graveyard"));

    overlay->failShow = false;
    EXPECT_TRUE(Finish(Batch({"music"})).Success) << "The next batch tries again";
}

TEST_F(Downloader, ABattleOfAChapterWaitsForItsArenaThenTheBackgroundPlanReachesAhead) {
    Online();
    Finish(RemoteBundlesDownloader::Initialize());
    profile->base = 1;
    // Returns once the arena of this chapter is there. The plan for later chapters goes on in the
    // background and needs the frames stepped below.
    Finish(RemoteBundlesDownloader::DownloadChapter(Chapter("Graveyard")));
    EXPECT_THAT(overlay->shows, ElementsAre(true)) << "Behind the cover, with a fade";
    EXPECT_EQ(overlay->hides, 1);
    EXPECT_TRUE(Cached("graveyard.bundle"));
    Step(30);
    // The background plan takes chapters 1 to 4 of both roads; only the crypt has a bundle still missing.
    EXPECT_TRUE(Cached("crypt.bundle"));
    // The roads end at chapters 3 and 2, and numbers beyond them are passed over. Labels with no
    // bundle of their own count as finished too.
    EXPECT_TRUE(Statistic().IsLabelsFinished({"Graveyard", "Crypt", "Ossuary", "Pyre"}));
    const auto events = Posted("AssetDownload");
    // One event for each of the two batches in the order they ran: the awaited chapter with its
    // 5000 bytes, then the background plan.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->S1(), "Chapter");
    EXPECT_EQ(events[0]->V2(), 5000);
    EXPECT_EQ(events[0]->V4(), 1);
    EXPECT_EQ(events[1]->S1(), "AdvancedLevels");

    // A finished arena starts its battle at once.
    const size_t asked = Requests().size();
    // The same call on a finished label adds neither a cover nor a request, so both counts stay
    // where they were.
    Finish(RemoteBundlesDownloader::DownloadChapter(Chapter("Graveyard")));
    EXPECT_EQ(overlay->shows.size(), 1u);
    EXPECT_EQ(Requests().size(), asked);
}

TEST_F(Downloader, ADungeonWhoseArenaIsAtHandHidesTheCoverThatItShowedWhileAnotherBatchRan) {
    Online();
    Finish(RemoteBundlesDownloader::InitializeAddressable());
    const auto other = Batch({"music"}, Setting::NoOverlay());
    ASSERT_TRUE(RemoteBundlesDownloader::IsDownloading());
    // No bundle carries the ossuary: its label proves to be at hand only once the running batch is over.
    const auto dungeon = RemoteBundlesDownloader::DownloadElementalDungeons(Chapter("Ossuary"));
    // The frames run here move both tasks, and the dungeon's task can end only after the other
    // batch has. Finishing the other one afterwards brings out a failure it may have had.
    Finish(dungeon);
    Finish(other);
    // The other batch asked for no cover, so this show and the hide below belong to the dungeon.
    EXPECT_THAT(overlay->shows, ElementsAre(true));
    EXPECT_EQ(overlay->hides, 1);
    EXPECT_FALSE(overlay->visible);
}

TEST_F(Downloader, TheHomeScreenWaitsBehindTheCoverOnlyWhileTheAfterIntroLabelsAreComing) {
    Online();
    Finish(RemoteBundlesDownloader::InitializeAddressable());
    Finish(RemoteBundlesDownloader::Initialize());
    // Nothing is being downloaded yet, so there is nothing to wait for: the call ends with a
    // console line and no cover, although the labels are still missing.
    Finish(RemoteBundlesDownloader::WaitUntilRequiredAssetsAfterFirstFTUELevelAreDownloaded());
    EXPECT_TRUE(ConsoleHas("no downloading in progress and required assets are not downloaded"));
    EXPECT_TRUE(overlay->shows.empty());

    // Started but not awaited, so that the next call meets a batch in progress.
    const auto background = RemoteBundlesDownloader::DownloadRequiredAssetAfterFirstFTUELevelInBackground();
    Finish(RemoteBundlesDownloader::WaitUntilRequiredAssetsAfterFirstFTUELevelAreDownloaded());
    EXPECT_THAT(overlay->shows, ElementsAre(true));
    EXPECT_EQ(overlay->hides, 1);
    EXPECT_TRUE(Statistic().IsLabelsFinished(RemoteBundlesDownloader::Settings()->LabelsToDownloadAfterIntro));
    // Ends the background work before the fixture resets the downloader under it.
    Finish(background);
}

TEST_F(Downloader, BundlesFetchedBeforeDownloadingIsAllowedAreReportedOnceEachAndACatalogUpdateIsLogged) {
    Online();
    RemoteBundlesDownloader::StartReportDownloadingAsError();
    // Started twice on purpose: the ids must still be listed once and the report logged once.
    RemoteBundlesDownloader::StartReportDownloadingAsError();
    for (const std::string id :
         {"http://host/a.bundle", "bundles/local.bundle", "http://host/a.bundle", "https://host/b.bundle"}) {
        // Passes each id through the hook without fetching anything. The repeated address is
        // listed once and the local path not at all, which leaves the two numbered lines expected
        // below.
        Bundles::LocationIdHook::Apply({id, "key"});
    }
    Finish(RemoteBundlesDownloader::InitializeAddressable());
    HttpRequest bump;
    bump.Address = peer.Address("http", 0, "/bump");
    // Makes the peer's catalog change. It has to come after the first catalog was loaded and
    // before the check, or there would be no difference to find.
    Http::Send(bump).Result();
    Finish(RemoteBundlesDownloader::CheckForCatalogUpdates());
    RemoteBundlesDownloader::StopReportDownloadingAsError();

    const auto errors = log.Errors();
    ASSERT_EQ(std::ranges::count_if(errors,
                                    [](const std::string& error) {
                                        return error.find("downloaded before downloading was allowed") != error.npos;
                                    }),
              1);
    const auto report = *std::ranges::find_if(
        errors, [](const std::string& error) { return error.find("before downloading") != error.npos; });
    EXPECT_THAT(report, HasSubstr("\n1: http://host/a.bundle\n2: https://host/b.bundle\n=========================="));
    EXPECT_THAT(report, testing::Not(HasSubstr("local")));

    const auto updates = Posted("AssetDownload");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]->S1(), "CatalogUpdate");
    const auto labels = As<CustomList>(updates[0]->Data());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 1);
    // The port differs from run to run, so the address is matched by a pattern.
    EXPECT_THAT(labels->GetString(0), testing::MatchesRegex("catalog: http://127.0.0.1:[0-9]+/catalog.json"));
    // The new catalog's bundle is known from now on.
    EXPECT_EQ(Finish(RemoteBundlesDownloader::GetTotalBytesToDownload("late")), 50);
}

TEST(DownloadSettings, TheGameDataGivesTheSettingsAndItsLabelTextIsSplitAsItStands) {
    AssetDownloadDefinition definition;
    definition.RequiredLevelsToDownloadFromCurrentChapter = 2;
    definition.LevelsToDownloadInBackground = 5;
    definition.TestLabel = "probe";
    // Nothing is trimmed or skipped: the empty piece between the two semicolons and the blank
    // after "ui" both survive the split.
    definition.LabelsToDownloadInForegroundAfterIntro = "music;;ui ";
    const auto settings = DefaultDownloadSettings::FromAssetDownloadDefinition(definition);
    EXPECT_EQ(settings->RequiredLevelsToDownloadFromCurrentChapter, 2);
    EXPECT_EQ(settings->LevelsToDownloadInBackground, 5);
    EXPECT_EQ(settings->TestLabel, "probe");
    EXPECT_THAT(settings->LabelsToDownloadAfterIntro, ElementsAre("music", "", "ui "));
    EXPECT_THAT(settings->LabelsToDownloadBeforeIntro, ElementsAre("intro"));
    // An empty text gives an empty list, not a list with one empty label.
    definition.LabelsToDownloadInForegroundAfterIntro.clear();
    EXPECT_TRUE(DefaultDownloadSettings::FromAssetDownloadDefinition(definition)->LabelsToDownloadAfterIntro.empty());
}

TEST(DownloadSettings, ProgressReadsAsFractionPercentageAndMebibytes) {
    struct Case {
        int64_t downloaded, total;
        float progress;
        std::string percentage, size;
    };
    // A total of 0 counts as complete in Progress yet reads "0%", and 500 of 400 is held at 1.
    // Sizes are rounded to whole mebibytes: 1572864 is 1.5 and reads 2, 3670016 is 3.5 and reads
    // 4. An empty percentage leaves that check out for the row.
    for (const Case& row : std::vector<Case>{{0, 0, 1, "0%", "0/0MB"},
                                             {500, 400, 1, "100%", "0/0MB"},
                                             {1572864, 3670016, 1572864.0f / 3670016.0f, "", "2/4MB"},
                                             {1, 4, 0.25f, "25%", "0/0MB"}}) {
        DownloadingDetails details(row.total, "music");
        details.DownloadedBytes = row.downloaded;
        EXPECT_FLOAT_EQ(details.Progress(), row.progress) << row.downloaded;
        if (!row.percentage.empty()) EXPECT_EQ(details.PercentageProgress(), row.percentage) << row.downloaded;
        EXPECT_EQ(details.SizeProgress(), row.size) << row.downloaded;
    }
    EXPECT_EQ((DownloadResult{true, 0}).ToString(), "DownloadResult { Success = True, DownloadedSize = 0 }");
}

TEST_F(Downloader, ChapterLabelsComeFromTheFirstTwoProgressionsInTheirOrder) {
    // Both ends of the range count, and the result goes by chapter number with the base road
    // first: Graveyard and Graveyard for 1, Crypt and Pyre for 2. Repeated labels stay in.
    EXPECT_THAT(Tools::GetAddressableKeysForChapters(1, 2), ElementsAre("Graveyard", "Graveyard", "Crypt", "Pyre"));
    // Only the base road has a chapter 3, and neither road has one from 4 to 9; missing numbers
    // are left out. A range whose end lies before its start, as in the next check, gives nothing.
    EXPECT_THAT(Tools::GetAddressableKeysForChapters(3, 9), ElementsAre("Ossuary"));
    EXPECT_TRUE(Tools::GetAddressableKeysForChapters(2, 1).empty());
    profile->base = 2;
    profile->hell = 3;
    // The hell road is ahead here, 3 against 2, and gives the answer.
    EXPECT_EQ(Finish(Tools::GetLastUnlockedChapterBaseOrHell()), 3);
}

TEST_F(Downloader, UrlTransformersRewriteRemoteAddressesAndTheLastSwitchOwnsTheHook) {
    LocalServerUrlTransformer local("http://127.0.0.1:9/assets");
    local.SetUsingFallbackUrl(true);
    // Only the file name is kept, with its escapes decoded: folders and query are dropped and
    // "c%20d.bundle" becomes "c d.bundle" behind the local address.
    EXPECT_EQ(Bundles::LocationIdHook::Apply({"https://cdn.example/a/b/c%20d.bundle?x=1", ""}),
              "http://127.0.0.1:9/assets/c d.bundle");
    // An id that is not a web address passes through unchanged.
    EXPECT_EQ(Bundles::LocationIdHook::Apply({"bundles/local.bundle", ""}), "bundles/local.bundle");

    EngineToCustomUrlTransformer custom("https://mirror.example/[environment]/[platform]/");
    custom.SetUsingFallbackUrl(true);
    // The switch can be refused when the game's version configuration cannot be found, so the
    // state is asked first and each outcome has its own checks.
    if (custom.IsUsingFallbackUrl()) {
        // The bundle is named by the path parameter: "a%2Fb%2Fc.bundle" decodes to a/b/c.bundle,
        // of which the last part is put behind the filled-in address. Without that parameter the
        // id stays as it is and an error is logged.
        EXPECT_EQ(Bundles::LocationIdHook::Apply({"https://cdn.example/get?path=a%2Fb%2Fc.bundle", ""}),
                  "https://mirror.example/pro/Android/c.bundle");
        EXPECT_EQ(Bundles::LocationIdHook::Apply({"https://cdn.example/get?other=1", ""}),
                  "https://cdn.example/get?other=1");
        EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("'path' parameter is missing")));
    } else {
        EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("GameVersionConfig not found")));
    }

    // Switched twice, a new transformer is off and leaves ids as they are.
    LocalServerUrlTransformer other("http://elsewhere");
    other.Switch();
    other.Switch();
    EXPECT_FALSE(other.IsUsingFallbackUrl());
    // The earlier transformers were never switched off, yet the id is unchanged: switching the new
    // one on took the hook over, and switching it off does not give it back.
    EXPECT_EQ(Bundles::LocationIdHook::Apply({"https://cdn.example/x.bundle", ""}), "https://cdn.example/x.bundle");
}

}  // namespace
}  // namespace Tarnwick
