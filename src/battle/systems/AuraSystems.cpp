/*
 * An aura entity follows its owner and sends out waves by a schedule held in its component as
 * times on the battle clock. Before each wave it takes over the owner's attack and attack speed,
 * and then works out one blow from the aura and the wave. A wave that is not physical strikes its
 * area at once. A physical one becomes an entity of its own, which carries the blow as components,
 * and the second system lets it follow the owner, grow and end. An aura or wave whose owner no
 * longer exists is deleted.
 */
#include "battle/systems/AuraSystems.h"

#include <cmath>

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/HitResolver.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/visuals/AnimationCurves.h"
#include "battle/visuals/AreaVisuals.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

using namespace UnitTools;

// Decides which halves a wave has and how strong they are. Statuses count towards the half they
// are meant for, so a wave that only slows enemies still counts as damaging, with a damage of 0.
AuraWaveBlow AuraWaveBlow::Of(const AuraWaveStats& wave, const DamagingComponent& aura, float attackWaveMultiplier) {
    AuraWaveBlow blow;
    const bool hasStatuses = !wave.StatusToApply.empty();
    blow.Damages = (hasStatuses && !wave.StatusTargetsFriendly) || wave.DamageMultiplier > 0 ||
                   wave.ForceMultiplier > 0 || wave.BonusDamage > 0 || wave.BonusForce > 0;
    blow.Heals = (hasStatuses && wave.StatusTargetsFriendly) || wave.HealMultiplier > 0 || wave.BonusHeal > 0;
    const auto scaled = [&](int32_t bonus, float multiplier) {
        // Rounded down twice: with a bonus of 3, a multiplier of 0.5, an aura damage of 15 and a
        // wave multiplier of 1.25, the base is 3 + 7 = 10 and the result 12.
        const int32_t base = bonus + Math::TruncateToInt(multiplier * static_cast<float>(aura.damage));
        return Math::TruncateToInt(attackWaveMultiplier * static_cast<float>(base));
    };
    blow.Damage = scaled(wave.BonusDamage, wave.DamageMultiplier);
    blow.Heal = scaled(wave.BonusHeal, wave.HealMultiplier);
    // Force is not scaled by the wave multiplier.
    blow.Force = aura.force * wave.ForceMultiplier + wave.BonusForce;
    return blow;
}

AuraSystem::AuraSystem(IRunContext& context, IHitResolver& hitResolver, IEntityFactory& entityFactory,
                       IBattleEvents& events)
    : ACommonEntitySystem(context),
      hitResolver(hitResolver),
      entityFactory(entityFactory),
      damagings(Manager().GetListFor<DamagingComponent>()),
      placements(Manager().GetListFor<PlacementComponent>()) {
    events.OnPausedProgression.Add(this, &AuraSystem::OnPause);
    events.OnUnpaused.Add(this, &AuraSystem::OnUnPause);
}

void AuraSystem::RunMethod(int32_t entityId, AuraSourceComponent& aura) {
    const Entity entity = GetEntity(entityId);
    const auto* owner = entity.TryGet<OwnerComponent>();
    if (!owner || !owner->owner.Exists()) {
        entity.MarkForDeletion();
        return;
    }
    const Entity ownerEntity = owner->owner;
    // While the owner is dying or being resurrected no wave goes out and no cycle restarts, though
    // the clock runs on.
    if (!FollowOwner(entity, aura, ownerEntity)) return;
    // Comes before the restart, so a wave that is due in the closing frame of a cycle is not lost.
    if (aura.NextWave < TotalTime()) EmitWave(entity, aura, ownerEntity);
    if (aura.CycleEnd < TotalTime()) {
        aura.WaveNumber = 0;
        aura.CycleEnd = TotalTime() + aura.AuraStats->CycleDuration;
        // Replaces the time that the last wave had planned. The new cycle counts from now, so
        // waves missed during a long absence are dropped with the old cycle.
        aura.NextWave = TotalTime() + (aura.AuraStats->WaveTimings.empty() ? 0 : aura.AuraStats->WaveTimings.front());
    }
}

bool AuraSystem::FollowOwner(Entity aura, AuraSourceComponent& source, Entity owner) {
    auto* visual = VisualOf<AuraSourceVisualComponent>(aura);
    if (owner.Has<DyingComponent>() || owner.Has<ResurrectionComponent>()) {
        // Acts only on the change, so the visual is switched off once and not every frame.
        if (!source.IsDead) {
            source.IsDead = true;
            if (visual) visual->GetSceneObject()->SetActive(false);
        }
        return false;
    }
    if (source.IsDead) {
        source.IsDead = false;
        if (visual) {
            visual->GetSceneObject()->SetActive(true);
            visual->Pause(false);
        }
    }
    auto* placement = placements.Find(aura.id);
    const auto* ownerPlacement = placements.Find(owner.id);
    // An aura that cannot be placed still sends its waves.
    if (!placement || !ownerPlacement) return true;
    const bool keepRotation = source.AuraStats->KeepOwnerRotation;
    placement->position = ownerPlacement->position;
    if (keepRotation) placement->orientation = ownerPlacement->orientation;
    if (auto* anyVisual = VisualOf(aura)) {
        Transform& transform = *anyVisual->GetTransform();
        transform.SetPosition(placement->position);
        if (keepRotation && placement->orientation.LengthSquared() > 0) transform.SetForward(placement->orientation);
        if (!anyVisual->GetSceneObject()->IsActiveSelf()) anyVisual->GetSceneObject()->SetActive(true);
    }
    return true;
}

