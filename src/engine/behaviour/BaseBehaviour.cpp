/*
 * Runs a derived class's hooks inside a guard that logs what they throw, and drives a list of
 * updatables once per frame while updating is enabled. Registering, unregistering and clearing
 * change that list directly, and the pass compares its size before each call to notice a change.
 * Objects meant to outlive scene loads go to one shared handler, which lists them until they are
 * destroyed together or the world resets.
 */
#include "engine/behaviour/BaseBehaviour.h"

#include "framework/logging/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {
namespace {

/// The hooks' guard: one error record headed by the wrapper, and the engine never sees the error.
void Guarded(const std::function<void()>& hook, LogSite site) {
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, site);
    }
}

constexpr LogSite Site(const char* member) {
    return {member, "BaseBehaviour"};
}

}  // namespace

void BaseBehaviour::Describe(TypeBuilder<BaseBehaviour> type) {
    type.Base<Behaviour>();
}

bool BaseBehaviour::Activate() {
    GetSceneObject()->SetActive(true);
    return true;
}

bool BaseBehaviour::Deactivate() {
    GetSceneObject()->SetActive(false);
    return true;
}

void BaseBehaviour::ForceSwitchState(bool isActive) {
    GetSceneObject()->SetActive(isActive);
}

bool BaseBehaviour::IsActive() const {
    return GetSceneObject()->IsActiveInHierarchy();
}

void BaseBehaviour::OnCreated() {
    Guarded([this] { OnAwake(); }, Site("Awake"));
}

void BaseBehaviour::OnEnabled() {
    Guarded([this] { OnEnableObject(); }, Site("OnEnable"));
}

void BaseBehaviour::OnDisabled() {
    Guarded([this] { OnDisableObject(); }, Site("OnDisable"));
}

void BaseBehaviour::OnDestroyed() {
    Guarded([this] { OnDestroyObject(); }, Site("OnDestroy"));
}

void BaseBehaviour::OnUpdate() {
    // Read once before the pass, so when an updatable switches updating off, the rest of this
    // frame's pass still runs.
    if (isEnableUpdate) OnUpdateUpdatables();
}

// The catch sits outside the loop, so a failing updatable ends the pass: if the second of three
// throws, the third is not called and the next frame starts at the first again.
void BaseBehaviour::OnUpdateUpdatables() {
    if (updatables.empty()) return;
    try {
        // A change of the list during the pass ends it; the next frame starts again with the new list.
        const size_t count = updatables.size();
        for (size_t index = 0; index < count; ++index) {
            if (forceReturn) return;
            // With three entries, one that unregisters itself at index 0 leaves two, so the pass
            // stops at index 1 with a logged error.
            if (updatables.size() != count) throw InvalidOperationException("The updatables changed during the pass.");
            // The local reference holds the updatable while it runs, even if its entry is erased
            // meanwhile.
            const Ref<IUpdatable> updatable = updatables[index];
            if (updatable) updatable->OnUpdate();
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("OnUpdateUpdatables"));
    }
}

void BaseBehaviour::RegisterUpdatable(const Ref<IUpdatable>& updatable) {
    Guarded([&] { updatables.push_back(updatable); }, Site("RegisterUpdatable"));
}

void BaseBehaviour::UnregisterUpdatable(const Ref<IUpdatable>& updatable) {
    Guarded(
        [&] {
            // Only the first match is erased, so one registered twice needs two calls; an unknown
            // one is ignored.
            const auto found = std::ranges::find(updatables, updatable);
            if (found == updatables.end()) return;
            // Returning here keeps updating switched off, since the path below ends by switching
            // it on.
            if (!isEnableUpdate) {
                updatables.erase(found);
                return;
            }
            forceReturn = true;
            isEnableUpdate = false;
            updatables.erase(found);
            forceReturn = false;
            isEnableUpdate = true;
        },
        Site("UnregisterUpdatable"));
}

void BaseBehaviour::ClearUpdatables() {
    Guarded([&] { updatables = {}; }, Site("ClearUpdatables"));
}

void BaseBehaviour::OnDontDestroyOnLoad() {
    DontDestroyOnLoadHandler::Instance().DontDestroyOnLoad(Ref<SceneObject>(GetSceneObject()));
}

DontDestroyOnLoadHandler& DontDestroyOnLoadHandler::Instance() {
    static auto& instance = []() -> DontDestroyOnLoadHandler& {
        // Never deleted, so the reference captured by the reset hook stays valid.
        auto& made = *new DontDestroyOnLoadHandler;
        // A new world keeps nothing of the old one.
        FrameLoop::SetResetHook("kept objects", [&made] { made.dontDestroyOnLoadObjects.clear(); });
        return made;
    }();
    return instance;
}

void DontDestroyOnLoadHandler::RegisterObject(const Ref<SceneObject>& object) {
    dontDestroyOnLoadObjects.push_back(object);
}

void DontDestroyOnLoadHandler::DontDestroyOnLoad(const Ref<SceneObject>& object) {
    // Marked first, so an object whose marking throws is not listed.
    object->KeepAcrossScenes();
    RegisterObject(object);
}

void DontDestroyOnLoadHandler::DestroyAll() {
    for (const auto& object : dontDestroyOnLoadObjects) DestroyNow(object);
    dontDestroyOnLoadObjects.clear();
}

}  // namespace Quorvel
