// The game's server inside the application. At the first connection it builds the tables and services of every
// feature, loads the player's tables from the data folder and the game's definitions from what ships with the game.
// It then answers one request at a time: the request arrives and its answer leaves on the main thread, the action runs
// on a worker, and the tables that the action changed are written together before it answers: an action reaches the
// disk whole or not at all, and one that answers an error changes no table.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "communication/client/development/ALocalDevelopmentServer.h"
#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/user/server/UserService.h"
#include "runtime/AsyncLock.h"
#include "runtime/FolderLock.h"

namespace Tarnwick {

/// Gives one of the game's definition tables.
using DefinitionLoader = std::function<Task<Ref<ISerializableDataTable>>(DefinitionType type)>;
/// Gives the texts of the gates minigame's stages.
using GateStageLoader = std::function<Task<std::vector<std::string>>()>;
/// Enters features into the server.
using ServerFeatures = std::function<void(ServerRegistry& server)>;

struct DevelopmentServerSetup {
    /// Where the player's tables are kept; empty for the device's data folder.
    std::string DataFolder;
    /// Empty for the tables that ship with the game, read through the asset manager.
    DefinitionLoader LoadDefinition;
    /// Empty for the gates minigame's stages that ship with the game, read through the asset manager.
    GateStageLoader LoadGateStages;
    /// Which definition tables there are; empty for every registered kind.
    std::vector<DefinitionType> DefinitionTypes;
    /// Empty for every feature of the game.
    ServerFeatures Features;
    /// The version of the running client; empty for the application's.
    std::string ClientVersion;
};

/// An action as a request names it.
struct ServiceActionId {
    uint8_t Service = 0;
    uint8_t Action = 0;
    constexpr ServiceActionId(uint8_t service, uint8_t action) : Service(service), Action(action) {}
    template <class TRequest, class TResponse>
    constexpr ServiceActionId(ServiceAction<TRequest, TResponse> action)
        : Service(action.ServiceId), Action(action.ActionId) {}
};

/// What the client asks at its first start once it has its user, in the order in which its loading asks it: the loads
/// of every feature, then the progression unlocks. A battle begins only once all of them are answered.
std::span<const ServiceActionId> FirstStartLoading();
/// The request of one of them as the loading sends it: one of its kind with nothing set, or none.
SimpleCommunicationModel LoadingRequest(const ServerRegistry& server, ServiceActionId action);

class TarnwickClientDevelopmentServer final : public ALocalDevelopmentServer {
public:
    explicit TarnwickClientDevelopmentServer(DevelopmentServerSetup setup = {});
    ~TarnwickClientDevelopmentServer() override;

    /// Never throws: a failure is logged and answered as "Server initialization failed." followed by its reason. It
    /// builds once; a later call answers that the server is running.
    Task<CommunicationReturnStatus> Initialize() override;
    /// Requests wait for the ones before them. An action that throws, or whose tables cannot be written, fails the
    /// task, and the tables in memory go back to what is on the disk.
    Task<Ref<BinaryResponse>> ReceiveMessage(Ref<BinaryRequest> request) override;

    /// Valid after a successful Initialize.
    ServerRegistry& Registry() const { return *registry; }
    const std::string& DataFolder() const { return dataFolder; }

protected:
    /// On a worker, where its answer, or its failure, comes.
    Task<Ref<BinaryResponse>> RunAction(Ref<IServiceSession> session, Ref<BinaryRequest> request) override;

private:
    Task<> Build();
    /// A server of every feature, with no table loaded yet.
    std::unique_ptr<ServerRegistry> MakeRegistry() const;
    /// What the game writes for every player: the tables of a new account's first save, and those of its first start's
    /// loading, which a player has had since a battle ended; found by a trial on a server of its own.
    TablesOfEveryPlayer FindTablesOfEveryPlayer() const;
    void LoadTables();
    Task<Ref<VersionContent>> LoadDefinitions();
    /// Writes the marked tables, and those that differ from what the disk holds, together, on a worker, where it
    /// ends. On failure the tables are read again from the disk, and it throws.
    Task<> Commit();
    static constexpr bool KeepWhatARefusalSaves = true;
    /// Reads again from the disk each table whose contents differ from what was last read or written; with
    /// `keepWhatARefusalSaves`, but for a table that a rule saves even when its action refuses.
    void RestoreTables(bool keepWhatARefusalSaves = false);
    void RememberSaved(size_t table);
    void ConsoleWriteServiceDispatcherIds() const;

    DevelopmentServerSetup setup;
    std::string dataFolder;
    std::unique_ptr<FolderLock> folderLock;
    std::unique_ptr<ServerRegistry> registry;
    /// Each table as it stands on the disk, in the order of the registry's tables.
    std::vector<std::string> savedContents;
    AsyncLock oneAtATime;
    bool initialized = false;
};

/// Every feature of the game, in the order in which the server is built.
void RegisterServerFeatures(ServerRegistry& server);

}  // namespace Tarnwick
