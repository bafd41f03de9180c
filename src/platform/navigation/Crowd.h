// The world's mesh and all the agents on it. Private to this module. Paths are planned here, at once, each kept in a
// Detour corridor, and so is the speed at which each is walked; the agents are steered together over packed arrays, in
// the order they came, and each is then moved along the mesh by its corridor.
#pragma once

#include <memory>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/navigation/Steering.h"

class dtCrowd;
class dtPathCorridor;

namespace Quorvel {

class Crowd {
public:
    /// A slot of an agent that is not on a mesh.
    static constexpr int32_t Off = -1;

    Crowd();
    Crowd(Crowd&&) noexcept;
    Crowd& operator=(Crowd&&) noexcept;
    ~Crowd();

    static Crowd& Get();

    void Add(NavigationSurface& surface);
    void Remove(NavigationSurface& surface);
    void Add(NavigationObstacle& obstacle);
    void Remove(NavigationObstacle& obstacle);
    void Add(NavigationAgent& agent);
    void Remove(NavigationAgent& agent);

    /// Bakes it first if need be; null with no surface.
    const NavigationMesh* Mesh();
    /// The agent's slot in the packed arrays, up to date with any move of its object; Off when it is not on a mesh.
    int32_t Walker(const NavigationAgent& agent);

    bool Plan(NavigationAgent& agent, int32_t slot, Vector3 destination);
    void ClearPath(NavigationAgent& agent, int32_t slot);
    /// The polygon that the agent's way begins with, as it stood when the agent was last stepped, placed or planned
    /// for; 0 when it is not on the mesh. Read as it stands: a move of its object by code is not taken up, so it is
    /// only where a point about the agent most likely lies, to be looked at before the mesh is searched.
    dtPolyRef GroundOf(const NavigationAgent& agent) const {
        return agent.crowdIndex >= 0 && !isStale ? ways[agent.crowdIndex].FirstPolygon : 0;
    }
    /// Along the path, as it stood when the agent last moved or planned; 0 with none.
    float RemainingDistance(int32_t slot) const { return remaining[slot]; }
    Vector3 Velocity(int32_t slot) const { return Vector3::FromXZ(steering.Velocities[slot]); }
    void SetVelocity(int32_t slot, Vector3 velocity) { steering.Velocities[slot] = velocity.XZ(); }
    Vector3 Position(int32_t slot) const;

    void Step(float seconds);

    /// Makes `detour` hold the same agents as they stand, each steered as this crowd steers it, with Detour's own
    /// settings for the battle: the peer that the steering is measured against.
    void Mirror(std::unique_ptr<dtCrowd>& detour);

private:
    void Rebake();
    void Place(NavigationAgent& agent);
    void Drop(int32_t slot);
    /// Drops the slots of the agents that left since the last call, in one pass: a blast's dead leave together. Closes
    /// the gaps that they left among the agents first.
    void DropLeavers();
    /// The same for the slots alone, the gaps among the agents left for the next step.
    void DropLeaverSlots();
    /// Closes the gaps among the agents, keeping their order.
    void CloseAgentGaps();
    /// Room in every slot's list for that many slots.
    void KeepSlotRoom(size_t slots);
    void AdoptPosition(NavigationAgent& agent, int32_t slot);
    /// What an agent was told, as it stands at the start of the step.
    struct Orders {
        float Speed = 0;
        float StoppingDistance = 0;
        bool IsStopped = false;
    };
    /// The speed at which the agent heads for its corner, and whether it keeps its distance from others, before the
    /// steering slows it for those in its way. Called as its agent is read, once its radius and acceleration are set.
    void Steer(int32_t slot, const Orders& order, float seconds);
    void MakeRoomFor(int32_t giant);
    void FollowCorridor(int32_t slot);
    /// Gives a corridor that lags the way that its last plan found, and moves it to where its agent stood when it began
    /// to lag. Every other use of the corridor calls it first, but the search for its corners, which reads its path as
    /// it stands where the agent has moved only within the polygon that the path begins with.
    void CatchUp(int32_t slot);
    /// Gives a corridor the way of one polygon that its last plan found, if it is still to be given it.
    void TakeWayAhead(int32_t slot);
    /// Where the corridor of a slot that lags would stand once caught up.
    Vector3 LaggedPosition(int32_t slot) const;
    /// Copies into `ways` what the steps read of the slot's corridor. Every change of a corridor calls it.
    void Track(int32_t slot);
    /// Finds the next corners and the remaining distance from where the corridor stands.
    void RefreshCorners(int32_t slot);
    void MoveObject(NavigationAgent& agent, int32_t slot, float seconds) const;

