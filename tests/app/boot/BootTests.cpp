#include <gmock/gmock.h>

#include <ctime>

#include "app/Modules.h"
#include "app/application/TarnApplication.h"
#include "app/loading/IntroPlayer.h"
#include "app/loading/LoadingOverlay.h"
#include "data/version_contents/api/VersionContentApi.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/account/AccountManager.h"
#include "game/analytics/AnalyticsLoadingTimeTracker.h"
#include "game/dialogs/GameDialogs.h"
#include "game/widgets/BottomBar.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "services/performance/PerformanceTracker.h"
#include "services/test_lab/TestManager.h"
#include "support/framework/FrameworkTest.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Panels.h"
#include "ui/navigation/IViewVortexManager.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {
namespace {

using testing::HasSubstr;

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

/// A stored account that cannot be read.
class UnreadableAccount final : public IAccountManager {
public:
    std::optional<Quorvel::AccountLoginToken> AccountLoginToken() const override {
        throw IOException("The stored account cannot be read.");
    }
    void SetAccountLoginToken(const std::optional<Quorvel::AccountLoginToken>&) override {}
    Ref<IPluginWrap> Plugin() const override { return nullptr; }
    Ref<TWLoginProvider> GetLoginProvider() const override { return nullptr; }
    Tarnwick::OldPersistedPlatformData OldPersistedPlatformData() const override { return {}; }
};

/// The whole start of the game, offline, on a stepped clock and with no window.
class Boot : public InterfaceTest {
protected:
    Boot() { RegisterModules(); }
    ~Boot() override { ResetFramework(); }

    static Ref<LoadingOverlayComponent> Overlay() {
        return Cast<LoadingOverlayComponent>(CommonLocator::TryGet<ILoadingOverlayComponent>());
    }
    static bool LoadingEnded() {
        const auto overlay = Overlay();
        return overlay && overlay->TotalTasks() > 0 && overlay->TargetPercentage() == 1;
    }
    static Ref<BaseErrorDialog> ErrorDialog() { return SceneNode::FindAnywhere<BaseErrorDialog>(); }

    /// Leaves the battle as the player would, by the home screen.
    void LeaveTheBattle() {
        const auto navigation = CommonLocator::Get<IViewVortexManager>();
        if (navigation->GetDisplayedName() != "BattleState") return;
        navigation->ShowDisplayable("MainState");
        StepUntil([&] { return navigation->GetDisplayedName() == "MainState"; }, 5);
        StepSeconds(0.5f);
        TakeErrors();
    }
};

TEST_F(Boot, AFirstStartRunsToTheEndOfLoadingWithoutANetwork) {
    const std::clock_t start = std::clock();
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    ASSERT_TRUE(StepUntil(LoadingEnded, 5));
    const double cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    // Only a collapse fails it: the loading took 0.22 to 0.48 s of processor time here at loads of 10 to 56. A
    // sanitised build runs several times slower.
    if (!Sanitized) EXPECT_LT(cpuSeconds, 5.0);
    RecordProperty("start_up_processor_ms", static_cast<int>(cpuSeconds * 1000));
    Log::Trace(Format("The loading took {0:F0} ms of processor time", cpuSeconds * 1000));
    EXPECT_EQ(Overlay()->TasksDone(), Overlay()->TotalTasks());
    EXPECT_FALSE(ErrorDialog());
    EXPECT_FALSE(diagnostics.Contains("Detected DataVariant change")) << "No variant was asked for and none came";
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("loading");
    // The one performance tracker, whose frame rate the battle reads.
    EXPECT_EQ(SceneObject::FindAllAnywhere<PerformanceTrackerManager>().size(), 1u);
    EXPECT_TRUE(CommonLocator::Get<IPerformanceTrackerManager>()->FpsModule());
    // The meta screens' shared bar waits under the panel layer, and the test lab sees no testing service.
    EXPECT_TRUE(CommonLocator::Get<IPanelManager>()->GetPanel<BottomBarController>());
    EXPECT_FALSE(CommonLocator::Get<ITestManager>()->HasStartedFromTestingEnvironment());

    // A first start goes on to the tutorial battle, behind the bat cover, and the player is known from then on.
    EXPECT_TRUE(
        StepUntil([] { return CommonLocator::Get<IViewVortexManager>()->GetDisplayedName() == "BattleState"; }, 5));
    const double untilBattle = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    Log::Trace(Format("The first battle showed after {0:F0} ms of processor time", untilBattle * 1000));
    EXPECT_EQ(Preferences::GetInt(TarnApplication::UserKey, -1), 1);
    EXPECT_EQ(CommonLocator::Get<IGameContext>()->UserId(), 1);
    const auto cover = Cast<TransitionLayer>(CommonLocator::Get<ITransitionLayer>());
    EXPECT_TRUE(StepUntil([&] { return !cover->AreBatsOn(); }, 3)) << "The cover is lifted once the battle shows";
    for (const auto& error : TakeErrors()) EXPECT_THAT(error, testing::Not(HasSubstr("OnTransitionIn")));

    // Each step of the loading screen reports its phase as it ends, the game data's two among them, in turn.
    const std::vector<std::string> phases = AppStartPersistedDataHelper::ReachedPhases();
    const auto loading = std::ranges::find(phases, "loading_state_transition_in");
    ASSERT_NE(loading, phases.end()) << testing::PrintToString(phases);
    const auto downloaded = std::ranges::find(loading, phases.end(), "user_downloaded");
    EXPECT_THAT(std::vector(loading, downloaded),
                testing::ElementsAre("loading_state_transition_in", "load_startup_localizer", "cache_language_id",
                                     "bootstrap", "consent_flow", "platform_login", "local_notifications_manager",
                                     "cached_data", "remote_data", "remote_bundles_downloader"));
    EXPECT_EQ(phases.back(), "END");
    LeaveTheBattle();
}

TEST_F(Boot, EachLogLineReachesTheConsoleOnce) {
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    ASSERT_TRUE(StepUntil(LoadingEnded, 5));
    std::mutex mutex;
    std::vector<std::string> lines;
    const int listener = Console::AddListener([&](const std::string& message, const std::string&, Console::LineType) {
        const std::lock_guard lock(mutex);
        lines.push_back(message);
    });
    Log::Warning("The cellar door creaks");
    Log::Error("The cellar door is stuck");
    StepSeconds(3);
    Console::RemoveListener(listener);
    const std::lock_guard lock(mutex);
    for (const std::string text : {"The cellar door creaks", "The cellar door is stuck"}) {
        EXPECT_EQ(std::ranges::count_if(lines, [&](const auto& line) { return line.find(text) != std::string::npos; }),
                  1)
            << text;
    }
    TakeErrors();
    LeaveTheBattle();
}

TEST_F(Boot, ASecondStartLogsTheSamePlayerInWithItsStoredAccount) {
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    ASSERT_TRUE(StepUntil(LoadingEnded, 5));
    StepSeconds(0.5f);
    const int64_t firstUser = CommonLocator::Get<IGameContext>()->UserId();
    const std::string firstSession = CommonLocator::Get<IGameContext>()->SessionId();
    ASSERT_GT(firstUser, 0);
    TakeErrors();

    // As a new process would: the world and the application go, the data folder stays.
    for (const auto& scene : Scene::GetLoaded()) scene->Unload();
    Step();
    Files::Flush();
    ResetFramework();
    // Had the first game's server outlived its world, the second would find the data folder in use.
    EXPECT_NO_THROW(FolderLock{Device::DataFolder()});
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(CommonLocator::TryGet<IGameContext>()); }, 1));
    EXPECT_EQ(CommonLocator::Get<IGameContext>()->UserId(), firstUser) << "Known from the preferences at once";
    ASSERT_TRUE(StepUntil(LoadingEnded, 5));
    EXPECT_NE(CommonLocator::Get<IGameContext>()->SessionId(), firstSession) << "Each start is a new run";
    EXPECT_TRUE(diagnostics.Contains("Using persisted login token"));
    EXPECT_FALSE(ErrorDialog());
    StepSeconds(0.5f);
    TakeErrors();
}

