/*
 * Registers the gear tables, definitions, creator and service with the server, and defines the
 * repository lookups declared in the headers.
 */
#include <algorithm>

#include "game_logic/gear/Module.h"
#include "game_logic/gear/server/GearCreator.h"
#include "game_logic/gear/server/GearManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

// Walks the player's items rather than the ids, so an id given twice still yields its item once.
GearItemDataRepository::Records GearItemDataRepository::GetGearList(const std::vector<int64_t>& gearIds,
                                                                    int64_t userId) const {
    Records items;
    for (const auto& item : AllOfUser(userId)) {
        if (std::ranges::find(gearIds, item->Id) != gearIds.end()) items.push_back(item);
    }
    return items;
}

OrderedMap<ItemSlot, int64_t> GearSlotsRepository::StartingLevels() {
    OrderedMap<ItemSlot, int64_t> levels;
    for (const ItemSlot slot : EnumValues<ItemSlot>()) levels[slot] = 1;
    return levels;
}

OrderedMap<ItemSlot, int64_t> GearStatScalingDefinitionsRepository::GetDefinitionIdsForSlot() const {
    OrderedMap<ItemSlot, int64_t> ids;
    // Add, unlike the indexing used in StartingLevels, lets a second definition for the same slot
    // surface as an error instead of replacing the first.
    for (const auto& scaling : GetAll()) ids.Add(scaling->Slot, scaling->Id);
    return ids;
}

void RegisterGearServer(ServerRegistry& server) {
    server.AddTable<GearItemDataRepository>();
    server.AddTable<EquippedGearDataRepository>();
    server.AddTable<GearSlotsRepository>();
    server.AddDefinitions<GearDefinitionsRepository>();
    server.AddDefinitions<GearTemplateDefinitionsRepository>();
    server.AddDefinitions<GearMergeSettingsDefinitionsRepository>();
    server.AddDefinitions<GearStatScalingDefinitionsRepository>();
    // Registered under the interface because GearManagementService asks for its creator as
    // IGearCreator.
    server.Add<GearCreator, IGearCreator>();
    server.AddService<GearManagementService>();
}

}  // namespace Tarnwick
