// The pool manager's store of idle objects, by category and asset key, oldest first. It logs nothing.
#pragma once

#include <deque>
#include <unordered_set>

#include "data/assets/IAssetManager.h"
#include "data/assets/PoolRequests.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class CategoryBinding {
public:
    struct Result {
        bool HasError() const { return !Error.empty(); }

        std::string Error;
        Ref<Poolable> Data;
    };

    explicit CategoryBinding(Ref<IAssetManager> assetManager) : assetManager(std::move(assetManager)) {}

    Result CheckForContains(const ICategoryData& request) const;
    Result Dequeue(const ICategoryData& request);
    /// Puts the object to rest under `root`. Throws for one that was never given a key.
    Result AddToCategory(const DespawnData& despawnData, const Ref<Transform>& root);

    Result ReleaseAsset(const ICategoryData& request);
    Result ReleaseAssets(const ICategoryData& request);
    Result ReleaseCategory(const std::string& categoryKey);
    void ReleaseAll();

    /// What filing does to the object itself.
    static void Park(Poolable& poolable, const Ref<Transform>& root);

private:
    using PrefabDictionary = OrderedMap<std::string, std::deque<Ref<Poolable>>>;

    void ReleaseKey(PrefabDictionary& prefabs, const std::string& assetKey);

    OrderedMap<std::string, PrefabDictionary> categories;
    std::unordered_set<Ref<Poolable>> idle;
    Ref<IAssetManager> assetManager;
};

}  // namespace Quorvel
