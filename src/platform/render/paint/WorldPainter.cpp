/*
 * Paints a WorldPicture through one process-wide painter that owns the shaders, quads, bone
 * texture and render targets. Each picture first goes through Prepare, which sets the uniforms
 * shared by its passes and uploads its bones, and then through passes in a fixed order, as the
 * later ones test against the depth that the earlier ones wrote. PaintInto draws into a
 * multisampled target and resolves it into the caller's. PaintMainCamera films into a reused
 * picture, paints that into an intermediate target and stretches the result over the current one.
 */
#include "platform/render/paint/WorldPainter.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/assets/ContentNode.h"
#include "platform/render/Camera.h"
#include "platform/render/gpu/Context.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/render/paint/Shaders.h"
#include "platform/render/paint/WorldPicture.h"

namespace Quorvel {
namespace {

using enum Gpu::Attribute;
using ModelPass = WorldPicture::ModelPass;

constexpr int Samples = 4;
// At three texels to a bone, a full row is 768 texels wide.
constexpr int BonesPerRow = 256;
constexpr size_t SampledTargetsKept = 4;
/// A software driver fills no more of a window than this many pixels; the picture is stretched over the rest.
constexpr float SoftwarePixelBudget = 640 * 1136;
/// In software, multisampling more than doubles the cost of small triangles. Beyond this many a filter stands in.
constexpr int64_t SampledTrianglesPerCore = 15000;
/// What reaches into the ground is laid this far above it, as decals lie, to stay in front of it.
constexpr float FloorLift = 0.03f;
// Lower than any ground, so that the maximum in FloorHeight starts from it; also what the sprite
// shader holds while it draws anything but effects.
constexpr float NoFloor = -1e30f;

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

glm::vec3 ToGlm(Color color) {
    return {color.r, color.g, color.b};
}

/// The highest ground's, or none where nothing lies on the ground.
float FloorHeight(const WorldPicture& picture) {
    float height = NoFloor;
    for (const auto& ground : picture.Grounds) height = std::max(height, ground.Centre.y + FloorLift);
    return height;
}

glm::mat4 WorldToClip(const Viewpoint& view) {
    // The pose leads from the camera to the world, so its inverse is what world points need. Glm
    // takes columns: the axes are directions with w 0, the origin a point with w 1.
    const Affine toView = view.Pose.Inverse();
    const glm::mat4 viewMatrix({ToGlm(toView.AxisX), 0}, {ToGlm(toView.AxisY), 0}, {ToGlm(toView.AxisZ), 0},
                               {ToGlm(toView.Origin), 1});
    // A frustum's sides are given at the near plane, hence the half height there. With a half
    // height of 0.05 and an aspect of 2, the sides lie at -0.1 and 0.1.
    const float top = view.HalfHeightAt(view.Near), right = top * view.Aspect();
    const auto project = view.OrthographicSize > 0 ? glm::orthoLH_NO<float> : glm::frustumLH_NO<float>;
    return project(-right, right, -top, top, view.Near, view.Far) * viewMatrix;
}

class Painter {
public:
    /// Made on first use, and never freed: the context may be gone by the time statics are.
    static Painter& Get() {
        static auto& painter = *new Painter;
        return painter;
    }

    void PaintSmoothly(const WorldPicture& picture, const Gpu::RenderTarget& destination) {
        const Gpu::RenderTarget& sampled = SampledTarget(destination.Size());
        Paint(picture, sampled);
        sampled.ResolveTo(destination);
    }

    void Paint(const WorldPicture& picture, const Gpu::RenderTarget& destination) {
        const Gpu::TargetScope scope(&destination);
        const Color background = picture.Background;
        // Blending expects premultiplied colours, so the clear colour is one too: white at alpha
        // 0.5 clears to 0.5 in all four channels.
        Gpu::Clear(glm::vec4(ToGlm(background * background.a), background.a));
        Prepare(picture);

        // The ground comes after what stands on it, so that its hidden pixels are never shaded.
        DrawModels(picture, ModelPass::Solid, {.DepthUse = Gpu::Depth::TestAndWrite});
        for (const auto& ground : picture.Grounds) DrawGround(ground);
        // Tests depth without writing it, so that flat layers at nearly the same height blend in
        // drawing order instead of cutting into each other.
        const Gpu::State blended{Gpu::Blend::Premultiplied, Gpu::Depth::Test};
        Gpu::Apply(blended);
        DrawSprites(picture.Shadows, EffectAtlas());
        DrawDecals(picture.Decals);
        // Writes depth although it blends, so additive models and effects behind a translucent
        // surface are rejected later.
        DrawModels(picture, ModelPass::Translucent, {Gpu::Blend::Premultiplied, Gpu::Depth::TestAndWrite});
        DrawModels(picture, ModelPass::Additive, blended);
        // DrawModels leaves the state of its last batch behind, culling and depth writes included,
        // and DrawSprites sets none of its own.
        Gpu::Apply(blended);
        // The uniform goes to the shader in use, and DrawSprites returns before its own Use when
        // there are no effects.
        spriteShader.Use();
        spriteShader.Set("floorHeight", FloorHeight(picture));
        DrawSprites(picture.Effects, EffectAtlas());
        spriteShader.Set("floorHeight", NoFloor);
        Gpu::Apply({Gpu::Blend::Premultiplied});
        DrawDecals(picture.DecalsOnTop);
        Gpu::Apply({});
    }

