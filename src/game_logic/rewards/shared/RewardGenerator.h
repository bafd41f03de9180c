// Rolls a reward table definition: which rows are given, how much of each, and what nested tables add. It neither
// scales nor grants. The server has one; a screen that previews a table makes its own.
#pragma once

#include "data/version_contents/IVersionContent.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/Random.h"

namespace Tarnwick {

class IRewardGenerator : public virtual Object {
public:
    virtual Ref<RewardTable> GenerateReward(const RewardTableDefinition& definition) = 0;
    /// An unknown id is logged and gives an empty table.
    virtual Ref<RewardTable> GenerateReward(int64_t tableDefinitionId) = 0;
};

Ref<IRewardGenerator> MakeRewardGenerator(Ref<IVersionContent> content, Random random = {});

}  // namespace Tarnwick
