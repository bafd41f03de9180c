/*
 * Puts lists of gear bonuses into effect in two passes. CreateCoreSetLogic has the set of each
 * core bonus build its foundations; CreateBonusLogic first tries the common kinds handled here,
 * which change the shared stats or run ability operations, and passes the rest to their sets. The
 * sets must be registered before either pass, because a bonus that finds no set is skipped without
 * a message.
 */
#include "battle/gear_bonuses/GearBonusLogicFactory.h"

#include "battle/behaviours/reactions/Reactions.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/Errors.h"
#include "services/texts/ITextsApi.h"

namespace Tarnwick {

namespace {

// Stats that keep no list for the event, and a null reaction, are passed over quietly.
void AddTo(AReactiveStats& stats, ReactionEvent event, Ref<IUnitEventReaction> reaction) {
    if (ReactionList* list = stats.GetEventList(event); list && reaction) list->push_back(std::move(reaction));
}

}  // namespace

GearBonusLogicFactory::GearBonusLogicFactory(IConfigurator& configurator, IAbilityApplicator& abilityApplicator,
                                             IStatsCache& statsCache, IStatusFactory& statusFactory,
                                             IAbilitySelector& selector)
    : configurator(configurator),
      abilityApplicator(abilityApplicator),
      statsCache(statsCache),
      statusFactory(statusFactory),
      selector(selector),
      gearBonusLocalizer(CommonLocator::TryGet<ITextsApi>()) {}

void GearBonusLogicFactory::AddSet(const std::type_info& marker, std::function<bool(const Object&)> matches,
                                   Ref<IGearSetLogicFactory> factory) {
    // Compares the exact marker types, so two markers of which one derives from the other are both
    // accepted.
    if (std::ranges::any_of(setFactories, [&](const SetEntry& entry) { return entry.Marker == marker; }))
        throw ArgumentException("The gear set " + Detail::ShortNameOf(marker) + " has a factory already.");
    setFactories.push_back({marker, std::move(matches), std::move(factory)});
}

// The first match wins. A bonus that fits two markers goes to the set registered earlier.
Ref<IGearSetLogicFactory> GearBonusLogicFactory::SetOf(const Object& bonus) const {
    for (const auto& entry : setFactories) {
        if (entry.Matches(bonus)) return entry.Factory;
    }
    return nullptr;
}

GearBonusLogicFactory& GearBonusLogicFactory::CreateCoreSetLogic(
    const std::vector<Ref<IGearBonusBattleCore>>& bonuses) {
    for (const auto& bonus : bonuses) {
        if (!bonus) continue;
        if (const auto set = SetOf(*bonus)) set->SetupCoreBonus();
    }
    return *this;
}

// The common kinds come first: a bonus that ApplyCommonBonus handles is not offered to its set as
// well.
GearBonusLogicFactory& GearBonusLogicFactory::CreateBonusLogic(const std::vector<Ref<IGearBonusBattle>>& bonuses) {
    for (const auto& bonus : bonuses) {
        if (!bonus || ApplyCommonBonus(bonus)) continue;
        if (const auto set = SetOf(*bonus)) set->SetupBonus(bonus);
    }
    return *this;
}

// The percentage becomes a fraction, so 25 gives a chance of 0.25. The flag chooses which of the
// event's two units receives the status.
Ref<IUnitEventReaction> GearBonusLogicFactory::StatusReaction(const AStatusChanceBonus& bonus, bool toSource) const {
    const float chance = bonus.ChancePercents / 100;
    Ref<IStatusSource> status = statusFactory.Create(bonus.Status);
    if (toSource) return configurator.Create<ApplyStatusToSourceReaction>(chance, status);
    return configurator.Create<ApplyStatusToOtherReaction>(chance, status);
}

// True means that the kind was recognised, not that something changed. A minion or family that is
// missing from the cache still gives true, which keeps the bonus from going on to a set.
bool GearBonusLogicFactory::ApplyCommonBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (const auto* operations = dynamic_cast<const OperationBonus*>(&object)) {
        ApplyOperations(*operations);
        return true;
    }
    // A status that a minion's blow carries reaches the unit it hits: the attack event names the attacker alone.
    if (const auto* minion = dynamic_cast<const MinionStatusOnAttack*>(&object)) {
        const auto definition = minion->Minion.GetOrDefault();
        // Find gives a pointer to the cached reference, hence the double dereference below.
        if (const auto* stats = definition ? statsCache.Minions.Find(definition->Id) : nullptr)
            AddTo(**stats, ReactionEvent::OnHit, StatusReaction(*minion, false));
        return true;
    }
    if (const auto* family = dynamic_cast<const MinionFamilyStatusOnAttack*>(&object)) {
        const auto definition = family->MinionFamily.GetOrDefault();
        if (const auto* stats = definition ? statsCache.MinionsByFamilyId.Find(definition->Id) : nullptr)
            AddTo(**stats, ReactionEvent::OnHit, StatusReaction(*family, false));
        return true;
    }
    if (const auto* damage = dynamic_cast<const MinionFamilyBonusDamage*>(&object)) {
        const auto definition = damage->MinionFamily.GetOrDefault();
        // Bonuses for one family add up: two of 20 percent raise the multiplier by 0.4.
        if (const auto* stats = definition ? statsCache.MinionsByFamilyId.Find(definition->Id) : nullptr)
            (*stats)->DynamicAttackMultiplier += damage->BonusPercents / 100;
        return true;
    }
    if (const auto* armor = dynamic_cast<const PlayerDamageReductionBonus*>(&object)) {
        // Armor is a fraction, so a reduction of 10 adds 0.1.
        statsCache.Player->SetArmor(statsCache.Player->Armor + armor->BonusReduction / 100);
        return true;
    }
    if (const auto* onHit = dynamic_cast<const PlayerStatusOnHit*>(&object)) {
        AddTo(*statsCache.Player, ReactionEvent::OnHit, StatusReaction(*onHit, false));
        return true;
    }
    // The two kinds for being hit differ in the flag alone: this one gives the status to the
    // event's source, the reflecting one below to the other unit.
    if (const auto* onBeingHit = dynamic_cast<const PlayerStatusOnBeingHit*>(&object)) {
        AddTo(*statsCache.Player, ReactionEvent::OnBeingHit, StatusReaction(*onBeingHit, true));
        return true;
    }
    if (const auto* reflect = dynamic_cast<const PlayerReflectStatusOnBeingHit*>(&object)) {
        AddTo(*statsCache.Player, ReactionEvent::OnBeingHit, StatusReaction(*reflect, false));
        return true;
    }
    return false;
}

