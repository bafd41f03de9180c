/*
 * Scales reward amounts by a level index. ScaleAmount calls the formula's GetResult and cuts the
 * outcome to a whole number; the formulas find their figure for the level through FindLevel,
 * directly or by way of GetMappedIndex. The search is binary, so thresholds and addition levels
 * must be in ascending order. Below the first threshold a level formula leaves the value as it is.
 */
#include "game_logic/rewards/shared/Scaling.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AScalingFormula::Describe(TypeBuilder<AScalingFormula> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void AScalingLevelFormula::Describe(TypeBuilder<AScalingLevelFormula> type) {
    type.Base<AScalingFormula>().Fields(FIELD(LevelThresholds));
}

void ScalingFormulaAddition::Describe(TypeBuilder<ScalingFormulaAddition> type) {
    type.Base<AScalingLevelFormula>().Fields(FIELD(Addition));
}

void ScalingFormulaMultiplier::Describe(TypeBuilder<ScalingFormulaMultiplier> type) {
    type.Base<AScalingLevelFormula>().Fields(FIELD(Multiplyer));
}

void LevelToAddition::Describe(TypeBuilder<LevelToAddition> type) {
    type.Fields(FIELD(Level), FIELD(Addition));
}

void ScalingFormulaAdditionAndMultiplier::Describe(TypeBuilder<ScalingFormulaAdditionAndMultiplier> type) {
    type.Base<AScalingFormula>().Fields(FIELD(Multiplier), FIELD(IsRepeating), FIELD(AdditionLevels));
}

void ScalableDefinition::Describe(TypeBuilder<ScalableDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(ScalingFormula));
}

namespace {

/// The entry with exactly this level, else the last one below it, else -1.
template <class Entry, class LevelOf>
int32_t FindLevel(const std::vector<Entry>& entries, int32_t level, LevelOf levelOf) {
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(entries.size()) - 1;
    // For levels 1, 5, 10 and a wanted 7, the probe of 5 moves low to 2, the probe of 10 moves
    // high to 1, and position 1 is returned.
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t probe = std::invoke(levelOf, entries[middle]);
        if (probe == level) return middle;
        if (probe < level) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // Now everything up to high is below the level and everything after it is above. An empty
    // list, or one that starts above the level, leaves -1.
    return high;
}

}  // namespace

int32_t AScalingFormula::ScaleAmount(int32_t amount, int32_t index) const {
    const double scaled = GetResult(static_cast<float>(amount), index);
    // Rounding comes first, the cut second: 7.996 becomes 800 hundredths and gives 8, while 7.99
    // gives 7.
    return Numeric::ToInt<int32_t>(Numeric::Round(scaled * 100) / 100);
}

int32_t AScalingLevelFormula::GetMappedIndex(int32_t level, size_t count) const {
    // Without thresholds the first value holds at every level.
    const int32_t found = LevelThresholds.empty() ? 0 : FindLevel(LevelThresholds, level, std::identity());
    // Caps the position when there are more thresholds than values: position 2 with two values
    // becomes 1, the last. An empty value list gives -1, which callers must check before indexing.
    return std::min(found, static_cast<int32_t>(count) - 1);
}

float ScalingFormulaAddition::GetValue(int32_t index) const {
    const int32_t position = GetMappedIndex(index, Addition.size());
    // Adding 0 leaves the value unchanged below the first threshold.
    return position < 0 ? 0 : static_cast<float>(Addition[position]);
}

float ScalingFormulaMultiplier::GetValue(int32_t index) const {
    const int32_t position = GetMappedIndex(index, Multiplyer.size());
    return position < 0 ? 0 : Multiplyer[position];
}

// Looks up the position itself instead of using GetValue, whose 0 below the first threshold would
// wipe out the amount.
float ScalingFormulaMultiplier::GetResult(float value, int32_t index) const {
    const int32_t position = GetMappedIndex(index, Multiplyer.size());
    return position < 0 ? value : Multiplyer[position] * value;
}

int32_t ScalingFormulaAdditionAndMultiplier::GetAdditionForLevel(int32_t level) const {
    if (IsRepeating && !AdditionLevels.empty() && level >= AdditionLevels.front().Level) {
        const LevelToAddition& first = AdditionLevels.front();
        // With a first entry of level 3 and addition 10, level 5 gives 10 * (5 - 3 + 1) = 30.
        // Later entries play no part, and the 64-bit product is clamped to the 32-bit range.
        return Numeric::SaturatingCast<int32_t>(first.Addition * (int64_t{level} - first.Level + 1));
    }
    const int32_t position = FindLevel(AdditionLevels, level, &LevelToAddition::Level);
    // Additions do not pile up: the last entry reached counts alone, and before the first one it
    // is 0.
    return position < 0 ? 0 : AdditionLevels[position].Addition;
}

float ScalingFormulaAdditionAndMultiplier::GetResult(float value, int32_t index) const {
    // The addition is multiplied too: value 20, addition 10 and multiplier 1.5 give 45, not 40.
    return Multiplier * (static_cast<float>(GetAdditionForLevel(index)) + value);
}

void RegisterScaling() {
    RegisterDefinitions<ScalableDefinition>();
    // ScalableDefinition holds its formula through the base type, so a new concrete formula has to
    // be added to this list.
    RegisterTypes<ScalingFormulaAddition, ScalingFormulaMultiplier, ScalingFormulaAdditionAndMultiplier>();
}

}  // namespace Tarnwick
