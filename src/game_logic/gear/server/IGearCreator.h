// How server code gives a player gear: the one place where gear items come into being, stored at once and counted in
// the player's gear statistics. Rewards, the gear service's cheats and the replacement of withdrawn gear use it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

/// The gear items that the players own.
class GearItemDataRepository final : public PlayerTable<GearItem> {
public:
    GearItemDataRepository() : PlayerTable("GearItemTable") {}

    Records GetAllGear(int64_t userId) const { return AllOfUser(userId); }
    /// The player's items of those ids, in table order; ids of nothing the player owns are passed over.
    Records GetGearList(const std::vector<int64_t>& gearIds, int64_t userId) const;
};
using IGearItemRepository = GearItemDataRepository;

/// What each player wears: one record for each player.
class EquippedGearDataRepository final : public PlayerTable<EquippedGear> {
public:
    EquippedGearDataRepository() : PlayerTable("EquippedGearTable") {}

    Ref<EquippedGear> GetEquippedGearForUser(int64_t userId) const { return FirstOfUser(userId); }
};
using IEquippedGearRepository = EquippedGearDataRepository;

/// The levels of each player's gear slots: one record for each player.
class GearSlotsRepository final : public PlayerTable<GearSlots> {
public:
    GearSlotsRepository() : PlayerTable("GearSlotsDataTable") {}

    /// Every slot at level 1, as a new player has them.
    static OrderedMap<ItemSlot, int64_t> StartingLevels();

    Ref<GearSlots> GetSlotsForUser(int64_t userId) const { return FirstOfUser(userId); }
    /// Keeps a copy of the levels. Not saved.
    Ref<GearSlots> AddNewSlotsForUser(int64_t userId, const OrderedMap<ItemSlot, int64_t>& levels) {
        const auto slots = AddNew(userId);
        slots->SlotLevels = levels;
        return slots;
    }
};
using IGearSlotRepository = GearSlotsRepository;

class GearDefinitionsRepository final : public ADefinitionRepository<GearDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGearDefinitionsRepository = GearDefinitionsRepository;

class GearTemplateDefinitionsRepository final : public ADefinitionRepository<GearTemplateDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGearTemplateDefinitionsRepository = GearTemplateDefinitionsRepository;

/// GetDefault gives the settings in force.
class GearMergeSettingsDefinitionsRepository final : public ADefinitionRepository<GearMergeSettingsDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGearMergeSettingsDefinitionsRepository = GearMergeSettingsDefinitionsRepository;

/// The economy of each gear slot.
class GearStatScalingDefinitionsRepository final : public ADefinitionRepository<GearStatScalingDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;

    /// The first for that slot, or none.
    Ref<GearStatScalingDefinition> GetDefinitionForSlot(ItemSlot slot) const {
        return First(&GearStatScalingDefinition::Slot, slot);
    }
    /// Throws when two are for one slot.
    OrderedMap<ItemSlot, int64_t> GetDefinitionIdsForSlot() const;
};
using IGearStatScalingDefinitionsRepository = GearStatScalingDefinitionsRepository;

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
