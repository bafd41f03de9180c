// Small operations that the combat systems share.
#pragma once

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "ecs/IEntityManager.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

/// Truncated toward zero, as every amount of damage and health is.
inline int32_t Scaled(int32_t amount, float factor) {
    return Numeric::ToInt(static_cast<float>(amount) * factor);
}

inline int32_t PercentOf(int32_t amount, float percent) {
    return Numeric::ToInt(percent * static_cast<float>(amount) / 100);
}

inline Vector3 PositionOf(Entity entity) {
    return entity.Get<PlacementComponent>().position;
}

/// Counts a timer down. True only in the step in which it ends.
inline bool RunsOut(float& secondsLeft, float deltaTime) {
    return secondsLeft > 0 && (secondsLeft -= deltaTime) <= 0;
}

inline bool DiesForGood(Entity minion, const MinionStats& stats) {
    const auto* own = minion.TryGet<PermanentDeathComponent>();
    return own ? own->permanentDeath : stats.PermanentDeath;
}

// For code that is reached both inside and outside a pass over T.

template <class T>
void AddWhenSafe(Entity entity, T component) {
    if (!entity.Has<T>() && entity.EntityManager().GetListFor<T>().IsDelayingChanges()) {
        entity.LateAdd(std::move(component));
    } else {
        entity.AddOrReplace(std::move(component));
    }
}

template <class T>
void RemoveWhenSafe(Entity entity) {
    if (entity.EntityManager().GetListFor<T>().IsDelayingChanges()) {
        entity.LateRemove<T>();
    } else {
        entity.TryRemove<T>();
    }
}

}  // namespace Tarnwick