    void PaintScreen(const Camera& camera, glm::ivec2 size) {
        const bool mustKeepPace = isSoftware && size == Gpu::WindowSize();
        if (mustKeepPace) {
            // The root turns a ratio of areas into one of sides: 1280 by 2272 has four times the
            // budget, so the scale is 0.5 and the picture 640 by 1136. The scale never exceeds 1,
            // and the next line keeps both sides at 1 or more.
            const float scale = std::min(1.0f, std::sqrt(SoftwarePixelBudget / static_cast<float>(size.x * size.y)));
            size = glm::max(glm::ivec2(glm::vec2(size) * scale), 1);
        }
        if (!screen || screen->Size() != size) screen = std::make_unique<Gpu::RenderTarget>(size);
        camera.Film(screenPicture, {static_cast<float>(size.x), static_cast<float>(size.y)});
        // Judged by the load of the frame before, as this one's triangles are not counted until it
        // is painted.
        const bool multisampled = !mustKeepPace || !isCrowded;
        multisampled ? PaintSmoothly(screenPicture, *screen) : Paint(screenPicture, *screen);
        // The standard library reports 0 where the number of cores is unknown; that counts as one.
        const int64_t affordable = SampledTrianglesPerCore * std::max(std::thread::hardware_concurrency(), 1u);
        // Two thresholds keep the picture from flickering between the two ways. On four cores it
        // becomes crowded above 60000 triangles and stays so until the count is down to 40000.
        isCrowded = Gpu::FrameCounters().Triangles > (isCrowded ? affordable * 2 / 3 : affordable);
        screenPicture.Models.clear();  // Their models are not kept alive between frames.

        const Gpu::Shader& shader = multisampled ? screenShader : softeningShader;
        shader.Use();
        shader.Set("vignette", camera.Vignette);
        screen->Color().Bind();
        screenQuad.DrawIndexed(0, 6);
    }

    void Warm() {
        // A driver makes pipelines anew for textures whose sides are powers of two and for those whose are not.
        for (const int side : {32, 24}) Warm({side, side});
        // The targets of the warm-up would only take room that pictures of real sizes want.
        sampledTargets.clear();
    }

private:
    void Warm(glm::ivec2 size) {
        // A camera 4 m back from a one-metre box at the origin.
        Viewpoint view{.Pose = Affine::From({0, 0, -4}, Quaternion::Identity, Vector3::One),
                       .Pixels = {float(size.x), float(size.y)}};
        // The box spans depths from 3.5 to 4.5, well between the near and far planes.
        view.Near = 0.1f;
        view.Far = 20;
        const Ref<Model> box = Model::Read(ContentNode::Parse(
            "{Shadow: 1, Palette: {white: '#FFFFFF'}, Parts: {Body: box white at 0 0 0 size 1 1 1}}", "warm-up"));
        WorldPicture picture;
        picture.Begin(view, Daylight{}, Color::Clear);
        const Affine placement = Affine::From({}, Quaternion::Identity, Vector3::One);
        // The three looks fall into the three passes of AddModel: an opaque tint is Solid, half
        // alpha Translucent and the flag Additive. Only the first has a shadow, which is enough to
        // give that pass something to draw.
        picture.AddModel(*box, placement, {}, {}, 1);
        picture.AddModel(*box, placement, {}, {.Tint = Color::White.WithAlpha(0.5f)}, 0);
        picture.AddModel(*box, placement, {}, {.Additive = true}, 0);
        picture.AddSprite(EffectSprite::Spark, {}, Vector3::Right, Vector3::Up, Color::White, 1);
        picture.Grounds.push_back({.Centre = {},
                                   .Right = Vector3::Right,
                                   .Ahead = Vector3::Forward,
                                   .Style = {},
                                   .Tile = 1,
                                   .Tint = Color::White});
        const WorldPicture::Decal decal{.Centre = {}, .Shape = 0, .Right = {1, 0}, .Ahead = {0, 1}, .Fill = 1};
        picture.Decals.push_back(decal);
        picture.DecalsOnTop.push_back(decal);
        const Gpu::RenderTarget target(size);
        PaintSmoothly(picture, target);
        // As a still is read back for the taps that it takes.
        target.Read();

        // The screen's two ways, from that picture into another.
        const Gpu::RenderTarget screenTarget(size);
        const Gpu::TargetScope scope(&screenTarget);
        target.Color().Bind();
        for (const Gpu::Shader* shader : {&screenShader, &softeningShader}) {
            shader->Use();
            shader->Set("vignette", 0.0f);
            screenQuad.DrawIndexed(0, 6);
        }
    }

