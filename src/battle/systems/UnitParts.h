// The parts of each unit's visual that the per-unit passes reach for, packed in the order of the list that the pass
// walks: a pass over a crowd then reads its entries one after another, and goes straight to a unit's agent, transform
// and body instead of through its visual, which lies apart from them, and can ask for them ahead without waiting on the
// visual first. Owned by the system that reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/visuals/AVisualComponent.h"
#include "ecs/ComponentList.h"

namespace Tarnwick {

class UnitParts {
public:
    /// Only raw places: the visual that the entity's list holds keeps every one of them in memory.
    struct Parts {
        /// The visual that the parts were read from; none for an entry not filled.
        const AVisualComponent* Visual = nullptr;
        NavigationAgent* Agent = nullptr;
        Transform* Transform = nullptr;
        PhysicsBody* Body = nullptr;
        CharacterMover* Mover = nullptr;
        /// The entity whose visual it is.
        int32_t EntityId = -1;
        bool HasPhysics = false;
        bool SlowTurning = false;
        bool IsEnemy = false;
    };

    /// An entry goes as the visual leaves its entity, so that a later visual at the same address is read anew. An entry
    /// for each of the manager's ids is made from the start, so that no entry of a battle frame takes memory or touches
    /// a page first.
    UnitParts(const Object& owner, ComponentList<AVisualComponent>& visuals, int32_t entityCapacity);

    /// The visual as a Ref to it would give it, or null. A live visual is never one that was destroyed, so its
    /// liveness, which lies at its head among what the passes read of it, answers for nearly every unit without its
    /// end, where the mark of destruction lies.
    static AVisualComponent* Present(const Ref<AVisualComponent>& visual) {
        AVisualComponent* present = visual.GetEvenIfDestroyed();
        if (visual.Identity() && present && present->IsActiveAndEnabled()) [[likely]]
            return present;
        return visual.Get();
    }

    /// The parts of the entity's present visual, one not destroyed, for the entity at `position` in the walked list.
    /// They are read from the visual the first time, and again whenever the place holds another entity or visual, or
    /// a visual that had not yet found its parts: it finds them all at once, as it is created.
    const Parts& Of(int32_t position, int32_t entityId, AVisualComponent& visual) {
        if (static_cast<size_t>(position) < byPosition.size()) {
            const Parts& parts = byPosition[position];
            if (parts.Visual == &visual && parts.EntityId == entityId && parts.Transform) return parts;
        }
        return Fill(position, entityId, visual);
    }
    /// Asks for the memory that a walk over the list will read of a later unit, from the walk's place `at` in it:
    /// the entry twice as far on as UnitsAhead, and for the one UnitsAhead its visual's liveness, its transform's
    /// moving fields and, `withAgent`, its agent. Only places are read, never the objects' state: an entry filled for
    /// another entity or a visual that has gone since holds places that are merely asked for in vain, and a unit that
    /// the walk skips only wastes a request.
    void AskAhead(int32_t at, bool withAgent) const;
    /// The entry at the place as it was last filled, whatever it holds now; null beyond the entries.
    const Parts* At(int32_t position) const {
        return position >= 0 && static_cast<size_t>(position) < byPosition.size() ? &byPosition[position] : nullptr;
    }

private:
    const Parts& Fill(int32_t position, int32_t entityId, AVisualComponent& visual);
    void Forget(Entity entity);

    std::vector<Parts> byPosition;
    /// Where each entity's one entry lies, by entity id, or -1: an entity that moved in the list leaves no entry
    /// behind, and one whose visual goes loses its entry wherever it stands.
    std::vector<int32_t> entryOf;
};

}  // namespace Tarnwick
