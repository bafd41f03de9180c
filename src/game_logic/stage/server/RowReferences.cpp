/*
 * Collects the table-and-id pairs that a definition names, steered by run-time type descriptions.
 * Of enters an object, Fields hands each of its state fields to Value, and Value recurses through
 * structs, references and containers until it meets a selection, which Selection appends to Named.
 * RowsNamedBy runs a fresh walk for each definition, so nothing carries over between calls.
 */
#include "game_logic/stage/server/RowReferences.h"

#include <set>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

const std::string NoTable;

}  // namespace

void DefinitionWalk::Of(const Object& object) {
    // Marked before its fields are read, so objects that refer back to each other end the
    // recursion here. The key is the address: two equal objects at different addresses are both
    // walked.
    if (!seen.insert(&object).second) return;
    if (visit) visit(object);
    const TypeInfo& type = TypeOf(object);
    if (type.IsKnown()) Fields(type, AddressOf(object));
}

void DefinitionWalk::Fields(const TypeInfo& type, const void* owner) {
    for (const FieldInfo& field : type.Fields()) {
        if (!field.IsState()) continue;
        const auto* row = field.Attribute<RowReference>();
        field.Read(owner, [&](const void* value) { Value(*field.Type, value, row); });
    }
}

void DefinitionWalk::Value(const TypeInfo& type, const void* value, const RowReference* row) {
    switch (type.Kind()) {
        case TypeKind::Struct:
            if (type.IsA(TypeOf<IDefinitionSelection>())) return Selection(type, value, row);
            return Fields(type, value);
        case TypeKind::Object:
            if (type.IsA(TypeOf<IDefinitionSelection>())) return Selection(type, value, row);
            return Of(*type.ObjectAt(value));
        case TypeKind::Reference:
            if (const auto object = type.GetObject(value)) Of(*object);
            return;
        case TypeKind::Optional:
        case TypeKind::List:
            for (size_t index = 0; index < type.Count(value); ++index)
                Value(type.Element(), type.At(value, index), row);
            return;
        case TypeKind::Set: return type.ForEach(value, [&](const void* key, void*) { Value(type.Key(), key, row); });
        case TypeKind::Map:
            return type.ForEach(value, [&](const void* key, void* entry) {
                // The field's RowReference speaks for the map's values only; a selection used as
                // key is noted only if its own type names a table.
                Value(type.Key(), key, nullptr);
                Value(type.Element(), entry, row);
            });
        default: return;
    }
}

void DefinitionWalk::Selection(const TypeInfo& type, const void* value, const RowReference* row) {
    const auto* own = type.Attribute<RowReference>();
    // The field's table wins over the one that the selection's type declares. With neither, the
    // selection is skipped, as is one whose id is 0.
    const std::string& table = row && !row->Table.empty() ? row->Table : own ? own->Table : NoTable;
    const FieldInfo* id = type.FindField("DefinitionId");
    if (table.empty() || !id) return;
    id->Read(value, [&](const void* number) {
        if (const int64_t definition = id->Type->GetInteger(number); definition != 0)
            Named.emplace_back(table, definition);
    });
}

bool HoldsStages(const std::string& table) {
    return table == TableOf<StageDefinition>() || table == TableOf<ChapterDefinition>() ||
           table == TableOf<ChapterProgressionDefinition>();
}

std::vector<RowId> RowsNamedBy(const Object& definition) {
    DefinitionWalk walk;
    walk.Of(definition);
    return std::move(walk.Named);
}

}  // namespace Tarnwick
