/*
 * Draws the cards of a choice window by weighted chance, judged by the levels, counts and applied
 * abilities the hero has at that moment. The main path narrows the trees to candidates, draws a
 * tree and then an ability of it, and lets an upgrade through only when its exclusivity condition
 * and the tree's bounds allow it. The pool path takes evolutions first and hands the remaining
 * cards to the main path, while the older skill system has a loop of its own. Removed candidates
 * and counted failures are what make the loops end.
 */
#include "battle/abilities/AbilityOffers.h"

#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "platform/scene/Random.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

constexpr int32_t MaxTreeRetry = 5;

/// Null when no item has a positive weight.
template <class T, class Weigh>
const T* PickWeighted(const std::vector<T>& items, Weigh weigh) {
    const auto weightOf = [&](const T& item) { return std::max<double>(std::invoke(weigh, item), 0); };
    double total = 0;
    for (const T& item : items) total += weightOf(item);

    // The walk takes each weight off a random share of the total and stops once the rest is below
    // 0. With weights 1, 0 and 3 and a random value of 0.5, left starts at 2, is 1 after the first
    // item and -2 at the third, which is picked. Should rounding keep the rest at 0 or above, the
    // last item with a positive weight stands.
    double left = GlobalRandom.Value() * total;
    const T* picked = nullptr;
    for (const T& item : items) {
        if (weightOf(item) == 0) continue;
        picked = &item;
        if ((left -= weightOf(item)) < 0) break;
    }
    return picked;
}

template <class T, class Weigh>
Ref<T> PickWeightedRef(const std::vector<Ref<T>>& items, Weigh weigh) {
    const Ref<T>* picked = PickWeighted(items, weigh);
    return picked ? *picked : nullptr;
}

template <class T>
Ref<T> PickAny(const std::vector<Ref<T>>& items) {
    return items.empty() ? nullptr : GlobalRandom.Pick(items);
}

/// One of the items that the test keeps, drawn as PickAny draws it from a list of those alone; none when none passes.
template <class T, class Keep>
Ref<T> PickAnyWhere(const std::vector<Ref<T>>& items, Keep keep) {
    const auto count = std::ranges::count_if(items, keep);
    if (count == 0) return nullptr;
    auto left = GlobalRandom.Range(0, static_cast<int32_t>(count));
    for (const auto& item : items) {
        if (keep(item) && left-- == 0) return item;
    }
    return nullptr;
}

template <class T>
void RemoveOne(std::vector<T>& items, const T& item) {
    if (const auto found = std::find(items.begin(), items.end(), item); found != items.end()) items.erase(found);
}

}  // namespace

/// One offer in the making. Its candidates take the room that the offer before it took: a battle draws some thirty
/// offers from the same trees, one at a time, on its own thread.
struct AbilityOffers::Draw {
    // Candidates refers to the one list of the thread, so a second Draw made while this one lives
    // would overwrite its trees. SelectLevelUpAbilitiesByPools respects this: SelectEvolutions has
    // returned before the rarity draw starts.
    explicit Draw(const std::vector<Ref<IAbilityTree>>& pool) : Candidates(Room()) {
        Candidates.assign(pool.begin(), pool.end());
    }
    Draw(const Draw&) = delete;
    ~Draw() { Candidates.clear(); }

    /// Counts a failure; false when the tree has had its last try.
    bool Retry(const Ref<IAbilityTree>& tree) { return ++Retries[tree] < MaxTreeRetry; }

    static std::vector<Ref<IAbilityTree>>& Room() {
        thread_local std::vector<Ref<IAbilityTree>> room;
        return room;
    }

    std::vector<Ref<IAbilityTree>>& Candidates;
    std::vector<AbilityOffer> Offers;
    OrderedMap<Ref<IAbilityTree>, int32_t> Retries;
};

