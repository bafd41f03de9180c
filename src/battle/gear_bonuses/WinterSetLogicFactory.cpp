/*
 * Builds the frost bite mechanics and the bonuses around them in two stages. SetupCoreBonus
 * creates the FrostBiteComponent list, registers the status and hooks the game start, while
 * SetupBonus pushes reactions and statuses into the cached stats or stores values in the shared
 * settings. StartBonuses turns the stored values into the aura, the slow and the shield, so a size
 * or range bonus may come before or after the aura or bomb it enlarges. In battle the list's
 * events tie a slow to frost bite, and collected frost bombs become area blasts through
 * LateAoeComponent.
 */
#include "battle/gear_bonuses/WinterSetLogicFactory.h"

#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/combat/StatusManager.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AreaSystems.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/GearSetSystems.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "game_logic/definitions/shared/WinterBonuses.h"

namespace Tarnwick {

namespace {

/// Multiplies the damage of a hit while `holds` is true of the unit whose reactions run.
Ref<IfReaction> MultiplyWhile(float factor, std::function<bool(Entity)> holds) {
    // The condition is evaluated for each hit, so a unit that is slowed after setup counts from
    // then on. Existence is tested first, so the predicate is not asked about an entity that is
    // gone.
    auto reaction = Make<IfReaction>();
    reaction->Condition = [holds = std::move(holds)](Entity source, Entity, int32_t) {
        return source.Exists() && holds(source);
    };
    reaction->ReactionIfTrue = Make<MultiplyValueReaction>(factor);
    return reaction;
}

}  // namespace

// The settings are the configuration's shared object, so values stored by SetupBonus are visible
// to other readers of the configuration. Null means the battle has no Winter set.
WinterSetLogicFactory::WinterSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler,
                                             IStatsCache& statsCache, IBattleConfiguration& configuration,
                                             IEntityFactory& entityFactory, IPlayerLookup& playerLookup,
                                             IStatusFactory& statusFactory, IConfigurator& configurator,
                                             IUIBattle& uiBattle, Ref<StatusSystem> statusSystem,
                                             Ref<GameDirectorSystem> director)
    : manager(manager),
      scheduler(scheduler),
      statsCache(statsCache),
      entityFactory(entityFactory),
      playerLookup(playerLookup),
      statusFactory(statusFactory),
      configurator(configurator),
      statusSystem(std::move(statusSystem)),
      director(std::move(director)),
      settings(configuration.WinterSetConfiguration),
      uiModule(uiBattle.GetModule<BlizzardStateDisplay>()) {}

void WinterSetLogicFactory::SetupCoreBonus() {
    // A second pass would hook the list's events and the game start again.
    if (manager.Contains<FrostBiteComponent>() || !settings) return;
    auto& frostBites = manager.CreateComponentList<FrostBiteComponent>();
    // SetupBonus later asks this same factory for the zombie and critical statuses; both of those
    // branches test HasCore first, so this line has run by then.
    statusFactory.CreateFactory<FrostBiteStatusDefinition, FrostBiteSource>();
    if (statusSystem) statusSystem->RegisterStatusComponent<FrostBiteComponent>();
    frostBites.OnAdded.Add(this, &WinterSetLogicFactory::OnFrostBite);
    frostBites.OnRemoved.Add(this, &WinterSetLogicFactory::OnFrostBiteEnd);
    // Without a director nothing here calls StartBonuses, so the aura, the slow, the shield and
    // the extra bomb radius are not applied from here.
    if (!director) return;
    // The earlier callback is kept and run before StartBonuses, because the assignment below would
    // otherwise discard it.
    auto previous = std::move(director->OnInternalGameStarted);
    director->OnInternalGameStarted = [this, previous = std::move(previous)] {
        if (previous) previous();
        StartBonuses();
    };
}

// A frost bite that lands while SlowStatusOnFrostBite is still null adds no slow; StartBonuses
// fills it in.
void WinterSetLogicFactory::OnFrostBite(Entity entity) {
    if (settings->SlowStatusOnFrostBite) settings->SlowStatusOnFrostBite->AddSelfToEntity(entity);
}

void WinterSetLogicFactory::OnFrostBiteEnd(Entity entity) {
    const auto* slow = entity.TryGet<SlowComponent>();
    if (!slow) return;
    // The action is copied out first because it may remove the component that holds it, which
    // would leave the slow pointer dangling. The component is looked up afresh afterwards for the
    // same reason.
    const auto restore = slow->RemoveAction;
    if (restore) restore(entity);
    if (entity.Has<SlowComponent>()) entity.Remove<SlowComponent>();
}

