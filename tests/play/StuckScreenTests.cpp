// The scripted player fails a run whose screen takes no tap for seconds while no screen changes: a player would be
// stuck there; one that forbids emoji, once the screen shows one; and a battle of the bot that stands still, once a
// wave has waited too long for its demons. Its taps aim at one control each. The game is started as tarnwick-play
// starts it, with no window.
#include <gtest/gtest.h>

#include "Player.h"
#include "app/Startup.h"
#include "battle/model/components/MovementComponents.h"
#include "battle/model/components/UnitComponents.h"
#include "battle/screen/BattleState.h"
#include "battle/systems/CheatSystem.h"
#include "ecs/IEntityManager.h"
#include "framework/core/CommonLocator.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Device.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/text/ShapedText.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "platform/window/MainLoop.h"
#include "runtime/Scheduler.h"
#include "support/files/TemporaryFolder.h"
#include "support/framework/FrameworkTest.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {
namespace {

/// One game for the whole suite, since a process starts its application once; each test finds it where the one before
/// left it.
class StuckScreen : public testing::Test {
protected:
    struct Game {
        Game() {
            Device::SetDataFolder(folder.Path());
            Display::SetSize(Display::DefaultSize);
            FrameLoop::Reset(1);
            StartGame();
        }
        ~Game() {
            Shutdown();
            // A repeated run of the suite starts the game anew in this process.
            ResetFramework();
        }

        TemporaryFolder folder;
        SteppedRun run{1};
        Player player{1};
    };

    static void SetUpTestSuite() { game = new Game(); }
    static void TearDownTestSuite() { delete std::exchange(game, nullptr); }

    /// Runs the line and returns why it failed; empty when it did not.
    static std::string Failure(const std::string& line, Player& player = game->player) {
        try {
            player.Run(line);
        } catch (const PlayFailure& failure) {
            return failure.what();
        }
        return {};
    }

