// The registry of the gates runner's systems. Systems never hold each other: each one looks another up when it needs
// it, by the short name of the interface it was registered under, through the run's one ISystemProvider. Plain
// systems are registered by the start-up; scene systems register themselves when the run's content is switched on.
// The event handlers read the registry from the worker while the main thread may still register, so it has a lock.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/behaviour/BaseBehaviour.h"
#include "framework/core/InstanceProvider.h"
#include "minigames/gates/GatesEvents.h"

namespace Tarnwick::Gates {

/// The lifecycle of a registered system.
class ISystem : public virtual Object {
public:
    virtual void OnRegister() = 0;
    virtual void OnUnregister() = 0;
};

class ISystemStorage : public virtual Object {
public:
    /// The first registration under a key wins; the newcomer is neither stored nor told.
    template <class T>
    void Register(const Ref<T>& instance) {
        Register(NameOf<T>(), Ref<Object>(instance));
    }
    template <class T>
    void Register() {
        RegisterNew(NameOf<T>(), [] { return Ref<Object>(Make<T>()); });
    }
    template <class T>
    void Unregister() {
        Unregister(NameOf<T>());
    }
    /// None for an absent key, or for one that holds a system of another kind.
    template <class T>
    Ref<T> Get() const {
        return As<T>(Get(NameOf<T>()));
    }
    template <class T>
    void Proccess(const std::function<void(const Ref<T>&)>& action) const {
        if (!action) return;
        if (const auto system = Get<T>()) action(system);
    }
    template <class T, class R>
    R Proccess(const std::function<R(const Ref<T>&)>& function) const {
        if (!function) return R{};
        const auto system = Get<T>();
        return system ? function(system) : R{};
    }

    /// A key that is taken ignores the call. A stored object that is no system raises the invalid-cast error.
    virtual void Register(const std::string& key, Ref<Object> instance) = 0;
    virtual void RegisterNew(const std::string& key, const std::function<Ref<Object>()>& create) = 0;
    virtual void Unregister(const std::string& key) = 0;
    virtual void UnregisterAll() = 0;
    virtual Ref<Object> Get(const std::string& key) const = 0;
    /// In the order of registration.
    virtual std::vector<std::string> Keys() const = 0;
};

class ISystemProvider : public virtual ISystemStorage {};

class SystemStorage final : public ISystemStorage {
public:
    using ISystemStorage::Get;
    using ISystemStorage::Register;
    using ISystemStorage::Unregister;

    void Register(const std::string& key, Ref<Object> instance) override;
    void RegisterNew(const std::string& key, const std::function<Ref<Object>()>& create) override;
    void Unregister(const std::string& key) override;
    void UnregisterAll() override;
    Ref<Object> Get(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

private:
    using Entry = std::pair<std::string, Ref<Object>>;

    bool Holds(const std::string& key) const;
    /// The lock is held.
    bool HoldsLocked(const std::string& key) const;

    mutable std::recursive_mutex mutex;
    std::vector<Entry> systems;
};

/// Hands every call to the storage that it owns.
class SystemProvider final : public ISystemProvider {
public:
    using ISystemStorage::Get;
    using ISystemStorage::Register;
    using ISystemStorage::Unregister;

    void Register(const std::string& key, Ref<Object> instance) override { storage->Register(key, instance); }
    void RegisterNew(const std::string& key, const std::function<Ref<Object>()>& create) override {
        storage->RegisterNew(key, create);
    }
    void Unregister(const std::string& key) override { storage->Unregister(key); }
    void UnregisterAll() override { storage->UnregisterAll(); }
    Ref<Object> Get(const std::string& key) const override { return storage->Get(key); }
    std::vector<std::string> Keys() const override { return storage->Keys(); }

private:
    const Ref<ISystemStorage> storage = Make<SystemStorage>();
};

/// The run's provider and event listener, as the application hands them out; none outside a run.
Ref<ISystemProvider> Systems();
Ref<IGatesGameEventListener> EventListener();
/// A system of the run, or none.
template <class T>
Ref<T> System() {
    const auto provider = Systems();
    return provider ? provider->template Get<T>() : nullptr;
}

/// The base of the scene's systems: when its object wakes it registers itself under T and subscribes its handlers.
class BaseMonoSystemBase : public BaseBehaviour, public virtual ISystem {
public:
    void OnRegister() override {}
    void OnUnregister() override {}
    /// Subscribes through OnRegisterEvents; a missing listener is logged.
    void RegisterEvents(const Ref<IGatesGameEventListener>& listener);

protected:
    virtual void OnRegisterEvents(const Ref<IGatesGameEventListener>& /*listener*/) {}
    IDispatcher& Dispatcher();
    /// What most handlers do: `step` runs once the main thread has the turn, with this system kept alive, and a failure
    /// is logged under the handler's name.
    Task<> OnMainThread(std::string handler, std::function<void()> step);
    /// Registers a member handler that keeps this system alive while it runs.
    template <class Self>
    void Subscribe(const Ref<IGatesGameEventListener>& listener, std::string_view key,
                   Task<> (Self::*handler)(Ref<GatesGameEvent>)) {
        const Ref<Self> self(static_cast<Self*>(this));
        listener->Register(key, GatesEventHandler([self, handler](Ref<GatesGameEvent> event) {
                               return ((*self).*handler)(std::move(event));
                           }));
    }
    void Wake(const std::string& key);

private:
    Ref<IDispatcher> dispatcher;
};

template <class T>
class BaseMonoSystem : public BaseMonoSystemBase {
protected:
    void OnAwake() override { Wake(NameOf<T>()); }
};

/// Which path segments have passed a gate in this lap.
class ISegmentStorgateSystem : public virtual Object {
public:
    virtual void Add(int32_t id) = 0;
    virtual void Remove(int32_t id) = 0;
    virtual bool Contains(int32_t id) const = 0;
};

class SegmentStorgateSystem final : public ISegmentStorgateSystem, public ISystem {
public:
    void Add(int32_t id) override;
    void Remove(int32_t id) override;
    bool Contains(int32_t id) const override;
    void OnRegister() override;
    void OnUnregister() override;

private:
    mutable std::mutex mutex;
    std::set<int32_t> ids;
};

/// An object's identity hash: unique among live objects, and the id of views, segments and groups in the run.
int32_t IdentityOf(const Object* object);

}  // namespace Tarnwick::Gates
