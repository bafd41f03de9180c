/*
 * Turns a ModelShape into triangles and appends its copies to a mesh. AppendTo has a Mesher build
 * one copy about the origin, drops it if it is too small to show, colours it by height and places
 * it for each turn, repeat and mirror image. Most forms are a profile spun by Lathe; boxes, tubes
 * and flats make their own vertices. Build then scales, facets and welds in that order, because
 * faceting needs the final positions and welding merges and normalises what the earlier steps
 * leave.
 */
#include <algorithm>
#include <array>

#include "platform/render/model/ModelShape.h"

namespace Quorvel {
namespace {

using Kind = ModelShape::Kind;

/// A shape smaller than this many pixels is left out.
constexpr float SmallestShown = 1.5f;

// A circle of radius r with n sides strays from its curve by about r * Pi * Pi / (2 * n * n),
// which is solved here for n. Half a metre at 100 pixels a metre gives Pi * sqrt(50 / .6) = 28.7,
// so 29 segments; at 50 pixels a metre it gives 14.
int SegmentsFor(float radius, float pixelsPerMetre, int least) {
    // How far, in pixels, a straight edge may stray from its curve. Small figures come in crowds, and get away with
    // more.
    const float tolerance = pixelsPerMetre > 70 ? 0.3f : 0.7f;
    return std::clamp(Math::CeilToInt(Math::Pi * std::sqrt(radius * pixelsPerMetre / (2 * tolerance))), least, 32);
}

float Largest(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}

/// Builds one copy of a shape about the origin, at its size.
class Mesher {
public:
    Mesher(const ModelShape& shape, float pixelsPerMetre) : shape(shape), pixelsPerMetre(pixelsPerMetre) {}

    ModelMesh Build() {
        switch (shape.Form) {
            case Kind::Ball: Sphere(false); break;
            case Kind::Dome: Sphere(true); break;
            case Kind::Box: Box(); break;
            case Kind::Cylinder: Frustum(shape.Taper); break;
            case Kind::Cone: Frustum(0); break;
            case Kind::Gem: Lathe({{0, -.5f, {0, -1}}, {.5f, 0, {1, 0}}, {0, .5f, {0, 1}}}); break;
            case Kind::Ring: Ring(); break;
            case Kind::Tube: Tube(); break;
            case Kind::Flat: Flat(); break;
        }
        for (auto& vertex : mesh.Vertices) {
            const Vector3 normal = vertex.Normal;
            vertex.Position = Vector3::Scale(vertex.Position, shape.Size);
            // Dividing where positions are multiplied keeps normals at right angles to a stretched
            // surface: at size 2, 1, 1 the normal 1, 1, 0 becomes .5, 1, 0. Weld restores the unit
            // length.
            vertex.Normal = Vector3{normal.x / shape.Size.x, normal.y / shape.Size.y, normal.z / shape.Size.z};
        }
        if (shape.Sides > 0 || shape.Form == Kind::Gem) Facet();
        Weld();
        return std::move(mesh);
    }

private:
    // A point of an outline before scaling; its normal is given as outward and up. Two points at
    // one place with different normals make a sharp edge.
    struct ProfilePoint {
        float Radius, Height;
        Vector2 Normal;
    };

    int Segments(float radius, int least = 4) const {
        if (shape.Sides > 0) return shape.Sides;
        return shape.Form == Kind::Gem ? 4 : SegmentsFor(radius, pixelsPerMetre, least);
    }

    uint32_t Vertex(Vector3 position, Vector3 normal) {
        mesh.Vertices.push_back({.Position = position, .Normal = normal});
        return static_cast<uint32_t>(mesh.Vertices.size() - 1);
    }

    /// Winds the triangle to face the way that its vertices' normals do; one with no area is dropped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.Vertices;
        const Vector3 area = Vector3::Cross(v[c].Position - v[a].Position, v[b].Position - v[a].Position);
        // Drops the triangles that collapse at a pole, a sharp edge or a box corner without a
        // bevel, so that the builders need not treat those apart.
        if (area.LengthSquared() < 1e-14f) return;
        if (Vector3::Dot(area, v[a].Normal + v[b].Normal + v[c].Normal) < 0) std::swap(b, c);
        mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
    }

