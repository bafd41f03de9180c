#include "data/assets/Poolable.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void Poolable::Describe(TypeBuilder<Poolable> type) {
    type.Base<Behaviour>();
}

void Poolable::Spawn(std::string assetName) {
    assignedKey = std::move(assetName);
    OnSpawn();
}

const std::string& Poolable::Despawn() {
    OnDespawn();
    return assignedKey;
}

}  // namespace Quorvel
