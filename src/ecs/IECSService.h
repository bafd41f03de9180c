// The two ways to belong to a world: as one of its services, and as an object whose tasks end with it.
#pragma once

#include "ecs/Fwd.h"
#include "runtime/Object.h"

namespace Quorvel {

/// Marks what a world's registry can hold. Derive from it virtually.
class IECSService : public virtual Object {
public:
    /// The world is ending and its tasks are cancelled, but every service still exists. The place to drop references
    /// that would otherwise form a cycle. Called once, on the newest service first.
    virtual void OnWorldClosing() {}
};

/// The member coroutines of such an object are cancelled when the world that created or registered it ends.
class WorldMember : public virtual Object {
public:
    TaskScope* GetTaskScope() const override { return worldScope.Get(); }
    /// The registry does this; call it only for an object that is made by hand.
    void JoinWorldOf(const Object& member);

private:
    Ref<TaskScope> worldScope;
};

}  // namespace Quorvel
