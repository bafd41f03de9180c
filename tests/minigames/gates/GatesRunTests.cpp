#include <chrono>
#include <thread>

#include "engine/behaviour/SingletonMono.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/scenes/GameObjectFactory.h"
#include "engine/threading/Dispatcher.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/threading/Scheduler.h"
#include "framework/threading/WorkerFactory.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/settings/shared/MinigameUserData.h"
#include "minigames/gates/GatesGameEnd.h"
#include "minigames/gates/GatesHost.h"
#include "minigames/gates/GatesSwarm.h"
#include "minigames/gates/GatesTriggers.h"
#include "minigames/gates/GatesViews.h"
#include "platform/assets/ContentNode.h"
#include "platform/physics/Module.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Module.h"
#include "platform/render/model/ModelShape.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "platform/toolkit/Traversal.h"
#include "platform/tween/Module.h"
#include "support/framework/FrameworkTest.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick::Gates {
namespace {

using Quorvel::Engine::AssetData;
using Quorvel::Engine::AssetGroup;
using Quorvel::Engine::AssetGroupManager;
using Quorvel::Engine::EventHandler;
using Quorvel::Engine::IEventHandler;
using Quorvel::Engine::IPoolManager;
using Quorvel::Engine::IPoolObjectContainer;
using Quorvel::Engine::PoolEntry;
using Quorvel::Engine::PoolEntryCollection;
using Quorvel::Engine::PoolManager;
using Quorvel::Engine::PoolObjectContainer;

/// Whether a logged line's header is exactly this "Class::Member", before its message or its error's own header.
bool LoggedUnder(const std::string& line, std::string_view header) {
    if (!line.starts_with(header) || line.size() == header.size()) return false;
    const char next = line[header.size()];
    return next == ':' || next == '-';
}

/// The engine services of a run, one stage in its data, and the run's systems registered as a host would.
class GatesRun : public SceneFixture {
protected:
    GatesRun() {
        ResetFramework();
        RuntimeDispatcher::Forget();
        RegisterPhysics();
        RegisterTweens();
        RegisterGatesMinigame();
        application = Make<TestApplication>([](ApplicationContext& context) {
            context.RegisterSingleton<IDispatcher, Quorvel::Dispatcher>();
            context.RegisterSingleton<IEngineBridge>(MonoSingletonActivator::InstanceActivator<EngineBridge>);
            context.RegisterSingleton<ICoroutineManager, CoroutineManager>();
            context.RegisterSingleton<IGameObjectFactory>(MonoSingletonActivator::InstanceActivator<GameObjectFactory>);
            context.RegisterSingleton<IPoolObjectContainer>(
                MonoSingletonActivator::InstanceActivator<PoolObjectContainer>);
            context.RegisterSingleton<IPoolManager, PoolManager>();
            context.RegisterSingleton<IEventHandler, EventHandler>(&GatesApplication::OnCreateEventHandlerInstance);
            context.RegisterSingleton<ISystemProvider, SystemProvider>();
            context.RegisterSingleton<IAssetManager, AssetManager>(&GatesApplication::OnCreateAssetManagerInstance);
            context.RegisterSingleton<IAssetGroupManager>(MonoSingletonActivator::InstanceActivator<AssetGroupManager>);
        });
        ApplicationManager::Load({}, Ref<IApplication>(application), std::string("Test"));
        InstanceProvider::Get<IDispatcher>();
    }
    ~GatesRun() override {
        if (const auto provider = Systems()) provider->UnregisterAll();
        WorkerFactory::Destroy();
        ApplicationManager::Reset();
        ResetFramework();
        RuntimeDispatcher::Forget();
    }

    /// Registers the stage and the plain systems.
    Ref<DataSystem> Start(const Ref<StageModel>& stage) {
        const auto data = Make<DataSystem>();
        data->Register(Ref<Object>(Make<PlayerDataModel>()));
        data->Register(Ref<Object>(stage));
        RegisterPlainSystems(*Systems(), data);
        return data;
    }

    static Ref<PathSegmentModel> Segment(std::string key, float size,
                                         std::vector<Ref<SegmentActionModel>> actions = {}) {
        const auto segment = Make<PathSegmentModel>();
        segment->Key = std::move(key);
        segment->Size = size;
        segment->Actions = std::move(actions);
        return segment;
    }
    static Ref<SegmentActionModel> Action(SegmentOperation operation, int32_t value) {
        const auto action = Make<SegmentActionModel>();
        action->Operation = operation;
        action->Value = value;
        return action;
    }
    static void Pools(std::vector<std::string> keys) {
        const auto collection = Make<PoolEntryCollection>();
        collection->key = "test";
        for (const auto& key : keys)
            collection->entries.push_back(PoolEntry().Init(key, Assets::Load<SceneObject>(key), false, 0, "", false));
        InstanceProvider::Get<IPoolManager>()->Load(collection);
    }
    static Ref<GatesGameEventListener> Listener() {
        return As<GatesGameEventListener>(InstanceProvider::Get<IEventHandler>()->Get<GatesGameEvent>());
    }
    /// Lets the frames run, and between them the event jobs that fell due.
    void Run(float seconds) {
        for (int step = 0; step < static_cast<int>(seconds * FrameTime::StepsPerSecond); ++step) {
            ThreadPool::Drain();
            Step();
        }
    }
    /// How often a key was handled.
    Ref<TestApplication> application;

