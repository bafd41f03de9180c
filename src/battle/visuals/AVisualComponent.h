// The root of an entity's pooled object, and the entity's one door to what is seen and heard of it. It is stored on the
// entity as a component. Every part is optional: an operation whose part is missing does nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/factories/GamePoolManager.h"
#include "battle/model/Placement.h"
#include "battle/visuals/IAnimatedVisual.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "ecs/Entity.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

class AVisualComponent : public ManagedPoolable {
public:
    static void Describe(TypeBuilder<AVisualComponent> type);

    /// Binds and places the visual. The orientation is a forward direction, or else Euler angles.
    void SetEntity(Quorvel::Entity entity, const Placement& placement, bool isOrientationForwardDirection = false);

    /// None for a key that the visual has no effect for.
    Ref<IVFXPlayer> GetEffect(std::string_view key);
    bool TryGetEffect(std::string_view key, Ref<IVFXPlayer>& effect);
    /// Copies the shared effect under the key beneath the visual now, stopped, ahead of its first use. It sleeps while
    /// the visual is put away, as one copied in a fight does, so that a spawn does not switch it on, and wakes when it
    /// is first asked for. One that a whole crowd may be asked for in one frame is kept beside the visual's own parts,
    /// where such a frame finds it without a look into the map or the copies.
    void PrepareEffect(std::string_view key, bool forCrowd);
    /// Whether an effect object stands under the key, with a player or without one.
    bool HasEffectEntry(std::string_view key);
    /// Stops the effect under the key. A shared effect that was never copied under the visual never played, and is
    /// not copied just to be stopped. False for a key that the visual has no effect for.
    bool StopEffect(std::string_view key);

    /// Raises a sound event, such as "Hit" or "Death".
    void PlaySfx(std::string_view key);
    /// Where its sound events are looked up; may be none.
    SfxHub* Sfx() const;
    /// The attack sound.
    virtual void PlaySound();
    virtual void TriggerVisualHitReaction() {}
    void TriggerSpawnEffect();

    const Ref<SceneObject>& AttackHitbox() const { return attackHitbox; }
    bool HasAttackHitbox() const { return static_cast<bool>(attackHitbox); }
    bool HasHealbox() const { return static_cast<bool>(HealBox); }
    bool SuppressesDeathEffect() const { return suppressDeathEffect; }

    /// Keeps its value after the entity is gone, until the next SetEntity.
    Quorvel::Entity Entity;

    // Found when the object is created.
    Ref<IAnimatedVisual> Animated;
    Ref<Transform> MyTransform;
    Ref<CharacterMover> CharController;
    Ref<NavigationAgent> NavAgent;
    Ref<PhysicsBody> Rigidbody;
    Ref<HurtBoxVisual> HurtBox;
    /// A boss's own death, if the unit is one: every death asks.
    Ref<BossDeath> Boss;
    /// The unit is moved through its body or mover, not its transform.
    bool HasPhysics = false;
    /// The agent's radius as authored; 0 without one.
    float BodyRadius = 0;

    // From the template.
    bool SlowTurning = false;
    bool TurnOffDamagePopup = false;
    bool TurnOffHealPopup = false;
    Ref<SceneObject> HealBox;
    Ref<SceneObject> SummoningPortal;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    /// Shown again, its copied effects stay stopped until they are started: the particles among them play when they
    /// are switched on. Those that sleep are left as they are, and woken only when asked for.
    void OnSpawn() override;
    /// Put away, the effects that it copied go to sleep with it, so that the next spawn switches on only the figure;
    /// one that left its holder to play in the world plays on, and goes home at the next spawn.
    void OnDespawn() override;
    virtual void OnAwake() {}
    /// It has just been given an entity, and stands in its place.
    virtual void OnBound() {}

private:
    /// A shared effect copied under the visual, under a holder of its own. The holder is switched off while the visual
    /// is put away, and back on, with the effect stopped, when the effect is next asked for.
    struct CopiedEffect {
        Ref<IVFXPlayer> Player;
        Ref<SceneObject> Holder;
        /// The player's own, kept from the copy: put away, a crowd's bodies each look at every copy they hold.
        Ref<Transform> PlayerTransform;
        /// Stopped beneath its sleeping holder: the next spawn need not touch it.
        bool Asleep = false;
    };

    Ref<IVFXPlayer> FindEffect(std::string_view key);
    void Wake(const Ref<IVFXPlayer>& effect);
    void Wake(CopiedEffect& copied);
    Ref<IVFXPlayer> CopySharedEffect(std::string_view key);
    void CollectEffects();

    Ref<SfxHub> sfxHub;
    Ref<ATrigger> sfxTrigger;
    Ref<SceneObject> attackHitbox;
    bool suppressDeathEffect = false;
    /// A template whose children are effects, each named after its key. One is copied under the visual when it is
    /// first asked for, so a crowd carries only the effects that it has needed.
    Ref<SceneObject> sharedEffects;
    float sharedEffectScale = 1;

    OrderedMap<std::string, Ref<IVFXPlayer>> effects;
    std::vector<CopiedEffect> copiedEffects;
    /// The effect copied ahead for a crowd, its key and its place among the copies: a crowd asked for it in one frame
    /// finds it here, beside the visual's own parts, without a look into the map or the copies.
    Ref<IVFXPlayer> crowdEffect;
    std::string crowdEffectKey;
    size_t crowdEffectCopy = 0;
    bool initialized = false;
};

}  // namespace Tarnwick
