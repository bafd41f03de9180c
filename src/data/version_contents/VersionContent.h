// The tables of one data version, by name. Whoever loads them fills it completely before anyone reads it.
#pragma once

#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/IVersionContent.h"

namespace Quorvel {

class VersionContent final : public SerializableObject, public IVersionContent {
public:
    explicit VersionContent(int64_t dataVersion = 0) : dataVersion(dataVersion) {}

    int64_t DataVersion() const override { return dataVersion; }
    int32_t Count() const override { return static_cast<int32_t>(Definitions.size()); }
    Ref<ISerializableDataTable> FindTable(std::string_view name) const override { return Definitions.GetOr(name); }

    // A table name that is present, or two rows with one id, is an ArgumentException and adds nothing.
    VersionContent& Add(std::string_view name, Ref<ISerializableDataTable> table);
    VersionContent& Add(const TypeInfo& definitionType, const std::vector<Ref<IVersionContentDefinition>>& definitions);
    template <class TDefinition>
    VersionContent& Add(const std::vector<Ref<TDefinition>>& definitions) {
        return Add(VersionContentDefinition::GetDefinitionName<TDefinition>(), TableOfRows(definitions));
    }

    VersionContent& Clear();

    auto begin() const { return Definitions.begin(); }
    auto end() const { return Definitions.end(); }

    TableMap Definitions;

    static void Describe(TypeBuilder<VersionContent> type);

private:
    template <class TRow>
    static Ref<ISerializableDataTable> TableOfRows(const std::vector<Ref<TRow>>& rows) {
        const auto table = Make<SerializableDataTable<TRow>>();
        for (const Ref<TRow>& row : rows) table->Data.Add(row->Id, row);
        return table;
    }

    int64_t dataVersion;
};

}  // namespace Quorvel
