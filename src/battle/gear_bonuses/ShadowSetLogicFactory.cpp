/*
 * Turns the Shadow set into running battle logic. SetupCoreBonus creates the component lists and
 * systems and subscribes the callbacks, while SetupBonus adds each worn bonus to the shared
 * settings or hangs a reaction on unit stats. Essence flows from a dying enemy through the drop
 * reaction to ProcessShadowDrop, which adds it to the hero's cooldown. Gaining and losing
 * ShadowStatusComponent then raises and lowers the stats. The core has to be set up before the
 * essence drop and critical hit bonuses, which are refused without its cooldown list.
 */
#include "battle/gear_bonuses/ShadowSetLogicFactory.h"

#include "battle/combat/StatusManager.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/GearSetSystems.h"
#include "battle/visuals/AVisualComponent.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/ShadowBonuses.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

ShadowSetLogicFactory::ShadowEssenceDropReaction::ShadowEssenceDropReaction(
    Ref<CustomDropOnEntityReactionDefinition> definition, IRandomProvider& random, IEntityFactory& entityFactory,
    IPlayerLookup& playerLookup, IBattleConfiguration& configuration)
    : CustomDropOnEntityReaction(std::move(definition), random, entityFactory, playerLookup),
      shadowSetConfiguration(configuration.ShadowSet) {}

// Tries the drops in list order and stops at the first success, so one death gives at most one
// drop and earlier entries take precedence. The curse bonus is added to the chance, not
// multiplied: with a Chance of 0.2 and a bonus of 0.15, a roll of 0.3 fails for a plain enemy and
// passes for a cursed one.
void ShadowSetLogicFactory::ShadowEssenceDropReaction::EvaluateDrop(Entity entity) {
    if (!entity.Exists() || !shadowSetConfiguration) return;
    const float bonus = entity.Has<CurseComponent>() ? shadowSetConfiguration->BonusChanceOnDrop : 0;
    for (const DropItemStats& drop : drops) {
        if (random.NextFloat() > drop.Chance + bonus) continue;
        CreateDrop(drop, drop.Value + shadowSetConfiguration->BonusDropAmount, entity);
        return;
    }
}

ShadowSetLogicFactory::ShadowSetLogicFactory(IEntityManager& manager, IStatusManager& statusManager,
                                             IBattleConfiguration& configuration, IStatsCache& statsCache,
                                             IConfigurator& configurator, IEntitySystemScheduler& scheduler,
                                             IPlayerLookup& playerLookup, IUIBattle& uiBattle,
                                             IStatusFactory& statusFactory, Ref<StatusSystem> statusSystem,
                                             Ref<GameDirectorSystem> director)
    : manager(manager),
      statusManager(statusManager),
      statsCache(statsCache),
      configurator(configurator),
      scheduler(scheduler),
      playerLookup(playerLookup),
      uiBattle(uiBattle),
      statusFactory(statusFactory),
      statusSystem(std::move(statusSystem)),
      director(std::move(director)),
      settings(configuration.ShadowSet) {}

void ShadowSetLogicFactory::SetupCoreBonus() {
    // The status list doubles as the mark that the core is in place. Without this check a second
    // call would subscribe the form handlers twice and apply every stat change twice.
    if (manager.Contains<ShadowStatusComponent>() || !settings) return;
    manager.CreateSmallComponentList<ShadowSetComponent>();
    auto& statuses = manager.CreateSmallComponentList<ShadowStatusComponent>();
    manager.CreateSmallComponentList<ShadowCooldownComponent>();
    if (statusSystem) statusSystem->RegisterStatusComponent<ShadowStatusComponent>();
    uiModule = uiBattle.GetModule<ShadowStateDisplay>();
    scheduler.CreateSystem<ShadowStateUISystem>();
    scheduler.CreateSystem<ShadowCooldownSystem>();

    // The hero is equipped through the list's event because the player entity may be created after
    // this setup.
    manager.GetListFor<PlayerBehaviourComponent>().OnAdded.Add(this, [this](Entity player) {
        player.AddOrReplace(ShadowSetComponent{});
        LeaveShadowState(player);
    });
    statuses.OnAdded.Add(this, &ShadowSetLogicFactory::OnShadowFormStart);
    statuses.OnRemoved.Add(this, &ShadowSetLogicFactory::OnShadowFormEnd);
    if (director) {
        // The director has one slot for this callback, so the earlier handler is moved into the
        // new one and called first; plain assignment would silently drop it. Whether to show the
        // counter is decided at game start, since bonuses set up after the core can still change
        // the answer.
        auto previous = std::move(director->OnInternalGameStarted);
        director->OnInternalGameStarted = [this, previous = std::move(previous)] {
            if (previous) previous();
            if (uiModule && PointsCanGather()) uiModule->Show(true);
        };
    }
}

