/*
 * Decides whether the player may be asked for a rating, asks, and hands a yes over to the store's
 * rating sheet. The check and the question are separate calls tied by a flag for the session,
 * which the question sets and the check reads. A confirmed question starts the store flow in the
 * background, and that flow marks the account as reviewed once the store reports no error. Answers
 * outside test mode go to analytics with the time the dialog was open.
 */
#include "game/account/ReviewAppManager.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "game/dialogs/AccountDialogs.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

constexpr auto FLOW_HEADER = "RunReviewFlow";

double GameSeconds() {
    return Clock::Elapsed().TotalSeconds();
}

}  // namespace

void ReviewAppManager::Describe(TypeBuilder<ReviewAppManager> type) {
    type.Base<Component>();
}

Task<> ReviewAppManager::Initialize() {
    CommonLocator::Register<IReviewAppManager>(Ref<IReviewAppManager>(this));
    return CompletedTask();
}

bool ReviewAppManager::CanShowReviewQuery() {
    std::vector<Ref<GameSettingsDefinition>> settings;
    CommonLocator::Get<IVersionContent>()->TryGetAll(settings);
    const auto checker = CommonLocator::Get<IRequirementCheckerClient>();
    if (shownInSession) return false;
    // A device whose store has no rating sheet is never asked for a rating.
    const auto store = Platform::Services().Store;
    if (!store || !store->OffersReview()) return false;

    // Only the first settings definition counts. Missing settings or a missing requirement put no
    // limit on the query, whereas a missing profile manager below rules it out.
    const auto requirement = settings.empty() ? nullptr : settings.front()->ReviewAppSettings.AppearanceRequirement;
    if (requirement && !checker->Evaluate(requirement)) return false;
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    return profile && !profile->DidAppReview();
}

Task<> ReviewAppManager::RunReviewQuery(bool testMode) {
    // Set before the dialog appears, so CanShowReviewQuery already answers false while the
    // question is open. A test run uses up the session's query as well.
    shownInSession = true;
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const TaskCompletionSource<> answered;
    const double start = GameSeconds();

    const auto data = Make<ReviewAppDialog::ReviewAppData>();
    data->HeaderText = LocalizationExtensions::ToLocalized(APP_RATE_QUERY_TEXT);
    // The captured reference keeps the manager alive until the player answers. The store flow is
    // not awaited, so RunReviewQuery ends with the answer and not with the rating.
    data->OnConfirmAction = [self = Ref<ReviewAppManager>(this), dialogs, answered, testMode, start] {
        dialogs->Hide();
        self->RunReviewFlow(testMode).Forget();
        answered.TrySetResult();
        if (!testMode) ReportAnswer(true, GameSeconds() - start);
    };
    data->OnCancelAction = [dialogs, answered, testMode, start] {
        dialogs->Hide();
        answered.TrySetResult();
        if (!testMode) ReportAnswer(false, GameSeconds() - start);
    };
    dialogs->Show<ADialogBase>(data).Forget();
    co_await answered.GetTask();
}

Task<> ReviewAppManager::RunReviewFlow(bool) {
    // The debug menu's test asks on any device; one with no rating sheet has nothing to fail.
    const auto store = Platform::Services().Store;
    if (!store || !store->OffersReview()) {
        Log::Debug("This device's store has no rating sheet.", FLOW_HEADER);
        co_return;
    }
    // An error returns before the account flag is set, so a failed request does not mark the
    // account as reviewed.
    const auto error = co_await store->RequestReview();
    if (error) {
        Log::Error(Format("Failed to request review flow operation (error code: {0})", error->Code), FLOW_HEADER);
        co_return;
    }
    const auto answer =
        co_await CommonLocator::Get<IPlayerProfileApi>()->SetAccountFlags(AccountFlags::AppReviewDone, false);
    if (answer && answer->HasError()) Log::Error("Failed to set app review account flag", FLOW_HEADER);
}

// The open time is sent in whole milliseconds with the fraction cut off: 2.5 seconds become 2500.
// Level 0 stands for a profile manager that is not there.
void ReviewAppManager::ReportAnswer(bool reviewStarted, double openSeconds) {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const int64_t level = profile ? profile->GetLevelInfo().currentLevel : 0;
    AnalyticsLog::Event(
        0, "AppReviewQuery", "System",
        {.V1 = reviewStarted ? 1 : 0, .V2 = static_cast<int64_t>(openSeconds * 1000), .V3 = 0, .V4 = level});
}

}  // namespace Tarnwick
