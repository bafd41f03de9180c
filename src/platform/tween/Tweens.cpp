/*
 * Builds the ready-made tweens of a transform, and a delayed call. The public functions mostly
 * pick a Channel and pass it to a helper. Plain goals go to Property with a getter and a setter;
 * paths computed from start and progress go to a ShapedTrack, whose Begin notes the start that
 * Apply works from. Swing fixes its offsets when a punch or shake is made, and Orient brings start
 * and progress to quaternions by way of Property.
 */
#include "platform/tween/Tweens.h"

#include "platform/scene/Random.h"

namespace Quorvel::Tweens {
namespace {

/// One of a transform's vectors.
struct Channel {
    // Both must speak of the same space, as helpers write back vectors derived from what they
    // read.
    Vector3 (Transform::*Get)() const;
    void (Transform::*Set)(Vector3);
};

constexpr Channel WorldPosition{&Transform::GetPosition, &Transform::SetPosition};
constexpr Channel LocalPosition{&Transform::GetLocalPosition, &Transform::SetLocalPosition};
constexpr Channel WorldAngles{&Transform::GetEulerAngles, &Transform::SetEulerAngles};
constexpr Channel LocalAngles{&Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles};
constexpr Channel LocalScale{&Transform::GetLocalScale, &Transform::SetLocalScale};

// Null for a null node, which Shaped answers with a default handle, on which every operation is
// harmless.
Transform* TransformOf(const Ref<SceneNode>& node) {
    return node ? node->GetTransform() : nullptr;
}

/// Writes `shape(start, progress)`, where start is what the channel held when the tween began.
class ShapedTrack final : public Detail::TweenTrack {
public:
    using Shape = std::function<Vector3(Vector3 start, float progress)>;

    ShapedTrack(Transform& transform, Channel channel, Shape shape)
        : transform(transform), channel(channel), shape(std::move(shape)) {}

