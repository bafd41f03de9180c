// Runs one kind of minigame for the minigame screen: loads its scene, starts play and tears it down again.
#pragma once

#include <functional>

#include "game/launch/MinigameLaunchParams.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IMinigameAdapter : public virtual Object {
public:
    using FinishedCallback = std::function<void(const MinigameResult&, const Ref<IMinigameUserData>&)>;

    /// Called when the minigame is over. The host sets it before Load.
    virtual const FinishedCallback& Finished() const = 0;
    virtual void Finished(FinishedCallback callback) = 0;
    virtual Task<> Load() = 0;
    virtual Task<> Start() = 0;
    virtual Task<> Close() = 0;
};

}  // namespace Tarnwick
