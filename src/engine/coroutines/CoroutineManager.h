// Starts and stops engine routines from code that is not itself a scene behaviour, through the engine bridge.
#pragma once

#include "framework/core/CommonLocator.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

namespace Quorvel {

class IEngineBridge;

class ICoroutineManager : public virtual ISingleton {
public:
    /// The running routine's id; the default names none.
    virtual RoutineId StartCoroutine(Routine routine) = 0;
    virtual void StopCoroutine(RoutineId id) = 0;
    virtual void StopAllCoroutines() = 0;
};

/// Resolves the bridge at each use until it has one, and keeps that. With no bridge, starts nothing and stops nothing.
class CoroutineManager final : public ICoroutineManager {
public:
    RoutineId StartCoroutine(Routine routine) override;
    void StopCoroutine(RoutineId id) override;
    void StopAllCoroutines() override;

private:
    Ref<IEngineBridge> Bridge();

    Ref<IEngineBridge> bridge;
};

}  // namespace Quorvel
