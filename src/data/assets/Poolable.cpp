#include "data/assets/Poolable.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void Poolable::Describe(TypeBuilder<Poolable> type) {
    type.Base<Behaviour>();
}

void Poolable::Spawn(const std::string& assetName) {
    // An object handed out again under its own key keeps the text it has: a field of deaths reuses a hundred bursts.
    if (assignedKey != assetName) assignedKey = assetName;
    OnSpawn();
}

const std::string& Poolable::Despawn() {
    OnDespawn();
    return assignedKey;
}

}  // namespace Quorvel
