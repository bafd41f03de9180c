// A projectile generator that fires nothing and writes down each volley it is asked for.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include "battle/model/UnitStrategies.h"
#include "battle/model/components/UnitComponents.h"
#include "platform/math/Vector.h"

namespace Tarnwick::BattleTests {

/// Writes down each volley: "at <target>" or "along <x> <z>".
class RecordingGenerator final : public IProjectileGenerator {
public:
    void Trigger(Entity, const Ref<ProjectileStats>&, const AttackComponent&, const TargetComponent& target) override {
        Calls.push_back(fmt::format("at {}", target.targetEntity.id));
    }
    void Trigger(Entity, const Ref<ProjectileStats>&, Vector3 direction) override {
        Calls.push_back(fmt::format("along {} {}", direction.x, direction.z));
    }
    void Trigger(Entity, const Ref<ProjectileStats>&, Vector3, Vector3) override { Calls.push_back("from"); }

    std::vector<std::string> Calls;
};

}  // namespace Tarnwick::BattleTests
