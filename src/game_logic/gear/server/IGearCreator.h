// How server code gives a player gear.
#pragma once

#include <optional>

#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IGearSlotRepository = PlayerTable<GearSlots>;

class IGearCreator : public virtual Object {
public:
    /// Rolls, stores and saves an item; none when the template is missing.
    virtual Ref<GearItem> CreateFromTemplate(const ActionContext& context, int64_t templateId) = 0;
    /// Without a tier, the item has that of its definition.
    virtual Ref<GearItem> CreateFromDefinition(const ActionContext& context, int64_t definitionId,
                                               std::optional<ItemTier> tier, bool save) = 0;
};

}  // namespace Tarnwick
