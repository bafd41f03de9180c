// The records of the version-content service that the local cache works with.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/SerializableObject.h"
#include "runtime/Enum.h"

namespace Quorvel {

/// Where the client takes a table from.
enum class VersionContentDifferenceOperation : int32_t { UseBaked, UseLocal, UseProvided };
ENUM_NAMES(VersionContentDifferenceOperation, UseBaked, UseLocal, UseProvided);

/// The server's decision for one table.
struct VersionContentDifference {
    VersionContentDifferenceOperation Operation = VersionContentDifferenceOperation::UseBaked;
    /// Of the table that results.
    std::string Hash;
    /// For UseProvided: the table in the form of ISerializableDataTable::ToString.
    std::string ProvidedVersionContent;

    bool operator==(const VersionContentDifference&) const = default;
    static void Describe(TypeBuilder<VersionContentDifference> type);
};

struct SendVersionRequest : SerializableObject {
    std::string ClientVersion;
    /// The whole bundle as one JSON object, compressed with gzip, in Base64.
    std::string Data;

    static void Describe(TypeBuilder<SendVersionRequest> type);
};

}  // namespace Quorvel
