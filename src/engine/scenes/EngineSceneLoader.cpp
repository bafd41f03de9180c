/*
 * Loads scenes by build index or by name, either at once or through a routine that posts the load
 * to the main thread. The current request is kept in sceneModel, and the loaded event, which the
 * loader subscribes to on construction, reads it to decide whether to run the request's callback.
 * The build's scene list is shared by all loaders and has to be set before a load by index.
 */
#include "engine/scenes/EngineSceneLoader.h"

#include "engine/coroutines/CoroutineManager.h"
#include "framework/core/InstanceProvider.h"
#include "platform/scene/Scene.h"
#include "runtime/Diagnostics.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

std::vector<std::string>& BuildScenes() {
    // Allocated once and never freed, so the list stays usable while other static objects are
    // being destroyed.
    static auto& scenes = *new std::vector<std::string>;
    return scenes;
}

}  // namespace

void EngineSceneLoader::SetBuildScenes(std::vector<std::string> keys) {
    BuildScenes() = std::move(keys);
}

EngineSceneLoader::EngineSceneLoader() {
    SetupDefaultCallbacks();
}

EngineSceneLoader::~EngineSceneLoader() {
    ResetDefautlCallBacks();
}

void EngineSceneLoader::SetupDefaultCallbacks() {
    Assets::OnSceneLoaded().Add(this, &EngineSceneLoader::OnScreenLoaded);
    Scene::OnUnloaded().Add(this, &EngineSceneLoader::OnScreenUnloaded);
}

void EngineSceneLoader::ResetDefautlCallBacks() {
    // Repeats until nothing is removed, so a handler registered more than once goes completely.
    while (Assets::OnSceneLoaded().Remove(this, &EngineSceneLoader::OnScreenLoaded)) {
    }
    while (Scene::OnUnloaded().Remove(this, &EngineSceneLoader::OnScreenUnloaded)) {
    }
}

void EngineSceneLoader::Setup(SceneLoadedCallback onLoaded, SceneUnloadedCallback onUnloaded, bool overrideDefault) {
    // With the defaults removed, OnScreenLoaded no longer runs, and so neither does the callback
    // carried by a request.
    if (overrideDefault) ResetDefautlCallBacks();
    // Bound to the loader, so that they lapse with it; nothing else removes them.
    if (onLoaded) {
        Assets::OnSceneLoaded().Add(
            this, [onLoaded](const Ref<Scene>& scene, Assets::SceneLoad mode) { onLoaded(scene, mode); });
    }
    if (onUnloaded) Scene::OnUnloaded().Add(this, [onUnloaded](const Ref<Scene>& scene) { onUnloaded(scene); });
}

// An index of 0 or more takes precedence and the name is ignored; a negative one selects by name.
// With three build scenes, 2 loads the last and 3 throws.
void EngineSceneLoader::LoadNow(int32_t index, const std::string& name, Assets::SceneLoad mode) {
    if (index >= 0) {
        if (index >= static_cast<int32_t>(BuildScenes().size())) {
            throw ArgumentOutOfRangeException("sceneBuildIndex", "The build holds no scene of that index.");
        }
        Assets::LoadScene(BuildScenes()[static_cast<size_t>(index)], mode);
        return;
    }
    if (!Assets::LoadScene(name, mode)) throw ArgumentException("There is no scene '" + name + "'.", "sceneName");
}

void EngineSceneLoader::Load(Ref<EngineSceneData> request) {
    // Stored before loading starts, because OnScreenLoaded reads it when the scene arrives.
    sceneModel = std::move(request);
    if (!sceneModel->LoadAsync()) {
        return LoadNow(sceneModel->ScreenIndex(), sceneModel->ScreenKey(), sceneModel->LadingSceneMode());
    }
    const auto routines = InstanceProvider::Get<ICoroutineManager>();
    if (loadingRoutine != RoutineId{}) routines->StopCoroutine(loadingRoutine);
    loadingRoutine = routines->StartCoroutine(LoadAsyncRoutine(this, sceneModel->ScreenIndex(), sceneModel->ScreenKey(),
                                                               sceneModel->LadingSceneMode(), true));
}

Routine EngineSceneLoader::LoadCoroutine(Ref<EngineSceneData> request) {
    sceneModel = request;
    // Passes false because this routine's id is not in loadingRoutine; clearing the field would
    // lose track of a routine started by Load.
    co_yield LoadAsyncRoutine(this, request->ScreenIndex(), request->ScreenKey(), request->LadingSceneMode(), false);
}

Routine EngineSceneLoader::LoadAsyncRoutine(Ref<EngineSceneLoader> loader, int32_t index, std::string name,
                                            Assets::SceneLoad mode, bool ownsRoutine) {
    // The load goes on in the background: the scene arrives in a later frame, told by the loaded event.
    MainThread::Post([index, name, mode] {
        // The posted call runs outside the routine, so a bad index or name is reported here, while
        // a synchronous Load throws it to the caller.
        try {
            LoadNow(index, name, mode);
        } catch (const std::exception&) {
            Diagnostics::ReportException(std::current_exception(), "EngineSceneLoader");
        }
    });
    co_yield Wait::Frame();
    // Forgets the finished routine, so the next Load does not try to stop it.
    if (ownsRoutine) loader->loadingRoutine = RoutineId{};
}

void EngineSceneLoader::OnScreenLoaded(const Ref<Scene>& scene, Assets::SceneLoad) {
    // A scene with the request's old key is only remembered; the callback waits for a scene of
    // another name.
    if (sceneModel && scene->GetName() == sceneModel->OldScreenKey()) {
        loadingScene = scene;
        return;
    }
    if (sceneModel && sceneModel->OnSceneLoaded()) sceneModel->OnSceneLoaded()();
}

}  // namespace Quorvel
