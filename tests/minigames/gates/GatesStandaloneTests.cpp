// The run's scene opened by itself: its GatesGame starts an application of its own, which registers what the run
// needs, reads the stage and echoes it to the log, and the run begins; inside the game the scene waits for its host.
#include <mutex>

#include "engine/Module.h"
#include "engine/threading/Dispatcher.h"
#include "framework/core/ApplicationManager.h"
#include "framework/serialization/JsonSerializer.h"
#include "framework/threading/Scheduler.h"
#include "framework/threading/WorkerFactory.h"
#include "minigames/gates/GatesApp.h"
#include "minigames/gates/GatesHost.h"
#include "minigames/gates/GatesTriggers.h"
#include "platform/animation/Module.h"
#include "platform/device/Console.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Module.h"
#include "platform/tween/Module.h"
#include "services/diagnostics/DiagnosticsModule.h"
#include "services/texts/Module.h"
#include "support/framework/FrameworkTest.h"
#include "support/scene/SceneFixture.h"
#include "ui/elements/Module.h"

namespace Tarnwick::Gates {
namespace {

using Quorvel::Engine::IEventHandler;

/// The run's own scene with no host and no application running, and the console's lines as they come.
class GatesStandalone : public SceneFixture {
protected:
    GatesStandalone() {
        ResetFramework();
        RuntimeDispatcher::Forget();
        RegisterPhysics();
        RegisterTweens();
        RegisterGatesMinigame();
        RegisterRender();
        RegisterToolkit();
        RegisterAnimation();
        RegisterParticles();
        RegisterInterfaceElements();
        RegisterTexts();
        RegisterEngine();
        Console::SetEcho(false);
        listener = Console::AddListener([this](const std::string& line, const std::string&, Console::LineType) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        });
    }
    ~GatesStandalone() override {
        Console::RemoveListener(listener);
        Console::SetEcho(true);
        if (const auto provider = InstanceProvider::TryGet<ISystemProvider>()) provider->UnregisterAll();
        WorkerFactory::Destroy();
        ApplicationManager::Reset();
        ResetFramework();
        RuntimeDispatcher::Forget();
    }

    /// The run's scene as it ships, opened alone or not, with the stage it is told to play.
    Ref<SceneObject> Open(bool alone, int32_t stage) {
        AddTemplates(std::string("AloneRun(GateRunner): {/Manager: {GatesGame: {runLikeStandaloneApplication: ") +
                     (alone ? "true" : "false") + "}}}\n");
        const auto scene = Assets::Instantiate("AloneRun");
        game = scene->FindInChildren<GatesGame>(Inactive::Include);
        game->stageID = stage;
        // The start-up goes on over frames, between which the framework's jobs fall due.
        for (int step = 0; step < 5 * FrameTime::StepsPerSecond && !(game->content->IsActiveSelf() && Handled());
             ++step) {
            ThreadPool::Drain();
            Step();
        }
        return scene;
    }
    /// Whether the path was asked for.
    static bool Handled() {
        const auto handler = InstanceProvider::TryGet<IEventHandler>();
        const auto events = handler ? As<GatesGameEventListener>(handler->Get<GatesGameEvent>()) : nullptr;
        if (!events) return false;
        for (const auto& event : events->GetHistory()) {
            if (event->Key() == GatesGameEventKey::CREATE_PATH) return true;
        }
        return false;
    }
    bool Logged(const std::string& line) {
        const std::lock_guard lock(mutex);
        return std::ranges::find(lines, line) != lines.end();
    }

    /// Opened alone on that stage, the scene starts its application and the run; gives the number of the stage that
    /// it echoed to the log and plays, or -1 when it is none of the ten.
    int32_t StartedStage(int32_t stage) {
        Open(true, stage);
        EXPECT_TRUE(ApplicationManager::Main());
        EXPECT_TRUE(ApplicationManager::IsEditor());
        EXPECT_TRUE(InstanceProvider::TryGet<DiagnosticsModule>());
        EXPECT_TRUE(InstanceProvider::TryGet<IDispatcher>());
        EXPECT_TRUE(game->content->IsActiveSelf());
        EXPECT_TRUE(Handled()) << "The path is asked for";

        const auto systems = InstanceProvider::TryGet<ISystemProvider>();
        const auto data = systems ? systems->Get<IDataSystem>() : nullptr;
        const auto played = data ? data->Get<StageModel>() : nullptr;
        if (!played) {
            ADD_FAILURE() << "No stage is played";
            return -1;
        }
        EXPECT_TRUE(data->Get<PlayerDataModel>());
        EXPECT_TRUE(systems->Get<ISegmentStorgateSystem>() && systems->Get<IBattleSystem>() &&
                    systems->Get<IEnemySystem>() && systems->Get<IJumpSystem>());
        const std::string echoed = JsonSerializer::Serialize(played);
        EXPECT_TRUE(Logged(echoed)) << "The stage is written to the log";
        for (int32_t number = 0; number < 10; ++number) {
            if (JsonSerializer::Serialize(LoadStage("stage" + std::to_string(number))) == echoed) return number;
        }
        return -1;
    }

    Ref<GatesGame> game;
    int listener = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Opened alone, the scene starts its application under "mgt", with the diagnostics module and the dispatcher; the
// stage that it was told is read, written to the log as JSON and played with the five plain systems, the content is
// switched on and the path asked for.
TEST_F(GatesStandalone, OpenedAloneItStartsTheRunOnTheStageItWasToldAndEchoesIt) {
    EXPECT_EQ(StartedStage(3), 3);
}

// With no stage given, one of the ten is drawn.
TEST_F(GatesStandalone, OpenedAloneWithNoStageItDrawsOneOfTheTen) {
    EXPECT_GE(StartedStage(-1), 0);
}

// Inside the game the scene is not alone: no application is started, and the content waits for the host.
TEST_F(GatesStandalone, HostedItStartsNothing) {
    Open(false, 3);
    EXPECT_FALSE(ApplicationManager::Main());
    EXPECT_FALSE(game->content->IsActiveSelf());
    EXPECT_FALSE(InstanceProvider::TryGet<ISystemProvider>());
}

}  // namespace
}  // namespace Tarnwick::Gates