// Must run once per battle: a second run would add BonusFrostBombRange to the radius again and
// push another reset reaction. The local aura reference keeps the stats alive across the wait, and
// the steps after the aura run only once its entity has been created.
Task<> WinterSetLogicFactory::StartBonuses() {
    if (const auto aura = settings->AuraStats) {
        if (settings->BlizzardAuraBonusRange > 0 && aura->VisualRange > 0) {
            // A visual range of 4 with a bonus of 1 becomes 5, and RangeMultiplier is scaled by 5
            // / 4 = 1.25. The ratio must be taken before VisualRange is overwritten, and the test
            // above keeps a zero range out of the division.
            const float range = aura->VisualRange + settings->BlizzardAuraBonusRange;
            aura->RangeMultiplier *= range / aura->VisualRange;
            aura->VisualRange = range;
        }
        co_await entityFactory.CreateAuraEntity(aura, playerLookup.Entity());
        if (uiModule) uiModule->Show(true);
    }
    // Added here so that a range bonus counts even when it was set up before its bomb: a radius of
    // 3 with a bonus of 1 ends at 4.
    if (settings->Aoe) settings->Aoe->Radius += settings->BonusFrostBombRange;

    // Built this late so that SlowAmount already includes the boosts set up before the game
    // started.
    auto slow = Make<SlowStatusDefinition>();
    slow->Duration = 9999;
    slow->Amount = settings->SlowAmount;
    settings->SlowStatusOnFrostBite = Make<SlowSource>(slow);

    const Entity player = playerLookup.Entity();
    if (!settings->ShieldSettings || !player.Exists()) co_return;
    RegeneratingShieldComponent shield;
    // The component holds its own copy of the shield settings, and its cooldown starts at the full
    // RechargeCooldown.
    shield.shieldSettings = *settings->ShieldSettings;
    shield.currentCooldown = settings->ShieldSettings->RechargeCooldown;
    player.AddOrReplace(shield);
    auto reset = Make<AnonymousReaction>();
    // Puts the cooldown back to its full length when the player is hit: with a RechargeCooldown of
    // 5 and 1 left, it returns to 5. The component is looked up on each call because it may be
    // gone by then.
    reset->TwoEntities = [](Entity hit, Entity) {
        auto* regenerating = hit.TryGet<RegeneratingShieldComponent>();
        if (regenerating) regenerating->currentCooldown = regenerating->shieldSettings.RechargeCooldown;
        return regenerating != nullptr;
    };
    statsCache.Player->ReactionsOnBeingHit.push_back(reset);
}

void WinterSetLogicFactory::ProcessFrostBombDrop(Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) {
    if (drop.dropType != DropType::FrostBomb) return;
    if (!settings->Aoe) {
        Log::Error("Missing aoe in winter set for frost bomb.");
        return;
    }
    const Entity player = playerLookup.Entity();
    // The blast is given the player's position at the moment of pickup.
    if (player.Exists()) player.AddOrReplace(LateAoeComponent{settings->Aoe, playerLookup.Position(), player});
}

bool WinterSetLogicFactory::HasCore(const Object& bonus) const {
    // The list made by SetupCoreBonus stands for the whole core.
    if (manager.Contains<FrostBiteComponent>()) return true;
    Log::Warning("The Winter Set bonus " + TypeOf(bonus).Name() + " needs the set's core, which is missing");
    return false;
}

