/*
 * Checks the helpers around scenes: the factory that copies and destroys objects, the scene
 * loader, the parameter table passed between scenes, text formatting and screenshots. The fixture
 * registers the factory and loader with the bridge and coroutine manager, and keeps the factory as
 * its concrete type to reach its containers and queue. Templates stand in for scene content, and
 * work that is deferred or asynchronous finishes only when a test calls Step. The parameter and
 * text tests need no scene and run without the fixture. Static settings changed by a test are put
 * back at its end.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/scenes/EngineSceneLoader.h"
#include "engine/scenes/GameObjectFactory.h"
#include "engine/scenes/SceneHelpers.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "framework/texts/TextBuilder.h"
#include "platform/device/Device.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel {
namespace {

class SceneHelpers : public EngineFixture {
protected:
    SceneHelpers() {
        const auto context = Make<ApplicationContext>();
        context->RegisterSingleton<IEngineBridge>(MonoSingletonActivator::InstanceActivator<EngineBridge>);
        context->RegisterSingleton<ICoroutineManager, CoroutineManager>();
        context->RegisterSingleton<IGameObjectFactory>(MonoSingletonActivator::InstanceActivator<GameObjectFactory>);
        context->RegisterSingleton<IEngineSceneLoader, EngineSceneLoader>();
        InstanceProvider::SetLocator(context->Locator());
        factory = As<GameObjectFactory>(InstanceProvider::Get<IGameObjectFactory>());
    }

    Ref<GameObjectFactory> factory;
};

TEST_F(SceneHelpers, CopiesWithoutAParentWaitHiddenUnderTheirContainer) {
    AddTemplates("Crate: {}");
    const auto original = Assets::Load<SceneObject>("Crate");
    const auto copy = factory->InstantiateGameObject(original, nullptr);
    EXPECT_EQ(copy->GetTransform()->GetParent()->GetSceneObject(), factory->Container().Get());
    // The container is inactive, so the copy is hidden through its parent.
    EXPECT_FALSE(copy->IsActiveInHierarchy());
    const auto widget = factory->InstantiateGameObjectRT(original, nullptr, Vector3{2, 2, 2});
    // The RT variant uses a separate container with a RectTransform, and applies the given scale
    // to the copy.
    EXPECT_EQ(widget->GetTransform()->GetParent()->GetSceneObject(), factory->RectContainer().Get());
    EXPECT_TRUE(factory->RectContainer()->GetComponent<RectTransform>());
    EXPECT_EQ(widget->GetTransform()->GetLocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(factory->GetSceneObject()->GetScene(), Scene::GetLasting());

    const auto cube = factory->CreatePrimitiveGameObject(PrimitiveType::Cube);
    EXPECT_EQ(cube->GetName(), "Cube");
    EXPECT_TRUE(cube->GetComponent<ModelRenderer>()->Model);
}

TEST_F(SceneHelpers, DeferredDestructionTakesOneObjectAFrameAndIgnoresRepeats) {
    const auto a = SceneObject::Create("a");
    const auto b = SceneObject::Create("b");
    const auto c = SceneObject::Create("c");
    // The first request starts the routine, which takes a at once. Then b and c are queued, while
    // the repeats of b and the null are dropped, leaving two.
    factory->TryDestroyGameObject(a, false);
    factory->TryDestroyGameObject(b, false);
    factory->TryDestroyGameObject(b, false);
    factory->TryDestroyGameObject(b, true);
    factory->TryDestroyGameObject(c, false);
    factory->TryDestroyGameObject(nullptr, true);
    EXPECT_EQ(factory->QueuedCount(), 2u) << "The first went when the routine started.";
    EXPECT_TRUE(b) << "Queued, so an immediate request changes nothing.";
    // Asked between frames: the second goes at the end of the coming frame, then one each frame.
    Step();
    EXPECT_FALSE(a);
    // One step takes b from the queue but leaves c, which goes with the next.
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    Step();
    EXPECT_FALSE(c);

    const auto now = SceneObject::Create("now");
    // An object that isn't queued skips the queue when asked for immediately, and is gone after
    // one step.
    factory->TryDestroyGameObject(now, true);
    Step();
    EXPECT_FALSE(now);
}

TEST_F(SceneHelpers, TheLoaderTellsItsCallerOfEverySceneButTheOldOne) {
    AddTemplates("Menu:\n  /Title:\nArena:\n  /Ground:\nLoading:\n  /Bar:\n");
    // The position in this list is the build index used below: index 2 is Loading.
    EngineSceneLoader::SetBuildScenes({"Menu", "Arena", "Loading", "Arena"});
    const auto loader = InstanceProvider::Get<IEngineSceneLoader>();
    int told = 0;
    std::vector<std::string> seen;
    // This listener hears of each scene that arrives, the old one included, whereas the callback
    // in the request leaves that one out.
    loader->Setup([&](const Ref<Scene>& scene, Assets::SceneLoad) { seen.push_back(scene->GetName()); }, nullptr,
                  false);
    loader->Load(
        Make<EngineSceneData>(true, false, "Menu", -1, "Loading", Assets::SceneLoad::Replace, [&] { ++told; }));
    EXPECT_EQ(told, 1);
    // An index of 0 or more wins over the name, so "ignored" is never looked up. With -1, as in
    // the other requests, the name decides.
    loader->Load(
        Make<EngineSceneData>(true, false, "ignored", 2, "Loading", Assets::SceneLoad::Additive, [&] { ++told; }));
    EXPECT_EQ(told, 1) << "Index 2 is the old scene, which is not reported.";
    EXPECT_EQ(As<EngineSceneLoader>(loader)->LoadingScene()->GetName(), "Loading");

    loader->Load(Make<EngineSceneData>(true, true, "Arena", -1, "", Assets::SceneLoad::Replace, [&] { ++told; }));
    EXPECT_EQ(told, 1) << "An asynchronous load arrives later.";
    // The asynchronous load needs frames to arrive; until then neither the callback nor the
    // listener has heard of Arena.
    Step(2);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu", "Loading", "Arena"}));
    EXPECT_EQ(Scene::GetActive()->GetName(), "Arena");
}

TEST_F(SceneHelpers, ALoadRoutineLoadsAsynchronouslyWhateverTheRequestSays) {
    AddTemplates("Shop:\n  /Counter:\n");
    const auto loader = InstanceProvider::Get<IEngineSceneLoader>();
    int told = 0;
    // The second argument asks for a synchronous load, yet the scene is still missing after the
    // first Advance and appears only with the Step.
    auto routine = loader->LoadCoroutine(
        Make<EngineSceneData>(true, false, "Shop", -1, "", Assets::SceneLoad::Additive, [&] { ++told; }));
    EXPECT_TRUE(routine.Advance());
    EXPECT_FALSE(Scene::Find("Shop"));
    Step();
    EXPECT_TRUE(Scene::Find("Shop"));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(routine.Advance());
}

TEST(TransitionParameters, GetterTableOfStoredKinds) {
    TransitionParams table;
    table.Set("flag", true).Set("five", int32_t{5}).Set("wide", int64_t{1} << 40).Set("text", std::string(" TRUE "));
    table.Set("number", std::string("-12")).Set("yes", std::string("yes"));
    // A key can be set once. The refused value leaves the first in place, as the next check shows.
    EXPECT_THROW(table.Set("flag", false), ArgumentException);
    EXPECT_TRUE(table.GetBool("flag", false));
    EXPECT_TRUE(table.GetBool("five", false));
    // Text is read without regard to case or surrounding blanks, so " TRUE " is true.
    EXPECT_TRUE(table.GetBool("text", false));
    EXPECT_FALSE(table.GetBool("wide", false));
    EXPECT_TRUE(table.GetBool("absent", true));
    // The default stands in for an absent key, not for text that can't be read: that throws.
    EXPECT_THROW(table.GetBool("yes", false), FormatException);
    EXPECT_EQ(table.GetInt("flag", 0), 1);
    // 2^40 doesn't fit in 32 bits, so GetInt gives the default 7 instead of a cut value; GetLong
    // returns it whole.
    EXPECT_EQ(table.GetInt("wide", 7), 7);
    EXPECT_EQ(table.GetLong("wide", 7), int64_t{1} << 40);
    EXPECT_EQ(table.GetInt("number", 0), -12);
    EXPECT_THROW(table.GetInt("yes", 0), FormatException);
    EXPECT_EQ(table.Get<int32_t>("five"), 5);
    EXPECT_EQ(table.Get<int32_t>("absent", 9), 9);
    // The typed getter converts nothing: a stored int32_t can't be had as a string.
    EXPECT_THROW(table.Get<std::string>("five"), InvalidCastException);
}

TEST(EngineTexts, ColoursBracesAndTimes) {
    EXPECT_EQ(EngineText::Color("[QV]", "green"), "<color=green>[QV]</color>");
    EXPECT_EQ(EngineText::Color("x", "red", true), "<color=red><b>x</b></color>");
    // Empty text gets no tags at all, not an empty pair.
    EXPECT_EQ(EngineText::Color("", "red"), "");
    TextBuilder builder;
    EngineText::AppendAndReplaceBrackets(builder, "a{b}\n", false, true);
    EngineText::AppendAndReplaceBracketsAndNewlines(builder, "c\r\n{");
    // The first call doubles the braces and keeps its newline. The second turns \r and \n into a
    // space each, so "\r\n" becomes two.
    EXPECT_EQ(builder.ToString(), "a{{b}}\nc  {{");
    // Braces of both kinds in turn, and the newlines among them: each is found where it stands.
    TextBuilder mixed;
    EngineText::AppendAndReplaceBrackets(mixed, "}{a}}{\nb{", false, true);
    EngineText::AppendAndReplaceBracketsAndNewlines(mixed, "\n}{\r{a\n}}");
    EXPECT_EQ(mixed.ToString(), "}}{{a}}}}{{\nb{{ }}{{ {{a }}}}");
    EXPECT_TRUE(EngineText::ContainsNewline("a\rb"));
    EXPECT_FALSE(EngineText::ContainsNewline("ab"));
    // Fixes the local offset so that the hour doesn't depend on the machine's time zone. It is
    // static, so it is taken back below.
    DateTime::OverrideLocalOffset(TimeSpan::Zero);
    EXPECT_EQ(EngineText::Format(DateTime(2026, 1, 2, 14, 3, 9, DateTimeKind::Utc).AddMilliseconds(500)),
              "14:03:09.0500");
    DateTime::OverrideLocalOffset(std::nullopt);
}

TEST_F(SceneHelpers, AScreenshotGoesToTheDataFolderByDefault) {
    const auto shooter = NewComponent<ScreenshotManager>();
    std::vector<std::string> written;
    // Records the path in place of a real capture, so no image is written.
    SetScreenCapture([&](const std::string& path) {
        written.push_back(path);
        return true;
    });
    shooter->makeScreenshot = true;
    Step();
    EXPECT_EQ(written, (std::vector{Device::DataFolder() + "/screenshot.png"}));
    // The folder's trailing slash isn't doubled, and the suffix goes between the name and the
    // extension.
    EXPECT_EQ(shooter->BuildPath("shot", "/tmp/", true, "-1"), "/tmp/shot-1.png");
    EXPECT_THAT(shooter->BuildPath("", "", true, ""), testing::MatchesRegex(".*/screenshot[0-9.]+\\.png"));
    // The callback refers to a local vector, so it must be removed before the test returns.
    SetScreenCapture(nullptr);
}

}  // namespace
}  // namespace Quorvel