std::vector<AbilityOffer> AbilityOffers::SelectLevelUpAbilitiesByRarity(
    OfferQuota quota, const std::vector<Ref<IAbilityTree>>& poolOfTrees, SelectAbilitySettings settings) const {
    Draw draw(poolOfTrees);
    // Unless the settings lift the limit, a tree with MinLevel 3 stays out at level 3 and can
    // first be drawn at level 4.
    std::erase_if(draw.Candidates, [&](const auto& tree) {
        return !settings.IgnoreLevelRequirement && tree->MinLevel >= progression.level;
    });
    const bool hasSpace = settings.IgnoreSpaceRequirement || progression.activeAbilitiesCount < MaxActiveTrees;
    draw.Offers.reserve(static_cast<size_t>(std::max(quota.Choices, 0)));

    while (quota.Choices > 0 && !draw.Candidates.empty()) {
        // A reference to the counter that steers this round; comparing its address below tells
        // which one it is. A quota of 3 choices, 1 active and 1 passive asks for an active card,
        // then a passive one, then one of either kind.
        int32_t& wanted = quota.Active > 0 ? quota.Active : quota.Passive > 0 ? quota.Passive : quota.Choices;
        const auto tree =
            PickTree(draw, &wanted == &quota.Choices ? std::nullopt : std::optional(&wanted == &quota.Active));
        if (!tree) {
            // No candidate of this kind has a positive weight. Dropping the counter sends the next
            // round to the next kind; when the free choice itself finds nothing, Choices becomes 0
            // and the loop ends.
            wanted = 0;
            continue;
        }

        // A tree that yields nothing must leave the candidates or use up a try, or the loop would
        // not end. A new tree leaves whether or not it gives an ability. PickUpgrade looks after
        // an owned one, which stays after a success and can fill a second card.
        Ref<IAbilityDefinition> ability;
        if (progression.abilities.contains(tree)) {
            ability = PickUpgrade(draw, tree);
        } else {
            if (settings.AllowNewAbilities && (hasSpace || !tree->ActiveAbility)) ability = PickFirstAbility(*tree);
            RemoveOne(draw.Candidates, tree);
        }
        if (!ability) continue;

        draw.Offers.push_back({tree, ability, LevelOf(tree) + 1});
        --quota.Choices;
        // A free choice may push a counter below 0, which the tests for more than 0 above read as
        // met.
        --(tree->ActiveAbility ? quota.Active : quota.Passive);
    }

    if (draw.Offers.empty()) {
        for (const auto& tree : OneOffTrees(quota.Choices)) draw.Offers.push_back({tree, tree->Abilities.front(), 1});
    }
    return std::move(draw.Offers);
}

// A new tree weighs Weight times the unowned bonus, an owned one Weight times BonusTreeWeight
// times its multiplier raised to its level. With weight 10, bonus 2 and multiplier 0.5, an owned
// tree at level 2 weighs 0.25 * 20 = 5. A tree of the unwanted kind weighs 0 but stays a
// candidate.
Ref<IAbilityTree> AbilityOffers::PickTree(const Draw& draw, std::optional<bool> active) const {
    // Every upgrade in a row makes a new tree likelier.
    const auto unowned = static_cast<float>(std::pow(configuration.BonusTreeUnownedWeight, progression.lastNewAbility));
    return PickWeightedRef(draw.Candidates, [&](const Ref<IAbilityTree>& tree) -> float {
        const auto weight = static_cast<float>(tree->Weight);
        if (active && tree->ActiveAbility != *active) return 0;
        if (!progression.abilities.contains(tree)) return weight * unowned;

        // From its evolution level on, an evolving tree loses the per-level factor: the example
        // above would weigh 20.
        const bool evolved = tree->Evolution && LevelOf(tree) >= tree->LevelOfEvo;
        const auto factor = evolved ? 1 : static_cast<float>(std::pow(tree->WeightMultiplierPerLevel, LevelOf(tree)));
        return factor * (configuration.BonusTreeWeight * weight);
    });
}

/// On none, the tree has either left the candidates or used up a try.
Ref<IAbilityDefinition> AbilityOffers::PickUpgrade(Draw& draw, const Ref<IAbilityTree>& tree) const {
    const auto pickUnlocked = [&](std::optional<AbilityRarity> rarity) {
        return PickAnyWhere(tree->Abilities, [&](const Ref<IAbilityDefinition>& ability) {
            return (!rarity || ability->Rarity == *rarity) && configuration.IsAbilityUnlocked(*ability);
        });
    };
    // Rolls the rarity first and the ability second, so a rarity does not come up more often
    // because the tree has many abilities of it. A rarity without an unlocked ability here, or an
    // upgrade type already offered for this tree, costs a try.
    const auto pickByRarity = [&]() -> Ref<IAbilityDefinition> {
        do {
            const auto* rarity = PickWeighted(configuration.abilityRarities, &RaritySettings::Weight);
            const auto ability = rarity ? pickUnlocked(rarity->Rarity) : nullptr;
            // Reads the ability without a check, so it may run only after the null test in the
            // condition below.
            const auto isAlike = [&](const AbilityOffer& offer) {
                return offer.Tree->Id == tree->Id && offer.Ability->UpgradeType == ability->UpgradeType;
            };
            if (ability && std::ranges::none_of(draw.Offers, isAlike)) return ability;
        } while (draw.Retry(tree));
        return nullptr;
    };

    const auto ability = tree->IgnoreRarities ? pickUnlocked({}) : pickByRarity();
    if (ability && SatisfiesBounds(*tree, *ability)) return ability;
    // The order of the tests matters: Retry counts a failure, and it is reached only for an active
    // tree whose ability broke a bound or a condition. A passive tree, or one with no ability to
    // give, leaves the draw at once.
    if (!ability || !tree->ActiveAbility || !draw.Retry(tree)) RemoveOne(draw.Candidates, tree);
    return nullptr;
}

