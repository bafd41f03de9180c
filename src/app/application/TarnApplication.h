// The game's application object: the process-wide host that holds the service registry. The root creates it once and
// the framework takes it through its lifecycle. Prepare registers the game's singletons after the engine layer's own;
// InitializeAsync fixes who and where the player is for this run.
#pragma once

#include <map>
#include <optional>

#include "engine/application/ApplicationEngine.h"
#include "framework/core/services/Servers.h"
#include "runtime/Guid.h"

namespace Tarnwick {

using namespace Quorvel;

class TarnApplication final : public ApplicationEngine {
public:
    /// Where the player's last known user id is kept; absence reads as -1.
    static constexpr std::string_view UserKey = "UserKEY";

    /// A server profile that the resolver makes on first request.
    class FakeServer final : public IServer {
    public:
        FakeServer(std::string key, std::string uri) : key(std::move(key)), uri(std::move(uri)) {}

        std::string Key() const override { return key; }
        std::string Uri() const override { return uri; }
        std::vector<std::string> Modules() const override { return {}; }

    private:
        std::string key;
        std::string uri;
    };

    /// Every key resolves to the production base address, whichever environment is loaded.
    class LocalServerResolver final : public IServerResolver {
    public:
        void Register(Ref<IServer> /*server*/) override {}
        Ref<IServer> Find(const std::string& key, bool throwIfNotExists = false) const override;
        /// Not offered: always throws the not-implemented error.
        std::vector<Ref<IServer>> GetAll() const override;

    private:
        mutable std::mutex mutex;
        mutable std::map<std::string, Ref<FakeServer>> servers;
    };

    explicit TarnApplication(ApplicationFlags flags, std::optional<Guid> initialRunId = std::nullopt);

    const Guid& InitialRunId() const { return initialRunId; }

    /// Remembers the user for the next start and stamps it on the game context.
    static void OnGetUser(int64_t userId);
    /// The region's two-letter code, or "XX".
    static std::string TryGetTwoLetterCountryCode();
    /// The device's country unless it is empty or numeric, then the region's.
    static std::string FixCountry(const std::string& deviceCountry);

protected:
    void OnPrepare(ApplicationContext& registrations) override;
    Task<> OnInitializeAsync() override;

private:
    const Guid initialRunId;
};

}  // namespace Tarnwick
