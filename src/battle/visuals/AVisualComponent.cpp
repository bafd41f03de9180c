/*
 * Ties a pooled figure to an entity and hands out its effects by key. A key is looked for first in
 * the place kept for a crowd's effect, then in the map of effects, and last in the shared
 * template, from which a copy is made under the visual. The map takes in the visual's own children
 * before anything is copied, so an effect of its own wins over a shared one with the same key.
 * Copies are added at the end of their list and not removed, which keeps a stored index valid.
 * OnDespawn switches their holders off, and a later request wakes the one it needs.
 */
#include "battle/visuals/AVisualComponent.h"

#include "battle/visuals/Optional.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/visuals/sound/BattleSound.h"
#include "framework/logging/Log.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Bodies.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AVisualComponent::Describe(TypeBuilder<AVisualComponent> type) {
    type.Base<ManagedPoolable>().Fields(FIELD(SlowTurning), FIELD(TurnOffDamagePopup), FIELD(TurnOffHealPopup),
                                        FIELD(HealBox), FIELD(SummoningPortal), FIELD(sfxHub), FIELD(sfxTrigger),
                                        FIELD(attackHitbox), FIELD(suppressDeathEffect), FIELD(sharedEffects),
                                        FIELD(sharedEffectScale));
}

void AVisualComponent::OnCreated() {
    Animated = GetComponent<IAnimatedVisual>();
    MyTransform = GetTransform();
    CharController = FindInChildren<CharacterMover>();
    NavAgent = FindInChildren<NavigationAgent>();
    Rigidbody = GetComponent<PhysicsBody>();
    Boss = GetComponent<BossDeath>();
    if (NavAgent) BodyRadius = NavAgent->Radius;
    // A hub set by the template wins over one found on the object.
    if (!sfxHub) sfxHub = GetComponent<SfxHub>();
    // Last, so that a subclass's hook finds the parts above already looked up.
    OnAwake();
}

void AVisualComponent::OnEnabled() {
    // A figure put away while paused would otherwise come back with its animation still halted.
    if (Animated) Animated->UnpauseAnimation();
}

void AVisualComponent::SetEntity(Quorvel::Entity entity, const Placement& placement,
                                 bool isOrientationForwardDirection) {
    Entity = entity;
    Quaternion rotation;
    // A near-zero orientation gives no direction to look along, so the rotation keeps its default
    // value. It is still applied, and replaces the one left from the object's previous use.
    if (!placement.orientation.IsNearZero()) {
        rotation = isOrientationForwardDirection ? Quaternion::LookRotation(placement.orientation)
                                                 : Quaternion::Euler(placement.orientation);
    }
    GetTransform()->SetPositionAndRotation(placement.position, rotation);
    OnBound();
}

Ref<IVFXPlayer> AVisualComponent::GetEffect(std::string_view key) {
    if (!key.empty()) return FindEffect(key);
    Log::Error("Effect key can't be empty");
    return nullptr;
}

bool AVisualComponent::TryGetEffect(std::string_view key, Ref<IVFXPlayer>& effect) {
    if (key.empty()) Log::Error("Effect key can't be empty on " + GetName());
    // The caller's reference is overwritten even on failure, so whatever it held before is gone
    // when this returns false.
    effect = key.empty() ? nullptr : FindEffect(key);
    return static_cast<bool>(effect);
}

void AVisualComponent::PrepareEffect(std::string_view key, bool forCrowd) {
    if (key.empty()) return;
    if (!std::exchange(initialized, true)) CollectEffects();
    // An entry without a player ends it here too, so no key is copied twice, and an effect of the
    // visual's own does not become the crowd's.
    if (effects.Find(key)) return;
    const auto copy = CopySharedEffect(key);
    if (!copy) return;
    copy->StopAnimation();
    if (forCrowd && !crowdEffect) {
        crowdEffect = copy;
        crowdEffectKey = key;
        // CopySharedEffect has just appended this copy, so it is the last one: with two copies
        // before it, the size is 3 and the index 2.
        crowdEffectCopy = copiedEffects.size() - 1;
    }
}

void AVisualComponent::OnSpawn() {
    ManagedPoolable::OnSpawn();
    // One that left its holder to play in the world goes home.
    for (const auto& copied : copiedEffects) {
        if (!copied.Asleep && copied.Player) copied.Player->StopAnimation();
    }
}

