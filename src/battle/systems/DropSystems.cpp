/*
 * Looks after drops from the ground to the start of their flight to the hero, and after the
 * effects around them. DropDelaySystem and DropCollectingSystem both swap a LyingDropComponent for
 * a CollectingDropComponent, which DropSyphoningSystem then flies home, and both set
 * IsChangeInCollectables on the shared targeting matrix. The remaining systems respawn drops that
 * were kept back, advance thrown loot, and play the transfer of drops from a carrier to a
 * destination.
 */
#include "battle/systems/DropSystems.h"

#include "battle/behaviours/LootsplosionLogic.h"
#include "battle/behaviours/UnitTools.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/visuals/DropTransferAnimation.h"
#include "battle/world/Targeting.h"

namespace Tarnwick {

using namespace UnitTools;

bool DropRules::CanCollectDrop(const IBattleConfiguration& configuration, const ProgressionStateComponent& progression,
                               DropType type, int64_t optionalId, int32_t amount) {
    if (type != DropType::ObjectiveDrop) return true;
    const int32_t* capacity = configuration.ObjectiveDropsCarryCapacity.Find(optionalId);
    if (!capacity) return true;
    // A drop is taken whole or not at all. With a capacity of 5 and 3 held, an amount of 2 fits
    // and an amount of 3 does not. An id without a listed capacity has no limit.
    return *capacity >= progression.objectiveDrops.GetOr(optionalId, 0) + amount;
}

void DropDelaySystem::RunMethod(int32_t entityId, LyingDropComponent& drop) {
    // The delay is tested again after the subtraction, so a drop whose delay ends in this frame
    // goes on at once. Other kinds stay on the ground until DropCollectingSystem finds them in
    // range.
    if (drop.remainingDelay > 0) drop.remainingDelay -= DeltaTime();
    if (drop.remainingDelay > 0 || drop.dropType != DropType::ObjectiveDrop) return;
    // An objective drop goes to the hero by itself.
    const Entity entity = GetEntity(entityId);
    // Copied before the removal, since drop refers to the component that is being removed.
    AddSafely(entity, CollectingDropComponent::From(drop, PositionOf(entity)));
    entity.LateRemove<LyingDropComponent>();
    targetingMatrix.IsChangeInCollectables = true;
}

DropCollectingSystem::DropCollectingSystem(IRunContext& context, ITargeting& targeting,
                                           TargetingMatrix& targetingMatrix, IBattleConfiguration& configuration,
                                           IPlayerLookup& playerLookup)
    : ACommonEntitySystem(context),
      targeting(targeting),
      targetingMatrix(targetingMatrix),
      configuration(configuration),
      playerLookup(playerLookup),
      lyingDrops(Manager().GetListFor<LyingDropComponent>()),
      collectingDrops(Manager().GetListFor<CollectingDropComponent>()) {
    dropEntities.reserve(PICK_UP_LIMIT);
}

void DropCollectingSystem::RunMethod(int32_t entityId, ProgressionStateComponent& progression) {
    const Entity player = GetEntity(entityId);
    const auto* behaviour = player.TryGet<PlayerBehaviourComponent>();
    const auto* placement = player.TryGet<PlacementComponent>();
    if (!behaviour || !placement) return;

    targeting.GetCollectablesWithinRange(placement->position, behaviour->stats->InteractionRange, dropEntities,
                                         PICK_UP_LIMIT);
    for (const Entity drop : dropEntities) {
        // The search result is not taken on trust: an entity may be gone, may no longer be lying
        // because it is already on its way, or may still be waiting out its delay.
        if (!drop.Exists()) continue;
        const auto* lying = lyingDrops.Find(drop.id);
        if (!lying || lying->remainingDelay > 0) continue;
        // Only drops already held count here, not those in flight. With a capacity of 5 and 4
        // held, two drops of 1 both set off; the second is refused by DropSyphoningSystem when it
        // arrives.
        if (!DropRules::CanCollectDrop(configuration, progression, lying->dropType, lying->optionalId,
                                       lying->numValue)) {
            continue;
        }
        // The order matters: lying points into the list that the next line removes it from.
        collectingDrops.Add(drop, CollectingDropComponent::From(*lying, PositionOf(drop)));
        lyingDrops.Remove(drop);
        targetingMatrix.IsChangeInCollectables = true;
    }
}

void DropRecoverySystem::RunMethod(int32_t, DropRecoveryComponent& recovery) {
    for (int32_t spawned = 0; spawned < MAX_SPAWNS_PER_STEP; ++spawned) {
        if (recovery.dropsToRecover.empty() || TotalTime() < recovery.lastRecoveryTime + SPAWN_DELAY_INTERVAL) return;
        recovery.lastRecoveryTime = TotalTime();
        // Taken out of the list before the factory is called, because the factory may put the drop
        // back into the same list, which could move its entries.
        const DropRecoveryEntry entry = std::move(recovery.dropsToRecover.back());
        recovery.dropsToRecover.pop_back();
        // One that fails again is kept back again by the factory.
        entityFactory.CreateDrop(entry.drop, entry.value, entry.placement, entry.sourceEntity);
    }
}

void LootsplosionSystem::RunMethod(int32_t entityId, LootsplosionComponent& flight, Ref<AVisualComponent>& visual) {
    if (visual) LootsplosionLogic::Update(runContext, entityId, flight, *visual);
}

void DropTransferAnimationSystem::RunMethod(int32_t entityId, DropTransferAnimationComponent& transfer) {
    const Entity carrier = GetEntity(entityId);
    if (!transfer.transferLogic) {
        carrier.LateRemove<DropTransferAnimationComponent>();
        return;
    }
    const auto* placement = carrier.TryGet<PlacementComponent>();
    if (transfer.canTransfer && transfer.remainingAmount > 0 && transfer.nextTransferStartTime <= TotalTime() &&
        placement) {
        const Vector3 offset = transfer.sourceOffset;
        // The offset is relative to the carrier: y goes up, z along its facing and x to its side.
        // Facing (0, 0, 1), the cross product gives (1, 0, 0), so an offset of (0.5, 1, 0.3) is
        // added unchanged.
        Vector3 start = placement->position + Vector3::Up * offset.y + placement->orientation * offset.z;
        if (offset.x > 0) start += Vector3::Cross(Vector3::Up, placement->orientation) * offset.x;
        transfer.transferLogic->Play(transfer.dropId, start, transfer.destination);
        transfer.nextTransferStartTime = TotalTime() + transfer.delay;
        --transfer.remainingAmount;
        ++transfer.animatedAmount;
    }
    // Runs even when nothing was started in this call, so that drops already in the air keep
    // moving.
    transfer.transferLogic->Update();
    transfer.animatedAmount = transfer.transferLogic->AnimatedCount();
    // The component stays until the last drop has been started and the logic has finished, because
    // removing it earlier would end these updates in mid-flight.
    if (transfer.remainingAmount <= 0 && !transfer.transferLogic->IsRunning()) {
        carrier.LateRemove<DropTransferAnimationComponent>();
    }
}

}  // namespace Tarnwick