    std::vector<NavigationSurface*> surfaces;
    std::vector<NavigationObstacle*> obstacles;
    /// In the order they came; null where one has left since the gaps were last closed.
    std::vector<NavigationAgent*> agents;
    /// The transform of each agent's object, agent by agent.
    std::vector<Transform*> agentTransforms;
    bool agentsHaveGaps = false;
    std::unique_ptr<NavigationMesh> mesh;
    bool isStale = false;

    /// The agents on the mesh, slot by slot, beside the steering's own arrays.
    Steering steering;
    std::vector<NavigationAgent*> owners;
    std::vector<Transform*> ownerTransforms;
    std::vector<std::unique_ptr<dtPathCorridor>> corridors;
    std::vector<uint8_t> hasTarget;
    std::vector<float> remaining;
    /// A move within the polygon underfoot ends where it was aimed and leaves the corridor's path as it is: such a
    /// move only waits, the corridor lagging behind its agent, until the corridor is next used or leaves the polygon.
    std::vector<uint8_t> lagging;
    std::vector<Vector2> corridorGoals;
    /// Of each corridor, what a step reads of most agents, packed slot by slot: the corridors lie scattered, each with
    /// its path apart from it, and a step that visited them would wait on both for nearly every agent.
    struct Way {
        dtPolyRef FirstPolygon = 0;
        /// The polygon that the path ends in, where a new plan looks for its goal first: a plan then reads nothing of
        /// the corridor, which lies apart, before it writes the new path into it.
        dtPolyRef LastPolygon = 0;
        int32_t Polygons = 0;
        Vector3 Target;
        /// Where the corridor stands, in x and z.
        Vector2 Position;
        /// A path of one polygon that holds its goal: the way there is straight. The corridor changes far less often
        /// than the corners are looked for.
        bool IsStraight = false;
        /// The corridor is still to be given this way, a path of its first polygon alone to the target: a plan that
        /// stays within the polygon underfoot, as most in a packed fight do, only moves the goal, and the corridor
        /// is told at its next use.
        bool IsAhead = false;
    };
    std::vector<Way> ways;
    /// The last search of the mesh about each agent's place. A new agent is placed where its object stands as it is
    /// switched on, and the code that spawned it then puts the object back on that spot, which lies a last bit off the
    /// point of the mesh found for it where the spot is on a polygon's edge or off the mesh, as a spawn on the mesh's
    /// rim is: the spot is then found again from the record, not searched for twice.
    std::vector<NavigationMesh::Located> searches;
    /// Corridors of agents that left, to be used again.
    std::vector<std::unique_ptr<dtPathCorridor>> spareCorridors;
    /// Whether a slot's agent has left, its owner null until DropLeavers; and a flag for each slot that stays, kept
    /// from call to call.
    bool hasLeavers = false;
    /// How many have left since their slots were last dropped.
    int32_t leavers = 0;
    /// Slots dropped at joins since the last step: the slots' lists keep room for them as if they had stayed until
    /// the step, so that they grow as far as the most agents that the crowd held between two steps, as the loading's
    /// fills hold them, and a battle's frames find that room.
    size_t droppedAtJoins = 0;
    std::vector<uint8_t> staying;
    /// The span of the ground that the mesh covers, in metres, and the span and the agents that the step's lists last
    /// kept room for.
    Vector2 groundExtent;
    Vector2 roomFor{-1, -1};
    size_t roomForAgents = 0;
};

}  // namespace Quorvel