void AuraSystem::EmitWave(Entity aura, AuraSourceComponent& source, Entity owner) {
    AuraStats& stats = *source.AuraStats;
    if (auto* visual = VisualOf<AuraSourceVisualComponent>(aura)) visual->SetRange(stats.VisualRange);
    // First of all, since both the time of the next wave and the strength of this one depend on
    // it.
    UpdateAttack(aura, stats, owner);

    const int32_t wave = source.WaveNumber++;
    const auto count = static_cast<int32_t>(stats.WaveTimings.size());
    if (count > 0) {
        // The gap to the next timing. With timings of 0.5 and 1.5 in a cycle of 4, the first gap
        // is 1, and the second is -1, which wraps to 3. A lone timing has a gap of 0 and waits a
        // full cycle.
        const float delta = stats.WaveTimings[(wave + 1) % count] - stats.WaveTimings[wave % count];
        // Added to the planned time and not to the present one, so the length of a frame does not
        // shift the schedule.
        source.NextWave += delta < 0 || count == 1 ? delta + stats.CycleDuration : delta;
    } else {
        source.NextWave += stats.CycleDuration;
    }
    // The schedule has moved on by now, so an aura without wave stats keeps its time.
    if (stats.WaveVisuals.empty()) return;
    // The list repeats on its own length, which need not match the number of timings.
    const Ref<AuraWaveStats> waveStats = stats.WaveVisuals[wave % stats.WaveVisuals.size()];
    if (waveStats->PhysicsBased) {
        Fire(aura, waveStats, stats.RangeMultiplier, stats.AttackWaveMultiplier, stats.KeepOwnerRotation);
    } else {
        CreateVirtualWave(aura, *waveStats, stats.RangeMultiplier, stats.AttackWaveMultiplier, owner);
    }
}

// Knows two kinds of owner, the hero and minions; for others the aura keeps the values it has.
void AuraSystem::UpdateAttack(Entity aura, AuraStats& stats, Entity owner) {
    const AUnitStats* ownerStats = nullptr;
    int32_t attack = 0;
    if (const auto* player = owner.TryGet<PlayerBehaviourComponent>()) {
        ownerStats = player->stats.Get();
        attack = player->stats->Attack;
    } else if (const auto* minion = owner.TryGet<MinionBehaviourComponent>()) {
        ownerStats = minion->stats.Get();
        attack = minion->stats->Attack;
    }
    if (!ownerStats) return;
    if (auto* damaging = damagings.Find(aura.id)) damaging->damage = attack;
    // The last speed is kept in the stats, and a value of 0 means none has been seen yet: the
    // first call only records it. After that, going from 1 to 2 cuts a cycle of 4 to 2.
    const float before = stats.OwnerAttackSpeed;
    const float now = ownerStats->AttackSpeed;
    stats.OwnerAttackSpeed = now;
    // A faster owner shortens the cycle.
    if (before != 0 && now != 0 && std::abs(before - now) > 0.01f) stats.CycleDuration *= before / now;
}

// Strikes at the wave's full range at once, without an entity or growth. A wave may both damage
// and heal, and its statuses go only with the side they are meant for.
void AuraSystem::CreateVirtualWave(Entity aura, const AuraWaveStats& wave, float rangeMultiplier,
                                   float attackWaveMultiplier, Entity owner) {
    const auto* damaging = damagings.Find(aura.id);
    const AuraWaveBlow blow = AuraWaveBlow::Of(wave, damaging ? *damaging : DamagingComponent{}, attackWaveMultiplier);
    const float range = wave.RangeTo * rangeMultiplier;
    if (blow.Damages) {
        DamagingComponent hit{blow.Damage, blow.Force, wave.Element,
                              wave.StatusTargetsFriendly ? noStatuses : wave.StatusToApply};
        hitResolver.HitArea(aura, range, hit, TargetSide::OwnersEnemy);
    }
    // The owner does not heal itself.
    if (blow.Heals) {
        hitResolver.HealArea(aura, range, blow.Heal, wave.StatusTargetsFriendly ? wave.StatusToApply : noStatuses,
                             owner);
    }
}

