// The tutorial's host. Its modules (pointer, button locking, interface layer, logic, narrative, code input) are
// components on the tutorial layer's object; FtueManager, one of the root's managers, finds them there, registers
// each under its interface in the context and brings them up. Game code reaches a module through IFtueManager, which
// it finds in the CommonLocator.
#pragma once

#include <typeindex>
#include <vector>

#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel::Ftue {

class IFtueInternalContext;
class IPointerHandler;
class IButtonsLockingModule;

/// The contract of every tutorial module. Both steps take the context and may keep it.
class IFtueModule : public virtual Object {
public:
    virtual Task<> Initialize(Ref<IFtueInternalContext> context) = 0;
    /// Runs once every module's Initialize has ended.
    virtual Task<> PostInitialize(Ref<IFtueInternalContext> context) = 0;
};

/// The modules by the interface they were registered under.
class IFtueInternalContext : public virtual Object {
public:
    /// In the order of registering.
    virtual std::vector<Ref<IFtueModule>> RegisteredModules() const = 0;
    /// Each type once; a second registration throws.
    virtual void RegisterModule(const std::type_info& type, Ref<IFtueModule> module) = 0;
    /// None when nothing is registered under the type; says nothing about it.
    virtual Ref<IFtueModule> GetModule(const std::type_info& type) const = 0;

    /// The same, with a debug line.
    template <class T>
    void RegisterModule(Ref<T> module) {
        LogRegistering(typeid(T));
        RegisterModule(typeid(T), As<IFtueModule>(module));
    }
    /// Logs an error when none is registered under T.
    template <class T>
    Ref<T> GetModule() const {
        const Ref<IFtueModule> module = GetModule(typeid(T));
        if (!module) LogMissing(typeid(T));
        return As<T>(module);
    }

private:
    static void LogRegistering(const std::type_info& type);
    static void LogMissing(const std::type_info& type);
};

class FtueInternalContext final : public IFtueInternalContext {
public:
    std::vector<Ref<IFtueModule>> RegisteredModules() const override;
    void RegisterModule(const std::type_info& type, Ref<IFtueModule> module) override;
    Ref<IFtueModule> GetModule(const std::type_info& type) const override;
    using IFtueInternalContext::GetModule;
    using IFtueInternalContext::RegisterModule;

    /// In the order of registering. The modules belong to their scene object, and keep the context themselves.
    std::vector<std::pair<std::type_index, Weak<IFtueModule>>> Modules;
};

class IFtueManager : public virtual Object {
public:
    virtual Ref<IPointerHandler> PointerModule() const = 0;
    virtual Ref<IButtonsLockingModule> ButtonsLockingModule() const = 0;
    virtual Ref<IFtueModule> GetModule(const std::type_info& type) const = 0;

    template <class T>
    Ref<T> GetModule() const {
        return As<T>(GetModule(typeid(T)));
    }
};

/// A component beside its modules. The root initialises it once; it is reachable from the second step on, and every
/// module is registered before any is initialised, so a module's Initialize may fetch the others.
class FtueManager final : public Behaviour, public IFtueManager, public IManager {
public:
    static void Describe(TypeBuilder<FtueManager> type);

    Ref<IPointerHandler> PointerModule() const override;
    Ref<IButtonsLockingModule> ButtonsLockingModule() const override;
    /// Only after Initialize has made the context; logs when none is registered.
    Ref<IFtueModule> GetModule(const std::type_info& type) const override;
    using IFtueManager::GetModule;

    Task<> Initialize() override;

    /// Empty before Initialize.
    Ref<FtueInternalContext> InternalContext;

private:
    void RegisterModules();
};

/// "Quorvel::Ftue::PointerModule" for the log lines; NameOf drops the namespaces.
std::string FullTypeName(const std::type_info& type);

}  // namespace Quorvel::Ftue