/// A remote configuration that puts every player in the data variant "blue".
class BlueVariant final : public Platform::IRemoteValues {
public:
    void SetDefaults(Platform::Parameters) override {}
    Task<bool> Fetch(TimeSpan) override { co_return true; }
    Platform::Parameters Values() const override { return {{"ab_test_data_production", "_blue"}}; }
};

TEST_F(Boot, TheStartAsksTheServerForTheRemoteConfigurationsDataVariant) {
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    Platform::Services().RemoteValues = Make<BlueVariant>();
    ASSERT_TRUE(StepUntil(LoadingEnded, 5));
    EXPECT_EQ(CommonLocator::Get<IGameContext>()->Segment(), "blue") << "The server keeps the variant asked for";
    EXPECT_FALSE(diagnostics.Contains("Detected DataVariant change"));
    EXPECT_FALSE(ErrorDialog());
    StepSeconds(0.5f);
    TakeErrors();
}

TEST_F(Boot, AFailureWhileLoadingShowsTheErrorDialogWhoseButtonQuits) {
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    // A playing intro holds the start after the managers; meanwhile the stored account turns unreadable.
    const auto intro = IntroPlayer::Instance();
    ASSERT_TRUE(intro);
    intro->IsActive = true;
    Step(3);
    ASSERT_TRUE(CommonLocator::TryGet<IAccountManager>());
    ASSERT_FALSE(CommonLocator::TryGet<IVersionContentApi>()) << "The client APIs wait for the intro";
    EXPECT_FALSE(CommonLocator::TryGet<IVersionContent>()) << "Until the client is registered, a lookup finds none";
    CommonLocator::Register<IAccountManager>(Ref<IAccountManager>(Make<UnreadableAccount>()));
    intro->IsActive = false;
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(ErrorDialog()); }, 10));
    StepSeconds(0.5f);
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("OnTransitionIn")));
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
    EXPECT_TRUE(IsShowing("Something broke"));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("loading_error");
    ErrorDialog()->FindInChildren<UIButton>()->Click();
    EXPECT_TRUE(FrameLoop::IsQuitRequested());
}

TEST_F(Boot, AStartThatFindsTheDiskFullSaysSoAndNamesTheFolder) {
    // The log that the reason goes to cannot be written either: the player learns it from the dialog or not at all.
    const Files::FaultInjection full([](Files::Step step, const std::string& path) {
        if (step == Files::Step::Write && path.find("ContentData") != std::string::npos)
            throw Files::DiskFullException(Format("{0} Could not write '{1}'.", Files::DiskFullMessage, path));
    });
    Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(ErrorDialog()); }, 10));
    StepSeconds(0.5f);
    TakeErrors();
    EXPECT_TRUE(IsShowing("The disk is full, so the game could not start. Free some space in " + Device::DataFolder() +
                          " and start it again."));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("loading_disk_full");
}

}  // namespace
}  // namespace Tarnwick
