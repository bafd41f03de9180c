#include "framework/core/ExpressionHelper.h"

#include <fmt/core.h>

#include <set>

namespace Quorvel {
namespace {

using ExpressionHelper::Comparer;

using VisitedFields = std::set<const FieldInfo*>;

Comparer ComparerOf(const TypeInfo& type, VisitedFields& visited);

Comparer ValueComparer(const TypeInfo& type) {
    return [&type](const void* left, const void* right) { return ValuesEqual(type, left, right); };
}

Comparer ReferenceComparer(const TypeInfo& reference, VisitedFields& visited) {
    return [&reference, compare = ComparerOf(reference.Element(), visited)](const void* left, const void* right) {
        const TypeInfo& target = reference.Element();
        return compare(target.Cast(reference.GetObject(left).Get()), target.Cast(reference.GetObject(right).Get()));
    };
}

Comparer MemberComparer(const TypeInfo& type, VisitedFields& visited) {
    std::vector<std::pair<const FieldInfo*, Comparer>> parts;
    for (const FieldInfo& field : type.Fields()) {
        if (visited.contains(&field)) continue;
        if (field.Type->Kind() == TypeKind::Reference) {
            visited.insert(&field);
            parts.emplace_back(&field, ReferenceComparer(*field.Type, visited));
        } else {
            parts.emplace_back(&field, ValueComparer(*field.Type));
        }
    }
    return [parts](const void* left, const void* right) {
        bool equal = !parts.empty();
        for (const auto& [field, compare] : parts) {
            field->Read(left,
                        [&](const void* a) { field->Read(right, [&](const void* b) { equal = compare(a, b); }); });
            if (!equal) break;
        }
        return equal;
    };
}

Comparer ComparerOf(const TypeInfo& type, VisitedFields& visited) {
    const bool hasMembers = type.Kind() == TypeKind::Object || !type.Fields().empty();
    Comparer compare = hasMembers ? MemberComparer(type, visited) : ValueComparer(type);
    return [compare = std::move(compare)](const void* left, const void* right) {
        return left == right || (left && right && compare(left, right));
    };
}

}  // namespace

Comparer ExpressionHelper::CreateComparer(const TypeInfo& type, const std::vector<const FieldInfo*>& ignoredMembers) {
    VisitedFields visited(ignoredMembers.begin(), ignoredMembers.end());
    return ComparerOf(type, visited);
}

void DynamicObjectCopy::Copy(const TypeInfo& type, const void* source, void* target, bool logInfo) {
    if (logInfo) fmt::print("Copy values of type '{}'\n", type.FullName());
    for (const bool properties : {true, false}) {
        for (const FieldInfo& field : type.Fields()) {
            if (!field.IsState() || (field.Getter != nullptr) != properties) continue;
            if (logInfo) fmt::print("{}{}'\n", properties ? "Copy property '" : "Copy field '", field.Name);
            field.Read(source, [&](const void* from) {
                field.Modify(target, [&](void* to) { CopyValue(*field.Type, from, to); });
            });
        }
    }
}

}  // namespace Quorvel
