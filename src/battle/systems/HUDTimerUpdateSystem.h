// Shows the time left in the wave. It runs once a second of battle time; the battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class HUDTimerUpdateSystem final : public ACommonEntitySystem<GameDirectorStateComponent> {
public:
    HUDTimerUpdateSystem(IRunContext& context, IUIBattle& hud) : ACommonEntitySystem(context), hud(hud) {}

protected:
    void RunMethod(int32_t entityId, Ref<GameDirectorStateComponent>& state) override;

private:
    IUIBattle& hud;
};

}  // namespace Tarnwick
