// Tags a scene object with the entity that it shows, so that one can be found from the other while debugging.
#pragma once

#include "ecs/Entity.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

class EntityViewComponent final : public Behaviour {
public:
    void Init(Quorvel::Entity entity) { Entity = entity; }

    Quorvel::Entity Entity{0, 0, nullptr};
};

}  // namespace Quorvel
