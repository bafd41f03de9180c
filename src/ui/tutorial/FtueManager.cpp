/*
 * Brings the tutorial up in two phases. The manager collects the module components beside it into
 * a context keyed by interface type, awaits Initialize of all of them, and only then starts
 * PostInitialize. The context keeps weak references in the order of registering, so a lookup can
 * yield none even for a type that has an entry. Lookups through the manager throw until Initialize
 * has made the context.
 */
#include "ui/tutorial/FtueManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/TypeBuilder.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/CodeInput.h"
#include "ui/tutorial/Logic.h"
#include "ui/tutorial/Narrative.h"
#include "ui/tutorial/PointerModule.h"
#include "ui/tutorial/UiLayer.h"

namespace Quorvel::Ftue {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    // "N7Quorvel4Ftue5BlockE" comes out as "Quorvel::Ftue::Block"; if demangling fails, the raw
    // name is returned.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// The context.

void IFtueInternalContext::LogRegistering(const std::type_info& type) {
    Log::Debug("[FTUE] Registering tutorial module " + FullTypeName(type));
}

void IFtueInternalContext::LogMissing(const std::type_info& type) {
    Log::Error("[FTUE] No such FTUE module registered " + FullTypeName(type));
}

// Keeps an empty reference for a module that is gone or was registered as none; Initialize relies
// on this to notice one that is missing.
std::vector<Ref<IFtueModule>> FtueInternalContext::RegisteredModules() const {
    std::vector<Ref<IFtueModule>> modules;
    for (const auto& [type, module] : Modules) modules.push_back(module.Lock());
    return modules;
}

void FtueInternalContext::RegisterModule(const std::type_info& type, Ref<IFtueModule> module) {
    // Also rejects a type whose first entry was registered as none, since only the type is
    // compared.
    if (std::ranges::any_of(Modules, [&](const auto& entry) { return entry.first == std::type_index(type); }))
        throw ArgumentException("A tutorial module is registered twice as " + FullTypeName(type));
    Modules.emplace_back(type, Weak<IFtueModule>(module.Get()));
}

Ref<IFtueModule> FtueInternalContext::GetModule(const std::type_info& type) const {
    const auto found =
        std::ranges::find_if(Modules, [&](const auto& entry) { return entry.first == std::type_index(type); });
    return found == Modules.end() ? nullptr : found->second.Lock();
}

// The manager.

void FtueManager::Describe(TypeBuilder<FtueManager> type) {
    type.Base<Behaviour>();
}

Ref<IPointerHandler> FtueManager::PointerModule() const {
    return IFtueManager::GetModule<IPointerHandler>();
}

Ref<IButtonsLockingModule> FtueManager::ButtonsLockingModule() const {
    return IFtueManager::GetModule<IButtonsLockingModule>();
}

Ref<IFtueModule> FtueManager::GetModule(const std::type_info& type) const {
    if (!InternalContext) throw InvalidOperationException("The tutorial manager is not initialised yet.");
    // This overload of the context is the silent one, so a missing module is logged once, here.
    const auto module = InternalContext->GetModule(type);
    if (!module) Log::Error("[FTUE] No such FTUE module registered " + FullTypeName(type));
    return module;
}

void FtueManager::RegisterModules() {
    // The three that every tutorial needs are registered whether or not they are there; a missing one fails its step.
    InternalContext->RegisterModule<IPointerHandler>(GetComponent<IPointerHandler>());
    InternalContext->RegisterModule<IButtonsLockingModule>(GetComponent<IButtonsLockingModule>());
    InternalContext->RegisterModule<IUiLayerModule>(GetComponent<IUiLayerModule>());
    // The optional modules are registered only when found, because an empty entry would make
    // Initialize throw.
    if (const auto text = GetComponent<ITextCheatInputModule>())
        InternalContext->RegisterModule<ITextCheatInputModule>(text);
    if (const auto gui = GetComponent<IGuiCheatInputModule>(); gui && gui->IsEnabled())
        InternalContext->RegisterModule<IGuiCheatInputModule>(gui);
    if (const auto logic = GetComponent<ILogicModule>()) InternalContext->RegisterModule<ILogicModule>(logic);
    if (const auto narrative = GetComponent<INarrativeModule>())
        InternalContext->RegisterModule<INarrativeModule>(narrative);
}

Task<> FtueManager::Initialize() {
    // Keeps the manager alive until both phases have ended.
    const Ref<FtueManager> self(this);
    Log::Debug("[FTUE] Initialization started");
    CommonLocator::Register<IFtueManager>(Ref<IFtueManager>(this));
    InternalContext = Make<FtueInternalContext>();
    // Must come before the loop below, so that a module's Initialize can already look up the
    // others.
    RegisterModules();
    const Ref<IFtueInternalContext> context = InternalContext;
    // These strong references hold the modules through both phases, so the second loop needs no
    // check for none.
    const auto modules = InternalContext->RegisteredModules();
    Log::Debug("[FTUE] modules initialization started");
    {
        std::vector<Task<>> started;
        for (const auto& module : modules) {
            if (!module) throw InvalidOperationException("A module that the tutorial needs is missing.");
            started.push_back(module->Initialize(context));
        }
        // A failure here leaves the coroutine, and no PostInitialize is started.
        co_await WhenAll(std::move(started));
    }
    Log::Debug("[FTUE] modules initialization finished");
    Log::Debug("[FTUE] modules post initialization started");
    {
        std::vector<Task<>> started;
        for (const auto& module : modules) started.push_back(module->PostInitialize(context));
        co_await WhenAll(std::move(started));
    }
    Log::Debug("[FTUE] modules post initialization finished");
    Log::Debug("[FTUE] initialization finished");
}

}  // namespace Quorvel::Ftue
