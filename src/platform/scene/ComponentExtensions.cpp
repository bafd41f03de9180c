/*
 * Clones components by way of their runtime type descriptions: a fresh instance of the original's
 * class receives its state fields and joins the target object. The field copy also works alone,
 * between two objects that already exist.
 */
#include "platform/scene/ComponentExtensions.h"

#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Quorvel::ComponentExtensions {

Ref<Component> CloneComponent(const Ref<Component>& original, const Ref<SceneObject>& target) {
    if (!original) throw ArgumentNullException("original");
    if (!target) throw ArgumentNullException("target");
    const TypeInfo& type = TypeOf(*original);
    if (!type.CanCreate()) throw InvalidOperationException(type.Name() + " cannot be created.");
    const Ref<Component> copy = Cast<Component>(type.Create());
    // Filled before it joins the object, so that its callbacks see the copied values.
    CopySerializedFields(*original, *copy);
    target->Attach(copy);
    return copy;
}

void CopySerializedFields(const Object& source, Object& target) {
    const TypeInfo& type = TypeOf(source);
    const void* from = AddressOf(source);
    void* to = AddressOf(target);
    // The fields are listed by the source's class, so the target must be of that class or derived
    // from it; otherwise they would be written where it has none.
    if (!TypeOf(target).IsA(type)) throw ArgumentException("The target is not of the source's class.");
    // Shallow: whatever a field refers to is shared, owned or not.
    const ReferenceMap shared = [](const Ref<Object>& referenced, bool /*isOwning*/) { return referenced; };
    for (const FieldInfo& field : type.Fields()) {
        if (!field.IsState()) continue;
        // Caught for each field, so one that fails keeps the others from being lost; the target
        // may then be only partly filled.
        try {
            field.Read(from, [&](const void* value) {
                field.Modify(to, [&](void* destination) { CopyValue(*field.Type, value, destination, shared); });
            });
        } catch (const std::exception& error) {
            Diagnostics::Error("Failed to copy field '" + std::string(field.Name) + "': " + error.what());
        }
    }
}

}  // namespace Quorvel::ComponentExtensions
