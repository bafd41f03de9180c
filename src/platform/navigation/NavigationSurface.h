// What the navigation mesh is baked from: one level piece of ground, less the obstacles on it. It is baked when it is
// next needed after either was enabled or disabled, which takes a frame or two: obstacles are for scenery, not units.
#pragma once

#include "platform/scene/Transform.h"

namespace Quorvel {

/// The ground, at its object's height. Of several, the one enabled last counts.
class NavigationSurface final : public Component {
public:
    static void Describe(TypeBuilder<NavigationSurface> type);

    /// A rectangle about the object, in local x and z.
    Vector2 Size{40, 40};
    /// In place of Size: the corners of any simple polygon, in local x and z.
    std::vector<Vector2> Outline;
    /// How far the mesh keeps from edges and obstacles, in metres.
    float Clearance = 0.4f;

    /// In world x and z.
    std::vector<Vector2> WorldOutline() const;

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// A hole in the mesh about its object, turned and scaled with it.
class NavigationObstacle final : public Component {
public:
    static void Describe(TypeBuilder<NavigationObstacle> type);

    float Radius = 0.5f;
    /// In place of Radius: a rectangle in local x and z.
    Vector2 Size;

    std::vector<Vector2> WorldOutline() const;

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Quorvel
