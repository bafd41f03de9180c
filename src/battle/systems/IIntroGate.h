// What the hero's behaviour asks of the wave director: whether the battle's intro is still playing, in which the hero
// neither walks nor attacks. The director registers itself under this type.
#pragma once

#include "ecs/IECSService.h"

namespace Tarnwick {

class IIntroGate : public virtual IECSService {
public:
    virtual bool IsStateInIntro() const = 0;
};

}  // namespace Tarnwick
