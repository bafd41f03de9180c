#include "engine/coroutines/CoroutineManager.h"

#include "engine/bridge/EngineBridge.h"
#include "framework/core/InstanceProvider.h"

namespace Quorvel {

Ref<IEngineBridge> CoroutineManager::Bridge() {
    // Resolved again until a bridge is kept: a first attempt that failed leaves the manager usable.
    if (!bridge) bridge = InstanceProvider::Get<IEngineBridge>();
    return bridge;
}

RoutineId CoroutineManager::StartCoroutine(Routine routine) {
    const auto found = Bridge();
    return found ? found->StartCoroutine(std::move(routine)) : RoutineId{};
}

void CoroutineManager::StopCoroutine(RoutineId id) {
    if (const auto found = Bridge()) found->StopCoroutine(id);
}

void CoroutineManager::StopAllCoroutines() {
    if (const auto found = Bridge()) found->StopAllCoroutines();
}

}  // namespace Quorvel
