// Builds the hub for the configured server: in-process when offline, otherwise over the addresses in the settings.
#pragma once

#include "communication/Fwd.h"
#include "communication/client/ProfileFactory.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

class ALocalDevelopmentServer;
class IServerMessageHandler;

struct ServerProfile {
    bool useDevelopmentServices = false;
    std::string apiUrl;
    std::string loginUrl;
    /// May be blank.
    std::string maintenanceUrl;
};

struct ServerProfileSetup {
    std::string EnvironmentId;
    std::optional<Quorvel::ServerProfile> ServerProfile;
};

class ServerProfileFactory final : public Object, public AProfileFactory<ServerProfileSetup> {
public:
    explicit ServerProfileFactory(Ref<ALocalDevelopmentServer> developmentServer = nullptr);

    /// Throws when the server type is a remote one and no address is configured.
    const ServerProfileSetup& EnsureProfile() const;
    std::string GetEnvironmentId() const { return EnsureProfile().EnvironmentId; }
    /// A new hub each time. With no handler, pushes are only logged.
    Ref<ICommunicationHub> GetCommunicationHub(Ref<IServerMessageHandler> messageHandler) const;

    static void Describe(TypeBuilder<ServerProfileFactory> type);

private:
    Ref<ALocalDevelopmentServer> developmentServer;
};

}  // namespace Quorvel