    // The corners go round the rim. If two neighbours coincide, one half has no area and the other
    // still stands.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// Joins the last `count` vertices, a closed loop, to the loop before them.
    void JoinLoops(uint32_t count) {
        const auto second = static_cast<uint32_t>(mesh.Vertices.size()) - count;
        const uint32_t first = second - count;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t next = (i + 1) % count;
            Quad(first + i, first + next, second + next, second + i);
        }
    }

    // Spins the profile about the y axis, with one loop of vertices for each point. Smooth shapes
    // are widened until their corners overshoot the circle as far as the middles of their sides
    // fall short: eight segments widen by 1.04, which leaves the middles at .96.
    void Lathe(const std::vector<ProfilePoint>& profile) {
        const int segments = Segments(std::max(shape.Size.x, shape.Size.z) / 2);
        // A polygon is smaller than its circle; without this, coarse shapes would shrink into those they cover.
        const float widen = shape.Sides > 0 || shape.Form == Kind::Gem ? 1 : 2 / (1 + std::cos(Math::Pi / segments));
        for (const auto& point : profile) {
            for (int i = 0; i < segments; ++i) {
                // The half step turns sides, not corners, towards the axes: four segments have
                // their corners at 45, 135, 225 and 315 degrees.
                const float angle = Math::Tau * (i + .5f) / segments;
                const Vector3 out{std::sin(angle), 0, std::cos(angle)};
                Vertex((out * (point.Radius * widen)).WithY(point.Height),
                       (out * point.Normal.x).WithY(point.Normal.y));
            }
            if (&point != &profile.front()) JoinLoops(segments);
        }
    }

    // A ball spans heights -.5 to .5; a dome stands on 0, reaches 1 and begins with a flat base
    // facing down. Sixteen segments around give a ball 8 rows and a dome 4. Taper narrows the
    // width from full at the bottom to its factor at the top.
    void Sphere(bool half) {
        const int around = Segments(Largest(shape.Size) / 2);
        const int rows = std::max(2, half ? (around + 3) / 4 : (around + 1) / 2);
        std::vector<ProfilePoint> profile;
        if (half) profile = {{0, 0, {0, -1}}, {.5f, 0, {0, -1}}};
        for (int row = 0; row <= rows; ++row) {
            const float angle = Math::Lerp(half ? 0 : -Math::Pi / 2, Math::Pi / 2, static_cast<float>(row) / rows);
            // Rounding can take the cosine just below zero at a pole, which would make the radius
            // negative.
            const Vector2 normal{std::max(std::cos(angle), 0.0f), std::sin(angle)};
            const float height = half ? normal.y : normal.y / 2;
            profile.push_back({normal.x / 2 * Math::Lerp(1, shape.Taper, height + (half ? 0 : .5f)), height, normal});
        }
        Lathe(profile);
    }

    void Frustum(float taper) {
        // The radius falls by (1 - taper) / 2 over a height of 1, so the side's normal tilts up by
        // that much: 1, .5 for a cone, before normalising.
        const Vector2 side = Vector2{1, (1 - taper) / 2}.Normalized();
        std::vector<ProfilePoint> profile{
            {0, -.5f, {0, -1}}, {.5f, -.5f, {0, -1}}, {.5f, -.5f, side}, {taper / 2, .5f, side}};
        if (taper > 0) profile.insert(profile.end(), {{taper / 2, .5f, {0, 1}}, {0, .5f, {0, 1}}});
        Lathe(profile);
    }