    static int Handled(std::string_view key) {
        int count = 0;
        for (const auto& event : Listener()->GetHistory()) count += event->Key() == key ? 1 : 0;
        return count;
    }
};

TEST_F(GatesRun, APathLaysItsSegmentsEndToEndAndARecycledOneStaysBehindTheLast) {
    AddTemplates("SegA: {PathSegmentView: {}}\nSegB: {PathSegmentView: {}}\nSegC: {PathSegmentView: {}}\n");
    Pools({"SegA", "SegB", "SegC"});
    const auto stage = Make<StageModel>();
    stage->Movement = 10;
    stage->Segments = {Segment("SegA", 10), Segment("SegB", 20), Segment("SegC", 15)};
    Start(stage);
    const auto object = SceneObject::Create("Path");
    const auto path = object->AddComponent<PathSystem>();
    ASSERT_EQ(System<IPathSystem>(), path);
    GatesGameEvent::Raise(GatesGameEventKey::CREATE_PATH, false);
    Run(0.2f);
    ASSERT_EQ(path->Segments().size(), 3u);
    const auto z = [&](size_t index) { return path->Segments()[index]->ViewObject()->GetTransform()->GetPosition().z; };
    EXPECT_FLOAT_EQ(z(0), -15);
    EXPECT_FLOAT_EQ(z(1), -5);
    EXPECT_FLOAT_EQ(z(2), 15);

    // Scrolled by 20: the first passes -35 and goes behind the last, which is 15 long. Placed by its own size, 10, it
    // would come back 5 units inside the last one.
    path->Scroll(2.0f);
    ASSERT_EQ(path->Segments().size(), 3u);
    EXPECT_EQ(path->Segments()[2]->Key(), "SegA");
    EXPECT_TRUE(path->Segments()[2]->ViewObject()->IsActiveSelf()) << "With no finish it comes round for another lap.";
    EXPECT_FLOAT_EQ(z(1), -5);
    EXPECT_FLOAT_EQ(z(2), z(1) + 15);
}

// The finish never comes round, and the run ends on it: a segment that passes the border while the finish is in the
// line comes back behind it empty and hidden.
TEST_F(GatesRun, BehindTheFinishASegmentComesRoundEmptyAndHidden) {
    AddTemplates("SegA: {PathSegmentView: {}}\nFin: {GameEndSegmentView: {}}\n");
    Pools({"SegA", "Fin"});
    const auto stage = Make<StageModel>();
    stage->Movement = 10;
    stage->Segments = {Segment("SegA", 10), Segment("Fin", 15)};
    Start(stage);
    const auto path = SceneObject::Create("Path")->AddComponent<PathSystem>();
    GatesGameEvent::Raise(GatesGameEventKey::CREATE_PATH, false);
    Run(0.2f);
    ASSERT_EQ(path->Segments().size(), 2u);
    const auto first = path->Segments()[0]->ViewObject();
    path->Scroll(2.0f);
    EXPECT_EQ(path->Segments().back()->ViewObject(), first);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_TRUE(path->Segments()[0]->ViewObject()->IsActiveSelf()) << "The finish stays.";
}

TEST_F(GatesRun, ALoneSegmentScrollsOnWithNothingToGoBehind) {
    AddTemplates("SegA: {PathSegmentView: {}}\n");
    Pools({"SegA"});
    const auto stage = Make<StageModel>();
    stage->Movement = 10;
    stage->Segments = {Segment("SegA", 0)};
    Start(stage);
    const auto lone = SceneObject::Create("Lone")->AddComponent<PathSystem>();
    GatesGameEvent::Raise(GatesGameEventKey::CREATE_PATH, false);
    Run(0.2f);
    ASSERT_EQ(lone->Segments().size(), 1u);
    lone->Scroll(5.0f);
    EXPECT_LE(lone->Segments()[0]->ViewObject()->GetTransform()->GetPosition().z, PathSystem::BOTTOM_BORDER);
}

// A loadable view finds its asset in its group and loads it in each of its three ways, reporting the asset and success
// to both callbacks and hiding its loading object at the end; a key whose asset is not there reports a failure.
TEST_F(GatesRun, ALoadableViewLoadsItsGroupsAssetInEachWayAndReportsAMissingOne) {
    RegisterRender();
    const auto group = Make<AssetGroup>();
    group->groupKey = "Looks";
    const std::string loader(TypeOf<AddressablesLoader>().Name());
    group->datas = {Make<AssetData>("Step", "Gates_StepA", "", loader, true, ""),
                    Make<AssetData>("Gone", "NoSuchLook", "", loader, true, "")};
    InstanceProvider::Get<IAssetGroupManager>()->AddGroup(group);
    const auto view = Spawn("Loadable: {LoadableAsset: {assetGroupKey: Looks, loadingObject: Spinner}, /Spinner: {}}\n")
                          ->GetComponent<LoadableAsset>();
    ASSERT_TRUE(view && view->loadingObject);
    for (const std::string key : {"Step", "Gone"}) {
        view->SetActiveLoadingObject(true);
        const bool there = key == "Step";
        std::vector<std::pair<bool, bool>> reports;
        const auto loaded = [&reports](bool success, Ref<Object> asset) { reports.emplace_back(success, bool(asset)); };
        const auto finished = [&reports](bool success) { reports.emplace_back(success, success); };
        view->LoadAsset(key, AssetType::Of<Material>(), loaded, finished);
        view->LoadAssetAsync(key, AssetType::Of<Material>(), loaded, finished).Forget();
        InstanceProvider::Get<ICoroutineManager>()->StartCoroutine(
            view->LoadAssetCoroutine(key, AssetType::Of<Material>(), loaded, finished));
        Run(0.2f);
        ASSERT_EQ(reports.size(), 6u) << key;
        for (const auto& [success, asset] : reports) {
            EXPECT_EQ(success, there) << key;
            EXPECT_EQ(asset, there) << key;
        }
        EXPECT_FALSE(view->loadingObject->IsActiveSelf()) << key;
    }
}

/// An enemy that remembers being destroyed.
struct CountedEnemy final : IEnemyView {
    void UpdateView(const Ref<Transform>&, Vector3) override {}
    void DestroyView() override { destroyed = true; }
    Ref<SceneObject> ViewObject() const override { return nullptr; }
    int32_t ID() const override { return 1; }
    void ClearView() override {}
    bool destroyed = false;
};

TEST_F(GatesRun, EnemyLossesTakeTheCountedOnlyEnemiesFirstSoThatNoneOutlivesItsBattle) {
    EnemySystem enemies;
    std::vector<Ref<CountedEnemy>> views;
    for (int i = 0; i < 61; ++i) {
        views.push_back(Make<CountedEnemy>());
        enemies.Add(7, views.back());
    }
    for (int i = 0; i < 39; ++i) enemies.AddVirtual(7);
    ASSERT_EQ(enemies.Count(7), 100);

    // Losses come a few at a time, never all 39 counted-only enemies at once.
    enemies.RemoveEnemies(7, 3);
    EXPECT_EQ(enemies.Virtual(7), 36);
    EXPECT_EQ(enemies.Views(7), 61);
    for (int i = 0; i < 32; ++i) enemies.RemoveEnemies(7, 3);
    EXPECT_EQ(enemies.Count(7), 1) << "99 lost of 100";
    EXPECT_EQ(enemies.Virtual(7), 0);
    enemies.RemoveEnemies(7, 5);
    EXPECT_EQ(enemies.Count(7), 0);
    EXPECT_TRUE(std::ranges::all_of(views, &CountedEnemy::destroyed));
}

TEST_F(GatesRun, OnlyTheBattleOfAFinishingSegmentEndsTheRunAndItListensOnce) {
    AddTemplates(
        "Fight: {BattleSegmentView: {finishAfterBattle: true, enemySwarmSubSystem: Pack}, /Pack: {EnemySwarmSubSystem: "
        "{}}}\n");
    Start(Make<StageModel>());
    const auto segment = Assets::Instantiate("Fight");
    const auto view = segment->GetComponent<BattleSegmentView>();
    const auto pack = segment->FindInChildren<EnemySwarmSubSystem>();
    const std::vector actions{Action(SegmentOperation::Battle, 0)};
    view->CreateView("Fight", actions);
    // Recycled twice: it must not answer a won battle three times.
    view->RecycleView();
    view->RecycleView();
    const auto listener = Listener();
    int timeIsUp = 0;
    listener->Register(GatesGameEventKey::MATCH_END_TIME_IS_UP, GatesEventHandler([&timeIsUp](Ref<GatesGameEvent>) {
                           ++timeIsUp;
                           return CompletedTask();
                       }));

    const auto won = [](int32_t group) {
        const auto data = Make<EventData>();
        data->Add(std::string(GatesGameKeys::VALUE_1), group);
        GatesGameEvent::Raise(GatesGameEventKey::BATTLE_PRE_ENDS, true, data);
    };
    won(pack->ID() + 1000);
    Run(0.2f);

    EXPECT_EQ(timeIsUp, 0) << "Another segment's battle is no reason to finish.";
    won(pack->ID());
    Run(0.2f);
    EXPECT_EQ(timeIsUp, 1);
}

TEST_F(GatesRun, ABattleIsWonOnlyWithMoreMinionsAndItsLossesArePlayedOutAsCountEvents) {
    Start(Make<StageModel>());
    const auto listener = Listener();
    int lost = 0;
    std::vector<std::string> ends;
    listener->Register(GatesGameEventKey::MINION_COUNT_UPDATE, GatesEventHandler([&lost](Ref<GatesGameEvent> event) {
                           lost += event->Data()->Get<int32_t>(std::string(GatesGameKeys::VALUE_2));
                           return CompletedTask();
                       }));
    for (const auto key : {GatesGameEventKey::BATTLE_PRE_ENDS, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS}) {
        listener->Register(key, GatesEventHandler([&ends](Ref<GatesGameEvent> event) {
                               ends.push_back(event->Key());
                               return CompletedTask();
                           }));
    }
    const auto battle = System<IBattleSystem>();
    for (const auto& [minions, enemies, end] : std::vector<std::tuple<int, int, std::string_view>>{
             {20, 8, GatesGameEventKey::BATTLE_PRE_ENDS}, {8, 8, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS}}) {
        SCOPED_TRACE(minions);
        lost = 0;
        ends.clear();
        battle->Battle(3, minions, enemies);
        Run(1.2f);
        EXPECT_EQ(lost, std::min(minions, enemies));
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], end);
    }
}

