#include "ToolkitTest.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Traversal.h"

namespace Quorvel {
namespace {

using Drawing = ToolkitTest;

TEST_F(Drawing, PixelsShowOrderClippingFillsAndEffects) {
    Content::AddFile("sprites/test.yaml", R"(
Block: {OutlineWidth: 0, Layers: [{Box: [0, 0, 100, 100], Fill: "#F00"}]}
Sliced: {OutlineWidth: 0, Border: 20, Layers: [{Box: [0, 0, 100, 100], Fill: "#F00"}, {Box: [20, 20, 60, 60], Fill: "#00F"}]}
)");
    ShowYaml(R"(
View:
  /Cell*8: {anchor: BottomLeft, size: 200, at: [0, 0]}
  /Cell1: {Image: Block, /Over: {size: 100, Image: {Sprite: Solid, Color: "#0F0"}, /Top: {size: 20, Image: Block}}}
  /Cell2: {at: [0, 200], /Cut: {size: 100, Mask: {}, /Large: {size: 200, rotation: 45, Image: Solid}}}
  /Cell3: {at: [0, 400], Image: {Sprite: Block, Fill: Clockwise, FillAmount: 0.75}}
  /Cell4: {at: [0, 600], Image: {Sprite: Block, Fill: Left, FillAmount: 0.5}}
  /Cell5: {at: [0, 800], Image: {Sprite: Block, Material: Grey}}
  /Cell6: {at: [0, 1000], Image: {Sprite: Block, Material: {Effect: Flash}}, CanvasGroup: 0.5}
  /Cell7: {at: [0, 1200], Image: Sliced}
  /Cell8: {at: [0, 1400], Image: {Sprite: Block_Stroke, Color: "#0F0"}}
)");
    const struct {
        const char* What;
        int X, Y;
        std::array<int, 3> Rgb;
    } cases[] = {
        {"below", 20, 20, {255, 0, 0}},
        {"between", 70, 70, {0, 255, 0}},
        {"on top", 100, 100, {255, 0, 0}},
        {"inside the mask", 140, 300, {255, 255, 255}},
        {"outside the mask", 160, 300, {}},
        {"swept", 50, 450, {255, 0, 0}},
        {"not yet swept", 50, 550, {}},
        {"filled", 150, 700, {255, 0, 0}},
        {"unfilled", 50, 700, {}},
        {"grey", 100, 900, {76, 76, 76}},
        {"faded flash", 100, 1100, {128, 128, 128}},
        {"border", 10, 1300, {255, 0, 0}},
        {"stretched middle", 30, 1300, {0, 0, 255}},
        {"stroke", 202, 1500, {0, 255, 0}},
    };
    const Bitmap picture = Capture();
    for (const auto& [what, x, y, rgb] : cases) {
        for (const int channel : {0, 1, 2}) EXPECT_NEAR(picture.At(x / 2, y / 2)[channel], rgb[channel], 3) << what;
    }
}

// A shadow in a gradient takes the gradient's colour at each corner's height across the graphic, raised by its rise,
// so that a band in the middle of a gradient of three colours is in its middle one, and a band raised by half the
// height takes the gradient's start; a plain shadow keeps its one colour.
TEST_F(Drawing, AShadowInAGradientTakesItsColourAtEachCornersHeightAndAPlainOneIsFlat) {
    Content::AddFile("sprites/test.yaml", R"(
Block: {OutlineWidth: 0, Layers: [{Box: [0, 0, 100, 100], Fill: "#FFF"}]}
)");
    ShowYaml(R"(
View:
  /Graded: {anchor: BottomLeft, size: 200, at: [0, 0], Image: Block,
            ShadowEffect: {Distance: [200, 0], Gradient: ["#F00", "#00F"]}}
  /Raised: {anchor: BottomLeft, size: 200, at: [0, 400], Image: Block,
            ShadowEffect: {Distance: [200, 0], GradientRise: -100, Gradient: ["#F00", "#00F"]}}
  /Plain: {anchor: BottomLeft, size: 200, at: [0, 600], Image: Block, ShadowEffect: {Distance: [200, 0], EffectColor: "#0F0"}}
)");
    const struct {
        const char* What;
        int X, Y;
        std::array<int, 3> Rgb;
    } cases[] = {
        {"the graphic", 100, 100, {255, 255, 255}},
        {"the shadow's top", 300, 196, {0, 0, 255}},
        {"the shadow's middle", 300, 100, {128, 0, 128}},
        {"the shadow's bottom", 300, 4, {255, 0, 0}},
        {"a raised shadow's middle, between the gradient's start and middle", 300, 500, {191, 0, 64}},
        {"a plain shadow's top", 300, 796, {0, 255, 0}},
        {"a plain shadow's bottom", 300, 604, {0, 255, 0}},
    };
    const Bitmap picture = Capture();
    for (const auto& [what, x, y, rgb] : cases) {
        for (const int channel : {0, 1, 2}) EXPECT_NEAR(picture.At(x / 2, y / 2)[channel], rgb[channel], 12) << what;
    }
}

// A text's letters stand in the middle of its graphic: the shadow of each takes the gradient where the letter's own
// corners are, the middle colour of three, not a blend of the graphic's top and bottom colours.
TEST_F(Drawing, AShadowInAGradientTakesItsColoursAtTheLettersOwnCorners) {
    ShowYaml(R"(
View:
  /Words: {anchor: BottomLeft, size: [200, 600], at: [0, 0], Label: {text: "HH", size: 80, align: Center},
           ShadowEffect: {Distance: [200, 0], Gradient: ["#F00", "#0F0", "#00F"]}}
)");
    const Bitmap picture = Capture();
    int green = 0, other = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 100; x < 200; ++x) {
            const auto pixel = picture.At(x, y);
            if (pixel.g > 200 && pixel.r < 60 && pixel.b < 60) ++green;
            if (pixel.r > 100 || pixel.b > 100) ++other;
        }
    }
    EXPECT_GT(green, 50) << "the letters' shadow in the gradient's middle colour";
    EXPECT_EQ(other, 0);
}

