/*
 * Checks how objects in a separate scene are filmed into a texture and shown as a picture in the
 * interface. A context is loaded from a scene, hands out renderers by key, and takes or returns
 * the active scene as it is shown or hidden. A picture component then points a renderer's camera
 * at its own texture, either continuously or for one snapshot, and may read the pixels back to
 * decide which taps count. The tests follow that path from loading to the pixel copy.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Scene.h"
#include "platform/toolkit/Image.h"
#include "platform/tween/Module.h"
#include "runtime/TypeInfo.h"
#include "screens/town/ObjectRenderContext.h"
#include "screens/town/UIObjectRenderComponent.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

class ObjectRendering : public InterfaceTest {
protected:
    ObjectRendering() {
        RegisterTweens();
        RegisterTypes<ObjectRenderer, ObjectRenderContext, UIObjectRenderComponent>();
        // Each camera starts inactive, so a test can see when a showing turns it on. It stands at
        // z 4, turned by 180 degrees to face the stone, over a background of zero alpha that
        // leaves the sky transparent to taps. The key Lost has no renderer on purpose, to stand
        // for an entry that was left unfilled.
        AddTemplates(R"(
_Filmed:
  Transform: {}
  ObjectRenderer: {Camera: Eye, ObjectRoot: Root}
  /Eye: {active: false, at: [0, .6, 4], rotation: [0, 180, 0], Camera: {FieldOfView: 20, Background: "#0000"}}
  /Root: {/Stone: {ModelRenderer: Gravestone}}
Yard:
  /All:
    ObjectRenderContext: {parent: ., Renderers: [{Key: A, Renderer: A}, {Key: B, Renderer: B}, {Key: C, Renderer: C},
                                                 {Key: D, Renderer: D}, {Key: Lost}]}
    /Light: {Lighting: {}}
    /A(_Filmed): {}
    /B(_Filmed): {}
    /C(_Filmed): {}
    /D(_Filmed): {}
Empty:
  /Nothing: {Transform: {}}
)");
    }

    Ref<ObjectRenderContext> Load(std::string key) {
        return Await(ObjectRenderContext::FromSceneWithOffsets(std::move(key), 100));
    }

    /// An image of 200 by 200 units at the middle of the canvas.
    Ref<UIObjectRenderComponent> Picture(bool filter) {
        // The texture is 100 by 100 while the picture is 200 by 200, so a tap has to be converted
        // from one size to the other.
        const auto view = ShowYaml(std::string(R"(
Picture:
  size: 200
  TextureImage: {}
  UIObjectRenderComponent: {Image: ., RenderTextureTemplate: {Width: 100, Height: 100}, filterRaycasts: )") +
                                   (filter ? "true" : "false") + "}\n");
        return view->GetComponent<UIObjectRenderComponent>();
    }

    /// A point of the picture's rectangle, 0..1 across it, on the screen.
    static Vector2 ScreenPoint(const UIObjectRenderComponent& picture, Vector2 share) {
        // Shares beyond 1 are allowed and land outside: 1.2 lies a fifth of the width past the
        // right edge.
        const Rect rect = As<RectTransform>(picture.GetTransform())->GetScreenRect();
        return {rect.x + rect.width * share.x, rect.y + rect.height * share.y};
    }
};

TEST_F(ObjectRendering, TheRenderersStandApartAndAreFoundByTheirKeys) {
    const auto context = Load("Yard");
    ASSERT_TRUE(context);
    EXPECT_EQ(context->Name(), "All");
    // Renderers stand 100 units apart in list order, so D, the fourth, is at 3 * 100.
    for (const auto& [key, x] : std::vector<std::pair<std::string, float>>{{"A", 0}, {"B", 100}, {"D", 300}})
        EXPECT_EQ(context->GetRenderer(key)->GetTransform()->GetPosition(), Vector3(x, 0, 0)) << key;

    // Keys are case-sensitive, and a key without a renderer counts as missing too. Both lookups
    // return null and report one error each.
    EXPECT_FALSE(context->GetRenderer("a"));
    EXPECT_FALSE(context->GetRenderer("Lost"));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "ObjectRenderContext::GetRenderer: No object renderer exists for key a in context All");
}

TEST_F(ObjectRendering, ASceneWithoutAContextGivesNoneAndStaysLoaded) {
    EXPECT_FALSE(Load("Empty"));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "ObjectRenderContext::FromSceneWithOffsets: Loaded scene Empty contains no ObjectRenderContext");
    // The failed load does not unload the scene.
    EXPECT_TRUE(Scene::Find("Empty"));
}

TEST_F(ObjectRendering, ShowingLendsTheSceneItsTurnAndHidingGivesItBack) {
    const auto before = Scene::GetActive();
    const auto context = Load("Yard");
    // Loading alone leaves the active scene as it was; only Show changes it.
    EXPECT_EQ(Scene::GetActive(), before);
    // Hiding before any Show must not upset the scene that the later Hide gives back.
    context->Hide();
    EXPECT_FALSE(context->parent->GetSceneObject()->IsActiveSelf());
    context->Show();
    EXPECT_TRUE(context->parent->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(Scene::GetActive(), context->GetSceneObject()->GetScene());
    context->Hide();
    EXPECT_EQ(Scene::GetActive(), before);

    context->Destroy();
    EXPECT_FALSE(Scene::Find("Yard"));
}

TEST_F(ObjectRendering, ASnapshotFilmsOneFrameAndTapsThenFollowItsOpaquePixels) {
    const auto context = Load("Yard");
    const auto renderer = context->GetRenderer("A");
    const auto picture = Picture(true);
    // With no copy to look at, the whole rectangle takes taps, even a corner that will turn out to
    // be sky. Points outside it are refused all the same.
    EXPECT_TRUE(picture->IsRaycastLocationValid(ScreenPoint(*picture, {0.02f, 0.98f}))) << "Before any copy";
    EXPECT_FALSE(picture->IsRaycastLocationValid(ScreenPoint(*picture, {1.2f, 0.5f})));

    picture->ShowSnapshot(renderer);
    EXPECT_TRUE(renderer->Camera->GetSceneObject()->IsActiveSelf());
    const auto texture = picture->GetRenderTexture();
    EXPECT_EQ(As<TextureImage>(picture->Image)->Texture, texture);
    // The copy arrives some frames after the request, so the test steps until it is there. By then
    // the camera is off again and has let go of the texture.
    ASSERT_TRUE(StepUntil([&] { return picture->HasCpuSnapshot(); }, 1));
    EXPECT_FALSE(renderer->Camera->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(renderer->Camera->GetTarget());

    EXPECT_TRUE(picture->IsRaycastLocationValid(ScreenPoint(*picture, {0.5f, 0.4f}))) << "On the stone";
    EXPECT_FALSE(picture->IsRaycastLocationValid(ScreenPoint(*picture, {0.02f, 0.98f}))) << "The sky above it";
    EXPECT_FALSE(picture->IsRaycastLocationValid(ScreenPoint(*picture, {1.2f, 0.5f})));

    // A second showing films into the same texture.
    picture->Show(renderer);
    EXPECT_EQ(picture->GetRenderTexture(), texture);
    EXPECT_EQ(renderer->Camera->GetTarget(), texture);
}

TEST_F(ObjectRendering, WithoutTheFilterEveryTapIsAHitAndNothingIsReadBack) {
    const auto context = Load("Yard");
    const auto picture = Picture(false);
    picture->ShowSnapshot(context->GetRenderer("B"));
    Step(3);
    EXPECT_FALSE(picture->HasCpuSnapshot());
    // The same corner is refused as sky when the filter is on.
    EXPECT_TRUE(picture->IsRaycastLocationValid(ScreenPoint(*picture, {0.02f, 0.98f})));
}

TEST_F(ObjectRendering, ACopyTooSmallToScaleIsStillOnePixel) {
    const auto context = Load("Yard");
    const auto picture = Picture(false);
    // 100 * 0.001 is a tenth of a pixel per side, which would leave a texture of no size without a
    // lower bound of 1.
    picture->cpuTextureDownscaleRatio = 0.001f;
    picture->ShowSnapshot(context->GetRenderer("C"));
    Step(2);
    // The copy is requested by hand because the filter is off, and after two steps so that the
    // snapshot has been filmed.
    const auto copy = Await(picture->CopySnapshotToCpuAsync());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Size, glm::ivec2(1, 1));
}

}  // namespace
}  // namespace Tarnwick
