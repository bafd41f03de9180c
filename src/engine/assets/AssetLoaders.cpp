/*
 * Turns an asset descriptor into an object: AssetManager picks a loader by the descriptor's loader
 * name, and that loader finds or loads the object and hands it over through a callback, a routine
 * or a task. The references loader asks a scene holder that it looks up once and keeps, while the
 * resources loader checks an in-memory cache before it loads. The remote loader downloads a
 * picture in one or more attempts, decodes it and may write it to a file for later requests.
 * LoaderRegistration has to run before the first request, since an empty table serves none.
 */
#include "engine/assets/AssetLoaders.h"

#include <filesystem>

#include "engine/coroutines/YieldHelper.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/network/Http.h"

namespace Quorvel::Engine {
namespace {

constexpr LogSite Site(const char* member, const char* file) {
    return {member, file};
}

std::string FullName(const AssetType& type) {
    return TypeOf(*type.Type).FullName();
}

// Null stands both for nothing found and for an object of another type, because Accepts refuses
// null as well.
Ref<Object> IfA(const Ref<Object>& found, const AssetType& type) {
    return type.Accepts(found) ? found : nullptr;
}

// Being noreturn, this lets functions with a return type consist of this call alone, without a
// return statement.
[[noreturn]] void RemoteCannot(std::string_view message) {
    throw NotSupportedException(std::string(message));
}

/// The bytes behind an address: a file for "file://", else an HTTP exchange.
Task<std::optional<std::string>> Fetch(std::string url) {
    constexpr std::string_view FilePrefix = "file://";
    if (url.starts_with(FilePrefix)) co_return Files::TryRead(url.substr(FilePrefix.size()));
    try {
        const HttpResponse response = co_await Http::Send({.Address = Uri(url)});
        // An answer with a failure status falls through to the nullopt below, just as an exception
        // does.
        if (response.IsSuccess()) co_return response.Body;
    } catch (const std::exception&) {
        // No answer: the attempt yields nothing, and the next one may be tried.
    }
    co_return std::nullopt;
}

// Declared without a general body: each asset type that a RemoteDownloader is instantiated with
// needs its own specialization.
template <class TAsset>
Ref<TAsset> MakeAsset(const std::string& bytes);

// Bytes that do not decode as a picture give null, which Download counts as a failed attempt and
// may try again.
template <>
Ref<RemoteTexture> MakeAsset<RemoteTexture>(const std::string& bytes) {
    auto picture = Bitmap::Decode(bytes);
    if (!picture) return nullptr;
    const auto texture = Make<RemoteTexture>();
    texture->Picture = std::move(*picture);
    return texture;
}

// The bytes are kept undecoded and unchecked, so whatever arrives counts as a success and ends the
// attempts.
template <>
Ref<RemoteAudio> MakeAsset<RemoteAudio>(const std::string& bytes) {
    const auto audio = Make<RemoteAudio>();
    audio->Bytes = bytes;
    return audio;
}

}  // namespace

// The references loader.

void ReferencesLoader::NotSupported() {
    throw AssetLoaderException("Not supported for " + TypeOf<ReferencesLoader>().FullName());
}

Ref<IReferencesHolder> ReferencesLoader::Holder() {
    // Looked up at the first request rather than at construction, so the loader can be registered
    // before a holder exists. A null result is not kept and is looked up again next time.
    if (!referencesHolder) referencesHolder = InstanceProvider::Get<IReferencesHolder>();
    return referencesHolder;
}

// A missing key or an object of another type still reaches the callback, as null. Only a null
// descriptor returns without calling it.
void ReferencesLoader::TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) {
    if (!asset) return;
    try {
        const auto holder = Holder();
        const Ref<Object> found =
            holder->Contains(asset->AssetKey()) ? IfA(holder->Get(asset->AssetKey()), type) : nullptr;
        if (onGetAsset) onGetAsset(found);
    } catch (const AssetLoaderException& error) {
        Log::Error(error,
                   Format("ReferencesLoader.TryGet{0}: IAsset: {1}, key: {2}", FullName(type),
                          As<AssetData>(asset) ? As<AssetData>(asset)->ToString() : asset->Key(), asset->Key()),
                   {}, {}, Site("TryGet", "ReferencesLoader"));
    }
}

// Here a key that the holder lacks leaves the callback uncalled, while an object of another type
// calls it with null. Nothing is yielded, so the routine ends in its first step, and a null
// descriptor is logged by the handler below instead of reaching the caller.
Routine ReferencesLoader::TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) {
    try {
        if (!asset) throw ArgumentNullException("asset");
        const auto holder = Holder();
        if (holder->Contains(asset->AssetKey()) && onGetAsset) onGetAsset(IfA(holder->Get(asset->AssetKey()), type));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("TryGetCoroutine", "ReferencesLoader"));
    }
    co_return;
}

