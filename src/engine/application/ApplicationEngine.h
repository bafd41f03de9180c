// The base of every application that runs inside the engine: it registers the engine-bound services under their
// framework interfaces, joins the framework's log and the engine's console, and checks at Prepared that the services
// without which nothing runs are there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ApplicationMain.h"
#include "framework/core/Principal.h"

namespace Quorvel {

class ApplicationEngine : public ApplicationMain {
public:
    using EnvironmentGetter = std::function<ServerEnvironment()>;

    /// Writes one error line to the engine's console. The derived application hands it to the loader as its
    /// unhandled-error callback.
    static void OnUnhandledException(const std::string& source, std::exception_ptr error);

protected:
    /// `traceSections` go to the diagnostics options unchanged: none enables no section, "*" enables all.
    /// `environment` is asked once, when the section storage is first resolved, for the storage's subfolder.
    ApplicationEngine(ApplicationFlags flags, bool modulesInitialization,
                      std::optional<std::vector<std::string>> traceSections, EnvironmentGetter environment);

    Ref<ApplicationContext> OnCreate() override;
    /// A derived application calls it first, then registers its own services, IGameContext and IBuildConfig among
    /// them.
    void OnPrepare(ApplicationContext& registrations) override;
    /// Resolves the device, the game context, the build and the dispatcher, and throws "Register instance of X!" for
    /// the first that is missing. Creating the dispatcher fixes this thread as the main thread.
    void OnPrepared() override;

private:
    const std::optional<std::vector<std::string>> traceSections;
    const EnvironmentGetter environmentFnc;
};

}  // namespace Quorvel
