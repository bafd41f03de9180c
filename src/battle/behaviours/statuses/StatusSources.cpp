/*
 * Turns status definitions into sources that put timed components on battle entities and undo
 * their side effects when the status ends. A source is built through the status factory, and its
 * AddSelfToEntity attaches a component carrying the duration, the figures taken from the target or
 * the causer, and usually a callback into OnRemoved. The components hold the running state, while
 * a source keeps settings and services, so one source can serve many entities. Sources that alter
 * speed or health store what they changed in the component, so the undo must run while that
 * component is still on the entity and before a newer one replaces it.
 */
#include "battle/behaviours/statuses/StatusSources.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/reactions/Reactions.h"
#include "battle/factories/EntityFactory.h"
#include "battle/hud/IHealthBar.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "ecs/IRunContext.h"
#include "framework/logging/Log.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

// Gives the key of the visual effect that belongs to a status, or an empty string for a kind not
// listed here. The keys have to match those that the sources below pass to StartEffect: fixed ones
// for poison, slow and the two chains, and the definition's own EffectName for stun and curse.
std::string EffectShownBy(const IStatusDefinition& status) {
    if (dynamic_cast<const PoisonStatusDefinition*>(&status)) return EffectsKeys::POISON_EFFECT;
    if (dynamic_cast<const SlowStatusDefinition*>(&status)) return EffectsKeys::SLOW;
    if (dynamic_cast<const ChainStatusDefinition*>(&status)) return EffectsKeys::CHAIN;
    if (dynamic_cast<const ChainLightningStatusDefinition*>(&status)) return EffectsKeys::CHAIN_LIGHTNING;
    if (const auto* stun = dynamic_cast<const StunStatusDefinition*>(&status)) return stun->EffectName;
    if (const auto* curse = dynamic_cast<const CurseStatusDefinition*>(&status)) return curse->EffectName;
    return {};
}

using namespace UnitTools;

namespace {

/// An effect that is started with this plays until it is stopped.
constexpr float Endless = 0;

// Copies the blow's figures into the chain, so the chain no longer depends on the entity that
// dealt it. Without a DamagingComponent the chain keeps the values it already had.
void TakeBlowFrom(Entity entity, AChainStatusComponent& chain) {
    const auto* blow = entity.TryGet<DamagingComponent>();
    if (!blow) return;
    chain.Damage = blow->damage;
    chain.Force = blow->force;
    chain.Element = blow->element;
    chain.CriticalChance = blow->criticalChance;
    chain.CriticalMultiplier = blow->criticalMultiplier;
}

// Stores the owner's id and ability type rather than the entity, so the credit outlives a source
// that disappears. An entity without statistics yields id 0 and the zero value of the ability
// type, overwriting whatever the chain held.
void CreditTo(Entity entity, AChainStatusComponent& chain) {
    const auto* statistic = entity.TryGet<StatisticComponent>();
    chain.StatisticOwnerDefinitionId = statistic ? statistic->ownerDefinitionId : 0;
    chain.StatisticAbilityType = statistic ? statistic->abilityType : AbilityType{};
}

// Multiplies whatever speeds the entity has now, so calling it twice compounds: 4 at a factor of
// 0.5 becomes 2, then 1. Callers must undo an earlier slow first.
void ScaleSpeed(Entity entity, float factor) {
    if (auto* movement = entity.TryGet<MovementComponent>()) movement->movementCoefficient *= factor;
    if (auto* agent = AgentOf(entity)) agent->Speed *= factor;
}

// Reads the factor from the SlowComponent on the entity, so it must run before that component is
// replaced or dropped. The agent's speed is divided back, 2 / 0.5 = 4, which needs a coefficient
// other than 0; the movement is reset to its base instead.
void UndoSlow(Entity entity) {
    const auto* slow = entity.TryGet<SlowComponent>();
    if (!slow) return;
    if (auto* agent = AgentOf(entity)) agent->Speed /= slow->Coefficient();
    // Logics replace the movement at will, and one that was made during the slow was never slowed.
    if (auto* movement = entity.TryGet<MovementComponent>()) movement->movementCoefficient = movement->baseCoefficient;
}

// Takes back the whole speedup reached so far, which CurrentValue holds as one factor: a speed of
// 6 at 1.2 returns to 5. A value of 0 is skipped because it cannot be divided by.
void UndoSpeedup(Entity entity) {
    auto* speedup = entity.TryGet<GradualSpeedupComponent>();
    if (!speedup || speedup->CurrentValue == 0) return;

    // Leaving 1 behind makes a second call harmless, since it then divides by 1.
    const float factor = std::exchange(speedup->CurrentValue, 1);
    if (auto* player = entity.TryGet<PlayerBehaviourComponent>()) {
        // A player's speed lives in its stats, so the agent is corrected only for other units, and
        // there the acceleration was scaled too.
        player->stats->MovementSpeed /= factor;
    } else if (auto* agent = AgentOf(entity)) {
        agent->Speed /= factor;
        agent->Acceleration /= factor;
    }
}

/// Drains a share of the maximum health each cycle. One that is under way is left alone.
class DecaySource final : public AStatusSource {
public:
    DecaySource(Ref<DecayStatusDefinition> definition, IRunContext& runContext, IStatsCache& statsCache)
        : AStatusSource(*definition), definition(definition), runContext(runContext), statsCache(statsCache) {}

