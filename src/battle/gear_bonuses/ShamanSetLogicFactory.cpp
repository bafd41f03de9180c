/*
 * Connects the Shaman set to poison, hexes and the hero's stats. The core creates the
 * PoisonerComponent list and the system that tracks it, and the speed and regeneration bonuses
 * subscribe to that list to apply their effect and take it back. The aura and hex bonuses only set
 * flags, which SetupStartingEntities reads when the game starts. So the core has to precede the
 * bonuses that use the list, and the flags must be set before the start.
 */
#include "battle/gear_bonuses/ShamanSetLogicFactory.h"

#include "battle/behaviours/minions/GhostLogic.h"
#include "battle/behaviours/reactions/Reactions.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/GearSetSystems.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ShamanBonuses.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// Names the set's own entry among an entity's regenerations, so that it can be erased without
// touching those from other sources.
constexpr const char* PoisonerRegeneration = "shaman_poisoner";

/// Scales the damage of a hit when the hero's counterpart, the one hit or the one hitting, is poisoned.
Ref<AnonymousReaction> ScaleAgainstPoisoned(float factor) {
    auto reaction = Make<AnonymousReaction>();
    // Hits from or on an entity that is gone or not poisoned pass unchanged. With a factor of 1.5
    // a hit of 40 becomes 60, and with 0.5 it becomes 20.
    reaction->TwoEntitiesInt = [factor](Entity, Entity other, int32_t& damage) {
        if (other.Exists() && other.Has<PoisonComponent>())
            damage = Numeric::ToInt<int32_t>(factor * static_cast<float>(damage));
        return true;
    };
    return reaction;
}

}  // namespace

ShamanSetLogicFactory::ShamanSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler,
                                             IStatsCache& statsCache, IRunContext& runContext,
                                             IBattleConfiguration& configuration, IStatusFactory& statusFactory,
                                             IEntityFactory& entityFactory, IPlayerLookup& playerLookup,
                                             IProjectileGeneratorFactory& generators, Ref<GameDirectorSystem> director)
    : manager(manager),
      scheduler(scheduler),
      statsCache(statsCache),
      runContext(runContext),
      configuration(configuration),
      statusFactory(statusFactory),
      entityFactory(entityFactory),
      playerLookup(playerLookup),
      generators(generators),
      director(std::move(director)),
      settings(configuration.ShamanSetConfiguration) {}

void ShamanSetLogicFactory::SetupCoreBonus() {
    constexpr float TrackingStep = 0.2f;
    // The list's presence marks the core as set up, both here against a second run and in HasCore.
    if (manager.Contains<PoisonerComponent>() || !settings) return;
    manager.CreateSmallComponentList<PoisonerComponent>();
    scheduler.CreateSystem<PoisonerTrackingSystem>(TrackingStep);
    // Without a director the poisoner tracking still works, but nothing here creates the aura or
    // the hex source.
    if (!director) return;
    auto previous = std::move(director->OnInternalGameStarted);
    // Keeps and calls the handler that was there before, as other set logic hooks the same slot.
    // The task is not awaited, so this handler does not wait for the aura.
    director->OnInternalGameStarted = [this, previous = std::move(previous)] {
        if (previous) previous();
        SetupStartingEntities();
    };
}

// Creates the aura first and goes on to the hexes once that has finished. A missing aura
// definition skips only the aura.
Task<> ShamanSetLogicFactory::SetupStartingEntities() {
    const Entity player = playerLookup.Entity();
    if (settings->AuraEnabled) {
        if (const auto aura = settings->AuraDefinition.Get())
            co_await entityFactory.CreateAuraEntity(Make<AuraStats>(*aura, statusFactory), player);
    }
    if (settings->HexEnabled) {
        const auto hex = settings->PoolDefinition.Get();
        if (!hex) co_return;
        const int32_t heroAttack = configuration.PlayerDefinition ? configuration.PlayerDefinition->AttackPower : 0;
        const auto stats = Make<HexStats>(*hex, heroAttack, statusFactory, generators);
        // The hex damage bonuses are added here, when their sum is complete, so their order
        // relative to ShamanHex does not matter. Bonuses of 0.25 and 0.5 take an AttackMul of 1 to
        // 1.75.
        if (stats->Aoe) stats->Aoe->AttackMul += settings->BonusDamage;
        entityFactory.CreateHexesSourceEntity(player, stats);
    }
}

// Asks whether the list exists, not whether anyone is a poisoner at the moment. Callers must leave
// on false, because the list they would subscribe to has not been created.
bool ShamanSetLogicFactory::HasCore(const Object& bonus) const {
    if (manager.Contains<PoisonerComponent>()) return true;
    Log::Warning("The Shaman Set bonus " + TypeOf(bonus).Name() + " needs the set's core, which is missing");
    return false;
}

