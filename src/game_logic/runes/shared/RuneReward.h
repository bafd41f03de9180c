// Runes of one definition and tier that a reward grants.
#pragma once

#include <cstdint>

#include "game_logic/gear/shared/ItemTier.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct RuneReward {
    int64_t RuneDefinitionId = 0;
    ItemTier Tier{};
    int32_t Amount = 0;

    bool operator==(const RuneReward&) const = default;

    static void Describe(TypeBuilder<RuneReward> type);
};

}  // namespace Tarnwick
