#include "support/play/PlayedGame.h"

#include <regex>

#include "app/Startup.h"
#include "platform/device/Device.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/window/MainLoop.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {

PlayedGame::PlayedGame() {
    Device::SetDataFolder(folder.Path());
    Display::SetSize(Display::DefaultSize);
    FrameLoop::Reset(1);
    StartGame();
}

PlayedGame::~PlayedGame() {
    Shutdown();
    // The next test starts the game anew in this process.
    Quorvel::ResetFramework();
}

void PlayedGame::Play(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        try {
            player.Run(line);
        } catch (const PlayFailure& failure) {
            FAIL() << line << ": " << failure.what();
        } catch (const std::exception& error) {
            FAIL() << line << ": " << error.what();
        }
    }
}

void PlayedGame::PlayTheTutorial() {
    // The bot plays the tutorial and taps through what the home screen shows after it: the notifications' question,
    // the level-up and its rewards. The second level opens the upgrade yard, and the bot follows its tutorial: it
    // wakes a grave and leads on to the next battle, left here.
    Play({"autoplay BattleState 60", "autoplay UpgradeyardState 600", "autoplay BattleState 120", "wait 3",
          "tap PauseButton", "until PauseWindow 10", "wait 1", "tap \"Leave\"", "autoplay MainState 60",
          "until MainState 10"});
}

void PlayedGame::TapAwayUnlockScenes() {
    for (int quiet = 0; quiet < 180; ++quiet) {
        if (player.TryTap("Return")) quiet = 0;
        player.Step();
    }
}

void PlayedGame::PlayToTheGear() {
    PlayTheTutorial();
    // The bot taps away the level-up and its rewards on the way home.
    Play({"finish Gear", "tap MainView(Clone)/Battle", "until BattleState 30", "autoplay VictoryWindow 900",
          "autoplay MainState 120"});
    // The overlays of what the third level opened, one after another.
    TapAwayUnlockScenes();
}

int PlayedGame::Requests(int service, int action) const {
    // The hub traces each request as "Request <id>:<service>.<action>".
    const std::regex request("Request [0-9]+:" + std::to_string(service) + "\\." + std::to_string(action) + " ");
    int count = 0;
    for (const auto& message : log.Messages(Quorvel::Diagnostics::Severity::Info)) {
        if (std::regex_search(message, request)) ++count;
    }
    return count;
}

}  // namespace Tarnwick
