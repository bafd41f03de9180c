// The component of every object that is reused instead of destroyed. It remembers the key of its template.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Quorvel {

class Poolable : public Behaviour {
public:
    static void Describe(TypeBuilder<Poolable> type);

    /// For pools: hands the object out under a key.
    void Spawn(const std::string& assetName);
    /// For pools: takes the object back, and gives the key to file it under.
    const std::string& Despawn();

    void AssignKey(std::string assetKey) { assignedKey = std::move(assetKey); }
    const std::string& AssignedKey() const { return assignedKey; }

protected:
    virtual void OnSpawn() { GetSceneObject()->SetActive(true); }
    virtual void OnDespawn() { GetSceneObject()->SetActive(false); }

private:
    std::string assignedKey;
};

}  // namespace Quorvel
