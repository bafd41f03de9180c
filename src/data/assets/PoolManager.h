// The pool of the interface and of other objects that outlive a battle. Idle objects hang under its own object. The
// root initialises it after the asset manager.
#pragma once

#include <optional>

#include "data/assets/CategoryBinding.h"
#include "data/assets/IPoolManager.h"

namespace Quorvel {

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
    Ref<Poolable> SetupPoolableUnderParent(const SpawnData& request, const Poolable& idle, Finder find) const;
    Task<> Stock(std::string assetKey, int count);
    Task<> WaitUntilDue(DelayedSpawnData request);

    std::string settingsName;
    std::optional<CategoryBinding> categoryBinding;
    std::vector<DespawnerData> itemsForDespawn;
    std::vector<DelayedSpawnData> itemsForSpawn;
    Ref<IAssetManager> assetManager;
};

}  // namespace Quorvel