    Painter() {
        for (Gpu::Geometry* quad : {&screenQuad, &decalQuad}) {
            // The corners of clip space, so that the screen quad covers the whole target; the two
            // triangles share the diagonal from 0 to 2.
            quad->Vertices.Upload(std::vector<Vector2>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
            quad->Indices.Upload(std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
        }
    }

    /// The few last used are kept, the latest at the front.
    const Gpu::RenderTarget& SampledTarget(glm::ivec2 size) {
        const auto found = std::ranges::find(sampledTargets, size, &Gpu::RenderTarget::Size);
        if (found == sampledTargets.end()) {
            sampledTargets.emplace_front(size, Samples);
        } else {
            // Moves the list node itself, so the target is neither copied nor made anew.
            sampledTargets.splice(sampledTargets.begin(), sampledTargets, found);
        }
        // A call adds one target at most, so dropping one is enough. It is the one unused for
        // longest, never the one returned: with four kept, asking for a fifth size drops the
        // oldest.
        if (sampledTargets.size() > SampledTargetsKept) sampledTargets.pop_back();
        return sampledTargets.front();
    }

    void Prepare(const WorldPicture& picture) {
        const glm::mat4 toClip = WorldToClip(picture.View);
        // Each shader holds its own copy of the uniform. The model shader comes last because the
        // calls after the loop rely on it still being in use.
        for (const Gpu::Shader* shader : {&spriteShader, &decalShader, &modelShader}) {
            shader->Use();
            shader->Set("toClip", toClip);
        }
        modelShader.Set("toEye", -ToGlm(picture.View.Pose.AxisZ));
        modelShader.Set("toSun", ToGlm(picture.Light.Direction.Normalized()));
        modelShader.Set("sun", ToGlm(picture.Light.Sun));
        modelShader.Set("sky", ToGlm(picture.Light.Sky));
        modelShader.Set("bounce", ToGlm(picture.Light.Bounce));
        modelShader.Set("rim", ToGlm(picture.Light.Rim));
        UploadBones(picture.Bones);

        const Affine& eye = picture.View.Pose;
        spriteShader.Use();
        // The w tells the two kinds of eye apart: 0 marks a direction shared by all points, 1 a
        // position from which each point has its own.
        spriteShader.Set("eye", picture.View.OrthographicSize > 0 ? glm::vec4(ToGlm(eye.AxisZ), 0)
                                                                  : glm::vec4(ToGlm(eye.Origin), 1));
        spriteShader.Set("floorHeight", NoFloor);
    }

    /// Three texels to a bone.
    void UploadBones(const std::vector<Affine>& matrices) {
        // The matrices are uploaded byte for byte as texels of four floats, so an Affine must be
        // exactly three of them.
        static_assert(sizeof(Affine) == 3 * sizeof(glm::vec4));
        const int fullRows = static_cast<int>(matrices.size() / BonesPerRow);
        const int rest = static_cast<int>(matrices.size() % BonesPerRow);
        // Grows to twice the full rows and one more, so that a slowly growing crowd seldom needs a
        // new texture. 600 bones are 2 full rows and 88 over, giving 5 rows, which last until
        // there are 1280 bones. Without bones there is still one row to bind.
        if (!bones || bones->Size().y <= fullRows) {
            const glm::ivec2 size(BonesPerRow * 3, fullRows * 2 + 1);
            bones = std::make_unique<Gpu::Texture>(size, Gpu::Format::Rgba32F, Gpu::Filter::Nearest);
        }
        if (fullRows > 0) bones->Upload({0, 0}, {BonesPerRow * 3, fullRows}, matrices.data());
        // The last row is only partly filled, and so needs an upload of its own width.
        if (rest > 0) bones->Upload({0, fullRows}, {rest * 3, 1}, &matrices[matrices.size() - rest]);
    }

    void DrawModels(const WorldPicture& picture, ModelPass pass, Gpu::State state) {
        modelShader.Use();
        modelShader.Set("covers", pass == ModelPass::Additive ? 0.0f : 1.0f);
        bones->Bind();
        for (const auto& batch : picture.Models) {
            if (batch.Pass != pass) continue;
            // A mirrored batch has its triangles wound the other way, so culling would remove the
            // faces that should be seen; both sides are drawn instead.
            state.CullBackFaces = !batch.Mirrored;
            Gpu::Apply(state);
            const Model::Drawable& drawable = batch.Kind->GetDrawable(batch.PixelsPerMetre);
            // Batches of one model can share this geometry, so each must be drawn before the next
            // one uploads its instances.
            drawable.Geometry->Instances.Upload(batch.Instances);
            drawable.Geometry->DrawIndexed(0, drawable.IndexCount, batch.Instances.size());
        }
    }

    void DrawGround(const WorldPicture::GroundPatch& ground) {
        WorldPicture::SpriteBatch quad{.Indices = {0, 1, 2, 0, 2, 3}};
        for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
            // Corners run from -1 to 1, so Right and Ahead reach from the centre to the edges,
            // half the patch each.
            const Vector3 point = ground.Centre + ground.Right * corner.x + ground.Ahead * corner.y;
            // Texture coordinates come from the place in the world, not in the patch, so the
            // pattern runs on across neighbouring patches. With a Tile of 2, x 3 gives u 1.5. Tile
            // must not be 0.
            quad.Vertices.push_back({point, point.XZ() / ground.Tile, ground.Tint.Packed()});
        }
        Gpu::Apply({.DepthUse = Gpu::Depth::TestAndWrite});
        DrawSprites(quad, GroundTexture(ground.Style));
    }

    void DrawSprites(const WorldPicture::SpriteBatch& batch, const Gpu::Texture& texture) {
        if (batch.Indices.empty()) return;
        spriteShader.Use();
        texture.Bind();
        sprites.Vertices.Upload(batch.Vertices);
        sprites.Indices.Upload(batch.Indices);
        sprites.DrawIndexed(0, batch.Indices.size());
    }

    void DrawDecals(const std::vector<WorldPicture::Decal>& decals) {
        if (decals.empty()) return;
        decalShader.Use();
        // Uploaded as they lie in memory, so the fields of Decal must keep the order and sizes of
        // the decal quad's instance attributes.
        decalQuad.Instances.Upload(decals);
        decalQuad.DrawIndexed(0, 6, decals.size());
    }

    Gpu::Shader modelShader{WorldShaders::ModelVertex, WorldShaders::ModelFragment};
    Gpu::Shader spriteShader{WorldShaders::SpriteVertex, WorldShaders::SpriteFragment};
    Gpu::Shader decalShader{WorldShaders::DecalVertex, WorldShaders::DecalFragment};
    Gpu::Shader screenShader{WorldShaders::ScreenVertex, WorldShaders::ScreenFragment};
    Gpu::Shader softeningShader{WorldShaders::ScreenVertex,
                                std::string("#define SOFTEN_EDGES\n") + WorldShaders::ScreenFragment};
    Gpu::Geometry sprites{{Float3, Float2, UnitByte4}};
    // The instance attributes follow Decal: Centre with Shape, Right with Ahead, the four floats
    // from Fill to EdgeWidth, then three packed colours.
    Gpu::Geometry decalQuad{{Float2}, {Float4, Float4, Float4, UnitByte4, UnitByte4, UnitByte4}};
    Gpu::Geometry screenQuad = Gpu::Geometry({Float2});
    std::unique_ptr<Gpu::Texture> bones;
    std::list<Gpu::RenderTarget> sampledTargets;
    std::unique_ptr<Gpu::RenderTarget> screen;
    WorldPicture screenPicture;
    bool isSoftware = Gpu::IsSoftwareDriver();
    bool isCrowded = false;
};

}  // namespace

void WorldPainter::PaintInto(const WorldPicture& picture, const Gpu::RenderTarget& target) {
    Painter::Get().PaintSmoothly(picture, target);
}

void WorldPainter::PaintMainCamera(glm::ivec2 size) {
    if (const auto camera = Camera::Main()) Painter::Get().PaintScreen(*camera, size);
}

void WorldPainter::Prepare() {
    Painter::Get().Warm();
}

}  // namespace Quorvel
