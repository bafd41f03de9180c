// The marks in an arena's scene that say where things are spawned.
#pragma once

#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

/// A spot for a boss or an elite, or with the id "safe" for a heist's safe.
class SpawnPreset final : public Component {
public:
    static void Describe(TypeBuilder<SpawnPreset> type);

    std::string OptionalId;
};

struct SpawnSpot {
    Vector3 Position;
    std::string Id;
};

/// Gathers the presets below it, on an object named "SpawnPresets".
class SpawnPresets final : public Component {
public:
    const std::vector<SpawnSpot>& AvailableSpots() const { return spawnPresetPositions; }

private:
    void OnCreated() override;

    std::vector<SpawnSpot> spawnPresetPositions;
};
using ISpawnPresets = SpawnPresets;

/// A line to spawn along, on an object named "EnemySpawnPoint" or "MinionSpawnPoint".
class SpawnPointData final : public Component {
public:
    static void Describe(TypeBuilder<SpawnPointData> type);

    float Distance = 25;  // Half its length.
    float Angle = 45;     // Degrees.
    bool SpawnPointActive = true;
};

}  // namespace Tarnwick
