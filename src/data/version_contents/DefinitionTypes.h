// The kinds of definition that have a table. Each module registers its own:
//     RegisterDefinitions<StageDefinition, WaveDefinition>();
#pragma once

#include <string_view>
#include <vector>

#include "data/version_contents/SerializableDataTable.h"
#include "runtime/JsonValue.h"

namespace Quorvel {

struct DefinitionType {
    template <class TDefinition>
    static DefinitionType Of() {
        static_assert(std::is_base_of_v<IVersionContentDefinition, TDefinition>,
                      "All types must have interface IVersionContentDefinition");
        static_assert(!std::is_abstract_v<TDefinition>, "All types must be real, don't use interface/abstract types");
        return {&TypeOf<TDefinition>(), &TypeOf<SerializableDataTable<TDefinition>>()};
    }

    const std::string& TableName() const { return Row->Name(); }

    const TypeInfo* Row;
    const TypeInfo* Table;
};

/// Also enters the class in the type registry. Another class of the same short name is an ArgumentException.
void RegisterDefinition(DefinitionType type);
template <class... TDefinition>
void RegisterDefinitions() {
    (RegisterDefinition(DefinitionType::Of<TDefinition>()), ...);
}

/// In the order of registration.
std::vector<DefinitionType> AllowedDefinitionTypes();

using TableMap = OrderedMap<std::string, Ref<ISerializableDataTable>>;

/// Maps an object of named tables, each of which is read as the registered definition of its name.
namespace SerializableDataTableDictionaryConverter {
JsonValue Write(const TableMap& tables);
/// Passes over names that start with "$"; any other unknown name is a JsonException.
TableMap Read(const JsonValue& json);
}  // namespace SerializableDataTableDictionaryConverter

}  // namespace Quorvel
