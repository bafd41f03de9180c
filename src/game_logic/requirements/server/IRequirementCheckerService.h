// Evaluates requirements against a player's stored records.
#pragma once

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/requirements/shared/IRequirement.h"

namespace Tarnwick {

class IRequirementCheckerService : public virtual Object {
public:
    /// An absent requirement holds.
    virtual bool IsRequirementSatisfied(const ActionContext& context, const Ref<IRequirement>& requirement) = 0;
};

}  // namespace Tarnwick
