// The two managers on the root object that bring the connection up: the first builds the hub, the second starts it.
#pragma once

#include "communication/ICommunicationHub.h"
#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/client/hub/MessageHandlers.h"
#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

/// The provider as a component, which the server manager and the account flows both refer to.
class ALoginModelProvider : public Component, public ILoginModelProvider {
public:
    static void Describe(TypeBuilder<ALoginModelProvider> type);
};

class ICommunicationHubManager : public virtual Object {
public:
    /// None before the manager is initialised.
    virtual Ref<ICommunicationHub> CommunicationHub() const = 0;
    virtual std::string EnvironmentId() const = 0;
    /// True when the server runs in-process, so that no trouble can be the network's.
    virtual bool UsesDevelopmentServices() const = 0;
};

class CommunicationHubManager final : public Behaviour, public ICommunicationHubManager, public virtual IManager {
public:
    /// Registers itself and the hub in the common locator.
    Task<> Initialize() override;

    Ref<ICommunicationHub> CommunicationHub() const override { return communicationHub; }
    std::string EnvironmentId() const override { return RequireFactory().GetEnvironmentId(); }
    bool UsesDevelopmentServices() const override;

    Ref<ServerProfileFactory> ProfileFactory;
    std::vector<Ref<ISubMessageHandler>> MessageHandlers;

    static void Describe(TypeBuilder<CommunicationHubManager> type);

private:
    void OnQuit() override;
    const ServerProfileFactory& RequireFactory() const;
    Ref<IServerMessageHandler> MakeMessageHandler() const;

    Ref<ICommunicationHub> communicationHub;
};

class IServerManager : public virtual Object {
public:
    /// The server type.
    virtual std::string CurrentServerDefinition() const = 0;
    /// Ends when the new start has ended, whatever came of it.
    virtual Task<> RestartServer() = 0;
};

class ServerManager final : public Component, public IServerManager, public virtual IManager {
public:
    /// These begin a start and do not wait for it: the login needs the managers that come later.
    Task<> Initialize() override;
    Task<> OnReload() override;

    std::string CurrentServerDefinition() const override { return CurrentServerType(); }
    Task<> RestartServer() override { return InitServerConnection(); }

    Ref<ALoginModelProvider> loginModelProvider;

    static void Describe(TypeBuilder<ServerManager> type);

private:
    Task<bool> InitServerConnection();

    bool isTimeSynchronizationSet = false;
};

}  // namespace Quorvel
