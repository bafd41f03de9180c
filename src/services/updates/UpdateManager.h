// Runs the actions of plain objects in the frame's update, late update or fixed step. It is one of the root's managers.
#pragma once

#include <functional>
#include <memory>
#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

/// Actions by id. Freed ids are used again, the last freed first. An action may register and unregister during a pass.
class UpdateActions {
public:
    UpdateActions();

    int32_t Register(std::function<void()> action);
    /// Throws for an id that was never handed out.
    void Unregister(int32_t id);
    /// In the order of the ids. An error ends the pass.
    void Call();

private:
    /// Shared, so that an action outlives its own call.
    std::vector<std::shared_ptr<std::function<void()>>> actions;
    std::vector<int32_t> freeIds;
};

/// Each kind of pass has its own ids.
class IUpdateManager : public virtual Object {
public:
    virtual int32_t RegisterUpdateMethod(std::function<void()> action) = 0;
    virtual int32_t RegisterLateUpdateMethod(std::function<void()> action) = 0;
    virtual int32_t RegisterFixedUpdateMethod(std::function<void()> action) = 0;
    virtual void UnregisterUpdateMethod(int32_t id) = 0;
    virtual void UnregisterLateUpdateMethod(int32_t id) = 0;
    virtual void UnregisterFixedUpdateMethod(int32_t id) = 0;
};

class UpdateManager final : public Behaviour, public IUpdateManager, public IManager {
public:
    static void Describe(TypeBuilder<UpdateManager> type);

    Task<> Initialize() override;

    int32_t RegisterUpdateMethod(std::function<void()> action) override { return updates.Register(std::move(action)); }
    int32_t RegisterLateUpdateMethod(std::function<void()> action) override {
        return lateUpdates.Register(std::move(action));
    }
    int32_t RegisterFixedUpdateMethod(std::function<void()> action) override {
        return fixedUpdates.Register(std::move(action));
    }
    void UnregisterUpdateMethod(int32_t id) override { updates.Unregister(id); }
    void UnregisterLateUpdateMethod(int32_t id) override { lateUpdates.Unregister(id); }
    void UnregisterFixedUpdateMethod(int32_t id) override { fixedUpdates.Unregister(id); }

private:
    void OnUpdate() override { updates.Call(); }
    void OnLateUpdate() override { lateUpdates.Call(); }
    void OnFixedUpdate() override { fixedUpdates.Call(); }

    UpdateActions updates;
    UpdateActions lateUpdates;
    UpdateActions fixedUpdates;
};

}  // namespace Quorvel
