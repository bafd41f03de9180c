// The hero's visual, and the pooled weapons that it holds.
#pragma once

#include <map>

#include "battle/visuals/UnitVisuals.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Task.h"

namespace Tarnwick {

class PlayerVisualComponent final : public AHittableVisual {
public:
    static void Describe(TypeBuilder<PlayerVisualComponent> type);

    struct PlayerAmbience {
        static void Describe(TypeBuilder<PlayerAmbience> type);

        Tarnwick::ProgressMode ProgressMode{};
        SceneObjects ObjectsToShow;
    };

    /// From now on the range circles follow the stats. A staff gets the effect of its element.
    void InitFromStats(PlayerStats& stats);
    void SetupAmbience(ProgressMode progressMode);
    /// An empty key keeps the sound there is.
    Task<> SetupAttackSound(std::string sound);

    /// Call it whenever the weapons have changed, for the particles are theirs.
    void SearchForSpecialParticles();
    void PlayPlayerParticle();
    void PlayDropEffect(DropType dropType, bool play = true, const std::string& optionalName = {});

    void PlaySound() override;
    void TriggerVisualHitReaction() override;
    void OnInteractionCircleChanged(float value) { ResizeCircle(interactionCircle, value); }
    void OnEngagementCircleChanged(float value) { ResizeCircle(engagementCircle, value); }

    /// The hero's own transform when the template has no such place.
    Ref<Transform> HandPlace() const { return handPlace ? handPlace : MyTransform; }
    Ref<Transform> OffHandPlace() const { return offHandPlace ? offHandPlace : MyTransform; }

    bool IsInitialized = false;

private:
    void OnAwake() override;
    void OnDestroyed() override;
    void TakeOverScytheAttack();
    void ResizeCircle(const Ref<Transform>& circle, float range) const;

    Ref<Transform> engagementCircle;
    Ref<Transform> interactionCircle;
    /// The range that a circle shows at scale 1.
    float baseCircleModelSize = 1;
    Ref<SfxTrigger> attackSound;
    bool soundThroughAnimation = false;
    Ref<VibrationTrigger> vibration;
    Ref<ATrigger> hitSound;
    Ref<Transform> handPlace;
    Ref<Transform> offHandPlace;
    std::vector<Ref<DropCollectingEffect>> dropEffects;
    std::vector<PlayerAmbience> playerAmbienceList;

    /// Set only when it was borrowed from the scene.
    Ref<SceneObject> scytheAttack;
    std::vector<Ref<SpecialActorParticlePlayer>> specialParticles;
    std::map<std::pair<DropType, std::string>, Ref<DropCollectingEffect>> dropTupleEffects;
    std::map<DropType, Ref<DropCollectingEffect>> dropTypeEffects;
};

class WeaponVisual final : public ManagedPoolable {
public:
    /// Puts the weapon into a hand; with none, back to the origin of the parent it has.
    void ResetPosition(const Ref<Transform>& parent = nullptr);
};

/// The hero's two effects that are not asked for by key.
class PlayerEffectsPlayer final : public Component {
public:
    static void Describe(TypeBuilder<PlayerEffectsPlayer> type);

    void PlayHealing();
    void PlayCollect();

private:
    Ref<AVFXPlayer> healing;
    Ref<AVFXPlayer> goldCollect;
};

}  // namespace Tarnwick
