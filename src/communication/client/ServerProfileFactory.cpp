/*
 * Fills six set-ups at construction and turns the one that the server type picks into a hub. The
 * chosen profile decides the transport and the login proxy together, since the two must belong to
 * the same kind of server. A remote set-up without an address is kept without a profile and raises
 * an error only when it is picked, so offline play needs no addresses.
 */
#include "communication/client/ServerProfileFactory.h"

#include "communication/client/development/DevelopmentCommunicationLayer.h"
#include "communication/client/hub/CommunicationHub.h"
#include "communication/client/websocket/ClientWebSocketCommunicationLayer.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// The API address alone decides whether there is a profile. All the remote set-ups read the same
// settings, so they differ only in their EnvironmentId.
ServerProfileSetup RemoteSetup(std::string_view environmentId) {
    ServerProfileSetup setup{.EnvironmentId = std::string(environmentId)};
    if (const auto apiUrl = Settings::Find("server.api_address")) {
        setup.ServerProfile = {.apiUrl = *apiUrl,
                               .loginUrl = Settings::Get("server.login_address"),
                               .maintenanceUrl = Settings::Get("server.maintenance_address")};
    }
    return setup;
}

ClientCommunicationOptions OptionsOf(const ServerProfile& profile) {
    ClientCommunicationOptions options{.ApiUrl = Uri(profile.apiUrl), .LoginUrl = Uri(profile.loginUrl)};
    // Left unset for a blank text, so that no Uri is made from one.
    if (!Text::IsBlank(profile.maintenanceUrl)) options.MaintenanceUrl = Uri(profile.maintenanceUrl);
    return options;
}

}  // namespace

ServerProfileFactory::ServerProfileFactory(Ref<ALocalDevelopmentServer> developmentServer)
    : developmentServer(std::move(developmentServer)) {
    using namespace ProfileDefinitions;
    offlineProfile = {std::string(OFFLINE), ServerProfile{.useDevelopmentServices = true}};
    // The addresses are read here, once, while GetProfile reads the server type at each call: a
    // later change of type picks another set-up, but a changed address goes unseen by this
    // factory.
    localServerProfile = RemoteSetup(LOCAL);
    developmentProfile = RemoteSetup(DEVELOP);
    stagingProfile = RemoteSetup(STAGE);
    preproductionProfile = RemoteSetup(PREPRODUCTION);
    productionProfile = RemoteSetup(PRODUCTION);
}

// The reference points into this factory and must not outlive it.
const ServerProfileSetup& ServerProfileFactory::EnsureProfile() const {
    const ServerProfileSetup& setup = GetProfile();
    if (setup.ServerProfile) return setup;

    LogManager::GetLogger<ServerProfileFactory>().Error("Need to assign ServerProfile to {EnvironmentId} to run",
                                                        setup.EnvironmentId);
    throw NullReferenceException("Missing server profile");
}

Ref<ICommunicationHub> ServerProfileFactory::GetCommunicationHub(Ref<IServerMessageHandler> messageHandler) const {
    const ServerProfile& profile = *EnsureProfile().ServerProfile;
    Ref<IClientCommunicationLayer> layer;
    Ref<ILoginProxy> loginProxy;
    if (profile.useDevelopmentServices) {
        if (!developmentServer) throw NullReferenceException("Missing reference to local development server");
        layer = Make<DevelopmentCommunicationLayer>(developmentServer);
        loginProxy = Make<DevelopmentLoginProxy>();
    } else {
        layer = Make<ClientWebSocketCommunicationLayer>(OptionsOf(profile));
        // The proxy shares the hub's transport, so account calls and the connection go through one
        // layer object.
        loginProxy = Make<LoginProxy>(layer);
        LogManager::GetLogger<ServerProfileFactory>().Information("Current server url: {Url}", profile.apiUrl);
        CommonLocator::Register<StatsMessageProcessor>(Make<StatsMessageProcessor>());
    }

    // Null is a valid argument: the hub manager passes it when no handlers are configured.
    if (!messageHandler) messageHandler = Make<SimpleMessageHandler>();
    const std::vector<Ref<Communication::IMessageProcessor>> processors{Make<ContextDataMessageProcessor>()};
    return Make<CommunicationHub>(CommonLocator::Get<ITime>(), layer, loginProxy, messageHandler, processors);
}

void ServerProfileFactory::Describe(TypeBuilder<ServerProfileFactory> type) {
    type.Fields(FIELD(developmentServer));
}

}  // namespace Quorvel
