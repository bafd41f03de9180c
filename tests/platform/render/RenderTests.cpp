/*
 * Exercises the renderer from model text down to finished pixels. Tests build small scenes from
 * inline YAML, step them or capture them directly, then compare meshes, projected points, single
 * pixels, camera poses or draw counts with values worked out by hand. Pixel checks share one path:
 * a frame is captured at display size, and a world position is projected through the main camera
 * to find the pixel to read. They therefore need a main camera that has not moved since the
 * capture. Content and component types must be registered before a scene names them.
 */
#include <gmock/gmock.h>

#include "platform/particles/Module.h"
#include "platform/render/Camera.h"
#include "platform/render/Ground.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Module.h"
#include "platform/render/Portraits.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/gpu/Frame.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/render/model/ModelShape.h"
#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Display.h"
#include "support/crowd/Crowd.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

class Render : public SceneFixture {
protected:
    Render() { RegisterRender(); }

    static Ref<Model> ReadModel(const std::string& parts) {
        const std::string head = "Palette: {red: '#F00'}\nBones: {Root: 0 0 0, ArmR: 1 1 0 on Root}\nParts:\n  ";
        return Model::Read(ContentNode::Parse(head + parts, "test.yaml"));
    }

    template <class T>
    static Ref<T> Named(std::string_view name) {
        return SceneObject::Find(name)->GetComponent<T>();
    }