void AVisualComponent::OnDespawn() {
    ManagedPoolable::OnDespawn();
    // Switched off with the figure already, each only keeps its own switch off for the next spawn.
    for (auto& copied : copiedEffects) {
        if (!copied.Holder || !copied.Player) continue;
        copied.Holder->SetActive(false);
        const auto& player = copied.PlayerTransform;
        // A player that is not directly under its holder is still out in the world. It stays
        // unmarked, which is how OnSpawn knows to stop it.
        copied.Asleep = player && player->GetParent() == copied.Holder->GetTransform();
    }
}

void AVisualComponent::Wake(const Ref<IVFXPlayer>& effect) {
    // The visual's own effects are not among the copies, so for them the search ends without doing
    // anything.
    for (auto& copied : copiedEffects) {
        if (copied.Player == effect) return Wake(copied);
    }
}

void AVisualComponent::Wake(CopiedEffect& copied) {
    if (!copied.Holder || copied.Holder->IsActiveSelf()) return;
    copied.Holder->SetActive(true);
    copied.Asleep = false;
    // Its particles play when switched on; it was stopped when it went to sleep.
    copied.Player->StopAnimation();
}

bool AVisualComponent::HasEffectEntry(std::string_view key) {
    if (key.empty()) return false;
    // Called for the entry it may leave in the map: a copied effect without a player gives null
    // here, yet its key is recorded. The call can also copy or wake the effect.
    FindEffect(key);
    return effects.Find(key) != nullptr;
}

bool AVisualComponent::StopEffect(std::string_view key) {
    if (key.empty()) {
        Log::Error("Effect key can't be empty");
        return false;
    }
    if (!std::exchange(initialized, true)) CollectEffects();
    // The map is read directly, since FindEffect would wake a sleeping copy or make a new one.
    if (const auto* known = effects.Find(key)) {
        if (*known) (*known)->StopAnimation();
        return static_cast<bool>(*known);
    }
    const auto original = sharedEffects ? sharedEffects->GetTransform()->Find(key) : nullptr;
    return original && original->GetComponent<IVFXPlayer>();
}

Ref<IVFXPlayer> AVisualComponent::FindEffect(std::string_view key) {
    if (crowdEffect && key == crowdEffectKey) {
        Wake(copiedEffects[crowdEffectCopy]);
        return crowdEffect;
    }
    if (!std::exchange(initialized, true)) CollectEffects();
    if (const auto* known = effects.Find(key)) {
        if (*known) Wake(*known);
        return *known;
    }
    return CopySharedEffect(key);
}

Ref<IVFXPlayer> AVisualComponent::CopySharedEffect(std::string_view key) {
    const auto original = sharedEffects ? sharedEffects->GetTransform()->Find(key) : nullptr;
    if (!original) return nullptr;
    // Under a holder, because some effects set their own scale.
    const auto holder = SceneObject::Create(std::string(key), GetTransform());
    Optional::SetScale(holder, sharedEffectScale);
    const auto copied = Instantiate(original, holder->GetTransform());
    // Its player starts and stops it. Switched on with the figure, or woken, it is stopped at once: its particles need
    // not start first.
    for (const auto& emitter : copied->GetSceneObject()->FindAllInChildren<ParticleEmitter>(Inactive::Include)) {
        emitter->PlayOnEnable = false;
    }
    const auto copy = copied->GetComponent<IVFXPlayer>();
    const auto player = As<Component>(copy);
    copiedEffects.push_back({copy, holder, player ? Ref<Transform>(player->GetTransform()) : nullptr});
    // Stored even when the copy has no player: later lookups then stop at the null entry instead
    // of copying again.
    return effects[key] = copy;
}

void AVisualComponent::CollectEffects() {
    for (const auto& player : FindAllInChildren<IVFXPlayer>(Inactive::Include)) {
        const std::string key = player->Key().empty() ? "Unknown" : player->Key();
        if (key == "Unknown") {
            const auto behaviour = As<Component>(player);
            Log::Warning("Unknown key for the player " + (behaviour ? behaviour->GetName() : std::string()));
        }
        // The first player found under a key keeps it. Players without a key share "Unknown", so
        // just one of them can be reached.
        effects.TryAdd(key, player);
    }
}

void AVisualComponent::PlaySfx(std::string_view key) {
    if (sfxHub) sfxHub->Trigger(key);
}

SfxHub* AVisualComponent::Sfx() const {
    return sfxHub.Get();
}

void AVisualComponent::PlaySound() {
    Optional::Fire(sfxTrigger);
}

void AVisualComponent::TriggerSpawnEffect() {
    // Switched off first, because switching on an object that is already on changes nothing, and
    // the portal would not start again.
    Optional::SetActive(SummoningPortal, false);
    Optional::SetActive(SummoningPortal, true);
}

}  // namespace Tarnwick
