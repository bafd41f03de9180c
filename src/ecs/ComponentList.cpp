/*
 * Holds what component lists share whatever their component type: searching, removal, queued
 * changes and membership marks. A removal lets the storage fill the gap, then updates the mark,
 * then raises OnRemoved, so handlers see the finished change. While changes are delayed, direct
 * edits throw and late ones are queued, until ProcessDelayedChanges ends the delay and drains the
 * queues.
 */
#include "ecs/ComponentList.h"

#include "ecs/ComponentStorage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel {

IComponentList::IComponentList(std::string name, const TypeKey& type, int32_t id)
    : name(std::move(name)), componentName(type.Name()), componentId(id) {}

IComponentList::~IComponentList() = default;

// A linear scan that gives the first match: for ids {7, 4, 7}, searching 7 gives 0. FindIndex also
// comes here for an id outside the sparse table.
int32_t IComponentList::Search(int32_t entityId) const {
    const auto ids = EntityIds();
    const auto found = std::ranges::find(ids, entityId);
    return found == ids.end() ? -1 : static_cast<int32_t>(found - ids.begin());
}

void IComponentList::RequireAddable() const {
    if (noEdits) throw InvalidOperationException("Can't add components during iteration (" + componentName + ").");
}

void IComponentList::AskAheadForAddition(int32_t entityId) const {
    // The unsigned cast makes a negative id huge, so one comparison rejects both ends of the
    // range. The prefetches are only hints and change no state.
    if (static_cast<uint32_t>(entityId) < sparseSize) __builtin_prefetch(sparse + entityId, 1);
    if (static_cast<uint32_t>(entityId) < memberEntities) __builtin_prefetch(memberWords + entityId * memberStride, 1);
    if (dense) __builtin_prefetch(dense + currentSize, 1);
}

void IComponentList::RequireRemovable() const {
    if (!noEdits) return;
    throw InvalidOperationException("Can't delete components during iteration (" + componentName +
                                    ") Use LateRemove()");
}

void IComponentList::Remove(Entity entity) {
    RequireRemovable();
    // A deleted entity is taken out of every list, most of them empty: their index is not read.
    if (currentSize == 0) return;
    const int32_t position = FindIndex(entity.id);
    if (position < 0) return;

    // With ids {7, 4, 7}, removing 7 moves the last entry into the gap and leaves {7, 4}, so the
    // search below still finds 7 and its mark stays.
    RemoveAt(position);
    // A small list may hold an entity twice; then the mark stays for the other entry. A list with an index holds each
    // once.
    if (static_cast<uint32_t>(entity.id) < memberEntities && (sparse || FindIndex(entity.id) < 0)) {
        memberWords[entity.id * memberStride] &= ~memberBit;
    }
    OnRemoved.Raise(entity);
}

void IComponentList::MarkMembersIn(uint64_t* words, size_t stride, uint32_t entities, uint64_t bit) {
    memberWords = words;
    memberStride = stride;
    memberEntities = entities;
    memberBit = bit;
    for (const int32_t entityId : EntityIds()) NoteMember(entityId);
}

void IComponentList::LateRemove(Entity entity) {
    if (noEdits) {
        itemsToRemove.push_back(entity);
        NoteQueued();
        return;
    }
    Diagnostics::Info("Using LateRemove on a safe list " + name +
                      " isn't necessary and is likely unintended. Deleting directly");
    Remove(entity);
}

bool IComponentList::QueuesAdditions() const {
    if (noEdits) return true;
    Diagnostics::Info("Using LateAdd on a safe list " + name +
                      " isn't necessary and is likely unintended. Adding directly");
    return false;
}

void IComponentList::ProcessDelayedChanges() {
    // Must come before the draining, because Remove and Add throw while this is set.
    noEdits = false;
    // The flag is cleared before the queues are drained, so a change that a handler queues
    // meanwhile sets it again and is not forgotten.
    if (!std::exchange(hasQueued, false)) return;
    try {
        // Removals go first, so an entity queued for both ends up with the newly added component.
        // If a removal throws, the additions stay queued as well.
        Detail::DrainQueue(itemsToRemove, [this](Entity entity) { Remove(entity); });
        ApplyQueuedAdditions();
    } catch (...) {
        // What a failing handler left in the queues waits for the next call.
        hasQueued = true;
        throw;
    }
}

void IComponentList::LogChanges() {
    OnAdded.Add(
        [this](Entity entity) { Diagnostics::Info(Format("Component {0} added to entity {1}", name, entity)); });
    OnRemoved.Add(
        [this](Entity entity) { Diagnostics::Info(Format("Component {0} removed from entity {1}", name, entity)); });
}

size_t Detail::RequireListSize(int32_t size) {
    // Tested before the cast, which would turn -1 into the largest size_t.
    if (size < 0) throw ArgumentOutOfRangeException("size", "A component list cannot have a negative size.");
    return static_cast<size_t>(size);
}

void Detail::ThrowNonexistentComponent(const IComponentList& list, int32_t entityId) {
    throw KeyNotFoundException(Format("Accessing nonexistent component {0} on the entity {1}", list.Name(), entityId));
}

}  // namespace Quorvel
