// Which minion of each minion family takes the field, and what the worn runes add to the army. The battle set-up asks
// once per battle; the rune book's panels show the same. A manager of the root object, found as IElementalManager.
#pragma once

#include <cstdint>

#include "data/version_contents/Selection.h"
#include "framework/core/IManager.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/scene/Behaviour.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct RuneBonusInfo {
    /// A minion's extra damage as a fraction, one entry for each rune that grants some, in slot order.
    OrderedMap<Ref<IMinionDefinition>, float> MinionBonuses;
    /// For each element, the base advantage of the element table (its cell minus 1) plus the runes' elemental
    /// bonuses, as fractions.
    OrderedMap<EntityElement, float> ElementModifiers;
    float PlayerDamageReduction = 0;  // A fraction.
};

class IElementalManager : public virtual Object {
public:
    /// The minion that represents each family now, by family id.
    virtual OrderedMap<int64_t, Ref<IMinionDefinition>> GetMinionFamilySelections() = 0;
    virtual RuneBonusInfo GetRuneBonusInfo() = 0;
    virtual Task<> Load() = 0;
};

class ElementalManager final : public Component, public IElementalManager, public IManager {
public:
    static void Describe(TypeBuilder<ElementalManager> type);

    OrderedMap<int64_t, Ref<IMinionDefinition>> GetMinionFamilySelections() override;
    RuneBonusInfo GetRuneBonusInfo() override;
    Task<> Load() override;
    Task<> Initialize() override;

    /// The global battle definition whose element table gives the base advantages.
    SelectionField defaultBattleSettingsForElements;

private:
    /// By family id, each member under its element; a family that does not follow the weapon leads every element
    /// to its default member.
    void RebuildElementMinionMap();

    OrderedMap<int64_t, OrderedMap<EntityElement, Ref<IMinionDefinition>>> elementMinionMapCache;
};

void RegisterElementalManager();

}  // namespace Tarnwick
