/*
 * Tests when the player is asked for a store rating and what the answer leaves behind, with the
 * dialogs and the store replaced by fakes that answer at once. A question goes from the manager to
 * the dialog fake, whose confirm action leads on to the store's review request. The tests then
 * read the fakes' counters, the mark on the account and the log. Two marks hold the question back:
 * one lasts for a run and is cleared by ForgetSession, the other stays with the account.
 */
#include <gmock/gmock.h>

#include "game/account/ReviewAppManager.h"
#include "game_logic/economy/EconomyTest.h"
#include "platform/services/PlatformServices.h"
#include "ui/elements/Dialogs.h"

namespace Tarnwick {
namespace {

/// Answers the question at once as the test says.
struct AnsweringDialogs final : IDialogManager {
    void Hide() override { ++Hidden; }
    bool HasOpenThisDialog(const Ref<ADialogBase>&) const override { return false; }
    Task<Ref<ADialogBase>> Open(Ref<ADialogData> data) override {
        // The chosen action runs inside Open, before the caller gets its null dialog back, so no
        // test has to tap a button.
        Shown.push_back(data->DialogAssetKey);
        (Rate ? data->OnConfirmAction : data->OnCancelAction)();
        co_return nullptr;
    }

    bool Rate = true;
    int Hidden = 0;
    std::vector<std::string> Shown;
};

struct RatingStore final : Platform::IAppStore {
    bool OffersReview() const override { return Offers; }
    Task<std::optional<Platform::ServiceError>> RequestReview() override {
        ++Reviews;
        // The failing test looks for this code, 1, in the logged error.
        if (Fails) co_return Platform::ServiceError{1, "Review failed"};
        co_return std::nullopt;
    }
    Task<bool> IsUpdateAvailable() override { co_return false; }
    Task<std::optional<Platform::ServiceError>> StartUpdate() override { co_return std::nullopt; }
    std::string InstallReferrer() const override { return {}; }
    std::string AdvertisingId() const override { return {}; }

    bool Offers = true;
    bool Fails = false;
    int Reviews = 0;
};

class ReviewPrompt : public EconomyTest {
protected:
    ReviewPrompt() {
        // The run's mark is cleared through a static call and does not belong to one manager, so a
        // question asked by an earlier test in the same process would otherwise count here.
        ReviewAppManager::ForgetSession();
        CommonLocator::Register<IDialogManager>(dialogs);
        CommonLocator::Register<IPlayerProfileApi>(profileApi);
        Platform::Services().Store = store;
        profileApi->Load().Result();
        // The members exist before this body runs, but Initialize waits until the fakes are
        // registered and the profile is loaded.
        manager->Initialize().Result();
    }

    const Ref<AnsweringDialogs> dialogs = Make<AnsweringDialogs>();
    const Ref<RatingStore> store = Make<RatingStore>();
    const Ref<ReviewAppManager> manager = Make<ReviewAppManager>();
};

TEST_F(ReviewPrompt, AskedOnceARunAndNeverAgainAfterARating) {
    verdicts->OnClient = true;
    ASSERT_TRUE(manager->CanShowReviewQuery());
    manager->RunReviewQuery(false).Result();
    // The rating's flow goes on after the question has its answer, and its mark reaches the server later.
    Settle();
    EXPECT_EQ(dialogs->Shown, std::vector<std::string>{"ReviewAppDialog"});
    EXPECT_EQ(store->Reviews, 1);
    EXPECT_TRUE(HasFlag(player->AccountFlags, AccountFlags::AppReviewDone));
    EXPECT_TRUE(profile->DidAppReview());
    EXPECT_FALSE(manager->CanShowReviewQuery());

    // With the run's mark gone, only the account's mark can still hold the question back.
    ReviewAppManager::ForgetSession();
    EXPECT_FALSE(manager->CanShowReviewQuery()) << "The account is marked";
}

TEST_F(ReviewPrompt, ACancelledQuestionOrAFailedSheetMarksNothing) {
    dialogs->Rate = false;
    manager->RunReviewQuery(false).Result();
    EXPECT_EQ(store->Reviews, 0);
    // A cancelled question uses up the run just as an answered one does, although the store was
    // not asked.
    EXPECT_FALSE(manager->CanShowReviewQuery()) << "Once a run";

    ReviewAppManager::ForgetSession();
    dialogs->Rate = true;
    store->Fails = true;
    manager->RunReviewQuery(false).Result();
    EXPECT_EQ(store->Reviews, 1);
    EXPECT_TRUE(log.Contains("Failed to request review flow operation (error code: 1)"));
    EXPECT_FALSE(profile->DidAppReview());
    ReviewAppManager::ForgetSession();
    // The failed request was counted by the store but left no mark on the account, so a new run
    // may ask again.
    EXPECT_TRUE(manager->CanShowReviewQuery());
}

TEST_F(ReviewPrompt, TheSettingsRequirementMustHold) {
    settings->ReviewAppSettings.AppearanceRequirement = Make<PlayerLevelRequirement>();
    // The requirement is the same in both halves; only the verdict on it changes, and the answer
    // follows it without a new Initialize.
    verdicts->OnClient = false;
    EXPECT_FALSE(manager->CanShowReviewQuery());
    verdicts->OnClient = true;
    EXPECT_TRUE(manager->CanShowReviewQuery());
}

// A store without a rating sheet, as the desktop's, is never asked about: the prompt does not show, and the debug
// menu's test, which asks anyway, rates nothing and logs no error.
TEST_F(ReviewPrompt, AStoreWithoutARatingSheetIsNeverAskedAndLogsNothing) {
    verdicts->OnClient = true;
    store->Offers = false;
    EXPECT_FALSE(manager->CanShowReviewQuery());
    // Passing true runs the question although CanShowReviewQuery has just refused it.
    manager->RunReviewQuery(true).Result();
    Settle();
    EXPECT_EQ(store->Reviews, 0);
    EXPECT_FALSE(profile->DidAppReview());
    EXPECT_FALSE(log.Contains("Failed to request review flow operation"));
}

}  // namespace
}  // namespace Tarnwick
