/*
 * Builds trees of objects from blueprints and keeps them by key. Load lists the new root, then a
 * Builder makes every object and component and notes the fields each is to get. Only when the tree
 * is whole are those fields read, with references looked up by name from the component's place in
 * it. Reading may load further templates, which are listed later; if a load fails, its entry and
 * all those after it are destroyed.
 */
#include "platform/assets/Templates.h"

#include <algorithm>
#include <functional>

#include "platform/assets/Blueprint.h"
#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneInternals.h"

namespace Quorvel::Templates {
namespace {

// In order of loading. A template that is loaded while another is being read comes after it, so a
// failed load can be undone by cutting off the end.
OrderedMap<std::string, Ref<SceneObject>>& loaded = *new OrderedMap<std::string, Ref<SceneObject>>;

/// Drops the templates from the `first` on; later ones may refer to it.
void DropFrom(size_t first) {
    while (loaded.size() > first) {
        DestroyNow(loaded.back().second);
        loaded.erase(std::prev(loaded.end()));
    }
}

// ---- References ----

/// The object itself, or its first component of that class.
Ref<Object> Aspect(const Transform& transform, const TypeInfo& type) {
    SceneObject* object = transform.GetSceneObject();
    if (type.Cast(object)) return object;
    for (const auto& component : object->GetAllComponents()) {
        if (type.Cast(component.Get())) return component;
    }
    return nullptr;
}

/// `start` and its descendants, the nearest first.
std::vector<Transform*> ByDepth(Transform& start) {
    std::vector<Transform*> all{&start};
    // The list is its own queue: children go to the end, so one level is finished before the next
    // begins. It is walked by index because adding to it may move its elements.
    for (size_t i = 0; i < all.size(); ++i) {
        for (const auto& child : all[i]->GetChildren()) all.push_back(child.Get());
    }
    return all;
}

// Nothing below a match is searched. A child whose name fits but which lacks the wanted class is
// no match, so a deep search goes on below it.
void CollectMatches(const Transform& parent, std::string_view prefix, const TypeInfo& type, bool deep,
                    std::vector<Ref<Object>>& matches) {
    for (const auto& child : parent.GetChildren()) {
        if (const auto match = child->GetName().starts_with(prefix) ? Aspect(*child, type) : nullptr) {
            matches.push_back(match);
        } else if (deep) {
            CollectMatches(*child, prefix, type, deep, matches);
        }
    }
}

/// Calls `visit` with everything that a path can mean from `from`, in order, until it returns true: below it first,
/// the nearest first, then below each of its ancestors in turn, each scope itself after what is below it. Returns
/// whether a visit returned true. Most references name something near, so stopping there spares walking the tree.
bool VisitCandidates(Transform& from, std::string_view path, const std::function<bool(Transform&)>& visit) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == path.npos ? std::string_view() : path.substr(slash + 1);
    // For "Panel/Title" this gets each object named "Panel" and goes on to its "Title". A "Panel"
    // without one returns false, so the search moves to the next. A rest that starts with ".."
    // goes through the whole function again, to climb from there.
    const auto visitHead = [&](Transform& one) {
        if (slash == path.npos) return visit(one);
        if (rest.starts_with("..")) return VisitCandidates(one, rest, visit);
        Transform* end = one.Find(rest).Get();
        return end && visit(*end);
    };
    // "." and ".." mean one fixed object, so there is no search further out if the rest of the
    // path is not found.
    if (head == ".") return visitHead(from);
    if (head == "..") return from.GetParent() && visitHead(*from.GetParent());
    std::vector<Transform*> below;
    // The walk below an ancestor passes again through the scopes already searched, so `visit` may
    // get the same object more than once.
    for (Transform* scope = &from; scope; scope = scope->GetParent().Get()) {
        below.clear();
        for (const auto& child : scope->GetChildren()) below.push_back(child.Get());
        for (size_t i = 0; i < below.size(); ++i) {
            Transform& one = *below[i];
            if (one.GetName() == head && visitHead(one)) return true;
            for (const auto& child : one.GetChildren()) below.push_back(child.Get());
        }
        if (scope->GetName() == head && visitHead(*scope)) return true;
    }
    return false;
}

// The "*" is already cut off. For "Grid/Slot" the first "Grid" found settles the search, even if
// it has no match, and only its direct children are looked at. For a plain "Slot" the search goes
// to any depth, and climbs one ancestor at a time until a scope has a match.
std::vector<Ref<Object>> ResolvePattern(Transform& from, std::string_view pattern, const TypeInfo& type) {
    std::vector<Ref<Object>> matches;
    if (const size_t slash = pattern.rfind('/'); slash != pattern.npos) {
        VisitCandidates(from, pattern.substr(0, slash), [&](Transform& parent) {
            CollectMatches(parent, pattern.substr(slash + 1), type, false, matches);
            return true;
        });
        return matches;
    }
    for (Transform* scope = &from; scope && matches.empty(); scope = scope->GetParent().Get()) {
        CollectMatches(*scope, pattern, type, true, matches);
    }
    return matches;
}

std::vector<Ref<Object>> Resolve(Transform& from, const ContentNode& name, const TypeInfo& type) {
    const std::string_view path = name.Text();
    if (path.ends_with('*')) return ResolvePattern(from, path.substr(0, path.size() - 1), type);
    Ref<Object> match;
    // An object with the right name but without the wanted class is passed over, so a farther one
    // can still match.
    VisitCandidates(from, path, [&](Transform& candidate) {
        match = Aspect(candidate, type);
        return match != nullptr;
    });
    if (match) return {match};
    return {};
}

/// Points each reference that the template leaves out at the descendant that is named like the field.
void BindByName(Component& component, const ContentNode& given) {
    const TypeInfo& type = TypeOf(component);
    // Held as fields, not as names, so every spelling that FindContentField accepts counts as
    // given. A name it does not know gives null, which equals no field.
    std::vector<const FieldInfo*> mentioned;
    for (const auto& [name, value] : given.Entries()) mentioned.push_back(FindContentField(type, name.Text()));

    for (const FieldInfo& field : type.Fields()) {
        if (field.Type->Kind() != TypeKind::Reference || !field.IsState()) continue;
        if (std::ranges::count(mentioned, &field) > 0) continue;
        const std::string wanted = FoldedName(field.Name);
        for (const Transform* candidate : ByDepth(*component.GetTransform())) {
            // The component's own object is skipped. A descendant that has the name but not the
            // wanted class is passed over too, and if none fits, the field is left as it is.
            if (candidate == component.GetTransform() || !SameFoldedName(candidate->GetName(), wanted)) continue;
            const auto match = Aspect(*candidate, field.Type->Element());
            if (!match) continue;
            field.Modify(AddressOf(component), [&](void* value) { field.Type->SetObject(value, match); });
            break;
        }
    }
}

// ---- Building ----

ContentNode TransformFields(const Blueprint& blueprint) {
    // The three names left out are read by ReadProperties; whatever else is given on the object
    // belongs to its transform.
    return blueprint.Properties.Without("active").Without("layer").Without("tag");
}

const TypeInfo* RequirementOf(const TypeInfo& type) {
    const auto* required = type.Attribute<RequiredComponent>();
    return required ? required->Type : nullptr;
}

/// The class that is named or required; else the parent's, or any other, that has all the fields given. A root that
/// gives no clue is like its first child.
const TypeInfo& TransformClass(const Blueprint& blueprint, const Transform* parent) {
    const TypeInfo& plain = TypeOf<Transform>();
    // All components are checked for a named transform class before any requirement is looked at,
    // so a named class wins whatever the order.
    for (const auto& [key, part] : blueprint.Components) {
        if (part.Type->IsA(plain)) return *part.Type;
    }
    for (const auto& [key, part] : blueprint.Components) {
        if (const TypeInfo* required = RequirementOf(*part.Type); required && required->IsA(plain)) return *required;
    }
    auto candidates = RegisteredTypes(&plain);
    // The first candidate wins ties. With no fields given, every candidate has them all, so a
    // child simply gets its parent's class.
    candidates.insert(candidates.begin(), parent ? &TypeOf(*parent) : &plain);
    const ContentNode fields = TransformFields(blueprint);
    if (!parent && fields.Entries().empty() && !blueprint.Children.empty()) {
        return TransformClass(blueprint.Children.front(), nullptr);
    }
    for (const TypeInfo* candidate : candidates) {
        const auto isKnown = [&](const auto& entry) { return FindContentField(*candidate, entry.first.Text()); };
        if (std::ranges::all_of(fields.Entries(), isKnown)) return *candidate;
    }
    // No class has all the fields. A name that no class knows fails here, at its own place; if
    // each is known to some class, the last candidate is returned.
    for (const auto& [name, value] : fields.Entries()) {
        const auto knows = [&](const TypeInfo* candidate) { return FindContentField(*candidate, name.Text()); };
        if (std::ranges::none_of(candidates, knows)) {
            name.Fail("\"" + name.Text() + "\" is neither a parameter nor a property of an object");
        }
    }
    return *candidates.back();
}

/// Makes the whole tree first and reads the fields afterwards, as they refer to objects anywhere in it.
class Builder {
public:
    // `object` is set before the rest of the tree is made. For the root it is the entry in
    // `loaded`, so if a later step throws, Load can still destroy what has been built.
    void AddObject(const Blueprint& blueprint, Transform* parent, Ref<SceneObject>& object) {
        const TypeInfo& transformClass = TransformClass(blueprint, parent);
        object = SceneInternals::NewObject(Cast<Transform>(transformClass.Create()), blueprint.Name, parent);
        // Comes before the children are made, since each child starts with its parent's layer.
        ReadProperties(blueprint.Properties, *object);

        ContentNode transformFields = WithFullRotation(TransformFields(blueprint), transformClass);
        // A position rather than a reference, since adding components to `unread` may move its
        // elements.
        const size_t transformSlot = unread.size();
        unread.emplace_back(object->GetTransform(), transformFields);
        for (const auto& [key, part] : blueprint.Components) {
            if (part.Type == &transformClass) {
                // This part is the transform that already exists, so its fields are merged and no
                // component is added. Where both give a field, the one written on the object wins.
                unread[transformSlot].second = transformFields.Over(part.Fields);
            } else {
                AddComponent(*object, *part.Type, part.Fields);
            }
        }
        // Comes after the listed components, so a requirement that one of them meets adds nothing.
        AddRequiredComponents(*object, blueprint.Properties.WithEntries({}));
        for (const Blueprint& child : blueprint.Children) {
            Ref<SceneObject> childObject;
            AddObject(child, object->GetTransform(), childObject);
        }
    }