TEST_F(GatesRun, AGatePassedOnceCountsOnceInALapAndAgainOnceItsSegmentIsRecycled) {
    AddTemplates(
        "Pair: {PathSegmentView: {gates: [L, R]}, /L: {at: [-3, 0, 0], GateView: {}, GateTrigger: {}, BoxCollider: "
        "{}}, "
        "/R: {at: [3, 0, 0], GateView: {}, GateTrigger: {}, BoxCollider: {}}}\nActor: {CapsuleCollider: {IsTrigger: "
        "false}}\n");
    Start(Make<StageModel>());
    const auto segment = Assets::Instantiate("Pair");
    const auto view = segment->GetComponent<PathSegmentView>();
    view->CreateView("Pair", {Action(SegmentOperation::Add, 5), Action(SegmentOperation::Mul, 2)});
    const auto listener = Listener();
    std::vector<SegmentOperation> counted;
    listener->Register(GatesGameEventKey::MINION_COUNT_UPDATE, GatesEventHandler([&counted](Ref<GatesGameEvent> event) {
                           counted.push_back(event->Data()->Get<SegmentOperation>(std::string(GatesGameKeys::VALUE_1)));
                           return CompletedTask();
                       }));
    const auto actor = Assets::Instantiate("Actor");
    actor->SetName("PlayerActor");
    const auto touch = [&](std::string_view gate) {
        actor->GetTransform()->SetPosition(segment->GetTransform()->Find(gate)->GetPosition());
        Run(0.05f);
        actor->GetTransform()->SetPosition({100, 0, 100});
        Run(0.05f);
    };
    touch("L");
    touch("R");
    Run(0.2f);
    EXPECT_EQ(counted, (std::vector{SegmentOperation::Add})) << "One gate of a segment counts in a lap.";
    view->RecycleView();
    touch("R");
    Run(0.2f);
    EXPECT_EQ(counted, (std::vector{SegmentOperation::Add, SegmentOperation::Mul}));
}

TEST_F(GatesRun, APyramidClimbsAsHighAsItsRowsReach) {
    // 10 steps: 2, 2, 3, 3, 4, 4, 5, 5 minions fill the rows to row 7; 34 reach the top step past row 8.
    for (const auto& [minions, row] :
         std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 1}, {7, 2}, {33, 7}, {34, 9}, {90, 9}})
        EXPECT_EQ(GameEndSystem::MaxRowIndex(minions, 10), row) << minions;
    EXPECT_EQ(GameEndSystem::MaxRowIndex(3, 3), 0);
    EXPECT_EQ(GameEndSystem::MaxRowIndex(4, 3), 2);
    EXPECT_EQ(GameEndSystem::MaxRowIndex(2, 2), 1);
    EXPECT_EQ(GameEndSystem::MaxRowIndex(50, 1), 0);
}

}  // namespace
}  // namespace Tarnwick::Gates

namespace Tarnwick::Gates {
namespace {

TEST_F(GatesRun, ARunWhoseSceneOrStageCannotBeLoadedReportsOneErrorAndRecordsNoStage) {
    AddTemplates("Broken: {/Manager: {tag: BrokenManager, GatesMinigameManager: {}}}\n");
    for (const auto& [scene, tag] : std::vector<std::pair<std::string, std::string>>{
             {"Nowhere", "GateRunnerManager"}, {"Broken", "NoSuchTag"}, {"Broken", "BrokenManager"}}) {
        SCOPED_TRACE(scene + " " + tag);
        const auto settings = Make<GatesMinigameSettings>();
        settings->SceneId = scene;
        settings->ManagerTag = tag;
        // A stage that the game does not ship.
        settings->StageID = "stage99";
        const auto userData = Make<GatesMinigameUserData>();
        userData->UsedStages = {"stage3"};
        const auto adapter = Make<GatesMinigameAdapter>(userData, settings, 100, false);
        std::vector<MinigameResult> results;
        adapter->Finished(
            [&](const MinigameResult& result, const Ref<IMinigameUserData>&) { results.push_back(result); });
        adapter->Load().Result();
        EXPECT_EQ(userData->UsedStages, std::vector<std::string>{"stage3"}) << "No stage was played.";
        EXPECT_TRUE(results.empty()) << "Nothing is reported before the fade.";
        adapter->Start().Result();
        adapter->Start().Result();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], (MinigameResult{MinigameOutcome::Error, 0, 0}));
        adapter->Close().Result();
        const auto errors = TakeErrors();
        ASSERT_FALSE(errors.empty());
        // The scene or its manager is missing, or the manager finds no such stage.
        EXPECT_TRUE(LoggedUnder(
            errors[0], tag == "BrokenManager" ? "GatesMinigameManager::LoadAsync" : "GatesMinigameAdapter::Load"))
            << errors[0];
    }
}

}  // namespace
}  // namespace Tarnwick::Gates