    // Only the time left is set in the status part, with no remove action, because applying a
    // decay changes nothing that its end would have to undo.
    void AddSelfToEntity(Entity target) override {
        const float cycle = definition->CycleDuration;
        float percent = definition->PercentDamage;
        GeneratorTools::MaxHealth health;
        if (definition->PercentFromDefaultStats && GeneratorTools::TryGetMaxHealth(target, statsCache, health) &&
            health.Current > 0) {
            // Converts a share of the default maximum into a share of the current one, so that
            // raised health does not raise the drain. With 5 percent, a default of 100 and a
            // current maximum of 200, it gives 2.5 percent, still 5 points. The check for a
            // current value above 0 guards this division.
            percent = percent * health.Default / health.Current;
        }
        // An unlimited decay is given two cycles, which every tick renews.
        const IStatusComponent timed{.TimeLeft = definition->Unlimited ? 2 * cycle : Duration};
        // The first drain is due one full cycle from now, not at once.
        AddSafely(target, DecayComponent{timed, cycle, runContext.TotalTime() + cycle, definition->Unlimited, percent});
    }

private:
    Ref<DecayStatusDefinition> definition;
    IRunContext& runContext;
    IStatsCache& statsCache;
};

/// Raises health and its maximum for a while. A newer one replaces an older.
class OverhealSource final : public AStatusSource {
public:
    explicit OverhealSource(Ref<OverhealStatusDefinition> definition)
        : AStatusSource(*definition), definition(definition) {}

    // The bonus is a percentage of the maximum plus a fixed amount, with the fraction cut off. For
    // a maximum of 200, 25 percent and 10 fixed points, it is 60, so 150 of 200 becomes 210 of
    // 260. Targets without health are ignored.
    void AddSelfToEntity(Entity target) override {
        auto* health = target.TryGet<HealthComponent>();
        if (!health) return;

        // Undoes an overheal still in force, so that the new bonus is computed from the plain
        // maximum and bonuses do not pile up. It does nothing when there is none.
        OnRemoved(target);
        const int32_t bonus =
            Math::TruncateToInt(definition->PercentOfMaxHealthToAdd * static_cast<float>(health->maxHealth) / 100 +
                                static_cast<float>(definition->StaticHealthToAdd));
        // Must come before the two additions, because it records the health from before the bonus,
        // to which the removal caps it.
        ReplaceSafely(target, OverhealComponent{Timed(), bonus, health->health});
        health->maxHealth = Numeric::SaturatingAdd(health->maxHealth, bonus);
        health->health = Numeric::SaturatingAdd(health->health, bonus);
    }

private:
    // Damage uses up the bonus first. Having started at 150 and been raised to 210, a unit hit for
    // 40 has 170 and ends at 150, while one hit for 80 has 130 and keeps it. The end of an
    // overheal therefore never takes health below what damage has left.
    void OnRemoved(Entity entity) override {
        const auto* overheal = entity.TryGet<OverhealComponent>();
        auto* health = entity.TryGet<HealthComponent>();
        if (!overheal || !health) return;
        health->maxHealth -= overheal->HealthAdded;
        health->health = std::min(health->health, overheal->StartingHealth);
    }

