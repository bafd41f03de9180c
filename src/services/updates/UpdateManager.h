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

/// Runs the actions registered with it in one kind of pass.
class IActionManager : public virtual Object {
public:
    virtual int32_t RegisterAction(std::function<void()> action) = 0;
    virtual void UnregisterAction(int32_t id) = 0;
};

/// One kind of pass, with its own register; it lives on the root beside the update manager.
class ASubManager : public Behaviour, public IActionManager {
public:
    int32_t RegisterAction(std::function<void()> action) override { return actions.Register(std::move(action)); }
    void UnregisterAction(int32_t id) override { actions.Unregister(id); }
    UpdateActions& ActionRegister() { return actions; }

protected:
    UpdateActions actions;
};

class UpdateSubManager final : public ASubManager {
public:
    static void Describe(TypeBuilder<UpdateSubManager> type);

private:
    void OnUpdate() override { actions.Call(); }
};

class LateUpdateSubManager final : public ASubManager {
public:
    static void Describe(TypeBuilder<LateUpdateSubManager> type);

private:
    void OnLateUpdate() override { actions.Call(); }
};

class FixedUpdateSubManager final : public ASubManager {
public:
    static void Describe(TypeBuilder<FixedUpdateSubManager> type);

private:
    void OnFixedUpdate() override { actions.Call(); }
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

/// Hands each kind of pass to its sub-manager. A template that names none gets them on the manager's own object.
class UpdateManager final : public Behaviour, public IUpdateManager, public IManager {
public:
    static void Describe(TypeBuilder<UpdateManager> type);

    Task<> Initialize() override;

    int32_t RegisterUpdateMethod(std::function<void()> action) override {
        return updateSubManager->RegisterAction(std::move(action));
    }
    int32_t RegisterLateUpdateMethod(std::function<void()> action) override {
        return lateUpdateSubManager->RegisterAction(std::move(action));
    }
    int32_t RegisterFixedUpdateMethod(std::function<void()> action) override {
        return fixedUpdateSubManager->RegisterAction(std::move(action));
    }
    void UnregisterUpdateMethod(int32_t id) override { updateSubManager->UnregisterAction(id); }
    void UnregisterLateUpdateMethod(int32_t id) override { lateUpdateSubManager->UnregisterAction(id); }
    void UnregisterFixedUpdateMethod(int32_t id) override { fixedUpdateSubManager->UnregisterAction(id); }

private:
    void OnCreated() override;

    Ref<UpdateSubManager> updateSubManager;
    Ref<LateUpdateSubManager> lateUpdateSubManager;
    Ref<FixedUpdateSubManager> fixedUpdateSubManager;
};

}  // namespace Quorvel
