// Every area attack is set off through the generator that its stats name.
#pragma once

#include <map>
#include <string>

#include "battle/behaviours/Fwd.h"
#include "ecs/Entity.h"
#include "ecs/IECSService.h"
#include "platform/math/Vector.h"

namespace Tarnwick {

/// The owner's damage is read inside the call, so the owner may go right after it.
class IExplosionGenerator : public virtual Object {
public:
    virtual void Trigger(Entity owner, const Ref<AoeStats>& stats, Vector3 position) = 0;
    virtual void Trigger(Entity owner, const Ref<AoeStats>& stats, Entity target) = 0;
};

/// Makes each generator when it is first asked for, and keeps it for the battle.
class AoeGeneratorSelector final : public virtual IECSService {
public:
    explicit AoeGeneratorSelector(IConfigurator& configurator) : configurator(configurator) {}

    /// The base generator for an empty name and, with an error logged, for an unknown one.
    IExplosionGenerator& Select(const std::string& name);

    /// Through the generator that the stats name. Nothing happens without stats.
    void Trigger(Entity owner, const Ref<AoeStats>& stats, Vector3 position);
    void Trigger(Entity owner, const Ref<AoeStats>& stats, Entity target);

private:
    IConfigurator& configurator;
    std::map<std::string, Ref<IExplosionGenerator>> generators;
};

}  // namespace Tarnwick