    Ref<OverhealStatusDefinition> definition;
};

/// As strong as a share of its causer's attack. A second dose restarts the time and keeps the greater power.
class PoisonSource final : public AStatusSource {
public:
    PoisonSource(Ref<PoisonStatusDefinition> definition, IBattleConfiguration& configuration, IRunContext& runContext)
        : AStatusSource(*definition),
          configuration(configuration),
          runContext(runContext),
          attackMultiplier(configuration.PoisonPowerMultiplier) {}

    // The power comes from the causer, so a poison without one is refused with an exception rather
    // than applied at no strength.
    void AddSelfToEntity(Entity) override { throw InvalidOperationException("Poison status requires source"); }

    // The power is fixed when the dose is given, so later changes to the causer's attack do not
    // reach a running poison. A second dose leaves the time of the next tick alone, so repeated
    // doses cannot put it off, and the effect is not started again.
    void AddSelfToEntity(Entity target, Entity source) override {
        const int32_t power = Scaled(AttackOf(source), attackMultiplier);
        if (auto* poison = target.TryGet<PoisonComponent>()) {
            poison->TimeLeft = Duration;
            poison->Power = std::max(poison->Power, power);
            return;
        }
        AddSafely(target, PoisonComponent{Timed(), runContext.TotalTime() + configuration.PoisonTickInterval, power});
        StartEffect(target, EffectsKeys::POISON_EFFECT);
    }

private:
    // Prefers the attack stats of a unit and falls back on the damage of a blow, such as a
    // projectile may carry. A source with neither is logged and gives 0; the poison is still
    // attached, and a later dose can raise its power.
    static int32_t AttackOf(Entity source) {
        if (const auto* attack = source.TryGet<AttackStatsAccessor>()) return attack->CurrentAttack();
        if (const auto* blow = source.TryGet<DamagingComponent>()) return blow->damage;
        Log::Error("Failed to obtain damge source for the poison status for entity " + source.ToString());
        return 0;
    }

    void OnRemoved(Entity entity) override { StopEffect(entity, EffectsKeys::POISON_EFFECT); }

    IBattleConfiguration& configuration;
    IRunContext& runContext;
    // Copied once when the source is built, unlike the tick interval, which is read from the
    // configuration whenever a poison is first applied.
    float attackMultiplier;
};

// Grants a shield of a fixed amount plus a share of the maximum health. A new shield takes the
// place of what is left of the old one instead of adding to it.
class ShieldSource final : public AStatusSource {
public:
    explicit ShieldSource(Ref<ShieldStatusDefinition> definition)
        : AStatusSource(*definition), definition(definition) {}

    // With 20 fixed points and 10 percent of a maximum of 150, the shield is 20 + 15 = 35. Health
    // is needed only when a percentage is set: a target without it then gets no shield at all, not
    // even the fixed part.
    void AddSelfToEntity(Entity target) override {
        int32_t amount = definition->StaticAmount;
        if (definition->PercentOfMaxHealthToAdd > 0) {
            const auto* health = target.TryGet<HealthComponent>();
            if (!health) return;
            const float share = definition->PercentOfMaxHealthToAdd * static_cast<float>(health->maxHealth) / 100;
            amount = Numeric::SaturatingAdd(amount, Math::TruncateToInt(share));
        }
        ReplaceSafely(target, ShieldComponent{Timed(), amount, amount});
    }

private:
    // Empties the shield and tells the health bar directly; entities without a bar, or whose
    // anchor holds none, just lose the shield.
    void OnRemoved(Entity entity) override {
        auto* shield = entity.TryGet<ShieldComponent>();
        if (!shield) return;
        shield->Shield = 0;
        const auto* anchor = entity.TryGet<HealthBarAnchorComponent>();
        if (anchor && anchor->healthBar) anchor->healthBar->SetShield(0, 1);
    }

