// The side of the hit resolver that hurt boxes report to. It decides what a contact does.
#pragma once

#include "battle/visuals/Fwd.h"
#include "platform/math/Vector.h"

namespace Tarnwick {

class IContactResolver : public virtual Object {
public:
    /// `attacker` is null for a collider that belongs to no visual; `contact` is where that collider is.
    virtual void OnPhysicsHit(AVisualComponent& target, AVisualComponent* attacker, Vector3 contact) = 0;
    virtual void OnPhysicsHeal(AVisualComponent& target, AVisualComponent* healer) = 0;
};

}  // namespace Tarnwick