namespace Tarnwick::Gates {
namespace {

// The height paint colours every vertex of the shared model from red at height 0 to green from height 1 up, keeps
// each vertex's glow, and runs once for each tick of its switch.
TEST_F(GatesRun, TheHeightPaintColoursTheSharedModelByHeightOnce) {
    // A post from below the ground to twice the paint's height.
    const auto model = Model::Read(ContentNode::Parse(
        "Palette: {grey: '#808080'}\nBones: {Root: 0 0 0}\nParts:\n  Root: box grey at 0 .75 0 size .4 2.5 .4\n",
        "post.yaml"));
    const std::vector<ModelVertex> before = model->GetRestMesh().Vertices;
    const auto object = SceneObject::Create("Figure");
    object->AddComponent<ModelRenderer>()->Model = model;
    const auto paint = object->AddComponent<MeshColor>();
    Step();
    EXPECT_EQ(model->GetRestMesh().Vertices.front().PackedColor, before.front().PackedColor) << "Not ticked";
    paint->test = true;
    Step();
    EXPECT_FALSE(paint->test);
    const auto& after = model->GetRestMesh().Vertices;
    ASSERT_EQ(after.size(), before.size());
    bool low = false;
    bool high = false;
    for (size_t i = 0; i < after.size(); ++i) {
        const float t = std::clamp(after[i].Position.y, 0.f, 1.f);
        low |= t == 0;
        high |= t == 1;
        EXPECT_EQ(after[i].PackedColor,
                  (Color{1 - t, t, 0, 1}.WithAlpha(float(before[i].PackedColor >> 24) / 255.f).Packed()))
            << i;
    }
    EXPECT_TRUE(low && high) << "The figure reaches below 0 and above 1";
    model->PaintVertices(nullptr);
    EXPECT_EQ(model->GetRestMesh().Vertices.front().PackedColor, before.front().PackedColor);
}

}  // namespace
}  // namespace Tarnwick::Gates

