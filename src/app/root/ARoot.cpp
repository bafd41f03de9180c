/*
 * Runs the game's start-up as one coroutine and then drives the registered APIs for as long as the
 * pump's token is not cancelled. The starter prepares first, the managers initialise next, and
 * only then are the APIs registered and the engine services started; the pump comes last. An
 * exception in a start-up step ends the sequence and is kept in its task, while one from an API's
 * update, pause or quit is logged and the others carry on. The pump, the pause and the quit all
 * walk the same list of APIs.
 */
#include "app/root/ARoot.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Recycler.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

/// The run-time class's name without its namespaces; the object need not be a registered type.
std::string ClassName(const Object& object) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free as deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(object).name();
    const size_t separator = name.rfind("::");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

/// A manager that throws before its first wait fails the task all the same.
Task<> ReloadOf(Ref<IManager> manager) {
    co_await manager->OnReload();
}

}  // namespace

void ARoot::Describe(TypeBuilder<ARoot> type) {
    type.Base<Behaviour>().Fields(FIELD(plugInManagers));
}

void ARoot::OnStart() {
    startUp = StartUpSequence();
}

Task<> ARoot::StartUpSequence() {
    // Starting from an empty list keeps a repeated start-up from updating the earlier APIs as
    // well.
    registeredApi.clear();
    cts.emplace();
    const Ref<IStarter> starter = CreateStarter();
    co_await starter->PreInitialize();
    // Registered before the managers initialise, so they can already find the reloader in the
    // locator.
    CommonLocator::Register<IGameReloader>(Ref<IGameReloader>(this));
    co_await InitializeManagers();
    co_await starter->RegisterApis();
    co_await starter->InitializeEngineServices();
    co_await starter->PostInitialize();
    // Not awaited: the pump loops until it is cancelled, and awaiting it would keep the start-up
    // task from ending.
    CallUpdate(cts->Token()).Forget();
}

std::vector<Ref<IManager>> ARoot::GetManagers(size_t entry) const {
    const Ref<SceneObject>& object = plugInManagers[entry];
    std::vector<Ref<IManager>> managers;
    if (object) managers = object->GetComponents<IManager>();
    // An empty entry and an object without managers end here alike.
    if (managers.empty()) {
        throw InvalidOperationException("No managers found on " + (object ? object->GetName() : std::string("none")));
    }
    return managers;
}

Task<> ARoot::InitializeManagers() {
    for (size_t entry = 0; entry < plugInManagers.size(); ++entry) {
        // One at a time: a manager starts only when the one before it has finished, so later
        // entries may rely on earlier ones.
        for (const Ref<IManager>& manager : GetManagers(entry)) co_await manager->Initialize();
    }
}

Task<> ARoot::Reload() {
    for (size_t entry = 0; entry < plugInManagers.size(); ++entry) {
        for (const Ref<IManager>& manager : GetManagers(entry)) {
            // Try turns a failed reload into an outcome, so the loop goes on. It does not cover
            // GetManagers, whose exception ends the whole reload.
            const auto outcome = co_await Try(ReloadOf(manager));
            if (outcome.IsFaulted()) {
                Log::Error(LoggedError(outcome.Error),
                           "Error during execution of " + ClassName(*manager) + "::OnReload");
            }
        }
    }
}

Task<> ARoot::CallUpdate(CancellationToken token) {
    // Looked up once, when the pump starts; without a dispatcher the updates run directly in this
    // coroutine.
    const auto dispatcher = CommonLocator::TryGet<IDispatcher>();
    while (!token.IsCancellationRequested()) {
        co_await ScaledDelayMs(PumpPauseMs, token);
        // The list may grow while it is walked; an index sees what was added.
        for (size_t index = 0; index < registeredApi.size(); ++index) {
            // Each API adds its own wait: with 5 of them, a pass asks for 100 + 5 = 105 ms of
            // delays.
            co_await ScaledDelayMs(1, token);
            const Ref<IApi> api = registeredApi[index];
            // Held by the recycler rather than the heap: the pass runs every frame.
            const auto update = Recycler::Callable([api] {
                // One API that fails must not stop the others, nor the next passes.
                try {
                    api->Update();
                } catch (const std::exception& error) {
                    Log::Error(error, "Error during update of " + ClassName(*api));
                }
            });
            if (dispatcher) {
                dispatcher->MainThreadExecute(update);
            } else {
                update();
            }
        }
    }
}

void ARoot::OnPause(bool paused) {
    // Walks a copy, because an API that registers another from its handler could reallocate the
    // list and invalidate the loop's iterators. One added that way is not told in this pass.
    for (const Ref<IApi>& api : std::vector(registeredApi)) {
        try {
            api->OnPause(paused);
        } catch (const std::exception& error) {
            Log::Error(error, "Error during pause of " + ClassName(*api));
        }
    }
}

void ARoot::OnQuit() {
    for (const Ref<IApi>& api : std::vector(registeredApi)) {
        try {
            api->OnQuit();
        } catch (const std::exception& error) {
            Log::Error(error, "Error during quit of " + ClassName(*api));
        }
    }
}

}  // namespace Tarnwick
