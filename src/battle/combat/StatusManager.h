// Every status goes on and comes off a unit through the manager; the system counts their time down.
#pragma once

#include <functional>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/components/StatusComponents.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class StatusManager final : public virtual IECSService {
public:
    // An unstoppable target takes only invulnerability and speed-up. None is ignored.
    void AddStatusBySource(Entity target, const Ref<IStatusSource>& status) const;
    void AddStatusBySource(Entity target, const Ref<IStatusSource>& status, Entity source) const;

    template <std::derived_from<IStatusComponent> T>
    void AddStatus(Entity target, T status) const {
        target.Add(std::move(status));
    }

    /// Only a late removal runs the status's RemoveAction.
    template <std::derived_from<IStatusComponent> T>
    void RemoveStatus(Entity entity, bool lateRemove) const {
        const T* status = entity.TryGet<T>();
        if (!status) return;
        if (!lateRemove) return void(entity.Remove<T>());
        if (const auto action = status->RemoveAction) action(entity);
        entity.LateRemove<T>();
    }

    /// Runs no RemoveAction.
    void RemoveAllStatuses(Entity entity) const {
        for (const auto remove : statusTypes) remove(entity);
    }

private:
    friend class StatusSystem;

    std::vector<void (*)(Entity)> statusTypes;
};

class StatusSystem final : public AEntitySystem, public virtual IECSService {
public:
    StatusSystem(IRunContext& context, IStatusManager& statusManager)
        : AEntitySystem(context), statusManager(statusManager) {}

    /// The fourteen that every battle has. Gear sets register their own.
    void RegisterStandardStatuses();

    /// Its list must exist.
    template <std::derived_from<IStatusComponent> T>
    void RegisterStatusComponent() {
        statusManager.statusTypes.push_back([](Entity entity) { entity.TryRemove<T>(); });
        runActions.push_back([this, view = std::make_shared<QueryView<T>>(Manager())] {
            view->Run([this](int32_t entityId, T& status) {
                status.TimeLeft -= DeltaTime();
                if (status.TimeLeft <= 0) statusManager.RemoveStatus<T>(GetEntity(entityId), true);
            });
        });
    }

    void Run() override {
        for (const auto& action : runActions) action();
    }

private:
    IStatusManager& statusManager;
    std::vector<std::function<void()>> runActions;
};

}  // namespace Tarnwick