    static inline Game* game = nullptr;
};

/// The units of the running battle with that behaviour and a health.
template <class Behaviour>
std::vector<Entity> UnitsWith() {
    std::vector<Entity> found;
    const auto screen = BattleState::Displayed();
    IEntityManager* entities = screen ? screen->RunningWorld() : nullptr;
    if (!entities) return found;
    for (const int32_t id : entities->GetListFor<Behaviour>().EntityIds()) {
        if (entities->GetListFor<HealthComponent>().Contains(id)) found.push_back(entities->GetEntity(id));
    }
    return found;
}

void Unkillable(Entity unit) {
    auto& health = unit.Get<HealthComponent>();
    health.health = health.maxHealth = 1000000;
}

TEST_F(StuckScreen, ABlockingLayerLeftOnFailsTheRunAndOneTakenOffInTimeDoesNot) {
    ASSERT_EQ(Failure("autoplay BattleState 60"), "");
    const auto layer = CommonLocator::TryGet<IBlockingLayer>();
    ASSERT_TRUE(layer);

    // Up for 8 s, as while a resumed battle that had no wave left plays to its victory window: a player waits that
    // long.
    layer->Show();
    EXPECT_EQ(Failure("wait 8"), "");
    layer->Hide();
    EXPECT_EQ(Failure("wait 4"), "");

    layer->Show();
    EXPECT_EQ(Failure("wait 16"), "For 12 s nothing has taken a tap and no screen has changed: the screen is stuck.");
    layer->Hide();
}

// A text shown on the screen with an emoji counts, though the run draws nothing, and a run
// that forbids them fails and names the text.
TEST_F(StuckScreen, AnEmojiShownCountsAndFailsARunThatForbidsThem) {
    ASSERT_EQ(Failure("autoplay BattleState 60"), "");
    const auto labels = Quorvel::Inspector::VisibleLabels();
    ASSERT_FALSE(labels.empty());
    const int64_t before = Quorvel::EmojiGlyphsTaken().Glyphs;
    labels.front().Source->SetText("Raised 🦴 again");
    ASSERT_EQ(Failure("wait 1"), "");
    EXPECT_EQ(Quorvel::EmojiGlyphsTaken().Glyphs - before, 1);

    Player watching{2};
    watching.ForbidEmoji();
    const std::string failure = Failure("wait 1", watching);
    EXPECT_TRUE(failure.find(" glyphs of emoji were shown, in:") != std::string::npos) << failure;
    EXPECT_TRUE(failure.find("\"Raised 🦴 again\"") != std::string::npos) << failure;
}

// `until` waits while a button shows but its window holds its touches, as a window or dialog does while it comes in:
// a tap then would be swallowed.
TEST_F(StuckScreen, UntilWaitsWhileTheButtonsWindowHoldsItsTouches) {
    ASSERT_EQ(Failure("autoplay BattleState 60"), "");
    ASSERT_EQ(Failure("until PauseButton 10"), "");
    const auto found = Quorvel::Inspector::FindByName("PauseButton");
    ASSERT_FALSE(found.empty());
    const auto group = found.front()->GetSceneObject()->AddComponent<Quorvel::CanvasGroup>();
    group->Interactable = false;
    EXPECT_EQ(Failure("until PauseButton 1"), "\"PauseButton\" did not show within 1 s.");
    group->Interactable = true;
    EXPECT_EQ(Failure("until PauseButton 1"), "");
    Quorvel::Destroy(group);
}

// A tap aims at one control, as a player who taps, looks and taps again. Where the last tap acted on another control
// near it a moment ago, `tap` lets the game run until its touch would no longer be the second touch of a double tap,
// and no longer; a second tap on the same control waits for nothing; and a touch that was taken for that second touch
// all the same fails the command, which says so.
TEST_F(StuckScreen, ATapNearTheLastOneOnAnotherControlWaitsOutTheDoubleTapAndFailsWhenSwallowed) {
    ASSERT_EQ(Failure("autoplay BattleState 60"), "");
    // A button that closes over another, as a dialog's over a card.
    Quorvel::Content::AddFile("templates/tap_probe.yaml", R"(
TapProbe:
  /ProbeUnder: {anchor: Center, size: [400, 200], Button: {}}
  /ProbeOver: {anchor: Center, size: [400, 200], at: [20, 20], Button: {}}
)");
    const auto canvas = Quorvel::Canvas::Create("ProbeCanvas", 30000);
    const auto probe = Quorvel::Assets::Instantiate("TapProbe", canvas->GetTransform());
    ASSERT_TRUE(probe);
    const auto button = [&](std::string_view name) {
        return probe->GetTransform()->FindDescendant(name)->GetSceneObject()->GetComponent<Quorvel::Button>();
    };
    std::vector<int> underClicks;
    int overClicked = -1;
    button("ProbeOver")->Clicked.Add([&] {
        overClicked = Quorvel::FrameTime::FrameCount();
        button("ProbeOver")->GetSceneObject()->SetActive(false);
    });
    button("ProbeUnder")->Clicked.Add([&] { underClicks.push_back(Quorvel::FrameTime::FrameCount()); });
    ASSERT_EQ(Failure("wait 0.5"), "");

    ASSERT_EQ(Failure("tap ProbeOver"), "");
    ASSERT_EQ(Failure("tap ProbeUnder"), "");
    ASSERT_EQ(underClicks.size(), 1u);
    // Its touch began 0.3 s after the tap on the other button at the soonest, a frame later at most, and was let go
    // a frame after it began.
    EXPECT_GE(underClicks[0] - overClicked, 19);
    EXPECT_LE(underClicks[0] - overClicked, 20);

    ASSERT_EQ(Failure("tap ProbeUnder"), "");
    ASSERT_EQ(underClicks.size(), 2u);
    EXPECT_EQ(underClicks[1] - underClicks[0], 2);

    // The tap that the tool sent at once, the button still taking taps, and which no longer did when the touch began.
    button("ProbeUnder")->Clicked.Add([&] {
        Quorvel::MainThread::Post([&] { button("ProbeUnder")->SetInteractable(false); });
    });
    ASSERT_EQ(Failure("tap ProbeUnder"), "");
    EXPECT_EQ(
        Failure("tap ProbeUnder"),
        "The tap on \"ProbeUnder\" reached nothing: it was taken for the second touch of a double tap on what the "
        "last tap near it acted on.");
    EXPECT_EQ(underClicks.size(), 3u);
    Quorvel::Destroy(canvas->GetSceneObject());
    ASSERT_EQ(Failure("wait 0.5"), "");
}

// Once its waves' time is up, a battle whose last demons live on fails the bot that never moves 20 s later, saying
// what the battle waits for: the director's state, and each demon, where it stands, how far from the hero and with what
// health.
TEST_F(StuckScreen, AWaveThatWaitsForItsDemonsPastItsTimeFailsTheBotThatStandsStill) {
    ASSERT_EQ(Failure("autoplay BattleState 60"), "");
    for (int second = 0; second < 60 && UnitsWith<EnemyBehaviourComponent>().empty(); ++second) {
        game->player.StepSeconds(1);
    }
    ASSERT_FALSE(UnitsWith<EnemyBehaviourComponent>().empty());
    // Neither side can fall.
    for (const Entity unit : UnitsWith<EnemyBehaviourComponent>()) Unkillable(unit);
    for (const Entity unit : UnitsWith<PlayerBehaviourComponent>()) Unkillable(unit);
    CheatSystem::CheatFinishWaves();

    const std::string failure = Failure("standstill VictoryWindow 120");
    EXPECT_TRUE(
        failure.starts_with("The battle has waited 20 s for demons since its wave's time was up (director "
                            "DirectorFinalizingState "))
        << failure;
    EXPECT_NE(failure.find(" m away, health "), std::string::npos) << failure;
}

}  // namespace
}  // namespace Tarnwick
