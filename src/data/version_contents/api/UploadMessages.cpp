/*
 * Lists the fields of the upload requests and results for the type system and registers them in
 * one call. The results build on the description of Result. Plain aliases of Result have no entry,
 * as they are no types of their own.
 */
#include "data/version_contents/api/UploadMessages.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void GetSupportedVersionsResult::Describe(TypeBuilder<GetSupportedVersionsResult> type) {
    type.Base<Result>().Fields(FIELD(SupportedVersions));
}

void RemoveVersionRequest::Describe(TypeBuilder<RemoveVersionRequest> type) {
    type.Fields(FIELD(ClientVersion), FIELD(DisconnectClients));
}

void RemoveDataVersionRequest::Describe(TypeBuilder<RemoveDataVersionRequest> type) {
    type.Fields(FIELD(ClientVersion), FIELD(ContentVersion), FIELD(DisconnectClients));
}

void RemoveUnusedDefinitionsResult::Describe(TypeBuilder<RemoveUnusedDefinitionsResult> type) {
    type.Base<Result>().Fields(FIELD(TotalEntries), FIELD(RemovedEntries));
}

void RegisterUploadMessages() {
    RegisterTypes<GetSupportedVersionsResult, RemoveVersionRequest, RemoveDataVersionRequest,
                  RemoveUnusedDefinitionsResult>();
}

}  // namespace Quorvel
