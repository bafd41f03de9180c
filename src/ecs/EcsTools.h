// Aids for looking at entities while debugging.
#pragma once

#include <string>

#include "ecs/Entity.h"
#include "runtime/OrderedMap.h"

namespace Quorvel::EcsTools {

/// From seconds, dropping the fraction.
int32_t TimeToMs(float time);

/// The entity's components as indented JSON, by the names of their lists. Only described fields are shown.
OrderedMap<std::string, std::string> DumpEntityContent(Entity entity, const IEntityManager& manager);

}  // namespace Quorvel::EcsTools
