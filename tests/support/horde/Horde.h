// The largest crowd that a battle has: 590 agents in an 80 m arena full of pillars, each of which picks its quarry's
// position anew five times a second.
#pragma once

#include "platform/navigation/Module.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/scene/Random.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {

struct Horde {
    static constexpr int AgentCount = 590;
    static constexpr int FramesBetweenRetargets = 12;
    static constexpr float PillarRadius = 1.5f;

    Horde() {
        RegisterNavigation();
        SteppedWorld::NewComponent<NavigationSurface>()->Size = {80, 80};
        for (float x = -30; x <= 30; x += 12) {
            for (float z = -30; z <= 30; z += 12) {
                const auto pillar = SteppedWorld::NewComponent<NavigationObstacle>();
                pillar->Radius = PillarRadius;
                pillar->GetTransform()->SetPosition(Pillars.emplace_back(Vector3{x, 0, z}));
            }
        }
        for (int i = 0; i < AgentCount; ++i) {
            Agents.push_back(SteppedWorld::NewComponent<NavigationAgent>());
            Agents.back()->Warp(Vector3::FromXZ(GlobalRandom.OnUnitCircle() * GlobalRandom.Range(20.0f, 38.0f)));
        }
    }

    /// Call it once a frame.
    void Chase(Vector3 quarry) {
        const int first = FrameTime::FrameCount() % FramesBetweenRetargets;
        for (int i = first; i < AgentCount; i += FramesBetweenRetargets) Agents[i]->SetDestination(quarry);
    }

    /// A lap of the arena's middle at a hero's pace.
    static Vector3 RunningQuarry() { return Vector3::FromXZ(Vector2{14, 0}.Rotated(FrameTime::UnscaledNow() * 20)); }

    std::vector<Vector3> Pillars;
    std::vector<Ref<NavigationAgent>> Agents;
};

}  // namespace Quorvel
