/*
 * Sets up the services of the gates runner, alone or inside the game, and loads its stages, assets
 * and scenes. Opened alone, GatesGame::StartUp awaits a GatesApplication whose OnPrepare registers
 * the services, then loads the pools, activates the scene's objects and raises the event that
 * creates the path. Inside the game, MiniGamesRuntimeLoader registers the engine services instead.
 * Both ways build their system provider from a stage through ProviderOf. A LoadableAsset turns its
 * group and key into a descriptor through the group manager and passes it to the asset manager,
 * which AddressablesLoader serves from its cache or from content.
 */
#include "minigames/gates/GatesApp.h"

#include <random>

#include "engine/behaviour/SingletonMono.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/diagnostics/EngineLogCollector.h"
#include "engine/localization/Localization.h"
#include "engine/scenes/GameObjectFactory.h"
#include "engine/threading/Dispatcher.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/logging/Log.h"
#include "framework/serialization/JsonSerializer.h"
#include "framework/threading/Dispatcher.h"
#include "minigames/gates/GatesTriggers.h"
#include "platform/assets/Assets.h"
#include "platform/device/Console.h"
#include "platform/scene/Random.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/diagnostics/DiagnosticsModule.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::EventHandler;
using Quorvel::Engine::IEventHandler;
using Quorvel::Engine::IPoolManager;
using Quorvel::Engine::IPoolObjectContainer;
using Quorvel::Engine::PoolManager;
using Quorvel::Engine::PoolObjectContainer;

namespace {

// Being noreturn lets the getters below, which all have a return type, end in this call without a
// return statement.
[[noreturn]] void NotThere() {
    throw NotImplementedException("The gates runner has no game context of its own");
}

}  // namespace

// The GameContext getters defined here all throw when called. ToString, defined in the header,
// gives an empty text instead, so printing the context does not fail.
std::string GameContext::GameKey() const {
    NotThere();
}
std::string GameContext::Language() const {
    NotThere();
}
std::string GameContext::Segment() const {
    NotThere();
}
PlatformType GameContext::Platform() const {
    NotThere();
}
int64_t GameContext::UserId() const {
    NotThere();
}
std::string GameContext::Vendor() const {
    NotThere();
}
std::string GameContext::SessionId() const {
    NotThere();
}
std::string GameContext::SessionShortId() const {
    NotThere();
}
std::string GameContext::Country() const {
    NotThere();
}
std::string GameContext::ClientVersion() const {
    NotThere();
}
std::string GameContext::Stage() const {
    NotThere();
}

// These getters throw as well, while ChangeEnvironmentAndExit is an empty override in the header,
// so a request to switch does nothing.
std::string BuildConfig::BuildVersion() const {
    NotThere();
}
std::string BuildConfig::BuildNumber() const {
    NotThere();
}
PlatformType BuildConfig::Platform() const {
    NotThere();
}
std::string BuildConfig::BuildBranch() const {
    NotThere();
}
// A run opened alone gets its environment from the getter that GatesGame::StartUp passes to the
// application, which answers Dev, and not from here.
ServerEnvironment BuildConfig::Environment() const {
    NotThere();
}

// A missing resource ends in an exception, not in a null result, so a caller that must go on needs
// its own catch. The application's provider factory has one; CreateSystemProvider lets the
// exception through.
Ref<StageModel> LoadStage(std::string_view stageId) {
    const auto text = LoadStageText(stageId);
    if (!text) throw FileNotFoundException(Format("The stage GateStages\\{0} is not there", stageId));
    return StageModel::Parse(*text);
}

// The data system comes from the caller, who can fill it beforehand; the other four are made here,
// new for each provider.
void RegisterPlainSystems(ISystemProvider& provider, const Ref<DataSystem>& data) {
    provider.Register<IDataSystem>(Ref<IDataSystem>(data));
    provider.Register<ISegmentStorgateSystem>(Ref<ISegmentStorgateSystem>(Make<SegmentStorgateSystem>()));
    provider.Register<IBattleSystem>(Ref<IBattleSystem>(Make<BattleSystem>()));
    provider.Register<IEnemySystem>(Ref<IEnemySystem>(Make<EnemySystem>()));
    provider.Register<IJumpSystem>(Ref<IJumpSystem>(Make<JumpSystem>()));
}

