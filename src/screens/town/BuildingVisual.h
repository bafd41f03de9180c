// The model of one building in the town's render scene, built up in stages: stage 0 is the base, and each further
// stage adds a part on top. The visual maps the building's level to a stage, shows the stages reached in their own
// colours and the next ones as silhouettes, and makes the parts that a level-up adds grow in. The material swapper
// beside it remembers the materials that each renderer was made with, so that a silhouette can be taken off again.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class Material;
class Renderer;
}  // namespace Quorvel

namespace Tarnwick {

class ObjectRenderer;

class MaterialSwapper final : public Component {
public:
    static void Describe(TypeBuilder<MaterialSwapper> type);

    /// Records the materials of every renderer under the root, inactive ones only when asked.
    void Register(const Ref<SceneObject>& root, bool includeInactive);
    /// Every renderer under the root that has material slots draws each of them with the replacement.
    void SetMaterial(const Ref<SceneObject>& root, const Ref<Material>& replacement);
    /// Gives every recorded renderer under the root back the materials it was made with.
    void ResetMaterial(const Ref<SceneObject>& root);

private:
    void Snapshot(const Renderer& renderer);

    /// By the renderer's instance id; a record, once made, is kept.
    std::unordered_map<int32_t, std::vector<Ref<Material>>> originals;
};

class BuildingVisual final : public Behaviour {
public:
    static void Describe(TypeBuilder<BuildingVisual> type);

    /// Shows the stages of `level` out of `maxLevel` (none for no cap).
    void SetLevel(int32_t level, std::optional<int32_t> maxLevel);
    /// Makes the stages that reaching `level` from the level below adds grow in, about a second. Call it after
    /// SetLevel, while the visual still shows the level below.
    Task<> PlayUnlockAnimations(int32_t level);

    /// The stage of a level under the last SetLevel; none before the first.
    std::optional<int32_t> StageOf(int32_t level) const;

    static int32_t RemapInt(int32_t value, int32_t fromMin, int32_t fromMax, int32_t toMin, int32_t toMax);

    /// The building definition that this model shows.
    Selection<IBuildingDefinition> BuildingDefinition;
    /// Stage 0 first.
    std::vector<Ref<SceneObject>> additiveLevels;
    Ref<Material> silhouetteMaterial;
    /// What a growing part glows to before it shows its own colours.
    Color unlockColor = Color::White;
    Ref<MaterialSwapper> materialSwapper;
    /// A second camera on the same building, for the detail window.
    Ref<ObjectRenderer> DetailObjectRenderer;

protected:
    void OnCreated() override;

private:
    int32_t NextUnlockStage(int32_t level, std::optional<int32_t> maxLevel) const;
    std::vector<Ref<SceneObject>> UnlockedStages(int32_t level) const;
    Task<> PlayUnlockAnimation(Ref<SceneObject> stage, Ref<Material> animatedMaterial);

    std::function<int32_t(int32_t)> LevelToStage;
};

}  // namespace Tarnwick
