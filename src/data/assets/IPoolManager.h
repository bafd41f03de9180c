// Hands out copies of templates by key, reusing those that were given back; find it with CommonLocator. T is the
// Poolable on the template's root. A failure is logged and gives none. Main thread only.
//
//     const auto row = co_await pool->SpawnUnderParentAsync<ShopRow>("ShopRow", list);
//     pool->Despawn(row);
#pragma once

#include "data/assets/PoolRequests.h"
#include "framework/core/IManager.h"

namespace Quorvel {

class IPoolManager : public IManager {
public:
    /// A reused object is put at its place again after the late update, and only then does the task end.
    template <class T = Poolable>
    Task<Ref<T>> SpawnAsync(SpawnData spawnData) {
        return Typed<T>(Spawn(std::move(spawnData), Use::AtPosition, &Find<T>));
    }
    template <class T = Poolable>
    Task<Ref<T>> SpawnAsync(std::string assetName, Vector3 position, Quaternion rotation,
                            Ref<Transform> parent = nullptr) {
        return SpawnAsync<T>({std::move(assetName), position, rotation, parent});
    }

    /// A reused object stands at its parent's origin, unscaled.
    template <class T = Poolable>
    Task<Ref<T>> SpawnUnderParentAsync(SpawnData spawnData) {
        return Typed<T>(Spawn(std::move(spawnData), Use::UnderParent, &Find<T>));
    }
    template <class T = Poolable>
    Task<Ref<T>> SpawnUnderParentAsync(std::string name, Ref<Transform> parent, bool instantiateInWorldSpace = false,
                                       bool trackHandle = true) {
        return SpawnUnderParentAsync<T>({std::move(name), parent, instantiateInWorldSpace, trackHandle});
    }
    /// The same without the spawn hook.
    template <class T = Poolable>
    Task<Ref<T>> CacheUnderParentAsync(SpawnData spawnData) {
        return Typed<T>(Spawn(std::move(spawnData), Use::Cache, &Find<T>));
    }

    /// Spawns now, and despawns when the request falls due.
    template <class T = Poolable>
    Task<Ref<T>> SpawnWithDurationAsync(DelayedSpawnData request) {
        return Typed<T>(SpawnTimed(std::move(request), Timing::Lifetime, &Find<T>));
    }
    template <class T = Poolable>
    Task<Ref<T>> SpawnWithDurationAsync(std::string assetName, Vector3 position, Quaternion rotation, float lifetime,
                                        Ref<Transform> parent = nullptr) {
        return SpawnWithDurationAsync<T>({{std::move(assetName), position, rotation, parent}, lifetime});
    }

    /// Reserves the object now, and shows it when the request falls due.
    template <class T = Poolable>
    Task<Ref<T>> SpawnWithDelayAsync(DelayedSpawnData request) {
        return Typed<T>(SpawnTimed(std::move(request), Timing::LaterAtPosition, &Find<T>));
    }
    template <class T = Poolable>
    Task<Ref<T>> SpawnWithDelayAsync(std::string assetName, Vector3 position, Quaternion rotation, float delay,
                                     Ref<Transform> parent = nullptr) {
        return SpawnWithDelayAsync<T>({{std::move(assetName), position, rotation, parent}, delay});
    }

    /// Takes its object only when the request falls due.
    template <class T = Poolable>
    Task<Ref<T>> SpawnUnderParentWithDelayAsync(DelayedSpawnData request) {
        return Typed<T>(SpawnTimed(std::move(request), Timing::LaterUnderParent, &Find<T>));
    }
    template <class T = Poolable>
    Task<Ref<T>> SpawnUnderParentWithDelayAsync(std::string assetName, float delay, Ref<Transform> parent) {
        return SpawnUnderParentWithDelayAsync<T>({{std::move(assetName), parent}, delay});
    }

    /// Into the default category. An object that is idle already stays as it is.
    void Despawn(const Ref<Poolable>& poolable) { File({poolable}); }
    void Despawn(const DespawnData& despawnData) { File(despawnData); }

    /// Makes what the manager's settings asset lists.
    virtual Task<> Preload() = 0;
    virtual Task<> Preload(PoolableSetting poolableSetting) = 0;

    // These destroy idle objects: the oldest of a key, all of a key, or all of a category.
    void Release(std::string key) { ReleaseAsset(ReleaseData(std::move(key))); }
    virtual void ReleaseAsset(const ICategoryData& categoryData) = 0;
    virtual void ReleaseAssets(const ICategoryData& categoryData) = 0;
    virtual void ReleaseCategory(const std::string& categoryKey) = 0;
    virtual void ReleaseCategories(const std::vector<std::string>& categoryKeys) = 0;
    virtual void ReleaseAll() = 0;

protected:
    enum class Use { AtPosition, UnderParent, Cache };
    enum class Timing { Lifetime, LaterAtPosition, LaterUnderParent };
    /// Picks the wanted component of an object.
    using Finder = Ref<Poolable> (*)(const SceneNode&);

    virtual Task<Ref<Poolable>> Spawn(SpawnData request, Use use, Finder find) = 0;
    virtual Task<Ref<Poolable>> SpawnTimed(DelayedSpawnData request, Timing timing, Finder find) = 0;
    virtual void File(const DespawnData& despawnData) = 0;

    template <class T>
    static Ref<Poolable> Find(const SceneNode& node) {
        return node.GetComponent<T>();
    }

private:
    template <class T>
    static Task<Ref<T>> Typed(Task<Ref<Poolable>> spawn) {
        co_return As<T>(co_await spawn);
    }
};

}  // namespace Quorvel