namespace {

/// A provider with the data system, holding fresh player data and the stage, and the five plain systems.
Ref<ISystemProvider> ProviderOf(const Ref<StageModel>& stage) {
    const auto provider = Make<SystemProvider>();
    const auto data = Make<DataSystem>();
    // Player data and stage go in before the systems are registered, so a system that looks for
    // them while it is being registered finds them. Both the data system and the player data are
    // new on each call, so two providers share no progress.
    data->Register(Ref<Object>(Make<PlayerDataModel>()));
    data->Register(Ref<Object>(stage));
    RegisterPlainSystems(*provider, data);
    return provider;
}

}  // namespace

// The number goes straight into the id, so 3 loads "stage3". It is not checked against a range: a
// number without a stage throws from LoadStage.
Ref<ISystemProvider> CreateSystemProvider(int32_t stageNumber) {
    return ProviderOf(LoadStage(Format("stage{0}", stageNumber)));
}

// In stage(stage) the outer name is the member and the inner one the parameter. The value is kept
// as given; a negative one becomes a real number only when the system provider is made.
GatesApplication::GatesApplication(int32_t stage, ApplicationFlags flags, bool modulesInitialization,
                                   std::optional<std::vector<std::string>> traceSections, EnvironmentGetter environment)
    : ApplicationEngine(flags, modulesInitialization, std::move(traceSections), std::move(environment)), stage(stage) {}

// Static because MiniGamesRuntimeLoader uses it too, so gates events reach the same kind of
// listener in both settings.
Ref<IEventHandler> GatesApplication::OnCreateEventHandlerInstance() {
    const auto handler = Make<EventHandler>();
    handler->Register<GatesGameEvent>(Ref<IEventListener>(Make<GatesGameEventListener>()));
    return handler;
}

Ref<IAssetManager> GatesApplication::OnCreateAssetManagerInstance() {
    const auto assets = Make<AssetManager>();
    assets->RegisterLoader<AddressablesLoader>(Ref<IAssetLoader>(Make<AddressablesLoader>()));
    return assets;
}

Ref<ISystemProvider> GatesApplication::OnCreateSystemProvideInstance() const {
    try {
        // A stage drawn for the run opened alone leaves the game's own streams of chance as they are.
        std::random_device device;
        // Both ends of the distribution are included, so a draw gives stage0 to stage9. Zero is a
        // stage of its own and does not ask for a draw: -1 draws, 0 plays stage0, 4 plays stage4.
        const int32_t number = stage < 0 ? std::uniform_int_distribution<int32_t>(0, 9)(device) : stage;
        const auto stageModel = LoadStage(Format("stage{0}", number));
        // The log shows which road the run plays, as it was read.
        Console::Log(JsonSerializer::Serialize(stageModel));
        return ProviderOf(stageModel);
    } catch (const std::exception& error) {
        // A missing or unreadable stage ends here as a logged error and a null provider, so code
        // that asks for the provider has to allow for null.
        Log::Error(error, {}, {}, {}, LogSite{"OnCreateSystemProvideInstance", "GatesApplication"});
        return nullptr;
    }
}