    // Fractions of a pixel are cut off, and nothing here checks bounds: the point must lie on
    // screen, and the picture must have the display's size or the coordinates will not match.
    static glm::u8vec4 PixelAt(const Bitmap& picture, Vector3 world) {
        const Vector3 point = Camera::Main()->WorldToScreenPoint(world);
        return picture.At(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    static Bitmap Capture() { return Gpu::CaptureFrame({Display::GetSize().x, Display::GetSize().y}); }
};

// Each triangle and the origin span a tetrahedron of signed volume. Over a closed surface these
// add up to the volume enclosed, positive only if the winding faces outwards, so a flipped mesh
// shows as a negative sum.
TEST_F(Render, EveryShapeFacesOutwardsOnBothSidesOfTheMirror) {
    for (const std::string shape : {"ball red", "dome red", "box red taper .5", "cyl red taper .5", "cone red sides 5",
                                    "gem red", "ring red size 1 .2", "tube red from 0 0 0 .2 to 0 1 0 .2 to 1 1 0 .1",
                                    "flat red from 0 0 0 to 1 0 0 to 0 1 0 thick .2"}) {
        for (const float detail : {14.0f, 360.0f}) {
            const ModelMesh mesh = ReadModel("ArmR: " + shape + " at 2 0 0 turn 10 20 30 mirror")->BuildMesh(detail);
            // Missing keys start at zero, so a mirror half that was never built reads as volume 0
            // and fails the comparison with the first half.
            std::map<float, float> volumeOfBone;
            for (size_t i = 0; i < mesh.Indices.size(); i += 3) {
                const auto &a = mesh.Vertices[mesh.Indices[i]], &b = mesh.Vertices[mesh.Indices[i + 1]],
                           &c = mesh.Vertices[mesh.Indices[i + 2]];
                // The whole triangle is credited to its first corner's bone. Crossing c with b,
                // not b with c, makes this mesh's winding count as positive.
                volumeOfBone[a.Bone] += Vector3::Dot(a.Position, Vector3::Cross(c.Position, b.Position)) / 6;
                // The arm sits at positive x and its mirror image at negative x, so the sign of x
                // must tell which bone a triangle follows.
                ASSERT_EQ(a.Position.x > 0, a.Bone == 1) << shape;
            }
            EXPECT_GT(volumeOfBone[1], 0.02f) << shape;
            EXPECT_LT(volumeOfBone[1], 1.0f) << shape;
            // A mirrored copy whose winding was not turned round would have the same size but the
            // opposite sign.
            EXPECT_NEAR(volumeOfBone[2], volumeOfBone[1], 1e-3f) << shape;
        }
    }
}

TEST_F(Render, ABadModelIsReportedWithItsLine) {
    // Each entry breaks one thing, so the reason found in the message can come from that fault
    // alone.
    for (const auto& [parts, reason] :
         std::map<std::string, std::string>{{"Leg: ball red", "no bone 'Leg'"},
                                            {"Root: blob red", "unknown shape"},
                                            {"Root: ball blue", "not in the palette"},
                                            {"Root: ball red at 1 2", "number is missing"},
                                            {"Root: ball red size 0", "above zero"},
                                            {"Root: tube red", "two points"}}) {
        // The call is wrapped in a lambda because the matcher runs it itself to catch the
        // exception. Both the place and the reason must appear in one message.
        EXPECT_THAT([&] { ReadModel(parts); },
                    testing::ThrowsMessage<ContentException>(AllOf(HasSubstr("test.yaml:4"), HasSubstr(reason))));
    }
}

TEST_F(Render, ScreenPointsAndRaysAgree) {
    const auto camera = Spawn("Eye: {at: [1, 20, -15], rotation: [50, 10, 0], Camera: {}}")->GetComponent<Camera>();
    for (const float orthographicSize : {0.0f, 12.0f}) {
        camera->OrthographicSize = orthographicSize;
        const Vector3 point{6, 1, 4};
        const Vector3 onScreen = camera->WorldToScreenPoint(point);
        // The round trip alone would still pass if both conversions mirrored x, so this pins the
        // direction: the point lies to the camera's right.
        EXPECT_GT(onScreen.x, Display::Width() / 2);
        // The whole vector goes back, z included, since x and y alone would fix a ray and not a
        // point.
        EXPECT_LT(Vector3::Distance(camera->ScreenToWorldPoint(onScreen), point), 1e-3f);
        EXPECT_TRUE(camera->IsPointVisible(point));
        // This is the point mirrored through the eye: 2 * (1, 20, -15) - (6, 1, 4) = (-4, 39,
        // -34), which lies behind the camera.
        EXPECT_FALSE(camera->IsPointVisible(camera->GetTransform()->GetPosition() * 2 - point));
    }
}

TEST_F(Render, AViewpointIsWorkedOutAgainAfterTheCameraMovesTurnsOrZooms) {
    const auto camera = Spawn("Eye: {at: [1, 20, -15], rotation: [50, 10, 0], Camera: {}}")->GetComponent<Camera>();
    const Vector3 point{6, 1, 4};
    // The changes add up: each starts from the pose and zoom that the one before it left.
    const std::vector<std::pair<std::string, std::function<void(Camera&)>>> changes{
        {"moved", [](Camera& eye) { eye.GetTransform()->SetPosition({2, 18, -14}); }},
        {"turned", [](Camera& eye) { eye.GetTransform()->SetRotation(Quaternion::Euler(45, 12, 0)); }},
        {"zoomed", [](Camera& eye) { eye.FieldOfView = 42; }},
    };
    for (const auto& [name, change] : changes) {
        // Projecting before the change matters: it makes the camera work out its viewpoint once,
        // so a stale one would show up afterwards.
        const Vector3 before = camera->WorldToScreenPoint(point);
        change(*camera);
        const Vector3 after = camera->WorldToScreenPoint(point);
        // A camera that never saw the old pose.
        const auto other = Spawn("Other" + name + ": {Camera: {}}")->GetComponent<Camera>();
        other->GetTransform()->SetPositionAndRotation(camera->GetTransform()->GetPosition(),
                                                      camera->GetTransform()->GetRotation());
        other->FieldOfView = camera->FieldOfView;
        // The other's rotation is read back, normalised again, and may differ in its last bit.
        EXPECT_LT(Vector3::Distance(after, other->WorldToScreenPoint(point)), 1e-2f) << name;
        // Without this, a change that had no effect on the projection would pass unnoticed.
        EXPECT_NE(after, before) << name;
    }
}

TEST_F(Render, TheBlenderBlendsBetweenCamerasAndCutsAfterAFrameWithNone) {
    Spawn(R"(
Rig:
  /Main: {Camera: {}, CameraBlender: 2}
  /Anchor: {at: [0, 0, 10]}
  /Still: {at: [8, 0, 0], VirtualCamera: {}}
  /Mix:
    MixingCamera: {Enabled: false}
    /Near: {FollowCamera: {Target: Anchor, Angles: [0, 0, 0], Distance: 10}}
    /Far: {FollowCamera: {Target: Anchor, Angles: [0, 0, 0], Distance: 30}}
)");
    const auto blender = Named<CameraBlender>("Main");
    const auto still = Named<VirtualCamera>("Still");
    const auto mix = Named<MixingCamera>("Mix");
    const Transform* eye = blender->GetTransform();
    // Near stands 10 behind the anchor at z = 0 and Far 30 behind it at z = -20, so the mix should
    // settle at 0.75 * 0 + 0.25 * -20 = -5.
    mix->SetWeight(0, 0.75f);
    mix->SetWeight(Named<VirtualCamera>("Far"), 0.25f);
    Step();
    EXPECT_EQ(eye->GetPosition(), (Vector3{8, 0, 0}));

    still->SetEnabled(false);
    mix->SetEnabled(true);
    Step();
    // Still gave way to the mix within one step, so the blender moves over its 2 seconds. Halfway,
    // x should have gone from 8 to about 4; the tolerance allows for the extra step.
    EXPECT_EQ(blender->GetActiveBlendDuration(), 2);
    StepSeconds(1);
    EXPECT_NEAR(eye->GetPosition().x, 4, 0.2f);
    StepSeconds(1);
    EXPECT_FALSE(blender->GetActiveBlendDuration());
    EXPECT_EQ(eye->GetPosition(), (Vector3{0, 0, -5}));

    mix->SetEnabled(false);
    // This step with no virtual camera enabled is what turns the next change into a cut. Enabling
    // Still before it would make a direct change from one camera to the other.
    Step();
    still->SetEnabled(true);
    Step();
    EXPECT_FALSE(blender->GetActiveBlendDuration());
    EXPECT_EQ(eye->GetPosition(), (Vector3{8, 0, 0}));
}

TEST_F(Render, ModelsAppearWhereTheCameraSaysAndShowTheirMaterials) {
    // Both files must be added before the spawn, because the stage refers to RedBall and
    // WhiteOverlay by name.
    Content::AddFile("models/test.yaml", "RedBall: {Palette: {red: '#F00'}, Parts: {Ball: ball red}}");
    Content::AddFile("assets/test.yaml", "WhiteOverlay(Material): {Overlay: '#FFFFFFF5'}");
    Spawn(R"(
Stage:
  /Eye: {at: [0, 0, -20], Camera: {Background: "#000", Vignette: 0}}
  /Plain: {at: [2, 4, 0], ModelRenderer: RedBall}
  /Flashing: {at: [-2, 4, 0], ModelRenderer: {Model: RedBall, Material: WhiteOverlay}}
  /Faded: {at: [2, -4, 0], ModelRenderer: {Model: RedBall, Material: WhiteOverlay}}
  /Mirrored: {at: [-2, -4, 0], scale: [-1, 1, 1], ModelRenderer: RedBall}
)");
    // Faded and Flashing name the same material. Fading through the renderer's own one must leave
    // Flashing at full strength, which its green check below confirms.
    Named<Renderer>("Faded")->GetOwnMaterial()->Tint.a = 0.5f;
    const Bitmap picture = Capture();
    EXPECT_GT(PixelAt(picture, {2, 4, 0}).x, 180);
    EXPECT_LT(PixelAt(picture, {2, 4, 0}).y, 30);
    EXPECT_GT(PixelAt(picture, {-2, 4, 0}).y, 200);
    // The overlay's alpha F5 is 245 of 255, so green comes to about 245; at half tint over black
    // that leaves about 122.
    EXPECT_NEAR(PixelAt(picture, {2, -4, 0}).y, 120, 15);
    // A negative scale reverses the winding, so a renderer that ignored it would show the wrong
    // side of the ball.
    EXPECT_GT(PixelAt(picture, {-2, -4, 0}).x, 180);
    EXPECT_EQ(PixelAt(picture, {0, 0, 0}).x, 0);
}

TEST_F(Render, DecalsFillAsTheirMaterialSays) {
    Spawn(R"(
Stage:
  /Eye: {at: [0, 30, 0], rotation: [90, 0, 0], Camera: {Background: "#000", Vignette: 0}}
  /Mark: {GroundDecal: {Size: [8, 8], BackColor: "#00F", FillColor: "#F00"}}
)");
    const auto decal = Named<GroundDecal>("Mark");
    EXPECT_EQ(decal->GetOwnMaterial()->GetColor("_BackColor"), Color::Blue);
    // With a fill of 0.4 on a size of 8, the circle fills to radius 1.6 of 4, and the cone and
    // lane to 3.2 of 8. The rect fills from z = -4 up to -0.8.
    decal->GetOwnMaterial()->SetFloat("_Frac", 0.4f);

    struct Case {
        DecalShape Shape;
        Vector2 Filled, Unfilled, Outside;
    };
    // Circle, dial and rect are centred on the mark, while cone and lane start at it and run along
    // positive z. That is why z = 6 is still inside a lane and z = -1 is not.
    for (const auto& [shape, filled, unfilled, outside] :
         {Case{DecalShape::Circle, {1, 0}, {3, 0}, {3.5f, 3.5f}}, Case{DecalShape::Dial, {3, 0}, {-3, 0}, {3.5f, 3.5f}},
          Case{DecalShape::Cone, {0, 2}, {0, 6}, {3, 3}}, Case{DecalShape::Rect, {3, -3}, {3, 3}, {0, 5}},
          Case{DecalShape::Lane, {0, 2}, {0, 6}, {0, -1}}}) {
        SCOPED_TRACE(ToString(shape));
        // One decal serves all the shapes, so the fill set above has to survive each change of
        // shape.
        decal->Shape = shape;
        const Bitmap picture = Capture();
        EXPECT_EQ(PixelAt(picture, Vector3::FromXZ(filled)), glm::u8vec4(255, 0, 0, 255));
        EXPECT_EQ(PixelAt(picture, Vector3::FromXZ(unfilled)), glm::u8vec4(0, 0, 255, 255));
        EXPECT_EQ(PixelAt(picture, Vector3::FromXZ(outside)), glm::u8vec4(0, 0, 0, 255));
    }
}

// A puff that grows from a unit's feet reaches below the ground, which must not cut it off in a straight line.
TEST_F(Render, AnEffectThatReachesIntoTheGroundIsSeenWhole) {
    // The fixture registers only the render types, and the stage below also needs ParticleEmitter.
    RegisterParticles();
    for (const float orthographicSize : {0.0f, 14.0f}) {
        SCOPED_TRACE(orthographicSize);
        // Doubled braces come out as single ones. The size is passed twice, first to give the
        // stage a distinct name and then for the camera. The eye looks at the origin, as 39 / 24.4
        // is about the tangent of 58 degrees.
        const auto stage = Spawn(fmt::format(R"(
Stage{}:
  /Eye: {{at: [0, 39, -24.4], rotation: [58, 0, 0], Camera: {{OrthographicSize: {}, Background: "#000", Vignette: 0}}}}
  /Ground: {{GroundRenderer: {{Pattern: Plain, Size: [60, 60], Base: "#000", Patch: "#000", Detail: "#000"}}}}
  /Puff:
    at: [0, .3, 0]
    ParticleEmitter: {{Burst: 1, Lifetime: 9, Radius: 0, Speed: 0, Size: 8, EndSize: 1, Sprite: Soft, StartColor: white}}
)",
                                             orthographicSize, orthographicSize));
        Step();
        const Bitmap picture = Capture();
        // The camera's own axes are used because the sprite is expected to face it: equal steps
        // along them stay equally far from the sprite's middle.
        const Affine& eye = Camera::Main()->GetTransform()->GetLocalToWorld();
        const Vector3 centre{0, 0.3f, 0};
        for (const float across : {0.0f, 1.5f}) {
            // Each below the ground, and its twin as far above the middle.
            const Vector3 below = centre - eye.AxisY.Normalized() * 2 + eye.AxisX.Normalized() * across;
            const Vector3 above = centre + eye.AxisY.Normalized() * 2 + eye.AxisX.Normalized() * across;
            // Guards the setup: 2 units down the tilted view lower y by about 1.06, from 0.3 to
            // -0.76. Above ground, the comparison would prove nothing.
            ASSERT_LT(below.y, 0);
            EXPECT_GT(PixelAt(picture, below).x, 40) << across;
            // The ground is black and adds no light, so the twins differ only if the ground hides
            // part of the puff.
            EXPECT_NEAR(PixelAt(picture, below).x, PixelAt(picture, above).x, 4) << across;
        }
        // The next round spawns its own camera, and a leftover one could be taken as the main
        // camera instead.
        DestroyNow(stage);
    }
}

TEST_F(Render, ATextureKeepsTheOneFrameThatItsCameraFilmed) {
    const auto stage = Spawn(R"(
Stage:
  /Eye: {at: [0, 0.6, -6], Camera: {Background: "#0000"}}
  /Stone: {ModelRenderer: Gravestone}
)");
    const auto texture = Make<RenderTexture>(100, 100);
    Named<Camera>("Eye")->SetTarget(texture);
    // A camera that films into a texture no longer counts as the main one.
    EXPECT_FALSE(Camera::Main());
    Gpu::FrameCounters() = {};
    Step();
    // With the stage gone, the next step has nothing to draw, so the picture read back below must
    // date from before.
    DestroyNow(stage);
    Step();
    EXPECT_EQ(Gpu::FrameCounters().DrawCalls, 0);

    const Bitmap small = texture->ReadBack(0.2f).value();
    EXPECT_EQ(small.Size, glm::ivec2(20, 20));
    EXPECT_GT(small.SampleAlpha({0.5f, 0.5f}), 0.9f);
    // The background is fully transparent, so a spot beside the stone must have no alpha at all.
    EXPECT_EQ(small.SampleAlpha({0.05f, 0.9f}), 0);
}

TEST(Bitmap, ShrinkingAveragesTheBlockUnderEachPixelAndCoversEverySourcePixel) {
    // 5 x 2 to 2 x 1: the blocks are columns 0..1 and 2..4, both rows.
    Bitmap picture({5, 2});
    // Red rises by 50 per column, so the blocks average (0 + 50) / 2 = 25 and (100 + 150 + 200) /
    // 3 = 150. Leaving out the last column would give 125.
    for (int x = 0; x < 5; ++x) {
        picture.At(x, 0) = glm::u8vec4(x * 50, 0, 255, x < 2 ? 255 : 0);
        picture.At(x, 1) = glm::u8vec4(x * 50, 100, 255, x < 2 ? 255 : 0);
    }
    const Bitmap small = picture.Shrunk({2, 1});
    ASSERT_EQ(small.Size, glm::ivec2(2, 1));
    EXPECT_EQ(small.At(0, 0), glm::u8vec4(25, 50, 255, 255));
    // Colours are averaged without regard to alpha: fully transparent pixels still give 150, not
    // black.
    EXPECT_EQ(small.At(1, 0), glm::u8vec4(150, 50, 255, 0));
    // Never below one pixel nor above the picture's own size.
    EXPECT_EQ(picture.Shrunk({0, 0}).Size, glm::ivec2(1, 1));
    EXPECT_EQ(picture.Shrunk({9, 9}).At(4, 1), picture.At(4, 1));
}

TEST_F(Render, EveryModelFitsItsPortrait) {
    for (const std::string& key : Assets::Keys<Model>()) {
        // A model without parts has nothing to show and would fail the check for a visible pixel.
        if (!Assets::Load<Model>(key)->HasParts()) continue;
        const Bitmap portrait = ModelPortrait(key, PortraitFraming::Whole, 64)->ReadBack().value();
        // An empty portrait would pass the border check below, so at least one pixel must show.
        EXPECT_TRUE(std::ranges::any_of(portrait.Pixels, [](auto pixel) { return pixel.w > 0; })) << key;
        for (int i = 0; i < 64; ++i) {
            // One index walks all four edges at once. The bytes are added as ints, so the sum
            // cannot wrap round to zero, and any alpha on the border means the model touches the
            // edge.
            ASSERT_EQ(portrait.At(i, 0).w + portrait.At(i, 63).w + portrait.At(0, i).w + portrait.At(63, i).w, 0)
                << key;
        }
    }
}

// The familiar's scythe reads at the size of a skill card's icon: its blade, pale steel among the hood's blue and the
// shaft's brown, stands clear of the hood, where a blade that swept in towards the head hid behind it and left a stick.
TEST_F(Render, TheFamiliarsPortraitShowsTheBladeOfItsScythe) {
    const Bitmap portrait = ModelPortrait("ScytheFamiliar", PortraitFraming::Whole, 48)->ReadBack().value();
    int steel = 0;
    for (const auto pixel : portrait.Pixels) {
        const int low = std::min({pixel.x, pixel.y, pixel.z}), high = std::max({pixel.x, pixel.y, pixel.z});
        // Steel is opaque, fairly light and nearly grey: (180, 190, 210) counts with a low of 180
        // and a spread of 30, while (60, 80, 200) fails on both.
        steel += pixel.w > 200 && low > 110 && high - low < 70 ? 1 : 0;
    }
    // The old blade showed 17 such pixels, a sliver past the hood; the blade that stands clear, 72.
    EXPECT_GE(steel, 40);
}

TEST_F(Render, AFullBattlefieldTakesFewDrawCalls) {
    SpawnCrowd(590);
    Step(12);
    WorldPicture seen;
    Camera::Main()->Film(seen, {540, 960});
    size_t figures = 0;
    // Only rigged models count as figures, so other models in the picture cannot make up for a
    // missing one. Seeing all 590 keeps the draw limit from being met by leaving some out.
    for (const auto& batch : seen.Models) figures += batch.Kind->IsRigged() ? batch.Instances.size() : 0;
    EXPECT_EQ(figures, 590u);

    Gpu::SaveScreenshot(testing::TempDir() + "tarnwick-crowd.png", {540, 960});
    // Read after the screenshot, whose rendering supplies the count. Thirty calls for 590 figures
    // is possible only if many share a call.
    EXPECT_LE(Gpu::FrameCounters().DrawCalls, 30);
}

}  // namespace
}  // namespace Quorvel
