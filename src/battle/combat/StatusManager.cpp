/*
 * Decides which statuses a unit may take, strips a unit of them, and keeps the table of status
 * types. Bulk removal walks the table that registration fills, so a status of an unregistered type
 * stays on the unit.
 */
#include "battle/combat/StatusManager.h"

#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/model/Components.h"
#include "runtime/Errors.h"

namespace Tarnwick {

// A refused status is dropped silently. AddStatus does not pass through here, so a component added
// directly reaches an unstoppable target as well.
bool StatusManager::Accepts(Entity target, const Ref<IStatusSource>& status) const {
    if (!status || !target.Exists()) return false;
    if (!target.Has<UnstoppableComponent>()) return true;
    return As<InvulnerabilitySource>(status) || As<GradualSpeedupSource>(status);
}

void StatusManager::AddStatusBySource(Entity target, const Ref<IStatusSource>& status) const {
    if (Accepts(target, status)) status->AddSelfToEntity(target);
}

void StatusManager::AddStatusBySource(Entity target, const Ref<IStatusSource>& status, Entity source) const {
    if (Accepts(target, status)) status->AddSelfToEntity(target, source);
}

void StatusManager::RemoveAllStatuses(Entity entity) const {
    for (const auto& [type, list] : statusTypes) {
        if (!list->Contains(entity)) continue;
        // The dying unit may be reached from within a pass over one of its statuses.
        list->IsDelayingChanges() ? list->LateRemove(entity) : list->Remove(entity);
    }
}

void StatusManager::AddStatusType(const TypeKey& type, IComponentList& list) {
    // Types are told apart by the address of their key. The table holds bare pointers, so key and
    // list must outlive it.
    for (const auto& [known, _] : statusTypes) {
        // The throw also stops RegisterStatusComponent before it adds a second run action, which
        // would count the type's time down twice a frame.
        if (known == &type) throw ArgumentException("The status " + type.Name() + " is registered already.");
    }
    statusTypes.emplace_back(&type, &list);
}

// The order matters: Run counts the types down in it, and RemoveAllStatuses strips them in it.
void StatusSystem::RegisterStandardStatuses() {
    RegisterStatusComponent<StunComponent>();
    RegisterStatusComponent<SlowComponent>();
    RegisterStatusComponent<OverhealComponent>();
    RegisterStatusComponent<ShieldComponent>();
    RegisterStatusComponent<PoisonComponent>();
    RegisterStatusComponent<DecayComponent>();
    RegisterStatusComponent<GradualSpeedupComponent>();
    RegisterStatusComponent<InvulnerabilityStatusComponent>();
    RegisterStatusComponent<TerminalDeathComponent>();
    RegisterStatusComponent<ChainComponent>();
    RegisterStatusComponent<ChainLightningComponent>();
    RegisterStatusComponent<ChainLightningExclusionComponent>();
    RegisterStatusComponent<CurseComponent>();
    RegisterStatusComponent<CriticalBonusStatusComponent>();
}

}  // namespace Tarnwick