// Registers what a run opened alone needs. MiniGamesRuntimeLoader::OnPrepare repeats the engine
// services of this list, so a service the runner newly depends on usually has to be added in both
// places.
void GatesApplication::OnPrepare(ApplicationContext& registrations) {
    ApplicationEngine::OnPrepare(registrations);
    registrations.RegisterSingleton<IGameContext, GameContext>();
    registrations.RegisterSingleton<IBuildConfig, BuildConfig>();
    registrations.RegisterSingleton<IDispatcher, Quorvel::Dispatcher>();
    registrations.RegisterModule<DiagnosticsModule>(
        [] { return Make<DiagnosticsModule>("v1")->Load<DiagnosticsRuntimeLoader>(); });
    // The analytics pipeline will not start without a processor, and the run alone has no analytics module: its
    // events go to the console.
    registrations.RegisterProcessor(Ref<IAnalyticsProcessor>(Make<EngineAnalyticsLogProcessor>()));
    // Where a second argument is given, it is the function that makes the service. Here it matters
    // because an EventHandler made plainly would lack the listener for gates events.
    registrations.RegisterSingleton<IEventHandler, EventHandler>(&GatesApplication::OnCreateEventHandlerInstance);
    registrations.RegisterSingleton<IEngineBridge, EngineBridge>(
        MonoSingletonActivator::InstanceActivator<EngineBridge>);
    registrations.RegisterSingleton<ICoroutineManager, CoroutineManager>();
    registrations.RegisterSingleton<IGameObjectFactory, GameObjectFactory>(
        MonoSingletonActivator::InstanceActivator<GameObjectFactory>);
    registrations.RegisterSingleton<IPoolObjectContainer, PoolObjectContainer>(
        MonoSingletonActivator::InstanceActivator<PoolObjectContainer>);
    registrations.RegisterSingleton<IPoolManager, PoolManager>();
    registrations.RegisterSingleton<IAssetManager, AssetManager>(&GatesApplication::OnCreateAssetManagerInstance);
    registrations.RegisterSingleton<IAssetGroupManager, AssetGroupManager>(
        MonoSingletonActivator::InstanceActivator<AssetGroupManager>);
    // The factory holds the application weakly, so the registration does not keep it alive; once
    // the application is gone, the factory gives null. It reads the stage when the provider is
    // made, not at registration.
    registrations.RegisterSingleton<ISystemProvider, SystemProvider>(
        [weak = Weak<GatesApplication>(this)]() -> Ref<ISystemProvider> {
            const auto application = weak.Lock();
            return application ? application->OnCreateSystemProvideInstance() : nullptr;
        });
    registrations.RegisterSingleton<ILocalizationManager, LocalizationManager<LocalizationLoader>>();
}

void GatesGame::Describe(TypeBuilder<GatesGame> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(poolCollections), FIELD(content), FIELD(runLikeStandaloneApplication),
                                      FIELD(eventSystem));
}

// Without the flag nothing starts here, and whoever hosts the scene prepares the run. Forget drops
// the task, so no caller sees its failure; StartUp therefore catches and logs its own exceptions.
void GatesGame::OnStart() {
    BaseBehaviour::OnStart();
    if (runLikeStandaloneApplication) StartUp(Ref<GatesGame>(this)).Forget();
}

// Static, with the component passed by value: the coroutine keeps its own Ref, so the component
// stays alive across the awaits even if the scene lets go of it.
Task<> GatesGame::StartUp(Ref<GatesGame> self) {
    try {
        const auto application =
            Make<GatesApplication>(self->stageID, ApplicationFlags::Editor, true, std::vector<std::string>{},
                                   [] { return ServerEnvironment::Dev; });
        // This has to finish before the lines below, because the services they look up are the
        // ones the application registers while loading.
        co_await ApplicationManager::LoadAsync(&GatesGame::UnhandledException, Ref<IApplication>(application),
                                               std::string("mgt"));
        if (const auto texts = InstanceProvider::TryGet<ILocalizationManager>()) texts->SetLanguage("en");
        // The pools are filled before the content is activated and the path is created, since the
        // runner's views and effects are taken from them.
        if (const auto pools = InstanceProvider::TryGet<IPoolManager>()) pools->Load(self->poolCollections);
        // After the awaited load the coroutine may be on another thread, and the scene objects
        // below are to be touched on the main one.
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        if (self->eventSystem) self->eventSystem->SetActive(true);
        if (self->content) self->content->SetActive(true);
        // Raised last, so that whatever subscribes while the content is being activated is already
        // listening.
        GatesGameEvent::Raise(GatesGameEventKey::CREATE_PATH, false);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Awake", "GatesGame"});
    }
}

void GatesGame::UnhandledException(const std::string&, std::exception_ptr) {}

