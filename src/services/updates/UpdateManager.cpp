/*
 * Keeps callbacks in slots indexed by id and runs them in three kinds of pass. The manager
 * forwards each registration to the sub-manager of that pass, which has its own UpdateActions.
 * OnCreated must have supplied the sub-managers before the first registration, since the
 * forwarding methods use them directly; Initialize publishes the manager in the locator.
 */
#include "services/updates/UpdateManager.h"

#include "framework/core/CommonLocator.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

UpdateActions::UpdateActions() {
    constexpr size_t UsualPeak = 1024;
    actions.reserve(UsualPeak);
    freeIds.reserve(UsualPeak);
}

int32_t UpdateActions::Register(std::function<void()> action) {
    // With 3 slots, all in use, id 3 is pushed here, then popped and returned below.
    if (freeIds.empty()) {
        freeIds.push_back(static_cast<int32_t>(actions.size()));
        actions.emplace_back();
    }
    const int32_t id = freeIds.back();
    freeIds.pop_back();
    actions[id] = std::make_shared<std::function<void()>>(std::move(action));
    return id;
}

void UpdateActions::Unregister(int32_t id) {
    if (id < 0 || id >= std::ssize(actions)) throw ArgumentOutOfRangeException("id", "No action was given this id.");
    // Only a filled slot gives its id back, so unregistering twice in a row does not free the id
    // twice.
    if (std::exchange(actions[id], nullptr)) freeIds.push_back(id);
}

void UpdateActions::Call() {
    // The size is read again at each step, as an action may add slots. One registered while id 2
    // runs is called in this pass if it gets id 5, but in the next if it gets id 1.
    for (size_t id = 0; id < actions.size(); ++id) {
        if (const auto action = actions[id]) (*action)();
    }
}

void UpdateSubManager::Describe(TypeBuilder<UpdateSubManager> type) {
    type.Base<Behaviour>();
}

void LateUpdateSubManager::Describe(TypeBuilder<LateUpdateSubManager> type) {
    type.Base<Behaviour>();
}

void FixedUpdateSubManager::Describe(TypeBuilder<FixedUpdateSubManager> type) {
    type.Base<Behaviour>();
}

void UpdateManager::Describe(TypeBuilder<UpdateManager> type) {
    type.Base<Behaviour>().Fields(FIELD(updateSubManager), FIELD(lateUpdateSubManager), FIELD(fixedUpdateSubManager));
}

void UpdateManager::OnCreated() {
    if (!updateSubManager) updateSubManager = GetSceneObject()->AddComponent<UpdateSubManager>();
    if (!lateUpdateSubManager) lateUpdateSubManager = GetSceneObject()->AddComponent<LateUpdateSubManager>();
    if (!fixedUpdateSubManager) fixedUpdateSubManager = GetSceneObject()->AddComponent<FixedUpdateSubManager>();
}

Task<> UpdateManager::Initialize() {
    CommonLocator::Register<IUpdateManager>(this);
    return CompletedTask();
}

}  // namespace Quorvel
