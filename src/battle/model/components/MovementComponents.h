// Where an entity is and how it moves. Names that end in Time are battle times in seconds, in every component.
#pragma once

#include "battle/model/Placement.h"

namespace Tarnwick {

struct PlacementComponent {
    Vector3 position{};
    Vector3 orientation{};  // The direction in which it faces.

    static PlacementComponent From(const Placement& placement) { return {placement.position, placement.orientation}; }
    operator Placement() const { return {position, orientation}; }
};

struct MovementComponent {
    MovementComponent() = default;
    MovementComponent(Vector3 velocity, float coefficient)
        : velocity(velocity), baseCoefficient(coefficient), movementCoefficient(coefficient) {}

    Vector3 velocity{};
    float baseCoefficient = 0;
    float movementCoefficient = 0;  // The base, as statuses have scaled it.
};

struct NavigationComponent {
    Vector3 destination{};
    bool refreshed = true;  // The agent has not been given the destination yet.
    bool stop = false;

    void Combine(const NavigationComponent& addition) {
        destination = addition.destination;
        refreshed = true;
    }
};

struct MovementCommandDestinationComponent {
    Vector3 desiredDestination{};
};

struct FollowTargetComponent {
    float Speed = 0;
    float TargetDistance = 0;
    bool FollowExistingEntitiesOnly = false;
};

struct KnockbackComponent {
    Vector3 remainingVelocity{};
};

struct BoomerangComponent {
    BoomerangComponent() = default;
    BoomerangComponent(Vector3 velocity, float movementCoefficient, float boomerangCoefficient)
        : velocity(velocity),
          baseCoefficient(movementCoefficient),
          movementCoefficient(movementCoefficient),
          boomerangCoefficient(boomerangCoefficient),
          boomerangVelocity(velocity.Normalized()),
          boomerangVelocityMagnitude(velocity.Length()) {}

    Vector3 velocity{};
    float baseCoefficient = 0;
    float movementCoefficient = 0;
    float boomerangCoefficient = 0;
    Vector3 boomerangVelocity{};
    float boomerangVelocityMagnitude = 0;
    float boomerangStep = 1;
    float boomerangDelay = 0.1f;
    bool boomerangTargetingPlayer = false;
};

struct ReteleportComponent {
    float GraceTime = 0;
};

struct AnimationSpeedComponent {
    float walkSpeed = 0;
    float attackSpeed = 0;
};

struct CameraAnchorComponent {
    float lerpCoef = 0;
};

/// Something that an arrow points to while it is off the screen.
struct CameraVisibilityComponent {
    enum class EntityType { Boss, Chest, Elite, EventTarget, Safe, Objective, ObjectiveGuardian };

    EntityType Type{};
    bool IsVisible = false;
};

struct VanishingComponent {
    bool visible = false;
    float cycle = 0;
    float visibleCycle = 0;
    float time = 0;

    void UpdateCycles(float newCycle, float newVisibleCycle, bool resetTimer) {
        cycle = newCycle;
        visibleCycle = newVisibleCycle;
        if (resetTimer) time = 0;
        visible = false;
    }
};

}  // namespace Tarnwick
