// Asks the player, after a first victory on a chosen stage, whether to rate the game, and hands one who agrees to
// the store's rating sheet. Once a sheet was shown the account is marked, and the question never comes again. A
// manager of the root.
#pragma once

#include "framework/core/IManager.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IReviewAppManager : public virtual IManager {
public:
    /// Whether the question may be asked now: once a run, when the settings' requirement holds, and never again
    /// after a rating.
    virtual bool CanShowReviewQuery() = 0;
    /// Shows the question; ends when the player has answered it. In test mode it reports nothing.
    virtual Task<> RunReviewQuery(bool testMode) = 0;
};

class ReviewAppManager final : public Component, public IReviewAppManager {
public:
    static void Describe(TypeBuilder<ReviewAppManager> type);

    static constexpr auto APP_RATE_QUERY_TEXT = "UI/Messages/RateUs";

    Task<> Initialize() override;
    bool CanShowReviewQuery() override;
    Task<> RunReviewQuery(bool testMode) override;
    /// The store's sheet, then the account's flag. It runs on its own; its failures are only logged.
    Task<> RunReviewFlow(bool testMode);

    /// For tests: as at the start of a process.
    static void ForgetSession() { shownInSession = false; }

private:
    static void ReportAnswer(bool reviewStarted, double openSeconds);

    static inline bool shownInSession = false;
};

}  // namespace Tarnwick
