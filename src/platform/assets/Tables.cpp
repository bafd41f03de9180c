/*
 * Turns table content into rows, objects and JSON text. Content parts that share a name are merged
 * into one indexed table when it is first asked for. Reading a row then lays its fields over those
 * of the rows it extends, adds its id and name, and builds an object, which is written as JSON
 * keyed by id. The index lasts until content is forgotten, while declared classes stay. TextOf
 * joins these steps, or reads the baked files instead when a baked folder is set.
 */
#include "platform/assets/Tables.h"

#include <openssl/sha.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/ranges.h>

#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "runtime/Json.h"
#include "runtime/OrderedMap.h"
#include "runtime/Text.h"

namespace Quorvel::Tables {
namespace {

constexpr std::string_view Folder = "tables";

struct Row : ContentEntry {
    int64_t Id = 0;  // 0 for a row that is only extended.
};

struct Table {
    std::string ClassName;
    ContentNode Key;
    OrderedMap<std::string, Row> Rows;
};

struct State {
    // TableNamed hands out references into this map, which stay valid as other tables are added
    // and end when the forget hook clears it.
    std::map<std::string, Table, std::less<>> Indexed;
    OrderedMap<std::string, const TypeInfo*> Declared;
};

// Not deleted, so code that still runs at exit does not find it destroyed.
State& state = *new State;

// The whole text has to be a number: "12" gives 12, while "12a" and a number too large for 64 bits
// give nothing.
std::optional<int64_t> AsId(std::string_view text) {
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(id) : std::nullopt;
}

// "12 Forest" gives id 12 and name "Forest". A bare "12" keeps "12" as its name too, and "Old
// Forest" has no leading number, so it keeps its full name and id 0.
Row ParseRow(const ContentNode& key, const ContentNode& body) {
    Row row{{Heading::Parse(key.Text()), key, body}};
    const size_t space = row.Name.find(' ');
    if (const auto id = AsId(row.Name.substr(0, space))) {
        // Refusing 0 here keeps it free to mean a row without an id.
        if (*id < 1 || *id > INT32_MAX) key.Fail("an id lies between 1 and 2147483647");
        row.Id = *id;
        if (space != row.Name.npos) row.Name = std::string(Text::Trim(row.Name.substr(space)));
    }
    return row;
}

const Table& TableNamed(std::string_view name) {
    if (const auto known = state.Indexed.find(name); known != state.Indexed.end()) return known->second;
    Content::SetForgetHook("tables", [] { state.Indexed.clear(); });
    // The name fills ClassName, so a table holds rows of the class it is named after unless a part
    // gives a base. For `Some/Key(Class):` the base replaces it.
    Table table{std::string(name)};
    std::map<int64_t, ContentNode> ids;
    for (const ContentEntry& part : Content::FindAll(Folder, name)) {
        table.Key = part.Key;
        if (!part.Base.empty()) table.ClassName = part.Base;
        for (const auto& [key, body] : part.Body.Entries()) {
            const Row row = ParseRow(key, body);
            if (!table.Rows.TryAdd(row.Name, row)) {
                key.Fail("the row \"" + row.Name + "\" is also at " + table.Rows.at(row.Name).Key.Where());
            }
            // Ids are unique across all parts of the table. Rows without an id are exempt, as
            // there may be many of them.
            if (row.Id != 0 && !ids.emplace(row.Id, key).second) {
                key.Fail("the id " + std::to_string(row.Id) + " is also at " + ids[row.Id].Where());
            }
        }
    }
    // Stored only once every part has been read, so a fault leaves no half-filled table and the
    // next request reads it again.
    return state.Indexed.emplace(name, std::move(table)).first->second;
}

const TypeInfo& RowTypeOf(const Table& table) {
    const TypeInfo* type = state.Declared.GetOr(table.ClassName, FindType(table.ClassName));
    if (!type) table.Key.Fail("\"" + table.ClassName + "\" is no registered class");
    return *type;
}

// The row's own fields win over those of its base, which win over those of the base's base. A
// chain without repeats gets no deeper than the number of rows less one, so going past that number
// means a loop: if A and B are the only rows and extend each other, this fails at depth 3.
ContentNode Inherited(const Table& table, const Row& row, size_t depth = 0) {
    const ContentNode own = row.Body.WithEntries(row.Body.Entries());
    if (row.Base.empty()) return own;
    const Row* base = table.Rows.Find(row.Base);
    if (!base) row.Key.Fail("there is no row \"" + row.Base + "\" to extend");
    if (depth > table.Rows.size()) row.Key.Fail("\"" + row.Name + "\" extends itself");
    return own.Over(Inherited(table, *base, depth + 1));
}

Ref<Object> ReadRow(const Table& table, const Row& row) {
    const TypeInfo& type = RowTypeOf(table);
    const ContentNode body = Inherited(table, row);
    // These lie over the merged body, so the id always comes from the row's key. The name is the
    // row's own Name field if it has one, else the name in its key; a Name inherited from a base
    // is not used, or rows would share it.
    std::vector<ContentNode::Entry> implied{{row.Key.WithText("Id"), row.Key.WithText(std::to_string(row.Id))}};
    if (const FieldInfo* name = FindContentField(type, "Name"); name && name->Type->Kind() == TypeKind::String) {
        const ContentNode* own = row.Body.Find("Name");
        implied.emplace_back(row.Key.WithText("Name"), own ? *own : row.Key.WithText(row.Name));
    }
    // A table can be read while a template's fields are being read. The empty scope keeps the
    // row's references from being looked up in that template's tree.
    const ReferenceScope outsideAnyTemplate(nullptr);
    return ReadContentObject(row.Key.WithEntries(std::move(implied)).Over(body), type);
}

/// A table may be asked for by its class, by the class's interface, or without the ending "Definition".
std::vector<std::string> TablesMeantBy(const std::string& table) {
    // The first name that fits ends the search: for "IStage" these are "IStage",
    // "IStageDefinition" and "Stage".
    for (const std::string& name : {table, table + "Definition", table.starts_with('I') ? table.substr(1) : table}) {
        if (Content::Contains(Folder, name) || state.Declared.contains(name)) return {name};
    }
    auto names = Content::Names(Folder);
    const TypeInfo* wanted = FindType(table);
    std::erase_if(names, [&](const std::string& name) {
        const TypeInfo* type = FindType(name);
        // Without an exact table, those whose class is a kind of the wanted one, or the reverse,
        // remain. If the wanted name is no known class, every table without a slash in its name
        // remains.
        return name.find('/') != name.npos || (wanted && !(type && (type->IsA(*wanted) || wanted->IsA(*type))));
    });
    return names;
}

std::optional<std::string> ReadBaked(std::string_view assetKey) {
    const std::ifstream file(Content::GetOptions().BakedFolder / "tables" / (std::string(assetKey) + ".json"));
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

}  // namespace

void Declare(const TypeInfo& rowType) {
    RegisterType(rowType);
    // Only the address is kept, so the type info has to outlive the tables.
    state.Declared[rowType.Name()] = &rowType;
}

std::vector<std::string> Names() {
    auto names = Content::Names(Folder);
    for (const auto& [name, type] : state.Declared) {
        if (!Content::Contains(Folder, name)) names.push_back(name);
    }
    return names;
}

std::string AssetKeyOf(std::string_view table) {
    return std::string(table) + (table.find('/') == table.npos ? "s" : "");
}

// A number is returned as it is, without checking that such a row exists. Otherwise the first dot
// splits off the table, so "Stage.a.b" means the row "a.b" in "Stage".
int64_t IdOf(std::string_view table, const ContentNode& name) {
    std::string_view rowName = name.Text();
    if (const auto id = AsId(rowName)) return *id;
    if (const size_t dot = rowName.find('.'); dot != rowName.npos) {
        table = rowName.substr(0, dot);
        rowName.remove_prefix(dot + 1);
    }
    const Row* found = nullptr;
    // The search goes on after a match, so that a name found in two tables fails instead of
    // depending on their order. Rows without an id do not count as matches.
    for (const std::string& candidate : TablesMeantBy(std::string(table))) {
        const Row* row = TableNamed(candidate).Rows.Find(rowName);
        if (!row || row->Id == 0) continue;
        if (found) name.Fail("several tables have this row; write \"" + candidate + "." + row->Name + "\" or the like");
        found = row;
    }
    if (!found) name.Fail(fmt::format("there is no row \"{}\" in {}", rowName, table.empty() ? "any table" : table));
    return found->Id;
}

int64_t IdOf(std::string_view table, std::string_view name) {
    return IdOf(table, ContentNode().WithText(std::string(name)));
}

std::string WhereIs(std::string_view table, std::string_view row) {
    const Table& rows = TableNamed(table);
    const Row* found = rows.Rows.Find(std::string(row));
    return found ? found->Key.Where() : std::string(table);
}

std::vector<Ref<Object>> ReadRows(std::string_view tableName, const ErrorHandler& onError) {
    // Outside the try below, so a fault in the table itself, such as a repeated id, throws even
    // when there is an error handler.
    const Table& table = TableNamed(tableName);
    auto rows = table.Rows.Values();
    std::ranges::sort(rows, {}, &Row::Id);
    std::vector<Ref<Object>> objects;
    for (const Row& row : rows) {
        try {
            if (row.Id != 0) objects.push_back(ReadRow(table, row));
        } catch (const ContentException& error) {
            if (!onError) throw;
            onError(error);
        }
    }
    return objects;
}

std::string ToJson(std::string_view table, const std::vector<Ref<Object>>& rows) {
    JsonValue::Members data;
    for (const auto& row : rows) {
        const TypeInfo& type = TypeOf(*row);
        JsonValue json = ToJsonValue(type, AddressOf(*row));
        // The class is written only where it differs from the table's own, and as the first
        // member.
        if (type != RowTypeOf(TableNamed(table)) && !json.Find("$type")) {
            json.AsObject().insert(json.AsObject().begin(), {"$type", type.Name()});
        }
        // Taken out before `json` is moved from on the next line.
        std::string id = json["Id"].ToString();
        data.push_back({std::move(id), std::move(json)});
    }
    return JsonValue(JsonValue::Members{{"Data", JsonValue(std::move(data))}}).ToString();
}

std::string HashesJson(const std::vector<std::pair<std::string, std::string>>& tables) {
    JsonValue hashes = JsonValue::NewObject();
    for (const auto& [name, json] : tables) {
        if (name.find('/') != name.npos) continue;
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(json.data()), json.size(), digest);
        // Two uppercase digits for each byte, so 10 becomes "0A" and the 32 bytes make 64
        // characters. The digest covers the exact JSON text, so a change in formatting alters it
        // too.
        hashes.Set(name, fmt::format("{:02X}", fmt::join(digest, "")));
    }
    return JsonValue(JsonValue::Members{{"Hashes", hashes}}).ToString(Formatting::Indented);
}

std::optional<std::string> TextOf(std::string_view assetKey) {
    const auto names = Names();
    const auto table = std::ranges::find(names, assetKey, AssetKeyOf);
    if (table == names.end() && assetKey != HashesKey) return std::nullopt;
    // With a baked folder, a known key whose file cannot be opened gives no text; it is not made
    // from content instead.
    if (!Content::GetOptions().BakedFolder.empty()) return ReadBaked(assetKey);
    if (table != names.end()) return ToJson(*table, ReadRows(*table));

    std::vector<std::pair<std::string, std::string>> tables;
    // Covers the declared tables only, and makes the same text that a request for each table would
    // make, so the digests match it.
    for (const auto& [name, type] : state.Declared) tables.emplace_back(name, ToJson(name, ReadRows(name)));
    return HashesJson(tables);
}

}  // namespace Quorvel::Tables
