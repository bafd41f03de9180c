// Hands out copies of templates by key, reusing those that were given back; find it with CommonLocator. TPoolable
// is the Poolable on the template's root that a spawn gives. A failure is logged and gives none. Main thread only.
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
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnAsync(SpawnData spawnData) {
        return Typed<TPoolable>(Spawn(std::move(spawnData), Use::AtPosition, &Find<TPoolable>));
    }
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnAsync(std::string assetName, Vector3 position, Quaternion rotation,
                                    Ref<Transform> parent = nullptr) {
        return SpawnAsync<TPoolable>({std::move(assetName), position, rotation, parent});
    }

    /// A reused object stands at its parent's origin, unscaled.
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnUnderParentAsync(SpawnData spawnData) {
        return Typed<TPoolable>(Spawn(std::move(spawnData), Use::UnderParent, &Find<TPoolable>));
    }
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnUnderParentAsync(std::string name, Ref<Transform> parent,
                                               bool instantiateInWorldSpace = false, bool trackHandle = true) {
        return SpawnUnderParentAsync<TPoolable>({std::move(name), parent, instantiateInWorldSpace, trackHandle});
    }
    /// The same without the spawn hook.
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> CacheUnderParentAsync(SpawnData spawnData) {
        return Typed<TPoolable>(Spawn(std::move(spawnData), Use::Cache, &Find<TPoolable>));
    }

    /// Spawns now, and despawns when the request falls due.
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnWithDurationAsync(DelayedSpawnData request) {
        return Typed<TPoolable>(SpawnTimed(std::move(request), Timing::Lifetime, &Find<TPoolable>));
    }
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnWithDurationAsync(std::string assetName, Vector3 position, Quaternion rotation,
                                                float lifetime, Ref<Transform> parent = nullptr) {
        return SpawnWithDurationAsync<TPoolable>({{std::move(assetName), position, rotation, parent}, lifetime});
    }

    /// Reserves the object now, and shows it when the request falls due.
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnWithDelayAsync(DelayedSpawnData request) {
        return Typed<TPoolable>(SpawnTimed(std::move(request), Timing::LaterAtPosition, &Find<TPoolable>));
    }
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnWithDelayAsync(std::string assetName, Vector3 position, Quaternion rotation, float delay,
                                             Ref<Transform> parent = nullptr) {
        return SpawnWithDelayAsync<TPoolable>({{std::move(assetName), position, rotation, parent}, delay});
    }

    /// Takes its object only when the request falls due.
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnUnderParentWithDelayAsync(DelayedSpawnData request) {
        return Typed<TPoolable>(SpawnTimed(std::move(request), Timing::LaterUnderParent, &Find<TPoolable>));
    }
    template <class TPoolable = Poolable>
    Task<Ref<TPoolable>> SpawnUnderParentWithDelayAsync(std::string assetName, float delay, Ref<Transform> parent) {
        return SpawnUnderParentWithDelayAsync<TPoolable>({{std::move(assetName), parent}, delay});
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
    /// Picks an object's TPoolable component, or none.
    using Finder = Ref<Poolable> (*)(const SceneNode&);

    virtual Task<Ref<Poolable>> Spawn(SpawnData request, Use use, Finder find) = 0;
    virtual Task<Ref<Poolable>> SpawnTimed(DelayedSpawnData request, Timing timing, Finder find) = 0;
    virtual void File(const DespawnData& despawnData) = 0;

    template <class TPoolable>
    static Ref<Poolable> Find(const SceneNode& node) {
        return node.GetComponent<TPoolable>();
    }

private:
    template <class TPoolable>
    static Task<Ref<TPoolable>> Typed(Task<Ref<Poolable>> spawn) {
        co_return As<TPoolable>(co_await spawn);
    }
};

}  // namespace Quorvel
