// Questions about the enabled colliders, as they stand now, and the table of which layers meet.
#pragma once

#include <optional>

#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"

namespace Quorvel {

struct RaycastHit {
    Ref<Collider> Target;
    Vector3 Point;
    float Distance = 0;
};

namespace Physics {

/// The nearest collider that the ray enters; one that it starts in does not count.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::Infinity,
                                  LayerMask layers = LayerMask::All());
/// In the order in which they were enabled.
std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, LayerMask layers = LayerMask::All());

bool LayersMeet(int first, int second);
void SetLayersMeet(int first, int second, bool meet);

}  // namespace Physics
}  // namespace Quorvel
