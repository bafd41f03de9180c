/*
 * Works out which minion stands for each family and which bonuses the equipped runes bring. Both
 * questions first rebuild a map from family and element to minion out of the loaded content, then
 * read the equipped runes, so an answer reflects the content and equipment of that moment. Runes
 * set the wanted element of their family, and for families that follow the weapon the element of
 * the equipped weapon overrides it. Absent services lead to a smaller answer rather than a
 * failure.
 */
#include "game/elemental/ElementalManager.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

/// The cell of the table, 1 where the table has none.
float Cell(const ElementalTable& table, EntityElement attacker, EntityElement victim) {
    // The attacker picks the row and the victim the column. The unsigned cast turns a negative
    // value into a huge one, so one comparison for each index covers both ends.
    const auto row = static_cast<size_t>(attacker);
    const auto column = static_cast<size_t>(victim);
    if (row >= table.Modifiers.size() || column >= table.Modifiers[row].size()) return 1;
    return table.Modifiers[row][column];
}

}  // namespace

void ElementalManager::Describe(TypeBuilder<ElementalManager> type) {
    type.Base<Component>().Fields(FIELD(defaultBattleSettingsForElements));
}

Task<> ElementalManager::Initialize() {
    CommonLocator::Register<IElementalManager>(this);
    return CompletedTask();
}

// Only empties the map. The two getters rebuild it themselves, so nothing has to be prepared here.
Task<> ElementalManager::Load() {
    elementMinionMapCache.clear();
    return CompletedTask();
}

// Groups the minions by family first, because the default member has to be known before any
// element can be assigned. Without content the map stays empty, and the getters then find no
// minion.
void ElementalManager::RebuildElementMinionMap() {
    elementMinionMapCache.clear();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return;
    OrderedMap<int64_t, std::vector<Ref<IMinionDefinition>>> families;
    for (const auto& minion : content->GetAll<IMinionDefinition>()) {
        // A minion without a family can stand for none, so it is left out.
        if (!minion->Family.IsEmpty()) families[minion->Family.DefinitionId].push_back(minion);
    }
    for (const auto& [familyId, members] : families) {
        const auto family = content->Find<IMinionFamilyDefinition>(familyId);
        Ref<IMinionDefinition> fallback;
        for (const auto& member : members) {
            if (member->FamilyDefault) {
                fallback = member;
                break;
            }
        }
        auto& byElement = elementMinionMapCache[familyId];
        // A family keeps its own members by element if it follows the weapon, or if it has no
        // default to lead to. Take a default A of Neutral and a B of Demonic: following the
        // weapon, Demonic leads to B, otherwise to A. An element that no member has gets no entry
        // in either case.
        const bool ownElements = (family && family->ElementByWeapon) || !fallback;
        for (const auto& member : members) byElement.TryAdd(member->Element, ownElements ? member : fallback);
    }
}

RuneBonusInfo ElementalManager::GetRuneBonusInfo() {
    RebuildElementMinionMap();
    RuneBonusInfo info;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto global =
        content ? content->Find<IGlobalBattleDefinition>(defaultBattleSettingsForElements.DefinitionId) : nullptr;
    if (!global) Log::Error("Failed to find global battle settings for elemental calculation");
    // Without the settings every cell counts as 1, so the runes' own bonuses still show.
    const ElementalTable table = global ? global->ElementModifiers : ElementalTable{};
    using enum EntityElement;
    // Each element is measured against one fixed opponent, and Neutral against itself. A cell of
    // 1.5 gives 0.5, and a missing cell gives 1 - 1 = 0.
    info.ElementModifiers[Skeletal] = Cell(table, Skeletal, Spectral) - 1;
    info.ElementModifiers[Demonic] = Cell(table, Demonic, Skeletal) - 1;
    info.ElementModifiers[Spectral] = Cell(table, Spectral, Demonic) - 1;
    info.ElementModifiers[Neutral] = Cell(table, Neutral, Neutral) - 1;

    const auto runes = CommonLocator::TryGet<IRuneManagementApi>();
    // The base advantages are already filled in, so they are returned even when no runes can be
    // read.
    if (!runes || !content) return info;
    for (const auto& rune : runes->GetEquippedRunes()) {
        if (!rune) continue;
        const auto definition = content->Find(rune->Definition);
        if (!definition) continue;
        float minionDamage = 0;
        for (const auto& setup : definition->Bonuses) {
            // A rune grants the bonuses of its own tier and of those below: at tier 3, setups for
            // tiers 1 and 3 count and one for tier 5 does not.
            if (!setup.Bonus || rune->Tier < setup.Tier) continue;
            if (const auto damage = As<MinionFamilyBonusDamage>(setup.Bonus)) {
                // Summed over the whole rune before a minion is looked up, so two bonuses of 100
                // and 200 percent make one entry of 3.
                minionDamage += damage->BonusPercents / 100;
            } else if (const auto reduction = As<PlayerDamageReductionBonus>(setup.Bonus)) {
                info.PlayerDamageReduction += reduction->BonusReduction / 100;
            } else if (const auto elemental = As<ElementalBonus>(setup.Bonus)) {
                info.ElementModifiers[elemental->Element] += elemental->BonusPercents / 100;
            }
        }
        if (minionDamage <= 0) continue;
        // Looks up by the family and element of the rune. In a family that does not follow the
        // weapon but has a default, this leads to the default member, the same one that the
        // selections choose.
        const auto* family = elementMinionMapCache.Find(definition->MinionFamily.DefinitionId);
        const auto minion = family ? family->GetOr(definition->Element) : nullptr;
        if (minion) info.MinionBonuses.TryAdd(minion, minionDamage);
    }
    return info;
}

