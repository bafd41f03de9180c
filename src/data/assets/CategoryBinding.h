// The pool manager's store of idle objects, by category and asset key, oldest first. It logs nothing.
#pragma once

#include <deque>
#include <unordered_set>

#include "data/assets/IAssetManager.h"
#include "data/assets/PoolRequests.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class ICategoryBinding {
public:
    struct Result {
        bool HasError() const { return !Error.empty(); }

        std::string Error;
        Ref<Poolable> Data;
    };

    virtual ~ICategoryBinding() = default;

    /// The category must exist.
    virtual bool CategoryContainsPrefabKey(const ICategoryData& request) const = 0;
    /// The category and its key must exist.
    virtual bool CategoryPrefabCountZero(const ICategoryData& request) const = 0;
    virtual Result ReleaseAsset(const ICategoryData& request) = 0;
    virtual Result ReleaseAssets(const ICategoryData& request) = 0;
    virtual Result ReleaseCategory(const std::string& categoryKey) = 0;
    /// In the order of the keys.
    virtual std::vector<Result> ReleaseCategories(const std::vector<std::string>& categoryKeys) = 0;
    virtual void ReleaseAll() = 0;
    /// Puts the object to rest under `root`. Throws for one that was never given a key.
    virtual Result AddToCategory(const DespawnData& despawnData, const Ref<Transform>& root) = 0;
    virtual Result Dequeue(const ICategoryData& request) = 0;
};

class CategoryBinding final : public ICategoryBinding {
public:
    explicit CategoryBinding(Ref<IAssetManager> assetManager) : assetManager(std::move(assetManager)) {}

    bool CategoryContainsPrefabKey(const ICategoryData& request) const override;
    bool CategoryPrefabCountZero(const ICategoryData& request) const override;
    Result CheckForContains(const ICategoryData& request) const;
    Result Dequeue(const ICategoryData& request) override;
    Result AddToCategory(const DespawnData& despawnData, const Ref<Transform>& root) override;

    Result ReleaseAsset(const ICategoryData& request) override;
    Result ReleaseAssets(const ICategoryData& request) override;
    Result ReleaseCategory(const std::string& categoryKey) override;
    std::vector<Result> ReleaseCategories(const std::vector<std::string>& categoryKeys) override;
    void ReleaseAll() override;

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
