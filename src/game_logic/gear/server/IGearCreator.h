// How server code gives a player gear: the one place where gear items come into being, stored at once and counted in
// the player's gear statistics. Rewards, the gear service's cheats and the replacement of withdrawn gear use it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IGearItemRepository = PlayerTable<GearItem>;
using IEquippedGearRepository = PlayerTable<EquippedGear>;
using IGearSlotRepository = PlayerTable<GearSlots>;

class IGearCreator : public virtual Object {
public:
    /// Rolls, stores and saves an item; none when the template is missing.
    virtual Ref<GearItem> CreateFromTemplate(const ActionContext& context, int64_t templateId) = 0;
    /// Without a tier, the item has that of its definition. Without `save`, it is only added: no save, no statistics.
    /// None, with an error logged, for an id that names no definition.
    virtual Ref<GearItem> CreateFromDefinition(const ActionContext& context, int64_t definitionId,
                                               std::optional<ItemTier> tier, bool save) = 0;
    /// One item for each id that names a definition, in order; saved and counted once.
    virtual std::vector<Ref<GearItem>> CreateFromDefinition(const ActionContext& context,
                                                            const std::vector<int64_t>& definitionIds,
                                                            std::optional<ItemTier> tier) = 0;
    /// As above, each item at the tier of its pair.
    virtual std::vector<Ref<GearItem>> CreateFromDefinition(
        const ActionContext& context, const std::vector<std::pair<int64_t, ItemTier>>& definitions) = 0;
};

}  // namespace Tarnwick