    Ref<ShieldStatusDefinition> definition;
};

// Holds a unit still by stopping its agent and pausing its animation, and shows the effect its
// definition names. The component is attached even when the entity has no visual, so the stun
// counts whether or not it can be seen.
class StunSource final : public AStatusSource {
public:
    explicit StunSource(Ref<StunStatusDefinition> definition)
        : AStatusSource(*definition), effectName(definition->EffectName) {}

    void AddSelfToEntity(Entity target) override {
        ReplaceSafely(target, StunComponent{Timed()});
        if (Freeze(target, true) && !StartEffect(target, effectName)) ReportMissingPlayer(target);
    }

private:
    void OnRemoved(Entity entity) override {
        if (!Freeze(entity, false)) return;
        // A stun that this one replaced may have left its own effect playing.
        if (!StopEffect(entity, effectName)) ReportMissingPlayer(entity);
        // The comparison with effectName is by content, since one side is a std::string, so the
        // effect stopped just above is not stopped again. Results are ignored here, because
        // usually neither of the others is playing.
        for (const char* other : {EffectsKeys::STUN_EFFECT, EffectsKeys::FREEZE_EFFECT}) {
            if (other != effectName) StopEffect(entity, other);
        }
    }

    /// An effect object without its player is a fault of the unit's template; a missing effect is not.
    void ReportMissingPlayer(Entity entity) const {
        auto* visual = VisualOf(entity);
        if (!visual || !visual->HasEffectEntry(effectName)) return;
        Log::Error("Missing VFXPlayer component on the visual: " + entity.ToString() + " for vfx key " + effectName);
    }

    /// False when the entity has no animation, and so shows nothing of the stun.
    static bool Freeze(Entity entity, bool frozen) {
        const auto* visual = VisualOf(entity);
        if (!visual) return false;
        // An agent keeps its last path: it may walk on only if the unit still wants to get somewhere.
        if (visual->NavAgent) visual->NavAgent->IsStopped = frozen || !entity.Has<NavigationComponent>();
        if (!visual->Animated) {
            Log::Warning("No animated component on the visual: " + entity.ToString());
            return false;
        }
        // Reached only with an animation present; the agent has already been stopped or released
        // by then, even when the answer is false.
        frozen ? visual->Animated->PauseAnimation() : visual->Animated->UnpauseAnimation();
        return true;
    }

    std::string effectName;
};

/// A countdown to death, shown on a bar of its own. It cannot be restarted.
class TerminalDeathSource final : public AStatusSource {
public:
    TerminalDeathSource(Ref<TerminalDeathDefinition> definition, IEntityFactory& entityFactory)
        : AStatusSource(*definition), barKey(definition->ProgressbarPrefab), entityFactory(entityFactory) {}

    // A target already counting down is left alone, which keeps its first deadline and avoids
    // giving it a second bar.
    void AddSelfToEntity(Entity target) override {
        if (target.Has<TerminalDeathComponent>()) return;
        AddSafely(target, TerminalDeathComponent{Timed(), Duration});
        entityFactory.AddHealthbarComponent(target, barKey, true);
    }

private:
    // Death is the undo of this status: whatever runs the remove action kills the entity, so it
    // must not be used merely to clear the status.
    void OnRemoved(Entity entity) override { Kill(entity); }

    std::string barKey;
    IEntityFactory& entityFactory;
};

}  // namespace

// The callback captures a Ref instead of a bare pointer, so the source stays alive as long as some
// component may still call it. OnRemoved is virtual, so each source gets its own undo.
std::function<void(Entity)> AStatusSource::RemoveAction() {
    // Every status component holds one, and a crowd's statuses come and go by the dozen a frame.
    return Recycler::Callable([self = Ref(this)](Entity entity) { self->OnRemoved(entity); });
}

// Builds the source of the passed-on status once, and every chain made here shares it. It is
// created from the ChainStatus member, so that member must be declared before chainSource in the
// class.
ChainSource::ChainSource(Ref<ChainStatusDefinition> definition, IStatusFactory& statusFactory)
    : AStatusSource(*definition),
      AttackTiming(definition->AttackTiming),
      Range(definition->Range),
      ChainStatus(definition->ChainStatus),
      BounceCount(definition->BounceCount),
      TargetCount(definition->TargetCount),
      TargetingSide(static_cast<int32_t>(definition->TargetingSide)),
      ChainExclusionTime(definition->ChainExclusionTime),
      chainSource(statusFactory.Create(ChainStatus)) {}

