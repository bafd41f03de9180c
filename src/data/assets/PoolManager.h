// The pool of the interface and of other objects that outlive a battle. Idle objects hang under its own object. The
// root initialises it after the asset manager.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "data/assets/CategoryBinding.h"
#include "data/assets/IPoolManager.h"

namespace Quorvel {

/// Gives objects back to the pool once their lifetime is over.
class IDespawner {
public:
    virtual ~IDespawner() = default;
    /// Hands on the entries that are due, newest first; those added meanwhile wait for the next call.
    virtual void Update() = 0;
    virtual void AddPoolable(DespawnerData entry) = 0;
};

class Despawner final : public IDespawner {
public:
    explicit Despawner(std::function<void(const DespawnerData&)> despawnAction)
        : despawnAction(std::move(despawnAction)) {}

    void Update() override;
    void AddPoolable(DespawnerData entry) override { itemsForDespawn.push_back(std::move(entry)); }

private:
    std::function<void(const DespawnerData&)> despawnAction;
    std::vector<DespawnerData> itemsForDespawn;
};

/// Calls each entry's TimesUp once its delay has passed.
class IDelayedSpawner {
public:
    virtual ~IDelayedSpawner() = default;
    /// Serves the entries that are due, newest first; those added meanwhile wait for the next call.
    virtual void Update() = 0;
    virtual void AddPoolable(DelayedSpawnData entry) = 0;
};

class DelayedSpawner final : public IDelayedSpawner {
public:
    void Update() override;
    void AddPoolable(DelayedSpawnData entry) override { itemsForSpawn.push_back(std::move(entry)); }

private:
    std::vector<DelayedSpawnData> itemsForSpawn;
};

class PoolManager final : public Behaviour, public IPoolManager {
public:
    static void Describe(TypeBuilder<PoolManager> type);

    Task<> Initialize() override;
    Task<> Preload() override;
    Task<> Preload(PoolableSetting poolableSetting) override;
    void ReleaseAsset(const ICategoryData& categoryData) override;
    void ReleaseAssets(const ICategoryData& categoryData) override;
    void ReleaseCategory(const std::string& categoryKey) override;
    void ReleaseCategories(const std::vector<std::string>& categoryKeys) override;
    void ReleaseAll() override { Store().ReleaseAll(); }

protected:
    Task<Ref<Poolable>> Spawn(SpawnData request, Use use, Finder find) override;
    Task<Ref<Poolable>> SpawnTimed(DelayedSpawnData request, Timing timing, Finder find) override;
    void File(const DespawnData& despawnData) override;
    void OnUpdate() override;

private:
    CategoryBinding& Store();
    Ref<Poolable> GetPoolableComponent(const SceneNode& source, Finder find) const;
    /// Logs what is wrong with a new object, or gives its component.
    Ref<Poolable> AdoptNew(const Ref<SceneObject>& instance, const std::string& assetKey, Finder find) const;
    /// A new object that has its key but was never spawned.
    Task<Ref<Poolable>> InstantiateAsyncInternal(SpawnData request);
    Task<Ref<Poolable>> SetupPoolableBeforeSpawnOnPosition(SpawnData request, Ref<Poolable> idle, Finder find);
    Ref<Poolable> SetupPoolableBeforeSpawnUnderParent(const SpawnData& request, const Poolable& idle,
                                                      Finder find) const;
    /// As for a spawn, but the object only gets its key and stays inactive.
    Ref<Poolable> SetupPoolableBeforeCacheUnderParent(const SpawnData& request, const Poolable& idle,
                                                      Finder find) const;
    /// Under the parent, unscaled, at its origin.
    Ref<Poolable> PlaceUnderParent(const SpawnData& request, const Poolable& idle, Finder find) const;
    Task<> Stock(std::string assetKey, int count);
    Task<> WaitUntilDue(DelayedSpawnData request);

    std::string settingsName;
    std::optional<CategoryBinding> categoryBinding;
    std::unique_ptr<IDespawner> despawner;
    std::unique_ptr<IDelayedSpawner> delayedSpawner;
    Ref<IAssetManager> assetManager;
};

}  // namespace Quorvel
