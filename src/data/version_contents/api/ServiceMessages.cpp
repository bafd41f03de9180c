/*
 * Describes the fields of the service's messages to the type system and registers the message
 * types. Results build on the description of Result, while requests list only their own fields. A
 * field added to a struct in the header also needs an entry in its Describe here.
 */
#include "data/version_contents/api/ServiceMessages.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void VariantInfo::Describe(TypeBuilder<VariantInfo> type) {
    type.Fields(FIELD(Variant), FIELD(Experiment));
}

void CheckVersionRequest::Describe(TypeBuilder<CheckVersionRequest> type) {
    type.Fields(FIELD(Version), FIELD(DataVariant));
}

void CheckVersionRequest2::Describe(TypeBuilder<CheckVersionRequest2> type) {
    type.Fields(FIELD(Version), FIELD(Variant));
}

void CheckVersionResult::Describe(TypeBuilder<CheckVersionResult> type) {
    type.Base<Result>().Fields(FIELD(Version), FIELD(DataVariant));
}

void VersionContentDefinitionHashes::Describe(TypeBuilder<VersionContentDefinitionHashes> type) {
    type.Fields(FIELD(BakedHash), FIELD(LocalHash));
}

void LoadVersionContentDifferenceRequest::Describe(TypeBuilder<LoadVersionContentDifferenceRequest> type) {
    type.Fields(FIELD(LocalContentHashes));
}

void LoadVersionContentDifferenceResult::Describe(TypeBuilder<LoadVersionContentDifferenceResult> type) {
    type.Base<Result>().Fields(FIELD(Differences));
}

void LoadVersionContentResult::Describe(TypeBuilder<LoadVersionContentResult> type) {
    type.Base<Result>().Fields(FIELD(VersionContent));
}

void GameVersion::Describe(TypeBuilder<GameVersion> type) {
    type.Base<SerializableObjectWithId, IVersion>();
}

// The assignment through IVersion& copies just that base, so Id needs a line of its own.
Ref<GameVersion> GameVersion::FromVersion(const ISupportedVersion& version) {
    const auto copy = Make<GameVersion>();
    static_cast<IVersion&>(*copy) = version;
    copy->Id = version.Id;
    return copy;
}

// VariantInfo and VersionContentDefinitionHashes are described above but not listed here; they are
// plain structs that travel inside the requests.
void RegisterServiceMessages() {
    RegisterTypes<GameVersion, CheckVersionRequest, CheckVersionRequest2, CheckVersionResult,
                  LoadVersionContentDifferenceRequest, LoadVersionContentDifferenceResult, LoadVersionContentResult>();
}

}  // namespace Quorvel
