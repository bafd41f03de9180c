#include "game_logic/stage/server/RowReferences.h"

#include <set>

#include "data/version_contents/Selection.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

class References {
public:
    std::vector<RowId> Named;

    void Of(const Object& object) {
        if (!seen.insert(&object).second) return;
        const TypeInfo& type = TypeOf(object);
        if (type.IsKnown()) Fields(type, AddressOf(object));
    }

private:
    void Fields(const TypeInfo& type, const void* owner) {
        for (const FieldInfo& field : type.Fields()) {
            if (!field.IsState()) continue;
            const auto* row = field.Attribute<RowReference>();
            field.Read(owner, [&](const void* value) { Value(*field.Type, value, row); });
        }
    }

    /// `row` is what the field says that its ids name, for ids that do not say it themselves.
    void Value(const TypeInfo& type, const void* value, const RowReference* row) {
        switch (type.Kind()) {
            case TypeKind::Struct:
            case TypeKind::Object:
                if (type.IsA(TypeOf<IDefinitionSelection>())) return Selection(type, value, row);
                return Fields(type, value);
            case TypeKind::Reference:
                if (const auto object = type.GetObject(value)) Of(*object);
                return;
            case TypeKind::Optional:
            case TypeKind::List:
                for (size_t index = 0; index < type.Count(value); ++index)
                    Value(type.Element(), type.At(value, index), row);
                return;
            case TypeKind::Set:
                return type.ForEach(value, [&](const void* key, void*) { Value(type.Key(), key, row); });
            case TypeKind::Map:
                return type.ForEach(value, [&](const void* key, void* entry) {
                    Value(type.Key(), key, nullptr);
                    Value(type.Element(), entry, row);
                });
            default: return;
        }
    }

    void Selection(const TypeInfo& type, const void* value, const RowReference* row) {
        const auto* own = type.Attribute<RowReference>();
        const std::string& table = row && !row->Table.empty() ? row->Table : own ? own->Table : NoTable;
        const FieldInfo* id = type.FindField("DefinitionId");
        if (table.empty() || !id) return;
        id->Read(value, [&](const void* number) {
            if (const int64_t definition = id->Type->GetInteger(number); definition != 0)
                Named.emplace_back(table, definition);
        });
    }

    inline static const std::string NoTable;
    std::set<const Object*> seen;
};

}  // namespace

std::vector<RowId> RowsNamedBy(const Object& definition) {
    References references;
    references.Of(definition);
    return std::move(references.Named);
}

}  // namespace Tarnwick
