/*
 * Keeps the finished steps and the date of the last review dialog in memory, so that both can be
 * read at once. Load fills them from the server. The two methods that change them send the change
 * first and copy it into memory only when the answer has no error, so memory doesn't run ahead of
 * the server.
 */
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"

#include "communication/AApi.h"
#include "game_logic/onboarding/shared/OnboardingMessages.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

namespace {

using namespace OnboardingServiceConstants;

class PlayerOnboardingFacade final : public AServiceFacade {};

class PlayerOnboardingApi final : public AApi<PlayerOnboardingFacade>, public IPlayerOnboardingApi {
public:
    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->SendMessageAsync(LOAD);
        if (result->HasError()) co_return result;

        // Cleared only after a good answer: a failed reload keeps the earlier steps, and a
        // successful one drops those the server no longer lists.
        finishedSteps.clear();
        Remember(result->PlayerOnboardingData->TutorialStepsFinished);
        lastReviewDialogDate = result->PlayerOnboardingData->LastAppReviewCheckDate;
        co_return result;
    }

    bool IsTutorialFinished(const std::string& step) const override { return finishedSteps.contains(step); }

    Task<Ref<Result>> FinishTutorials(std::vector<std::string> steps) override {
        const auto request = Make<FinishTutorialsRequest>();
        // Copied and not moved, since Remember needs the steps again after the answer.
        request->TutorialsDone = steps;
        const auto result = co_await serviceFacade->SendMessageAsync(FINISH_TUTORIALS, request);
        if (!result->HasError()) Remember(steps);
        co_return result;
    }

    DateTime LastReviewDialogDate() const override { return lastReviewDialogDate; }

    Task<Ref<Result>> UpdateReviewDialogDate(DateTime date) override {
        const auto request = Make<UpdateRateDialogLastDateRequest>();
        request->LastDate = date;
        const auto result = co_await serviceFacade->SendMessageAsync(UPDATE_RATE_DIALOG_LAST_DATE, request);
        if (!result->HasError()) lastReviewDialogDate = date;
        co_return result;
    }

private:
    // Adds to the set without clearing it; a step that is already there changes nothing.
    void Remember(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) finishedSteps.insert(step);
    }

    OrderedSet<std::string> finishedSteps;
    DateTime lastReviewDialogDate;
};

}  // namespace

Ref<IPlayerOnboardingApi> MakePlayerOnboardingApi() {
    return Make<PlayerOnboardingApi>();
}

}  // namespace Tarnwick
