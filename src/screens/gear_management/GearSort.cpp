/*
 * Orders gear lists, groups tokens, and runs a button that cycles through options. ApplySorting
 * computes one set of keys per item up front, then picks a comparison for the requested order and
 * sorts by it, so the merge analysis is asked once per item and not at every comparison. The
 * button's state is an index into its options: a tap advances it, refreshes the caption and then
 * reports the option, and a change of language refreshes the caption alone.
 */
#include "screens/gear_management/GearSort.h"

#include <algorithm>
#include <tuple>

#include "framework/core/CommonLocator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"
#include "screens/gear_management/GearMergeAnalysis.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

// What the orders compare. The defaults also stand for a null item and, in slot and relic, for an
// item whose definition does not resolve.
struct Keys {
    int32_t tier = 0;
    int32_t slot = 0;
    int64_t definition = 0;
    bool relic = false;
    /// True, false, then none: 2, 1, 0.
    int32_t mergeable = 0;
};

Keys KeysOf(const IGearItem& item, const GearMergeAnalysis* analysis) {
    Keys keys;
    keys.tier = static_cast<int32_t>(item.Tier);
    keys.definition = item.Definition.DefinitionId;
    if (const auto definition = item.Definition.GetOrDefault()) {
        keys.slot = static_cast<int32_t>(definition->Slot);
        keys.relic = definition->Relic;
    }
    if (analysis) keys.mergeable = analysis->CanBeMerged(item) ? 2 : 1;
    return keys;
}

}  // namespace

std::vector<std::pair<Ref<IGearItem>, int32_t>> GearSort::GroupTokens(std::vector<Ref<IGearItem>> tokens) {
    // Sorting by tier first means that the first token met of each definition is one of its
    // highest tier, and that the groups come out in tier order. Tokens A of tier 1, B of tier 3
    // and A of tier 2 give B with 1, then the tier 2 A with 2. The tokens must not be null.
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const Ref<IGearItem>& a, const Ref<IGearItem>& b) { return a->Tier > b->Tier; });
    std::vector<std::pair<Ref<IGearItem>, int32_t>> groups;
    for (const auto& token : tokens) {
        const auto same = std::ranges::find_if(groups, [&](const auto& group) {
            return group.first->Definition.DefinitionId == token->Definition.DefinitionId;
        });
        if (same == groups.end()) {
            groups.emplace_back(token, 1);
        } else {
            ++same->second;
        }
    }
    return groups;
}

std::vector<Ref<IGearItem>> GearSort::ApplySorting(const std::vector<Ref<IGearItem>>& items, GearSorting sorting,
                                                   const GearMergeAnalysis* analysis) {
    std::vector<std::pair<Keys, Ref<IGearItem>>> keyed;
    // A null item is kept in the list, so the result has as many entries as the input.
    for (const auto& item : items) keyed.emplace_back(item ? KeysOf(*item, analysis) : Keys{}, item);
    // Each tuple is compared so that "less" comes first.
    std::function<bool(const Keys&, const Keys&)> before;
    switch (sorting) {
        case GearSorting::ByRarity:
            before = [](const Keys& a, const Keys& b) {
                // Tier is negated to put high tiers first, while slot and definition ascend and
                // keep equal gear side by side.
                return std::tuple(-a.tier, a.slot, a.definition) < std::tuple(-b.tier, b.slot, b.definition);
            };
            break;
        case GearSorting::BySlot:
            before = [](const Keys& a, const Keys& b) {
                return std::tuple(a.slot, -a.tier, a.definition) < std::tuple(b.slot, -b.tier, b.definition);
            };
            break;
        case GearSorting::ByMerge:
            before = [](const Keys& a, const Keys& b) {
                // Within one tier, relics lead: !relic is false for them, and false sorts before
                // true.
                return std::tuple(-a.mergeable, -a.tier, !a.relic, a.slot, a.definition) <
                       std::tuple(-b.mergeable, -b.tier, !b.relic, b.slot, b.definition);
            };
            break;
        // Reached by a number cast to the enum that matches none of its values; an empty list
        // throws as well.
        default: throw ArgumentOutOfRangeException("No such gear sorting: " + std::to_string(int32_t(sorting)));
    }
    // Items with equal keys keep the order they came in, so the display does not shuffle between
    // refreshes of the same list.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    std::vector<Ref<IGearItem>> sorted;
    sorted.reserve(keyed.size());
    for (auto& [keys, item] : keyed) sorted.push_back(std::move(item));
    return sorted;
}

void CyclingOption::Describe(TypeBuilder<CyclingOption> type) {
    type.Fields(FIELD(option), FIELD(captionTextId));
}

void CyclingButtonHelperBase::Describe(TypeBuilder<CyclingButtonHelperBase> type) {
    type.Base<Behaviour>().Fields(FIELD(options), FIELD(button), FIELD(buttonLabel));
}

// Shows the first option without reporting it, so a listener has to start from that same option by
// itself.
void CyclingButtonHelperBase::OnCreated() {
    if (button) button->AddEventTrigger(this, &CyclingButtonHelperBase::OnClick);
    currentChoice = 0;
    LoadString();
    // The service is kept so that OnDestroyed unsubscribes from the same object; without it the
    // caption is still set, but does not follow the language.
    texts = CommonLocator::TryGet<ITextsApi>();
    if (texts) texts->OnLanguageChanged.Add(this, &CyclingButtonHelperBase::LoadString);
}

void CyclingButtonHelperBase::OnDestroyed() {
    // Without this, a later change of language would call into a destroyed helper.
    if (texts) texts->OnLanguageChanged.Remove(this, &CyclingButtonHelperBase::LoadString);
    Behaviour::OnDestroyed();
}

void CyclingButtonHelperBase::Next() {
    if (options.empty()) return;
    // Wraps round: with three options, choice 2 goes to (2 + 1) % 3 = 0.
    currentChoice = (currentChoice + 1) % static_cast<int32_t>(options.size());
    LoadString();
}

void CyclingButtonHelperBase::LoadString() {
    // The check for empty options also protects the index below, which is 0 even when there are
    // none.
    if (!buttonLabel || options.empty()) return;
    SetLocalized(buttonLabel, LocalizationExtensions::ToLocalized(options[size_t(currentChoice)].captionTextId));
}

void CyclingButtonHelperBase::OnClick() {
    // Advances first, so the option reported is the one the caption now shows.
    Next();
    if (!options.empty()) Report(options[size_t(currentChoice)].option);
}

void GearSortingButtonHelper::Describe(TypeBuilder<GearSortingButtonHelper> type) {
    type.Base<CyclingButtonHelperBase>();
}

}  // namespace Tarnwick
