// The bases of everything that is stored in or beside a table: parts of definitions, player records and definitions.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/Fwd.h"
#include "runtime/Object.h"

namespace Quorvel {

struct SerializableObject : virtual Object {};

/// A row of a table, stored under its Id.
struct SerializableObjectWithId : SerializableObject {
    int64_t Id = 0;

    static void Describe(TypeBuilder<SerializableObjectWithId> type);
};

/// A row of a game data table. Its table is named after its class.
struct VersionContentDefinition : SerializableObjectWithId {
    /// What content, messages and analytics call the row.
    std::string Name;

    /// The name of the row's table.
    std::string DefinitionName() const;

    /// Throws InvalidOperationException for a value type.
    static std::string GetDefinitionName(const TypeInfo& type);
    /// T may be only declared.
    template <class T>
    static const std::string& GetDefinitionName() {
        static const std::string name = NameOfTable(typeid(T*));
        return name;
    }

    static void Describe(TypeBuilder<VersionContentDefinition> type);

private:
    static std::string NameOfTable(const std::type_info& pointerType);
};

/// For an object that adjusts itself before it is written and after it is read.
class SerializableObjectWithCallbacks : public virtual Object {
public:
    static void Describe(TypeBuilder<SerializableObjectWithCallbacks> type);

protected:
    virtual void OnSerialize() {}
    virtual void OnDeserialize() {}
};

}  // namespace Quorvel
