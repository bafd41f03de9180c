/*
 * Builds, converts and blends rotations, with glm doing the core arithmetic. Vectors are
 * normalized before use, and those too short to give a direction lead to Identity or another
 * fallback instead of a division by zero. Angles are in degrees outside and radians inside.
 */
#include "platform/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>

namespace Quorvel {
namespace {

glm::vec3 ToGlm(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}
glm::quat ToGlm(Quaternion rotation) {
    // glm's constructor takes w first, while Quaternion keeps it last.
    return {rotation.w, rotation.x, rotation.y, rotation.z};
}
Quaternion FromGlm(glm::quat rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

float ToPositiveDegrees(float radians) {
    const float degrees = radians * Math::RadToDeg;
    // Rounding noise just below zero must not read back as a full turn.
    return degrees < -1e-4f ? degrees + 360 : std::fmax(degrees, 0.0f);
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    // The rightmost turn applies first: roll about z, then pitch about x, then yaw about y.
    // EulerAngles relies on this order.
    return AngleAxis(degrees.y, Vector3::Up) * AngleAxis(degrees.x, Vector3::Right) *
           AngleAxis(degrees.z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    if (degrees == 0 || axis.IsNearZero()) return Identity;
    return FromGlm(glm::angleAxis(degrees * Math::DegToRad, ToGlm(axis.Normalized())));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward.IsNearZero()) return Identity;
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    // `up` is zero or parallel to `forward`, so it cannot fix the roll; take the shortest turn
    // instead.
    if (right.IsNearZero()) return FromTo(Vector3::Forward, forward);
    // The up axis is computed anew, so the three columns are perpendicular even when the given
    // `up` leans.
    return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward))));
}

Quaternion Quaternion::FromTo(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    if (from.IsNearZero() || to.IsNearZero()) return Identity;
    const float cosine = Vector3::Dot(from, to);
    // Opposite vectors have no usable cross product, so half a turn is made about an axis
    // perpendicular to `from`: the one nearest to up, or right when `from` is vertical.
    if (cosine < -0.999999f) {
        const Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up, from);
        return AngleAxis(180, axis.IsNearZero() ? Vector3::Right : axis);
    }
    const Vector3 axis = Vector3::Cross(from, to);
    // Normalizing this sum halves the angle without trigonometry: at 90 degrees the axis part and
    // w are both 1, and become 0.707, the sine and cosine of 45.
    return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Quaternion Quaternion::Normalized() const {
    return FromGlm(glm::normalize(ToGlm(*this)));
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion unit = Normalized();
    const Vector3 right = unit * Vector3::Right;
    const Vector3 forward = unit * Vector3::Forward;
    const float level = forward.XZ().Length();
    // Looking up is a negative pitch, so straight up reads as 270.
    const float pitch = ToPositiveDegrees(std::atan2(-forward.y, level));
    // Looking straight up or down, yaw and roll turn about the same axis.
    if (level < 1e-4f) return {pitch, ToPositiveDegrees(std::atan2(-right.z, right.x)), 0};
    // Both heights in the roll carry the same factor, the cosine of the pitch, which cancels in
    // atan2.
    return {pitch, ToPositiveDegrees(std::atan2(forward.x, forward.z)),
            ToPositiveDegrees(std::atan2(right.y, (unit * Vector3::Up).y))};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = a.Inverse() * b;
    // q and -q are the same rotation; the absolute w picks the shorter turn, so the result is
    // within 0..180.
    return 2 * std::atan2(Vector3{turn.x, turn.y, turn.z}.Length(), std::abs(turn.w)) * Math::RadToDeg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Math::Clamp01(t);
    // Flipping b when the dot product is negative blends along the shorter way.
    return FromGlm(glm::normalize(ToGlm(a) * (1 - t) + ToGlm(b) * (t * Math::Sign(Dot(a, b)))));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Testing for 0 first avoids dividing by it when maxDegrees is negative. With 90 degrees to go
    // and 30 allowed, t is 1/3.
    return angle == 0 || angle <= maxDegrees ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace Quorvel
