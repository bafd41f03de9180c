/*
 * Keeps copies of templates for reuse, with one pool under each entry key. Loading a collection
 * makes a pool for every entry whose key is still free, and a pool may fill itself as it is
 * constructed. A copy then moves between two lists: taking it out activates it, detaches it from
 * the container and records it as in use, while giving it back reverses this. The manager finds
 * the pool again through the key stored on the copy's info component. Factory and container are
 * looked up on first need.
 */
#include "engine/pooling/Pooling.h"

#include "engine/scenes/GameObjectFactory.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel::Engine {
namespace {

void Warn(const std::string& message) {
    Log::WarningConditional("PoolManager", message, {}, {}, {"Load", "PoolManager"});
}

}  // namespace

void PoolEntry::Describe(TypeBuilder<PoolEntry> type) {
    type.Fields(FIELD(key), FIELD(sceneObject), FIELD(preload), FIELD(count), FIELD(category),
                FIELD(isRectTransformObj));
}

PoolEntry& PoolEntry::Init(std::string entryKey, Ref<Quorvel::SceneObject> original, bool preloads, uint8_t copies,
                           std::string group, bool isInterface) {
    key = std::move(entryKey);
    sceneObject = std::move(original);
    preload = preloads;
    count = copies;
    category = std::move(group);
    isRectTransformObj = isInterface;
    return *this;
}

void PoolEntryCollection::Describe(TypeBuilder<PoolEntryCollection> type) {
    type.Base<Asset>().Fields(FIELD(key), FIELD(entries));
}

Pool::Pool(std::string collectionKey, PoolEntry entry)
    : collectionKey(std::move(collectionKey)), entry(std::move(entry)) {
    // The constructor's parameter was moved from in the initialiser list, so the body must read
    // the member through this->.
    if (!this->entry.preload) return;
    try {
        CreateObject(this->entry.count);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"PreloadAsync", "Pool"});
    }
}

Ref<IGameObjectFactory> Pool::Factory() {
    if (!gameObjectFactory) gameObjectFactory = InstanceProvider::Get<IGameObjectFactory>();
    return gameObjectFactory;
}

Ref<IPoolObjectContainer> Pool::Container() {
    if (!gameObjectContainer) gameObjectContainer = InstanceProvider::Get<IPoolObjectContainer>();
    return gameObjectContainer;
}

// Adds idle copies to the pool; a count of 0 adds none. Each copy is named, given its key and
// deactivated before it joins the list, so a copy that fails on the way is never handed out.
void Pool::CreateObject(int copies) {
    for (int index = 0; index < copies; ++index) {
        const Ref<Quorvel::Transform> parent =
            entry.isRectTransformObj ? Ref<Quorvel::Transform>(Container()->RectTransform()) : Container()->Transform();
        const auto factory = Factory();
        Ref<Quorvel::SceneObject> copy =
            factory && entry.sceneObject ? factory->InstantiateGameObject(entry.sceneObject, parent) : nullptr;
        // Without a factory or a template, or when instantiation yields nothing, an empty object
        // takes the copy's place, so the pool still grows by the number asked for.
        if (!copy) copy = Quorvel::SceneObject::Create({}, parent);
        copy->SetName(std::string(PREFIX) + entry.key);
        // A template may bring its own key carrier, which then just receives the key. Otherwise a
        // PoolObjectInfo is added, which is both carrier and poolable.
        if (const auto carrier = copy->GetComponent<IMonoPoolable>()) {
            carrier->SetKey(entry.key);
        } else {
            copy->AddComponent<PoolObjectInfo>()->key = entry.key;
        }
        copy->SetActive(false);
        pool.push_back(copy);
    }
}

// Takes the copy returned last. With two preloaded copies, two calls empty the idle list and a
// third creates one more; once all are given back, three are idle, since only Clear makes the pool
// smaller.
Ref<IPoolable> Pool::Get() {
    if (pool.empty()) CreateObject(1);
    const Ref<Quorvel::SceneObject> copy = pool.back();
    pool.pop_back();
    copy->SetActive(true);
    copy->GetTransform()->SetParent(nullptr);
    inUse.push_back(copy);
    return copy->GetComponent<IPoolable>();
}

void Pool::Return(const Ref<IPoolable>& poolable, bool resetScaleToOne) {
    // Cast throws for a poolable of the wrong kind, whereas a null carrier ends up as a null
    // object, which ReturnObject ignores.
    const auto carrier = Cast<IMonoPoolable>(poolable);
    ReturnObject(carrier ? carrier->SceneObject() : nullptr, resetScaleToOne);
}

void Pool::ReturnObject(const Ref<Quorvel::SceneObject>& object, bool resetScaleToOne) {
    if (!object) return;
    // Only a copy on the in-use list is accepted. A second return of the same copy finds nothing
    // here, so it can't enter the idle list twice and be handed to two users.
    const auto found = std::ranges::find(inUse, object);
    if (found == inUse.end()) return;
    inUse.erase(found);
    pool.push_back(object);
    object->SetActive(false);
    Quorvel::Transform& transform = *object->GetTransform();
    transform.SetLocalPosition(Vector3::Zero);
    transform.SetLocalScale(Vector3::One);
    const Ref<Quorvel::Transform> parent =
        entry.isRectTransformObj ? Ref<Quorvel::Transform>(Container()->RectTransform()) : Container()->Transform();
    transform.SetParent(parent);
    // The scale was already reset under the old parent; this repeats it under the container, after
    // the parent change.
    if (resetScaleToOne) transform.SetLocalScale(Vector3::One);
}

