// Turns a rolled table into real changes of the player's data.
#pragma once

#include <optional>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardGenerator.h"

namespace Tarnwick {

class IScalableSystemServer : public virtual Object {
public:
    /// Scales the rows that ask for it, in place, for the player's chapter. Throws when a formula is missing.
    virtual void ScaleReward(RewardTable& table, const Session& session) = 0;
};

class IRewardDistributor : public virtual Object {
public:
    /// Scales the table in place, grants every row and says what was given.
    virtual Ref<Reward> Distribute(const ActionContext& context, const Ref<RewardTable>& table,
                                   const TransactionCauseAnalyticData& cause = {},
                                   std::optional<Guid> transactionId = {}) = 0;
};

}  // namespace Tarnwick
