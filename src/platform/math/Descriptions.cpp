/*
 * Gives the type builder of each maths type its list of fields. Nested keys have a Describe of
 * their own, apart from the Curve or Gradient that holds them.
 */
#include "platform/math/Curve.h"
#include "platform/math/Geometry.h"
#include "platform/math/Quaternion.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void Vector2::Describe(TypeBuilder<Vector2> type) {
    type.Fields(FIELD(x), FIELD(y));
}
void Vector3::Describe(TypeBuilder<Vector3> type) {
    type.Fields(FIELD(x), FIELD(y), FIELD(z));
}
void Vector4::Describe(TypeBuilder<Vector4> type) {
    type.Fields(FIELD(x), FIELD(y), FIELD(z), FIELD(w));
}
void Vector2Int::Describe(TypeBuilder<Vector2Int> type) {
    type.Fields(FIELD(x), FIELD(y));
}
// The raw components, not Euler angles.
void Quaternion::Describe(TypeBuilder<Quaternion> type) {
    type.Fields(FIELD(x), FIELD(y), FIELD(z), FIELD(w));
}
void Color::Describe(TypeBuilder<Color> type) {
    type.Fields(FIELD(r), FIELD(g), FIELD(b), FIELD(a));
}
void Rect::Describe(TypeBuilder<Rect> type) {
    type.Fields(FIELD(x), FIELD(y), FIELD(width), FIELD(height));
}
// Min and Max are worked out from these two, so they are not listed.
void Bounds::Describe(TypeBuilder<Bounds> type) {
    type.Fields(FIELD(Center), FIELD(Size));
}
void Curve::Describe(TypeBuilder<Curve> type) {
    type.Fields(FIELD(Keys));
}
// The slopes are listed because Evaluate uses them as stored and does not derive them from the
// keys.
void Curve::Key::Describe(TypeBuilder<Key> type) {
    type.Fields(FIELD(Time), FIELD(Value), FIELD(InSlope), FIELD(OutSlope));
}
void Gradient::Describe(TypeBuilder<Gradient> type) {
    type.Fields(FIELD(Keys));
}
void Gradient::Key::Describe(TypeBuilder<Key> type) {
    type.Fields(FIELD(Time), FIELD(Value));
}

}  // namespace Quorvel