    // Spins an ellipse whose outer edge stays at radius .5. With Size.x 1 and Thickness .2, the
    // profile runs between radius .3 and .5. Its last point repeats the first to close the
    // outline, and Weld merges the two.
    void Ring() {
        const float width = shape.Thickness > 0 ? shape.Thickness : shape.Size.y;
        const float radius = width / shape.Size.x / 2;
        const int steps = shape.Sides > 0 ? 4 : SegmentsFor(width / 2, pixelsPerMetre, 3);
        std::vector<ProfilePoint> profile;
        for (int step = 0; step <= steps; ++step) {
            const Vector2 out = Vector2::Right.Rotated(360.0f * step / steps);
            profile.push_back({.5f + (out.x - 1) * radius, out.y / 2, {out.x / radius, out.y * 2}});
        }
        Lathe(profile);
    }

    /// Each corner has a vertex for each of its three faces, drawn in a little when a bevel would show.
    void Box() {
        float bevel =
            shape.Thickness > 0 ? shape.Thickness : std::min({shape.Size.x, shape.Size.y, shape.Size.z}) * .18f;
        // Without a bevel the three vertices of a corner coincide, so the corner triangles and
        // edge strips drop out for want of area, which leaves 12 triangles instead of 44.
        if (bevel * pixelsPerMetre < 1.4f) bevel = 0;
        for (int corner = 0; corner < 8; ++corner) {
            for (int face = 0; face < 3; ++face) {
                Vector3 position, normal;
                for (int axis = 0; axis < 3; ++axis) {
                    // Bits 0, 1 and 2 of the corner's number choose its side on x, y and z: corner
                    // 5 is +x, -y, +z.
                    const float sign = corner >> axis & 1 ? 1 : -1;
                    position[axis] = sign * (.5f - (axis == face ? 0 : bevel / shape.Size[axis]));
                    if (axis == face) normal[axis] = sign;
                }
                const float width = Math::Lerp(1, shape.Taper, position.y + .5f);
                Vertex(Vector3::Scale(position, {width, 1, width}), normal);
            }
        }
        const auto at = [](int corner, int face) { return static_cast<uint32_t>(corner * 3 + face); };
        for (int corner = 0; corner < 8; ++corner) {
            Triangle(at(corner, 0), at(corner, 1), at(corner, 2));
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                // Setting the axis bit gives the far end of an edge. Each edge is built from its
                // low end only, and each face below from the corner where both other bits are
                // clear.
                const int along = corner | 1 << axis;
                if (along != corner) Quad(at(corner, u), at(corner, v), at(along, v), at(along, u));
                if (corner & (1 << u | 1 << v)) continue;
                Quad(at(corner, axis), at(corner | 1 << u, axis), at(corner | 1 << u | 1 << v, axis),
                     at(corner | 1 << v, axis));
            }
        }
    }

    /// Cuts the corners of the path, once for each time that they would still show.
    std::vector<ModelShape::Knot> SmoothedKnots() const {
        // Each pass replaces an inner knot with two, a quarter of the way to its neighbours, and
        // keeps the ends: three knots become four, then six. There must be at least two knots; the
        // distance between the first two decides whether a pass is worth making.
        auto knots = shape.Knots;
        const auto mix = [](const ModelShape::Knot& a, const ModelShape::Knot& b) {
            return ModelShape::Knot{Vector3::Lerp(a.Point, b.Point, .25f), Math::Lerp(a.Radius, b.Radius, .25f)};
        };
        for (int pass = 0; pass < 2 && shape.Sides == 0; ++pass) {
            if (Vector3::Distance(knots[0].Point, knots[1].Point) * pixelsPerMetre < 20) break;
            std::vector<ModelShape::Knot> finer{knots.front()};
            for (size_t i = 1; i + 1 < knots.size(); ++i) {
                finer.insert(finer.end(), {mix(knots[i], knots[i - 1]), mix(knots[i], knots[i + 1])});
            }
            finer.push_back(knots.back());
            knots = std::move(finer);
        }
        return knots;
    }

    void Tube() {
        const auto knots = SmoothedKnots();
        const int segments =
            Segments(std::ranges::max(knots, {}, &ModelShape::Knot::Radius).Radius * Largest(shape.Size), 3);
        Vector3 side;
        const auto loop = [&](Vector3 centre, float radius, Vector3 along, float tilt) {
            // Carrying the side over from the last loop keeps the loops from twisting against each
            // other, as JoinLoops pairs vertices by number. The first loop has none to carry and
            // takes one at right angles to the path.
            side = Vector3::ProjectOnPlane(side, along).Normalized();
            if (side.IsNearZero()) side = Quaternion::LookRotation(along) * Vector3::Right;
            for (int i = 0; i < segments; ++i) {
                const Vector3 out = Quaternion::AngleAxis(360.0f * i / segments, along) * side;
                // The tilt is the sine of the normal's lean along the path: -1 faces straight
                // back, 0 straight out and 1 straight ahead.
                Vertex(centre + out * radius, out * std::sqrt(1 - tilt * tilt) + along * tilt);
            }
            if (std::ssize(mesh.Vertices) > segments) JoinLoops(segments);
        };
        const bool roundEnds = segments > 6 && shape.Sides == 0;
        for (size_t i = 0; i < knots.size(); ++i) {
            const auto [centre, radius] = knots[i];
            const size_t next = std::min(i + 1, knots.size() - 1);
            const Vector3 along = (knots[next].Point - knots[i > 0 ? i - 1 : 0].Point).Normalized();
            // Loops must be added in order along the tube, since each joins the one before. A
            // radius of zero makes a tip that closes the end, and round ends get one more loop in
            // between.
            if (i == 0) loop(centre - along * radius * .9f, 0, along, -1);
            if (i == 0 && roundEnds) loop(centre - along * radius * .65f, radius * .72f, along, -.7f);
            loop(centre, radius, along, 0);
            if (i == next && roundEnds) loop(centre + along * radius * .65f, radius * .72f, along, .7f);
            if (i == next) loop(centre + along * radius * .9f, 0, along, 1);
        }
    }

    /// A fan from the first point, seen from both sides, with a rim when it is thick.
    void Flat() {
        const auto& knots = shape.Knots;
        const auto count = static_cast<uint32_t>(knots.size());
        Vector3 normal;
        for (uint32_t i = 0; i < count; ++i) normal += Vector3::Cross(knots[i].Point, knots[(i + 1) % count].Point);
        normal = normal.Normalized();
        const Vector3 offset = normal * (shape.Thickness / 2);
        for (const float side : {1.0f, -1.0f}) {
            const auto first = static_cast<uint32_t>(mesh.Vertices.size());
            for (const auto& knot : knots) Vertex(knot.Point + offset * side, normal * side);
            // The first point must see all the others in a straight line inside the outline, or
            // the fan would cover ground outside it. Fewer than three points give no triangles.
            for (uint32_t i = 2; i < count; ++i) Triangle(first, first + i - 1, first + i);
        }
        for (uint32_t i = 0; i < count && shape.Thickness * pixelsPerMetre > .7f; ++i) {
            const Vector3 from = knots[i].Point, to = knots[(i + 1) % count].Point;
            const Vector3 out = Vector3::Cross(to - from, normal);
            const std::array corners{Vertex(from + offset, out), Vertex(to + offset, out), Vertex(to - offset, out),
                                     Vertex(from - offset, out)};
            Quad(corners[0], corners[1], corners[2], corners[3]);
        }
    }

    // Gives each triangle three vertices of its own with one flat normal, crossed in the same
    // order as in Triangle so that it agrees with the winding. The factor keeps the direction and
    // lifts tiny products: two sides of .01 at right angles give .0001, which becomes 1.
    void Facet() {
        const ModelMesh smooth = std::exchange(mesh, {});
        for (size_t i = 0; i < smooth.Indices.size(); i += 3) {
            const auto corner = [&](size_t offset) { return smooth.Vertices[smooth.Indices[i + offset]].Position; };
            const Vector3 normal = Vector3::Cross(corner(2) - corner(0), corner(1) - corner(0)) * 1e4f;
            for (size_t offset = 0; offset < 3; ++offset) mesh.Indices.push_back(Vertex(corner(offset), normal));
        }
    }

    /// Shares equal vertices, such as those at a pole, and drops the unused: each one is lit on every draw.
    void Weld() {
        const ModelMesh loose = std::exchange(mesh, {});
        for (const uint32_t index : loose.Indices) {
            const Vector3 position = loose.Vertices[index].Position;
            const Vector3 normal = loose.Vertices[index].Normal.Normalized();
            const auto equal = std::find_if(mesh.Vertices.rbegin(), mesh.Vertices.rend(), [&](const auto& vertex) {
                return Vector3::Approximately(vertex.Position, position) && Vector3::Dot(vertex.Normal, normal) > .999f;
            });
            // The distance from a match to rend is its index plus one, and zero when there is
            // none: a match at 5 gives 6.
            const auto place = static_cast<uint32_t>(mesh.Vertices.rend() - equal);
            mesh.Indices.push_back(place > 0 ? place - 1 : Vertex(position, normal));
        }
    }

    const ModelShape& shape;
    float pixelsPerMetre;
    ModelMesh mesh;
};

