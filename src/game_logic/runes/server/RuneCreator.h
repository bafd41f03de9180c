// Where runes come into being on the server: it rolls rune rewards from templates and adds rewards to the player's
// stacks, counting them in the rune statistic and telling the client's rune cache.
#pragma once

#include "framework/core/IRandom.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/runes/server/IRuneCreator.h"

namespace Tarnwick {

class RuneCreator final : public IRuneCreator, ServerPart {
public:
    explicit RuneCreator(ServerRegistry& server);

    /// Draws the tier, the definition and the amount, in this order.
    std::optional<RuneReward> TryCreateFromTemplate(int64_t templateId) override;
    void AddRuneRewards(const ActionContext& context, const std::vector<RuneReward>& runes) override;

private:
    Ref<IRandom> random;
    Part<IRuneRepository> runes{server};
};

}  // namespace Tarnwick
