/*
 * Lists the fields by which the server's decision for a table and the request that carries a
 * bundle are serialized.
 */
#include "data/version_contents/ContentMessages.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void VersionContentDifference::Describe(TypeBuilder<VersionContentDifference> type) {
    type.Fields(FIELD(Operation), FIELD(Hash), FIELD(ProvidedVersionContent));
}

void SendVersionRequest::Describe(TypeBuilder<SendVersionRequest> type) {
    type.Fields(FIELD(ClientVersion), FIELD(Data));
}

}  // namespace Quorvel