void AppendCopy(ModelMesh& mesh, const ModelMesh& copy, const Affine& placement, int bone, bool mirrored) {
    const auto first = static_cast<uint32_t>(mesh.Vertices.size());
    const Vector3 flip{mirrored ? -1.0f : 1.0f, 1, 1};
    for (auto vertex : copy.Vertices) {
        // The flip comes after placement, so the image lies across the model's x = 0 plane and not
        // about the shape's own centre.
        vertex.Position = Vector3::Scale(placement.TransformPoint(vertex.Position), flip);
        vertex.Normal = Vector3::Scale(placement.TransformVector(vertex.Normal).Normalized(), flip);
        vertex.Bone = static_cast<float>(bone);
        mesh.Vertices.push_back(vertex);
    }
    for (const uint32_t index : copy.Indices) mesh.Indices.push_back(first + index);
    // Mirroring turns the winding round. Reversing the whole run, from a b c d e f to f e d c b a,
    // turns each triangle back.
    if (mirrored) std::reverse(mesh.Indices.end() - std::ssize(copy.Indices), mesh.Indices.end());
}

}  // namespace

void ModelShape::AppendTo(ModelMesh& mesh, float pixelsPerMetre) const {
    ModelMesh copy = Mesher(*this, pixelsPerMetre).Build();
    const Affine own = Affine::From(At, Quaternion::Euler(Turn), Vector3::One);

    // With no vertices the bounds stay inside out, at a size of minus infinity, and the size test
    // below returns.
    Vector3 low = Vector3::One * Math::Infinity, high = -low;
    for (const auto& vertex : copy.Vertices) {
        low = Vector3::Min(low, own.TransformPoint(vertex.Position));
        high = Vector3::Max(high, own.TransformPoint(vertex.Position));
    }
    if (Largest(high - low) * pixelsPerMetre < SmallestShown) return;
    for (auto& vertex : copy.Vertices) {
        // Height is taken after the shape's own turn, so Top stays uppermost however the shape is
        // tilted. Between a low of 0 and a high of 2, a vertex at .5 gets a quarter of Top.
        const float height = Math::InverseLerp(low.y, high.y, own.TransformPoint(vertex.Position).y);
        vertex.PackedColor = Color::Lerp(Bottom, Top, height).WithAlpha(Glow).Packed();
    }

    for (int turn = 0; turn < Around; ++turn) {
        const Affine spin = Affine::From({}, Quaternion::Euler(0, 360.0f * turn / Around, 0), Vector3::One);
        for (int repeat = 0; repeat < Repeats; ++repeat) {
            // Reads from the right: the shape's own turn and place, then its step in the row, then
            // the spin about the model's y axis. Four around with three repeats, mirrored, make 24
            // copies.
            const Affine placement = spin * Affine{.Origin = RepeatStep * static_cast<float>(repeat)} * own;
            AppendCopy(mesh, copy, placement, Bone, false);
            if (Mirrored) AppendCopy(mesh, copy, placement, MirroredBone, true);
        }
    }
}

}  // namespace Quorvel
