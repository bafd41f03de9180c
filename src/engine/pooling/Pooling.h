// Pools of ready-made copies of templates, so that short-lived objects are reused. One pool for each entry key;
// entries come in named collections authored as assets. Idle copies wait inactive under one container that outlives
// scene loads. Main thread only. The asset package has pools of its own; these are the engine layer's.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/behaviour/BaseBehaviour.h"
#include "framework/core/CommonLocator.h"
#include "platform/assets/Asset.h"

namespace Quorvel {

class IGameObjectFactory;
class RectTransform;

namespace Engine {

struct PoolEntry {
    static void Describe(TypeBuilder<PoolEntry> type);

    /// Sets all six and returns the entry.
    PoolEntry& Init(std::string entryKey, Ref<SceneObject> original, bool preloads, uint8_t copies, std::string group,
                    bool isInterface);

    const std::string& Key() const { return key; }
    const Ref<Quorvel::SceneObject>& SceneObject() const { return sceneObject; }
    bool Preload() const { return preload; }
    uint8_t Count() const { return count; }
    const std::string& Category() const { return category; }
    bool IsRectTransformObj() const { return isRectTransformObj; }

    std::string key = "not set";
    Ref<Quorvel::SceneObject> sceneObject;
    bool preload = false;
    uint8_t count = 0;
    std::string category;
    bool isRectTransformObj = false;
};

class PoolEntryCollection final : public Asset {
public:
    static void Describe(TypeBuilder<PoolEntryCollection> type);

    const std::string& Key() const { return key; }
    const std::vector<PoolEntry>& Entries() const { return entries; }

    std::string key;
    std::vector<PoolEntry> entries;
};

class IPoolable : public virtual Object {
public:
    virtual Ref<IPoolable> Spawn() = 0;
    virtual void Despawn() = 0;
    virtual void ToDestroy() = 0;
};

/// What carries a copy's key.
class IMonoPoolable : public virtual Object {
public:
    virtual const std::string& Key() const = 0;
    virtual void SetKey(std::string key) = 0;
    virtual Ref<Quorvel::SceneObject> SceneObject() const = 0;
};

class IPoolObjectContainer : public virtual Object {
public:
    virtual Ref<Quorvel::Transform> Transform() = 0;
    /// The inactive interface child, made again if it was destroyed.
    virtual Ref<Quorvel::RectTransform> RectTransform() = 0;
};

class IPool : public virtual Object {
public:
    virtual const std::string& CollectionKey() const = 0;
    virtual Ref<IPoolable> Get() = 0;
    virtual void Return(const Ref<IPoolable>& poolable, bool resetScaleToOne) = 0;
    virtual void Clear(bool immediately) = 0;
};

class Pool final : public IPool {
public:
    static constexpr std::string_view PREFIX = "[p]_";

    /// Preloads when the entry asks for it; a failure is logged and the copies made so far stay.
    Pool(std::string collectionKey, PoolEntry entry);

    const std::string& CollectionKey() const override { return collectionKey; }
    /// Grows by one copy when no idle one is left.
    Ref<IPoolable> Get() override;
    /// Throws InvalidCastException unless the poolable carries a key. One not handed out is ignored.
    void Return(const Ref<IPoolable>& poolable, bool resetScaleToOne) override;
    void Clear(bool immediately) override;

    size_t IdleCount() const { return pool.size(); }
    size_t InUseCount() const { return inUse.size(); }

private:
    void CreateObject(int copies);
    void ReturnObject(const Ref<Quorvel::SceneObject>& object, bool resetScaleToOne);
    Ref<IGameObjectFactory> Factory();
    Ref<IPoolObjectContainer> Container();

    std::string collectionKey;
    PoolEntry entry;
    std::vector<Ref<Quorvel::SceneObject>> inUse;
    std::vector<Ref<Quorvel::SceneObject>> pool;
    Ref<IGameObjectFactory> gameObjectFactory;
    Ref<IPoolObjectContainer> gameObjectContainer;
};

class IPoolManager : public virtual ISingleton {
public:
    virtual void Load(const std::vector<Ref<PoolEntryCollection>>& collections) = 0;
    virtual void Load(const Ref<PoolEntryCollection>& collection) = 0;
    virtual bool IsKeyFree(const std::string& key) const = 0;
    /// Throws ArgumentException for a key that has a pool.
    virtual void CreatePool(const std::string& collectionKey, const PoolEntry& entry) = 0;
    /// A spawned copy; none for a key without a pool.
    virtual Ref<Quorvel::SceneObject> Get(const std::string& key) = 0;
    /// Gives a copy back to its pool; an object of no pool is destroyed at once.
    virtual void Return(const Ref<Quorvel::SceneObject>& object, bool resetScaleToOne) = 0;
    /// Clears every pool, then forgets them and the collections.
    virtual void Clear() = 0;
    /// Destroys every copy, deferred; the pools stay.
    virtual void ClearPools() = 0;

    template <class T>
    bool TryGet(const std::string& key, Ref<T>& component) {
        const auto copy = Get(key);
        component = copy ? copy->GetComponent<T>() : nullptr;
        return component != nullptr;
    }
};

class PoolManager final : public IPoolManager {
public:
    void Load(const std::vector<Ref<PoolEntryCollection>>& collections) override;
    void Load(const Ref<PoolEntryCollection>& collection) override;
    bool IsKeyFree(const std::string& key) const override { return !pools.contains(key); }
    void CreatePool(const std::string& collectionKey, const PoolEntry& entry) override;
    Ref<Quorvel::SceneObject> Get(const std::string& key) override;
    void Return(const Ref<Quorvel::SceneObject>& object, bool resetScaleToOne) override;
    void Clear() override;
    void ClearPools() override;

    Ref<IPool> PoolOf(const std::string& key) const;

private:
    std::set<std::string> collectionKeys;
    std::map<std::string, Ref<IPool>> pools;
    Ref<IGameObjectFactory> gameObjectFactory;
};

class PoolObjectContainer final : public BaseBehaviour, public IPoolObjectContainer {
public:
    static void Describe(TypeBuilder<PoolObjectContainer> type);

    Ref<Quorvel::Transform> Transform() override;
    Ref<Quorvel::RectTransform> RectTransform() override;

protected:
    void OnAwake() override;

private:
    void CreateRectContainer();

    Weak<Quorvel::RectTransform> rectTransform;
};

/// The key of a copy whose template has no key-carrying component of its own.
class PoolObjectInfo : public BaseBehaviour, public IMonoPoolable, public IPoolable {
public:
    static void Describe(TypeBuilder<PoolObjectInfo> type);

    const std::string& Key() const override { return key; }
    void SetKey(std::string value) override { key = std::move(value); }
    Ref<Quorvel::SceneObject> SceneObject() const override { return Ref<Quorvel::SceneObject>(GetSceneObject()); }

    virtual void Despawn() override;
    virtual Ref<IPoolable> Spawn() override;
    virtual void ToDestroy() override {}

    std::string key;
};

}  // namespace Engine
}  // namespace Quorvel