// Draws from UnlockAbilities by the weight of their rarity; a rarity missing from the
// configuration weighs 0. Unlike for upgrades, neither IsAbilityUnlocked nor SatisfiesBounds is
// asked here.
Ref<IAbilityDefinition> AbilityOffers::PickFirstAbility(const AbilityTree& tree) const {
    const auto weightOfRarity = [this](const Ref<IAbilityDefinition>& ability) {
        const auto found = std::ranges::find(configuration.abilityRarities, ability->Rarity, &RaritySettings::Rarity);
        return found == configuration.abilityRarities.end() ? 0 : found->Weight;
    };
    const auto ability =
        tree.IgnoreRarities ? PickAny(tree.UnlockAbilities) : PickWeightedRef(tree.UnlockAbilities, weightOfRarity);
    if (!ability) Log::Error("No ability can be chosen from the tree " + tree.Name);
    return ability;
}

// Holds each operation alone against the totals that ProgressionSystem::TrackAbilityOperations
// keeps under lower-case paths; several operations on one path are not added up. A path without a
// total is not bounded.
bool AbilityOffers::SatisfiesBounds(const AbilityTree& tree, const IAbilityDefinition& ability) const {
    if (!ExclusivityExtension::CheckExclusivity(ability.ExclusivityCondition, progression)) return false;
    for (const auto& bound : tree.AbilityBounds) {
        const float* tracked = progression.abilityCaps.Find(Text::ToLower(bound.Path));
        for (const auto& operation : ability.Operations) {
            if (!tracked || !operation || !Text::EqualsIgnoreCase(operation->Path, bound.Path)) continue;
            const auto total = TotalAfter(*operation, *tracked);
            if (!total && !Is<NumberAbilityOperation>(operation)) continue;
            const bool isMax = bound.Border == AbilityBoundType::Max;
            // The limit itself is allowed: with a Max of 5 and a total of 4, an operation that
            // adds 1 passes and one that adds 2 is refused.
            if (isMax ? total.value_or(0) > bound.Amount : total.value_or(0) < bound.Amount) return false;
        }
    }
    return true;
}

// Wraps each fallback ability in a tree of its own, so that it fits into an ordinary offer. The
// list is shorter than asked for once no ability with a positive weight is left.
std::vector<Ref<IAbilityTree>> AbilityOffers::OneOffTrees(int32_t choices) const {
    std::vector<Ref<IAbilityDefinition>> abilities;
    for (const auto& selection : configuration.AbilitiesAfterLimit) {
        if (auto ability = selection.Get()) abilities.push_back(std::move(ability));
    }
    std::vector<Ref<IAbilityTree>> trees;
    while (std::ssize(trees) < choices) {
        const auto ability = PickWeightedRef(abilities, [](const auto& candidate) { return candidate->Weight; });
        if (!ability) break;
        RemoveOne(abilities, ability);

        AbilityTreeDefinition definition;
        definition.Id = OneOffTreeId;
        definition.Name = ability->Name;
        definition.Abilities = {ability->Id};
        trees.push_back(Make<AbilityTree>(definition, EntityElement::Neutral, configuration.NewSkillSystem));
    }
    return trees;
}

// With 2 choices, 2 evolutions and one evolution found, one card is left for the trees of the
// pools. If those trees are all used up without an offer, a fallback ability can take that card.
std::vector<AbilityOffer> AbilityOffers::SelectLevelUpAbilitiesByPools(OfferQuota quota,
                                                                       const std::vector<AbilityPoolType>& pools,
                                                                       SelectAbilitySettings settings) const {
    std::vector<AbilityOffer> offers;
    if (std::ranges::count(pools, AbilityPoolTypes::Evolved, &AbilityPoolType::AbilityPool) > 0) {
        offers = SelectEvolutions(std::min(quota.Choices, quota.Evolutions));
    }
    quota.Choices -= static_cast<int32_t>(offers.size());
    if (quota.Choices <= 0) return offers;

    std::vector<Ref<IAbilityTree>> trees;
    for (const auto& pool : pools) std::ranges::copy(TreesOf(pool), std::back_inserter(trees));
    std::ranges::copy(SelectLevelUpAbilitiesByRarity(quota, trees, settings), std::back_inserter(offers));
    return offers;
}

