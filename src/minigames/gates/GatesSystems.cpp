/*
 * Keeps the run's systems as an ordered list of keys and instances, and gives scene systems a
 * common start and a common way to handle events. Wake puts a system into the provider, which
 * calls its OnRegister, and then subscribes its handlers. The storage locks its list but calls the
 * hooks unlocked, so Register and Unregister check the list again afterwards. Handlers can use
 * OnMainThread to reach the main thread and log failures.
 */
#include "minigames/gates/GatesSystems.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick::Gates {

namespace {

// Register calls this before it stores anything, so an instance of the wrong kind leaves its key
// free.
Ref<ISystem> AsSystem(const Ref<Object>& instance) {
    const auto system = As<ISystem>(instance);
    if (!system) throw InvalidCastException("A registered system must be an ISystem");
    return system;
}

}  // namespace

// No system's hook runs under the lock: a hook looks other systems up through the locator, whose lock is held while the
// provider is made and fills its storage.
void SystemStorage::Register(const std::string& key, Ref<Object> instance) {
    if (Holds(key)) return;
    // The system is told before it can be found.
    if (instance) AsSystem(instance)->OnRegister();
    const std::lock_guard lock(mutex);
    // Another thread may have taken the key while OnRegister ran unlocked; the first to be stored
    // wins.
    if (HoldsLocked(key)) return;
    systems.emplace_back(key, std::move(instance));
}

// Lookup, creation and insertion share one lock, so two threads cannot both create a system for a
// key. The mutex is recursive, so create may call this storage on its own thread. Unlike in
// Register, the system can already be found when its hook runs.
void SystemStorage::RegisterNew(const std::string& key, const std::function<Ref<Object>()>& create) {
    Ref<Object> stored;
    {
        const std::lock_guard lock(mutex);
        for (const auto& [name, held] : systems) {
            if (name == key) stored = held;
        }
        if (!stored) {
            stored = create();
            systems.emplace_back(key, stored);
        }
    }
    if (const auto system = As<ISystem>(stored)) system->OnRegister();
}

void SystemStorage::Unregister(const std::string& key) {
    Ref<Object> instance;
    {
        const std::lock_guard lock(mutex);
        const auto entry = std::ranges::find(systems, key, &Entry::first);
        if (entry == systems.end()) return;
        instance = entry->second;
    }
    // Told while it can still be found.
    if (const auto system = As<ISystem>(instance)) system->OnUnregister();
    const std::lock_guard lock(mutex);
    const auto entry = std::ranges::find(systems, key, &Entry::first);
    // While the hook ran, another thread may have put a new system under this key. Comparing
    // identities leaves that one in place.
    if (entry != systems.end() && entry->second.Identity() == instance.Identity()) systems.erase(entry);
}

void SystemStorage::UnregisterAll() {
    std::vector<Entry> held;
    {
        const std::lock_guard lock(mutex);
        // Copied so that a hook can look up or change the list without upsetting the loop below.
        held = systems;
    }
    for (const auto& [name, instance] : held) {
        if (const auto system = As<ISystem>(instance)) system->OnUnregister();
    }
    const std::lock_guard lock(mutex);
    systems.clear();
}

bool SystemStorage::Holds(const std::string& key) const {
    const std::lock_guard lock(mutex);
    return HoldsLocked(key);
}

bool SystemStorage::HoldsLocked(const std::string& key) const {
    return std::ranges::find(systems, key, &Entry::first) != systems.end();
}

// Hands out a reference of its own, so the system stays alive for the caller even if it is
// unregistered right after.
Ref<Object> SystemStorage::Get(const std::string& key) const {
    const std::lock_guard lock(mutex);
    for (const auto& [name, held] : systems) {
        if (name == key) return held;
    }
    return nullptr;
}

std::vector<std::string> SystemStorage::Keys() const {
    const std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    for (const auto& [name, held] : systems) keys.push_back(name);
    return keys;
}

Ref<ISystemProvider> Systems() {
    return InstanceProvider::TryGet<ISystemProvider>();
}

Ref<IGatesGameEventListener> EventListener() {
    const auto handler = InstanceProvider::TryGet<Quorvel::Engine::IEventHandler>();
    const auto listener = handler ? handler->Get<GatesGameEvent>() : nullptr;
    // A listener of the wrong kind throws, while a missing one gives null, so the two cases stay
    // apart.
    if (listener && !As<IGatesGameEventListener>(listener))
        throw InvalidCastException("The listener of gates events is of another kind");
    return As<IGatesGameEventListener>(listener);
}

void BaseMonoSystemBase::Wake(const std::string& key) {
    // Registering comes first, so OnRegister has set the system up before a handler can be called.
    // Without a provider the handlers are still subscribed.
    if (const auto provider = Systems()) provider->Register(key, Ref<Object>(this));
    RegisterEvents(EventListener());
}

void BaseMonoSystemBase::RegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    if (!listener) {
        // Held in a local because LogSite is given only a pointer into the string.
        const std::string owner = TypeOf(*this).Name();
        Log::Error("listener is null", {}, {}, LogSite{"RegisterEvents", owner.c_str()});
        return;
    }
    OnRegisterEvents(listener);
}

IDispatcher& BaseMonoSystemBase::Dispatcher() {
    if (!dispatcher) dispatcher = InstanceProvider::Get<IDispatcher>();
    return *dispatcher;
}

// Both parameters are taken by value, as references could dangle while the coroutine waits for the
// main thread. A standard exception from step is logged here, and the awaiting caller sees a
// normal end.
Task<> BaseMonoSystemBase::OnMainThread(std::string handler, std::function<void()> step) {
    try {
        co_await Dispatcher().YieldToMain();
        step();
    } catch (const std::exception& error) {
        // Under the system's own class and the handler's name, as the system's other handlers log.
        const std::string owner = TypeOf(*this).Name();
        Log::Error(error, {}, {}, {}, LogSite{handler.c_str(), owner.c_str()});
    }
}

// Adding an id twice, or removing an absent one, changes nothing, as the ids form a set.
void SegmentStorgateSystem::Add(int32_t id) {
    const std::lock_guard lock(mutex);
    ids.insert(id);
}

void SegmentStorgateSystem::Remove(int32_t id) {
    const std::lock_guard lock(mutex);
    ids.erase(id);
}

bool SegmentStorgateSystem::Contains(int32_t id) const {
    const std::lock_guard lock(mutex);
    return ids.contains(id);
}

void SegmentStorgateSystem::OnRegister() {
    const std::lock_guard lock(mutex);
    ids.clear();
}

void SegmentStorgateSystem::OnUnregister() {
    const std::lock_guard lock(mutex);
    ids.clear();
}

// A component answers with its owner's id, so a view and its scene object give the same number.
// Null, a component without an owner and other kinds of object give 0.
int32_t IdentityOf(const Object* object) {
    if (!object) return 0;
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        const auto owner = component->GetSceneObject();
        if (owner) return owner->GetInstanceId();
    }
    if (const auto* node = dynamic_cast<const SceneObject*>(object)) return node->GetInstanceId();
    return 0;
}

}  // namespace Tarnwick::Gates
