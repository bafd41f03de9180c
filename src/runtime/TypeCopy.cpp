// Copying and comparing values by their descriptions.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Relies on the order of TypeKind, where Bool, Integer, Float, String and Enum come first. Such
// values hold no references, so a ReferenceMap has nothing to change in them.
bool IsPlain(const TypeInfo& type) {
    return type.Kind() <= TypeKind::Enum;
}

// Injected and read-only fields keep what the target already has. A property has no address, so
// its value travels through a temporary and the setter instead of being copied in place.
void CopyFields(const TypeInfo& type, const void* from, void* to, const ReferenceMap& map) {
    for (const FieldInfo& field : type.Fields()) {
        if (!field.IsState()) continue;
        if (void* target = field.Address(to)) {
            CopyValue(*field.Type, field.Address(from), target, map);
            continue;
        }
        field.Read(from, [&](const void* source) {
            field.Modify(to, [&](void* target) { CopyValue(*field.Type, source, target, map); });
        });
    }
}

// Assign copies the whole struct at once but knows nothing of `map`. With a map, the fields that
// may hold references are therefore copied a second time to redirect them.
void CopyStruct(const TypeInfo& type, const void* from, void* to, const ReferenceMap& map) {
    const auto assign = type.Shape().Assign;
    if (!assign) return CopyFields(type, from, to, map);

    assign(from, to);
    if (!map) return;
    for (const FieldInfo& field : type.Fields()) {
        if (IsPlain(*field.Type) || !field.IsState()) continue;
        if (void* target = field.Address(to)) CopyValue(*field.Type, field.Address(from), target, map);
    }
}

void CopyEntries(const TypeInfo& type, const void* from, void* to, const ReferenceMap& map) {
    type.Reset(to);
    const auto key = type.Key().NewValue();
    type.ForEach(from, [&](const void* sourceKey, const void* value) {
        // The key is mapped before it is inserted, so a set of references is filled with the
        // mapped objects.
        CopyValue(type.Key(), sourceKey, key.get(), map);
        if (void* target = type.Insert(to, key.get())) CopyValue(type.Element(), value, target, map);
    });
}

bool FieldsEqual(const TypeInfo& type, const void* a, const void* b) {
    bool equal = true;
    for (const FieldInfo& field : type.Fields()) {
        // The reads are nested because a property's value lives only while its callback runs, and
        // both sides are needed at once.
        field.Read(a, [&](const void* left) {
            field.Read(b, [&](const void* right) { equal = ValuesEqual(*field.Type, left, right); });
        });
        if (!equal) return false;
    }
    return true;
}

bool EntriesEqual(const TypeInfo& type, const void* a, const void* b) {
    // Equal counts also keep `index` inside `entries` below. Entries are compared pairwise in
    // visiting order: keys 1, 2 against 1, 3 agree at index 0 and differ at index 1.
    if (type.Count(a) != type.Count(b)) return false;

    // Keys are copied, because a set may show its elements only for the moment.
    std::vector<std::pair<TypeInfo::Value, const void*>> entries;
    type.ForEach(a, [&](const void* key, const void* value) {
        entries.emplace_back(type.Key().NewValue(), value);
        CopyValue(type.Key(), key, entries.back().first.get());
    });
    size_t index = 0;
    bool equal = true;
    type.ForEach(b, [&](const void* key, const void* value) {
        const auto& [otherKey, otherValue] = entries[index++];
        equal = equal && ValuesEqual(type.Key(), otherKey.get(), key) &&
                (!value || ValuesEqual(type.Element(), otherValue, value));
    });
    return equal;
}