Task<Ref<Object>> ReferencesLoader::TryGetAsync(Ref<IAsset> asset, AssetType type) {
    if (!asset) co_return nullptr;
    const auto holder = Holder();
    co_return holder->Contains(asset->AssetKey()) ? IfA(holder->Get(asset->AssetKey()), type) : nullptr;
}

// The resources loader.

void ResourcesLoader::NotSupported() {
    throw AssetLoaderException("Not supported for " + TypeOf<ResourcesLoader>().FullName());
}

// Path "ui" or "ui/" with key "Icon" gives "ui/Icon", and an empty path gives "Icon". The result
// is also the cache key, so descriptors with equal results share one entry.
std::string ResourcesLoader::GetAssetPath(const Ref<IAsset>& asset) {
    if (!asset) return {};
    if (asset->Path().empty()) return asset->Key();
    if (asset->Path().ends_with('/')) return asset->Path() + asset->Key();
    return asset->Path() + "/" + asset->Key();
}

// Null tells the caller to load: caching is off for this descriptor, the path is not there, or its
// entry is null. An entry of another type throws instead, since loading again would not replace
// it; this is no AssetLoaderException, so the handlers in the callers let it pass.
Ref<Object> ResourcesLoader::TryGetCachedAsset(const Ref<IAsset>& asset, const std::string& path,
                                               const AssetType& type) const {
    if (!asset->EnableCache() || !assetsCache.Contains(path)) return nullptr;
    const Ref<Object> cached = assetsCache.GetObject(path);
    if (cached && !type.Accepts(cached)) {
        throw InvalidCastException("The cached asset '" + path + "' is no " + FullName(type) + ".");
    }
    return cached;
}

// The check for the path is needed because Add throws for a key that is already there. That can
// happen when two routines miss the cache in the same frame and both load: the first object stays
// cached.
void ResourcesLoader::TryCacheAsset(const Ref<IAsset>& asset, const std::string& path, const Ref<Object>& loaded) {
    if (asset->EnableCache() && !assetsCache.Contains(path)) assetsCache.Add(path, loaded);
}

Ref<Object> ResourcesLoader::Load(const std::string& path, const AssetType& type) {
    return Assets::Untyped::Load(*type.Type, type.IsA, path);
}

// The object is cached before the callback runs, so a callback that asks for the same descriptor
// again finds it there.
void ResourcesLoader::TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) {
    if (!asset) return;
    try {
        const std::string path = GetAssetPath(asset);
        Ref<Object> found = TryGetCachedAsset(asset, path, type);
        if (!found) {
            found = Load(path, type);
            TryCacheAsset(asset, path, found);
        }
        if (onGetAsset) onGetAsset(found);
    } catch (const AssetLoaderException& error) {
        Log::Error(error, {}, {}, {}, Site("TryGet", "ResourcesLoader"));
        Log::Debug(Format("key: {0}, asset key: {1}, path: {2}, loader: {3}, cache: {4}", asset->Key(),
                          asset->AssetKey(), asset->Path(), asset->Loader(), asset->EnableCache()),
                   {}, {}, Site("TryGet", "ResourcesLoader"));
    }
}

Task<Ref<Object>> ResourcesLoader::TryGetAsync(Ref<IAsset> asset, AssetType type) {
    if (!asset) co_return nullptr;
    try {
        const std::string path = GetAssetPath(asset);
        Ref<Object> found = TryGetCachedAsset(asset, path, type);
        if (!found) {
            found = Load(path, type);
            TryCacheAsset(asset, path, found);
        }
        co_return found;
    } catch (const AssetLoaderException& error) {
        Log::Error(error, {}, {}, {}, Site("TryGetAsync", "ResourcesLoader"));
    }
    co_return nullptr;
}

Routine ResourcesLoader::TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) {
    if (!asset) co_return;
    // Kept outside the try block because the load after the wait uses it too.
    std::string path;
    try {
        path = GetAssetPath(asset);
        // A cached object is delivered at once; only a miss costs the frame of waiting below.
        if (const Ref<Object> cached = TryGetCachedAsset(asset, path, type)) {
            if (onGetAsset) onGetAsset(cached);
            co_return;
        }
    } catch (const AssetLoaderException& error) {
        Log::Error(error, {}, {}, {}, Site("TryGetCoroutine", "ResourcesLoader"));
        co_return;
    }
    // The load goes on while the frame does; it is taken up in the next one.
    co_yield Wait::Frame();
    try {
        const Ref<Object> loaded = Load(path, type);
        TryCacheAsset(asset, path, loaded);
        if (onGetAsset) onGetAsset(IfA(loaded, type));
    } catch (const AssetLoaderException& error) {
        Log::Error(error, {}, {}, {}, Site("TryGetCoroutine", "ResourcesLoader"));
    }
}