std::vector<Ref<IAbilityTree>> AbilityOffers::TreesOf(const AbilityPoolType& pool) const {
    auto trees = configuration.AbilityTrees;
    switch (pool.AbilityPool) {
        case AbilityPoolTypes::Evolved: return {};
        case AbilityPoolTypes::Default: return trees;
        case AbilityPoolTypes::SpecialPool: {
            const auto found =
                std::ranges::find(configuration.AbilityPools, pool.SpecialPoolName, &AbilityPool::PoolName);
            return found == configuration.AbilityPools.end() ? decltype(trees)() : found->AbilityTrees;
        }
        case AbilityPoolTypes::PassiveDefault:
        case AbilityPoolTypes::ActiveDefault:
            std::erase_if(trees, [&](const auto& tree) {
                return tree->ActiveAbility != (pool.AbilityPool == AbilityPoolTypes::ActiveDefault);
            });
            return trees;
    }
    Log::Error("Unknown type of pool");
    return {};
}

// Draws from the hero's own trees that can evolve and have not done so yet. LevelOfEvo is not
// asked for here, and the offer carries the tree's present level, not the next one.
std::vector<AbilityOffer> AbilityOffers::SelectEvolutions(int32_t choices) const {
    Draw draw{progression.abilities.Keys()};
    std::erase_if(draw.Candidates, [this](const Ref<IAbilityTree>& tree) {
        return !tree->Evolution ||
               std::count(progression.evolvedAbilities.begin(), progression.evolvedAbilities.end(), tree) > 0;
    });
    while (std::ssize(draw.Offers) < choices) {
        const auto tree = PickWeightedRef(draw.Candidates, [](const auto& candidate) { return candidate->Weight; });
        if (!tree) break;

        const AbilityOffer offer{tree, PickAny(tree->EvolutionAbilities), LevelOf(tree)};
        // A success leaves the tree among the candidates, so one with several evolution abilities
        // can fill several cards. A repeated offer costs a try instead, which ends the search when
        // there are fewer different offers than choices.
        if (offer.Ability && std::ranges::count(draw.Offers, offer) == 0) {
            draw.Offers.push_back(offer);
        } else if (!offer.Ability || ++draw.Retries[tree] > MaxTreeRetry) {
            RemoveOne(draw.Candidates, tree);
        }
    }
    return draw.Offers;
}

std::vector<ClassicAbilityOffer> AbilityOffers::SelectLevelUpAbilities(int32_t choices, bool allowNewAbilities,
                                                                       int32_t maxPassives,
                                                                       const Cookbook& cookbook) const {
    auto candidates = configuration.AbilityTrees;
    std::erase_if(candidates, [this](const auto& tree) { return tree->MinLevel >= progression.level; });
    const auto weightOfNext = [this](const Ref<IAbilityTree>& tree) {
        // The level is the index of the next ability: at level 2, abilities 0 and 1 are taken.
        // Past the end a tree still weighs 1, and SatisfiedMaxLevel then turns it down.
        return LevelOf(tree) < std::ssize(tree->Abilities) ? tree->Abilities[LevelOf(tree)]->Weight : 1;
    };

    std::vector<ClassicAbilityOffer> offers;
    while (std::ssize(offers) < choices) {
        const auto tree = PickWeightedRef(candidates, weightOfNext);
        if (!tree) break;
        RemoveOne(candidates, tree);

        if (SatisfiedMaxLevel(tree, allowNewAbilities) && SatisfiedSpace(tree, maxPassives))
            offers.push_back({tree, LevelOf(tree) + 1, cookbook.GetOr(tree->Name)});
    }
    if (!offers.empty()) return offers;
    for (const auto& tree : OneOffTrees(choices)) offers.push_back({tree, 1});
    return offers;
}

/// The last ability of an evolving tree is its evolution, which needs the other tree of the recipe.
bool AbilityOffers::SatisfiedMaxLevel(const Ref<IAbilityTree>& tree, bool allowNewAbilities) const {
    if (!progression.abilities.contains(tree)) return allowNewAbilities;
    // With 6 abilities in an evolving tree, level 4 leaves 2 and passes, level 5 leaves the
    // evolution and asks for the partner, and level 6 leaves none and fails.
    const auto left = std::ssize(tree->Abilities) - LevelOf(tree);
    if (left != 1 || !tree->Evolution) return left > 0;
    return SatisfiedEvolution(tree);
}

