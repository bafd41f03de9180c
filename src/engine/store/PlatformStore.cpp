/*
 * Waits for the store's review information and then for the launched flow, yielding to the routine
 * runner in between.
 */
#include "engine/store/PlatformStore.h"

namespace Quorvel {

Routine AndroidStorePlugin::Run(Ref<AndroidStorePlugin> self) {
    self->manager = Platform::Services().Review;
    const Ref<Platform::IReviewFlow> flow = self->manager;
    const Task<Platform::IReviewFlow::Request> request = flow->RequestReviewFlow();
    co_yield Wait::For(request);
    const Platform::IReviewFlow::Request answer = request.Result();
    // A failed request ends the routine quietly, before anything is launched.
    if (answer.Error) co_return;
    const Task<> launch = flow->LaunchReviewFlow(answer.Info);
    co_yield Wait::For(launch);
}

}  // namespace Quorvel