// The scene is named by the key alone, without the path. The descriptor must not be null, and the
// result is null even when the load succeeds.
Ref<Scene> ResourcesLoader::TryGetScene(const Ref<IAsset>& asset, std::function<void()>) {
    Assets::LoadScene(asset->Key(), Assets::SceneLoad::Additive);
    return nullptr;
}

// Drops only the cache's own reference, found by searching for the object since callers do not
// pass a path. An object that is not cached is ignored.
void ResourcesLoader::TryRelease(const Ref<Object>& asset) {
    try {
        if (const auto key = assetsCache.GetKey(asset)) assetsCache.Remove(*key);
    } catch (const AssetLoaderException& error) {
        Log::Error(error, {}, {}, {}, Site("TryRelease", "ResourcesLoader"));
    }
}

Task<bool> ResourcesLoader::TryReleaseAsync(Ref<Object> asset) {
    try {
        TryRelease(asset);
        // True means that the release ran without an error, also for an object that was never
        // cached.
        co_return true;
    } catch (const AssetLoaderException& error) {
        Log::Error(error, {}, {}, {}, Site("TryReleaseAsync", "ResourcesLoader"));
    }
    co_return false;
}

// The remote loader.

bool RemoteLoaderCache::IsAssetCached(const std::string& key) const {
    return Files::Exists(cacheDestination + "/" + key);
}

// The file is written as PNG whatever ending the key has; reading it back decodes the bytes and
// does not look at the name.
void RemoteLoaderCache::Cache(const std::string& key, const Bitmap& texture) const {
    texture.SavePng(cacheDestination + "/" + key);
}

// Stops at the first attempt that yields an asset, and calls back once, with null when all fail.
// The lambda may refer to the local result because the routine's frame stays alive while it waits
// for the inner one.
template <class TAsset>
Routine RemoteDownloader<TAsset>::Download(std::string url, std::function<void(Ref<TAsset>)> callback) const {
    Ref<TAsset> result;
    for (int attempt = 0; attempt < repeat && !result; ++attempt) {
        co_yield TryGet(url, [&result](Ref<TAsset> got) { result = std::move(got); });
    }
    if (callback) callback(result);
}

template <class TAsset>
Routine RemoteDownloader<TAsset>::TryGet(std::string url, std::function<void(Ref<TAsset>)> callback) const {
    const Task<std::optional<std::string>> request = Fetch(url);
    co_yield Wait::For(request);
    // With the default wait time of 1 this adds at most three waits of 1, and none once the
    // request is complete.
    for (int extra = 0; extra < 3 && !request.IsCompleted(); ++extra) {
        co_yield YieldHelper::WaitForSecond(downloadWaitTime);
    }
    // A request that failed or is still running counts as no bytes, so Result is read only after a
    // success.
    const auto bytes = request.IsCompletedSuccessfully() ? request.Result() : std::nullopt;
    if (callback) callback(bytes ? MakeAsset<TAsset>(*bytes) : nullptr);
}

// The member bodies are in this source file, so other files can link only against the types
// instantiated here. A new asset type needs a line here and a MakeAsset specialization.
template class RemoteDownloader<RemoteTexture>;
template class RemoteDownloader<RemoteAudio>;

RemoteLoader::RemoteLoader() : RemoteLoader(Device::DataFolder(), 1, true) {}

RemoteLoader::RemoteLoader(std::string destination, uint8_t repeat, bool enabledCache)
    : textureLoader(repeat), audioLoader(repeat), cache(std::move(destination)), enabledCache(enabledCache) {}

// Passes the loader on as a counted reference, which keeps it alive for as long as the routine
// runs.
Routine RemoteLoader::TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) {
    return Fetch(this, std::move(asset), type, std::move(onGetAsset));
}

