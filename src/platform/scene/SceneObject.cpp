/*
 * Carries the scene nodes' component searches, activity switches, messages and destruction.
 * Searches differ only in what they do with a component: VisitReach picks the objects, and a
 * narrowing function turns each component tried into a typed pointer or null. Whatever changes the
 * tree or wakes components goes through SceneInternals, which sets the flags first and then runs
 * the callbacks. Those callbacks can destroy or move the very objects at hand, so code that goes
 * on after them holds references or a copy.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/SceneInternals.h"
#include "runtime/Errors.h"
#include "runtime/ScratchLists.h"
#include "runtime/Task.h"

namespace Quorvel {
namespace {

int32_t lastInstanceId = 0;

/// Shows `visit` the objects that a search covers, until it returns true.
template <class Reach>
void VisitReach(const SceneNode* start, Reach reach, Inactive inactive,
                const std::function<bool(SceneObject&)>& visit) {
    // `start` is not read here, so a search everywhere needs none.
    if (reach == Reach::Everywhere) {
        SceneInternals::WalkEverything(inactive, visit);
    } else if (reach == Reach::Children) {
        SceneInternals::Walk(*start->GetSceneObject(), inactive, visit);
    } else if (!visit(*start->GetSceneObject()) && reach == Reach::Parents) {
        // The start was visited whatever its activity. An inactive ancestor is passed over, but
        // the climb goes on above it.
        for (auto above = start->GetTransform()->GetParent(); above; above = above->GetParent()) {
            SceneObject& object = *above->GetSceneObject();
            if ((object.IsActiveInHierarchy() || inactive == Inactive::Include) && visit(object)) return;
        }
    }
}

}  // namespace

// Ids run from 1 to INT32_MAX and then begin at 1 again, so 0 is never given out. Taking the
// remainder before adding keeps the sum from overflowing: INT32_MAX % INT32_MAX + 1 is 1.
SceneNode::SceneNode() : instanceId(lastInstanceId = lastInstanceId % INT32_MAX + 1) {}

SceneNode::Match SceneNode::SearchFirst(const SceneNode* start, Reach reach, Inactive inactive, Narrower narrow) {
    Match match;
    const auto visit = [&](SceneObject& object) {
        for (const auto& component : object.components) {
            // After a miss this still names the last component tried, so only Target tells whether
            // one was found.
            match = {narrow(component.GetObject()), component.GetObject()};
            if (match.Target) return true;
        }
        return false;
    };
    VisitReach(start, reach, inactive, visit);
    return match;
}

std::vector<SceneNode::Match> SceneNode::SearchAll(const SceneNode* start, Reach reach, Inactive inactive,
                                                   Narrower narrow) {
    std::vector<Match> matches;
    VisitReach(start, reach, inactive, [&](SceneObject& object) {
        for (const auto& component : object.components) {
            if (void* target = narrow(component.GetObject())) matches.push_back({target, component.GetObject()});
        }
        return false;
    });
    return matches;
}

bool SceneNode::SearchAny(const SceneNode* start, Reach reach, Inactive inactive, Narrower narrow,
                          bool (*passes)(void* target, const void* context), const void* context) {
    // One reference for the visit to hold, so that its function keeps it in place rather than on the heap.
    struct Search {
        Narrower Narrow;
        bool (*Passes)(void* target, const void* context);
        const void* Context;
        bool Found = false;
    } search{narrow, passes, context};
    VisitReach(start, reach, inactive, [&search](SceneObject& object) {
        for (const auto& component : object.components) {
            void* target = search.Narrow(component.GetObject());
            if (target && search.Passes(target, search.Context)) return search.Found = true;
        }
        return false;
    });
    return search.Found;
}

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::GetName() const {
    return GetSceneObject()->GetName();
}

TaskScope* Component::GetTaskScope() const {
    if (!lazyTaskScope) {
        lazyTaskScope = Make<TaskScope>();
        // Burial closes only a scope that exists by then; one first asked for afterwards has to be
        // closed here.
        if (IsDestroyed()) lazyTaskScope->Close();
    }
    return lazyTaskScope.Get();
}

void Component::SetEnabled(bool value) {
    // Before OnCreated the flag is merely stored, and Reconcile reads it later. A component that
    // disables itself in OnCreated therefore never gets OnEnabled.
    if (std::exchange(enabledSelf, value) != value && createdInScene) SceneInternals::Reconcile(*this);
}

SceneObject::SceneObject() {
    sceneObject = this;
}

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<Transform>& parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

Ref<SceneObject> SceneObject::CreateAround(const Ref<Transform>& transform, std::string name,
                                           const Ref<Transform>& parent) {
    // The parent goes to Place alone: Link appends on every call, so naming it here too would list
    // the transform twice among its children.
    const auto object = SceneInternals::NewObject(transform, std::move(name), nullptr);
    SceneInternals::Place(*object, parent.Get(), nullptr);
    return object;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    const size_t slash = path.find('/');
    Ref<SceneObject> found;
    SceneInternals::WalkEverything(Inactive::Skip, [&](SceneObject& object) {
        // "/Town/Gate/Lock" loses its first slash, "Town" is compared here, and "Gate/Lock" is
        // looked up below it. Only roots carry a scene, which is how a leading slash rules out
        // deeper objects.
        if (object.name != path.substr(0, slash) || (fromRoot && !object.scene)) return false;
        const Ref<Transform> end =
            slash == path.npos ? object.transform : object.transform->Find(path.substr(slash + 1));
        // The walk vouches for the first name only; the end of the path may be inactive, and then
        // the search moves on to the next object.
        if (end && end->GetSceneObject()->activeInHierarchy) found = end->GetSceneObject();
        return found != nullptr;
    });
    return found;
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    Ref<SceneObject> found;
    SceneInternals::WalkEverything(Inactive::Skip, [&](SceneObject& object) {
        if (object.tag == tag) found = &object;
        return found != nullptr;
    });
    return found;
}

void SceneObject::SetActive(bool value) {
    if (std::exchange(activeSelf, value) == value) return;
    // Taken before the callbacks, which may give the object another parent or destroy this one.
    const Ref<Transform> parent = GetTransform()->GetParent();
    SceneInternals::RefreshActivity(*this);
    SceneInternals::NotifyChildrenChanged(parent.Get());
}

bool SceneObject::IsTemplate() const {
    return SceneInternals::SceneOf(*this) == nullptr;
}

Ref<Scene> SceneObject::GetScene() const {
    return SceneInternals::SceneOf(*this);
}

void SceneObject::KeepAcrossScenes() {
    // Only a root belongs to a scene, so the whole tree moves along.
    Scene::GetLasting()->Adopt(GetTransform()->GetRoot()->GetSceneObject());
}

void SceneObject::Attach(const Ref<Component>& component) {
    // Both checks come before any change, so a throw leaves the object as it was.
    if (component->sceneObject) throw InvalidOperationException("The component belongs to an object already.");
    if (Is<Transform>(component)) throw InvalidOperationException("An object has only one transform.");
    SceneInternals::AddQuietly(*GetSceneObject(), component);
    // In an active object OnCreated and OnEnabled run before this returns; in a template they wait
    // for Place.
    SceneInternals::Reconcile(*component);
}

bool SceneObject::SendMessage(std::string_view message, std::string_view argument) {
    // On a copy, as a handler may add or remove components.
    static ScratchLists<Ref<Component>>& copies = *new ScratchLists<Ref<Component>>;
    const auto copy = copies.Take();
    copy->assign(components.begin(), components.end());
    bool known = false;
    for (const auto& component : *copy) {
        // Disabled components are asked too, and one that an earlier handler destroyed is skipped.
        // A known message still goes on to the rest, and a handler that throws leaves `known`
        // unchanged.
        if (component) SceneInternals::Guarded([&] { known |= component->OnMessage(message, argument); });
    }
    return known;
}

void AskAheadForSwitch(const SceneNode& node, int step) {
    SceneInternals::AskAhead(node, step);
}

void Destroy(const Ref<SceneNode>& node, float delay) {
    // Even without a delay the node lives on until FinishDestruction, which also logs what its
    // destruction throws.
    if (node) SceneInternals::ScheduleDestruction(node, delay);
}

void DestroyNow(const Ref<SceneNode>& node) {
    if (auto* object = As<SceneObject>(node.Get())) {
        SceneInternals::DestroyObject(*object);
    } else if (auto* component = As<Component>(node.Get())) {
        // Throws for an object's own transform, which can go only with the object.
        SceneInternals::DestroyComponent(*component);
    }
}

}  // namespace Quorvel
