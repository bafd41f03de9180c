// The visuals of what can be hit, apart from the hero, and the hurt box that turns contacts into hits.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/IContactResolver.h"
#include "platform/assets/Asset.h"
#include "platform/physics/Collider.h"

namespace Tarnwick {

/// Sits beside a trigger collider on or under a unit. It ignores every contact until it has a resolver.
class HurtBoxVisual final : public Component, public ITriggerListener {
public:
    void SetHitResolver(IContactResolver& resolver);
    void OnTriggerEnter(Collider& other) override;

private:
    void OnCreated() override;

    Weak<AVisualComponent> visualComponent;
    Weak<IContactResolver> hitResolver;
    int healLayer = -1;
};

/// What the visuals with a hurt box share: they flash when they are hit.
class AHittableVisual : public AVisualComponent {
public:
    static void Describe(TypeBuilder<AHittableVisual> type);

    void TriggerVisualHitReaction() override;
    /// For the hurt box, if there is one.
    void SetHitResolver(IContactResolver& resolver);

protected:
    void OnAwake() override;

private:
    /// When left out, the one on the same object.
    Ref<MaterialSwitcher> hitReactionMaterial;
};

class DestructibleVisualComponent final : public AHittableVisual {
public:
    static void Describe(TypeBuilder<DestructibleVisualComponent> type);

    void TriggerVisualHitReaction() override;

    float DeathDuration = 0;
    /// The key of the pooled effect that it ends in.
    std::string DeathVfx;

private:
    /// Seconds after a hit in which the next does not shake it.
    float hitTimingPause = 0;
    float hitTimingRandomAdd = 0;
    double readyToAnimateAt = 0;
};

/// An enemy or a minion.
class AFighterVisual : public AHittableVisual {
public:
    static void Describe(TypeBuilder<AFighterVisual> type);

    void AimLaser(bool active);

protected:
    void OnAwake() override;
    void OnSpawn() override;

private:
    Ref<SceneObject> aimingLaser;
};

class EnemyVisualComponent final : public AFighterVisual {
public:
    static void Describe(TypeBuilder<EnemyVisualComponent> type);

    void TriggerVisualHitReaction() override;

    /// None unless the enemy charges.
    Ref<ITargetingLine> TargetingLine;

private:
    void OnAwake() override;

    Ref<ATrigger> hitSound;
    /// The share of hits that stay silent.
    float soundPlayProbability = 0;
};

/// Marks the enemies that end in the large death effect.
class BossDeath final : public Component {
public:
    static void Describe(TypeBuilder<BossDeath> type);

    /// Seconds that the body lies before it goes.
    float deathDuration = 0;
};

struct SlotData {
    static void Describe(TypeBuilder<SlotData> type);

    /// Degrees from the way the owner faces.
    float Angle = 0;
    float DistanceMultiplier = 1;
};

struct SlotListData {
    static void Describe(TypeBuilder<SlotListData> type);

    std::vector<SlotData> Slots;
};

/// Where familiars stand around their owner. Entry n - 1 holds the n slots of a formation of n.
struct FamiliarFormationGuide final : Asset {
    static void Describe(TypeBuilder<FamiliarFormationGuide> type);

    std::vector<SlotListData> Formations;
};

class MinionVisualComponent final : public AFighterVisual {
public:
    static void Describe(TypeBuilder<MinionVisualComponent> type);

    /// The first minion of a circle, index 1, draws the ring for all of them.
    void MinionOwnerMoved(Vector3 ownerPosition, float distanceToOwner, int32_t minionIndex);

    Ref<FamiliarFormationGuide> CustomFormation;

private:
    Ref<TrailCircle> trailCircle;
};

}  // namespace Tarnwick
