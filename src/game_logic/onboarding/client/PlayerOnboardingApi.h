// The client's copy of the finished tutorial steps, which tutorials ask without a request.
#pragma once

#include <string>
#include <vector>

#include "communication/IApi.h"
#include "communication/Result.h"
#include "game_logic/onboarding/shared/PlayerOnboardingData.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IPlayerOnboardingApi : public virtual IApi {
public:
    virtual Task<Ref<Result>> Load() = 0;

    virtual bool IsTutorialFinished(const std::string& step) const = 0;
    virtual Task<Ref<Result>> FinishTutorials(std::vector<std::string> steps) = 0;
    Task<Ref<Result>> FinishTutorial(std::string step) { return FinishTutorials({std::move(step)}); }

    virtual DateTime LastReviewDialogDate() const = 0;
    virtual Task<Ref<Result>> UpdateReviewDialogDate(DateTime date) = 0;
};

Ref<IPlayerOnboardingApi> MakePlayerOnboardingApi();

}  // namespace Tarnwick
