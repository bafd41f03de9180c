// The requests and results of the version-content service, which tells a client which tables to play with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/ContentMessages.h"
#include "data/version_contents/VersionContent.h"
#include "data/version_contents/Versions.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// A variant of the tables, for one segment of the players.
struct VariantInfo {
    std::string Variant;  // Empty for the default tables.
    std::string Experiment;
    static VariantInfo FromVariant(std::string variant) { return {.Variant = std::move(variant)}; }
    bool operator==(const VariantInfo&) const = default;

    static void Describe(TypeBuilder<VariantInfo> type);
};

/// A released version of the game.
struct GameVersion : SerializableObjectWithId, IVersion {
    static Ref<GameVersion> FromVersion(const ISupportedVersion& version);
    static void Describe(TypeBuilder<GameVersion> type);
};

/// The older form, which the server still answers.
struct CheckVersionRequest : Object {
    std::string Version;
    std::string DataVariant;

    static void Describe(TypeBuilder<CheckVersionRequest> type);
};

struct CheckVersionRequest2 : Object {
    std::string Version;
    std::optional<VariantInfo> Variant;

    static void Describe(TypeBuilder<CheckVersionRequest2> type);
};

struct CheckVersionResult : Result {
    Ref<GameVersion> Version;
    std::string DataVariant;  // The server may assign another than the one asked for.

    static void Describe(TypeBuilder<CheckVersionResult> type);
};

/// What the client has of one table; empty where it has none.
struct VersionContentDefinitionHashes {
    std::string BakedHash;
    std::string LocalHash;

    static void Describe(TypeBuilder<VersionContentDefinitionHashes> type);
};

struct LoadVersionContentDifferenceRequest : Object {
    OrderedMap<std::string, VersionContentDefinitionHashes> LocalContentHashes;  // By table name.

    static void Describe(TypeBuilder<LoadVersionContentDifferenceRequest> type);
};

struct LoadVersionContentDifferenceResult : Result {
    OrderedMap<std::string, VersionContentDifference> Differences;  // By table name.

    static void Describe(TypeBuilder<LoadVersionContentDifferenceResult> type);
};

struct LoadVersionContentResult : Result {
    Ref<IVersionContent> VersionContent;

    static void Describe(TypeBuilder<LoadVersionContentResult> type);
};

namespace VersionContentServiceConstants {
inline constexpr uint8_t SERVICE_ID = 8;
inline constexpr ServiceAction<void, LoadVersionContentResult> LOAD_VERSION_CONTENT{SERVICE_ID, 1};
inline constexpr ServiceAction<CheckVersionRequest, CheckVersionResult> CHECK_VERSION{SERVICE_ID, 2};
inline constexpr ServiceAction<LoadVersionContentDifferenceRequest, LoadVersionContentDifferenceResult>
    LOAD_VERSION_CONTENT_DIFFERENCE{SERVICE_ID, 3};
inline constexpr ServiceAction<CheckVersionRequest2, CheckVersionResult> CHECK_VERSION2{SERVICE_ID, 4};
}  // namespace VersionContentServiceConstants

void RegisterServiceMessages();

}  // namespace Quorvel
