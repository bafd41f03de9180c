// The components of one type, packed at the front of an array and found by entity id. The entity manager owns one
// list for each type. Lookups are inline and the same for both storages (ComponentStorage.h); only changes are virtual.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ecs/Entity.h"
#include "ecs/IECSService.h"
#include "runtime/Event.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// Raised once the change is complete.
struct IComponentListActivity {
    Event<Entity> OnAdded;
    Event<Entity> OnRemoved;
};

/// A copy of a component, for showing it without knowing its type. Type is null for one that is not described.
struct ComponentDebugData {
    const TypeInfo* Type = nullptr;
    std::shared_ptr<const void> Value;
};

/// All of a list that does not depend on its component type.
class IComponentList : public virtual IECSService, public IComponentListActivity {
public:
    ~IComponentList() override;

    /// "HealthComponentList".
    const std::string& Name() const { return name; }
    const std::string& ComponentName() const { return componentName; }
    /// Lists are numbered from 1 in the order they were created.
    int32_t ComponentId() const { return componentId; }

    int32_t Count() const { return currentSize; }
    /// In the order of adding, except that a removal moves the last entry into the gap.
    std::span<const int32_t> EntityIds() const { return {dense, static_cast<size_t>(currentSize)}; }
    /// Where the entity stands in EntityIds, or -1.
    int32_t FindIndex(int32_t entityId) const {
        if (static_cast<uint32_t>(entityId) < sparseSize) [[likely]]
            return sparse[entityId];
        return Search(entityId);
    }
    /// FindIndex as a table over all the manager's ids; null for a list that is searched.
    const int32_t* SparseIndex() const { return sparse; }
    bool Contains(int32_t entityId) const { return FindIndex(entityId) >= 0; }
    bool Contains(Entity entity) const { return Contains(entity.id); }

    /// Does nothing for an entity without a component. Throws while changes are delayed.
    void Remove(Entity entity);
    /// Adds a removal handler that keeps to the entity that it hears of: it reads and changes nothing but what it keeps
    /// itself about that entity, and makes or deletes no entity. A batch of deletions takes its entities out of a list
    /// whose handlers all keep so list by list, each list once for the whole batch, as none of them can tell.
    template <class Owner, class Function>
    void AddSelfContainedRemovalHandler(const Owner& owner, Function function) {
        selfContainedRemovalHandlers.push_back(OnRemoved.Add(owner, std::move(function)));
    }
    /// Whether every removal handler is self-contained: a handler added otherwise, as LogChanges adds, makes a batch
    /// of deletions take each entity out of every list before the next. Asked of the handlers as they stand, so that
    /// a self-contained one that lapsed or was removed counts for no other.
    bool RemovalsCanBeBatched() const { return OnRemoved.HoldsOnly(selfContainedRemovalHandlers); }
    /// Waits for ProcessDelayedChanges; when changes are not delayed it says so in the log and removes at once.
    void LateRemove(Entity entity);

    /// For the length of a pass. It is a switch, not a count: a nested pass ends the delay for the outer one too.
    void DelayChanges() { noEdits = true; }
    bool IsDelayingChanges() const { return noEdits; }
    /// Changes wait for ProcessDelayedChanges: queued while changes were delayed, or left by a handler that failed.
    bool HasQueuedChanges() const { return hasQueued; }
    /// Ends the delay, then applies every queued removal, then every queued addition.
    void ProcessDelayedChanges();
    /// Throws what Remove would throw.
    void RequireRemovable() const;

    /// Logs every addition and removal from now on.
    void LogChanges();
    /// Value is null when the entity has no component.
    virtual ComponentDebugData GetDebugData(Entity entity) const = 0;

    /// Frees what removals and growth left behind. Until then a stale reference still reads valid memory.
    virtual void ReleaseRetiredStorage() = 0;
    /// Where the list files itself when it first leaves something to free after a release, so that the release of a
    /// manager's lists reads only those that removed or grew. The vector has room for every list that may file itself.
    void FileRetiringIn(std::vector<IComponentList*>* lists) { retiring = lists; }
    /// Where the list marks the entities that it holds: for entity `id`, the word at `words[id * stride]`, with `bit`.
    /// The manager reads the marks to visit only the lists that hold an entity it deletes. Marks the entries it holds.
    void MarkMembersIn(uint64_t* words, size_t stride, uint32_t entities, uint64_t bit);
    /// Asks for the memory that adding a component of the entity now would write, and returns at once: for entities
    /// made by the dozen in one frame, each taking a slot whose entries in the lists rested out of the cache.
    virtual void AskAheadForAddition(int32_t entityId) const;

protected:
    IComponentList(std::string name, const TypeKey& type, int32_t id);

    void RequireAddable() const;
    /// True when a late addition is to be queued; otherwise logs that it need not have been late.
    bool QueuesAdditions() const;

    /// Makes room for as many queued removals, so that a frame that queues many takes no memory.
    void ReserveRemovals(size_t count) { itemsToRemove.reserve(count); }
    /// The storage left something that its next release frees.
    void NoteRetired() {
        if (!std::exchange(hasRetired, true) && retiring) retiring->push_back(this);
    }
    /// The storage freed all that it had left.
    void NoteReleased() { hasRetired = false; }
    /// An entity's component was added.
    void NoteMember(int32_t entityId) {
        if (static_cast<uint32_t>(entityId) < memberEntities) memberWords[entityId * memberStride] |= memberBit;
    }