// The work is done before the call returns; the task is already complete and only fits the
// asynchronous signature.
Task<> GatesGame::Clear() {
    OnRelease();
    return CompletedTask();
}

// Releases the event handler, object factory, pools, coroutines and systems, skipping those that
// are absent. The asset managers, engine bridge, pool object container and localization are not
// released here. It is static and needs no live component.
void GatesGame::OnRelease() {
    if (const auto handler = InstanceProvider::TryGet<IEventHandler>()) InstanceProvider::Release(Ref<Object>(handler));
    if (const auto factory = InstanceProvider::TryGet<IGameObjectFactory>())
        InstanceProvider::Release(Ref<Object>(factory));
    if (const auto pools = InstanceProvider::TryGet<IPoolManager>()) InstanceProvider::Release(Ref<Object>(pools));
    if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
        InstanceProvider::Release(Ref<Object>(routines));
    if (const auto systems = InstanceProvider::TryGet<ISystemProvider>())
        InstanceProvider::Release(Ref<Object>(systems));
}

// Shares the application's factory, so a listener added there also works inside the game.
Ref<IEventHandler> MiniGamesRuntimeLoader::OnCreateEventHandlerInstance() {
    return GatesApplication::OnCreateEventHandlerInstance();
}

Ref<IAssetManager> MiniGamesRuntimeLoader::OnCreateAssetManagerInstance() {
    return GatesApplication::OnCreateAssetManagerInstance();
}

// Draws from the shared GlobalRandom, where the application uses a random device of its own. It
// has no catch either: a stage that cannot be loaded throws to whoever makes the provider, instead
// of giving null.
Ref<ISystemProvider> MiniGamesRuntimeLoader::OnCreateSystemProvideInstance() {
    return CreateSystemProvider(GlobalRandom.Range(0, 11));
}

// Registers the engine services the runner uses, but not the game context, build config,
// dispatcher, diagnostics or analytics processor. GatesApplication adds those for a run opened
// alone; here they are left to the host application.
void MiniGamesRuntimeLoader::OnPrepare(ApplicationContext& context) {
    context.RegisterSingleton<IGameObjectFactory, GameObjectFactory>(
        MonoSingletonActivator::InstanceActivator<GameObjectFactory>);
    context.RegisterSingleton<ICoroutineManager, CoroutineManager>();
    context.RegisterSingleton<IPoolManager, PoolManager>();
    context.RegisterSingleton<IAssetManager, AssetManager>(&MiniGamesRuntimeLoader::OnCreateAssetManagerInstance);
    context.RegisterSingleton<IEventHandler, EventHandler>(&MiniGamesRuntimeLoader::OnCreateEventHandlerInstance);
    context.RegisterSingleton<IEngineBridge, EngineBridge>(MonoSingletonActivator::InstanceActivator<EngineBridge>);
    context.RegisterSingleton<IPoolObjectContainer, PoolObjectContainer>(
        MonoSingletonActivator::InstanceActivator<PoolObjectContainer>);
    context.RegisterSingleton<IAssetGroupManager, AssetGroupManager>(
        MonoSingletonActivator::InstanceActivator<AssetGroupManager>);
    context.RegisterSingleton<ILocalizationManager, LocalizationManager<LocalizationLoader>>();
    // Made when first asked for, with a stage that each run replaces.
    context.RegisterSingleton<ISystemProvider, SystemProvider>(&MiniGamesRuntimeLoader::OnCreateSystemProvideInstance);
}

// A failure to set the language is logged and the task still completes, so it does not stop the
// module from initializing.
Task<> MiniGamesRuntimeLoader::OnInitializeAsync() {
    try {
        if (const auto texts = InstanceProvider::TryGet<ILocalizationManager>()) texts->SetLanguage("en");
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnInitializeAsync", "MiniGamesRuntimeLoader"});
    }
    return CompletedTask();
}

// Assets.

Ref<Object> AddressablesLoader::LoadOf(const std::string& key, const AssetType& type) {
    // Goes past the cache, which is left to the callers. What this throws passes through TryGet to
    // its caller, while the coroutine and the asynchronous form log it and give null.
    return Assets::Untyped::Load(*type.Type, type.IsA, key);
}

