/*
 * Checks what ApkUpdateManager does with a store update of low, middle and high priority. The
 * fixture installs OfferingStore as the platform's update service; the store records what the
 * manager starts and completes, and lends it one Download whose end the test decides.
 * StartedManager has to come first in a test, since it sets the priority, initializes the manager
 * and starts the update. A finished background download is then offered through CheckForAppUpdate,
 * which shows its window by way of Holder.
 */
#include <gtest/gtest.h>

#include "framework/core/ApplicationManager.h"
#include "framework/core/CommonLocator.h"
#include "game/version/ApkUpdateManager.h"
#include "screens/notifications/NotificationPermissionWindow.h"
#include "support/app_services/AppServices.h"
#include "support/framework/FrameworkTest.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

using Updates = Platform::IAppUpdates;

class Download final : public Updates::Request {
public:
    bool IsDone() const override { return done; }
    Updates::Status GetStatus() const override {
        return done ? Updates::Status::Downloaded : Updates::Status::Downloading;
    }
    Updates::Error GetError() const override { return Updates::Error::NoError; }
    int64_t BytesDownloaded() const override { return done ? 4096 : 1024; }

    // This one flag drives the status, the byte count and IsDone together, so they cannot
    // disagree: 1024 bytes while downloading, 4096 once done.
    bool done = false;
};

/// A store that offers one version at the priority it is given.
class OfferingStore final : public Updates {
public:
    Task<InfoResult> GetUpdateInfo() override {
        // The priority is read when the manager asks, so it must be set before the manager starts.
        co_return InfoResult{.Information = Info{.UpdateAvailability = Availability::UpdateAvailable,
                                                 .UpdatePriority = priority,
                                                 .AvailableVersionCode = 3200}};
    }
    Ref<Request> StartUpdate(bool immediate) override {
        // Keeps the mode of each start in order: true for the store's immediate flow, false for a
        // download in the background.
        started.push_back(immediate);
        return download;
    }
    Task<> CompleteUpdate() override {
        ++completed;
        co_return;
    }

    int32_t priority = 0;
    std::vector<bool> started;
    int completed = 0;
    Ref<Download> download = Make<Download>();
};

/// Lends the update the navigation, as the home screen does.
class Holder final : public IDisplayableSwitcher {
public:
    explicit Holder(Ref<ViewVortexManager> navigation) : navigation(std::move(navigation)) {}

protected:
    Task<> SwitchTo(std::string name, Boxed data) override {
        navigation->ShowDisplayable(std::move(name), std::move(data));
        // The task is already complete, so a caller that awaits it goes on without waiting for the
        // window to settle.
        return CompletedTask();
    }

private:
    Ref<ViewVortexManager> navigation;
};

class AppUpdate : public UiTest {
protected:
    AppUpdate() {
        RegisterNotificationPermissionWindow();
        // The store already exists here, because default member initializers run before the
        // constructor's body.
        Platform::Services().Updates = store;
        ApplicationManager::Load(nullptr, Make<TestApplication>(), "Test");
    }
    // The framework is reset while the services, the store and the pending start still exist,
    // since members are destroyed after the destructor's body.
    ~AppUpdate() override { ResetFramework(); }

    Ref<ApkUpdateManager> StartedManager(int32_t priority) {
        store->priority = priority;
        const auto manager = NewComponent<ApkUpdateManager>();
        Await(manager->Initialize());
        // Kept in a field instead of awaited, because an immediate update does not finish until
        // the test marks its download as done. A second call in the same test replaces the task.
        starting = manager->StartUpdate();
        Step();
        return manager;
    }

    AppServices services;
    Ref<OfferingStore> store = Make<OfferingStore>();
    Task<> starting = CompletedTask();
};

TEST_F(AppUpdate, ALowPriorityIsReportedButStartsNothing) {
    ASSERT_TRUE(ApplicationManager::IsAndroid());
    StartedManager(1);
    EXPECT_TRUE(store->started.empty());
    EXPECT_TRUE(starting.IsCompleted());
    // A second manager asks the same store. The list was empty until now, so its single true entry
    // comes from this start.
    StartedManager(4);
    EXPECT_EQ(store->started, std::vector<bool>{true}) << "Priorities 4 and 5 hand over to the store at once";
    EXPECT_FALSE(starting.IsCompleted()) << "The store's own flow is waited for";
    store->download->done = true;
    EXPECT_TRUE(StepUntil([&] { return starting.IsCompleted(); }, 1));
}

TEST_F(AppUpdate, AFinishedDownloadIsOfferedOnceAndADeclineDropsIt) {
    const auto manager = StartedManager(3);
    EXPECT_EQ(store->started, std::vector<bool>{false}) << "Priority 3 downloads in the background";
    Open("EmptyState");
    const Ref<IDisplayableSwitcher> switcher = Make<Holder>(navigation);

    EXPECT_TRUE(manager->CheckForAppUpdate(switcher).IsCompleted()) << "Nothing to ask while it downloads";
    store->download->done = true;
    // Not awaited here: the task stays open until the player answers, and the answer is the tap
    // further down.
    const auto asking = manager->CheckForAppUpdate(switcher);
    const auto shown = [nav = navigation] { return nav->GetDisplayedName() == "NotificationPermissionWindow"; };
    ASSERT_TRUE(StepUntil(shown, 3));
    EXPECT_TRUE(IsShowing("A new version of the game is ready"));
    TapAndSettle("Not now");
    ASSERT_TRUE(StepUntil([&] { return asking.IsCompleted(); }, 3));
    EXPECT_EQ(store->completed, 0);

    // The download is still finished and could be offered again, so it is the earlier answer that
    // keeps the window away.
    const auto again = manager->CheckForAppUpdate(switcher);
    Settle();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_NE(Top(), "NotificationPermissionWindow") << "The question comes once a run";
}

}  // namespace
}  // namespace Tarnwick
