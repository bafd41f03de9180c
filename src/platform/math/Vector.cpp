/*
 * Implements the vector operations that need roots, trigonometry or rotations. Most of the Vector2
 * ones lift their input to z = 0, run the Vector3 version and drop z again, so a change to the
 * latter reaches both. Turning between directions goes through Quaternion, and damping runs the
 * scalar helper on each axis.
 */
#include "platform/math/Vector.h"

#include "platform/math/Quaternion.h"

namespace Quorvel {

Vector2 Vector2::Rotated(float degrees) const {
    const float sine = std::sin(degrees * Math::DegToRad);
    const float cosine = std::cos(degrees * Math::DegToRad);
    return {x * cosine - y * sine, x * sine + y * cosine};
}

Vector2 Vector2::ClampLength(Vector2 vector, float maxLength) {
    return Vector3::ClampLength(Vector3::FromXY(vector), maxLength).XY();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return Vector3::MoveTowards(Vector3::FromXY(current), Vector3::FromXY(target), maxDistance).XY();
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return Vector3::Angle(Vector3::FromXY(from), Vector3::FromXY(to));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The cross term gives the side: (1, 0) to (0, -1) yields -90. Exactly opposite vectors give a
    // zero term and so +180.
    return Angle(from, to) * Math::Sign(from.x * to.y - from.y * to.x);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    // A vector near zero has no direction to turn from or to, so the blend is linear.
    if (a.IsNearZero() || b.IsNearZero()) return Lerp(a, b, t);
    const Quaternion turn = Quaternion::Slerp(Quaternion::Identity, Quaternion::FromTo(a, b), t);
    return turn * a.Normalized() * Math::Lerp(a.Length(), b.Length(), t);
}

Vector3 Vector3::ClampLength(Vector3 vector, float maxLength) {
    return vector.LengthSquared() > maxLength * maxLength ? vector * (maxLength / vector.Length()) : vector;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const float distance = Distance(current, target);
    // The test for 0 matters when maxDistance is negative, where the division would otherwise be 0
    // / 0.
    return distance == 0 || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegrees) {
    return Quaternion::RotateTowards(Quaternion::Identity, Quaternion::FromTo(current, target), maxDegrees) * current;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    // The speed limit is applied here to the whole offset, so that it holds for the length and not
    // for each axis apart; the calls below then run without one.
    const Vector3 reachable = current + ClampLength(target - current, maxSpeed * std::fmax(smoothTime, 1e-4f));
    for (int axis = 0; axis < 3; ++axis) {
        current[axis] = Math::SmoothDamp(current[axis], reachable[axis], velocity[axis], smoothTime, deltaTime);
    }
    return current;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    // Dividing by the squared length lets `onto` have any length: (3, 4, 0) onto (2, 0, 0) is 6 /
    // 4 times it, (3, 0, 0).
    return onto.IsNearZero() ? Zero : onto * (Dot(vector, onto) / onto.LengthSquared());
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 normal) {
    return vector - Project(vector, normal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(from.LengthSquared() * to.LengthSquared());
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(Math::Clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * Math::RadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Parallel or opposite vectors have a zero cross product, which counts as positive.
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

}  // namespace Quorvel