std::pair<bool, Ref<Object>> AddressablesLoader::TryGetFromCache(const std::string& key, const AssetType& type) const {
    // An empty key counts as not cached, so it leads to a load attempt.
    if (key.empty() || !cache.Contains(key)) return {false, nullptr};
    const auto cached = cache.Get<Object>(key);
    // A cached object of the wrong type is reported as not found. The caller then loads again, but
    // the cached object stays, because a key that is already present is not added a second time.
    return {type.Accepts(cached), type.Accepts(cached) ? cached : nullptr};
}

// Without a callback nothing happens, not even a load to warm the cache. A null asset is still
// answered, with null, so the caller can finish its own work.
void AddressablesLoader::TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) {
    if (!onGetAsset) return;
    if (!asset) {
        onGetAsset(nullptr);
        return;
    }
    if (const auto [found, cached] = TryGetFromCache(asset->Key(), type); found) {
        onGetAsset(cached);
        return;
    }
    // Two keys are in play: AssetKey names the content to load, while Key is the name used in the
    // cache. Both sides of the cache, lookup and Add, must use Key.
    const auto loaded = LoadOf(asset->AssetKey(), type);
    onGetAsset(loaded);
    // The callback has run by now and may itself have loaded and cached the same key, so Contains
    // is asked again before adding.
    if (asset->EnableCache() && loaded && !cache.Contains(asset->Key())) cache.Add(asset->Key(), loaded);
}

// The parameters are taken by value because the routine runs on after the call that made it has
// returned. A cache hit or a null asset answers in the first step, without waiting a frame.
Routine AddressablesLoader::TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) {
    if (!onGetAsset) co_return;
    if (!asset) {
        onGetAsset(nullptr);
        co_return;
    }
    if (const auto [found, cached] = TryGetFromCache(asset->Key(), type); found) {
        onGetAsset(cached);
        co_return;
    }
    co_yield Wait::Frame();
    Ref<Object> loaded;
    // A failed load leaves the result null and the routine goes on, so the callback still hears of
    // it.
    try {
        loaded = LoadOf(asset->AssetKey(), type);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryGetCoroutine", "AddressablesLoader"});
    }
    // Cached before the callback runs, unlike in TryGet, so a callback that asks for the same
    // asset again can find it.
    if (loaded && asset->EnableCache() && !cache.Contains(asset->Key())) cache.Add(asset->Key(), loaded);
    onGetAsset(loaded);
}

Task<Ref<Object>> AddressablesLoader::TryGetAsync(Ref<IAsset> asset, AssetType type) {
    try {
        if (!asset) co_return nullptr;
        // This form looks in the cache only if the asset allows caching; TryGet and
        // TryGetCoroutine look there in any case and use the setting only when storing.
        if (asset->EnableCache()) {
            if (const auto [found, cached] = TryGetFromCache(asset->Key(), type); found) co_return cached;
        }
        const auto loaded = LoadOf(asset->AssetKey(), type);
        if (!asset->EnableCache()) co_return loaded;
        if (loaded && !cache.Contains(asset->Key())) cache.Add(asset->Key(), loaded);
        co_return cache.Contains(asset->Key()) ? cache.Get<Object>(asset->Key()) : loaded;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryGetAsync", "AddressablesLoader"});
    }
    // Null stands for a null asset as well as for a failed load; only the log tells them apart.
    co_return nullptr;
}

Ref<Scene> AddressablesLoader::TryGetScene(const Ref<IAsset>& asset, std::function<void()> onGetScene) {
    if (!asset) return nullptr;
    // The fallback key carries the load mode for scenes: exactly "Single" replaces the current
    // scene, and any other value, an empty one included, adds to it. The scene itself is loaded by
    // Key, not by AssetKey.
    const auto mode = asset->FallbackAssetKey() == "Single" ? Assets::SceneLoad::Replace : Assets::SceneLoad::Additive;
    const auto scene = Assets::LoadScene(asset->Key(), mode);
    // Called after the load returns, whether or not it gave a scene; the callback gets no result
    // to test.
    if (onGetScene) onGetScene();
    return scene;
}