OrderedMap<int64_t, Ref<IMinionDefinition>> ElementalManager::GetMinionFamilySelections() {
    RebuildElementMinionMap();
    OrderedMap<int64_t, Ref<IMinionDefinition>> selections;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return selections;

    // The wanted element of each family. Later writes replace earlier ones, so the last equipped
    // rune of a family counts, and the weapon step has to come after the runes to override them.
    OrderedMap<int64_t, EntityElement> elements;
    if (const auto runes = CommonLocator::TryGet<IRuneManagementApi>()) {
        for (const auto& rune : runes->GetEquippedRunes()) {
            const auto definition = rune ? content->Find(rune->Definition) : nullptr;
            if (definition) elements.insert_or_assign(definition->MinionFamily.DefinitionId, definition->Element);
        }
    }
    const auto families = content->GetAll<IMinionFamilyDefinition>();
    // The search for the weapon is skipped when no family follows it.
    const bool anyByWeapon = std::ranges::any_of(families, [](const auto& family) { return family->ElementByWeapon; });
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    if (anyByWeapon && gear) {
        Ref<IGearItem> weapon;
        for (const auto& item : gear->GetEquippedGear()) {
            const auto definition = content->Find(item->Definition);
            if (definition && definition->Slot == ItemSlot::Weapon) {
                weapon = item;
                break;
            }
        }
        Ref<IPlayerWeaponDefinition> linked;
        // Without a weapon the loop runs over an empty list, so the lambda never reads through a
        // null weapon. The loop over the families below guards the linked definition in the same
        // way.
        for (const auto& candidate :
             weapon ? content->GetAll<IPlayerWeaponDefinition>() : std::vector<Ref<IPlayerWeaponDefinition>>{}) {
            const auto& gears = candidate->LinkedGears;
            if (std::ranges::any_of(gears, [&](const auto& link) { return link == weapon->Definition; })) {
                linked = candidate;
                break;
            }
        }
        for (const auto& family : linked ? families : std::vector<Ref<IMinionFamilyDefinition>>{}) {
            if (family->ElementByWeapon) elements.insert_or_assign(family->Id, linked->Element);
        }
    }

    for (const auto& [familyId, byElement] : elementMinionMapCache) {
        Ref<IMinionDefinition> chosen;
        if (const auto* element = elements.Find(familyId)) chosen = byElement.GetOr(*element);
        // Reached when no element is wanted for the family or when no member has the wanted one. A
        // family that also lacks a default member gets no entry, so callers have to expect missing
        // families.
        if (!chosen) {
            for (const auto& [element, minion] : byElement) {
                if (minion->FamilyDefault) {
                    chosen = minion;
                    break;
                }
            }
        }
        if (chosen) selections.insert_or_assign(familyId, chosen);
    }
    return selections;
}

void RegisterElementalManager() {
    RegisterTypes<ElementalManager>();
}

}  // namespace Tarnwick
