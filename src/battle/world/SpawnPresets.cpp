/*
 * Turns the preset marks below an object into a plain list of positions and ids when that object
 * is created, and describes the marks' fields.
 */
#include "battle/world/SpawnPresets.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void SpawnPreset::Describe(TypeBuilder<SpawnPreset> type) {
    type.Base<Component>().Fields(FIELD(OptionalId));
}

void SpawnPresets::OnCreated() {
    for (const auto& preset : FindAllInChildren<SpawnPreset>()) {
        spawnPresetPositions.push_back({preset->GetTransform()->GetPosition(), preset->OptionalId});
        // The list already holds the position and id, so the mark itself is no longer needed.
        preset->GetSceneObject()->SetActive(false);
    }
}

void SpawnPointData::Describe(TypeBuilder<SpawnPointData> type) {
    type.Base<Component>().Fields(FIELD(Distance), FIELD(Angle), FIELD(SpawnPointActive));
}

}  // namespace Tarnwick
