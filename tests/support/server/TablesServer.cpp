/*
 * Builds, connects and closes a development server whose definitions come from a test's tables.
 * TablesServerSetup describes the server, RegisterHub puts a hub on it, SignIn starts the
 * communication and blocks until it is answered, and CloseServer undoes this in a fixed order.
 */
#include "support/server/TablesServer.h"

#include "communication/ICommunicationHub.h"
#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/dispatch/ServiceSession.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Files.h"
#include "runtime/Scheduler.h"

namespace Tarnwick {

DevelopmentServerSetup TablesServerSetup(std::string folder, const TestTables& tables) {
    // The lambda holds the content itself and looks a table up when it is asked for, so rows added
    // after the setup was made are found as well.
    return {.DataFolder = std::move(folder),
            .LoadDefinition =
                [content = tables.Content](DefinitionType type) {
                    const auto table = content->FindTable(type.TableName());
                    return TaskFromResult(table ? table : Cast<ISerializableDataTable>(type.Table->Create()));
                },
            // The gates minigame's stages are files of the game, and no tables: a test's server knows none.
            .LoadGateStages = [] { return TaskFromResult(std::vector<std::string>{}); },
            .ClientVersion = "1.2.3"};
}

Ref<ICommunicationHub> RegisterHub(const Ref<TarnwickClientDevelopmentServer>& server) {
    // Clears the registered session before the hub is made, so that none is left over from an
    // earlier start.
    CommonLocator::Register<IServiceSession>(nullptr);
    auto hub = ServerProfileFactory(server).GetCommunicationHub(nullptr);
    CommonLocator::Register<ICommunicationHub>(hub);
    return hub;
}

CommunicationReturnStatus SignIn(ICommunicationHub& hub) {
    const auto login = Make<ILoginModelProvider>();
    login->SetLoginInfo({{"account"}, "device"});
    return hub.StartCommunication(login).Result();
}

void CloseServer(Ref<ICommunicationHub>& hub, Ref<TarnwickClientDevelopmentServer>& server) {
    // The connection ends while hub and server both still exist; a null hub skips this step.
    if (hub) hub->StopCommunication().Result();
    CommonLocator::Register<ICommunicationHub>(nullptr);
    // Both are the caller's own references, which are null afterwards.
    hub = nullptr;
    server = nullptr;
    // Runs the work still queued on the main thread before the flush, so that writes it starts are
    // flushed too.
    MainThread::Pump();
    Files::Flush();
}

}  // namespace Tarnwick
