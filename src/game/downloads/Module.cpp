/*
 * Registers the settings record and the progress widget with the runtime's type system in one
 * call.
 */
#include "game/downloads/Module.h"

#include "game/downloads/DownloadSettings.h"
#include "game/downloads/RemoteAssetDownloaderComponent.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterDownloads() {
    RegisterTypes<DefaultDownloadSettings, RemoteAssetDownloaderComponent>();
}

}  // namespace Tarnwick
