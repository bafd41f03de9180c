// What a summoning enemy asks of the director before it starts. The director registers itself under this type.
#pragma once

#include "battle/model/Fwd.h"
#include "ecs/IECSService.h"

namespace Tarnwick {

class ISpawnGate : public virtual IECSService {
public:
    /// False while a spawn run is active, and in the lull before a pause.
    virtual bool IsSpawnAllowed() const = 0;
};

}  // namespace Tarnwick