// Decides whether a chain needs the figures of a blow: they are gathered only when the status it
// passes on is chain lightning.
bool ChainSource::PassesOnLightning() const {
    return Is<ChainLightningStatusDefinition>(ChainStatus);
}

// The inner braces fill the part shared with chain lightning and the rest follows by position, so
// the order must match the fields of the components. Damage and credit are not set here; the
// callers add them.
ChainComponent ChainSource::NewChain() {
    return {{Timed(), Range, ChainStatus, chainSource, ChainExclusionTime},
            0,
            AttackTiming,
            BounceCount,
            TargetCount,
            TargetingSide};
}

// Used when the target carries the chain on its own account, so damage and credit come from the
// target itself. With attack stats only the damage is taken; otherwise the whole blow is copied.
// No effect is shown on the target in this form.
void ChainSource::AddSelfToEntity(Entity target) {
    ChainComponent chain = NewChain();
    if (PassesOnLightning()) {
        const auto* attack = target.TryGet<AttackStatsAccessor>();
        attack ? void(chain.Damage = attack->CurrentAttack()) : TakeBlowFrom(target, chain);
    }
    CreditTo(target, chain);
    // Has to follow CreditTo, which would overwrite it with the ability type of the target's
    // statistics.
    chain.StatisticAbilityType = AbilityType::Weapon;
    ReplaceSafely(target, std::move(chain));
}

// Used when another entity causes the chain, which then supplies both the blow and the credit.
void ChainSource::AddSelfToEntity(Entity target, Entity source) {
    ChainComponent chain = NewChain();
    if (PassesOnLightning()) TakeBlowFrom(source, chain);
    CreditTo(source, chain);
    // Must be asked before the component is replaced, or the target would always seem to have a
    // chain already. A renewed chain keeps the effect that is playing, which has no end of its own
    // and is stopped by OnRemoved.
    if (!target.Has<ChainComponent>()) StartEffect(target, EffectsKeys::CHAIN, Endless);
    ReplaceSafely(target, std::move(chain));
}

void ChainSource::OnRemoved(Entity entity) {
    StopEffect(entity, EffectsKeys::CHAIN);
}

// Keeps its own definition as the status to pass on, since lightning spreads as itself and not as
// some other status.
ChainLightningSource::ChainLightningSource(Ref<ChainLightningStatusDefinition> definition)
    : AStatusSource(*definition),
      Range(definition->Range),
      DamageMultiplier(definition->DamageMultiplier),
      Side(static_cast<int32_t>(definition->TargetingSide)),
      ChainExclusionTime(definition->ChainExclusionTime),
      ChainStatus(definition) {}

// A target already struck is skipped, so lightning cannot be stacked or restarted on it while it
// lasts. Damage, credit and remaining bounces come from the source; without a BounceComponent
// there, the component's default number of bounces stands.
void ChainLightningSource::AddSelfToEntity(Entity target, Entity source) {
    if (target.Has<ChainLightningComponent>()) return;

    // Each link passes on this very lightning.
    ChainLightningComponent lightning{
        {Timed(), Range, ChainStatus, Ref<IStatusSource>(this), ChainExclusionTime}, DamageMultiplier, Side};
    TakeBlowFrom(source, lightning);
    CreditTo(source, lightning);
    if (const auto* bounce = source.TryGet<BounceComponent>()) lightning.BounceLeft = bounce->bounceCount;
    StartEffect(target, EffectsKeys::CHAIN_LIGHTNING, Endless);
    AddSafely(target, std::move(lightning));
}

void ChainLightningSource::OnRemoved(Entity entity) {
    StopEffect(entity, EffectsKeys::CHAIN_LIGHTNING);
}