// Destroys the copies still in use as well as the idle ones. Both lists end up empty, so a copy
// given back afterwards is ignored.
void Pool::Clear(bool immediately) {
    const auto factory = Factory();
    while (!pool.empty()) {
        const auto copy = pool.back();
        pool.pop_back();
        factory->TryDestroyGameObject(copy, immediately);
    }
    for (const auto& copy : inUse) factory->TryDestroyGameObject(copy, immediately);
    pool.clear();
    inUse.clear();
}

void PoolManager::Load(const std::vector<Ref<PoolEntryCollection>>& collections) {
    for (const auto& collection : collections) Load(collection);
}

void PoolManager::Load(const Ref<PoolEntryCollection>& collection) {
    if (!collection) return Warn("PoolEntry collection is null");
    if (collectionKeys.contains(collection->key)) {
        return Warn("PoolManager already contains collection with key: [" + collection->key + "]");
    }
    // The collection's key is recorded before its entries are examined, so a second load is
    // refused even if some entries were skipped.
    collectionKeys.insert(collection->key);
    for (const PoolEntry& entry : collection->entries) {
        // Entry keys are shared by all collections: the first pool to claim a key keeps it, and a
        // later entry with that key is skipped with a warning while the rest still load.
        if (IsKeyFree(entry.key)) {
            CreatePool(collection->key, entry);
        } else {
            Warn("PoolManager object key: [" + entry.key + "] is not available");
        }
    }
}

void PoolManager::CreatePool(const std::string& collectionKey, const PoolEntry& entry) {
    if (!IsKeyFree(entry.key)) {
        throw ArgumentException("An item with the same key has already been added. Key: " + entry.key);
    }
    pools.emplace(entry.key, Make<Pool>(collectionKey, entry));
}

Ref<IPool> PoolManager::PoolOf(const std::string& key) const {
    const auto found = pools.find(key);
    return found == pools.end() ? nullptr : found->second;
}

Ref<Quorvel::SceneObject> PoolManager::Get(const std::string& key) {
    const auto pool = PoolOf(key);
    if (!pool) return nullptr;
    // The object returned is that of whatever Spawn hands back, which need not be the poolable
    // taken from the pool.
    const Ref<IPoolable> spawned = pool->Get()->Spawn();
    const auto carrier = As<IMonoPoolable>(spawned);
    return carrier ? carrier->SceneObject() : nullptr;
}

void PoolManager::Return(const Ref<Quorvel::SceneObject>& object, bool resetScaleToOne) {
    if (!object) return;
    const auto info = object->GetComponent<PoolObjectInfo>();
    if (const auto pool = info ? PoolOf(info->key) : nullptr) return pool->Return(info, resetScaleToOne);
    if (!gameObjectFactory) gameObjectFactory = InstanceProvider::TryGet<IGameObjectFactory>();
    // Without a registered factory the object is left as it is.
    if (gameObjectFactory) gameObjectFactory->TryDestroyGameObject(object, true);
}

void PoolManager::ClearPools() {
    for (const auto& [key, pool] : pools) {
        if (pool) pool->Clear(false);
    }
}

void PoolManager::Clear() {
    // Must come before the map is emptied, because the copies are reached through the pools in it.
    ClearPools();
    collectionKeys.clear();
    pools.clear();
}

void PoolObjectContainer::Describe(TypeBuilder<PoolObjectContainer> type) {
    type.Base<BaseBehaviour>();
}

void PoolObjectContainer::OnAwake() {
    CreateRectContainer();
    OnDontDestroyOnLoad();
}

void PoolObjectContainer::CreateRectContainer() {
    // The weak reference no longer locks once the child is destroyed, so the next call builds a
    // new one; while the child lives, this returns at once.
    if (rectTransform.Lock()) return;
    const auto child = Quorvel::SceneObject::CreateWith<Quorvel::RectTransform>(
        "RectContainer", Ref<Quorvel::Transform>(GetTransform()));
    child->AddComponent<BaseBehaviour>();
    rectTransform = child->GetComponent<Quorvel::RectTransform>();
    child->SetActive(false);
}

Ref<Quorvel::Transform> PoolObjectContainer::Transform() {
    return Ref<Quorvel::Transform>(GetTransform());
}

Ref<Quorvel::RectTransform> PoolObjectContainer::RectTransform() {
    // Called on every access, so a copy can be parented here even before OnAwake has run or after
    // the child was lost.
    CreateRectContainer();
    return rectTransform.Lock();
}

void PoolObjectInfo::Describe(TypeBuilder<PoolObjectInfo> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(key));
}

void PoolObjectInfo::Despawn() {
    GetSceneObject()->SetActive(false);
}

Ref<IPoolable> PoolObjectInfo::Spawn() {
    GetSceneObject()->SetActive(true);
    return Ref<IPoolable>(this);
}

}  // namespace Quorvel::Engine
