// Evaluates requirements against the client's caches.
#pragma once

#include "game_logic/requirements/shared/IRequirement.h"

namespace Tarnwick {

class IRequirementCheckerClient : public virtual Object {
public:
    /// An absent requirement holds.
    virtual bool Evaluate(const Ref<IRequirement>& requirement) = 0;
};

}  // namespace Tarnwick