    void ReadFields() const {
        for (const auto& [component, fields] : unread) {
            // The scope holds for this component only, so a path such as ".." is taken from its
            // own object.
            const ReferenceScope scope([&](const ContentNode& name, const TypeInfo& type) {
                return Resolve(*component->GetTransform(), name, type);
            });
            BindByName(*component, fields);
            ReadContentInto(fields, *component);
        }
    }

private:
    void AddComponent(SceneObject& object, const TypeInfo& type, const ContentNode& fields) {
        // AddObject has already handled the chosen class, so a transform gets here only if it is a
        // second one of another class, or if a component requires one that the chosen class is
        // not.
        if (type.IsA(TypeOf<Transform>()))
            fields.Fail("an object has one transform, and this one's is no " + type.Name());
        const auto component = Cast<Component>(type.Create());
        SceneInternals::AddQuietly(object, component);
        unread.emplace_back(component, fields);
    }

    void AddRequiredComponents(SceneObject& object, const ContentNode& noFields) {
        // The size is read anew each time, so components added here have their own requirements
        // met as well. The Aspect check ends the loop when two classes require each other.
        for (size_t i = 0; i < object.GetAllComponents().size(); ++i) {
            const TypeInfo* required = RequirementOf(TypeOf(*object.GetAllComponents()[i]));
            if (required && !Aspect(*object.GetTransform(), *required)) AddComponent(object, *required, noFields);
        }
    }

