/*
 * Ends objects when their count runs out and lets weak references find out. The first WeakHandle
 * to an object gives it a cell, which later handles share. When the last Ref goes, FreeSelf clears
 * the cell's pointer under the cell's lock and only then deletes the object. TryRetain reads that
 * pointer under the same lock, so it finds either null or an object whose memory is still there.
 */
#include "runtime/Object.h"

#include "runtime/Errors.h"
#include "runtime/Recycler.h"

namespace Quorvel {
namespace {

std::atomic<int64_t> liveObjects{0};

/// The count of an object being freed: a destructor may make a Ref to `this` without freeing it again.
constexpr int32_t DyingCount = INT32_MIN / 2;

}  // namespace

namespace Detail {

/// Shared by an object and the weak references to it, and freed by the last of them.
struct WeakCell : Recycler::Recycled {
    explicit WeakCell(const Object* target) : object(target) {}

    void Lock() {
        while (locked.exchange(true, std::memory_order_acquire)) {
        }
    }
    void Unlock() { locked.store(false, std::memory_order_release); }
    void Release() {
        if (users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    const Object* object;
    // The first share is the object's own, given up in DetachWeakCell; each handle adds one.
    std::atomic<int32_t> users{1};
    std::atomic<bool> locked{false};
};

WeakHandle::WeakHandle(const Object* object) {
    if (!object) return;
    cell = object->weakCell.load(std::memory_order_acquire);
    if (!cell) {
        auto* created = new WeakCell(object);
        // Two threads may both find no cell. The loser's exchange fails and loads the winner's
        // cell into `cell`, so its own is deleted unused.
        if (object->weakCell.compare_exchange_strong(cell, created, std::memory_order_acq_rel)) {
            cell = created;
        } else {
            delete created;
        }
    }
    cell->users.fetch_add(1, std::memory_order_relaxed);
}

WeakHandle::WeakHandle(const WeakHandle& other) noexcept : cell(other.cell) {
    if (cell) cell->users.fetch_add(1, std::memory_order_relaxed);
}

WeakHandle::~WeakHandle() {
    if (cell) cell->Release();
}

Object* WeakHandle::TryRetain() const noexcept {
    if (!cell) return nullptr;
    cell->Lock();
    const Object* object = cell->object;
    int32_t count = object && !object->IsDestroyed() ? object->ReferenceCount() : 0;
    // Only a positive count may be raised: at zero the last Ref is gone and the object is about to
    // be freed. A failed exchange reloads `count`, so the test is made anew.
    while (count > 0 && !object->referenceCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
    }
    cell->Unlock();
    return count > 0 ? const_cast<Object*>(object) : nullptr;
}

bool WeakHandle::IsAlive() const noexcept {
    if (!cell) return false;
    cell->Lock();
    const bool alive = cell->object && !cell->object->IsDestroyed() && cell->object->ReferenceCount() > 0;
    cell->Unlock();
    return alive;
}

void FinishConstruction(Object& object) {
    object.OnConstructed();
}

void ThrowNullReference() {
    throw NullReferenceException();
}

void ThrowInvalidCast(const std::type_info& from, const std::type_info& to) {
    throw InvalidCastException("Unable to cast an object of type '" + ShortNameOf(from) + "' to type '" +
                               ShortNameOf(to) + "'.");
}

}  // namespace Detail

Object::Object() noexcept {
    liveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    // Serves objects that no Ref freed, such as those on the stack, and a cell made by a derived
    // destructor after FreeSelf had detached the first.
    DetachWeakCell();
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

int64_t Object::LiveObjectCount() noexcept {
    return liveObjects.load(std::memory_order_relaxed);
}

void Object::FreeSelf() const noexcept {
    referenceCount.store(DyingCount, std::memory_order_relaxed);
    // Done before the delete, so weak references read as none before any destructor runs.
    DetachWeakCell();
    delete this;
}

void Object::DetachWeakCell() const noexcept {
    Detail::WeakCell* cell = weakCell.load(std::memory_order_acquire);
    if (!cell) return;
    weakCell.store(nullptr, std::memory_order_relaxed);
    cell->Lock();
    cell->object = nullptr;
    cell->Unlock();
    cell->Release();
}

}  // namespace Quorvel