    // Called once, after the delay, so the start includes whatever moved the transform until then.
    // A rewound tween keeps this start and replays from it.
    void Begin() override { start = (transform.*channel.Get)(); }
    void Apply(float progress) override { (transform.*channel.Set)(shape(start, progress)); }

private:
    Transform& transform;
    Channel channel;
    Shape shape;
    Vector3 start;
};

Tween Shaped(const Ref<SceneNode>& node, Channel channel, float duration, ShapedTrack::Shape shape) {
    Transform* transform = TransformOf(node);
    if (!transform) return {};
    return Detail::StartTween(
        transform,
        std::allocate_shared<ShapedTrack>(Recycler::Allocator<ShapedTrack>(), *transform, channel, std::move(shape)),
        duration);
}

ValueTween<Vector3> Whole(const Ref<SceneNode>& node, Channel channel, Vector3 to, float duration) {
    return Property(TransformOf(node), channel.Get, channel.Set, to, duration);
}

ValueTween<float> OneAxis(const Ref<SceneNode>& node, Channel channel, Axis axis, float to, float duration) {
    const auto index = static_cast<int>(axis);
    const auto get = [=](Transform& transform) -> float { return (transform.*channel.Get)()[index]; };
    const auto set = [=](Transform& transform, float value) {
        // Read afresh at each write, so that tweens of the other axes, or other code, can change
        // those meanwhile.
        Vector3 vector = (transform.*channel.Get)();
        vector[index] = value;
        (transform.*channel.Set)(vector);
    };
    return Property(TransformOf(node), get, set, to, duration);
}

ValueTween<Vector3> Turn(const Ref<SceneNode>& node, Channel channel, Vector3 to, float duration) {
    // Shifts the start by whole turns rather than the goal, so the tween takes the short way and
    // still ends on `to` as given. From 350 to 10 the difference is 20, so it starts at -10 and
    // runs up to 10.
    const auto nearestToGoal = [=](Transform& transform) {
        Vector3 angles = (transform.*channel.Get)();
        for (int axis = 0; axis < 3; ++axis) angles[axis] = to[axis] - Math::DeltaAngle(angles[axis], to[axis]);
        return angles;
    };
    return Property(TransformOf(node), nearestToGoal, channel.Set, to, duration);
}

Tween Leap(const Ref<SceneNode>& node, Channel channel, Vector3 to, float height, int count, float duration) {
    const auto arcs = [=](Vector3 start, float progress) {
        // Lands on `to` without rounding, and stays there if an ease set later overshoots.
        if (progress >= 1) return to;
        const float phase = Math::Repeat(progress * static_cast<float>(std::max(count, 1)), 1);
        // The parabola 4 * phase * (1 - phase) peaks at 1 in the middle of a hop. With height 2
        // and count 2, progress 0.25 gives phase 0.5 and a lift of 2.
        return Vector3::LerpUnclamped(start, to, progress) + Vector3::Up * (4 * height * phase * (1 - phase));
    };
    // Progress must run evenly here, or the hops would differ in length; the default ease would be
    // OutQuad.
    return Shaped(node, channel, duration, arcs).Eased(Ease::Linear);
}

/// Goes out through the offsets `offsetAt(index, strengthLeft)`, and back to where it began.
template <class OffsetAt>
Tween Swing(const Ref<SceneNode>& node, Channel channel, float duration, int vibrato, OffsetAt offsetAt) {
    // Vibrato counts swings per second. Two is the least that leaves a point between the start and
    // the return.
    const int swings = Math::Clamp(Math::TruncateToInt(static_cast<float>(vibrato) * duration), 2, 1000);
    std::vector<Vector3> offsets(swings + 1);
    // The first and last entries stay untouched, as the points at rest. Vibrato 10 over 0.5
    // seconds makes 5 swings and 6 points, the four inner ones with strengths 1, 0.8, 0.6 and 0.4.
    for (int i = 0; i < swings - 1; ++i) offsets[i + 1] = offsetAt(i, 1 - static_cast<float>(i) / swings);

    const auto path = [swings, offsets = std::move(offsets)](Vector3 start, float progress) {
        const float along = Math::Clamp01(progress) * static_cast<float>(swings);
        // At progress 1 `along` equals `swings`, one past the last swing; the cap keeps swing + 1
        // within the table and the blend at its end.
        const int swing = std::min(static_cast<int>(along), swings - 1);
        return start + Vector3::Lerp(offsets[swing], offsets[swing + 1], Evaluate(Ease::OutQuad, along - swing));
    };
    return Shaped(node, channel, duration, path).Eased(Ease::Linear);
}

/// `toOffset` takes a point of a shake in the plane.
template <class ToOffset>
Tween Shake(const Ref<SceneNode>& node, Channel channel, float duration, ShakeSettings shake, ToOffset toOffset) {
    float angle = VisualRandom.Range(0.0f, 360.0f);
    // Swing calls this while it builds its table, so the captured locals need not outlive the
    // call, and a looped shake repeats the same random path.
    return Swing(node, channel, duration, shake.Vibrato, [&](int, float strengthLeft) {
        // Half a turn throws each point to roughly the opposite side; Randomness is the most, in
        // degrees, by which it strays from that.
        angle += 180 + VisualRandom.Range(-shake.Randomness, shake.Randomness);
        return toOffset(Vector2::Right.Rotated(angle) * shake.Strength * (shake.FadeOut ? strengthLeft : 1));
    });
}

/// Writes the local or world rotation `shape(start, progress)`.
template <class Get, class Set, class Shape>
Tween Orient(const Ref<SceneNode>& node, Get get, Set set, float duration, Shape shape) {
    // Shared, because `begin` writes the rotation that `apply`, a separate closure, reads.
    const auto start = std::make_shared<Quaternion>();
    // Property tweens a mere number from 0 to 1, which serves as the progress; reading its start
    // value is the moment to note the rotation.
    const auto begin = [=](Transform& transform) {
        *start = (transform.*get)();
        return 0.0f;
    };
    const auto apply = [=](Transform& transform, float progress) { (transform.*set)(shape(*start, progress)); };
    return Property(TransformOf(node), begin, apply, 1, duration);
}

}  // namespace

ValueTween<Vector3> Move(const Ref<SceneNode>& node, Vector3 to, float duration) {
    return Whole(node, WorldPosition, to, duration);
}

ValueTween<float> Move(const Ref<SceneNode>& node, Axis axis, float to, float duration) {
    return OneAxis(node, WorldPosition, axis, to, duration);
}

ValueTween<Vector3> LocalMove(const Ref<SceneNode>& node, Vector3 to, float duration) {
    return Whole(node, LocalPosition, to, duration);
}

ValueTween<float> LocalMove(const Ref<SceneNode>& node, Axis axis, float to, float duration) {
    return OneAxis(node, LocalPosition, axis, to, duration);
}

ValueTween<Vector3> Scale(const Ref<SceneNode>& node, Vector3 to, float duration) {
    return Whole(node, LocalScale, to, duration);
}

ValueTween<Vector3> Scale(const Ref<SceneNode>& node, float to, float duration) {
    return Whole(node, LocalScale, Vector3::One * to, duration);
}

ValueTween<float> Scale(const Ref<SceneNode>& node, Axis axis, float to, float duration) {
    return OneAxis(node, LocalScale, axis, to, duration);
}

ValueTween<Vector3> Rotate(const Ref<SceneNode>& node, Vector3 to, float duration) {
    return Turn(node, WorldAngles, to, duration);
}

ValueTween<Vector3> LocalRotate(const Ref<SceneNode>& node, Vector3 to, float duration) {
    return Turn(node, LocalAngles, to, duration);
}

Tween RotateBy(const Ref<SceneNode>& node, Vector3 degrees, float duration) {
    // Scaling the angles before making the quaternion keeps whole turns: 720 degrees spins twice,
    // where a blend between two rotations would stand still. Multiplying on the right turns about
    // the node's own axes.
    return Orient(node, &Transform::GetLocalRotation, &Transform::SetLocalRotation, duration,
                  [=](Quaternion start, float progress) { return start * Quaternion::Euler(degrees * progress); });
}

Tween LookAt(const Ref<SceneNode>& node, Vector3 point, float duration) {
    const auto aim = [point, transform = TransformOf(node)](Quaternion start, float progress) {
        // Taken anew at each step, so the aim stays right while the node itself moves.
        const Vector3 direction = point - transform->GetPosition();
        // At the point itself there is no direction to look in, so the rotation stays as it is.
        if (direction.IsNearZero()) return transform->GetRotation();
        return Quaternion::SlerpUnclamped(start, Quaternion::LookRotation(direction), progress);
    };
    return Orient(node, &Transform::GetRotation, &Transform::SetRotation, duration, aim);
}

Tween Jump(const Ref<SceneNode>& node, Vector3 to, float height, int count, float duration) {
    return Leap(node, WorldPosition, to, height, count, duration);
}

Tween LocalJump(const Ref<SceneNode>& node, Vector3 to, float height, int count, float duration) {
    return Leap(node, LocalPosition, to, height, count, duration);
}

Tween PunchScale(const Ref<SceneNode>& node, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Swing(node, LocalScale, duration, vibrato, [&](int swing, float strengthLeft) {
        // Even swings go out along the punch, odd ones back past the start by the share
        // `elasticity`; at 0 they stop at the start. For a punch of 1, five swings and elasticity
        // 0.5, the offsets are 1, -0.4, 0.6 and -0.2.
        return punch * strengthLeft * (swing % 2 == 0 ? 1 : -Math::Clamp01(elasticity));
    });
}

Tween ShakePosition(const Ref<SceneNode>& node, float duration, ShakeSettings settings) {
    return Shake(node, LocalPosition, duration, settings, [](Vector2 point) { return Vector3::FromXY(point); });
}

Tween ShakeRotation(const Ref<SceneNode>& node, float duration, ShakeSettings settings) {
    // Makes a roll about the forward axis: the point's distance gives the angle, and its side in x
    // the direction.
    return Shake(node, LocalAngles, duration, settings,
                 [](Vector2 point) { return Vector3::Forward * point.Length() * Math::Sign(point.x); });
}

Tween After(const Ref<Object>& owner, float delay, std::function<void()> callback) {
    // An empty sequence that just lasts `delay`. A delay of 0 or less still calls back when tweens
    // next advance, not within this call.
    const Tween wait = NewSequence().AppendInterval(delay).OnComplete(std::move(callback));
    // With an owner, the callback is dropped if the owner is destroyed or its tweens are killed
    // first.
    return owner.Identity() ? wait.OwnedBy(owner) : wait;
}

}  // namespace Quorvel::Tweens
