/*
 * Runs the hero's side of a battle visual: range circles, drop effects, ambience, attack and hit
 * feedback, and the scythe attack borrowed from the scene. OnAwake builds the lookup tables that
 * PlayDropEffect reads, and InitFromStats ties the circles to the stats and dresses a staff.
 * Special particles are a snapshot, played from the last search. The pooled weapon's placement in
 * a hand and the player for healing and gold effects are independent of that component.
 */
#include "battle/visuals/PlayerVisualComponent.h"

#include "battle/model/stats/UnitStats.h"
#include "battle/visuals/Optional.h"
#include "battle/visuals/effects/MaterialSwitcher.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "battle/visuals/effects/StatusPlayers.h"
#include "battle/visuals/effects/Waves.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/physics/Bodies.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "services/audio/Triggers.h"
#include "services/vibration/Vibration.h"

namespace Tarnwick {
namespace {

constexpr float CircleResizeSeconds = 0.5f;
constexpr char HalloweenStaffTree[] = "Weapon_Staff_Halloween_Tree";

}  // namespace

void PlayerVisualComponent::PlayerAmbience::Describe(TypeBuilder<PlayerAmbience> type) {
    type.Fields(FIELD(ProgressMode), FIELD(ObjectsToShow));
}

void PlayerVisualComponent::Describe(TypeBuilder<PlayerVisualComponent> type) {
    type.Base<AHittableVisual>().Fields(FIELD(engagementCircle), FIELD(interactionCircle), FIELD(baseCircleModelSize),
                                        FIELD(attackSound), FIELD(soundThroughAnimation), FIELD(vibration),
                                        FIELD(hitSound), FIELD(handPlace), FIELD(offHandPlace), FIELD(dropEffects),
                                        FIELD(playerAmbienceList));
}

void PlayerVisualComponent::OnAwake() {
    // The base class finds the hurt box and the flash material, so it has to run as well.
    AHittableVisual::OnAwake();
    CharController = GetComponent<CharacterMover>();
    HasPhysics = true;
    TakeOverScytheAttack();
    for (const auto& effect : dropEffects) {
        for (const DropType dropType : effect->DropTypes) {
            // Both tables keep the first entry for a key. If two effects with different keys serve
            // the same drop type, each can be reached by type and key, but the type alone finds
            // the one listed first in dropEffects.
            dropTupleEffects.emplace(std::pair(dropType, effect->Key()), effect);
            dropTypeEffects.emplace(dropType, effect);
        }
    }
    IsInitialized = true;
}

void PlayerVisualComponent::TakeOverScytheAttack() {
    auto attack = FindInChildren<ScytheAttack>();
    // A scythe already under the hero is used as it is and scytheAttack stays empty. One found
    // elsewhere in the scene is noted there and moved under the hero, so that OnDestroyed knows to
    // give it back.
    if (!attack) {
        attack = FindAnywhere<ScytheAttack>();
        if (!attack) return;
        scytheAttack = attack->GetSceneObject();
        attack->GetTransform()->SetParent(MyTransform, Keep::LocalPose);
    }
    // Either way it ends at the hero's origin, turned by 90 about the Y axis and not evolved,
    // whatever state it was found in.
    attack->GetTransform()->SetLocalPosition(Vector3::Zero);
    attack->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    attack->SetEvolved(false);
}

void PlayerVisualComponent::OnDestroyed() {
    // Lets go of a borrowed scythe so that it does not go down with the hero's hierarchy. For a
    // scythe of the hero's own the reference is empty and nothing happens.
    Optional::Detach(scytheAttack);
}

void PlayerVisualComponent::InitFromStats(PlayerStats& stats) {
    stats.OnInteractionRangeChanged.Add(this, &PlayerVisualComponent::OnInteractionCircleChanged);
    stats.OnEngagementRangeChanged.Add(this, &PlayerVisualComponent::OnEngagementCircleChanged);
    // The events report later changes, so the handlers are called once by hand to bring the
    // circles to the current ranges.
    OnInteractionCircleChanged(stats.InteractionRange);
    OnEngagementCircleChanged(stats.EngagementRange);

    const auto staffEffect = GetComponent<EvolvedVFXSwitcher>();
    if (stats.Weapon != WeaponType::Staff || !staffEffect) return;
    // PrepareEvolved comes before the look is chosen, for the event look as well as for an
    // element. A staff without a weapon tree takes the branch of its element.
    staffEffect->PrepareEvolved();
    if (stats.WeaponTree && stats.WeaponTree->Name == HalloweenStaffTree) {
        staffEffect->SetEvent();
    } else {
        staffEffect->SetElement(stats.Element);
    }
}

void PlayerVisualComponent::ResizeCircle(const Ref<Transform>& circle, float range) const {
    // The scale is the range over the range shown at scale 1: with a base size of 2, a range of 5
    // tweens to scale 2.5. The base size must therefore not be zero.
    if (circle) Tweens::Scale(circle, range / baseCircleModelSize, CircleResizeSeconds).Eased(Ease::InOutCubic);
}

void PlayerVisualComponent::SetupAmbience(ProgressMode progressMode) {
    // Everything is hidden before the match is shown, so an object shared by two ambiences stays
    // visible when one of them is chosen. A mode without an entry leaves them all hidden, and of
    // two entries for one mode the first counts.
    for (const auto& ambience : playerAmbienceList) Optional::SetActive(ambience.ObjectsToShow, false);
    const auto match = std::ranges::find(playerAmbienceList, progressMode, &PlayerAmbience::ProgressMode);
    if (match != playerAmbienceList.end()) Optional::SetActive(match->ObjectsToShow, true);
}

// The key is taken by value because the coroutine may still need it after the caller's string is
// gone.
Task<> PlayerVisualComponent::SetupAttackSound(std::string sound) {
    if (attackSound && !sound.empty()) co_await attackSound->SetSound(sound);
}

void PlayerVisualComponent::SearchForSpecialParticles() {
    // The result replaces the old list, so players of a weapon that was taken away drop out of it.
    specialParticles = FindAllInChildren<SpecialActorParticlePlayer>();
}

void PlayerVisualComponent::PlayPlayerParticle() {
    for (const auto& player : specialParticles) {
        // A player may have been destroyed since the last search.
        if (player) player->PlayParticles();
    }
}

void PlayerVisualComponent::PlayDropEffect(DropType dropType, bool play, const std::string& optionalName) {
    // The lambda is generic because the two tables have different key types. A key that is not in
    // the table is passed over silently, for starting and stopping alike.
    const auto apply = [play](const auto& table, const auto& key) {
        const auto entry = table.find(key);
        if (entry != table.end()) play ? entry->second->StartAnimation() : entry->second->StopAnimation();
    };
    optionalName.empty() ? apply(dropTypeEffects, dropType)
                         : apply(dropTupleEffects, std::pair(dropType, optionalName));
}

void PlayerVisualComponent::PlaySound() {
    // With soundThroughAnimation set, this call stays silent even though attackSound is assigned.
    if (!soundThroughAnimation) Optional::Fire(attackSound);
}

void PlayerVisualComponent::TriggerVisualHitReaction() {
    // The base call makes the flash. Sound and vibration follow on each hit, with no pause between
    // hits enforced here.
    AHittableVisual::TriggerVisualHitReaction();
    Optional::Fire(hitSound);
    if (vibration) vibration->Vibrate();
}

void WeaponVisual::ResetPosition(const Ref<Transform>& parent) {
    // The weapon keeps its local scale while it changes parents, so its size in the world follows
    // the hand. Position and rotation are then zeroed, which also undoes any offset left from
    // earlier use.
    if (parent) GetTransform()->SetParent(parent, Keep::LocalPose);
    GetTransform()->SetLocalRotation(Quaternion::Identity);
    GetTransform()->SetLocalPosition(Vector3::Zero);
}

void PlayerEffectsPlayer::Describe(TypeBuilder<PlayerEffectsPlayer> type) {
    type.Base<Component>().Fields(FIELD(healing), FIELD(goldCollect));
}

void PlayerEffectsPlayer::PlayHealing() {
    if (healing) healing->StartAnimation();
}

void PlayerEffectsPlayer::PlayCollect() {
    if (goldCollect) goldCollect->StartAnimation();
}

}  // namespace Tarnwick
