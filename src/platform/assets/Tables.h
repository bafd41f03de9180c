// The definition tables under content/tables. A top-level key names the class of a table's rows, and may appear in any
// number of files; a row is `<id> <Name>(<row it extends>): {fields}`, and one without an id is only there to be
// extended. The game reads tables as JSON text assets, "<Class>s", which the bake writes ahead of time.
#pragma once

#include <optional>

#include "platform/assets/ContentNode.h"
#include "runtime/TypeInfo.h"

namespace Quorvel::Tables {

/// The key of the text asset that maps each table to the digest of its JSON.
inline constexpr std::string_view HashesKey = "Hashes";
/// The set key of every hashes table: the baked one and those of the data variants.
inline constexpr std::string_view HashesSetKey = "hashes_table";

/// Gives a class a table even when content has no rows for it.
void Declare(const TypeInfo& rowType);
/// Those in content, then the other declared ones.
std::vector<std::string> Names();
/// "StageDefinitions" for "StageDefinition". `Some/Key(Class):` is a table under a key of its own.
std::string AssetKeyOf(std::string_view table);

/// The id of the row that a node names; a number stands for itself. "Table.Name" looks in another table, and with an
/// empty `table` a name is looked for in all of them.
int64_t IdOf(std::string_view table, const ContentNode& name);
/// For tests and tools. Throws ContentException when there is no such row.
int64_t IdOf(std::string_view table, std::string_view name);

/// "file:line" of a row's name, for a fault about the row; the table's name when there is no such row.
std::string WhereIs(std::string_view table, std::string_view row);

/// New objects for the rows, by ascending id. A bad row goes to `onError` and is left out; without one, it throws.
using ErrorHandler = std::function<void(const ContentException&)>;
std::vector<Ref<Object>> ReadRows(std::string_view table, const ErrorHandler& onError = {});

template <class Row>
std::vector<Ref<Row>> ReadRows() {
    std::vector<Ref<Row>> rows;
    for (const auto& row : ReadRows(TypeOf<Row>().Name())) rows.push_back(Cast<Row>(row));
    return rows;
}

/// {"Data":{"<id>":<row>,...}}
std::string ToJson(std::string_view table, const std::vector<Ref<Object>>& rows);
/// {"Hashes":{"<table>":"<SHA-256>",...}}, from tables and their JSON.
std::string HashesJson(const std::vector<std::pair<std::string, std::string>>& tables);
/// The text asset of a table or of the hashes, baked or made now; none for any other key.
std::optional<std::string> TextOf(std::string_view assetKey);

}  // namespace Quorvel::Tables
