#include "platform/navigation/Crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourPathCorridor.h>

#include "runtime/Diagnostics.h"

namespace Quorvel {
namespace {

constexpr float UsualRadius = 0.4f;
/// Larger agents reach beyond what their neighbours look at, so they clear their own room.
constexpr float GiantRadius = 0.75f;
/// The gap at which agents begin to give way to each other.
constexpr float PersonalSpace = 0.15f;
constexpr float SeparationWeight = 4;
constexpr float SnapDistance = 200;
constexpr float ArrivalTolerance = 0.02f;
/// How far short of a position written by code the surface may stop an agent that keeps its path.
constexpr float NudgeTolerance = 0.01f;
/// The polygons a path may pass through.
constexpr int MaxPathPolygons = 256;
/// How many corners ahead the remaining distance follows the path; beyond them it is taken as straight.
constexpr int LookAheadCorners = 4;

/// Detour's own crowd, for the mirror: its agents and its grid. Its grid cells are three times the radius; it looks at
/// only the first 32 agents in the cells about one, and holds each agent in every cell that its box touches.
constexpr int MirrorAgents = 2048;
constexpr float MirrorGridRadius = 0.3f;
/// Detour's own crowd sees nothing at a range of 0.
constexpr float MirrorLeastRange = 0.01f;

/// As many agents as leave together when a crowd's bodies go: the next to come take the slots that they leave, rather
/// than the room beyond, which rested out of the cache since the crowd was last that large.
constexpr int32_t ManyLeavers = 16;

/// How far ahead a walk over the agents asks for an agent's memory and for its transform's.
constexpr size_t AgentsAhead = 16;

/// The agents lie scattered, each with its transform: a walk that met them one by one would wait on each in turn. The
/// transforms are listed beside the agents, so that asking for one waits on no agent. A null entry, an agent that
/// left, is skipped.
void ReadAhead(const std::vector<NavigationAgent*>& walked, const std::vector<Transform*>& transforms, size_t at) {
    if (at + AgentsAhead >= walked.size()) return;
    if (NavigationAgent* agent = walked[at + AgentsAhead]) agent->AskAhead();
    if (const Transform* transform = transforms[at + AgentsAhead]) NavigationAgent::AskAhead(transform);
}

bool PushesThrough(const NavigationAgent& agent) {
    return agent.AvoidancePriority <= NavigationAgent::PushesThrough;
}

template <class T>
void EraseAt(std::vector<T>& values, int32_t slot) {
    values.erase(values.begin() + slot);
}

}  // namespace

Crowd::Crowd() = default;
Crowd::Crowd(Crowd&&) noexcept = default;
Crowd& Crowd::operator=(Crowd&&) noexcept = default;
Crowd::~Crowd() = default;

Crowd& Crowd::Get() {
    static Crowd& crowd = *new Crowd;
    return crowd;
}

void Crowd::Add(NavigationSurface& surface) {
    surfaces.push_back(&surface);
    isStale = true;
}

void Crowd::Remove(NavigationSurface& surface) {
    std::erase(surfaces, &surface);
    isStale = true;
}

void Crowd::Add(NavigationObstacle& obstacle) {
    obstacles.push_back(&obstacle);
    isStale = true;
}

void Crowd::Remove(NavigationObstacle& obstacle) {
    std::erase(obstacles, &obstacle);
    isStale = true;
}

void Crowd::Add(NavigationAgent& agent) {
    // After a crowd's bodies went, the slots that they left are closed up first, as the next step would close them:
    // those after it then keep their order, and the newcomers fill the lists where the bodies last lay. The lists keep
    // the room, and the crowd the corridors, that they would have grown to had the slots stayed until the step. A
    // list of agents full of gaps makes room by closing them rather than growing.
    if (leavers >= ManyLeavers && !isStale) {
        const size_t slots = owners.size() + droppedAtJoins;
        DropLeaverSlots();
        droppedAtJoins = slots - owners.size();
    }
    if (agentsHaveGaps && agents.size() == agents.capacity()) CloseAgentGaps();
    agent.listedAt = static_cast<int32_t>(agents.size());
    agents.push_back(&agent);
    agentTransforms.push_back(agent.GetTransform());
    // A scene that is still being enabled would otherwise be baked once for every agent in it.
    if (isStale) return;
    if (droppedAtJoins > 0) KeepSlotRoom(owners.size() + droppedAtJoins + 1);
    Place(agent);
}

void Crowd::Remove(NavigationAgent& agent) {
    // Its place among the agents is left empty until the next step or rebake closes every gap at once: a crowd's
    // bodies leave together, and each would move all the agents after it.
    if (agent.listedAt >= 0) {
        const auto at = static_cast<size_t>(std::exchange(agent.listedAt, -1));
        agents[at] = nullptr;
        agentTransforms[at] = nullptr;
        agentsHaveGaps = true;
    }
    // Its slot stays, ownerless, until the next step or rebake drops every leaver's at once; the slots of the others
    // stay as they are until then.
    if (agent.crowdIndex >= 0) {
        const int32_t slot = std::exchange(agent.crowdIndex, Off);
        owners[slot] = nullptr;
        ownerTransforms[slot] = nullptr;
        hasLeavers = true;
        ++leavers;
    }
    agent.destination.reset();
}

const NavigationMesh* Crowd::Mesh() {
    if (std::exchange(isStale, false)) Diagnostics::RunGuarded([this] { Rebake(); });
    return mesh.get();
}

void Crowd::Rebake() {
    DropLeavers();
    while (!owners.empty()) Drop(static_cast<int32_t>(owners.size()) - 1);
    for (NavigationAgent* agent : agents) agent->crowdIndex = Off;
    mesh.reset();
    if (surfaces.empty()) return;

    std::vector<NavigationMesh::Polygon> holes;
    for (const NavigationObstacle* obstacle : obstacles) holes.push_back(obstacle->WorldOutline());
    const NavigationSurface& surface = *surfaces.back();
    const NavigationMesh::Polygon outline = surface.WorldOutline();
    mesh = std::make_unique<NavigationMesh>(outline, holes, surface.GetTransform()->GetPosition().y, surface.Clearance);
    if (!outline.empty()) {
        Vector2 low = outline.front();
        Vector2 high = low;
        for (const Vector2 corner : outline) {
            low = Vector2::Min(low, corner);
            high = Vector2::Max(high, corner);
        }
        groundExtent = high - low;
    }
    for (NavigationAgent* agent : agents) Place(*agent);
}

void Crowd::Place(NavigationAgent& agent) {
    NavigationMesh::Located search;
    const auto location =
        mesh ? mesh->Locate(agent.GetTransform()->GetPosition(), SnapDistance, 0, &search) : std::nullopt;
    if (!location) return;

    const int32_t slot = steering.Add();
    owners.push_back(&agent);
    ownerTransforms.push_back(agent.GetTransform());
    if (spareCorridors.empty()) {
        corridors.push_back(std::make_unique<dtPathCorridor>());
        corridors.back()->init(MaxPathPolygons);
    } else {
        corridors.push_back(std::move(spareCorridors.back()));
        spareCorridors.pop_back();
        // A wave places its demons one after the other on corridors that rested out of the cache, so each placing
        // asks ahead for the corridor that the second placing after it takes, and for the path of the one that the
        // next placing takes, whose place that corridor's own fetch, one placing before, brought into the cache.
        const size_t spares = spareCorridors.size();
        if (spares >= 2) __builtin_prefetch(spareCorridors[spares - 2].get(), 1);
        if (spares >= 1) __builtin_prefetch(spareCorridors[spares - 1]->getPath(), 1);
    }
    hasTarget.push_back(0);
    remaining.push_back(0);
    lagging.push_back(0);
    corridorGoals.emplace_back();
    ways.emplace_back();
    searches.push_back(search);
    agent.crowdIndex = slot;

    corridors[slot]->reset(location->Polygon, Floats(location->Position));
    Track(slot);
    steering.Positions[slot] = location->Position.XZ();
    agent.GetTransform()->SetPosition(location->Position);
    agent.placedAt = agent.GetTransform()->GetPosition();
    if (agent.destination) Plan(agent, slot, *agent.destination);
}

void Crowd::Drop(int32_t slot) {
    steering.Remove(slot);
    spareCorridors.push_back(std::move(corridors[slot]));
    EraseAt(corridors, slot);
    EraseAt(owners, slot);
    EraseAt(ownerTransforms, slot);
    EraseAt(hasTarget, slot);
    EraseAt(remaining, slot);
    EraseAt(lagging, slot);
    EraseAt(corridorGoals, slot);
    EraseAt(ways, slot);
    EraseAt(searches, slot);
    for (auto later = static_cast<size_t>(slot); later < owners.size(); ++later) {
        owners[later]->crowdIndex = static_cast<int32_t>(later);
    }
}

void Crowd::CloseAgentGaps() {
    if (!std::exchange(agentsHaveGaps, false)) return;
    size_t kept = 0;
    for (size_t at = 0; at < agents.size(); ++at) {
        NavigationAgent* agent = agents[at];
        if (!agent) continue;
        if (kept != at) {
            agents[kept] = agent;
            agentTransforms[kept] = agentTransforms[at];
            agent->listedAt = static_cast<int32_t>(kept);
        }
        ++kept;
    }
    agents.resize(kept);
    agentTransforms.resize(kept);
}

void Crowd::KeepSlotRoom(size_t slots) {
    steering.KeepSlotRoom(slots);
    Steering::GrowTo(owners, slots);
    Steering::GrowTo(ownerTransforms, slots);
    Steering::GrowTo(corridors, slots);
    for (auto* list : {&hasTarget, &lagging}) Steering::GrowTo(*list, slots);
    Steering::GrowTo(remaining, slots);
    Steering::GrowTo(corridorGoals, slots);
    Steering::GrowTo(ways, slots);
    Steering::GrowTo(searches, slots);
    // And as many corridors, the new ones behind the spares that the bodies left, which are taken first.
    const size_t corridorsHeld = corridors.size() + spareCorridors.size();
    if (corridorsHeld >= slots) return;
    std::vector<std::unique_ptr<dtPathCorridor>> made(slots - corridorsHeld);
    for (auto& corridor : made) {
        corridor = std::make_unique<dtPathCorridor>();
        corridor->init(MaxPathPolygons);
    }
    spareCorridors.insert(spareCorridors.begin(), std::make_move_iterator(made.begin()),
                          std::make_move_iterator(made.end()));
}

void Crowd::DropLeavers() {
    CloseAgentGaps();
    DropLeaverSlots();
}

void Crowd::DropLeaverSlots() {
    leavers = 0;
    droppedAtJoins = 0;
    if (!std::exchange(hasLeavers, false)) return;
    staying.resize(owners.size());
    for (size_t slot = 0; slot < owners.size(); ++slot) staying[slot] = owners[slot] != nullptr;
    steering.KeepOnly(staying);
    // The slots before the first that left stay as they are, and so do their agents, which lie apart.
    const auto first = static_cast<size_t>(std::find(staying.begin(), staying.end(), 0) - staying.begin());
    size_t next = first;
    for (size_t slot = first; slot < owners.size(); ++slot) {
        if (!staying[slot]) {
            spareCorridors.push_back(std::move(corridors[slot]));
            continue;
        }
        corridors[next] = std::move(corridors[slot]);
        owners[next] = owners[slot];
        ownerTransforms[next] = ownerTransforms[slot];
        hasTarget[next] = hasTarget[slot];
        remaining[next] = remaining[slot];
        lagging[next] = lagging[slot];
        corridorGoals[next] = corridorGoals[slot];
        ways[next] = ways[slot];
        searches[next] = searches[slot];
        owners[next]->crowdIndex = static_cast<int32_t>(next);
        ++next;
    }
    corridors.resize(next);
    owners.resize(next);
    ownerTransforms.resize(next);
    hasTarget.resize(next);
    remaining.resize(next);
    lagging.resize(next);
    corridorGoals.resize(next);
    ways.resize(next);
    searches.resize(next);
}

void Crowd::Track(int32_t slot) {
    const dtPathCorridor& corridor = *corridors[slot];
    Way& way = ways[slot];
    way = {corridor.getFirstPoly(), corridor.getLastPoly(), corridor.getPathCount(), ToVector(corridor.getTarget()),
           ToVector(corridor.getPos()).XZ()};
    way.IsStraight = way.Polygons == 1 && mesh->Contains(way.FirstPolygon, way.Target.XZ());
}

int32_t Crowd::Walker(const NavigationAgent& readOnlyAgent) {
    auto& agent = const_cast<NavigationAgent&>(readOnlyAgent);
    if (agent.crowdIndex < 0 || isStale) {
        if (!agent.IsActiveAndEnabled() || !Mesh()) return Off;
        if (agent.crowdIndex < 0) Place(agent);
        if (agent.crowdIndex < 0) return Off;
    }

    if (agent.GetTransform()->GetPosition() != agent.placedAt) AdoptPosition(agent, agent.crowdIndex);
    return agent.crowdIndex;
}

Vector3 Crowd::Position(int32_t slot) const {
    return Vector3::FromXZ(steering.Positions[slot], mesh->GroundHeight());
}

void Crowd::AdoptPosition(NavigationAgent& agent, int32_t slot) {
    agent.placedAt = agent.GetTransform()->GetPosition();
    agent.keepsHeight = true;
    // Code that holds a unit in place undoes every push of its neighbours: such a nudge keeps the path it has. One
    // within the polygon underfoot is a move that the corridor may lag behind, as a step is.
    const Vector2 placed = agent.placedAt.XZ();
    if (agent.destination && hasTarget[slot] && mesh->Contains(ways[slot].FirstPolygon, placed)) {
        lagging[slot] = 1;
        corridorGoals[slot] = placed;
        steering.Positions[slot] = placed;
        RefreshCorners(slot);
        return;
    }

    const auto location = mesh->Locate(agent.placedAt, SnapDistance, 0, &searches[slot]);
    if (!location) return;
    CatchUp(slot);
    dtPathCorridor& corridor = *corridors[slot];
    const bool keepsPath = agent.destination && hasTarget[slot] &&
                           corridor.movePosition(Floats(location->Position), mesh->Query(), mesh->Filter());
    Track(slot);
    if (keepsPath && dtVdist2DSqr(corridor.getPos(), Floats(location->Position)) <= NudgeTolerance * NudgeTolerance) {
        steering.Positions[slot] = ToVector(corridor.getPos()).XZ();
        RefreshCorners(slot);
        return;
    }

    corridor.reset(location->Polygon, Floats(location->Position));
    Track(slot);
    steering.Positions[slot] = location->Position.XZ();
    if (agent.destination) {
        Plan(agent, slot, *agent.destination);
    } else {
        RefreshCorners(slot);
    }
}

bool Crowd::Plan(NavigationAgent& agent, int32_t slot, Vector3 destination) {
    // A corridor that lags stays so: it lags only within the polygon underfoot, the polygon that the path begins with
    // whether it has caught up or not, and it catches up to the same spot on the new path as on the old one.
    std::array<dtPolyRef, MaxPathPolygons> path;
    // A goal that moved a little most often still lies in the polygon that the last path ended in; with no path that
    // is the polygon underfoot.
    const Way& way = ways[slot];
    auto goal = mesh->Locate(destination, SnapDistance, way.LastPolygon);
    const int length = goal ? mesh->FindPath({way.FirstPolygon, Position(slot)}, *goal, path) : 0;
    if (length == 0) {
        ClearPath(agent, slot);
        return false;
    }

    agent.destination = destination;
    hasTarget[slot] = 1;
    if (length == 1 && path[0] == ways[slot].FirstPolygon) {
        // The path is the polygon that the corridor begins with, whatever it held: only the goal moves, and the
        // corridor, which lies apart, is given it when it is next used.
        Way& kept = ways[slot];
        kept.LastPolygon = kept.FirstPolygon;
        kept.Polygons = 1;
        kept.Target = goal->Position;
        kept.IsStraight = mesh->Contains(kept.FirstPolygon, kept.Target.XZ());
        kept.IsAhead = true;
    } else {
        ways[slot].IsAhead = false;
        corridors[slot]->setCorridor(Floats(goal->Position), path.data(), length);
        Track(slot);
    }
    RefreshCorners(slot);
    return true;
}

void Crowd::ClearPath(NavigationAgent& agent, int32_t slot) {
    CatchUp(slot);
    agent.destination.reset();
    hasTarget[slot] = 0;
    remaining[slot] = 0;
    dtPathCorridor& corridor = *corridors[slot];
    corridor.reset(corridor.getFirstPoly(), corridor.getPos());
    Track(slot);
}

void Crowd::RefreshCorners(int32_t slot) {
    remaining[slot] = 0;
    if (!hasTarget[slot]) return;

    const Way& way = ways[slot];
    const Vector3 target = way.Target;
    if (way.IsStraight) {
        // Within one polygon the way is straight, and its only corner is the goal itself: the same distance and corner
        // as the search below finds, which only a path through other polygons needs.
        const Vector2 position = lagging[slot] ? corridorGoals[slot] : way.Position;
        remaining[slot] = dtVdist2D(Floats(Vector3::FromXZ(position, mesh->GroundHeight())), Floats(target));
        steering.Corners[slot] = target.XZ();
        return;
    }

    TakeWayAhead(slot);
    const dtPathCorridor& corridor = *corridors[slot];
    const std::span<const dtPolyRef> path{corridor.getPath(), static_cast<size_t>(corridor.getPathCount())};
    // A corridor that lags behind its agent is not caught up for this: its agent moved only within the polygon that
    // the path begins with, and such a move leaves the path as it is, unless the path comes back to that polygon.
    if (lagging[slot] && std::find(path.begin() + 1, path.end(), path.front()) != path.end()) CatchUp(slot);
    const Vector3 position = lagging[slot] ? LaggedPosition(slot) : ToVector(corridor.getPos());
    std::array<Vector3, LookAheadCorners> corners;
    const int count = mesh->FindCorners(position, ToVector(corridor.getTarget()), path, corners);

    // The corners after the last that was found are taken as straight.
    float distance = 0;
    const float* from = Floats(position);
    for (int i = 0; i < count; ++i) {
        const float* corner = Floats(corners[i]);
        distance += dtVdist2D(std::exchange(from, corner), corner);
    }
    remaining[slot] = distance + dtVdist2D(from, corridor.getTarget());
    steering.Corners[slot] = count > 0 ? corners[0].XZ() : ToVector(corridor.getTarget()).XZ();
}

void Crowd::Steer(int32_t slot, const Orders& order, float seconds) {
    steering.Speeds[slot] = 0;
    steering.Separates[slot] = 0;
    if (!hasTarget[slot] || order.IsStopped) return;

    const float toGo = remaining[slot] - order.StoppingDistance;
    if (toGo <= ArrivalTolerance) {
        ClearPath(*owners[slot], slot);
        steering.Velocities[slot] = {};
        return;
    }

    // The fastest speed from which braking, one step at a time, ends on the spot.
    const float acceleration = steering.Accelerations[slot];
    const float halfStep = acceleration * seconds / 2;
    const float brakingSpeed = std::sqrt(halfStep * halfStep + 2 * acceleration * toGo) - halfStep;
    const float speed = std::min({order.Speed, brakingSpeed, toGo / seconds});
    // The steering then slows it for those in its way.
    steering.Speeds[slot] = speed;
    // Near its goal an agent keeps only clear of others, so that it arrives where it was sent.
    steering.Separates[slot] = remaining[slot] >= 2 * steering.Radii[slot];
}

void Crowd::MakeRoomFor(int32_t giant) {
    constexpr float MaxPushPerStep = 0.1f;

    const Vector2 centre = steering.Positions[giant];
    const float giantRadius = steering.Radii[giant];
    for (int32_t slot = 0; slot < steering.Count(); ++slot) {
        const float radius = steering.Radii[slot];
        if (radius >= giantRadius || steering.Ranges[slot] == 0) continue;

        Vector2& position = steering.Positions[slot];
        const Vector2 offset = position - centre;
        const float overlap = giantRadius + radius - offset.Length();
        if (overlap > 0) position += offset.Normalized() * std::min(overlap, MaxPushPerStep);
    }
}

void Crowd::FollowCorridor(int32_t slot) {
    const Vector2 wanted = steering.Positions[slot];
    if (mesh->Contains(ways[slot].FirstPolygon, wanted)) {
        // The move would end on the spot aimed at, with the path unchanged.
        lagging[slot] = 1;
        corridorGoals[slot] = wanted;
        return;
    }
    CatchUp(slot);
    dtPathCorridor& corridor = *corridors[slot];
    corridor.movePosition(Floats(Vector3::FromXZ(wanted, mesh->GroundHeight())), mesh->Query(), mesh->Filter());
    steering.Positions[slot] = ToVector(corridor.getPos()).XZ();
    // With no path the corridor is only the polygon underfoot.
    if (!hasTarget[slot]) corridor.reset(corridor.getFirstPoly(), corridor.getPos());
    Track(slot);
}

void Crowd::TakeWayAhead(int32_t slot) {
    if (Way& way = ways[slot]; std::exchange(way.IsAhead, false)) {
        corridors[slot]->setCorridor(Floats(way.Target), &way.FirstPolygon, 1);
    }
}

Vector3 Crowd::LaggedPosition(int32_t slot) const {
    // Within the polygon underfoot the corridor's move ends on the spot aimed at, at the height of the mesh there, or
    // at the height at which it stood where the mesh has none to tell.
    const dtPathCorridor& corridor = *corridors[slot];
    Vector3 position = Vector3::FromXZ(corridorGoals[slot], mesh->GroundHeight());
    float height = corridor.getPos()[1];
    mesh->HeightAt(corridor.getFirstPoly(), position, height);
    position.y = height;
    return position;
}

void Crowd::CatchUp(int32_t slot) {
    TakeWayAhead(slot);
    dtPathCorridor& corridor = *corridors[slot];
    if (!std::exchange(lagging[slot], 0)) return;
    corridor.movePosition(Floats(Vector3::FromXZ(corridorGoals[slot], mesh->GroundHeight())), mesh->Query(),
                          mesh->Filter());
    if (!hasTarget[slot]) corridor.reset(corridor.getFirstPoly(), corridor.getPos());
    Track(slot);
}

void Crowd::MoveObject(NavigationAgent& agent, int32_t slot, float seconds) const {
    Transform& transform = *agent.GetTransform();
    // Code that wrote the position in this frame may be in the middle of a leap.
    const float height = std::exchange(agent.keepsHeight, false) ? agent.placedAt.y : mesh->GroundHeight();
    const Vector3 position = Vector3::FromXZ(steering.Positions[slot], height);
    if (position != agent.placedAt) transform.SetPosition(position);

    const Vector3 velocity = Velocity(slot);
    if (agent.UpdateRotation && velocity.LengthSquared() > 0.01f) {
        transform.SetRotation(Quaternion::RotateTowards(transform.GetRotation(), Quaternion::LookRotation(velocity),
                                                        agent.AngularSpeed * seconds));
    }
    agent.placedAt = transform.GetPosition();
}

void Crowd::Step(float seconds) {
    DropLeavers();
    // The slots keep room for the most agents that the crowd held at once, as many as the loading switched on in one
    // frame: so do the step's own lists, from the first step after it.
    if (roomForAgents < owners.capacity() || roomFor != groundExtent) {
        roomFor = groundExtent;
        roomForAgents = owners.capacity();
        steering.KeepRoomFor(static_cast<int32_t>(owners.capacity()), groundExtent);
        // And the marks of those that stay when some leave: a crowd larger than any before left them short.
        Steering::KeepRoom(staying, owners.capacity());
    }
    if (seconds <= 0 || agents.empty() || !Mesh()) return;

    for (size_t at = 0; at < agents.size(); ++at) {
        ReadAhead(agents, agentTransforms, at);
        NavigationAgent* agent = agents[at];
        const int32_t slot = Walker(*agent);
        if (slot == Off) continue;
        const float radius = std::max(agent->Radius, 0.01f);
        steering.Radii[slot] = radius;
        steering.Accelerations[slot] = std::max(agent->Acceleration, 0.0f);
        steering.Ranges[slot] = PushesThrough(*agent) ? 0 : radius + std::max(radius, UsualRadius) + PersonalSpace;
        Steer(slot, {std::max(agent->Speed, 0.0f), agent->StoppingDistance, agent->IsStopped}, seconds);
    }
    for (int32_t slot = 0; slot < steering.Count(); ++slot) {
        if (steering.Radii[slot] > GiantRadius) MakeRoomFor(slot);
    }
    steering.SeparationWeight = SeparationWeight;
    steering.GivesWay = true;
    steering.FindNeighbours();
    steering.Move(seconds);
    for (int32_t slot = 0; slot < steering.Count(); ++slot) {
        ReadAhead(owners, ownerTransforms, slot);
        FollowCorridor(slot);
        RefreshCorners(slot);
        MoveObject(*owners[slot], slot, seconds);
    }
}

void Crowd::Mirror(std::unique_ptr<dtCrowd>& detour) {
    DropLeavers();
    if (!Mesh()) return;
    if (!detour) {
        detour = std::make_unique<dtCrowd>();
        detour->init(MirrorAgents, MirrorGridRadius, mesh->Polygons());
    }
    for (int32_t slot = 0; slot < steering.Count(); ++slot) CatchUp(slot);
    const int32_t count = std::min(steering.Count(), MirrorAgents);
    for (int i = count; i < detour->getAgentCount(); ++i) {
        if (detour->getAgent(i)->active) detour->removeAgent(i);
    }

    // Each agent keeps its place in the mirror from one copy to the next, so that Detour goes on with what it keeps of
    // its own, such as the walls about each agent, as it would if it steered the game.
    for (int32_t slot = 0; slot < count; ++slot) {
        dtCrowdAgentParams params{};
        params.radius = steering.Radii[slot];
        params.height = 2;
        params.maxAcceleration = steering.Accelerations[slot];
        params.maxSpeed = steering.Speeds[slot];
        params.collisionQueryRange = std::max(steering.Ranges[slot], MirrorLeastRange);
        params.separationWeight = SeparationWeight;
        params.updateFlags = steering.Separates[slot] ? DT_CROWD_SEPARATION : 0;
        const Vector3 position = Position(slot);
        if (!detour->getAgent(slot)->active && detour->addAgent(Floats(position), &params) != slot) continue;
        detour->updateAgentParameters(slot, &params);

        dtCrowdAgent& walker = *detour->getEditableAgent(slot);
        const dtPathCorridor& corridor = *corridors[slot];
        walker.state = DT_CROWDAGENT_STATE_WALKING;
        dtVcopy(walker.npos, Floats(position));
        dtVset(walker.vel, steering.Velocities[slot].x, 0, steering.Velocities[slot].y);
        walker.corridor.reset(corridor.getFirstPoly(), walker.npos);
        if (!hasTarget[slot]) {
            detour->resetMoveTarget(slot);
            continue;
        }
        walker.corridor.setCorridor(corridor.getTarget(), corridor.getPath(), corridor.getPathCount());
        walker.targetState = DT_CROWDAGENT_TARGET_VALID;
        walker.targetRef = corridor.getLastPoly();
        dtVcopy(walker.targetPos, corridor.getTarget());
    }
}

}  // namespace Quorvel
