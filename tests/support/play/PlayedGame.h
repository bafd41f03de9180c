// The whole game with no window, on a stepped clock, in a new data folder, driven by the script player's commands:
//     Play({"autoplay BattleState 60", "autoplay MainState 600"});
// after which a test looks at the screens and the client caches as they are.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Player.h"
#include "runtime/Diagnostics.h"
#include "runtime/Scheduler.h"
#include "support/files/TemporaryFolder.h"

namespace Tarnwick {

class PlayedGame : public testing::Test {
protected:
    PlayedGame();
    ~PlayedGame() override;

    /// Runs the commands in turn; fails the test with the player's account of the first that fails.
    void Play(const std::vector<std::string>& lines);
    /// From a new player to the home screen after the tutorial, its level-up and its reward, and the upgrade yard's
    /// tutorial, whose battle it leaves.
    void PlayTheTutorial();
    /// Taps each feature's unlock scene away until none has come for 3 s.
    void TapAwayUnlockScenes();
    /// Then the stage after it, which opens the gear at the third level, without the gear's tutorial.
    void PlayToTheGear();
    /// The requests of that service and action that the client has sent since the start.
    int Requests(int service, int action) const;

    Quorvel::TemporaryFolder folder;
    Quorvel::SteppedRun run{1};
    Quorvel::Diagnostics::Capture log;
    Player player{1};
};

}  // namespace Tarnwick
