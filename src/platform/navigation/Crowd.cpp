#include "platform/navigation/Crowd.h"

#include <DetourCommon.h>

#include "runtime/Diagnostics.h"

namespace Quorvel {
namespace {

constexpr int MaxAgents = 2048;
/// Detour's grid cells are three times this. It looks at only the first 32 agents in the cells about one: in the
/// thickest horde of a battle cells of 1.5 m make it miss some of the nearest, while cells of 0.6 m hold each agent
/// four to nine times over and a third more time goes on sifting out the repeats.
constexpr float GridRadius = 0.3f;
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
/// One less than Detour's corridors hold.
constexpr size_t MaxPathPolygons = 255;

bool PushesThrough(const NavigationAgent& agent) {
    return agent.AvoidancePriority <= NavigationAgent::PushesThrough;
}

bool HasTarget(const dtCrowdAgent& walker) {
    return walker.targetState == DT_CROWDAGENT_TARGET_VALID;
}

}  // namespace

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
    agents.push_back(&agent);
    // A scene that is still being enabled would otherwise be baked once for every agent in it.
    if (!isStale) Place(agent);
}

void Crowd::Remove(NavigationAgent& agent) {
    std::erase(agents, &agent);
    if (agent.crowdIndex >= 0) detour->removeAgent(std::exchange(agent.crowdIndex, -1));
    agent.destination.reset();
}

const NavigationMesh* Crowd::Mesh() {
    if (std::exchange(isStale, false)) Diagnostics::RunGuarded([this] { Rebake(); });
    return mesh.get();
}

void Crowd::Rebake() {
    for (NavigationAgent* agent : agents) agent->crowdIndex = -1;
    detour.reset();
    mesh.reset();
    if (surfaces.empty()) return;

    std::vector<NavigationMesh::Polygon> holes;
    for (const NavigationObstacle* obstacle : obstacles) holes.push_back(obstacle->WorldOutline());
    const NavigationSurface& surface = *surfaces.back();
    mesh = std::make_unique<NavigationMesh>(surface.WorldOutline(), holes, surface.GetTransform()->GetPosition().y,
                                            surface.Clearance);
    detour = std::make_unique<dtCrowd>();
    detour->init(MaxAgents, GridRadius, mesh->Polygons());
    for (NavigationAgent* agent : agents) Place(*agent);
}

void Crowd::Place(NavigationAgent& agent) {
    const auto location = mesh ? mesh->Locate(agent.GetTransform()->GetPosition(), SnapDistance) : std::nullopt;
    if (!location) return;

    dtCrowdAgentParams params{};
    params.radius = agent.Radius;
    params.height = 2;
    params.separationWeight = SeparationWeight;
    agent.crowdIndex = detour->addAgent(Floats(location->Position), &params);
    if (agent.crowdIndex < 0) return;

    dtCrowdAgent& walker = *detour->getEditableAgent(agent.crowdIndex);
    walker.state = DT_CROWDAGENT_STATE_WALKING;
    walker.corridor.reset(location->Polygon, Floats(location->Position));
    agent.GetTransform()->SetPosition(location->Position);
    agent.placedAt = agent.GetTransform()->GetPosition();
    if (agent.destination) Plan(agent, walker, *agent.destination);
}

dtCrowdAgent* Crowd::Walker(const NavigationAgent& readOnlyAgent) {
    auto& agent = const_cast<NavigationAgent&>(readOnlyAgent);
    if (!agent.IsActiveAndEnabled() || !Mesh()) return nullptr;
    if (agent.crowdIndex < 0) Place(agent);
    if (agent.crowdIndex < 0) return nullptr;

    dtCrowdAgent* walker = detour->getEditableAgent(agent.crowdIndex);
    if (agent.GetTransform()->GetPosition() != agent.placedAt) AdoptPosition(agent, *walker);
    return walker;
}

void Crowd::AdoptPosition(NavigationAgent& agent, dtCrowdAgent& walker) {
    agent.placedAt = agent.GetTransform()->GetPosition();
    agent.keepsHeight = true;
    const auto location = mesh->Locate(agent.placedAt, SnapDistance);
    if (!location) return;

    walker.boundary.reset();
    // Code that holds a unit in place undoes every push of its neighbours: such a nudge keeps the path it has.
    if (agent.destination && HasTarget(walker) &&
        walker.corridor.movePosition(Floats(location->Position), mesh->Query(), mesh->Filter()) &&
        dtVdist2DSqr(walker.corridor.getPos(), Floats(location->Position)) <= NudgeTolerance * NudgeTolerance) {
        dtVcopy(walker.npos, walker.corridor.getPos());
        return;
    }

    dtVcopy(walker.npos, Floats(location->Position));
    walker.corridor.reset(location->Polygon, walker.npos);
    if (agent.destination) Plan(agent, walker, *agent.destination);
}

bool Crowd::Plan(NavigationAgent& agent, dtCrowdAgent& walker, Vector3 destination) {
    std::array<dtPolyRef, MaxPathPolygons> path;
    auto goal = mesh->Locate(destination, SnapDistance);
    const int length = goal ? mesh->FindPath({walker.corridor.getFirstPoly(), ToVector(walker.npos)}, *goal, path) : 0;
    if (length == 0) {
        ClearPath(agent, walker);
        return false;
    }

    agent.destination = destination;
    walker.corridor.setCorridor(Floats(goal->Position), path.data(), length);
    walker.targetState = DT_CROWDAGENT_TARGET_VALID;
    walker.targetRef = goal->Polygon;
    dtVcopy(walker.targetPos, Floats(goal->Position));
    walker.ncorners = walker.corridor.findCorners(walker.cornerVerts, walker.cornerFlags, walker.cornerPolys,
                                                  DT_CROWDAGENT_MAX_CORNERS, mesh->Query(), mesh->Filter());
    return true;
}

