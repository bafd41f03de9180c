// What a minigame is launched with and what it gives back. Whoever launches one opens the minigame screen with a
// launch record; the screen picks the adapter that runs that kind of minigame and hands its result to `OnCompleted`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace Tarnwick {

struct IMinigameUserData;

/// Adapters give Victory or Loss; the host gives Error when it cannot run the minigame.
enum class MinigameOutcome { Error, Victory, Loss, Draw, Cancel };
ENUM_NAMES(MinigameOutcome, Error, Victory, Loss, Draw, Cancel);

struct MinigameResult {
    MinigameOutcome Outcome = MinigameOutcome::Error;
    int32_t Score = 0;
    int32_t TotalKills = 0;

    bool operator==(const MinigameResult&) const = default;
    /// "MinigameResult { Outcome = Victory, Score = 40, TotalKills = 3 }"
    std::string ToString() const;
};

struct MinigameLaunchParams : Object {
    using Completion =
        std::function<void(const MinigameResult&, const Ref<MinigameLaunchParams>&, const Ref<IMinigameUserData>&)>;

    MinigameLaunchParams(Ref<IMinigameSettings> settings, std::optional<std::vector<Ref<IMinigameUserData>>> userData,
                         int32_t inputScore, bool showGameEndScreen, Ref<Object> context, Completion onCompleted,
                         int32_t scoreLimit)
        : Settings(std::move(settings)),
          UserData(std::move(userData)),
          InputScore(inputScore),
          ShowGameEndScreen(showGameEndScreen),
          Context(std::move(context)),
          OnCompleted(std::move(onCompleted)),
          ScoreLimit(scoreLimit) {}

    /// Its class chooses the adapter.
    Ref<IMinigameSettings> Settings;
    /// The player's saved data of the minigames; an adapter takes the entry of its own kind.
    std::optional<std::vector<Ref<IMinigameUserData>>> UserData;
    /// The starting value handed to the minigame.
    int32_t InputScore = 0;
    /// The minigame waits on its own win or loss screen before it reports.
    bool ShowGameEndScreen = false;
    /// The launcher's own; no adapter reads it.
    Ref<Object> Context;
    /// Called once, with the result, this record and the user data that the adapter reports.
    Completion OnCompleted;
    /// The most that the minigame is meant to pay out.
    int32_t ScoreLimit = 0;

    /// The members as "name = value" in braces; an object member shows its class, a callback whether it is set.
    std::string ToString() const;
};

}  // namespace Tarnwick
