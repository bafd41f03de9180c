// Interface objects from the pool, standing where a new one from their template stands. The pool hands an idle object
// out at its parent's origin, with the anchors and size that its last user left or that its moves under the pool
// kept; an object spawned here stands as it stood when it was first handed out, as its template made it.
//
//     const auto card = co_await SpawnInterfaceAsync<QuestCard>(*pool, "QuestCard", list);
#pragma once

#include "data/assets/IPoolManager.h"
#include "platform/scene/SceneObject.h"

namespace Quorvel {

class RectTransform;

/// The rectangle of an interface object as it was when the object was first handed out. Added by SpawnInterfaceAsync.
class MadePlacement final : public Component {
public:
    static void Describe(TypeBuilder<MadePlacement> type);

    void Note(const RectTransform& rect);
    /// Leaves alone a rectangle that a row, column or grid places.
    void Restore(RectTransform& rect) const;

private:
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 anchoredPosition;
    Vector3 scale;
};

namespace Detail {
/// Notes the object's rectangle at its first spawn, and puts it back at each later one.
void PlaceAsMade(Poolable& spawned);

template <class TPoolable>
Task<Ref<TPoolable>> PlacedAsMade(Task<Ref<TPoolable>> spawn) {
    const Ref<TPoolable> spawned = co_await spawn;
    if (spawned) PlaceAsMade(*spawned);
    co_return spawned;
}
}  // namespace Detail

/// As SpawnUnderParentAsync, and the object's rectangle stands as it stood at its first spawn.
template <class TPoolable = Poolable>
Task<Ref<TPoolable>> SpawnInterfaceAsync(IPoolManager& pool, SpawnData spawnData) {
    return Detail::PlacedAsMade<TPoolable>(pool.SpawnUnderParentAsync<TPoolable>(std::move(spawnData)));
}

template <class TPoolable = Poolable>
Task<Ref<TPoolable>> SpawnInterfaceAsync(IPoolManager& pool, std::string name, Ref<Transform> parent) {
    return SpawnInterfaceAsync<TPoolable>(pool, SpawnData(std::move(name), parent, false, true));
}

}  // namespace Quorvel