// A null asset still calls the callback, but a load that fails or gives no scene does not, so a
// caller must not count on being called.
Routine AddressablesLoader::TryGetSceneCoroutine(Ref<IAsset> asset, std::function<void()> onGetScene) {
    if (!onGetScene) co_return;
    if (!asset) {
        onGetScene();
        co_return;
    }
    co_yield Wait::Frame();
    Ref<Scene> scene;
    try {
        // An empty callback is passed on so that the caller's is called once, below, and only for
        // a scene that was loaded.
        scene = TryGetScene(asset, {});
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryGetSceneCoroutine", "AddressablesLoader"});
    }
    if (scene) onGetScene();
}

Task<Ref<Scene>> AddressablesLoader::TryGetSceneAsync(Ref<IAsset> asset) {
    try {
        co_return TryGetScene(asset, {});
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryGetSceneAsync", "AddressablesLoader"});
    }
    co_return nullptr;
}

void AddressablesLoader::TryReleaseScene(const Ref<Scene>&) {
    throw NotImplementedException("Scenes are released asynchronously");
}

Task<bool> AddressablesLoader::TryReleaseSceneAsync(Ref<Scene>) {
    co_return true;
}

// Finds the key from the object and drops that cache entry. An asset that was never cached has no
// key, and the call does nothing.
void AddressablesLoader::TryRelease(const Ref<Object>& asset) {
    try {
        if (const auto key = cache.GetKey(asset)) cache.Remove(*key);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryRelease", "AddressablesLoader"});
    }
}

Task<bool> AddressablesLoader::TryReleaseAsync(Ref<Object> asset) {
    // TryRelease logs its own failures, so the result is true even if nothing was removed.
    TryRelease(asset);
    co_return true;
}

void LoadableAsset::Describe(TypeBuilder<LoadableAsset> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(assetGroupKey), FIELD(loadingObject), FIELD(enableLoadingObjectOnEnable));
}

void LoadableAsset::OnEnableObject() {
    BaseBehaviour::OnEnableObject();
    // Shows the indicator before any load has been asked for; the end of the next load hides it
    // again.
    if (enableLoadingObjectOnEnable) SetActiveLoadingObject(true);
}

void LoadableAsset::SetActiveLoadingObject(bool active) {
    if (loadingObject) loadingObject->SetActive(active);
}

// Success means only that the asset is not null. The asset goes out first, so the finish callback
// can rely on it having been delivered.
void LoadableAsset::OnLoaded(const Ref<Object>& asset, const std::function<void(bool, Ref<Object>)>& callback,
                             const std::function<void(bool)>& finished) {
    if (callback) callback(asset != nullptr, asset);
    if (finished) finished(asset != nullptr);
}

// The indicator is shown before the request and hidden on both ways out, success and failure.
void LoadableAsset::LoadAsset(const std::string& key, const AssetType& type,
                              std::function<void(bool, Ref<Object>)> callback, std::function<void(bool)> finished) {
    try {
        SetActiveLoadingObject(true);
        const auto groups = InstanceProvider::TryGet<IAssetGroupManager>();
        const auto assets = InstanceProvider::TryGet<IAssetManager>();
        // Without a group manager the descriptor is null, which the loader answers with null, so
        // the callbacks hear a failure and not silence.
        const auto descriptor = groups ? groups->Get(assetGroupKey, key) : nullptr;
        // Thrown to be caught just below, so a missing service takes the same path as a failed
        // load: log, both callbacks with false, indicator off.
        if (!assets) throw InvalidOperationException("No asset service");
        assets->TryGet(descriptor, type,
                       [callback, finished](Ref<Object> asset) { OnLoaded(asset, callback, finished); });
        SetActiveLoadingObject(false);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"LoadAsset", "LoadableAsset"});
        // The callbacks must not throw: an exception from one of them is caught here as well, and
        // both are then called with false.
        if (callback) callback(false, nullptr);
        if (finished) finished(false);
        SetActiveLoadingObject(false);
    }
}

