// What a minigame remembers about the player.
#pragma once

#include <string>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct IMinigameUserData : SerializableObject {
    static void Describe(TypeBuilder<IMinigameUserData> type);
};

struct GatesMinigameUserData : IMinigameUserData {
    std::vector<std::string> UsedStages;  // Played already, and so not offered next.

    static void Describe(TypeBuilder<GatesMinigameUserData> type);
};

void RegisterMinigameUserData();

}  // namespace Tarnwick
