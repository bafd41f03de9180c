// The two storages behind a ComponentList. The entity manager makes them; everything else sees only the base.
#pragma once

#include <algorithm>
#include <optional>

#include "ecs/ComponentList.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace Detail {

size_t RequireListSize(int32_t size);
[[noreturn]] void ThrowNonexistentComponent(const IComponentList& list, int32_t entityId);

/// The packed arrays. Game code often goes on using a component that it has just removed, so nothing that a
/// component owns is freed before the frame ends.
template <class T>
class PackedComponentList : public ComponentList<T> {
public:
    using Value = Stored<T>;

    ComponentDebugData GetDebugData(Entity entity) const final {
        const Value* stored = this->Find(entity.id);
        if (!stored) return {};

        ComponentDebugData copy{.Value = std::shared_ptr<const void>(new Value(*stored))};
        if constexpr (HasMemberDescription<T> || HasFreeDescription<T>) copy.Type = &TypeOf<Value>();
        return copy;
    }

    void ReleaseRetiredStorage() final {
        // First, so that a value whose end removes a component from this very list files the list again.
        this->NoteReleased();
        for (; usedSlots > this->currentSize; --usedSlots) values[usedSlots - 1] = Value{};
        retiredValues.clear();
        retiredArrays.clear();
    }

    void AskAheadForAddition(int32_t entityId) const final {
        ComponentList<T>::AskAheadForAddition(entityId);
        if (IsFull()) return;
        // The slot that the entry takes, and the removed value that it may still hold, are the same bytes.
        constexpr size_t LineBytes = 64;
        const auto* slot = reinterpret_cast<const char*>(values.data() + this->currentSize);
        for (size_t offset = 0; offset < std::min(sizeof(Value), 4 * LineBytes); offset += LineBytes)
            __builtin_prefetch(slot + offset, 1);
    }

    void OnWorldClosing() final {
        while (this->currentSize > 0) this->RemoveAt(this->currentSize - 1);
        this->itemsToAdd.clear();
        this->OnAdded.Clear();
        this->OnRemoved.Clear();
        ReleaseRetiredStorage();
    }

protected:
    PackedComponentList(std::string name, int32_t id, size_t capacity)
        : ComponentList<T>(std::move(name), id), entityIds(capacity), values(capacity) {
        PublishArrays();
        // A frame may remove or queue every component of the list: the queues and the removed values it keeps
        // until the frame ends have room for them all from the start.
        this->ReserveRemovals(capacity);
        this->itemsToAdd.reserve(capacity);
        if constexpr (!std::is_trivially_destructible_v<Value>) retiredValues.reserve(capacity);
    }

    bool IsFull() const { return static_cast<size_t>(this->currentSize) == values.size(); }

    void Grow() {
        std::vector<Value> larger(values.size() * 2);
        std::copy(values.begin(), values.end(), larger.begin());
        retiredArrays.push_back(std::exchange(values, std::move(larger)));
        this->NoteRetired();
        entityIds.resize(values.size());
        PublishArrays();
    }

    void PushEntry(int32_t entityId, Value& value) {
        const int32_t position = this->currentSize++;
        if (position < usedSlots) {
            Retire(position);
            this->NoteRetired();
        }
        usedSlots = std::max(usedSlots, this->currentSize);
        entityIds[position] = entityId;
        values[position] = std::move(value);
    }

    void RemoveAt(int32_t position) override {
        // The slot of the last entry now lies past the count, holding a copy until the release clears it.
        this->NoteRetired();
        const int32_t last = --this->currentSize;
        if (position == last) return;

        Retire(position);
        entityIds[position] = entityIds[last];
        values[position] = values[last];
    }

private:
    void PublishArrays() {
        this->dense = entityIds.data();
        this->data = values.data();
    }

    void Retire([[maybe_unused]] int32_t position) {
        if constexpr (!std::is_trivially_destructible_v<Value>) retiredValues.push_back(std::move(values[position]));
    }

    std::vector<int32_t> entityIds;
    std::vector<Value> values;
    /// The slots from the count up to here hold removed components.
    int32_t usedSlots = 0;
    std::vector<Value> retiredValues;
    std::vector<std::vector<Value>> retiredArrays;
};

}  // namespace Detail

/// For common components: every operation takes constant time and the array never moves. An addition is ignored
/// when the list is full, the id is out of range or the entity has a component already.
template <class T>
class SparseSetComponentList final : public Detail::PackedComponentList<T> {
    using Base = Detail::PackedComponentList<T>;

public:
    /// Takes ids below `maxSize`, and as many components unless `overrideDataSize` says otherwise.
    SparseSetComponentList(std::string name, int32_t id, int32_t maxSize, std::optional<int32_t> overrideDataSize = {})
        : Base(std::move(name), id, Detail::RequireListSize(overrideDataSize.value_or(maxSize))),
          positions(Detail::RequireListSize(maxSize), -1) {
        this->sparse = positions.data();
        this->sparseSize = static_cast<uint32_t>(maxSize);
    }

private:
    bool Append(int32_t entityId, Stored<T>& value) override {
        if (static_cast<uint32_t>(entityId) >= this->sparseSize) return false;
        if (this->IsFull() || this->Contains(entityId)) return false;

        positions[entityId] = this->Count();
        this->PushEntry(entityId, value);
        return true;
    }

    void RemoveAt(int32_t position) override {
        positions[this->EntityIds().back()] = position;
        positions[this->EntityIds()[position]] = -1;
        Base::RemoveAt(position);
    }

    [[noreturn]] void ThrowAbsent(int32_t entityId) const override {
        Detail::ThrowNonexistentComponent(*this, entityId);
    }

    std::vector<int32_t> positions;
};

/// For components that few entities hold: it grows as needed and is searched from the front. An entity that is added
/// twice has two entries, of which lookups find the first.
template <class T>
class SmallComponentList final : public Detail::PackedComponentList<T> {
public:
    static constexpr size_t InitialCapacity = 8;

    /// With room for `capacity` components; it grows beyond them as it must.
    SmallComponentList(std::string name, int32_t id, size_t capacity = InitialCapacity)
        : Detail::PackedComponentList<T>(std::move(name), id, std::max<size_t>(capacity, 1)) {}

private:
    bool Append(int32_t entityId, Stored<T>& value) override {
        if (this->IsFull()) this->Grow();
        this->PushEntry(entityId, value);
        return true;
    }

    [[noreturn]] void ThrowAbsent(int32_t) const override { throw IndexOutOfRangeException(); }
};

}  // namespace Quorvel
