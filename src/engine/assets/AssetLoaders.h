// The engine layer's asset manager: it loads nothing itself, but hands each request to the loader that the
// descriptor names. Three loaders come with it: assets referenced by the scene, built-in resources by path, and
// pictures downloaded by address with a file cache. Every request comes with a callback, as a routine, or as a task.
// Main thread only.
#pragma once

#include <functional>
#include <map>

#include "engine/assets/AssetGroups.h"
#include "framework/core/CommonLocator.h"
#include "platform/render/gpu/Bitmap.h"
#include "platform/scene/Routine.h"
#include "runtime/Task.h"

namespace Quorvel {
class Scene;
}

namespace Quorvel::Engine {

QUORVEL_EXCEPTION(AssetLoaderException, Exception, "The asset loader cannot do that.");

/// A picture downloaded by address.
class RemoteTexture final : public Asset {
public:
    Bitmap Picture;
};

/// The bytes of a sound downloaded by address.
class RemoteAudio final : public Asset {
public:
    std::string Bytes;
};

/// The type that a request asks for.
struct AssetType {
    template <class T>
    static AssetType Of() {
        return {&typeid(T), [](Object* object) { return dynamic_cast<T*>(object) != nullptr; }};
    }
    bool Accepts(const Ref<Object>& object) const { return object && IsA(object.GetObject()); }

    const std::type_info* Type;
    bool (*IsA)(Object*);
};

using AssetCallback = std::function<void(Ref<Object>)>;

class IAssetLoader : public virtual Object {
public:
    virtual void TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) = 0;
    virtual Routine TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) = 0;
    virtual Task<Ref<Object>> TryGetAsync(Ref<IAsset> asset, AssetType type) = 0;
    virtual Ref<Scene> TryGetScene(const Ref<IAsset>& asset, std::function<void()> onGetScene) = 0;
    virtual Routine TryGetSceneCoroutine(Ref<IAsset> asset, std::function<void()> onGetScene) = 0;
    virtual Task<Ref<Scene>> TryGetSceneAsync(Ref<IAsset> asset) = 0;
    virtual void TryReleaseScene(const Ref<Scene>& scene) = 0;
    virtual Task<bool> TryReleaseSceneAsync(Ref<Scene> scene) = 0;
    virtual void TryRelease(const Ref<Object>& asset) = 0;
    virtual Task<bool> TryReleaseAsync(Ref<Object> asset) = 0;
};

/// Assets of the scene's references holder, by asset key. Scenes and releases are not supported.
class ReferencesLoader final : public IAssetLoader {
public:
    void TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) override;
    Routine TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) override;
    Task<Ref<Object>> TryGetAsync(Ref<IAsset> asset, AssetType type) override;
    Ref<Scene> TryGetScene(const Ref<IAsset>&, std::function<void()>) override { NotSupported(); }
    Routine TryGetSceneCoroutine(Ref<IAsset>, std::function<void()>) override { NotSupported(); }
    Task<Ref<Scene>> TryGetSceneAsync(Ref<IAsset>) override { NotSupported(); }
    void TryReleaseScene(const Ref<Scene>&) override { NotSupported(); }
    Task<bool> TryReleaseSceneAsync(Ref<Scene>) override { NotSupported(); }
    void TryRelease(const Ref<Object>&) override { NotSupported(); }
    Task<bool> TryReleaseAsync(Ref<Object>) override { NotSupported(); }

private:
    [[noreturn]] static void NotSupported();
    Ref<IReferencesHolder> Holder();

    Ref<IReferencesHolder> referencesHolder;
};

/// Built-in resources by path and key, with a cache where the descriptor allows one.
class ResourcesLoader final : public IAssetLoader {
public:
    /// Path + "/" + key, or the key alone without a path.
    static std::string GetAssetPath(const Ref<IAsset>& asset);

    void TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) override;
    Routine TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) override;
    Task<Ref<Object>> TryGetAsync(Ref<IAsset> asset, AssetType type) override;
    /// Loads the scene of the descriptor's key, added to the others; the callback is not called.
    Ref<Scene> TryGetScene(const Ref<IAsset>& asset, std::function<void()> onGetScene) override;
    Routine TryGetSceneCoroutine(Ref<IAsset>, std::function<void()>) override { NotSupported(); }
    Task<Ref<Scene>> TryGetSceneAsync(Ref<IAsset>) override { NotSupported(); }
    void TryReleaseScene(const Ref<Scene>&) override { NotSupported(); }
    Task<bool> TryReleaseSceneAsync(Ref<Scene>) override { NotSupported(); }
    void TryRelease(const Ref<Object>& asset) override;
    Task<bool> TryReleaseAsync(Ref<Object> asset) override;

    const AssetsCache& Cache() const { return assetsCache; }

