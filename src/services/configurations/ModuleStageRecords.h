// The records that carry a module's configuration between the configuration service and the client: the 32-bit id of
// a module stage, one configuration entry of a stage (with its segment), a stage's descriptor, and the change message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Configuration.h"
#include "framework/core/Unknown.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"

namespace Quorvel {

/// A module stage by its id, the case-blind hash of key and stage; two ids are equal when their hashes are.
struct ModuleStageID {
    ModuleStageID() = default;
    ModuleStageID(std::string key, std::string stage)
        : id(CalculateHash(key, stage)), key(std::move(key)), stage(std::move(stage)) {}
    explicit ModuleStageID(const ModuleStage& ms) : ModuleStageID(ms.Key, ms.Stage) {}

    /// The hash of key followed by stage, lower-cased; 0 when both are empty.
    static int32_t CalculateHash(const std::string& key, const std::string& stage);

    bool IsValid() const { return !key.empty() && !stage.empty(); }
    ModuleStage ToModuleStage() const { return {key, stage}; }
    bool operator==(const ModuleStageID& other) const { return id == other.id; }
    size_t GetHashCode() const { return static_cast<size_t>(static_cast<uint32_t>(id)); }
    /// "configurations-v1:-1234".
    std::string ToString() const;

    int32_t id = 0;
    std::string key;
    std::string stage;

    static void Describe(TypeBuilder<ModuleStageID> type);
};

enum class OwnerFlags : int32_t { None = 0, Client = 1, Server = 2 };
ENUM_NAMES(OwnerFlags, None, Client, Server);

enum class SaveFlags : int32_t { None = 0, Force = 1, UpdateOnlyModified = 2, ClientOwner = 16, ServerOwner = 32 };
ENUM_FLAGS(SaveFlags, None, Force, UpdateOnlyModified, ClientOwner, ServerOwner);

/// Where a server-side store keeps its entries.
enum class SourceMode : int32_t { Database, Directory, FlatDirectory };
ENUM_NAMES(SourceMode, Database, Directory, FlatDirectory);

/// One configuration entry of a module stage: its key, version and raw JSON value.
class ModuleStageConfig : public virtual Object {
public:
    int32_t id = 0;
    std::string key;
    int32_t version = 0;
    Unknown value;
    /// Not serialized.
    OwnerFlags flags = OwnerFlags::None;

    static void Describe(TypeBuilder<ModuleStageConfig> type);
};

/// An entry for one segment of users; "default" stands for everyone.
class ModuleStageSegmentConfig : public ModuleStageConfig {
public:
    std::string segment;

    static void Describe(TypeBuilder<ModuleStageSegmentConfig> type);
};

class ModuleStageDescriptor : public virtual Object {
public:
    ModuleStageID id;
    DateTime created;
    int32_t version = 0;
    /// Not serialized.
    DateTime accessed;

    ModuleStage ID() const { return id.ToModuleStage(); }
    static void Describe(TypeBuilder<ModuleStageDescriptor> type);
};

struct ModuleStageKeyVersion {
    int32_t id = 0;
    std::string key;
    int32_t version = 0;

    static void Describe(TypeBuilder<ModuleStageKeyVersion> type);
};

/// Tells a resolver that entries of a module stage changed. Its entries are "msId", "key", "stage", "segment",
/// "version" and "keys".
class ConfigurationChangedMessage : public CustomTable {
public:
    static constexpr std::string_view KEY = "changed";

    ConfigurationChangedMessage() = default;
    ConfigurationChangedMessage(int32_t msId, const std::string& key, const std::string& stage,
                                const std::optional<std::string>& segment, int32_t version,
                                const std::optional<std::vector<std::string>>& keys);
    /// Takes the entries of any table, such as the data of a received message.
    explicit ConfigurationChangedMessage(const CustomTable& data);

    int32_t MsId() const;
    int32_t Version() const;
    std::optional<std::string> Key() const;
    std::optional<std::string> Stage() const;
    std::optional<std::string> Segment() const;
    /// None when the message names no keys.
    std::optional<std::vector<std::string>> ConfigKeys() const;
    void SetConfigKeys(const std::optional<std::vector<std::string>>& keys);
    ModuleStageID ID() const { return {Key().value_or(""), Stage().value_or("")}; }
};

}  // namespace Quorvel
