// A player's standing in the upgrade yard.
#pragma once

#include <cstdint>
#include <vector>

#include "data/version_contents/Selection.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Only declared here, so code that reads the definition's members must include its full header.
struct GraveBonusDefinition;
using IGraveBonusDefinition = GraveBonusDefinition;

struct UpgradeValueData {
    Selection<IGraveBonusDefinition> definition;
    float value = 0;
    int32_t level = 0;

    static void Describe(TypeBuilder<UpgradeValueData> type);
};

struct GraveUpgradeData : SerializableObjectWithId {
    int32_t PaidLevels = 0;
    int32_t CurrentLevel = 0;
    int32_t FreePulls = 0;
    int32_t Reshuffles = 0;
    int32_t ReshufflesForAdFinished = 0;
    // Nothing in the type keeps definitions unique, so code that adds an entry must look for an
    // existing one first.
    std::vector<UpgradeValueData> UpgradeValues;
    std::vector<int64_t> ChosenBonuses;
    // The owning user, separate from the record's own Id, which comes from the base.
    int64_t UserId = 0;

    static void Describe(TypeBuilder<GraveUpgradeData> type);
};

using IGraveUpgradeData = GraveUpgradeData;

void RegisterGraveUpgradeData();

}  // namespace Tarnwick