    static void ReadProperties(const ContentNode& properties, SceneObject& object) {
        // The parent's layer is only the start; a "layer" property below replaces it.
        if (const auto parent = object.GetTransform()->GetParent())
            object.SetLayer(parent->GetSceneObject()->GetLayer());
        if (const ContentNode* active = properties.Find("active"))
            SceneInternals::SetActiveQuietly(object, active->AsBool());
        if (const ContentNode* tag = properties.Find("tag")) object.SetTag(tag->Text());
        if (const ContentNode* layer = properties.Find("layer")) {
            object.SetLayer(Layers::Find(layer->Text()));
            if (object.GetLayer() < 0) layer->Fail("\"" + layer->Text() + "\" is not in layers.yaml");
        }
    }

    /// One angle turns a thing in the world about the up axis, and one in the interface within the picture.
    static ContentNode WithFullRotation(const ContentNode& fields, const TypeInfo& transformClass) {
        const ContentNode angle = fields["rotation"];
        if (!angle.IsScalar()) return fields;
        // A rotation of 30 becomes 0, 30, 0 for a plain Transform and 0, 0, 30 for any other
        // transform class. A rotation that is not a single value is left as written.
        std::vector angles(3, angle.WithText("0"));
        angles[transformClass == TypeOf<Transform>() ? 1 : 2] = angle;
        return fields.WithEntries({{angle.WithText("rotation"), angle.WithItems(angles)}}).Over(fields);
    }

    // In order of creation: an object's transform, its other components, then the same for each
    // child.
    std::vector<std::pair<Ref<Component>, ContentNode>> unread;
};

}  // namespace

Ref<SceneObject> Load(std::string_view key) {
    if (const auto* known = loaded.Find(key)) {
        if (*known) return *known;
        // The entry is there but its object is gone, so the template is built again. Removing it
        // puts the new entry at the end, where DropFrom can reach it if the load fails.
        loaded.Remove(key);
    }
    if (!Content::Contains(TemplateFolder, key)) return nullptr;
    Content::SetForgetHook("templates", [] { DropFrom(0); });

    // Read before anything is listed, so a fault in the blueprint leaves `loaded` as it was.
    const Blueprint blueprint = Blueprint::Of(key);
    const size_t position = loaded.size();
    // Listed before its fields are read, so that templates may refer to each other.
    Ref<SceneObject>& root = loaded[key];
    try {
        Builder builder;
        builder.AddObject(blueprint, nullptr, root);
        builder.ReadFields();
    } catch (...) {
        // Templates loaded since then go too, as they may refer to the tree that failed.
        DropFrom(position);
        throw;
    }
    return root;
}

}  // namespace Quorvel::Templates
