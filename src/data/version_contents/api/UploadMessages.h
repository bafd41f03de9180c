// What a content tool says to a server that takes new versions of the tables. The game itself sends none of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/api/ServiceMessages.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

struct GetSupportedVersionsResult : Result {
    std::vector<Ref<GameVersion>> SupportedVersions;

    static void Describe(TypeBuilder<GetSupportedVersionsResult> type);
};

// Names what to remove by client version alone; RemoveDataVersionRequest also gives a content
// version.
struct RemoveVersionRequest : Object {
    std::string ClientVersion;
    // Off by default, so the sender has to ask for clients to be disconnected.
    bool DisconnectClients = false;

    static void Describe(TypeBuilder<RemoveVersionRequest> type);
};

struct RemoveDataVersionRequest : Object {
    std::string ClientVersion;
    int64_t ContentVersion = 0;
    bool DisconnectClients = false;

    static void Describe(TypeBuilder<RemoveDataVersionRequest> type);
};

struct RemoveUnusedDefinitionsResult : Result {
    int32_t TotalEntries = 0;
    int32_t RemovedEntries = 0;

    static void Describe(TypeBuilder<RemoveUnusedDefinitionsResult> type);
};

using SendVersionResult = Result;
using RemoveVersionResult = Result;
using ReloadVersionContentResult = Result;

// Object is a virtual base, so a class that reaches it by several virtual paths still has just
// one. Apart from GetCleanUpInfo, the calls give a Result or a type derived from it, so check
// HasError before using the rest.
class IVersionContentUploaderService : public virtual Object {
public:
    virtual Task<Ref<GetSupportedVersionsResult>> GetSupportedVersions() = 0;
    virtual Task<Ref<SendVersionResult>> UpdateVersion(Ref<SendVersionRequest> request, std::string author) = 0;
    virtual Task<Ref<RemoveVersionResult>> RemoveVersionSupport(Ref<RemoveVersionRequest> request) = 0;
    // Gives the same plain Result as RemoveVersionSupport, so the answer does not tell which of
    // the two calls it belongs to.
    virtual Task<Ref<RemoveVersionResult>> RemoveDataVersionSupport(Ref<RemoveDataVersionRequest> request) = 0;
    virtual Task<Ref<RemoveUnusedDefinitionsResult>> CleanUpUnusedDefinitions() = 0;
    // Gives a bare map, which has no Error to carry a refusal.
    virtual Task<OrderedMap<std::string, int32_t>> GetCleanUpInfo() = 0;
    virtual Task<Ref<ReloadVersionContentResult>> ReloadCache() = 0;
};

void RegisterUploadMessages();

}  // namespace Quorvel