// The added chance is given in percent and stored as a fraction, while the multiplier is taken as
// it is.
CriticalBonusSource::CriticalBonusSource(Ref<CriticalBonusStatusDefinition> definition)
    : AStatusSource(*definition),
      BonusAdd(definition->CriticalToAddBonusChancePercent / 100),
      BonusMult(definition->CriticalToMultBonusChance),
      ApplyAll(definition->IncreaseAll) {}

void CriticalBonusSource::AddSelfToEntity(Entity target) {
    ReplaceSafely(target, CriticalBonusStatusComponent{Timed(), BonusAdd, BonusMult, ApplyAll});
}

CurseSource::CurseSource(Ref<CurseStatusDefinition> definition, IStatsCache& statsCache)
    : AStatusSource(*definition),
      EffectName(definition->EffectName),
      TargetingIgnoresCurseComponent(definition->TargetingIgnoresCurseComponent),
      Type(definition->Type),
      statsCache(statsCache) {}

// The credit is copied by value, so it holds after the causer is gone; a causer without statistics
// is credited under AbilityType::None. The explosion is looked up now, when the curse is laid, and
// travels in the component.
void CurseSource::AddSelfToEntity(Entity target, Entity source) {
    const auto* own = source.TryGet<StatisticComponent>();
    const StatisticComponent credit = own ? *own : StatisticComponent{AbilityType::None};
    ReplaceSafely(target,
                  CurseComponent{Timed(), credit.ownerDefinitionId, credit.abilityType, Duration, PrepareExplosion()});
    StartEffect(target, EffectName);
}

// Returns null, and so a curse without an explosion, when either the curse mark hex or a death
// reaction for this Type is absent from the cache. A reaction of another kind is returned
// unchanged.
Ref<IUnitEventReaction> CurseSource::PrepareExplosion() const {
    const auto* hex = statsCache.HexesByName.Find(EffectsKeys::CURSE_MARK);
    const auto* reaction = statsCache.HexOptionalReactionsOnDeath.Find(Type);
    if (!hex || !reaction) return nullptr;

    // The hex's own area takes the place of the reaction's, so that upgrades of the hex reach the explosion.
    if (const auto explosion = As<CurseMarkExplosionOnSourceReaction>(*reaction)) {
        const HexStats& mark = **hex;
        // Type picks the base area or one of the two evolved ones. This writes to the cached
        // reaction itself, not to a copy, so curses already holding the same reaction see the new
        // area too.
        explosion->AoeStats = ByEvolution(static_cast<EvolutionType>(Type), mark.OptionalAoeDefinition,
                                          mark.OptionalEvolvedAoe1Definition, mark.OptionalEvolvedAoe2Definition);
    }
    return *reaction;
}

void CurseSource::OnRemoved(Entity entity) {
    StopEffect(entity, EffectName);
    if (entity.Has<StunComponent>()) StopEffect(entity, EffectsKeys::STUN_EFFECT);
}

// A definition without a cap gets the largest float, so later comparisons need no special case for
// it.
GradualSpeedupSource::GradualSpeedupSource(Ref<GradualSpeedupStatusDefinition> definition)
    : AStatusSource(*definition),
      SpeedupMultiplier(definition->SpeedupMultiplier),
      SpeedupMultiplierCap(definition->SpeedupMultiplierCap.value_or(std::numeric_limits<float>::max())),
      Tick(definition->Tick) {}

// The old speedup is taken back first, because the factor needed for that is lost with the
// replaced component. The new one then starts from the unboosted speed.
void GradualSpeedupSource::AddSelfToEntity(Entity target) {
    UndoSpeedup(target);
    ReplaceSafely(target, GradualSpeedupComponent{Timed(), SpeedupMultiplier, SpeedupMultiplierCap, 0, Tick, 1});
}

void GradualSpeedupSource::OnRemoved(Entity entity) {
    UndoSpeedup(entity);
}

HealthRegenSource::HealthRegenSource(Ref<HealthRegenStatusDefinition> definition)
    : AStatusSource(*definition), RegenPerTick(definition->PercentsPerTick / 100), Source(definition->Source) {}

