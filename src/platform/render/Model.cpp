/*
 * Reads a model from content and turns it into bones, their placements, and meshes. Bones are read
 * before parts, because a part finds its bone by name. Meshes are built when first asked for and
 * kept, one at rest for measuring and one on the GPU for each detail level used, until new vertex
 * paint throws them away.
 */
#include "platform/render/Model.h"

#include "platform/assets/ContentNode.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/render/model/ModelShape.h"
#include "platform/render/model/Words.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// The sizes on screen, in pixels to the metre, that meshes are built for.
constexpr float DetailLevels[] = {15, 25, 36, 54, 90, 180, 360};

/// A bone whose name ends in R has a twin on the left.
std::string LeftTwin(std::string name) {
    // Other names come back unchanged, which callers read as having no twin.
    if (name.ends_with('R')) name.back() = 'L';
    return name;
}

Color PaletteColor(const ContentNode& palette, std::string_view name, int depth = 0) {
    const ContentNode* entry = palette.Find(name);
    // An entry may name another entry instead of a colour. The depth limit ends the search when
    // entries name each other in a circle.
    if (!entry || depth > 8) throw std::invalid_argument("'" + std::string(name) + "' is not in the palette");
    const std::string& text = entry->Text();
    if (!text.starts_with('#')) return PaletteColor(palette, text, depth + 1);
    if (const auto color = Color::Parse(text)) return *color;
    entry->Fail("'" + text + "' is not a colour");
}

}  // namespace

void Model::Describe(TypeBuilder<Model> type) {
    type.Base<Asset>();
}

// Starts with one unnamed bone, so that IsRigged can look at the front without a check.
Model::Model() : bones(1) {}
Model::~Model() = default;

Ref<Model> Model::Read(const ContentNode& node) {
    node.AllowOnly({"Bones", "Palette", "Parts", "Scale", "Shadow"});
    const auto model = Make<Model>();
    if (const auto* scale = node.Find("Scale")) model->scale = scale->AsFloat();
    if (const auto* shadow = node.Find("Shadow")) model->shadow = shadow->AsFloat();
    model->ReadBones(node["Bones"]);
    model->ReadParts(node["Parts"], node["Palette"]);
    return model;
}

void Model::ReadBones(const ContentNode& node) {
    // Keeps the unnamed bone of the constructor; clearing first would leave the list empty.
    if (node.Entries().empty()) return;
    bones.clear();
    for (const auto& [key, value] : node.Entries()) {
        ReadWords(value, [&](Words& words) {
            const Vector3 pivot = words.Vector();
            const std::string parent(words.Skip("on") ? words.Next() : "");
            if (!words.AtEnd()) words.Fail("a bone is 'x y z on Parent'");
            // PlaceBones goes through the list once and needs the parent's result by then.
            if (!parent.empty() && FindBone(parent) < 0) words.Fail("the parent must be listed first");
            bones.push_back({key.Text(), FindBone(parent), pivot});
            const std::string twin = LeftTwin(key.Text());
            // HandR at x 0.3 on ArmR also makes HandL at x -0.3 on ArmL. That parent exists, as
            // ArmR brought its own twin along.
            if (twin != key.Text()) bones.push_back({twin, FindBone(LeftTwin(parent)), pivot.WithX(-pivot.x)});
        });
    }
    // Twins count too. Callers keep poses and placements in arrays of exactly this size.
    if (bones.size() > MaxBones) node.Fail("too many bones");
}

void Model::ReadParts(const ContentNode& node, const ContentNode& palette) {
    for (const auto& [group, lines] : node.Entries()) {
        // Cuts at the first dot or plus, so "Head.hair" and "Head+hat" both belong to the bone
        // Head.
        const std::string boneName = group.Text().substr(0, group.Text().find_first_of(".+"));
        const int bone = IsRigged() ? FindBone(boneName) : 0;
        if (bone < 0) group.Fail("there is no bone '" + boneName + "'");
        ReadLines(lines, [&](Words& words) {
            ModelShape shape = ModelShape::Read(words, [&](auto name) { return PaletteColor(palette, name); });
            shape.Bone = bone;
            // For a bone without a twin this is the bone itself.
            shape.MirroredBone = IsRigged() ? FindBone(LeftTwin(boneName)) : 0;
            shapes.push_back(std::move(shape));
        });
    }
}

