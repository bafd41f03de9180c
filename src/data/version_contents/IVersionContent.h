// The game data tables of one data version, as the game reads them. They do not change once loaded. A lookup hands
// out the stored definition, and "first" means first in the table's file.
#pragma once

#include <string_view>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/SerializableObject.h"

namespace Quorvel {

class IContentVersion;

class IVersionContent : public virtual Object {
public:
    virtual int64_t DataVersion() const = 0;
    /// How many tables there are.
    virtual int32_t Count() const = 0;
    /// None when there is no table of that name.
    virtual Ref<ISerializableDataTable> FindTable(std::string_view name) const = 0;

    bool IsEmpty() const { return Count() == 0; }

    /// The definition, or none.
    template <class T>
    Ref<T> Find(int64_t id) const {
        return As<T>(FindRow(TableOf<T>(), id));
    }
    template <class T>
    Ref<T> Find(const Selection<T>& selection) const {
        return Find<T>(selection.DefinitionId);
    }
    /// Empty when the table is missing.
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        std::vector<Ref<T>> definitions;
        for (const auto& row : AllRows(TableOf<T>())) {
            if (Ref<T> definition = As<T>(row)) definitions.push_back(std::move(definition));
        }
        return definitions;
    }
    template <class T>
    Ref<T> FirstOrDefault() const {
        return As<T>(FirstRow(TableOf<T>()));
    }
    /// Throws when the table is missing or empty.
    template <class T>
    Ref<T> GetFirst() const {
        Ref<T> first = FirstOrDefault<T>();
        if (!first) ThrowNoFirstRow(TableOf<T>(), typeid(T));
        return first;
    }

    // The same with a flag; on failure the output is left empty.
    template <class T>
    bool TryGet(int64_t id, Ref<T>& definition) const {
        definition = Find<T>(id);
        return definition != nullptr;
    }
    /// True when the table exists, even if it is empty.
    template <class T>
    bool TryGetAll(std::vector<Ref<T>>& definitions) const {
        definitions = GetAll<T>();
        return FindTable(TableOf<T>()) != nullptr;
    }
    template <class T>
    bool TryGetFirstOrDefault(Ref<T>& definition) const {
        definition = FirstOrDefault<T>();
        return definition != nullptr;
    }
    /// Fails also for a table of another data version.
    bool TryGet(const IContentVersion& version, Ref<ISerializableDataTable>& table) const;

    Ref<IObjectWithId> FindRow(std::string_view table, int64_t id) const;

    static void Describe(TypeBuilder<IVersionContent> type);

private:
    template <class T>
    static const std::string& TableOf() {
        return VersionContentDefinition::GetDefinitionName<T>();
    }

    std::vector<Ref<IObjectWithId>> AllRows(std::string_view table) const;
    Ref<IObjectWithId> FirstRow(std::string_view table) const;
    [[noreturn]] void ThrowNoFirstRow(const std::string& table, const std::type_info& rowType) const;
};

}  // namespace Quorvel
