/*
 * Turns a minigame's launch record and its result into one line of text each. Held objects appear
 * by class name only, so their contents are not shown.
 */
#include "game/launch/MinigameLaunchParams.h"

#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/settings/shared/MinigameUserData.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

std::string ClassOf(const Object* object) {
    return object ? TypeOf(*object).Name() : std::string("null");
}

}  // namespace

std::string MinigameResult::ToString() const {
    // The doubled braces are escapes and print as single ones.
    return Format("MinigameResult {{ Outcome = {0}, Score = {1}, TotalKills = {2} }}", EnumName(Outcome), Score,
                  TotalKills);
}

std::string MinigameLaunchParams::ToString() const {
    std::string userData = "null";
    // A missing list prints as null and an empty one as [], which keeps the two apart; two entries
    // print as their class names, as in [A, B].
    if (UserData) {
        userData = "[";
        for (size_t i = 0; i < UserData->size(); ++i) {
            if (i > 0) userData += ", ";
            userData += ClassOf((*UserData)[i].Get());
        }
        userData += "]";
    }
    return Format(
        "MinigameLaunchParams {{ Settings = {0}, UserData = {1}, InputScore = {2}, ShowGameEndScreen = {3}, "
        "Context = {4}, OnCompleted = {5}, ScoreLimit = {6} }}",
        ClassOf(Settings.Get()), userData, InputScore, ShowGameEndScreen ? "true" : "false", ClassOf(Context.Get()),
        OnCompleted ? "set" : "null", ScoreLimit);
}

}  // namespace Tarnwick