void ShamanSetLogicFactory::SetupBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (!settings) {
        Log::Warning("A Shaman Set bonus in a battle without the set: " + TypeOf(object).Name());
        return;
    }
    // The hero's stats must be in the cache before any bonus is set up, even one that does not use
    // them, because they are dereferenced here.
    auto& player = *statsCache.Player;

    if (const auto* increase = dynamic_cast<const ShamanDamageIncreaseAgainstPoison*>(&object)) {
        player.ReactionsOnDealingDamage.push_back(ScaleAgainstPoisoned(1 + increase->BonusPercents / 100));
    } else if (const auto* reduction = dynamic_cast<const ShamanDamageReductionFromPoison*>(&object)) {
        // On a received hit the other entity is the attacker, so poisoned enemies hurt less. A
        // reduction of 100 gives the factor 0; larger values would make the damage negative.
        player.ReactionsOnReceivingDamage.push_back(ScaleAgainstPoisoned(1 - reduction->ReductionPercents / 100));
    } else if (const auto* speed = dynamic_cast<const ShamanPoisonerSpeedBoost*>(&object)) {
        if (!HasCore(object)) return;
        const float factor = 1 + speed->SpeedBonusPercents / 100;
        auto& poisoners = manager.GetListFor<PoisonerComponent>();
        const auto stats = statsCache.Player;
        // The entity is ignored and the hero's stats change whoever is added, so the list is
        // expected to hold only the hero. Both handlers copy the same factor, so each removal
        // undoes one addition: at 1.25, a speed of 4 goes to 5 and back.
        poisoners.OnAdded.Add(this, [stats, factor](Entity) { stats->MovementSpeed *= factor; });
        poisoners.OnRemoved.Add(this, [stats, factor](Entity) { stats->MovementSpeed /= factor; });
    } else if (const auto* regeneration = dynamic_cast<const ShamanPoisonerRegeneration*>(&object)) {
        if (!HasCore(object)) return;
        const float share = regeneration->HealthRegen ? regeneration->HealthRegen->PercentsPerTick / 100 : 0;
        auto& poisoners = manager.GetListFor<PoisonerComponent>();
        poisoners.OnAdded.Add(this, [this, share](Entity entity) {
            HealthRegenerationComponent heal;
            heal.Regenerations[PoisonerRegeneration] = {999, share};
            heal.NextTickTime = runContext.TotalTime();
            // Combines with a regeneration component that is already there, since other sources
            // may have entries in it.
            entity.AddOrCombine(heal);
        });
        poisoners.OnRemoved.Add(this, [](Entity entity) {
            auto* heal = entity.TryGet<HealthRegenerationComponent>();
            if (!heal) return;
            heal->Regenerations.erase(PoisonerRegeneration);
            // The component goes only when no entry is left; removing it earlier would end
            // regeneration from other sources too.
            if (heal->Regenerations.empty()) entity.Remove<HealthRegenerationComponent>();
        });
    } else if (const auto* ghosts = dynamic_cast<const ShamanGhostHeals*>(&object)) {
        const auto* family = statsCache.MinionsByFamilyName.Find("Ghosts");
        // Without a Ghosts family, or with another kind of logic on it, the bonus has no effect
        // and gives no warning.
        if (const auto logic = family ? Cast<GhostLogic>((*family)->MinionLogic) : nullptr) {
            logic->HealEnabled = true;
            logic->HealMultiplier = ghosts->HealPowerMultiplicator;
        }
    } else if (dynamic_cast<const ShamanAura*>(&object)) {
        settings->AuraEnabled = true;
    } else if (dynamic_cast<const ShamanHex*>(&object)) {
        settings->HexEnabled = true;
    } else if (const auto* critical = dynamic_cast<const ShamanCriticalStatus*>(&object)) {
        // Clearing first means that the last such bonus replaces the earlier one. If no source can
        // be created, the list stays empty.
        settings->CriticalStatus.clear();
        if (auto source = statusFactory.Create(critical->StatusDefinition))
            settings->CriticalStatus.push_back(std::move(source));
    } else if (const auto* hexDamage = dynamic_cast<const ShamanHexDamage*>(&object)) {
        settings->BonusDamage += hexDamage->BonusDamageMultiplier;
    } else if (const auto* acid = dynamic_cast<const ShamanAcidFlaskStatus*>(&object)) {
        const auto* flask = statsCache.HexesByName.Find("AcidFlask");
        const auto source = flask ? statusFactory.Create(acid->StatusDefinition) : nullptr;
        if (!source) return;
        // The base area and both evolved ones get the same source, so the status is kept when the
        // flask evolves. Any of the three may be absent.
        for (const auto& aoe : {(*flask)->Aoe, (*flask)->EvolvedAoe1, (*flask)->EvolvedAoe2}) {
            if (aoe) aoe->StatusesApplyOnAttack.push_back(source);
        }
    } else if (const auto* onPoison = dynamic_cast<const ShamanGiveStatusOnPoison*>(&object)) {
        const auto source = statusFactory.Create(onPoison->StatusDefinition);
        // The poison list must already exist at this point, otherwise the bonus is dropped without
        // a warning. The handler does not check who was poisoned, so it covers any entity that
        // gains the component, the hero included.
        if (!source || !manager.Contains<PoisonComponent>()) return;
        manager.GetListFor<PoisonComponent>().OnAdded.Add(this,
                                                          [source](Entity entity) { source->AddSelfToEntity(entity); });
    } else {
        Log::Warning("Unrecognized ShamanSet bonus " + TypeOf(object).Name());
    }
}

}  // namespace Tarnwick
