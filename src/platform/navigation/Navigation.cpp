/*
 * Turns the public queries, and what the components are told, into calls on the one Crowd that
 * Crowd::Get() gives. Surfaces, obstacles and agents join it when enabled and leave it when
 * disabled. An agent's calls first ask Walker for its slot, which also takes up any move of the
 * object, and then read or write the crowd by that slot; Off means that there is nothing to act
 * on. The hook set at registration steps the same crowd in the frame's navigation phase.
 */
#include "platform/navigation/Navigation.h"

#include "platform/navigation/Crowd.h"
#include "platform/navigation/Module.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Centred on the owner's origin, corner after corner round the edge: a size of 4 by 2 gives (-2,
// -1), (2, -1), (2, 1), (-2, 1).
std::vector<Vector2> Rectangle(Vector2 size) {
    const Vector2 half = size / 2;
    return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
}

// Twelve corners, 30 degrees apart, all on the circle itself, so the sides run slightly inside it:
// at radius 1 the middle of a side is about 0.97 from the centre.
std::vector<Vector2> Circle(float radius) {
    constexpr int Corners = 12;
    std::vector<Vector2> corners;
    for (int i = 0; i < Corners; ++i) corners.push_back(Vector2{radius, 0}.Rotated(360.0f / Corners * i));
    return corners;
}

// Corners are local x and z. Each goes through the object's transform and then loses its height,
// so the outline is flat.
std::vector<Vector2> ToWorld(const Component& owner, std::vector<Vector2> corners) {
    for (Vector2& corner : corners) corner = owner.GetTransform()->TransformPoint(Vector3::FromXZ(corner)).XZ();
    return corners;
}

}  // namespace

bool Navigation::HasMesh() {
    return Crowd::Get().Mesh() != nullptr;
}

std::optional<Vector3> Navigation::NearestPoint(Vector3 point, float maxDistance) {
    // Mesh() is null without a surface, hence the check before Locate.
    const auto location = HasMesh() ? Crowd::Get().Mesh()->Locate(point, maxDistance) : std::nullopt;
    return location ? std::optional(location->Position) : std::nullopt;
}

std::optional<Vector3> Navigation::NearestPoint(Vector3 point, float maxDistance, const NavigationAgent& near) {
    Crowd& crowd = Crowd::Get();
    // Asked for before GroundOf, which gives 0 as long as the crowd is stale.
    const NavigationMesh* mesh = crowd.Mesh();
    const auto location = mesh ? mesh->Locate(point, maxDistance, crowd.GroundOf(near)) : std::nullopt;
    return location ? std::optional(location->Position) : std::nullopt;
}

std::optional<NavigationHit> Navigation::Raycast(Vector3 from, Vector3 to) {
    return HasMesh() ? Crowd::Get().Mesh()->Raycast(from, to) : std::nullopt;
}

std::optional<NavigationHit> Navigation::NearestEdge(Vector3 point) {
    return HasMesh() ? Crowd::Get().Mesh()->NearestEdge(point) : std::nullopt;
}

NavigationTriangles Navigation::Triangulate() {
    return HasMesh() ? Crowd::Get().Mesh()->Triangulate() : NavigationTriangles();
}

void NavigationSurface::Describe(TypeBuilder<NavigationSurface> type) {
    type.Base<Component>().Fields(FIELD(Size), FIELD(Outline), FIELD(Clearance));
}

std::vector<Vector2> NavigationSurface::WorldOutline() const {
    // Size counts only while Outline is empty.
    return ToWorld(*this, Outline.empty() ? Rectangle(Size) : Outline);
}

void NavigationSurface::OnEnabled() {
    Crowd::Get().Add(*this);
}

void NavigationSurface::OnDisabled() {
    Crowd::Get().Remove(*this);
}

void NavigationObstacle::Describe(TypeBuilder<NavigationObstacle> type) {
    type.Base<Component>().Fields(FIELD(Radius), FIELD(Size));
}

