// Fills values of described types from content. docs/CONTENT.md gives the forms that each kind of value may take.
// Every failure is a ContentException with file and line.
#pragma once

#include "platform/assets/ContentNode.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// Changes only what the node mentions. An Object is filled as `type`.
void ReadContentValue(const ContentNode& node, const TypeInfo& type, void* value);
/// The same for a record or class, passing over its converter; a converter can fall back on it.
void ReadContentFields(const ContentNode& node, const TypeInfo& type, void* value);
/// A new object of `type`, or of the subclass that the node's tag names.
Ref<Object> ReadContentObject(const ContentNode& node, const TypeInfo& type);

template <class T>
void ReadContentInto(const ContentNode& node, T& value) {
    if constexpr (std::is_base_of_v<Object, T>) {
        if (TypeOf(value).IsKnown()) return ReadContentValue(node, TypeOf(value), AddressOf(value));
    }
    ReadContentValue(node, TypeOf<T>(), std::addressof(value));
}

/// A Ref<T> for a class derived from Object, otherwise a T.
template <class T>
auto ReadContent(const ContentNode& node) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return Cast<T>(ReadContentObject(node, TypeOf<T>()));
    } else {
        T value{};
        ReadContentInto(node, value);
        return value;
    }
}

void SetContentConverter(const TypeInfo& type, std::function<void(const ContentNode&, void*)> read);

/// Gives a type its own syntax: `read(const ContentNode&, T&)`. It is not called for a null node.
template <class T, class Read>
void SetContentConverter(Read read) {
    SetContentConverter(TypeOf<T>(),
                        [read](const ContentNode& node, void* value) { read(node, *static_cast<T*>(value)); });
}

/// Letters and digits only, in lower case: how the names of fields are compared.
std::string FoldedName(std::string_view name);
/// Whether `name` folds to `folded`, which FoldedName gave; it allocates nothing, as a template asks for every field.
bool SameFoldedName(std::string_view name, std::string_view folded);
/// The field that content may set under this name, or null.
const FieldInfo* FindContentField(const TypeInfo& type, std::string_view name);
/// The node as a map of fields: a single value stands for the first field, and a list for the fields in order. For a
/// component or asset these are the fields that its own class adds.
ContentNode AsFieldMap(const ContentNode& node, const TypeInfo& type);

/// While it lives, names in reference fields are looked up through it first. Null shuts out an outer one.
class ReferenceScope {
public:
    /// Everything of that class that a name or pattern stands for; empty when it names nothing here.
    using Resolver = std::function<std::vector<Ref<Object>>(const ContentNode& name, const TypeInfo& type)>;

    explicit ReferenceScope(Resolver resolver);
    ReferenceScope(const ReferenceScope&) = delete;
    ~ReferenceScope();

private:
    Resolver outer;
};

}  // namespace Quorvel
