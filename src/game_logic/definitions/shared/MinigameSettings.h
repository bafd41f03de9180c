// Which minigame to launch, and with what.
#pragma once

#include <string>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Shared base of the settings below, with no data of its own. A Ref to the base type can hold
// settings for different games, and the derived struct decides which fields exist.
struct AMinigameSettings : SerializableObject {
    static void Describe(TypeBuilder<AMinigameSettings> type);
};

struct DummyMinigameSettings : AMinigameSettings {
    std::string SceneId;
    std::string ManagerTag;

    static void Describe(TypeBuilder<DummyMinigameSettings> type);
};

// Repeats the scene and manager strings of DummyMinigameSettings and adds StageID, a plain string
// here, whereas StageMinigameSettings names its stage through a Selection.
struct GatesMinigameSettings : AMinigameSettings {
    std::string SceneId;
    std::string ManagerTag;
    std::string StageID;

    static void Describe(TypeBuilder<GatesMinigameSettings> type);
};

/// Plays a stage's battle.
struct StageMinigameSettings : AMinigameSettings {
    Selection<IChapterDefinition> Chapter;
    Selection<IStageDefinition> Stage;

    static void Describe(TypeBuilder<StageMinigameSettings> type);
};

struct MinigameDefinition : VersionContentDefinition {
    Ref<IMinigameSettings> Settings;

    static void Describe(TypeBuilder<MinigameDefinition> type);
};

// A plain struct without a content base, unlike MinigameDefinition: it only refers to a definition
// and is not one itself.
struct MinigameMapping {
    Selection<IMinigameDefinition> BaseEndGameMinigame;  // Ends the battles of the base mode, when set.

    static void Describe(TypeBuilder<MinigameMapping> type);
};

void RegisterMinigameSettings();

}  // namespace Tarnwick