private:
    [[noreturn]] static void NotSupported();
    Ref<Object> TryGetCachedAsset(const Ref<IAsset>& asset, const std::string& path, const AssetType& type) const;
    void TryCacheAsset(const Ref<IAsset>& asset, const std::string& path, const Ref<Object>& loaded);
    static Ref<Object> Load(const std::string& path, const AssetType& type);

    AssetsCache assetsCache;
};

/// Downloaded files kept by asset key, with no extension added.
class RemoteLoaderCache {
public:
    explicit RemoteLoaderCache(std::string destination) : cacheDestination(std::move(destination)) {}
    bool IsAssetCached(const std::string& key) const;
    void Cache(const std::string& key, const Bitmap& texture) const;
    std::string GetPath(const std::string& key) const { return "file://" + cacheDestination + "/" + key; }

private:
    std::string cacheDestination;
};

/// Downloads by address, "file://" included, with `repeat` attempts and up to three extra waits for each.
template <class TAsset>
class RemoteDownloader {
public:
    explicit RemoteDownloader(uint8_t repeat = 1, float downloadWaitTime = 1)
        : repeat(std::max<uint8_t>(repeat, 1)), downloadWaitTime(downloadWaitTime) {}

    Routine Download(std::string url, std::function<void(Ref<TAsset>)> callback) const;
    Routine TryGet(std::string url, std::function<void(Ref<TAsset>)> callback) const;
    uint8_t Repeat() const { return repeat; }

private:
    uint8_t repeat;
    float downloadWaitTime;
};

using RemoteTextureLoader = RemoteDownloader<RemoteTexture>;
using RemoteAudioLoader = RemoteDownloader<RemoteAudio>;

/// Pictures by address, kept as files by asset key when the cache is on. Only the routine form serves.
class RemoteLoader final : public IAssetLoader {
public:
    RemoteLoader();
    RemoteLoader(std::string destination, uint8_t repeat, bool enabledCache);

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

    const RemoteTextureLoader& TextureLoader() const { return textureLoader; }

private:
    static Routine Fetch(Ref<RemoteLoader> self, Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset);

    RemoteTextureLoader textureLoader;
    RemoteAudioLoader audioLoader;
    RemoteLoaderCache cache;
    bool enabledCache;
};

/// The base of a loader over an addressable asset system, which the program supplies.
class AddressablesLoaderBase : public IAssetLoader {
protected:
    AssetsCache cache;
};

class IAssetManager : public virtual ISingleton {
public:
    /// Under the loader's short class name; the first of a name wins.
    template <class L>
    void RegisterLoader(const Ref<IAssetLoader>& loader) {
        RegisterLoader(TypeOf<L>().Name(), loader);
    }
    template <class T>
    void TryGet(const Ref<IAsset>& asset, std::function<void(Ref<T>)> onGetAsset) {
        TryGet(asset, AssetType::Of<T>(), [onGetAsset](Ref<Object> found) {
            if (onGetAsset) onGetAsset(As<T>(found));
        });
    }
    template <class T>
    Routine TryGetCoroutine(Ref<IAsset> asset, std::function<void(Ref<T>)> onGetAsset) {
        return TryGetCoroutine(std::move(asset), AssetType::Of<T>(), [onGetAsset](Ref<Object> found) {
            if (onGetAsset) onGetAsset(As<T>(found));
        });
    }
    template <class T>
    Task<Ref<T>> TryGetAsync(Ref<IAsset> asset) {
        co_return As<T>(co_await TryGetAsync(std::move(asset), AssetType::Of<T>()));
    }

    virtual void RegisterLoader(const std::string& name, const Ref<IAssetLoader>& loader) = 0;
    virtual void TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) = 0;
    virtual Routine TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) = 0;
    /// Fails for a missing descriptor or a loader that is not registered.
    virtual Task<Ref<Object>> TryGetAsync(Ref<IAsset> asset, AssetType type) = 0;
};

class AssetManager : public IAssetManager {
public:
    /// Registers the references, resources and remote loaders, through LoaderRegistration.
    void OnConstructed() override { LoaderRegistration(); }

    using IAssetManager::RegisterLoader;
    using IAssetManager::TryGet;
    using IAssetManager::TryGetAsync;
    using IAssetManager::TryGetCoroutine;
    void RegisterLoader(const std::string& name, const Ref<IAssetLoader>& loader) override;
    void TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) override;
    Routine TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) override;
    Task<Ref<Object>> TryGetAsync(Ref<IAsset> asset, AssetType type) override;

    Ref<IAssetLoader> GetLoader(const std::string& name) const;

protected:
    virtual void LoaderRegistration();

private:
    std::map<std::string, Ref<IAssetLoader>> loaders;
};

}  // namespace Quorvel::Engine
