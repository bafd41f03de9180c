// Questions about a battle entity.
#pragma once

#include "ecs/IEntityManager.h"

namespace Tarnwick::EntityExtensions {

template <class TStatus>
bool HasStatus(Quorvel::Entity entity) {
    return entity.Has<TStatus>();
}

}  // namespace Tarnwick::EntityExtensions
