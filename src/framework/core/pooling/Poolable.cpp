#include "framework/core/pooling/Poolable.h"

#include "framework/core/InstanceProvider.h"
#include "framework/core/pooling/InstanceLocator.h"
#include "runtime/Errors.h"

namespace Quorvel {
namespace {

int32_t Bits(PoolableMode mode) {
    return static_cast<int32_t>(mode);
}

}  // namespace

bool PoolableExtensions::Has(const IPoolable& poolable, PoolableMode mode) {
    return (Bits(poolable.Mode()) & Bits(mode)) == Bits(mode);
}

void PoolableExtensions::Set(IPoolable& poolable, PoolableMode mode) {
    poolable.SetMode(PoolableMode{Bits(poolable.Mode()) | Bits(mode)});
}

void PoolableExtensions::Remove(IPoolable& poolable, PoolableMode mode) {
    poolable.SetMode(PoolableMode{Bits(poolable.Mode()) & ~Bits(mode)});
}

Core::Poolable::~Poolable() {
    if (mode == PoolableMode::None) return;
    if (const auto record = countedBy.Lock()) --record->counter;
}

void Core::Poolable::SetCapacity(int32_t) {
    throw NotSupportedException();
}

void Core::Poolable::Dispose() {
    // One made by hand belongs to no pool, and its class need not be registered at all.
    if (mode == PoolableMode::None) return Free();
    InstanceProvider::Release(this);
}

}  // namespace Quorvel