// The entry is filed under Source and merged into what the target has, so regenerations of
// different sources need not displace one another. Time is kept for each entry rather than for the
// component, and the last value is true only for a positive duration.
void HealthRegenSource::AddSelfToEntity(Entity target) {
    HealthRegenerationComponent regeneration;
    regeneration.Regenerations[Source] = {Duration, RegenPerTick, Duration > 0};
    CombineSafely(target, std::move(regeneration));
}

InvulnerabilitySource::InvulnerabilitySource(Ref<InvulnerabilityStatusDefinition> definition, IUIBattle& hud)
    : AStatusSource(*definition), hud(hud) {}

void InvulnerabilitySource::AddSelfToEntity(Entity target) {
    ReplaceSafely(target, InvulnerabilityStatusComponent{Timed()});
    ShowOnHero(target, true);
}

void InvulnerabilitySource::OnRemoved(Entity entity) {
    ShowOnHero(entity, false);
}

// Other entities get the component without any display, since the drop effect and the HUD belong
// to the player. The HUD is told even if the player has no visual.
void InvulnerabilitySource::ShowOnHero(Entity entity, bool invulnerable) const {
    if (!entity.Has<PlayerBehaviourComponent>()) return;
    if (auto* visual = VisualOf<PlayerVisualComponent>(entity)) {
        visual->PlayDropEffect(DropType::InvulnerabilityDrop, invulnerable);
    }
    hud.Invulnerability(invulnerable);
}

SlowSource::SlowSource(Ref<SlowStatusDefinition> definition) : AStatusSource(*definition), Amount(definition->Amount) {}

// The order matters: the effect is started only for a target not yet slowed, the old slow is
// undone while its component can still be read, and only then is the new factor applied and
// stored. From a speed of 4, a slow of 0.5 followed by one of 0.25 gives 1, not 0.5.
void SlowSource::AddSelfToEntity(Entity target) {
    if (!target.Has<SlowComponent>()) StartEffect(target, EffectsKeys::SLOW, Endless);
    UndoSlow(target);
    SlowComponent slow{Timed(), Amount};
    ScaleSpeed(target, slow.Coefficient());
    ReplaceSafely(target, std::move(slow));
}

// Relies on the SlowComponent still being on the entity, as the factor to take back is read from
// it.
void SlowSource::OnRemoved(Entity entity) {
    UndoSlow(entity);
    StopEffect(entity, EffectsKeys::SLOW);
}

// Attaches a bare timed mark: no speed, health or effect is touched here.
void FrostBiteSource::AddSelfToEntity(Entity target) {
    ReplaceSafely(target, FrostBiteComponent{Timed()});
}

// StunSource is private to this file, so code elsewhere cannot make this cast itself.
bool IsStunSource(const Ref<IStatusSource>& status) {
    return static_cast<bool>(As<StunSource>(status));
}

// Ties each definition type to the source built from it. This must run before the factory is asked
// for one of these statuses, including those that a ChainSource requests while it is being built.
void RegisterStatusSources(IStatusFactory& factory) {
    factory.CreateFactory<StunStatusDefinition, StunSource>();
    factory.CreateFactory<SlowStatusDefinition, SlowSource>();
    factory.CreateFactory<ChainStatusDefinition, ChainSource>();
    factory.CreateFactory<ChainLightningStatusDefinition, ChainLightningSource>();
    factory.CreateFactory<OverhealStatusDefinition, OverhealSource>();
    factory.CreateFactory<ShieldStatusDefinition, ShieldSource>();
    factory.CreateFactory<PoisonStatusDefinition, PoisonSource>();
    factory.CreateFactory<DecayStatusDefinition, DecaySource>();
    factory.CreateFactory<HealthRegenStatusDefinition, HealthRegenSource>();
    factory.CreateFactory<InvulnerabilityStatusDefinition, InvulnerabilitySource>();
    factory.CreateFactory<GradualSpeedupStatusDefinition, GradualSpeedupSource>();
    factory.CreateFactory<TerminalDeathDefinition, TerminalDeathSource>();
    factory.CreateFactory<CurseStatusDefinition, CurseSource>();
    factory.CreateFactory<CriticalBonusStatusDefinition, CriticalBonusSource>();
}

}  // namespace Tarnwick
