// The descriptions of the scene's own classes, and everything that copies by description.
#include <algorithm>
#include <unordered_map>

#include "platform/assets/Asset.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneInternals.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Makes blank twins first and fills them afterwards, so that fields may refer to anything that is being copied.
class Copier {
public:
    // Registers the twin under the original's address and queues the original for FillTwins, so
    // that a field pointing at it can later be led to the twin. A type that cannot be created
    // stops the whole copy here.
    template <class T>
    Ref<T> NewTwin(const T& original) {
        const TypeInfo& type = TypeOf(original);
        if (!type.CanCreate())
            throw InvalidOperationException(type.Name() + " is not registered, and cannot be copied.");
        const Ref<Object> twin = type.Create();
        twins[&original] = twin;
        unfilled.push_back(&original);
        return Cast<T>(twin);
    }

    // Hands the copy out through the parameter, not as a result, so that Clone still holds the
    // root when a later component or child throws.
    void NewTree(const SceneObject& original, Transform* parent, Ref<SceneObject>& copy) {
        copy = SceneInternals::NewObject(NewTwin(*original.GetTransform()), original.GetName(), parent);
        // The transform was registered by NewTwin, the object is registered here, so a field may
        // name either. The object is not queued for filling, as the lines below set its state by
        // hand.
        twins[&original] = copy;
        copy->SetTag(original.GetTag());
        copy->SetLayer(original.GetLayer());
        SceneInternals::SetActiveQuietly(*copy, original.IsActiveSelf());
        const auto& components = original.GetAllComponents();
        // Starts at 1 because the transform is the first component and came with the object.
        for (size_t i = 1; i < components.size(); ++i) SceneInternals::AddQuietly(*copy, NewTwin(*components[i]));
        for (const auto& child : original.GetTransform()->GetChildren()) {
            Ref<SceneObject> childCopy;
            NewTree(*child->GetSceneObject(), copy->GetTransform(), childCopy);
        }
    }

    // Must come after the last twin is made: a target that has none by then counts as lying
    // outside the copy, and the field would go on pointing at the original.
    void FillTwins() {
        for (const Object* original : std::exchange(unfilled, {})) Fill(*original);
    }

private:
    void Fill(const Object& original) {
        CopyValue(TypeOf(original), AddressOf(original), AddressOf(*twins[&original]),
                  [this](const Ref<Object>& target, bool isOwning) { return Counterpart(target, isOwning); });
    }

    /// Records that a component owns are copied with it; assets and the rest of the scene are shared.
    Ref<Object> Counterpart(const Ref<Object>& target, bool isOwning) {
        // A target inside the copied tree is swapped for its twin whether it is owned or not. A
        // record owned through two fields is therefore copied once, and both twins share it.
        if (const auto found = twins.find(target.Get()); found != twins.end()) return found->second;
        if (!isOwning || Is<Asset>(target) || Is<SceneNode>(target) || !TypeOf(*target).CanCreate()) return target;
        // Registered before it is filled, so that a record that leads back to itself finds this
        // twin and does not recurse for ever.
        const Ref<Object> twin = twins[target.Get()] = TypeOf(*target).Create();
        Fill(*target);
        return twin;
    }

    std::unordered_map<const Object*, Ref<Object>> twins;
    std::vector<const Object*> unfilled;
};

// A list counts when its elements do, at any depth, so a list of lists of references is one too.
bool HoldsReferences(const TypeInfo& type) {
    return type.Kind() == TypeKind::Reference || (type.Kind() == TypeKind::List && HoldsReferences(type.Element()));
}

}  // namespace

void Component::Describe(TypeBuilder<Component> type) {
    type.Fields(type.Field("Enabled", &Component::enabledSelf));
}

void Behaviour::Describe(TypeBuilder<Behaviour> type) {
    type.Base<Component>();
}

// Only the local pose is described. Parent and children are left out because NewTree builds those
// links itself.
void Transform::Describe(TypeBuilder<Transform> type) {
    type.Base<Component>().Fields(type.Field("At", &Transform::localPosition),
                                  type.Field("Rotation", &Transform::localRotation),
                                  type.Field("Scale", &Transform::localScale));
}

void LayerMask::Describe(TypeBuilder<LayerMask> type) {
    type.Fields(FIELD(Bits));
}

Ref<SceneObject> SceneInternals::Clone(const SceneObject& original) {
    Ref<SceneObject> copy;
    try {
        Copier copier;
        copier.NewTree(original, nullptr, copy);
        copier.FillTwins();
    } catch (...) {
        // The root was set before its components and children were added, so this takes down
        // whatever part of the tree was built.
        DestroyNow(copy);
        throw;
    }
    return copy;
}

void SceneInternals::DropSceneReferences(Component& component) {
    // Components that refer to each other would otherwise keep each other's memory for ever.
    for (const FieldInfo& field : TypeOf(component).Fields()) {
        void* value = field.Address(AddressOf(component));
        if (value && HoldsReferences(*field.Type)) field.Type->Reset(value);
    }
}

// The original may be an object or one of its components. The whole object is cloned either way,
// and the result is the node of the copy that matches.
Ref<SceneNode> Detail::InstantiateNode(const SceneNode& original, const Ref<Transform>& parent, const SpawnPose* pose) {
    const SceneObject& object = *original.GetSceneObject();
    const Ref<SceneObject> copy = SceneInternals::Clone(object);
    copy->SetName(object.GetName() + "(Clone)");

    Ref<SceneNode> result = copy;
    const auto& components = object.GetAllComponents();
    const auto position = std::find(components.begin(), components.end(), &original);
    // Both lists have the same order, so a component at position 2 is answered by the copy's
    // component 2. An object is not in its own component list, and then the copied object itself
    // is the result.
    if (position != components.end()) result = copy->GetAllComponents()[position - components.begin()];
    SceneInternals::Place(*copy, parent.Get(), pose);
    return result;
}

// Only the original has a twin here: references to itself lead to the copy, while those to its
// neighbours stay with the old object. Reconcile comes last, so that it meets the copied values,
// the Enabled switch among them.
Ref<Component> CopyComponent(const Component& original, SceneObject& target) {
    if (Is<Transform>(&original)) throw InvalidOperationException("An object has only one transform.");
    Copier copier;
    const Ref<Component> copy = copier.NewTwin(original);
    SceneInternals::AddQuietly(target, copy);
    copier.FillTwins();
    SceneInternals::Reconcile(*copy);
    return copy;
}

}  // namespace Quorvel
