// The scripted player fails a run whose screen takes no tap for seconds while no screen changes: a player would be
// stuck there. The game is started as tarnwick-play starts it, with no window.
#include <gtest/gtest.h>

#include "Player.h"
#include "app/Startup.h"
#include "framework/core/CommonLocator.h"
#include "platform/device/Device.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/window/MainLoop.h"
#include "runtime/Scheduler.h"
#include "support/files/TemporaryFolder.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {
namespace {

class StuckScreen : public testing::Test {
protected:
    StuckScreen() {
        Device::SetDataFolder(folder.Path());
        Display::SetSize(Display::DefaultSize);
        FrameLoop::Reset(1);
        StartGame();
    }
    ~StuckScreen() override { Shutdown(); }

    /// Runs the line and returns why it failed; empty when it did not.
    std::string Failure(const std::string& line) {
        try {
            player.Run(line);
        } catch (const PlayFailure& failure) {
            return failure.what();
        }
        return {};
    }

    TemporaryFolder folder;
    SteppedRun run{1};
    Player player{1};
};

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

}  // namespace
}  // namespace Tarnwick
