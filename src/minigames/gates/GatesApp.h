// The gates runner as an application of its own, and its ways into the game. Opened alone, the scene's GatesGame
// starts a GatesApplication that registers the services the runner needs; inside the game, the minigames module
// registers them and the host prepares each run itself. Also the loader of the runner's assets and scenes.
#pragma once

#include "engine/application/ApplicationEngine.h"
#include "engine/assets/AssetGroups.h"
#include "engine/assets/AssetLoaders.h"
#include "framework/core/Principal.h"
#include "framework/core/modules/Module.h"
#include "minigames/gates/GatesGameEnd.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::AddressablesLoaderBase;
using Quorvel::Engine::AssetCallback;
using Quorvel::Engine::AssetGroupManager;
using Quorvel::Engine::AssetManager;
using Quorvel::Engine::AssetType;
using Quorvel::Engine::IAsset;
using Quorvel::Engine::IAssetGroupManager;
using Quorvel::Engine::IAssetLoader;
using Quorvel::Engine::IAssetManager;

/// The application refuses to start without these; nothing in the runner reads them.
class GameContext final : public IGameContext {
public:
    std::string GameKey() const override;
    std::string Language() const override;
    std::string Segment() const override;
    PlatformType Platform() const override;
    int64_t UserId() const override;
    std::string Vendor() const override;
    std::string SessionId() const override;
    std::string SessionShortId() const override;
    std::string Country() const override;
    std::string ClientVersion() const override;
    std::string Stage() const override;
    std::string ToString(bool) const override { return {}; }
};

class BuildConfig final : public IBuildConfig {
public:
    std::string BuildVersion() const override;
    std::string BuildNumber() const override;
    PlatformType Platform() const override;
    std::string BuildBranch() const override;
    ServerEnvironment Environment() const override;
    void ChangeEnvironmentAndExit(ServerEnvironment) override {}
};

/// A provider with the data system, the stage with that number and the five plain systems.
Ref<ISystemProvider> CreateSystemProvider(int32_t stageNumber);
/// Loads a stage by id; none when the resource is missing.
Ref<StageModel> LoadStage(std::string_view stageId);
/// Registers the five plain systems, in their fixed order.
void RegisterPlainSystems(ISystemProvider& provider, const Ref<DataSystem>& data);

class GatesApplication final : public ApplicationEngine {
public:
    /// A negative stage is drawn at random.
    GatesApplication(int32_t stage, ApplicationFlags flags, bool modulesInitialization,
                     std::optional<std::vector<std::string>> traceSections, EnvironmentGetter environment);

    /// A fresh listener of gates events, in a fresh event registry.
    static Ref<Quorvel::Engine::IEventHandler> OnCreateEventHandlerInstance();
    /// The asset service, loading through the runner's own loader.
    static Ref<IAssetManager> OnCreateAssetManagerInstance();
    /// The provider with the stage of `stage`, or one drawn at random; none, logged, when it cannot be loaded.
    Ref<ISystemProvider> OnCreateSystemProvideInstance() const;

    int32_t stage = -1;

protected:
    void OnPrepare(ApplicationContext& registrations) override;
};

/// The runner's scene component: when the scene is opened alone it starts the application and the run.
class GatesGame final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<GatesGame> type);

    Task<> LoadGame() { return CompletedTask(); }
    Task<> StartGame() { return CompletedTask(); }
    Task<> Clear();
    static void OnRelease();
    /// Hears what the application reports as unhandled while the run is opened alone: the start that awaits the
    /// application logs the failure.
    static void UnhandledException(const std::string& source, std::exception_ptr error);

    int32_t stageID = -1;
    std::vector<Ref<Quorvel::Engine::PoolEntryCollection>> poolCollections;
    Ref<SceneObject> content;
    bool runLikeStandaloneApplication = false;
    Ref<SceneObject> eventSystem;

protected:
    void OnAwake() override {}
    void OnStart() override;

private:
    static Task<> StartUp(Ref<GatesGame> self);
};