void Crowd::ClearPath(NavigationAgent& agent, dtCrowdAgent& walker) {
    agent.destination.reset();
    detour->resetMoveTarget(agent.crowdIndex);
    walker.ncorners = 0;
}

float Crowd::RemainingDistance(const dtCrowdAgent& walker) {
    if (!HasTarget(walker)) return 0;

    // Detour knows the next few corners; the rest is taken as straight.
    float distance = 0;
    const float* from = walker.npos;
    for (int i = 0; i < walker.ncorners; ++i) {
        const float* corner = walker.cornerVerts + 3 * i;
        distance += dtVdist2D(std::exchange(from, corner), corner);
    }
    return distance + dtVdist2D(from, walker.targetPos);
}

/// 0 when another agent stands squarely in the way. Without this the rear of a horde presses its front into a heap.
float Crowd::ShareOfFreeWay(const dtCrowdAgent& walker) {
    if (walker.ncorners == 0) return 1;

    const Vector2 position = ToVector(walker.npos).XZ();
    const Vector2 heading = (ToVector(walker.cornerVerts).XZ() - position).Normalized();
    float share = 1;
    for (const dtCrowdNeighbour& neighbour : std::span(walker.neis, walker.nneis)) {
        const dtCrowdAgent& other = *detour->getAgent(neighbour.idx);
        const Vector2 offset = ToVector(other.npos).XZ() - position;
        const float distance = offset.Length();
        if (!other.active || Vector2::Dot(offset, heading) < 0.5f * distance) continue;

        const float touching = walker.params.radius + other.params.radius;
        share = std::min(share, Math::InverseLerp(0.85f * touching, 1.1f * touching, distance));
    }
    return share;
}

void Crowd::Steer(NavigationAgent& agent, dtCrowdAgent& walker, float seconds) {
    dtCrowdAgentParams& params = walker.params;
    params.radius = std::max(agent.Radius, 0.01f);
    params.maxAcceleration = std::max(agent.Acceleration, 0.0f);
    params.collisionQueryRange =
        PushesThrough(agent) ? 0.01f : params.radius + std::max(params.radius, UsualRadius) + PersonalSpace;
    params.maxSpeed = 0;
    params.updateFlags = 0;
    if (!HasTarget(walker) || agent.IsStopped) return;

    const float remaining = RemainingDistance(walker);
    const float toGo = remaining - agent.StoppingDistance;
    if (toGo <= ArrivalTolerance) {
        ClearPath(agent, walker);
        dtVset(walker.vel, 0, 0, 0);
        return;
    }

    // The fastest speed from which braking, one step at a time, ends on the spot.
    const float halfStep = params.maxAcceleration * seconds / 2;
    const float brakingSpeed = std::sqrt(halfStep * halfStep + 2 * params.maxAcceleration * toGo) - halfStep;
    const float speed = std::min({std::max(agent.Speed, 0.0f), brakingSpeed, toGo / seconds});

    // Within two radii of its goal Detour slows an agent so that it would never arrive. That is undone here.
    const float detourSlowing = std::min(remaining / (2 * params.radius), 1.0f);
    params.maxSpeed = speed * (PushesThrough(agent) ? 1 : ShareOfFreeWay(walker)) / detourSlowing;
    if (detourSlowing == 1) params.updateFlags = DT_CROWD_SEPARATION;
}

void Crowd::MakeRoomFor(const dtCrowdAgent& giant) {
    constexpr float MaxPushPerStep = 0.1f;

    for (const NavigationAgent* agent : agents) {
        if (agent->crowdIndex < 0 || agent->Radius >= giant.params.radius || PushesThrough(*agent)) continue;

        float* position = detour->getEditableAgent(agent->crowdIndex)->npos;
        const Vector3 offset = ToVector(position) - ToVector(giant.npos);
        const float overlap = giant.params.radius + agent->Radius - offset.Length();
        if (overlap > 0) dtVmad(position, position, Floats(offset.Normalized()), std::min(overlap, MaxPushPerStep));
    }
}

void Crowd::MoveObject(NavigationAgent& agent, const dtCrowdAgent& walker, float seconds) const {
    Transform& transform = *agent.GetTransform();
    // Code that wrote the position in this frame may be in the middle of a leap.
    const float height = std::exchange(agent.keepsHeight, false) ? agent.placedAt.y : mesh->GroundHeight();
    const Vector3 position = ToVector(walker.npos).WithY(height);
    if (position != agent.placedAt) transform.SetPosition(position);

    const Vector3 velocity = ToVector(walker.vel).WithY(0);
    if (agent.UpdateRotation && velocity.LengthSquared() > 0.01f) {
        transform.SetRotation(Quaternion::RotateTowards(transform.GetRotation(), Quaternion::LookRotation(velocity),
                                                        agent.AngularSpeed * seconds));
    }
    agent.placedAt = transform.GetPosition();
}

void Crowd::Step(float seconds) {
    if (seconds <= 0 || agents.empty() || !Mesh()) return;

    for (NavigationAgent* agent : agents) {
        if (dtCrowdAgent* walker = Walker(*agent)) Steer(*agent, *walker, seconds);
    }
    for (const NavigationAgent* agent : agents) {
        if (agent->crowdIndex >= 0 && agent->Radius > GiantRadius) MakeRoomFor(*detour->getAgent(agent->crowdIndex));
    }
    detour->update(seconds, nullptr);
    for (NavigationAgent* agent : agents) {
        if (agent->crowdIndex >= 0) MoveObject(*agent, *detour->getAgent(agent->crowdIndex), seconds);
    }
}

}  // namespace Quorvel