// Does not keep the view alive by itself; the callers hold a Ref to it while they await this.
Task<Ref<Object>> LoadableAsset::FetchAsync(std::string key, AssetType type) const {
    const auto groups = InstanceProvider::TryGet<IAssetGroupManager>();
    const auto assets = InstanceProvider::Get<IAssetManager>();
    co_return co_await assets->TryGetAsync(groups ? groups->Get(assetGroupKey, key) : nullptr, type);
}

Task<> LoadableAsset::LoadAssetAsync(std::string key, AssetType type, std::function<void(bool, Ref<Object>)> callback,
                                     std::function<void(bool)> finished) {
    // Keeps the view alive until the coroutine ends, since its members are used again after the
    // await.
    const Ref<LoadableAsset> self(this);
    try {
        SetActiveLoadingObject(true);
        const auto asset = co_await FetchAsync(key, type);
        OnLoaded(asset, callback, finished);
        SetActiveLoadingObject(false);
        // Leaves on success, so the lines below the catch run only after a failure.
        co_return;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"LoadAssetAsync", "LoadableAsset"});
    }
    if (callback) callback(false, nullptr);
    if (finished) finished(false);
    SetActiveLoadingObject(false);
}

Routine LoadableAsset::LoadAssetCoroutine(std::string key, AssetType type,
                                          std::function<void(bool, Ref<Object>)> callback,
                                          std::function<void(bool)> finished) {
    const Ref<LoadableAsset> self(this);
    SetActiveLoadingObject(true);
    // Without an asset manager neither callback is called; the indicator just goes on and off.
    if (const auto assets = InstanceProvider::TryGet<IAssetManager>()) {
        const auto groups = InstanceProvider::TryGet<IAssetGroupManager>();
        // Yields the loader's routine and goes on when that is done, so the indicator stays
        // visible for the whole load.
        co_yield assets->TryGetCoroutine(
            groups ? groups->Get(assetGroupKey, key) : nullptr, type,
            [callback, finished](Ref<Object> asset) { OnLoaded(asset, callback, finished); });
    }
    SetActiveLoadingObject(false);
}

// Returns the asset to the awaiting caller instead of passing it to a callback; the finish
// callback runs before the result is handed back, and a failure gives null.
Task<Ref<Object>> LoadableAsset::LoadAssetAsync(std::string key, AssetType type, std::function<void(bool)> finished) {
    const Ref<LoadableAsset> self(this);
    try {
        SetActiveLoadingObject(true);
        const auto asset = co_await FetchAsync(key, type);
        if (finished) finished(asset != nullptr);
        SetActiveLoadingObject(false);
        co_return asset;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"LoadAssetAsync", "LoadableAsset"});
    }
    if (finished) finished(false);
    SetActiveLoadingObject(false);
    co_return nullptr;
}

void LoadableImageView::Describe(TypeBuilder<LoadableImageView> type) {
    type.Base<LoadableAsset>().Fields(FIELD(targetImage), FIELD(enableTargetOnLoaded));
}

void LoadableImageView::UpdateView(const std::string& key) {
    // An empty key keeps the present picture and starts no load.
    if (key.empty()) return;
    // Held weakly, so a pending load does not keep the view alive, and a result that comes after
    // it is gone is dropped.
    const Weak<LoadableImageView> self(this);
    LoadAsset(key, AssetType::Of<Sprite>(),
              [self](bool success, Ref<Object> sprite) {
                  if (const auto held = self.Lock()) held->OnLoaded(success, sprite);
              },
              {});
}

void LoadableImageView::OnLoaded(bool success, const Ref<Object>& sprite) {
    // A failed load leaves the old sprite and the enabled state untouched.
    if (!targetImage || !success) return;
    targetImage->SetSprite(As<Sprite>(sprite));
    // Enabled only after the sprite is set, so an image that starts disabled does not show without
    // its picture.
    if (enableTargetOnLoaded) targetImage->SetEnabled(true);
}

}  // namespace Tarnwick::Gates