int Model::FindBone(NameHash name) const {
    const auto found = std::ranges::find(bones, name, &Bone::Name);
    return found == bones.end() ? -1 : static_cast<int>(found - bones.begin());
}

bool Model::HasParts() const {
    return !shapes.empty();
}

// `result` needs room for as many entries as there are bones, and a pose that is not empty needs
// an entry for each. At rest all bones get the same root, since the parts are already laid out in
// the model's space.
void Model::PlaceBones(const Affine& placement, std::span<const BonePose> pose, Affine* result) const {
    const Affine root{placement.AxisX * scale, placement.AxisY * scale, placement.AxisZ * scale, placement.Origin};
    for (size_t i = 0; i < bones.size(); ++i) {
        const Affine& parent = bones[i].Parent < 0 ? root : result[bones[i].Parent];
        if (pose.empty()) {
            result[i] = parent;
            continue;
        }
        const auto& [move, turn, size] = pose[i];
        Affine own = Affine::From({}, turn == Vector3::Zero ? Quaternion::Identity : Quaternion::Euler(turn), size);
        // Turns and sizes about the pivot instead of the origin. With a pivot at height 1 and size
        // 2, the origin becomes 1 - 2 = -1, and the pivot lands on 2 - 1 = 1 again.
        own.Origin = bones[i].Pivot + move - own.TransformVector(bones[i].Pivot);
        result[i] = parent * own;
    }
}

const Bounds& Model::GetBounds() const {
    if (bounds) return *bounds;
    const ModelMesh& mesh = GetRestMesh();
    // Begins at a vertex, as a box begun at the origin would always include it. An empty mesh
    // gives a point at the origin.
    bounds = Bounds{mesh.Vertices.empty() ? Vector3() : mesh.Vertices.front().Position * scale, {}};
    for (const auto& vertex : mesh.Vertices) bounds->Encapsulate(vertex.Position * scale);
    return *bounds;
}

void Model::PaintVertices(VertexPaint paint) {
    // The bounds stay, because paint moves no vertex. References from GetRestMesh and GetDrawable
    // end here.
    vertexPaint = std::move(paint);
    // Every detail level is built again, all with the new colours at once.
    restMesh.reset();
    drawables.clear();
}

ModelMesh Model::BuildMesh(float pixelsPerMetre) const {
    ModelMesh mesh;
    // Shapes are measured before the model's scale: at scale 2, 90 pixels to the metre are 180 for
    // a shape.
    for (const auto& shape : shapes) shape.AppendTo(mesh, pixelsPerMetre * scale);
    if (vertexPaint) {
        for (auto& vertex : mesh.Vertices) {
            // The top byte holds the glow, which replaces the alpha of the picked colour.
            const float glow = float(vertex.PackedColor >> 24) / 255.f;
            vertex.PackedColor = vertexPaint(vertex.Position).WithAlpha(glow).Packed();
        }
    }
    return mesh;
}

const ModelMesh& Model::GetRestMesh() const {
    if (!restMesh) restMesh = std::make_unique<ModelMesh>(BuildMesh(60));
    return *restMesh;
}

Model::Drawable& Model::GetDrawable(float pixelsPerMetre) const {
    // Takes the first level that reaches 0.7 of the wanted size: 100 asks for 70 and gets 90. The
    // search stops short of the last level, so anything larger, such as 600, gets 360.
    const auto level = std::lower_bound(std::begin(DetailLevels), std::end(DetailLevels) - 1, pixelsPerMetre * 0.7f);
    // Makes the empty slots the first time and after new paint; otherwise the size already fits
    // and nothing changes.
    drawables.resize(std::size(DetailLevels));
    Drawable& drawable = drawables[level - std::begin(DetailLevels)];
    if (drawable.Geometry) return drawable;

    using enum Gpu::Attribute;
    const ModelMesh mesh = BuildMesh(*level);
    drawable.Geometry.reset(new Gpu::Geometry({Float4, Float3, UnitByte4}, {Float4, UnitByte4, UnitByte4}));
    drawable.Geometry->Vertices.Upload(mesh.Vertices);
    drawable.Geometry->Indices.Upload(mesh.Indices);
    drawable.IndexCount = mesh.Indices.size();
    return drawable;
}

}  // namespace Quorvel