bool ShadowSetLogicFactory::PointsCanGather() const {
    // Critical hits count only from a total of 1 upwards. The settings are read unchecked, which
    // holds because the callback that asks is installed only after SetupCoreBonus has found them.
    return settings->PointsPerSecond > 0 || essenceDrops || settings->EssenceOnCritical >= 1;
}

void ShadowSetLogicFactory::LeaveShadowState(Entity player) {
    if (!player.Exists()) return;
    // Replacing the component discards points gathered so far. It happens before the visual is
    // looked at, so a hero without a visual still gets a cooldown to collect into.
    player.AddOrReplace(ShadowCooldownComponent{});
    if (!player.Has<AVisualComponent>()) return;
    const Ref<AVisualComponent> visual = player.Get<AVisualComponent>();
    Ref<IVFXPlayer> effect;
    if (visual && visual->TryGetEffect(ShadowCooldownSystem::SHADOW_EFFECT, effect)) {
        effect->StopAnimation();
        if (uiModule) uiModule->SetShadowStateActive(false);
    }
}

// Every stat change here needs its exact inverse in OnShadowFormEnd. With a BonusSpeed of 0.25, a
// speed of 4 becomes 5, and dividing by 1.25 brings back 4.
void ShadowSetLogicFactory::OnShadowFormStart(Entity entity) {
    if (entity != playerLookup.Entity()) return;
    auto& stats = *entity.Get<PlayerBehaviourComponent>().stats;
    stats.MovementSpeed *= 1 + settings->BonusSpeed;
    stats.SetArmor(stats.Armor + settings->BonusArmor);
    if (settings->BonusDamage > 0) {
        // The hero's multiplier is raised by addition and the minions' by multiplication. With a
        // BonusDamage of 0.5 and both standing at 2, the hero goes to 2.5 and a minion to 3.
        stats.DynamicAttackMultiplier += settings->BonusDamage;
        for (const auto& [id, minion] : statsCache.Minions)
            minion->DynamicAttackMultiplier *= 1 + settings->BonusDamage;
    }
    if (settings->StatusSource) statusManager.AddStatusBySource(entity, settings->StatusSource);
}

void ShadowSetLogicFactory::OnShadowFormEnd(Entity entity) {
    // The status may be removed when the hero no longer has a PlayerBehaviourComponent; there are
    // then no stats to reach, so nothing is undone.
    if (entity != playerLookup.Entity() || !entity.Has<PlayerBehaviourComponent>()) return;
    auto& stats = *entity.Get<PlayerBehaviourComponent>().stats;
    // The amounts are read from the settings again, not remembered from the start of the form.
    // They must stay unchanged while the form lasts, or the hero keeps a difference.
    stats.MovementSpeed /= 1 + settings->BonusSpeed;
    stats.SetArmor(stats.Armor - settings->BonusArmor);
    if (settings->BonusDamage > 0) {
        stats.DynamicAttackMultiplier -= settings->BonusDamage;
        for (const auto& [id, minion] : statsCache.Minions)
            minion->DynamicAttackMultiplier /= 1 + settings->BonusDamage;
    }
}

