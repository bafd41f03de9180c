// The parts that the battle's windows share: skill cards, star rows and the learned-skill widgets.
#pragma once

namespace Tarnwick {

void RegisterBattleWindowParts();

}  // namespace Tarnwick
