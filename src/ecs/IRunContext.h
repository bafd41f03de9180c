// What a system sees of its world while it runs. Times are in seconds.
#pragma once

#include <string_view>

#include "ecs/Entity.h"
#include "ecs/IECSService.h"

namespace Quorvel {

class IRunContext : public virtual IECSService {
public:
    /// The running system's step, or else the time since it last ran.
    virtual float DeltaTime() const = 0;
    virtual float TotalTime() const = 0;
    virtual IEntityManager& Manager() const = 0;
    virtual void LogEventForEntity(Entity entity, std::string_view message) const = 0;
};

}  // namespace Quorvel
