// The server's maker of gear items: from a definition, a list of them, or at random from a template. It stores the
// items in the player's table and keeps the get-gear, reach-rarity and reach-level statistics.
#pragma once

#include <vector>

#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

class GearCreator final : public IGearCreator, ServerPart {
public:
    explicit GearCreator(ServerRegistry& server) : ServerPart(server) {}

    Ref<GearItem> CreateFromTemplate(const ActionContext& context, int64_t templateId) override;
    Ref<GearItem> CreateFromDefinition(const ActionContext& context, int64_t definitionId, std::optional<ItemTier> tier,
                                       bool save) override;
    std::vector<Ref<GearItem>> CreateFromDefinition(const ActionContext& context,
                                                    const std::vector<int64_t>& definitionIds,
                                                    std::optional<ItemTier> tier) override;
    std::vector<Ref<GearItem>> CreateFromDefinition(
        const ActionContext& context, const std::vector<std::pair<int64_t, ItemTier>>& definitions) override;

    /// The tier of a roll in [0, 1) over relative weights, the least likely tested first; the lowest tier listed
    /// when the walk finds none.
    static ItemTier GetRandomRarity(double roll, const std::vector<TierChance>& chances);

private:
    void UpdateStatistics(const ActionContext& context, const std::vector<Ref<GearItem>>& items);

    Part<IGearItemRepository> items{server};
    Part<IGearDefinitionsRepository> definitions{server};
    Part<IGearTemplateDefinitionsRepository> templates{server};
    Part<IGearMergeSettingsDefinitionsRepository> mergeSettings{server};
};

}  // namespace Tarnwick
