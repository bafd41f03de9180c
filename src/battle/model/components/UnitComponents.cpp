/*
 * Gives unit components their starting state and the rules for merging a second one into a first.
 * Damage, regeneration and spawners add up, while the latest damage source replaces the one
 * before.
 */
#include "battle/model/components/UnitComponents.h"

#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

UnitSpecialActionComponent::UnitSpecialActionComponent(const Ref<IUnitSpecialAction>& specialAction)
    : actionLogic(specialAction), data(specialAction->InitEntityData()) {}

void DamageSufferedComponent::Combine(const DamageSufferedComponent& addition) {
    // Saturates, so that huge hits in one frame stop at the integer's limit instead of wrapping
    // round.
    damageSuffered = Numeric::SaturatingAdd(damageSuffered, addition.damageSuffered);
    lastDamageSource = addition.lastDamageSource;
    isCritical |= addition.isCritical;
}

void HealthRegenerationComponent::Combine(const HealthRegenerationComponent& addition) {
    for (const auto& [source, added] : addition.Regenerations) {
        // A source already present gains only the share, 0.02 and 0.03 making 0.05, and keeps its
        // own Duration and Expires.
        if (!Regenerations.TryAdd(source, added)) Regenerations[source].SharePerTick += added.SharePerTick;
    }
    RegenResiduum += addition.RegenResiduum;
}

ResurrectionComponent::ResurrectionComponent(float duration, float reviveAnimationDuration)
    : duration(duration),
      lastDuration(Numeric::ToInt(duration + 1.0)),
      reviveAnimationDuration(reviveAnimationDuration) {}

MinionSpawnerComponent::MinionSpawnerComponent(const Ref<MinionSpawnerDefinition>& definition)
    : spawnerData{{definition->SpawnOnStart ? 0 : definition->CoolDown, definition}} {}

void MinionSpawnerComponent::Combine(const MinionSpawnerComponent& addition) {
    spawnerData.insert(spawnerData.end(), addition.spawnerData.begin(), addition.spawnerData.end());
}

}  // namespace Tarnwick
