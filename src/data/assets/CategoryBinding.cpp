/*
 * Stores idle pooled objects in one queue per category and asset key. AddToCategory parks an
 * object and appends it, and Dequeue takes the oldest from the front. The idle set mirrors the
 * queues, so an object cannot be filed twice; whatever leaves a queue must leave the set too. The
 * release methods empty queues and give the objects back to the asset manager. Expected failures
 * come back as text in Result.
 */
#include "data/assets/CategoryBinding.h"

#include "runtime/Guards.h"

namespace Quorvel {

bool CategoryBinding::CategoryContainsPrefabKey(const ICategoryData& request) const {
    return categories.at(request.CategoryKey()).Find(request.AssetKey) != nullptr;
}

bool CategoryBinding::CategoryPrefabCountZero(const ICategoryData& request) const {
    return categories.at(request.CategoryKey()).at(request.AssetKey).empty();
}

std::vector<CategoryBinding::Result> CategoryBinding::ReleaseCategories(const std::vector<std::string>& categoryKeys) {
    std::vector<Result> results;
    // A category that fails does not stop the rest; its error stands at the same index as its key.
    for (const std::string& categoryKey : categoryKeys) results.push_back(ReleaseCategory(categoryKey));
    return results;
}

// Checks from the outside in, so the error names the first level that is missing. Success leaves
// Data null.
CategoryBinding::Result CategoryBinding::CheckForContains(const ICategoryData& request) const {
    const PrefabDictionary* prefabs = categories.Find(request.CategoryKey());
    if (!prefabs) return {"Category doesnt exist: " + request.CategoryKey()};
    const auto* queue = prefabs->Find(request.AssetKey);
    if (!queue) return {"Prefab with AssetKey doesnt exist: " + request.AssetKey};
    if (queue->empty()) return {"Prefab with AssetKey: " + request.AssetKey + " is zero in PoolManager"};
    return {};
}

CategoryBinding::Result CategoryBinding::Dequeue(const ICategoryData& request) {
    Result result = CheckForContains(request);
    if (result.HasError()) return result;
    // The check above has shown that both keys exist and the queue has an object, so the lookups
    // add nothing and front() is valid.
    auto& queue = categories[request.CategoryKey()][request.AssetKey];
    result.Data = queue.front();
    queue.pop_front();
    // Without this, giving the object back later would look like a repeat and be ignored.
    idle.erase(result.Data);
    return result;
}

void CategoryBinding::Park(Poolable& poolable, const Ref<Transform>& root) {
    poolable.GetTransform()->SetLocalScale(Vector3::One);
    poolable.Despawn();
    poolable.GetTransform()->SetParent(root);
}

CategoryBinding::Result CategoryBinding::AddToCategory(const DespawnData& despawnData, const Ref<Transform>& root) {
    const Ref<Poolable> poolable = despawnData.Instance;
    if (!poolable) return {"Cant despawn null poolable"};
    // Marked before the hook runs, which may give the object back once more.
    if (!idle.insert(poolable).second) return {};
    // If parking or filing throws, the mark is taken off again, so the object is not held as idle
    // while in no queue.
    Finally unmark([&] { idle.erase(poolable); });

    Park(*poolable, root);
    if (poolable->AssignedKey().empty()) throw ArgumentNullException("key");
    const ReleaseData place(poolable->AssignedKey(), despawnData.Category);
    categories[place.CategoryKey()][place.AssetKey].push_back(poolable);
    // From here the object is in its queue and the mark has to stay.
    unmark.Dismiss();
    return {};
}

CategoryBinding::Result CategoryBinding::ReleaseAsset(const ICategoryData& request) {
    const Result taken = Dequeue(request);
    if (taken.HasError()) return taken;
    if (!taken.Data) return {"Dequeue poolable with AssetKey: " + request.AssetKey + " returns Data with null"};
    assetManager->ReleaseInstance(taken.Data->GetSceneObject());
    // Other objects of this key may still be queued; only the stored location is dropped.
    assetManager->ReleaseResourceLocationByKey(request.AssetKey);
    return {};
}

CategoryBinding::Result CategoryBinding::ReleaseAssets(const ICategoryData& request) {
    const Result found = CheckForContains(request);
    if (!found.HasError()) ReleaseKey(categories[request.CategoryKey()], request.AssetKey);
    return found;
}

CategoryBinding::Result CategoryBinding::ReleaseCategory(const std::string& categoryKey) {
    PrefabDictionary* prefabs = categories.Find(categoryKey);
    if (!prefabs) return {"Category doesnt exist: " + categoryKey};
    // The category itself stays, without keys, so a later Dequeue reports the asset key as missing
    // and not the category.
    for (const std::string& assetKey : prefabs->Keys()) ReleaseKey(*prefabs, assetKey);
    return {};
}

void CategoryBinding::ReleaseAll() {
    for (const std::string& categoryKey : categories.Keys()) ReleaseCategory(categoryKey);
    categories.clear();
}

// Reaches only objects at rest; those in use are in no queue and stay as they are. Null entries
// are skipped, but their key is still removed.
void CategoryBinding::ReleaseKey(PrefabDictionary& prefabs, const std::string& assetKey) {
    for (const Ref<Poolable>& poolable : prefabs[assetKey]) {
        idle.erase(poolable);
        if (poolable) assetManager->ReleaseInstance(poolable->GetSceneObject());
    }
    prefabs.Remove(assetKey);
    assetManager->ReleaseResourceLocationByKey(assetKey);
}

}  // namespace Quorvel
