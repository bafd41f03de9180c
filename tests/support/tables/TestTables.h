// Game data for a test: while it lives, selections and both service locators resolve against its content.
//     TestTables tables;
//     const auto gold = tables.Add<CurrencyDefinition>(1, "Gold");
#pragma once

#include "data/version_contents/VersionContent.h"

namespace Quorvel {

class TestTables {
public:
    explicit TestTables(Ref<VersionContent> content = Make<VersionContent>(1));
    TestTables(const TestTables&) = delete;
    ~TestTables();

    /// Appends a new row, and its table if that is missing.
    template <class TDefinition>
    Ref<TDefinition> Add(int64_t id, std::string name = {}) {
        using Table = SerializableDataTable<TDefinition>;
        auto& table = Content->Definitions[VersionContentDefinition::GetDefinitionName<TDefinition>()];
        if (!table) table = Make<Table>();

        const auto row = Make<TDefinition>();
        row->Id = id;
        row->Name = std::move(name);
        return Cast<Table>(table)->Data.Add(id, row);
    }

    const Ref<VersionContent> Content;
};

}  // namespace Quorvel