void WinterSetLogicFactory::SetupBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (!settings) {
        Log::Warning("A Winter Set bonus in a battle without the set: " + TypeOf(object).Name());
        return;
    }
    // Counts any SlowComponent, whatever put it there, not only the slow that comes with frost
    // bite.
    const auto isSlowed = [](Entity unit) { return unit.Has<SlowComponent>(); };

    if (const auto* reduction = dynamic_cast<const WinterSetSlowDamageReduction*>(&object)) {
        // A reduction of 30 percent gives a factor of 0.7. Each such bonus pushes its own reaction
        // with its own factor.
        for (const auto& [id, enemy] : statsCache.Enemies)
            enemy->ReactionsOnDealingDamage.push_back(
                MultiplyWhile(1 - reduction->DamageReductionPercents / 100, isSlowed));
    } else if (const auto* boost = dynamic_cast<const WinterSetBlizzardSlowBoost*>(&object)) {
        settings->SlowAmount += boost->ExtraSlowReduction;
    } else if (const auto* mages = dynamic_cast<const WinterSetMageSlowExploitingDamageBonus*>(&object)) {
        const auto* family = statsCache.MinionsByFamilyId.Find(mages->MinionFamily.DefinitionId);
        if (family)
            (*family)->ReactionsOnDealingDamage.push_back(
                MultiplyWhile(1 + mages->DamageBonusPercents / 100, isSlowed));
    } else if (const auto* bitten = dynamic_cast<const WinterSetSlowDamageBonus*>(&object)) {
        // The condition below asks for FrostBiteComponent, whose list comes with the core.
        if (!HasCore(object)) return;
        for (const auto& [id, enemy] : statsCache.Enemies)
            enemy->ReactionsOnReceivingDamage.push_back(MultiplyWhile(
                1 + bitten->DamageBonusPercents / 100, [](Entity unit) { return unit.Has<FrostBiteComponent>(); }));
    } else if (const auto* aura = dynamic_cast<const WinterAuraFrostbite*>(&object)) {
        // New stats are built from the definition, so StartBonuses enlarges these and not the
        // definition. A later aura bonus replaces an earlier one.
        if (const auto definition = aura->Aura.Get()) settings->AuraStats = Make<AuraStats>(*definition, statusFactory);
    } else if (const auto* size = dynamic_cast<const WinterAuraFrostbiteSize*>(&object)) {
        settings->BlizzardAuraBonusRange += size->BonusRange;
    } else if (const auto* shield = dynamic_cast<const WinterRegeneratingShield*>(&object)) {
        // The list and its system are made once, on the first shield bonus; StartBonuses later
        // adds the component to the player.
        if (!manager.Contains<RegeneratingShieldComponent>()) {
            manager.CreateSmallComponentList<RegeneratingShieldComponent>();
            scheduler.CreateSystem<ShieldRegenerationSystem>();
        }
        settings->ShieldSettings = shield->ShieldSettings;
    } else if (const auto* bomb = dynamic_cast<const WinterFrostBomb*>(&object)) {
        const auto area = bomb->Aoe.Get();
        // An area that does not resolve leaves the former Aoe in place; if there is none,
        // ProcessFrostBombDrop logs an error and does nothing.
        if (area) settings->Aoe = Make<AoeStats>(*area, statusFactory);
        if (!manager.Contains<LateAoeComponent>()) {
            manager.CreateSmallComponentList<LateAoeComponent>();
            scheduler.CreateSystem<LateAoeSystem>();
        }
        const auto reaction = configurator.Create<FrostBombDropReaction>(bomb->Drop);
        for (const auto& [id, enemy] : statsCache.Enemies) enemy->ReactionsOnDeath.push_back(reaction);
        Ref<DropSyphoningSystem> drops;
        if (configurator.TryResolve(drops)) drops->OnCustomDrop.Add(this, &WinterSetLogicFactory::ProcessFrostBombDrop);
    } else if (const auto* range = dynamic_cast<const WinterFrostBombRange*>(&object)) {
        settings->BonusFrostBombRange += range->BonusRange;
    } else if (const auto* zombies = dynamic_cast<const WinterHellhoundFrostbite*>(&object)) {
        if (!HasCore(object)) return;
        // A missing family gives a null source, and the bonus then changes nothing.
        const auto* family = statsCache.MinionsByFamilyName.Find("Zombies");
        if (auto source = family ? statusFactory.Create(zombies->Frostbite) : nullptr)
            (*family)->StatusesApplyOnAttack.push_back(std::move(source));
    } else if (const auto* critical = dynamic_cast<const WinterFrostBiteOnCritical*>(&object)) {
        if (!HasCore(object)) return;
        // Clearing first makes the latest bonus the only one, so sources for critical hits do not
        // pile up. If the factory returns null, the list stays empty.
        settings->FrostBiteCriticalSource.clear();
        if (auto source = statusFactory.Create(critical->Status))
            settings->FrostBiteCriticalSource.push_back(std::move(source));
    } else {
        Log::Warning("Unrecognized Winter Set bonus " + TypeOf(object).Name());
    }
}

}  // namespace Tarnwick
