// A thin service over the engine's scene loading, with a default handler that tells the caller when its scene came.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/CommonLocator.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

namespace Quorvel {

/// One request. An index of 0 or more loads that scene of the build's list, and the name is ignored.
class EngineSceneData final : public Object {
public:
    EngineSceneData(bool changeScreen, bool loadAsync, std::string screenKey, int32_t screenIndex,
                    std::string oldScreenKey, Assets::SceneLoad mode, std::function<void()> onSceneLoaded)
        : changeScreen(changeScreen),
          loadAsync(loadAsync),
          screenKey(std::move(screenKey)),
          screenIndex(screenIndex),
          oldScreenKey(std::move(oldScreenKey)),
          loadingScreenMode(mode),
          onSceneLoaded(std::move(onSceneLoaded)) {}

    bool ChangeScreen() const { return changeScreen; }
    bool LoadAsync() const { return loadAsync; }
    const std::string& ScreenKey() const { return screenKey; }
    int32_t ScreenIndex() const { return screenIndex; }
    /// The scene whose arrival is not reported to the caller.
    const std::string& OldScreenKey() const { return oldScreenKey; }
    Assets::SceneLoad LadingSceneMode() const { return loadingScreenMode; }
    const std::function<void()>& OnSceneLoaded() const { return onSceneLoaded; }

private:
    bool changeScreen;
    bool loadAsync;
    std::string screenKey;
    int32_t screenIndex;
    std::string oldScreenKey;
    Assets::SceneLoad loadingScreenMode;
    std::function<void()> onSceneLoaded;
};

using SceneLoadedCallback = std::function<void(const Ref<Scene>&, Assets::SceneLoad)>;
using SceneUnloadedCallback = std::function<void(const Ref<Scene>&)>;

class IEngineSceneLoader : public virtual ISingleton {
public:
    virtual void SetupDefaultCallbacks() = 0;
    virtual void ResetDefautlCallBacks() = 0;
    /// Forwards every load and unload to the callbacks; with `overrideDefault`, the default handlers go first.
    virtual void Setup(SceneLoadedCallback onLoaded, SceneUnloadedCallback onUnloaded, bool overrideDefault) = 0;
    virtual void Load(Ref<EngineSceneData> request) = 0;
    /// A routine that loads the scene asynchronously, whatever the request says.
    virtual Routine LoadCoroutine(Ref<EngineSceneData> request) = 0;
};

class EngineSceneLoader final : public IEngineSceneLoader {
public:
    EngineSceneLoader();
    ~EngineSceneLoader() override;

    void SetupDefaultCallbacks() override;
    void ResetDefautlCallBacks() override;
    void Setup(SceneLoadedCallback onLoaded, SceneUnloadedCallback onUnloaded, bool overrideDefault) override;
    void Load(Ref<EngineSceneData> request) override;
    Routine LoadCoroutine(Ref<EngineSceneData> request) override;

    /// The scenes that a build index names, in order.
    static void SetBuildScenes(std::vector<std::string> keys);

    Ref<EngineSceneData> Current() const { return sceneModel; }
    /// The last scene that arrived under the request's old name.
    Ref<Scene> LoadingScene() const { return loadingScene.Lock(); }

private:
    void OnScreenLoaded(const Ref<Scene>& scene, Assets::SceneLoad mode);
    void OnScreenUnloaded(const Ref<Scene>&) {}
    static Routine LoadAsyncRoutine(Ref<EngineSceneLoader> loader, int32_t index, std::string name,
                                    Assets::SceneLoad mode, bool ownsRoutine);
    static void LoadNow(int32_t index, const std::string& name, Assets::SceneLoad mode);

    Ref<EngineSceneData> sceneModel;
    Weak<Scene> loadingScene;
    RoutineId loadingRoutine{};
};

}  // namespace Quorvel
