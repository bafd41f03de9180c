// The component of every object that is reused instead of destroyed. It remembers the key of its template.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Footprint.h"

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

    /// Kept by the pool that files the object: whether it lies among the idle ones, or is on its way there, so that an
    /// object given back twice is filed once and never handed out to two owners.
    bool IsFiled() const { return filed; }
    void SetFiled(bool value) { filed = value; }

    /// What handing the object out again reads of its tree, noted by its pool while the tree is at hand, so that a
    /// pool that hands out many in one frame asks for the next one's memory while it wakes this one.
    Footprint& GetFootprint() { return footprint; }

protected:
    virtual void OnSpawn() { GetSceneObject()->SetActive(true); }
    virtual void OnDespawn() { GetSceneObject()->SetActive(false); }

private:
    std::string assignedKey;
    bool filed = false;
    Footprint footprint;
};

}  // namespace Quorvel
