// How the server describes the data it supports: a version of the game, and the tables that belong to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "runtime/DateTime.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

/// One table of one data version.
class IContentVersion : public SerializableObjectWithId {
public:
    static constexpr std::string_view DEFAULT_VARIANT = "default";

    virtual std::string CacheKey() const;
    /// Whether both describe the same table with the same content; the ids do not count.
    bool IsSameAs(const IContentVersion& other) const;
    size_t GetHashCode() const;

    std::string DefinitionName;
    int64_t DataVersion = 0;
    std::string DataVariant;
    std::string Hash;

    static void Describe(TypeBuilder<IContentVersion> type);
};

struct IVersion {
    std::string ClientVersion;
    int64_t ContentVersion = 0;
    std::string Author;
    DateTime CreateTime;

    static void Describe(TypeBuilder<IVersion> type);
};

struct ISupportedVersion : SerializableObjectWithId, IVersion {
    /// True when `other` is the same version and has no table that this one lacks.
    bool ContainsVersion(const ISupportedVersion& other) const;

    std::vector<Ref<IContentVersion>> ContentVersions;

    static void Describe(TypeBuilder<ISupportedVersion> type);
};

/// A stored record that remembers the data it was made from.
struct IDefinitionEntity {
    int64_t Version = 0;
    std::string Variant;

    static void Describe(TypeBuilder<IDefinitionEntity> type);
};

namespace VersionAddHelper {

template <std::derived_from<IDefinitionEntity> TEntity>
void AddVersion(const OrderedMap<int64_t, Ref<TEntity>>& entities, int64_t version, const std::string& variant) {
    for (const auto& [id, entity] : entities) {
        entity->Version = version;
        entity->Variant = variant;
    }
}

}  // namespace VersionAddHelper
}  // namespace Quorvel
