#include "framework/core/modules/Module.h"

#include "framework/core/ExceptionExtensions.h"
#include "framework/logging/Log.h"
#include "framework/threading/PerformanceMonitor.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Runs a step, and names it in any error that passes.
void RunNamed(const std::string& name, const std::string& value, const std::function<void()>& step) {
    try {
        step();
    } catch (const Exception& error) {
        ExceptionExtensions::IncludeTrace(error);
        ExceptionExtensions::Include(error, name, value);
        throw;
    }
}

}  // namespace

ModuleBase::ModuleBase(ModuleStage address) : setup(Make<ModuleSetup>(std::move(address))) {
    Log::Debug("T construct");
}

void ModuleBase::Configure(Ref<ISetup> replacement) {
    const auto own = As<ModuleSetup>(replacement);
    if (own && own->Stage().empty() && setup && !setup->Stage().empty()) own->RegisterInternal(setup->ModuleStage());
    setup = std::move(replacement);
}

void ModuleBase::AddLoader(const std::function<Ref<ILoader>()>& creator) {
    if (!creator) throw ArgumentNullException("creator");
    const Ref<ILoader> loader = creator();
    loader->SetSetup(setup);
    loaders.push_back(loader);
}

void ModuleBase::Prepare(ApplicationContext& context) {
    if (!setup) throw ApplicationException("ModuleStage not configured use constructor to fill it correctly!");
    const auto scope = PerformanceMonitor::Start(Key());
    RunNamed("code", Label() + ".OnPrepare", [&] {
        OnPrepare(context);
        for (const auto& loader : std::vector(loaders)) {
            RunNamed("loader", TypeOf(*loader).Name(), [&] { loader->Prepare(context); });
        }
    });
}

void ModuleBase::Prepared() {
    RunNamed("code", Label() + ".OnPrepared", [this] { setup->RegisterConfig(); });
}

Task<> ModuleBase::InitializeAsync() {
    const auto scope = PerformanceMonitor::Start(Key());
    try {
        co_await OnInitializeAsync();
    } catch (const std::exception& error) {
        Log::Error(error, Label());
        co_return;
    }
    for (const auto& loader : std::vector(loaders)) {
        try {
            co_await loader->InitializeAsync();
        } catch (const std::exception& error) {
            Log::Error(error, Label() + ".Loader<" + TypeOf(*loader).Name() + ">");
        }
    }
}

void ModuleBase::OnSuspend() {
    try {
        OnSuspended();
    } catch (const std::exception& error) {
        Log::Error(error);
        throw;
    }
}

void ModuleBase::OnResume() {
    try {
        OnResumed();
    } catch (const std::exception& error) {
        Log::Error(error);
        throw;
    }
}

void ModuleBase::Dispose() {
    // The application disposes its modules at Stop, and the registry its singletons again at Close.
    if (std::exchange(disposed, true)) return;
    const auto scope = PerformanceMonitor::Start(Key());
    try {
        OnDispose();
        RunNamed("code", Label() + ".Dispose", [this] {
            for (const auto& loader : loaders) RunNamed("loader", TypeOf(*loader).Name(), [&] { loader->Dispose(); });
        });
    } catch (const std::exception& error) {
        Log::Error(error, {}, Label());
    }
}

}  // namespace Quorvel
