/*
 * Gathers the registration of VersionContent, the service messages and the upload messages into
 * one call.
 */
#include "data/version_contents/api/Module.h"

#include "data/version_contents/api/UploadMessages.h"

namespace Quorvel {

void RegisterVersionContentApi() {
    RegisterTypes<VersionContent>();
    RegisterServiceMessages();
    RegisterUploadMessages();
}

}  // namespace Quorvel
