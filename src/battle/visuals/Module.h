// Registers the components and assets that the battle's templates are made of.
#pragma once

namespace Tarnwick {

void RegisterBattleVisuals();

}  // namespace Tarnwick