std::vector<Vector2> NavigationObstacle::WorldOutline() const {
    // A zero Size selects the circle; otherwise Radius is ignored.
    return ToWorld(*this, Size == Vector2::Zero ? Circle(Radius) : Rectangle(Size));
}

void NavigationObstacle::OnEnabled() {
    Crowd::Get().Add(*this);
}

void NavigationObstacle::OnDisabled() {
    Crowd::Get().Remove(*this);
}

void NavigationAgent::Describe(TypeBuilder<NavigationAgent> type) {
    type.Base<Component>().Fields(FIELD(Radius), FIELD(Speed), FIELD(Acceleration), FIELD(StoppingDistance),
                                  FIELD(AvoidancePriority), FIELD(UpdateRotation), FIELD(AngularSpeed));
}

void NavigationAgent::OnEnabled() {
    Crowd::Get().Add(*this);
}

void NavigationAgent::OnDisabled() {
    Crowd::Get().Remove(*this);
    // An object from a pool must not come back stopped.
    IsStopped = false;
}

bool NavigationAgent::IsOnMesh() const {
    return Crowd::Get().Walker(*this) != Crowd::Off;
}

bool NavigationAgent::SetDestination(Vector3 point) {
    const int32_t slot = Crowd::Get().Walker(*this);
    // Off the mesh this answers false without planning.
    return slot != Crowd::Off && Crowd::Get().Plan(*this, slot, point);
}

Vector3 NavigationAgent::GetDestination() const {
    return destination.value_or(GetTransform()->GetPosition());
}

void NavigationAgent::ResetPath() {
    // Cleared before the slot is looked up, so an agent off the mesh loses its destination too.
    destination.reset();
    const int32_t slot = Crowd::Get().Walker(*this);
    if (slot != Crowd::Off) Crowd::Get().ClearPath(*this, slot);
}

float NavigationAgent::GetRemainingDistance() const {
    const int32_t slot = Crowd::Get().Walker(*this);
    return slot != Crowd::Off ? Crowd::Get().RemainingDistance(slot) : 0;
}

Vector3 NavigationAgent::GetVelocity() const {
    const int32_t slot = Crowd::Get().Walker(*this);
    return slot != Crowd::Off ? Crowd::Get().Velocity(slot) : Vector3::Zero;
}

// Looks the slot up once for both values, and unlike the separate getters tells an agent off the
// mesh from one at rest.
std::optional<NavigationAgent::Motion> NavigationAgent::GetMotion() const {
    const int32_t slot = Crowd::Get().Walker(*this);
    if (slot == Crowd::Off) return std::nullopt;
    return Motion{Crowd::Get().Velocity(slot), Crowd::Get().RemainingDistance(slot)};
}

void NavigationAgent::SetVelocity(Vector3 velocity) {
    const int32_t slot = Crowd::Get().Walker(*this);
    // Only x and z are kept; the height of the velocity is dropped.
    if (slot != Crowd::Off) Crowd::Get().SetVelocity(slot, velocity);
}

bool NavigationAgent::Warp(Vector3 position) {
    ResetPath();
    SetVelocity(Vector3::Zero);
    GetTransform()->SetPosition(position);
    // Must follow the move: Walker takes up the new position, so that Position below gives the
    // point of the mesh found for it.
    const int32_t slot = Crowd::Get().Walker(*this);
    if (slot == Crowd::Off) return false;

    GetTransform()->SetPosition(Crowd::Get().Position(slot));
    // Read back from the transform after the snap, so that the agent's own placing isn't taken for
    // a move by code.
    placedAt = GetTransform()->GetPosition();
    return true;
}

void RegisterNavigation() {
    RegisterTypes<NavigationSurface, NavigationObstacle, NavigationAgent>();
    FrameLoop::SetHook(FramePhase::Navigation, "navigation", [] { Crowd::Get().Step(FrameTime::Delta()); });
    // Assigning a new Crowd drops the mesh, the lists and the slots together.
    FrameLoop::SetResetHook("navigation", [] { Crowd::Get() = Crowd(); });
}

}  // namespace Quorvel
