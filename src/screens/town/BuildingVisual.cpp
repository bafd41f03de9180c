/*
 * Turns a building's level into a stage and dresses the scene parts to match. SetLevel builds the
 * level-to-stage mapping that the other stage queries share, then switches parts on or off and
 * gives each its own materials or the silhouette. PlayUnlockAnimations finds the parts that a
 * level adds and scales them together under one copied material. Both paths change materials
 * through the swapper, which records a renderer's materials before it first overwrites them.
 */
#include "screens/town/BuildingVisual.h"

#include <cmath>
#include <limits>

#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"
#include "screens/town/ObjectRenderContext.h"

namespace Tarnwick {

namespace {

std::vector<Ref<Renderer>> RenderersUnder(const Ref<SceneObject>& root, bool includeInactive) {
    return root->FindAllInChildren<Renderer>(includeInactive ? Inactive::Include : Inactive::Skip);
}

/// Level 1 is stage 1 and the last level the last stage; level 0 is the base. Without a cap each level adds a stage.
std::function<int32_t(int32_t)> MakeLevelToStage(int32_t stageCount, std::optional<int32_t> maxLevel) {
    if (!maxLevel) return [](int32_t level) { return level; };
    const int32_t cap = *maxLevel;
    return [stageCount, cap](int32_t level) {
        if (level == 0) return 0;
        // A cap of 1 would divide by zero below, so level 1 goes straight to the last stage.
        if (cap == 1) return stageCount - 1;
        // Spreads levels 1 to cap evenly over stages 1 to stageCount - 1. With 5 stages and a cap
        // of 10, level 1 gives 0 * 3 + 1 = 1 and level 10 gives 1 * 3 + 1 = 4.
        const float share = static_cast<float>(level - 1) / static_cast<float>(cap - 1);
        return Numeric::ToInt<int32_t>(share * static_cast<float>(stageCount - 2) + 1.0f);
    };
}

}  // namespace

void MaterialSwapper::Describe(TypeBuilder<MaterialSwapper> type) {
    type.Base<Component>();
}

void MaterialSwapper::Register(const Ref<SceneObject>& root, bool includeInactive) {
    if (!root) return;
    for (const auto& renderer : RenderersUnder(root, includeInactive)) Snapshot(*renderer);
}

void MaterialSwapper::SetMaterial(const Ref<SceneObject>& root, const Ref<Material>& replacement) {
    if (!root) return;
    for (const auto& renderer : RenderersUnder(root, true)) {
        if (!renderer) continue;
        // Taken before the slots are overwritten, so that a root that was never registered can be
        // reset too.
        Snapshot(*renderer);
        const size_t slots = renderer->Materials.size();
        if (slots == 0) continue;
        renderer->Materials.assign(slots, replacement);
    }
}

void MaterialSwapper::ResetMaterial(const Ref<SceneObject>& root) {
    if (!root) return;
    for (const auto& renderer : RenderersUnder(root, true)) {
        const auto record = originals.find(renderer->GetInstanceId());
        if (record != originals.end()) renderer->Materials = record->second;
    }
}

void MaterialSwapper::Snapshot(const Renderer& renderer) {
    // A renderer that is swapped already keeps the record of its own materials.
    originals.try_emplace(renderer.GetInstanceId(), renderer.Materials);
}

void BuildingVisual::Describe(TypeBuilder<BuildingVisual> type) {
    type.Base<Behaviour>().Fields(FIELD(BuildingDefinition), FIELD(additiveLevels), FIELD(silhouetteMaterial),
                                  FIELD(unlockColor), FIELD(materialSwapper), FIELD(DetailObjectRenderer));
}

void BuildingVisual::OnCreated() {
    if (!materialSwapper) return;
    for (const auto& stage : additiveLevels) materialSwapper->Register(stage, true);
}

int32_t BuildingVisual::RemapInt(int32_t value, int32_t fromMin, int32_t fromMax, int32_t toMin, int32_t toMax) {
    // An empty source range would divide by zero, so it maps to toMax. Values outside the range
    // are not clamped: 15 taken from 0..10 to 0..4 gives 1.5 * 4 + 0 = 6.
    if (fromMin == fromMax) return toMax;
    const float share = static_cast<float>(value - fromMin) / static_cast<float>(fromMax - fromMin);
    return Numeric::ToInt<int32_t>(share * static_cast<float>(toMax - toMin) + static_cast<float>(toMin));
}

std::optional<int32_t> BuildingVisual::StageOf(int32_t level) const {
    if (!LevelToStage) return std::nullopt;
    return LevelToStage(level);
}

// With a cap, several levels can share a stage, so this looks further ahead until the stage rises
// and falls back to the current one. LevelToStage must be set by then, as calling an empty
// std::function throws.
int32_t BuildingVisual::NextUnlockStage(int32_t level, std::optional<int32_t> maxLevel) const {
    const int32_t current = LevelToStage(level);
    if (!maxLevel) return LevelToStage(Numeric::SaturatingAdd(level, 1));
    for (int32_t ahead = 1; ahead <= *maxLevel; ++ahead) {
        const int32_t stage = LevelToStage(Numeric::SaturatingAdd(level, ahead));
        if (stage > current) return stage;
    }
    return current;
}

void BuildingVisual::SetLevel(int32_t level, std::optional<int32_t> maxLevel) {
    const auto stageCount = static_cast<int32_t>(additiveLevels.size());
    LevelToStage = MakeLevelToStage(stageCount, maxLevel);
    const int32_t maxStage = maxLevel ? LevelToStage(*maxLevel) : std::numeric_limits<int32_t>::max();
    const int32_t next = NextUnlockStage(level, maxLevel);
    const int32_t current = LevelToStage(level);
    for (int32_t i = 0; i < stageCount; ++i) {
        // The next stage stays visible as a preview. Without a cap, level 2 of a building with 5
        // stages has 0 to 3 active, 3 of them as a silhouette, and 4 switched off.
        if (const auto& stage = additiveLevels[static_cast<size_t>(i)]) stage->SetActive(i <= next && i <= maxStage);
    }
    if (!materialSwapper) return;
    for (int32_t i = 0; i < stageCount; ++i) {
        const auto& stage = additiveLevels[static_cast<size_t>(i)];
        if (current < i) {
            materialSwapper->SetMaterial(stage, silhouetteMaterial);
        } else {
            materialSwapper->ResetMaterial(stage);
        }
    }
}

std::vector<Ref<SceneObject>> BuildingVisual::UnlockedStages(int32_t level) const {
    std::vector<Ref<SceneObject>> stages;
    if (!LevelToStage) return stages;
    const auto stageCount = static_cast<int32_t>(additiveLevels.size());
    const int32_t last = LevelToStage(level);
    // Starts just past the stage of the level below, so nothing is returned when both levels share
    // a stage. The bounds check matters without a cap, where the stage is the level itself and can
    // pass the last part.
    for (int32_t i = LevelToStage(level - 1) + 1; i <= last; ++i) {
        if (i >= 0 && i < stageCount) stages.push_back(additiveLevels[static_cast<size_t>(i)]);
    }
    return stages;
}

Task<> BuildingVisual::PlayUnlockAnimations(int32_t level) {
    const auto stages = UnlockedStages(level);
    if (stages.empty() || !silhouetteMaterial) co_return;
    // One copy for all the growing parts, so that they glow together.
    const auto animatedMaterial = silhouetteMaterial->Copy();
    std::vector<Task<>> animations;
    for (const auto& stage : stages) {
        if (stage) animations.push_back(PlayUnlockAnimation(stage, animatedMaterial));
    }
    co_await WhenAll(std::move(animations));
}

// Both handles are taken by value, so the coroutine keeps its own copies across the awaits.
Task<> BuildingVisual::PlayUnlockAnimation(Ref<SceneObject> stage, Ref<Material> animatedMaterial) {
    if (materialSwapper) materialSwapper->SetMaterial(stage, animatedMaterial);
    const Vector3 startSize = stage->GetTransform()->GetLocalScale();
    constexpr float expandDuration = 0.2f;
    constexpr float returnDuration = 0.3f;
    // The silhouette's colour is its overlay: the part glows towards the unlock colour while it shrinks and springs.
    Tweens::Field(animatedMaterial, &Material::Overlay, unlockColor, 0.7f).Eased(Ease::InExpo);
    // The awaited steps take 0.5 + 0.2 + 0.3 = 1 second. The colour tween is not awaited and lasts
    // 0.7 seconds, as long as the first two steps, so the glow peaks about when the part is
    // largest.
    co_await Tweens::Scale(stage, startSize * 0.9f, 0.5f).Eased(Ease::InOutQuad);
    co_await Tweens::Scale(stage, startSize * 1.1f, expandDuration).Eased(Ease::OutQuad);
    co_await Tweens::Scale(stage, startSize, returnDuration).Eased(Ease::InOutQuad);
    if (materialSwapper) materialSwapper->ResetMaterial(stage);
}

}  // namespace Tarnwick
