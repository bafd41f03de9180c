/*
 * Answers ray and sphere queries by walking the world's colliders one by one, so that a call costs
 * in proportion to their number. The table of meeting layers is kept in PhysicsWorld, as a mask of
 * bits for each layer; the queries ignore it and go by the mask they are given. RegisterPhysics
 * fills the table from content, then hooks the world's step and reset into the frame loop.
 */
#include "platform/physics/Physics.h"

#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "platform/physics/Module.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"

namespace Quorvel {
namespace {

void ReadLayerTable() {
    PhysicsWorld::Get().MeetsOf = {};
    const ContentNode table = Content::ReadFile("physics.yaml");
    for (const auto& [name, others] : table.Entries()) {
        const int layer = Layers::Find(name.Text());
        if (layer < 0) name.Fail("\"" + name.Text() + "\" is not in layers.yaml");

        const auto meets = ReadContent<LayerMask>(others);
        for (int other = 0; other < Layers::Count; ++other) {
            // Pairs are only ever added, and both ways: naming a pair under one layer is enough,
            // and leaving it out under the other does not undo it.
            if (meets.Contains(other)) Physics::SetLayersMeet(layer, other, true);
        }
    }
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    std::optional<RaycastHit> nearest;
    for (Collider* collider : PhysicsWorld::Get().Colliders()) {
        if (!layers.Contains(collider->GetLayer())) continue;

        const auto distance = collider->GetPrism().Raycast(ray);
        if (!distance || *distance > maxDistance) continue;
        nearest = RaycastHit{collider, ray.PointAt(*distance), *distance};
        // Each hit shortens the reach for the rest, so the last one kept is the nearest. Of two at
        // the same distance, the later in the list wins.
        maxDistance = *distance;
    }
    return nearest;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, LayerMask layers) {
    // The sphere is tested as a cylinder: with a radius of 1, a point 0.9 m aside and 0.9 m up
    // counts, though it is 1.27 m away.
    const Prism sphere = Prism::Cylinder(center, radius, 2 * radius);
    std::vector<Ref<Collider>> found;
    for (Collider* collider : PhysicsWorld::Get().Colliders()) {
        if (layers.Contains(collider->GetLayer()) && sphere.Overlaps(collider->GetPrism()))
            found.emplace_back(collider);
    }
    return found;
}

bool Physics::LayersMeet(int first, int second) {
    return PhysicsWorld::Get().MeetsOf.at(first).Contains(second);
}

void Physics::SetLayersMeet(int first, int second, bool meet) {
    // Both directions are written together, because the world's step relies on layers meeting each
    // other both ways.
    for (const auto& [layer, other] : {std::pair(first, second), std::pair(second, first)}) {
        uint32_t& bits = PhysicsWorld::Get().MeetsOf.at(layer).Bits;
        bits = meet ? bits | LayerMask::Of(other).Bits : bits & ~LayerMask::Of(other).Bits;
    }
}

void RegisterPhysics() {
    RegisterTypes<SphereCollider, BoxCollider, CapsuleCollider, CharacterMover, PhysicsBody>();
    ReadLayerTable();
    FrameLoop::SetHook(FramePhase::Physics, "physics", [] { PhysicsWorld::Get().Step(FrameTime::Delta()); });
    FrameLoop::SetResetHook("physics", [] { PhysicsWorld::Get().Reset(); });
}

}  // namespace Quorvel
