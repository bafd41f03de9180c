// The base of the framework's scene behaviours: hooks whose errors are logged instead of reaching the engine, a list
// of updatables driven every frame, a typed component table, and a one-call way to outlive scene loads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour/ComponentSystem.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Boxed.h"

namespace Quorvel {

class IBaseBehaviour : public virtual Object {
public:
    virtual bool Activate() = 0;
    virtual bool Deactivate() = 0;
};

class IUpdatable : public virtual Object {
public:
    virtual void OnUpdate() = 0;
};

class BaseBehaviour : public Behaviour, public virtual IBaseBehaviour {
public:
    static void Describe(TypeBuilder<BaseBehaviour> type);

    /// Sets the object active and returns true.
    bool Activate() override;
    /// Sets the object inactive and returns true.
    bool Deactivate() override;
    void ForceSwitchState(bool isActive);
    /// Whether the object is active in the hierarchy.
    bool IsActive() const;

    bool IsEnableUpdate() const { return isEnableUpdate; }
    void SetIsEnableUpdate(bool value) { isEnableUpdate = value; }
    /// Without a duplicate check: one registered twice runs twice.
    void RegisterUpdatable(const Ref<IUpdatable>& updatable);
    void UnregisterUpdatable(const Ref<IUpdatable>& updatable);
    void ClearUpdatables();
    int UpdatablesCount() const { return static_cast<int>(updatables.size()); }

    Quorvel::ComponentSystem& ComponentSystem() { return cs; }
    void SetComponentSystem(Quorvel::ComponentSystem value) { cs = std::move(value); }

    /// Keeps the object across scene loads and lists it with the DontDestroyOnLoadHandler.
    void OnDontDestroyOnLoad();

protected:
    virtual void OnAwake() {}
    virtual void OnDestroyObject() {}
    virtual void OnEnableObject() {}
    virtual void OnDisableObject() {}

    // The engine's callbacks, each a guarded call of its hook. A derived class overrides the hooks instead.
    void OnCreated() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;
    /// One updatables pass while IsEnableUpdate holds. A derived class that overrides it calls it.
    void OnUpdate() override;

private:
    void OnUpdateUpdatables();

    bool isEnableUpdate = true;
    std::vector<Ref<IUpdatable>> updatables;
    bool forceReturn = false;
    Quorvel::ComponentSystem cs;
};

/// A behaviour that holds a view model.
template <class T>
class BaseBehaviourController : public BaseBehaviour {
protected:
    T viewModel{};
};

/// The objects kept across scene loads, until DestroyAll.
class DontDestroyOnLoadHandler {
public:
    static DontDestroyOnLoadHandler& Instance();

    /// An object registered twice is listed twice.
    void RegisterObject(const Ref<SceneObject>& object);
    /// Marks the object to outlive scene loads, then registers it.
    void DontDestroyOnLoad(const Ref<SceneObject>& object);
    /// Destroys every listed object at once, in order, then empties the list. A failure stops the walk, reaches the
    /// caller and leaves the list as it was.
    void DestroyAll();
    const std::vector<Ref<SceneObject>>& Objects() const { return dontDestroyOnLoadObjects; }

private:
    std::vector<Ref<SceneObject>> dontDestroyOnLoadObjects;
};

/// A keyed table of parameters.
template <class TKey, class TValue>
class BaseParameters {
public:
    virtual ~BaseParameters() = default;

    bool Contains(const TKey& key) const { return parameters && parameters->contains(key); }
    /// The empty value when the key is absent.
    virtual TValue Get(const TKey& key) const {
        if (!Contains(key)) return TValue{};
        return parameters->at(key);
    }

protected:
    std::optional<std::map<TKey, TValue>> parameters{std::in_place};
};

/// A list with a default part and an Android part. The combined list is made once, on first reading, and kept.
template <class T>
class PlatformSpecificCollection {
public:
    const std::vector<T>& DefaultCollection() const { return defaultCollection; }
    const std::vector<T>& AndroidCollection() const { return androidCollection; }
    std::vector<T>& DefaultCollection() { return defaultCollection; }
    std::vector<T>& AndroidCollection() { return androidCollection; }
    const std::vector<T>& Collection() {
        if (!collection.empty()) return collection;
        collection.insert(collection.end(), defaultCollection.begin(), defaultCollection.end());
        collection.insert(collection.end(), androidCollection.begin(), androidCollection.end());
        return collection;
    }

private:
    std::vector<T> collection;
    std::vector<T> defaultCollection;
    std::vector<T> androidCollection;
};

}  // namespace Quorvel