Routine RemoteLoader::Fetch(Ref<RemoteLoader> self, Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) {
    if (!asset) throw ArgumentNullException("asset");
    // Checked once, before the download, because the answer decides both the address to read and
    // whether to write the file afterwards.
    const bool cached = self->enabledCache && self->cache.IsAssetCached(asset->Key());
    const std::string url = cached ? self->cache.GetPath(asset->Key()) : asset->Path();
    Ref<RemoteTexture> texture;
    co_yield self->textureLoader.Download(url, [&texture](Ref<RemoteTexture> got) { texture = std::move(got); });
    // A picture that came from the cache is not written again, and a failed download leaves no
    // file behind.
    if (self->enabledCache && !cached && texture) self->cache.Cache(asset->Key(), texture->Picture);
    // Only pictures are downloaded here, so a request for a type that RemoteTexture is not, such
    // as RemoteAudio, ends with null.
    if (onGetAsset) onGetAsset(IfA(texture, type));
}

void RemoteLoader::TryGet(const Ref<IAsset>&, const AssetType& type, AssetCallback) {
    RemoteCannot("TryGet<" + FullName(type) + ">");
}

// This is no coroutine, so the exception leaves the call itself and no task is returned to carry
// it.
Task<Ref<Object>> RemoteLoader::TryGetAsync(Ref<IAsset>, AssetType type) {
    RemoteCannot("TryGetAsync<" + FullName(type) + ">");
}

Ref<Scene> RemoteLoader::TryGetScene(const Ref<IAsset>&, std::function<void()>) {
    RemoteCannot("TryGetScene - It is not possible to load a scene via RemoteLoader");
}

Routine RemoteLoader::TryGetSceneCoroutine(Ref<IAsset>, std::function<void()>) {
    RemoteCannot("TryGetSceneCoroutine - It is not possible to load a scene via RemoteLoader");
}

Task<Ref<Scene>> RemoteLoader::TryGetSceneAsync(Ref<IAsset>) {
    RemoteCannot("TryGetSceneAsync - It is not possible to load a scene via RemoteLoader");
}

void RemoteLoader::TryReleaseScene(const Ref<Scene>&) {
    RemoteCannot("TryReleaseScene - It is not possible to release a scene via RemoteLoader");
}

Task<bool> RemoteLoader::TryReleaseSceneAsync(Ref<Scene>) {
    RemoteCannot("TryReleaseSceneAsync - It is not possible to release a scene via RemoteLoader");
}

void RemoteLoader::TryRelease(const Ref<Object>&) {
    RemoteCannot("TryRelease - It is not possible to realease an asset via RemoteLoader");
}

Task<bool> RemoteLoader::TryReleaseAsync(Ref<Object>) {
    RemoteCannot("TryReleaseAsync - It is not possible to realease an asset via RemoteLoader");
}

// The manager.

void AssetManager::LoaderRegistration() {
    // Each loader is stored under its short class name, which is what a descriptor's loader field
    // must match exactly.
    RegisterLoader<ReferencesLoader>(Make<ReferencesLoader>());
    RegisterLoader<ResourcesLoader>(Make<ResourcesLoader>());
    RegisterLoader<RemoteLoader>(Make<RemoteLoader>());
}

void AssetManager::RegisterLoader(const std::string& name, const Ref<IAssetLoader>& loader) {
    // An existing name is left untouched, so an override of LoaderRegistration can put in its own
    // loader first and then call the base.
    loaders.try_emplace(name, loader);
}

Ref<IAssetLoader> AssetManager::GetLoader(const std::string& name) const {
    const auto found = loaders.find(name);
    return found == loaders.end() ? nullptr : found->second;
}

// With a null descriptor or an unknown loader name nothing happens, and the callback is not
// called.
void AssetManager::TryGet(const Ref<IAsset>& asset, const AssetType& type, AssetCallback onGetAsset) {
    if (!asset) return;
    if (const auto loader = GetLoader(asset->Loader())) loader->TryGet(asset, type, std::move(onGetAsset));
}

Routine AssetManager::TryGetCoroutine(Ref<IAsset> asset, AssetType type, AssetCallback onGetAsset) {
    if (!asset) throw ArgumentNullException("asset");
    if (const auto loader = GetLoader(asset->Loader())) {
        co_yield loader->TryGetCoroutine(asset, type, std::move(onGetAsset));
    } else {
        // An unknown loader name costs one frame and ends without the callback.
        co_yield Wait::Frame();
    }
}

Task<Ref<Object>> AssetManager::TryGetAsync(Ref<IAsset> asset, AssetType type) {
    if (!asset) throw ArgumentNullException("asset");
    const auto loader = GetLoader(asset->Loader());
    // A task has to end with a result or an error, so an unknown name fails here instead of
    // passing for an asset that was not found.
    if (!loader) throw KeyNotFoundException("No loader is registered as '" + asset->Loader() + "'.");
    co_return co_await loader->TryGetAsync(asset, type);
}

}  // namespace Quorvel::Engine