void ShadowSetLogicFactory::ProcessShadowDrop(Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) {
    // The event also reports other kinds of custom drop, so the type is checked first. Essence
    // collected while the hero has no cooldown component adds nothing.
    if (drop.dropType != DropType::ShadowEssence) return;
    const Entity player = playerLookup.Entity();
    if (auto* cooldown = player.Exists() ? player.TryGet<ShadowCooldownComponent>() : nullptr)
        cooldown->PointsCollected += drop.numValue;
}

// Picks the branch by the bonus's runtime type. Numeric bonuses add up when several are worn,
// while the status source is replaced, so the last one set up wins.
void ShadowSetLogicFactory::SetupBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (!settings) {
        Log::Warning("A ShadowSet bonus in a battle without the set: " + TypeOf(object).Name());
        return;
    }
    // Essence counts only towards the cooldown that the set's core gives the hero; runes, artifacts and buildings
    // bring no core, and without it there is not even a list of cooldowns to look in.
    const auto needsCore = [&] {
        if (manager.Contains<ShadowCooldownComponent>()) return false;
        Log::Warning("The ShadowSet bonus " + TypeOf(object).Name() + " needs the set's core, which is missing");
        return true;
    };

    if (const auto* damage = dynamic_cast<const ShadowFormDamageBoost*>(&object)) {
        settings->BonusDamage += damage->DamageBonus;
    } else if (const auto* status = dynamic_cast<const ShadowFormStatusApply*>(&object)) {
        settings->StatusSource = statusFactory.Create(status->StatusDefinition);
    } else if (const auto* speed = dynamic_cast<const ShadowFormSpeedBoost*>(&object)) {
        settings->BonusSpeed += speed->SpeedBonusPercents / 100;
    } else if (const auto* generation = dynamic_cast<const ShadowGeneration*>(&object)) {
        settings->PointsPerSecond += generation->AmountPerSecond;
    } else if (dynamic_cast<const ShadowDrop*>(&object)) {
        if (needsCore()) return;
        const auto reaction = configurator.Create<ShadowEssenceDropReaction>(settings->DropDefinition);
        // All enemies in the cache share this one reaction, so it must not hold state belonging to
        // a single enemy.
        for (const auto& [id, enemy] : statsCache.Enemies) enemy->ReactionsOnDeath.push_back(reaction);
        Ref<DropSyphoningSystem> drops;
        if (configurator.TryResolve(drops)) drops->OnCustomDrop.Add(this, &ShadowSetLogicFactory::ProcessShadowDrop);
        essenceDrops = true;
    } else if (const auto* amount = dynamic_cast<const ShadowDropBonusAmount*>(&object)) {
        // The drop reaction reads this total at each death through its reference to the settings,
        // so this bonus may be set up before or after ShadowDrop.
        settings->BonusDropAmount += amount->BonusAmount;
    } else if (const auto* curse = dynamic_cast<const ShadowDropCurseMark*>(&object)) {
        settings->BonusChanceOnDrop += curse->BonusChancePercent / 100;
    } else if (const auto* critical = dynamic_cast<const ShadowBonusOnCritical*>(&object)) {
        if (needsCore()) return;
        settings->EssenceOnCritical += critical->EssenceAmount;
    } else if (const auto* cursed = dynamic_cast<const ShadowBonusAgainstCurse*>(&object)) {
        // The cast comes before the division so that a whole percentage keeps its fraction: 25
        // gives 1.25, and a hit of 40 on a cursed target becomes 50. The lambda copies the factor
        // because it outlives this call.
        const float factor = 1 + static_cast<float>(cursed->BonusDamagePercent) / 100;
        auto reaction = Make<AnonymousReaction>();
        reaction->TwoEntitiesInt = [factor](Entity, Entity target, int32_t& damage) {
            if (target.Exists() && target.Has<CurseComponent>())
                damage = Numeric::ToInt<int32_t>(factor * static_cast<float>(damage));
            return true;
        };
        statsCache.Player->ReactionsOnDealingDamage.push_back(reaction);
    } else {
        Log::Warning("Unrecognized ShadowSet bonus " + TypeOf(object).Name());
    }
}

}  // namespace Tarnwick