bool AbilityOffers::SatisfiedEvolution(const Ref<IAbilityTree>& tree) const {
    const auto partner = tree->EvolutionDependency.Lock();
    if (!partner) Log::Error("The evolving tree " + tree->Name + " has no evolution dependency");
    const bool met = partner && progression.abilities.contains(partner);
    if (Log::IsDebugEnabled()) Log::Debug(Format("Requirements are met for evolution: {0}", met));
    return met;
}

/// Active trees have no cap here; a new passive one needs a free place.
bool AbilityOffers::SatisfiedSpace(const Ref<IAbilityTree>& tree, int32_t maxPassives) const {
    return tree->ActiveAbility || progression.abilities.contains(tree) ||
           progression.passiveAbilitiesCount < maxPassives;
}

// SatisfiesBounds uses this to forecast and TrackAbilityOperations to record, so a change here
// shifts both together. Percentages are kept as a factor: adding 25 to a total of 1 gives 1.25.
std::optional<float> TotalAfter(const IAbilityOperation& operation, float total) {
    if (const auto* projectiles = As<AddProjectileOperation>(&operation))
        return total + static_cast<float>(projectiles->StepsNumber);
    if (const auto* minions = As<AddMinionsOperation>(&operation))
        return total + static_cast<float>(minions->MinionsAdded);
    const auto* number = As<NumberAbilityOperation>(&operation);
    if (!number) return {};
    switch (number->Operation) {
        case NumericCalculation::Add: return total + number->Value;
        case NumericCalculation::AddDefaultPercent: return total + number->Value / 100;
        case NumericCalculation::Multiply: return total * number->Value;
        default: return {};
    }
}

namespace {

/// Whether a condition that withdraws its ability on the entries that `withdraws` picks lets it be offered.
template <class TEntries, class TWithdraws>
bool Allows(const IAbilityExclusivity& condition, const TEntries& entries, TWithdraws withdraws) {
    // An empty list lets a disjunctive condition pass and makes any other refuse, as all_of over
    // nothing is true.
    return !(condition.Disjunctive ? std::ranges::any_of(entries, withdraws) : std::ranges::all_of(entries, withdraws));
}

}  // namespace

bool ExclusivityExtension::CheckExclusivity(const Ref<IAbilityExclusivity>& condition,
                                            const ProgressionStateComponent& progression) {
    if (const auto multiple = As<MultipleExclusivity>(condition))
        return CheckMultipleExclusivity(progression, *multiple);
    if (const auto byAbility = As<AbilityDefinitionExclusivity>(condition)) {
        return CheckAbilityExclusivity(progression, *byAbility);
    }
    if (const auto byTree = As<AbilityTreeDefinitionExclusivity>(condition)) {
        return CheckAbilityTreeExclusivity(progression, *byTree);
    }
    return true;
}

bool ExclusivityExtension::CheckMultipleExclusivity(const ProgressionStateComponent& progression,
                                                    const MultipleExclusivity& condition) {
    return Allows(condition, condition.Exclusivities,
                  [&](const auto& member) { return !CheckExclusivity(member, progression); });
}

bool ExclusivityExtension::CheckAbilityExclusivity(const ProgressionStateComponent& progression,
                                                   const AbilityDefinitionExclusivity& condition) {
    const auto& taken = progression.appliedAbilities;
    return Allows(condition, condition.LeaveOnAbility, [&](const auto& ability) {
        // SelectAbility cuts the applied ids to 32 bits when it stores them, so this one is cut as
        // well; 4294967297 becomes 1 on both sides.
        const auto id = static_cast<int32_t>(ability.DefinitionId);
        return std::any_of(taken.begin(), taken.end(),
                           [&](const auto& entry) { return std::ranges::count(entry.second, id) > 0; });
    });
}

bool ExclusivityExtension::CheckAbilityTreeExclusivity(const ProgressionStateComponent& progression,
                                                       const AbilityTreeDefinitionExclusivity& condition) {
    const auto& taken = progression.appliedAbilities;
    return Allows(condition, condition.LeaveOnAbility, [&](const auto& tree) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const auto& entry) { return entry.first->Id == tree.DefinitionId; });
    });
}

}  // namespace Tarnwick
