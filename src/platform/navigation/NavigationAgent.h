// Walks its object over the navigation mesh on scaled time, round obstacles and other agents. Code may move the object
// too: the agent goes on from the nearest point of the mesh. While disabled it leaves the object alone.
#pragma once

#include <optional>

#include "platform/scene/Transform.h"

namespace Quorvel {

class NavigationAgent final : public Component {
public:
    static void Describe(TypeBuilder<NavigationAgent> type);

    /// At or below this priority an agent is neither slowed nor pushed by others.
    static constexpr int PushesThrough = 25;

    /// In metres, seconds and degrees. All may change at any time.
    float Radius = 0.4f;
    float Speed = 3.5f;
    /// For braking too.
    float Acceleration = 30;
    float StoppingDistance = 0;
    /// Lower numbers matter more.
    int AvoidancePriority = 50;
    /// Brakes and waits, keeping the path.
    bool IsStopped = false;
    /// Whether it also turns its object the way it walks.
    bool UpdateRotation = false;
    float AngularSpeed = 720;

    /// False while disabled and when there is no mesh; the operations below then do nothing.
    bool IsOnMesh() const;

    /// Plans at once, so a path is never pending. It leads to the nearest point that can be reached.
    bool SetDestination(Vector3 point);
    /// As it was given; the object's own position when there is no path.
    Vector3 GetDestination() const;
    /// False again on arriving within the stopping distance.
    bool HasPath() const { return destination.has_value(); }
    void ResetPath();
    /// Along the path; 0 when there is none.
    float GetRemainingDistance() const;

    Vector3 GetVelocity() const;
    void SetVelocity(Vector3 velocity);

    /// How the agent walks, as GetVelocity and GetRemainingDistance tell it, read in one look.
    struct Motion {
        Vector3 Velocity;
        float RemainingDistance = 0;
    };
    /// None when not on a mesh, as IsOnMesh tells.
    std::optional<Motion> GetMotion() const;
    /// Puts the object on the nearest point of the mesh, at rest and with no path. When not on a mesh it moves the
    /// object all the same, and answers false.
    bool Warp(Vector3 position);

    /// Asks for the lines of the agent that a walk over a crowd reads, from its place in the scene to its own fields,
    /// without reading any of them: such walks meet the agents in no order of memory.
    void AskAhead() const {
        const char* first = reinterpret_cast<const char*>(this);
        const char* last = reinterpret_cast<const char*>(&keepsHeight);
        for (const char* line = first; line < last + 64; line += 64) __builtin_prefetch(line < last ? line : last);
    }
    /// The same for the transform of the agent's object: what moving it reads and writes, the bytes from 60 to 128
    /// of it, just after those of every component, and not the rest.
    static void AskAhead(const Transform* transform) {
        const char* first = reinterpret_cast<const char*>(transform);
        __builtin_prefetch(first + 60);
        __builtin_prefetch(first + 127);
    }

private:
    friend class Crowd;

    void OnEnabled() override;
    void OnDisabled() override;

    int32_t crowdIndex = -1;
    std::optional<Vector3> destination;
    /// Where the agent last left its object, to tell when code has moved it.
    Vector3 placedAt;
    /// Its place among the crowd's agents; -1 while it is not among them.
    int32_t listedAt = -1;
    bool keepsHeight = false;
};

}  // namespace Quorvel