Task<> AuraSystem::Fire(Entity aura, Ref<AuraWaveStats> wave, float rangeMultiplier, float attackWaveMultiplier,
                        bool keepOwnerRotation) {
    // What the wave needs of the aura is read before the wait, for the aura may be gone after it.
    const auto* placement = placements.Find(aura.id);
    if (!placement) co_return;
    const PlacementComponent origin{placement->position, Vector3::Forward};
    const auto* side = aura.TryGet<SideComponent>();
    const int32_t auraSide = side ? side->side : 0;
    // Can be read without a check because the run has just made sure of the owner, and nothing has
    // waited since.
    const Entity owner = aura.Get<OwnerComponent>().owner;
    const auto* damaging = damagings.Find(aura.id);
    // The strength is fixed at launch; changes to the aura during the wait do not reach this wave.
    const AuraWaveBlow blow = AuraWaveBlow::Of(*wave, damaging ? *damaging : DamagingComponent{}, attackWaveMultiplier);

    const Entity entity = co_await entityFactory.CreateCustomVisualEntity(origin, wave->WaveVisual);
    if (!entity.Exists()) co_return;
    AddSafely(entity, SideComponent{auraSide});
    AddSafely(entity, OwnerComponent{owner});
    // The remaining time starts at exactly the full duration, by which the wave system knows a
    // wave's first frame.
    AddSafely(entity, AuraWaveComponent{wave, wave->WaveDuration, rangeMultiplier, keepOwnerRotation});
    if (blow.Damages) {
        AddSafely(entity, DamagingComponent{blow.Damage, blow.Force, wave->Element,
                                            wave->StatusTargetsFriendly ? noStatuses : wave->StatusToApply});
    }
    if (blow.Heals) AddSafely(entity, HealingSourceComponent{blow.Heal});
    // The owner may have gone during the wait, so it is checked again.
    if (auto* player = owner.Exists() ? VisualOf<PlayerVisualComponent>(owner) : nullptr) player->PlayPlayerParticle();
}

// Goes by the auras, so visuals of other entities are left alone.
void AuraSystem::SetVisualsPaused(bool paused) {
    auto& visuals = Manager().GetListFor<AVisualComponent>();
    const auto& auras = Manager().GetListFor<AuraSourceComponent>();
    for (const int32_t id : auras.EntityIds()) {
        const auto* visual = visuals.Find(id);
        if (auto* aura = visual ? dynamic_cast<AuraSourceVisualComponent*>(visual->Get()) : nullptr) {
            aura->Pause(paused);
        }
    }
}

void AuraWaveSystem::RunMethod(int32_t entityId, AuraWaveComponent& wave, PlacementComponent& placement) {
    const Entity entity = GetEntity(entityId);
    const auto* owner = entity.TryGet<OwnerComponent>();
    // The clean-up returns the visual to its pool; doing it here too would hand one object to two entities.
    if (!owner || !owner->owner.Exists()) {
        entity.MarkForDeletion();
        return;
    }
    auto* visual = VisualOf(entity);
    // True only before time has been taken off, so the effect plays once, provided that the frame
    // is longer than the tolerance.
    if (visual && std::abs(wave.Duration - wave.AuraWaveStats->WaveDuration) < 1e-4f) visual->PlaySfx("Attack");
    wave.Duration -= DeltaTime();
    // The time is taken off first, so a wave never shows a scale beyond its end.
    if (wave.Duration <= 0) {
        entity.MarkForDeletion();
        return;
    }
    if (const auto* ownerPlacement = owner->owner.TryGet<PlacementComponent>()) {
        placement.position = ownerPlacement->position;
        if (wave.KeepOwnerRotation) placement.orientation = ownerPlacement->orientation;
    }
    if (!visual) return;
    Transform& transform = *visual->GetTransform();
    transform.SetPosition(placement.position);
    if (wave.KeepOwnerRotation && placement.orientation.LengthSquared() > 0)
        transform.SetForward(placement.orientation);
    SetScale(*visual, wave);
}

// Goes from the starting to the final range over the wave's life. With ranges of 1 and 5, a
// multiplier of 2 and a quarter of the time left, the scale is 2 + (10 - 2) * 0.75 = 8.
void AuraWaveSystem::SetScale(AVisualComponent& visual, const AuraWaveComponent& wave) {
    const AuraWaveStats& stats = *wave.AuraWaveStats;
    // A wave without a duration counts as finished, which also avoids a division by zero.
    const float remaining = stats.WaveDuration > 0 ? wave.Duration / stats.WaveDuration : 0;
    const float from = stats.RangeFrom * wave.RangeMultiplier;
    const float to = stats.RangeTo * wave.RangeMultiplier;
    float share = 1 - remaining;
    if (const auto curves = visual.GetSceneObject()->GetComponent<ProjectileAnimationCurves>()) {
        // A curve replaces the even growth, but the clamp keeps the size between the two ranges.
        share = Math::Clamp01(curves->SizeOverLifetime.Evaluate(1 - remaining));
        curves->ApplyOpacity(1 - remaining);
    }
    visual.GetTransform()->SetLocalScale(Vector3::One * (from + (to - from) * share));
}

}  // namespace Tarnwick
