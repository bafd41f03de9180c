#include "battle/hud/Module.h"

#include "battle/hud/FloatingNumbers.h"
#include "battle/hud/HealthBar.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterBattleHud() {
    RegisterTypes<HealthBar, DamageFadeOut, HealFadeOut>();
}

}  // namespace Tarnwick