    /// A change waits for ProcessDelayedChanges, which then looks at the queues: the end of a pass reads no more of a
    /// list that queued nothing.
    void NoteQueued() { hasQueued = true; }

    [[noreturn]] virtual void ThrowAbsent(int32_t entityId) const = 0;
    /// Fills the gap at `position` with the last entry.
    virtual void RemoveAt(int32_t position) = 0;
    virtual void ApplyQueuedAdditions() = 0;

    // Set by the storage. A list without a sparse index is searched.
    const int32_t* dense = nullptr;
    const int32_t* sparse = nullptr;
    uint32_t sparseSize = 0;
    int32_t currentSize = 0;

private:
    int32_t Search(int32_t entityId) const;

    std::string name;
    std::string componentName;
    int32_t componentId;
    std::vector<Entity> itemsToRemove;
    bool noEdits = false;
    bool hasQueued = false;
    bool hasRetired = false;
    std::vector<IComponentList*>* retiring = nullptr;
    uint64_t* memberWords = nullptr;
    size_t memberStride = 0;
    uint32_t memberEntities = 0;
    uint64_t memberBit = 0;
    std::vector<HandlerId> selfContainedRemovalHandlers;
};

namespace Detail {

/// An entry leaves the queue before it is applied, so a handler that fails or starts another pass never has one
/// applied twice. The queue keeps its capacity.
template <class Entry, class Apply>
void DrainQueue(std::vector<Entry>& queue, Apply apply) {
    if (queue.empty()) return;

    std::vector<Entry> taken;
    taken.swap(queue);
    auto next = taken.begin();
    try {
        while (next != taken.end()) apply(*next++);
    } catch (...) {
        queue.insert(queue.begin(), next, taken.end());
        throw;
    }
    taken.clear();
    if (queue.empty()) queue.swap(taken);
}

}  // namespace Detail

template <class T>
class ComponentList : public IComponentList {
public:
    using Value = Stored<T>;

    /// Parallel to EntityIds.
    std::span<Value> Values() const { return {data, static_cast<size_t>(currentSize)}; }

    /// Throws when the entity has no component.
    Value& operator[](int32_t entityId) const {
        const int32_t position = FindIndex(entityId);
        if (position < 0) ThrowAbsent(entityId);
        return data[position];
    }
    Value& operator[](Entity entity) const { return (*this)[entity.id]; }
    /// For an entity known to be present. The test is part of the lookup, so a wrong id still throws.
    Value& UncheckedGet(int32_t entityId) const { return (*this)[entityId]; }

    /// The entity's slot, or null.
    Value* Find(int32_t entityId) const {
        const int32_t position = FindIndex(entityId);
        return position < 0 ? nullptr : data + position;
    }
    /// Like Find, but for a component that is an object it gives the object.
    T* TryGet(int32_t entityId) const {
        Value* stored = Find(entityId);
        if constexpr (IsRef<Value>) {
            return stored ? stored->Get() : nullptr;
        } else {
            return stored;
        }
    }

    /// Throws while changes are delayed. What becomes of a second component for one entity is up to the storage.
    void Add(Entity entity, Value value = {}) {
        RequireAddable();
        if (!Append(entity.id, value)) return;
        NoteMember(entity.id);
        OnAdded.Raise(entity);
    }
    /// Waits for ProcessDelayedChanges; when changes are not delayed it says so in the log and adds at once.
    void LateAdd(Entity entity, Value value = {}) {
        if (QueuesAdditions()) {
            itemsToAdd.push_back({entity, std::move(value)});
            NoteQueued();
        } else {
            Add(entity, std::move(value));
        }
    }

protected:
    ComponentList(std::string name, int32_t id) : IComponentList(std::move(name), TypeKey::Of<T>(), id) {}

    /// Takes over `value`. False when the storage ignores it.
    virtual bool Append(int32_t entityId, Value& value) = 0;

    struct Addition {
        Entity entity;
        Value value;
    };

    Value* data = nullptr;
    std::vector<Addition> itemsToAdd;

private:
    void ApplyQueuedAdditions() final {
        Detail::DrainQueue(itemsToAdd, [this](Addition& queued) { Add(queued.entity, std::move(queued.value)); });
    }
};

/// Names one entity's component and looks it up anew on every use, so it outlasts changes to the list.
template <class T>
class RefAccess {
public:
    RefAccess() = default;
    RefAccess(int32_t entityId, ComponentList<T>& list) : entityId(entityId), list(&list) {}

    int32_t EntityId() const { return entityId; }
    /// Throws when the accessor is empty or the component is gone.
    auto& Value() const {
        if (!list) Detail::ThrowNullReference();
        return (*list)[entityId];
    }
    T* operator->() const {
        if constexpr (IsRef<Stored<T>>) {
            return &*Value();
        } else {
            return &Value();
        }
    }

private:
    int32_t entityId = 0;
    ComponentList<T>* list = nullptr;
};

}  // namespace Quorvel
