// How server code gives a player runes.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/runes/shared/RuneReward.h"

namespace Tarnwick {

using IRuneRepository = PlayerTable<Rune>;
using IEquippedRunesRepository = PlayerTable<EquippedRunes>;

class IRuneCreator : public virtual Object {
public:
    /// Only rolls. None, with the reason logged, when that fails.
    virtual std::optional<RuneReward> TryCreateFromTemplate(int64_t templateId) = 0;
    /// Adds them to the player's stacks, saves and tells the client.
    virtual void AddRuneRewards(const ActionContext& context, const std::vector<RuneReward>& runes) = 0;
};

}  // namespace Tarnwick
