// The world's mesh and all the agents on it. Private to this module. Detour keeps the agents apart and on the mesh;
// paths are planned here, at once, and so is the speed at which each is walked.
#pragma once

#include <DetourCrowd.h>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/NavigationSurface.h"

namespace Quorvel {

class Crowd {
public:
    static Crowd& Get();

    void Add(NavigationSurface& surface);
    void Remove(NavigationSurface& surface);
    void Add(NavigationObstacle& obstacle);
    void Remove(NavigationObstacle& obstacle);
    void Add(NavigationAgent& agent);
    void Remove(NavigationAgent& agent);

    /// Bakes it first if need be; null with no surface.
    const NavigationMesh* Mesh();
    /// The agent's state, up to date with any move of its object; null when it is not on a mesh.
    dtCrowdAgent* Walker(const NavigationAgent& agent);

    bool Plan(NavigationAgent& agent, dtCrowdAgent& walker, Vector3 destination);
    void ClearPath(NavigationAgent& agent, dtCrowdAgent& walker);
    static float RemainingDistance(const dtCrowdAgent& walker);

    void Step(float seconds);
    /// For measuring what Step adds to Detour's own update.
    dtCrowd* Detour() const { return detour.get(); }

private:
    void Rebake();
    void Place(NavigationAgent& agent);
    void AdoptPosition(NavigationAgent& agent, dtCrowdAgent& walker);
    void Steer(NavigationAgent& agent, dtCrowdAgent& walker, float seconds);
    float ShareOfFreeWay(const dtCrowdAgent& walker);
    void MakeRoomFor(const dtCrowdAgent& giant);
    void MoveObject(NavigationAgent& agent, const dtCrowdAgent& walker, float seconds) const;

    std::vector<NavigationSurface*> surfaces;
    std::vector<NavigationObstacle*> obstacles;
    std::vector<NavigationAgent*> agents;
    std::unique_ptr<NavigationMesh> mesh;
    std::unique_ptr<dtCrowd> detour;
    bool isStale = false;
};

}  // namespace Quorvel
