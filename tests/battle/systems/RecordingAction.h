// A special action that is never in progress and never used, and writes down the units it is run on and those whose
// action was cut short.
#pragma once

#include <string>
#include <vector>

#include "battle/model/UnitStrategies.h"

namespace Tarnwick::BattleTests {

class RecordingAction final : public IUnitSpecialAction {
public:
    std::string Id() const override { return "recording"; }
    Ref<Object> InitEntityData() override { return Make<Object>(); }
    bool IsInProgress(float, Object&) override { return false; }
    bool CanBeUsed(float, Entity, Object&) override { return false; }
    void Use(Entity, float, Object&) override {}
    void Update(IRunContext&, Entity entity, Object&) override { Updated.push_back(entity); }
    void Cancel(Entity entity, Object&) override { Cancelled.push_back(entity); }

    std::vector<Entity> Updated;
    std::vector<Entity> Cancelled;
};

}  // namespace Tarnwick::BattleTests
