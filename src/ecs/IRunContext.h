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
    /// False in a pass that a fixed step's due time cut out of a frame before its end, where a later pass of the same
    /// frame follows; true in a frame's last pass and in a run out of sequence. What only the end of a frame shows can
    /// wait for it.
    virtual bool IsLastPassOfFrame() const = 0;
    virtual IEntityManager& Manager() const = 0;
    virtual void LogEventForEntity(Entity entity, std::string_view message) const = 0;
};

}  // namespace Quorvel