// Splits the operations by when they can run, keeping their order within each group. The first
// group is applied at once and made known to the ability selector.
void GearBonusLogicFactory::ApplyOperations(const OperationBonus& bonus) {
    std::vector<Ref<IAbilityOperation>> now;
    std::vector<Ref<IAbilityOperation>> unlocks;
    for (const auto& operation : bonus.Operations)
        (Is<UnlockMinionsOperation>(operation) ? unlocks : now).push_back(operation);

    abilityApplicator.ApplyOperations(now, "gear bonus (" + bonus.GetDescription(gearBonusLocalizer) + ")");
    selector.TrackAbilityOperations(now);
    if (unlocks.empty()) return;

    // Minions come with the hero, when play begins.
    Ref<GameDirectorSystem> director;
    // Without a director there is no start of play to wait for, and the unlocks are not run.
    if (!configurator.TryResolve(director)) return;
    auto previous = std::move(director->OnInternalGameStarted);
    // Owns its list of unlocks, since the locals here are gone when play begins. Each further
    // bonus wraps the hook before it, so the unlocks run in the order in which the bonuses were
    // applied.
    director->OnInternalGameStarted = [previous = std::move(previous), &applicator = abilityApplicator,
                                       unlocks = std::move(unlocks)] {
        if (previous) previous();
        applicator.ApplyOperations(unlocks, "minion unlocks from gear bonuses");
    };
}

}  // namespace Tarnwick
