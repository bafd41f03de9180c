// Every status goes on and comes off a unit through the manager; the status system counts their time down.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/components/StatusComponents.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class StatusManager final : public virtual IECSService {
public:
    using StatusType = std::pair<const TypeKey*, IComponentList*>;

    /// In the order they were registered.
    const std::vector<StatusType>& StatusTypes() const { return statusTypes; }

    /// An unstoppable target takes only invulnerability and speed-up. None is ignored.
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
    void RemoveAllStatuses(Entity entity) const;

private:
    friend class StatusSystem;

    /// Throws ArgumentException for a type that is registered already.
    void AddStatusType(const TypeKey& type, IComponentList& list);
    bool Accepts(Entity target, const Ref<IStatusSource>& status) const;

    std::vector<StatusType> statusTypes;
};

class StatusSystem final : public AEntitySystem, public virtual IECSService {
public:
    StatusSystem(IRunContext& context, IStatusManager& statusManager)
        : AEntitySystem(context), statusManager(statusManager) {}

    /// The fourteen that every battle has. Gear sets register their own.
    void RegisterStandardStatuses();

    /// Its list must exist. A type is registered once.
    template <std::derived_from<IStatusComponent> T>
    void RegisterStatusComponent() {
        statusManager.AddStatusType(TypeKey::Of<T>(), Manager().GetListFor<T>());
        runActions.push_back(CreateRunMethod<T>());
    }

    void Run() override {
        for (const auto& action : runActions) action();
    }

private:
    template <class T>
    std::function<void()> CreateRunMethod() {
        return [this, view = std::make_shared<QueryView<T>>(Manager())] {
            view->Run([this](int32_t entityId, T& status) {
                status.TimeLeft -= DeltaTime();
                if (status.TimeLeft <= 0) statusManager.RemoveStatus<T>(GetEntity(entityId), true);
            });
        };
    }

    IStatusManager& statusManager;
    std::vector<std::function<void()>> runActions;
};

}  // namespace Tarnwick