TEST_F(Drawing, ACanvasInTheWorldIsSeenThroughTheCamera) {
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->OrthographicSize = 4.8f;
    const auto sign = ShowYaml("Sign: {size: 100, Canvas: {InWorld: true}, Image: Solid}");
    sign->GetTransform()->SetParent(nullptr);
    sign->GetTransform()->SetLocalScale(Vector3::One * 0.01f);
    sign->GetTransform()->SetPosition({1, 2, 10});

    const Bitmap picture = Capture();
    EXPECT_EQ(picture.At(415, 725).x, 255);
    EXPECT_LT(picture.At(425, 725).x, 100);
}

// A rectangle that moves often has its parts' places worked out on each walk: they must be those that the parts' own
// world values give, bit for bit, after every move, whether or not something read those values in between.
TEST_F(Drawing, PartsOfARectangleThatMovesOftenAreSeenWhereTheyAre) {
    Content::AddFile("sprites/test.yaml",
                     "Block: {OutlineWidth: 0, Layers: [{Box: [0, 0, 100, 100], Fill: \"#F00\"}]}");
    ShowYaml(R"(
View:
  /Bar: {anchor: BottomLeft, size: [80, 20], at: [100, 100]}
  /Bar/Track: {margin: 3, rotation: 30, scale: [1.5, 0.5, 1], /Fill: {anchor: Left, size: [30, 10], Image: Block}}
)");
    const Ref<RectTransform> bar = Find("Bar");
    bar->SetMovesOften(true);
    const Ref<RectTransform> parts[] = {bar, Find("Track"), Find("Fill")};

    const struct {
        Vector2 At;
        bool ReadsParts;
    } moves[] = {{{100, 100}, false}, {{340, 610}, false}, {{341.5f, 610.25f}, true}, {{20, 1500}, false}};
    for (const auto& [at, readsParts] : moves) {
        bar->SetAnchoredPosition(at);
        std::map<const RectTransform*, Affine> seen;
        TraverseInterface(TraversalFor::Touching, [&](RectTransform& rect, const Appearance& appearance) {
            seen[&rect] = appearance.ToScreen;
            return true;
        });
        for (const Ref<RectTransform>& part : parts) {
            const Affine& world = part->GetLocalToWorld();
            for (const auto& [axis, expected] : {std::pair(seen[part.Get()].AxisX, world.AxisX),
                                                 {seen[part.Get()].AxisY, world.AxisY},
                                                 {seen[part.Get()].Origin, world.Origin}}) {
                EXPECT_EQ(axis, expected) << part->GetName() << " at " << at.x << ", " << at.y;
            }
        }
        // Read values stay kept, and the next move must still be seen in them.
        if (!readsParts) bar->GetLocalToWorld();
    }

    bar->SetAnchoredPosition({300, 300});
    const Bitmap picture = Capture();
    const Ref<RectTransform> fill = Find("Fill");
    const Vector3 middle = fill->TransformPoint(Vector3::FromXY(fill->GetRect().Center()));
    EXPECT_EQ(picture.At(int(middle.x), int(middle.y)).x, 255);
    EXPECT_EQ(picture.At(int(middle.x) + 40, int(middle.y)).x, 0);
}

}  // namespace
}  // namespace Quorvel