/// Makes every owned object first and fills them afterwards, so that a back reference finds its copy wherever it lies.
class Cloner {
public:
    Ref<Object> Run(const Object& root) {
        const Ref<Object> result = CopyOf(const_cast<Object*>(&root));
        bool hasBackReferences = false;
        // This pass discovers the owned objects while it copies. If P owns C and C points back at
        // P, filling P creates the copy of C, but C's copy still points at the original P.
        Fill([&](const Ref<Object>& original, bool isOwning) {
            hasBackReferences |= !isOwning;
            return isOwning ? CopyOf(original) : original;
        });
        if (!hasBackReferences) return result;

        // Now that every copy exists, all objects are filled again: C's copy gets the copy of P,
        // while a reference to something outside the clone stays as it was. Property setters run a
        // second time here.
        Fill([&](const Ref<Object>& original, bool) {
            const auto copy = copies.find(original);
            return copy == copies.end() ? original : copy->second;
        });
        return result;
    }

private:
    // An empty slot means the object is new, so one reached through two owning references is
    // created and queued once.
    Ref<Object> CopyOf(const Ref<Object>& original) {
        Ref<Object>& copy = copies[original];
        if (!copy) {
            copy = TypeOf(*original).Create();
            originals.push_back(original);
        }
        return copy;
    }

    void Fill(const ReferenceMap& map) {
        // The list grows meanwhile.
        for (size_t i = 0; i < originals.size(); ++i) {
            // Held by value, because CopyValue may call CopyOf, whose push_back can move the
            // elements of `originals`.
            const Ref<Object> original = originals[i];
            CopyValue(TypeOf(*original), AddressOf(*original), AddressOf(*copies[original]), map);
        }
    }

    std::vector<Ref<Object>> originals;
    std::unordered_map<Ref<Object>, Ref<Object>> copies;
};

}  // namespace

void CopyValue(const TypeInfo& type, const void* from, void* to, const ReferenceMap& map) {
    if (from == to && !map) return;
    switch (type.Kind()) {
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Float:
        case TypeKind::Enum: std::memmove(to, from, type.Size()); return;
        case TypeKind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); return;
        case TypeKind::Optional:
        case TypeKind::List: {
            const size_t count = type.Count(from);
            // Fails for a container of fixed size that holds another number of elements.
            if (!type.Resize(to, count)) throw InvalidOperationException("Could not copy a " + type.Name() + ".");
            for (size_t i = 0; i < count; ++i) CopyValue(type.Element(), type.At(from, i), type.At(to, i), map);
            return;
        }
        case TypeKind::Set:
        case TypeKind::Map: return CopyEntries(type, from, to, map);
        case TypeKind::Reference: {
            const Ref<Object> object = type.GetObject(from);
            return type.SetObject(to, object && map ? map(object, type.IsOwning()) : object);
        }
        case TypeKind::Struct: return CopyStruct(type, from, to, map);
        // Members without a description are not carried over; in a clone they keep what the
        // constructor gave them.
        case TypeKind::Object: return CopyFields(type, from, to, map);
    }
}

bool ValuesEqual(const TypeInfo& type, const void* a, const void* b) {
    switch (type.Kind()) {
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Enum: return std::memcmp(a, b, type.Size()) == 0;
        // Compared as numbers, not bytes: 0.0 equals -0.0, and NaN differs even from itself.
        case TypeKind::Float: return type.GetFloat(a) == type.GetFloat(b);
        case TypeKind::String: return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
        case TypeKind::Optional:
        case TypeKind::List:
            if (type.Count(a) != type.Count(b)) return false;
            for (size_t i = 0; i < type.Count(a); ++i) {
                if (!ValuesEqual(type.Element(), type.At(a, i), type.At(b, i))) return false;
            }
            return true;
        case TypeKind::Set:
        case TypeKind::Map: return EntriesEqual(type, a, b);
        case TypeKind::Reference: return type.GetObject(a) == type.GetObject(b);
        case TypeKind::Struct:
        case TypeKind::Object: break;
    }
    // The type's own comparison takes precedence over the one by fields.
    return type.Shape().Equal ? type.Shape().Equal(a, b) : FieldsEqual(type, a, b);
}

Ref<Object> CloneObject(const Object& object) {
    return Cloner().Run(object);
}

Ref<Object> ShallowCloneObject(const Object& object) {
    const TypeInfo& type = TypeOf(object);
    Ref<Object> copy = type.Create();
    CopyValue(type, AddressOf(object), AddressOf(*copy));
    return copy;
}

}  // namespace Quorvel
