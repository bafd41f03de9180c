// The rules by which reward amounts grow with the player's progress. The level index is the highest unlocked chapter.
#pragma once

#include <cstdint>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AScalingFormula : SerializableObject {
    /// The formula's own figure at that level.
    virtual float GetValue(int32_t /*index*/) const { return 1; }
    /// `value`, scaled for that level.
    virtual float GetResult(float value, int32_t /*index*/) const { return value; }
    std::pair<float, float> GetResult(float min, float max, int32_t index) const {
        return {GetResult(min, index), GetResult(max, index)};
    }
    /// GetResult as a whole amount: cut off, after rounding to hundredths so that 7.9999995 counts as 8.
    int32_t ScaleAmount(int32_t amount, int32_t index) const;

    static void Describe(TypeBuilder<AScalingFormula> type);
};

using IScalingFormula = AScalingFormula;

struct AScalingLevelFormula : AScalingFormula {
    std::vector<int32_t> LevelThresholds;  // Ascending: where each value of the formula's list starts.

    /// The position in a list of `count` values; -1 below the first threshold.
    int32_t GetMappedIndex(int32_t level, size_t count) const;

    static void Describe(TypeBuilder<AScalingLevelFormula> type);
};

struct ScalingFormulaAddition : AScalingLevelFormula {
    std::vector<int32_t> Addition;

    float GetValue(int32_t index) const override;
    float GetResult(float value, int32_t index) const override { return GetValue(index) + value; }

    static void Describe(TypeBuilder<ScalingFormulaAddition> type);
};

struct ScalingFormulaMultiplier : AScalingLevelFormula {
    std::vector<float> Multiplyer;

    float GetValue(int32_t index) const override;
    float GetResult(float value, int32_t index) const override;

    static void Describe(TypeBuilder<ScalingFormulaMultiplier> type);
};

struct LevelToAddition {
    int32_t Level = 0;
    int32_t Addition = 0;

    static void Describe(TypeBuilder<LevelToAddition> type);
};

struct ScalingFormulaAdditionAndMultiplier : AScalingFormula {
    float Multiplier = 0;
    bool IsRepeating = false;  // The first addition counts once more for every level from its own on.
    std::vector<LevelToAddition> AdditionLevels;  // Ascending.

    int32_t GetAdditionForLevel(int32_t level) const;
    float GetValue(int32_t index) const override { return GetResult(0, index); }
    float GetResult(float value, int32_t index) const override;

    static void Describe(TypeBuilder<ScalingFormulaAdditionAndMultiplier> type);
};

struct ScalableDefinition : VersionContentDefinition {
    Ref<IScalingFormula> ScalingFormula;

    static void Describe(TypeBuilder<ScalableDefinition> type);
};

void RegisterScaling();

}  // namespace Tarnwick