/// The framework module that registers the runner's engine services in the game's own application.
class MiniGamesModule final : public Module<MiniGamesModule> {
public:
    static constexpr std::string_view ModuleKey = "miniGames";

    MiniGamesModule() : MiniGamesModule(std::string("v1")) {}
    explicit MiniGamesModule(std::string stageKey) : Module(ModuleStage{std::string(ModuleKey), std::move(stageKey)}) {}
    explicit MiniGamesModule(Ref<ISetup> setup) : Module(std::move(setup)) {}

    static Ref<MiniGamesModule> Instance() { return InstanceProvider::TryGet<MiniGamesModule>(); }
};

class MiniGamesRuntimeLoader final : public Loader<MiniGamesModule> {
public:
    static Ref<Quorvel::Engine::IEventHandler> OnCreateEventHandlerInstance();
    static Ref<IAssetManager> OnCreateAssetManagerInstance();
    /// A provider with a stage drawn at random, which each run replaces; fails when the stage cannot be loaded.
    static Ref<ISystemProvider> OnCreateSystemProvideInstance();

protected:
    void OnPrepare(ApplicationContext& context) override;
    Task<> OnInitializeAsync() override;
};

/// Loads the runner's assets by key from the game's content, and its scenes from templates.
class AddressablesLoader final : public AddressablesLoaderBase {
public:
    std::pair<bool, Ref<Object>> TryGetFromCache(const std::string& key, const AssetType& type) const;
    void TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) override;
    Routine TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) override;
    Task<Ref<Object>> TryGetAsync(Ref<IAsset> asset, AssetType type) override;
    Ref<Scene> TryGetScene(const Ref<IAsset>& asset, std::function<void()> onGetScene) override;
    Routine TryGetSceneCoroutine(Ref<IAsset> asset, std::function<void()> onGetScene) override;
    Task<Ref<Scene>> TryGetSceneAsync(Ref<IAsset> asset) override;
    void TryReleaseScene(const Ref<Scene>& scene) override;
    Task<bool> TryReleaseSceneAsync(Ref<Scene> scene) override;
    void TryRelease(const Ref<Object>& asset) override;
    Task<bool> TryReleaseAsync(Ref<Object> asset) override;

private:
    static Ref<Object> LoadOf(const std::string& key, const AssetType& type);
};

/// Loads one asset of a group by key while a loading indicator shows.
class LoadableAsset : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<LoadableAsset> type);

    void SetActiveLoadingObject(bool active);
    void LoadAsset(const std::string& key, const AssetType& type, std::function<void(bool, Ref<Object>)> callback,
                   std::function<void(bool)> finished);
    /// Gives the asset to the callback, with whether it loaded, and the same to the finish callback.
    Task<> LoadAssetAsync(std::string key, AssetType type, std::function<void(bool, Ref<Object>)> callback,
                          std::function<void(bool)> finished);
    Task<Ref<Object>> LoadAssetAsync(std::string key, AssetType type, std::function<void(bool)> finished);
    /// The same load as a frame routine, for a caller that runs routines.
    Routine LoadAssetCoroutine(std::string key, AssetType type, std::function<void(bool, Ref<Object>)> callback,
                               std::function<void(bool)> finished);

    std::string assetGroupKey;
    Ref<SceneObject> loadingObject;
    bool enableLoadingObjectOnEnable = false;

protected:
    void OnEnableObject() override;
    static void OnLoaded(const Ref<Object>& asset, const std::function<void(bool, Ref<Object>)>& callback,
                         const std::function<void(bool)>& finished);

private:
    /// The key's asset of this view's group through the asset manager; null where it has none.
    Task<Ref<Object>> FetchAsync(std::string key, AssetType type) const;
};

class LoadableImageView final : public LoadableAsset {
public:
    static void Describe(TypeBuilder<LoadableImageView> type);

    void UpdateView(const std::string& key);
    void OnLoaded(bool success, const Ref<Object>& sprite);

    Ref<Image> targetImage;
    bool enableTargetOnLoaded = false;
};

}  // namespace Tarnwick::Gates
