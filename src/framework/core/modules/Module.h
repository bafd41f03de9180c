// A module packages one feature: an address for its configuration, hooks for the application's phases, and loaders,
// which are further steps run after its own hooks. The application owns its modules, and a module its loaders.
//
//     context.RegisterModule<DiagnosticsModule>([] { return Make<DiagnosticsModule>("v1")->Load<RuntimeLoader>(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/InstanceProvider.h"
#include "framework/core/modules/Setup.h"

namespace Quorvel {

class ApplicationContext;

class ISuspendable : public virtual Object {
public:
    virtual void OnSuspend() {}
    virtual void OnResume() {}
};

class IModule : public virtual ISuspendable, public virtual ISingleton, public virtual IDisposable {
public:
    /// Empty for a module that has no setup.
    std::string Key() const { return Setup() ? Setup()->Key() : std::string(); }
    virtual Ref<ISetup> Setup() const = 0;
    virtual void SetSetup(Ref<ISetup> setup) = 0;
    virtual void Configure(Ref<ISetup> setup) { SetSetup(std::move(setup)); }

    virtual void Prepare(ApplicationContext&) {}
    virtual void Prepared() {}
    virtual Task<> InitializeAsync() { return CompletedTask(); }
};

class ILoader : public virtual ISingleton, public virtual IDisposable {
public:
    std::string Key() const { return Setup()->Key(); }
    virtual Ref<ISetup> Setup() const = 0;
    virtual void SetSetup(Ref<ISetup> setup) = 0;
    virtual void Prepare(ApplicationContext& context) = 0;
    virtual Task<> InitializeAsync() = 0;
};

/// All of Module<T> that does not depend on T.
class ModuleBase : public virtual IModule {
public:
    Ref<ISetup> Setup() const final { return setup; }
    void SetSetup(Ref<ISetup> value) final { setup = std::move(value); }
    /// A ModuleSetup with no stage takes over the module's present address. Loaders keep the setup they have.
    void Configure(Ref<ISetup> replacement) final;
    const std::vector<Ref<ILoader>>& Loaders() const { return loaders; }

    void Prepare(ApplicationContext& context) final;
    void Prepared() final;
    /// Failures are logged: the task never fails.
    Task<> InitializeAsync() final;
    void OnSuspend() final;
    void OnResume() final;
    /// Only the first call does anything, and it never throws.
    void Dispose() final;

protected:
    ModuleBase() = default;
    explicit ModuleBase(ModuleStage address);
    explicit ModuleBase(Ref<ISetup> setup) : setup(std::move(setup)) {}

    virtual void OnPrepare(ApplicationContext&) {}
    virtual Task<> OnInitializeAsync() { return CompletedTask(); }
    virtual void OnSuspended() {}
    virtual void OnResumed() {}
    virtual void OnDispose() {}

    void AddLoader(const std::function<Ref<ILoader>()>& creator);

private:
    std::string Label() const { return "Module<" + Key() + ">"; }

    Ref<ISetup> setup;
    std::vector<Ref<ILoader>> loaders;
    bool disposed = false;
};

/// T is the derived module itself.
template <class T>
class Module : public ModuleBase {
public:
    /// Appends a loader, which gets the module's present setup.
    template <class TLoader>
    Ref<T> Load(const std::function<Ref<TLoader>()>& creator = Make<TLoader>) {
        AddLoader(creator);
        return static_cast<T*>(this);
    }

protected:
    using ModuleBase::ModuleBase;
};

/// T is the module that the loader belongs to.
template <class T>
class Loader : public virtual ILoader {
public:
    Ref<ISetup> Setup() const final { return setup; }
    void SetSetup(Ref<ISetup> value) final { setup = std::move(value); }
    void Prepare(ApplicationContext& context) final { OnPrepare(context); }
    Task<> InitializeAsync() final { return OnInitializeAsync(); }
    void Dispose() final { OnDispose(); }

protected:
    /// Available from the Prepared phase on.
    static Ref<T> Module() { return InstanceProvider::Get<T>(); }

    virtual void OnPrepare(ApplicationContext&) {}
    virtual Task<> OnInitializeAsync() { return CompletedTask(); }
    virtual void OnDispose() {}

private:
    Ref<ISetup> setup;
};

}  // namespace Quorvel