namespace Tarnwick::Gates {
namespace {

// A crowd's count and the won run's score grow past their size when they change, and settle back to it without
// dipping below; the score counts up in plain digits.
TEST_F(GatesRun, ACountAndTheScorePulseBackToTheirSizeWithoutDippingBelowIt) {
    RegisterToolkit();
    struct Case {
        const char* name;
        std::string yaml;
        std::function<void(const Ref<SceneObject>&)> change;
        std::string shown;
    };
    const Case cases[] = {
        {"crowd count",
         "Count: {RectTransform: {}, MinionsCountUIView: {labelView: Label, rectTransform: .}, "
         "/Label: {RectTransform: {}, Label: {}, LabelView: {}}}",
         [](const Ref<SceneObject>& object) { object->GetComponent<MinionsCountUIView>()->UpdateView("30"); }, "30"},
        {"score",
         "Score: {RectTransform: {}, CanvasGroup: {}, MatchEndSuccessView: {canvasGroup: ., labelView: Label}, "
         "/Label: {RectTransform: {}, Label: {}, LabelView: {}}}",
         [](const Ref<SceneObject>& object) { object->GetComponent<MatchEndSuccessView>()->UpdateView(2160); }, "2160"},
    };
    for (const auto& [name, yaml, change, shown] : cases) {
        const auto object = Spawn(yaml);
        const auto label = object->GetTransform()->FindDescendant("Label");
        change(object);
        float largest = 0, smallest = 99;
        for (int step = 0; step < 90; ++step) {
            Step();
            const float scale = label->GetLocalScale().x;
            largest = std::max(largest, scale);
            if (largest > 1.01f) smallest = std::min(smallest, scale);
        }
        EXPECT_GT(largest, 1.1f) << name;
        EXPECT_GE(smallest, 0.999f) << name << ": the way back does not overshoot";
        EXPECT_NEAR(label->GetLocalScale().x, 1.f, 1e-4f) << name;
        EXPECT_EQ(label->GetSceneObject()->GetComponent<Label>()->GetText(), shown) << name;
    }
}

// The controls hint swings its hand to its shift and back with the ease that its template gives, linear unless it
// names one.
TEST_F(GatesRun, TheControlsHintSwingsItsHandWithItsOwnEase) {
    RegisterToolkit();
    const struct {
        const char* ease;
        float halfWay;
    } cases[] = {{"", 50}, {", ease: InQuad", 25}, {", ease: OutQuad", 75}};
    int index = 0;
    for (const auto& [ease, halfWay] : cases) {
        const auto object =
            Spawn("Hint" + std::to_string(++index) +
                  ": {RectTransform: {}, ControllsView: {handRectTransform: Hand, shift: 100, duration: 1" + ease +
                  "}, /Hand: {RectTransform: {}}}");
        const auto hand = RectTransform::Of(*object->GetTransform()->FindDescendant("Hand"));
        ASSERT_TRUE(hand);
        StepSeconds(0.5f);
        EXPECT_NEAR(hand->GetAnchoredPosition().x, halfWay, 3) << ease;
        StepSeconds(1);
        EXPECT_NEAR(hand->GetAnchoredPosition().x, 100 - 2 * halfWay, 3) << ease << ": on its way back";
        DestroyNow(object);
    }
}

// A label's values fill its text as a composite format does: widths, number formats and escaped braces.
TEST_F(GatesRun, ALabelsValuesFillItsTextWithWidthsAndNumberFormats) {
    RegisterToolkit();
    using Values = std::vector<BaseText::FormatValue>;
    const std::tuple<std::string, Values, std::string> cases[] = {
        {"x{0}", {int64_t{3}}, "x3"},
        {"{0:N0} coins", {int64_t{2160}}, "2,160 coins"},
        {"[{0,4}]", {int64_t{42}}, "[  42]"},
        {"[{0,-4}]", {std::string("ab")}, "[ab  ]"},
        {"{0:F1}/{1}", {2.25, std::string("max")}, "2.3/max"},
        {"{1}{0}{1}", {std::string("a"), std::string("b")}, "bab"},
        {"{{0}} is {0}", {int64_t{7}}, "{0} is 7"},
    };
    const auto label =
        Spawn("Text: {RectTransform: {}, Label: {}, LabelView: {isHibridLabel: true}}")->GetComponent<LabelView>();
    for (const auto& [text, values, shown] : cases) {
        label->SetText(text);
        label->SetValues(values);
        EXPECT_EQ(label->Text(), shown) << text;
    }
    // A pattern that its values do not fill stays as it was, and the error is reported.
    label->SetText("{1}");
    label->SetValues({int64_t{1}});
    EXPECT_EQ(label->Text(), "{1}");
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(LoggedUnder(errors[0], "BaseText::Reload")) << errors[0];
}

// A label given its values and its text before it is created shows that text filled in its first frame; with a key
// to translate, the translation is what it fills.
TEST_F(GatesRun, ALabelGivenValuesBeforeItIsCreatedShowsItsTextFilledInItsFirstFrame) {
    RegisterToolkit();
    const struct {
        const char* name;
        bool localized;
        std::string shown;
    } cases[] = {{"plain", false, "Wave 4"}, {"localized", true, "missing: wave.title"}};
    for (const auto& [name, localized, shown] : cases) {
        const auto object = SceneObject::Create(name);
        object->SetActive(false);
        object->AddComponent<Label>();
        const auto label = object->AddComponent<LabelView>();
        label->key = "wave.title";
        label->isLocalized = localized;
        label->SetValues({int64_t{4}});
        label->SetText("Wave {0}");
        object->SetActive(true);
        EXPECT_EQ(label->Text(), shown) << name;
        DestroyNow(object);
    }
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The shadow with a gradient hands the toolkit the whole gradient, to be taken at each vertex's height raised by the
// offset, and follows a new offset; without a gradient it is the effect colour.
TEST_F(GatesRun, TheGradientShadowHandsItsGradientAndOffsetToTheShadow) {
    RegisterToolkit();
    const auto object = Spawn(
        "Shadowed: {RectTransform: {}, size: [100, 100], ShadowGradient: {effectDistance: [0, -10], "
        "linearGradient: [\"#F00\", \"#0F0\", \"#00F\"]}}");
    const auto gradient = object->GetComponent<ShadowGradient>();
    Step();
    const auto shadow = object->GetComponent<ShadowEffect>();
    ASSERT_TRUE(shadow && shadow->Gradient);
    EXPECT_EQ(shadow->Gradient->Keys.size(), 3u);
    EXPECT_EQ(shadow->GradientRise, -10);
    gradient->SetEffectDistance({700, 20});
    EXPECT_EQ(gradient->EffectDistance(), (Vector2{600, 20}));
    EXPECT_EQ(shadow->Distance, (Vector2{600, 20}));
    EXPECT_EQ(shadow->GradientRise, 20);

    gradient->linearGradient = {};
    gradient->ApplyShadow();
    EXPECT_FALSE(shadow->Gradient);
    EXPECT_EQ(shadow->EffectColor, gradient->EffectColor());
}

// A pack's count label goes whole when its pack is cleared, and a pooled one filled for the next pack shows its
// number again, not an empty plate.
TEST_F(GatesRun, AClearedCountLabelComesBackWithItsNumber) {
    RegisterToolkit();
    const auto object = Spawn(
        "Count: {RectTransform: {}, EnemiesCountUIView: {labelView: Label, rectTransform: .}, "
        "/Plate: {RectTransform: {}}, /Label: {RectTransform: {}, Label: {}, LabelView: {}}}");
    const auto view = object->GetComponent<EnemiesCountUIView>();
    const auto label = object->GetTransform()->FindDescendant("Label")->GetSceneObject();
    view->UpdateView("30", object);
    EXPECT_TRUE(object->IsActiveSelf());
    view->ClearView();
    EXPECT_FALSE(object->IsActiveSelf()) << "The plate goes with the number";
    view->UpdateView("12", object);
    EXPECT_TRUE(object->IsActiveSelf());
    EXPECT_TRUE(label->IsActiveInHierarchy());
    EXPECT_EQ(label->GetComponent<Label>()->GetText(), "12");
}

}  // namespace
}  // namespace Tarnwick::Gates

namespace Tarnwick::Gates {
namespace {

// The crowd's count follows each gate's operation in whole numbers; a division by 0 leaves it as it is.
TEST_F(GatesRun, TheCrowdCountFollowsEachOperationAndADivisionByZeroKeepsIt) {
    Start(Make<StageModel>());
    const auto swarm = SceneObject::Create("Swarm")->AddComponent<SwarmSystem>();
    swarm->minionsLimit = 0;  // Counted only: no views to pool.
    Run(0.1f);
    const struct {
        SegmentOperation operation;
        int32_t value, count;
    } steps[] = {{SegmentOperation::Add, 12, 12}, {SegmentOperation::Mul, 3, 36}, {SegmentOperation::Div, 5, 7},
                 {SegmentOperation::Div, 0, 7},   {SegmentOperation::Sqrt, 4, 7}, {SegmentOperation::Sub, 2, 5}};
    for (const auto& step : steps) {
        swarm->ApplyCountChange(step.operation, step.value, 0, false).Forget();
        Run(0.1f);
        EXPECT_EQ(swarm->Value(), step.count) << EnumName(step.operation) << " " << step.value;
    }
}

// An event's data reads its keys ignoring case, and a later value of a key replaces the earlier; an absent object
// reads as none, while an absent number, flag or operation is an error for the handler that asked for it.
TEST_F(GatesRun, EventDataIgnoresTheCaseOfItsKeysAndAnAbsentNumberIsAnError) {
    const auto data = Make<EventData>();
    data->Add("v1", int32_t{3}).Add("V1", int32_t{5});
    EXPECT_TRUE(data->Contains("V1"));
    EXPECT_EQ(data->Get<int32_t>("v1"), 5);
    EXPECT_FALSE(data->Get<Ref<Object>>("v2"));
    const std::function<void()> absent[] = {
        [&] { data->Get<int32_t>("v2"); },
        [&] { data->Get<bool>("v2"); },
        [&] { data->Get<SegmentOperation>("v2"); },
    };
    for (const auto& read : absent) EXPECT_THROW(read(), NullReferenceException);
}

// A failed handler is logged under its system's own class and the handler's name, whichever file holds it; a system
// that wakes with no event listener says so under its own class too.
TEST_F(GatesRun, AFailedHandlerIsLoggedUnderItsSystemsClassAndItsOwnName) {
    const auto stage = Make<StageModel>();
    stage->IsEndless = false;
    Start(stage);
    SceneObject::Create("Swarm")->AddComponent<SwarmSystem>()->minionsLimit = 0;
    SceneObject::Create("Timer")->AddComponent<MiniGameProgressSystem>();
    Run(0.1f);
    const std::pair<std::string_view, std::string> cases[] = {
        // Count updates that carry no operation, group or amount.
        {GatesGameEventKey::MINION_COUNT_UPDATE, "SwarmSystem::OnMinionsUpdateAsync"},
        {GatesGameEventKey::ENEMY_COUNT_UPDATE, "EnemySystem::OnUpdateEnemyCountAsync"},
        // A battle before the first touch has no timer to pause.
        {GatesGameEventKey::BATTLE_START, "MiniGameProgressSystem::OnBattleStartAsync"},
    };
    for (const auto& [key, header] : cases) {
        GatesGameEvent::Raise(key, true, Make<EventData>());
        Run(0.1f);
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << key << ::testing::PrintToString(errors);
        EXPECT_TRUE(LoggedUnder(errors[0], header)) << errors[0];
    }

    InstanceProvider::Get<IEventHandler>()->Unregister<GatesGameEvent>();
    SceneObject::Create("Late")->AddComponent<SwarmSystem>();
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(LoggedUnder(errors[0], "SwarmSystem::RegisterEvents")) << errors[0];
    EXPECT_NE(errors[0].find("listener is null"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Tarnwick::Gates

#include "engine/Module.h"
#include "minigames/gates/GatesGameEnd.h"
#include "minigames/gates/GatesPlayer.h"
#include "platform/animation/Module.h"
#include "platform/particles/Module.h"
#include "platform/render/Module.h"
#include "services/texts/Module.h"
#include "services/texts/TextSetters.h"
#include "ui/elements/Module.h"

namespace Tarnwick::Gates {
namespace {

/// A minion that only stands where it is put.
struct StandingMinion final : IMinionView {
    Ref<SwarmUnitPosition> SwarmPosition() const override { return nullptr; }
    void UpdateView(const Ref<SwarmUnitPosition>&) override {}
    void UpdateSwarmPosition(const Ref<SwarmUnitPosition>&) override {}
    void ReshuffleSwarmPosition(const Ref<SwarmUnitPosition>&) override {}
    void DestroyView() override {}
    void PlayMoveAnimation() override {}
    void Stop() override { stopped = true; }
    Ref<SceneObject> ViewObject() const override { return object; }
    int32_t ID() const override { return 0; }
    void ClearView() override {}
    Ref<SceneObject> object = SceneObject::Create("Minion");
    bool stopped = false;
};

/// A crowd of such minions, front first as they were made.
struct StandingCrowd final : ISwarmSystem {
    int32_t Value() const override { return static_cast<int32_t>(views.size()); }
    std::vector<Ref<IMinionView>> Views() const override { return {views.begin(), views.end()}; }
    void OnRegister() override {}
    void OnUnregister() override {}
    std::vector<Ref<StandingMinion>> views;
};

// The finale on the game's own step and podium, whose depth scale is not one, with no crowd: the pyramid reaches the
// lowest step, which is the top one only when it is the only one.
class GatesFinale : public GatesRun {
protected:
    GatesFinale() {
        RegisterRender();
        RegisterToolkit();
        RegisterAnimation();
    }
    /// Plays the finale of a finish of that many steps, standing 10 along the road, with a crowd of that many minions,
    /// and gives where the hero stopped.
    Vector3 Finale(int steps, int32_t minions = 0) {
        const auto stage = Make<StageModel>();
        stage->Movement = 9;
        const auto finish = Segment("Gates_Finish", 15);
        finish->Finish = Make<PathFinishModel>();
        for (int step = 0; step < steps; ++step) {
            finish->Finish->Steps.push_back(Make<PathFinishStepModel>());
            finish->Finish->Steps.back()->Coeficient = 1 + static_cast<float>(step);
        }
        stage->Segments = {Segment("Gates_Empty", 15), finish};
        Start(stage);
        if (minions > 0) {
            const auto crowd = Make<StandingCrowd>();
            for (int32_t minion = 0; minion < minions; ++minion) {
                crowd->views.push_back(Make<StandingMinion>());
                crowd->views.back()->object->GetTransform()->SetPosition({0, 0, 40});
            }
            Systems()->Register<ISwarmSystem>(crowd);
        }
        line = Spawn(
            "Line: {at: [0, 0, 10], GameEndSystem: {materials: [Gates_StepA, Gates_StepB], stepPrefab: "
            "Gates_FinishStep, "
            "podiumPrefab: Gates_Podium}}\n");
        // The game's camera, as the run's scene places it.
        cameras = Spawn(
            "Cameras: {CameraSystem: {camera: Camera, cameraAnchor: Anchor}, /Camera: {at: [0, 17, -15], rotation: "
            "[37, 0, 0], Camera: {FieldOfView: 56, Far: 160}}, /Anchor: {at: [0, 0, 6]}}\n");
        const auto hero = Spawn("Hero: {at: [2, 0, 0], MainActor: {}}\n");
        GatesGameEvent::Raise(GatesGameEventKey::PATH_FINISHED, true, Make<EventData>());
        Run(8);
        return hero->GetTransform()->GetPosition();
    }
    /// Where a point shows in the camera's picture: x and y from 0 to 1 across it, z its distance in front.
    Vector3 InPicture(Vector3 point) const {
        return cameras->FindInChildren<CameraSystem>()->GetCamera()->WorldToViewportPoint(point);
    }
    Ref<SceneObject> line;
    Ref<SceneObject> cameras;
};

// The rung is 0.6 high and 2 deep; the podium's base is 2 across the middle, where the chest stands.
TEST_F(GatesFinale, FromTheTopStepTheHeroWalksOnToThePodiumInFrontOfTheChest) {
    const Vector3 at = Finale(1);
    const auto podium = line->FindInChildren<GameEndPodiumView>();
    ASSERT_TRUE(podium && podium->meshRenderer && podium->walk);
    const Vector3 chest = podium->meshRenderer->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, chest.x, 0.01f);
    EXPECT_NEAR(at.z, 10 + 35 + 8.5f, 0.01f);
    EXPECT_LT(at.z, chest.z - 0.5f) << "The chest stands behind him.";
    EXPECT_GT(at.z, chest.z - 2) << "He stands on the podium, not before it.";
    EXPECT_NEAR(at.y, 0.6f, 0.01f) << "He stands on the top of the rung and of the walk.";
    EXPECT_TRUE(podium->walk->GetMaterial());
    EXPECT_EQ(podium->walk->GetMaterial(), podium->meshRenderer->GetMaterial());
}

TEST_F(GatesFinale, OnALowerStepTheHeroStopsAtItsFootOnTheRungsTop) {
    const Vector3 at = Finale(3);
    EXPECT_NEAR(at.x, 0, 0.01f);
    EXPECT_NEAR(at.z, 10 + 35, 0.01f);
    EXPECT_NEAR(at.y, 0.6f, 0.01f);
}

// The camera follows the hero up a ladder of ten steps: at the end he stands in the middle part of the picture, on the
// podium, which is there too, and so is the top step.
TEST_F(GatesFinale, TheCameraEndsOnTheHeroOnThePodium) {
    const Vector3 at = Finale(10, 40);
    const auto podium = line->FindInChildren<GameEndPodiumView>();
    ASSERT_TRUE(podium && podium->meshRenderer);
    const Vector3 hero = InPicture(at);
    const Vector3 chest = InPicture(podium->meshRenderer->GetTransform()->GetPosition());
    const Vector3 top = InPicture(Vector3{0, 0.6f * 9, 10 + 35 + 2 * 9});
    for (const auto& [name, point] : {std::pair{"hero", hero}, {"podium", chest}, {"top step", top}}) {
        EXPECT_GT(point.z, 0) << name;
        EXPECT_GT(point.x, 0.05f) << name;
        EXPECT_LT(point.x, 0.95f) << name;
        EXPECT_GT(point.y, 0.05f) << name;
        EXPECT_LT(point.y, 0.85f) << name << ", under the header";
    }
    EXPECT_NEAR(hero.x, 0.5f, 0.2f);
    EXPECT_NEAR(hero.y, 0.5f, 0.2f);
}

// Four minions fill the two top rows of three steps: each minion stops 2 before the front of the step that its row
// reached, on the rung below, whatever the rung's depth scale.
TEST_F(GatesFinale, TheCrowdStopsTwoBeforeTheStepItsRowReached) {
    Finale(3, 4);
    const auto crowd = As<StandingCrowd>(System<ISwarmSystem>());
    ASSERT_TRUE(crowd);
    for (const auto& minion : crowd->views) {
        EXPECT_TRUE(minion->stopped);
        const Vector3 at = minion->object->GetTransform()->GetPosition();
        const float step = std::round((at.z + 2 - (10 + 35)) / 2);
        EXPECT_GE(step, 1) << at.z;
        EXPECT_NEAR(at.z, 10 + 35 + 2 * step - 2, 0.01f);
        EXPECT_NEAR(at.y, 0.6f * step, 0.01f);
    }
}

// The finish ladder comes with the road's end: out of sight until the finish segment is in play, then 35 beyond its
// finish line wherever the road has brought it, and where it stood once the run has reached the line.
TEST_F(GatesFinale, TheFinishLadderComesWithTheRoadsEndAndStaysOnceTheLineIsReached) {
    const auto stage = Make<StageModel>();
    stage->Movement = 10;
    const auto finish = Segment("Gates_Finish", 15);
    finish->Finish = Make<PathFinishModel>();
    for (const float coefficient : {1.f, 2.f, 3.f}) {
        finish->Finish->Steps.push_back(Make<PathFinishStepModel>());
        finish->Finish->Steps.back()->Coeficient = coefficient;
    }
    stage->Segments = {Segment("Gates_Empty", 15), finish};
    Start(stage);
    const auto end = Spawn(
        "End: {GameEndSystem: {materials: [Gates_StepA], stepPrefab: Gates_FinishStep, podiumPrefab: Gates_Podium}}\n");
    // The ladder's first step, which its system lays first.
    ASSERT_FALSE(end->GetTransform()->GetChildren().empty());
    const auto step = Ref<SceneObject>(end->GetTransform()->GetChildren().front()->GetSceneObject());
    const auto stepZ = [&] { return step->GetTransform()->GetPosition().z; };
    Run(0.1f);
    EXPECT_FALSE(step->IsActiveInHierarchy()) << "Before the road's end is laid";

    // The road's finish segment, as the path lays it far ahead and scrolls it on; its line stands 3 into it.
    const auto segment = Assets::Instantiate("Gates_Finish");
    ASSERT_TRUE(segment);
    for (const float at : {200.f, 120.f, 60.f}) {
        segment->GetTransform()->SetPosition({0, 0, at});
        Run(0.1f);
        EXPECT_TRUE(step->IsActiveInHierarchy()) << at;
        EXPECT_NEAR(stepZ(), at + 3 + 35, 0.01f) << at;
    }

    segment->GetTransform()->SetPosition({0, 0, -3});
    Run(0.1f);
    GatesGameEvent::Raise(GatesGameEventKey::PATH_FINISHED, true, Make<EventData>());
    Run(0.1f);
    segment->GetTransform()->SetPosition({0, 0, -10});
    Run(0.1f);
    EXPECT_NEAR(stepZ(), 35, 0.01f) << "Once the line is reached the ladder stands where it was";
}

// Every steering hint of the run's screen lies under the how-to-play hint, so that the first touch, a drag's or the
// keys', takes them all away and none is left over the finish.
TEST_F(GatesFinale, EverySteeringHintGoesWithTheHowToPlayHint) {
    RegisterParticles();
    RegisterInterfaceElements();
    RegisterTexts();
    RegisterEngine();
    const auto scene = Assets::Instantiate("GateRunner");
    ASSERT_TRUE(scene);
    const auto system = scene->FindInChildren<HowToPlaySystem>(Inactive::Include);
    ASSERT_TRUE(system && system->howToPlayObj);
    int hints = 0;
    for (const auto& text : scene->FindAllInChildren<LocalizedTextSetterUI>(Inactive::Include)) {
        if (text->TextId != "Gates/Steer" && text->TextId != "Gates/HowToPlay") continue;
        ++hints;
        EXPECT_TRUE(text->GetTransform()->IsChildOf(system->howToPlayObj->GetTransform())) << text->TextId;
    }
    EXPECT_EQ(hints, 2);
}

}  // namespace
}  // namespace Tarnwick::Gates

namespace Tarnwick::Gates {
namespace {

// The run's own camera, as its scene places it, shows the road ahead under the header, where a stage's first gates
// stand when the run begins, and a crowd at either edge of the track whole inside the picture.
TEST_F(GatesFinale, TheRunsCameraShowsTheGatesAheadUnderTheHeaderAndACrowdAtTheTracksEdge) {
    RegisterParticles();
    RegisterInterfaceElements();
    RegisterTexts();
    RegisterEngine();
    const auto scene = Assets::Instantiate("GateRunner");
    ASSERT_TRUE(scene);
    const auto camera = scene->FindInChildren<Camera>(Inactive::Include);
    ASSERT_TRUE(camera);
    // The header reaches 290 of the picture's 1920 down from its top.
    constexpr float UnderTheHeader = 1 - 290.f / 1920;
    // A crowd of the first gates, up to some twenty minions, stands on two rings, 1.6 around the hero, and a minion
    // is a little wider than its place.
    constexpr float Edge = PlayerMovementSystem::TRACK_HALF_WIDTH + 1.6f + 0.3f;
    const std::tuple<const char*, Vector3, bool> points[] = {
        {"the road 30 ahead", {0, 0, 30}, true},
        {"the gates' tops 30 ahead", {0, 2, 30}, true},
        {"a crowd at the right edge", {Edge, 1, 0}, false},
        {"a crowd at the left edge", {-Edge, 1, 0}, false},
        {"the crowd's feet", {0, 0, -1}, false},
    };
    for (const auto& [name, point, ahead] : points) {
        const Vector3 shown = camera->WorldToViewportPoint(point);
        EXPECT_GT(shown.z, 0) << name;
        EXPECT_GT(shown.x, 0.f) << name;
        EXPECT_LT(shown.x, 1.f) << name;
        EXPECT_GT(shown.y, 0.f) << name;
        EXPECT_LT(shown.y, UnderTheHeader) << name << " shows under the header";
        if (!ahead) EXPECT_LT(shown.y, 0.5f) << name << " stands in the lower half";
    }
}

}  // namespace
}  // namespace Tarnwick::Gates

namespace Tarnwick::Gates {
namespace {

// A label over the road follows its gate into the distance, where the road runs on behind the header: the part of it
// beyond the header's lower edge is cut, so that no label is drawn over the header or in the room above it, while a
// near gate's label shows whole.
TEST_F(GatesFinale, AGatesLabelIsCutAtTheHeadersLowerEdge) {
    RegisterParticles();
    RegisterInterfaceElements();
    RegisterTexts();
    RegisterEngine();
    const auto scene = Assets::Instantiate("GateRunner");
    ASSERT_TRUE(scene);
    const auto camera = scene->FindInChildren<Camera>(Inactive::Include);
    const auto system = scene->FindInChildren<CanvasSystem>(Inactive::Include);
    ASSERT_TRUE(camera && system && system->coreGameContent);
    // The run's interface alone, with the header where its entrance leaves it.
    const auto canvas = Ref<SceneObject>(system->GetSceneObject());
    canvas->GetTransform()->SetParent(nullptr);
    const auto header = RectTransform::Of(*canvas->GetTransform()->Find("Header"));
    ASSERT_TRUE(header);
    header->SetAnchoredPosition({0, -100});
    header->SetLocalScale(Vector3::One);
    // And the run's camera, as the scene places it, taken out of the content with it.
    Ref<SceneObject>(camera->GetSceneObject())->GetTransform()->SetParent(nullptr);
    Spawn("Cameras: {CameraSystem: {}}")->GetComponent<CameraSystem>()->camera = camera;

    struct Gate {
        const char* name;
        float ahead;
        bool whole;
    };
    const Gate gates[] = {
        {"a gate 12 ahead", 12, true}, {"a gate 45 ahead", 45, false}, {"a gate 80 ahead", 80, false}};
    std::vector<Ref<SceneObject>> labels;
    for (const auto& gate : gates) {
        const auto post = Spawn("Post" + std::to_string(labels.size()) + ": {}");
        post->GetTransform()->SetPosition({2.4f, 0, gate.ahead});
        const auto label = Assets::Instantiate("Gates_GateLabel", system->coreGameContent->GetTransform());
        label->GetComponent<GateUIView>()->UpdateView("+1/2", post);
        labels.push_back(label);
    }
    Step();

    Rect headerSeen;
    std::map<const Transform*, Rect> labelSeen;
    TraverseInterface(TraversalFor::Drawing, [&](RectTransform& rect, const Appearance& appearance) {
        if (&rect == header) headerSeen = appearance.Seen(rect.GetRect());
        for (const auto& label : labels) {
            if (&rect == label->GetTransform()) labelSeen[&rect] = appearance.Seen(rect.GetRect());
        }
        return true;
    });
    ASSERT_FALSE(headerSeen.IsEmpty());
    for (size_t index = 0; index < labels.size(); ++index) {
        const auto& gate = gates[index];
        const Rect whole = BoundsOf(RectTransform::Of(*labels[index]->GetTransform())->GetRect(),
                                    labels[index]->GetTransform()->GetLocalToWorld());
        const Rect seen = labelSeen[labels[index]->GetTransform()];
        if (gate.whole) {
            EXPECT_EQ(seen, whole) << gate.name << " shows whole";
        } else {
            EXPECT_GT(whole.Max().y, headerSeen.Min().y) << gate.name << " stands where the header is";
        }
        EXPECT_LE(seen.IsEmpty() ? 0 : seen.Max().y, headerSeen.Min().y + 0.5f)
            << gate.name << " is drawn over the header";
    }
}

// Before the first touch the road's first pair of gates stands 22.5 ahead. Their labels come from the pool to the
// run's canvas at the size they are authored in, whatever the canvas's scale, so that "+10" and "-3" stand apart from
// the first frame as they do nearer, and as they do farther on, where a pair comes out from under the header.
TEST_F(GatesFinale, TwoNeighbouringGatesLabelsStandApartFromTheFirstFrame) {
    RegisterParticles();
    RegisterInterfaceElements();
    RegisterTexts();
    RegisterEngine();
    // The labels come from a pool, whose copies wait in its own container, outside any canvas.
    const auto original = Assets::Instantiate("Gates_GateLabel");
    original->SetActive(false);
    const auto collection = Make<PoolEntryCollection>();
    collection->key = "labels";
    collection->entries.push_back(
        PoolEntry().Init(std::string(GatesGameKeys::UI_VIEW_GATE_COUNT), original, false, 0, "", true));
    InstanceProvider::Get<IPoolManager>()->Load(collection);
    // The run's canvas and camera, as its scene places them.
    const auto system =
        Spawn("Run: {RectTransform: {}, Canvas: {}, CanvasSystem: {canvas: ., coreGameContent: Core}, /Core: {}}")
            ->GetComponent<CanvasSystem>();
    Systems()->Register<ICanvasSystem>(system);
    cameras = Spawn(
        "Cameras: {CameraSystem: {camera: Camera}, /Camera: {at: [0, 17, -15], rotation: [37, 0, 0], Camera: "
        "{FieldOfView: 56, Far: 160}}}\n");
    Canvas::FitAllToDisplay();
    const float scale = system->canvas->GetScaleFactor();
    ASSERT_LT(scale, 1) << "a canvas scaled down, as in a window smaller than the reference";

    // The first gates, a pair nearer, and pairs farther on, where the road comes out from under the header.
    const float distances[] = {22.5f, 8, 30, 36, 42};
    std::vector<Ref<IGateUIView>> labels;
    for (const float ahead : distances) {
        for (const auto& [x, text] : {std::pair{-2.4f, "+10"}, std::pair{2.4f, "-3"}}) {
            const int32_t id = static_cast<int32_t>(labels.size());
            const auto post = Spawn("Post" + std::to_string(id) + ": {}");
            post->GetTransform()->SetPosition({x, 0, ahead});
            system->TryCreateOrGetView<IGateUIView>(id, GatesGameKeys::UI_VIEW_GATE_COUNT,
                                                    [&](Ref<IGateUIView> view) { labels.push_back(view); });
            ASSERT_TRUE(labels.back());
            labels.back()->UpdateView(text, post);
        }
    }
    Step();

    // Where each label's text is drawn across the screen.
    std::vector<std::pair<float, float>> drawn;
    for (const auto& label : labels) {
        const auto shown = label->ViewObject()->GetTransform()->Find("Label")->GetComponent<Label>();
        const auto rect = RectTransform::Of(*shown->GetTransform());
        const Rect screen = rect->GetScreenRect();
        EXPECT_NEAR(screen.width, rect->GetRect().width * scale, 0.5f)
            << label->Value() << " is drawn at its authored size";
        const float half = shown->GetTextLayout().Width / 2 * screen.width / rect->GetRect().width;
        drawn.emplace_back(screen.Center().x - half, screen.Center().x + half);
    }
    for (size_t pair = 0; pair < std::size(distances); ++pair) {
        EXPECT_GT(drawn[2 * pair + 1].first - drawn[2 * pair].second, 20)
            << "the labels of the gates " << distances[pair] << " ahead stand apart";
    }
}

// A gate's toast rises from where it is shown, and has stopped by the time it fades.
TEST_F(GatesFinale, AGatesToastRisesFromWhereItIsShownAndSettles) {
    RegisterParticles();
    RegisterInterfaceElements();
    RegisterTexts();
    RegisterEngine();
    const auto canvas = Spawn("ToastCanvas: {RectTransform: {}, Canvas: {}}");
    const auto toast = Assets::Instantiate("Gates_Toast", canvas->GetTransform())->GetComponent<ToastView>();
    ASSERT_TRUE(toast);
    toast->Show("+3", {0, 100, 0});
    const auto height = [&] { return RectTransform::Of(*toast->GetTransform())->GetAnchoredPosition().y; };
    Run(0.4f);
    const float early = height();
    EXPECT_GT(early, 130) << "It rises";
    Run(0.45f);
    const float late = height();
    EXPECT_GT(late, early);
    Run(0.1f);
    EXPECT_NEAR(height(), late, 3) << "It has settled by the time it fades";
}

}  // namespace
}  // namespace Tarnwick::Gates
