#include "platform/scene/SceneInternals.h"

#include <algorithm>
#include <array>

#include "runtime/Diagnostics.h"
#include "runtime/ScratchLists.h"
#include "runtime/Task.h"

namespace Quorvel {
namespace {

struct PendingDestruction {
    Ref<SceneNode> Node;
    double DueAt = 0;
};

struct State {
    /// Each pass's behaviours; null where one has left since the last compaction.
    std::array<std::vector<Behaviour*>, Behaviour::PassCount> Enlisted;
    /// Whether one has left any of them since.
    bool EnlistedHaveGaps = false;
    std::vector<Ref<Behaviour>> Newcomers;
    /// The newcomers' list of the last start, emptied, which takes the place of the one being started: a frame that
    /// shows a crowd of new objects finds room for them in the two.
    std::vector<Ref<Behaviour>> SpareNewcomers;
    std::vector<PendingDestruction> Doomed;
    /// Destroyed nodes keep their memory until the frame ends, so a callback may destroy the object it runs on.
    std::vector<Ref<Object>> Graveyard;
    /// The activity passes under way, whose lists of components hold no counts: the graveyard waits for them.
    int32_t ActivityPasses = 0;
};

State& state = *new State;

struct ActivityPass {
    ActivityPass() { ++state.ActivityPasses; }
    ~ActivityPass() { --state.ActivityPasses; }
    ActivityPass(const ActivityPass&) = delete;
    ActivityPass& operator=(const ActivityPass&) = delete;
};

/// Asks for the first two lines of a component, which hold what the activity pass reads and writes of it.
void AskForFront(const Component* component) {
    __builtin_prefetch(component, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(component) + 64, 1);
}

/// Asks for the lines of a node's own fields.
void AskForNode(const SceneNode* node) {
    AskForFront(reinterpret_cast<const Component*>(node));
    __builtin_prefetch(reinterpret_cast<const char*>(node) + 128, 1);
}

std::vector<Ref<Component>> ComponentsBelow(SceneObject& root, Inactive inactive) {
    std::vector<Ref<Component>> all;
    SceneInternals::Walk(root, inactive, [&](SceneObject& object) {
        all.insert(all.end(), object.GetAllComponents().begin(), object.GetAllComponents().end());
        return false;
    });
    return all;
}

}  // namespace

void SceneInternals::Report(const std::exception_ptr& error) {
    Diagnostics::ReportException(error);
}

void SceneInternals::CloseTaskScope(Component& component) {
    if (component.lazyTaskScope) component.lazyTaskScope->Close();
}

Ref<SceneObject> SceneInternals::NewObject(const Ref<Transform>& transform, std::string name, Transform* parent) {
    // The count that a new object starts with is the scene's; Bury gives it up.
    Ref<SceneObject> object(new SceneObject);
    object->name = std::move(name);
    object->transform = transform.Get();
    AddQuietly(*object, transform);
    Link(*transform, parent, nullptr);
    return object;
}

void SceneInternals::AddQuietly(SceneObject& object, const Ref<Component>& component) {
    component->sceneObject = &object;
    component->transform = object.transform;
    component->selfAsBehaviour = dynamic_cast<Behaviour*>(component.Get());
    object.components.push_back(component);
    ++SceneObject::makeUpChanges;
}

void SceneInternals::Place(SceneObject& root, Transform* parent, const Detail::SpawnPose* pose) {
    Transform& transform = *root.transform;
    Link(transform, parent, Scene::GetActive().Get());
    NotifyPlaced(transform);
    if (pose) transform.SetPositionAndRotation(pose->Position, pose->Rotation);
    const Ref<Transform> heldParent(parent);
    RefreshActivity(root);
    NotifyChildrenChanged(heldParent.Get());
}

void SceneInternals::Unpack(SceneObject& root, Scene& scene) {
    std::vector<Component*> woken;
    for (const auto& child : std::exchange(root.transform->children, {})) {
        Link(*child, nullptr, &scene);
        NotifyPlaced(*child);
        CollectActivityChanges(*child->sceneObject, true, woken);
    }
    const ActivityPass pass;
    DestroyObject(root);
    for (Component* component : woken) {
        if (!IsBuried(*component)) Reconcile(*component);
    }
}

void SceneInternals::NotifyPlaced(Transform& transform) {
    transform.OnParentSet(Keep::LocalPose);
    for (const auto& child : transform.children) NotifyPlaced(*child);
}

std::vector<Ref<Transform>>* SceneInternals::SiblingsOf(const Transform& transform) {
    if (transform.parent) return &transform.parent->children;
    Scene* scene = transform.GetSceneObject()->scene;
    return scene ? &scene->roots : nullptr;
}

Scene* SceneInternals::SceneOf(const SceneObject& object) {
    const Transform* root = object.GetTransform();
    while (root->parent) root = root->parent;
    return root->sceneObject->scene;
}

void SceneInternals::Link(Transform& transform, Transform* parent, Scene* scene) {
    transform.parent = parent;
    transform.sceneObject->scene = parent ? nullptr : scene;
    if (auto* siblings = SiblingsOf(transform)) siblings->push_back(&transform);
    transform.MarkWorldStale();
}

void SceneInternals::Unlink(Transform& transform) {
    if (auto* siblings = SiblingsOf(transform)) std::erase(*siblings, &transform);
    transform.parent = nullptr;
    transform.sceneObject->scene = nullptr;
}

void SceneInternals::Reparent(Transform& transform, Transform* parent, Scene* scene, Keep keep) {
    const Ref<SceneObject> object = transform.GetSceneObject();
    if (object->beingDestroyed) return;
    const Ref<Transform> oldParent = transform.parent;
    const Ref<Transform> newParent = parent;
    if (keep == Keep::WorldPose && parent != transform.parent) {
        const Affine toParent = parent ? parent->GetLocalToWorld().Inverse() : Affine{};
        const Affine local = toParent * transform.GetLocalToWorld();
        const Quaternion rotation = transform.GetRotation();
        transform.localPosition = local.Origin;
        transform.localRotation = parent ? (parent->GetRotation().Inverse() * rotation).Normalized() : rotation;
        const Vector3 scale{Vector3::Dot(transform.localRotation * Vector3::Right, local.AxisX),
                            Vector3::Dot(transform.localRotation * Vector3::Up, local.AxisY),
                            Vector3::Dot(transform.localRotation * Vector3::Forward, local.AxisZ)};
        // Under a flattened parent no scale is right, and zero could never be undone.
        if (!toParent.AxisX.IsNearZero()) transform.localScale = scale;
    }
    Unlink(transform);
    Link(transform, parent, scene);
    transform.OnParentSet(keep);

    RefreshActivity(*object);
    if (object && object->activeInHierarchy) {
        for (const auto& component : ComponentsBelow(*object, Inactive::Skip)) {
            if (component && component->liveInScene) Guarded([&] { component->OnAncestryChanged(); });
        }
    }
    NotifyChildrenChanged(oldParent.Get());
    NotifyChildrenChanged(newParent.Get());
}

void SceneInternals::NotifyChildrenChanged(Transform* parent) {
    if (!parent) return;
    const auto& components = parent->GetSceneObject()->components;
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i]->liveInScene) Guarded([&] { components[i]->OnChildrenChanged(); });
    }
}

bool SceneInternals::Walk(SceneObject& start, Inactive inactive, const std::function<bool(SceneObject&)>& visit) {
    if (visit(start)) return true;
    return std::ranges::any_of(start.transform->children, [&](const Ref<Transform>& child) {
        SceneObject& object = *child->sceneObject;
        return (object.activeSelf || inactive == Inactive::Include) && Walk(object, inactive, visit);
    });
}

bool SceneInternals::WalkEverything(Inactive inactive, const std::function<bool(SceneObject&)>& visit) {
    auto scenes = Scene::GetLoaded();
    scenes.push_back(Scene::GetLasting());
    for (const auto& scene : scenes) {
        for (const auto& root : scene->roots) {
            SceneObject& object = *root->sceneObject;
            if ((object.activeSelf || inactive == Inactive::Include) && Walk(object, inactive, visit)) return true;
        }
    }
    return false;
}

Ref<Scene> SceneInternals::NewScene(std::string name) {
    auto* scene = new Scene(std::move(name));
    return {Detail::Adopt{}, scene, scene};
}

void SceneInternals::DestroyRoots(Scene& scene) {
    // Callbacks may add roots, and a root that is being destroyed further up the stack stays listed.
    const auto isStanding = [](const Ref<Transform>& root) { return !root->sceneObject->beingDestroyed; };
    while (std::ranges::any_of(scene.roots, isStanding)) {
        for (const auto& root : scene.GetRootObjects()) DestroyNow(root);
    }
}

void SceneInternals::CollectActivityChanges(SceneObject& object, bool parentIsActive,
                                            std::vector<Component*>& changed) {
    const bool active = parentIsActive && object.activeSelf && !object.beingDestroyed;
    if (active == object.activeInHierarchy) return;
    object.activeInHierarchy = active;
    // A component leaves its object's list, and a child its parent's, before it is destroyed: each is taken in place,
    // where checking its reference would read its count at the far end of it, memory that a figure coming out of a
    // pool after a long rest has to fetch for every part.
    for (const auto& component : object.components) changed.push_back(component.GetEvenIfDestroyed());
    for (const auto& child : object.transform->children) {
        CollectActivityChanges(*child.GetEvenIfDestroyed()->sceneObject, active, changed);
    }
}

bool SceneInternals::IsBuried(const Component& component) {
    // Burial lets go of the object and marks the component destroyed in one step, and only burial lets go of it once
    // the component is attached: the field at its front tells what its flag at the far end would.
    return component.sceneObject == nullptr;
}

void SceneInternals::AskAhead(const SceneNode& node, int step) {
    if (step == 0) return AskForNode(&node);
    // Its count, at its far end, which a reference taken to it changes: where that lies is read from the node's front,
    // which the step before asked for. Asked together, a figure's parts would each wait for their own front.
    if (step == 1) __builtin_prefetch(static_cast<const Object*>(&node), 1);
    // Burial lets go of the object: a node destroyed since has nothing left to switch.
    if (node.sceneObject) AskAheadBelow(*node.transform, step - 1);
}

void SceneInternals::AskAheadBelow(const Transform& transform, int step) {
    // Each step reads only what the one before asked for: the transform itself is read from step 1 on.
    switch (step) {
        case 0: return AskForNode(&transform);
        case 1:
            AskForNode(transform.sceneObject);
            if (!transform.children.empty()) __builtin_prefetch(transform.children.data());
            return;
        case 2: __builtin_prefetch(transform.sceneObject->components.data()); break;
        case 3:
            for (const auto& component : transform.sceneObject->components) {
                AskForFront(component.GetEvenIfDestroyed());
            }
            break;
        default: break;
    }
    for (const auto& child : transform.children) AskAheadBelow(*child.GetEvenIfDestroyed(), step - 2);
}

void SceneInternals::RefreshActivity(SceneObject& object) {
    // Every flag is set before the first callback, which therefore sees the tree as it will be. The list holds no
    // counts: a component that a callback destroys keeps its memory in the graveyard, which is not emptied while a
    // pass runs.
    static ScratchLists<Component*>& lists = *new ScratchLists<Component*>;
    const auto changed = lists.Take();
    const Transform* parent = object.transform->parent;
    CollectActivityChanges(object, parent ? parent->sceneObject->activeInHierarchy : object.scene != nullptr, *changed);
    // The callbacks reach the components one after the other, each in memory of its own: asked for together, a figure
    // that rested in a pool waits for them once rather than once for each.
    for (const Component* component : *changed) AskForFront(component);
    const ActivityPass pass;
    for (Component* component : *changed) {
        if (!IsBuried(*component)) Reconcile(*component);
    }
}

void SceneInternals::Reconcile(Component& component) {
    const auto isActive = [&] {
        return component.sceneObject && component.sceneObject->activeInHierarchy && !component.beingDestroyed;
    };
    if (isActive() && !component.createdInScene) {
        component.createdInScene = true;
        Guarded([&] { component.OnCreated(); });
    }
    Behaviour* behaviour = component.selfAsBehaviour;
    if (behaviour && !isActive()) behaviour->StopAllRoutines();

    const bool live = isActive() && component.enabledSelf;
    if (live == component.liveInScene) return;
    component.liveInScene = live;
    if (behaviour) live ? Enlist(*behaviour) : Delist(*behaviour);
    Guarded([&] { live ? component.OnEnabled() : component.OnDisabled(); });
}

void SceneInternals::Conclude(const std::vector<Ref<Component>>& components) {
    std::vector<Component*> ending;
    for (const auto& component : components) {
        if (component && !std::exchange(component->beingDestroyed, true)) ending.push_back(component.Get());
    }
    for (Component* component : ending) Reconcile(*component);
    for (Component* component : ending) {
        if (component->createdInScene && !component->IsDestroyed()) Guarded([&] { component->OnDestroyed(); });
    }
    for (Component* component : ending) CloseTaskScope(*component);
}

void SceneInternals::Bury(Component& component) {
    // A component that joined its object while that was being destroyed has not been concluded.
    CloseTaskScope(component);
    state.Graveyard.emplace_back(&component);
    component.sceneObject = nullptr;
    component.MarkDestroyed();
}

void SceneInternals::Bury(SceneObject& object) {
    for (const auto& child : std::exchange(object.transform->children, {})) Bury(*child->sceneObject);
    object.transform->parent = nullptr;
    for (const auto& component : std::exchange(object.components, {})) Bury(*component);
    object.activeInHierarchy = false;
    object.sceneObject = nullptr;
    object.MarkDestroyed();
    state.Graveyard.emplace_back(Detail::Adopt{}, &object, &object);
}

void SceneInternals::DestroyObject(SceneObject& object) {
    if (std::exchange(object.beingDestroyed, true)) return;
    RefreshActivity(object);
    // A callback may have destroyed an ancestor, and this object with it.
    if (!object.IsDestroyed()) Conclude(ComponentsBelow(object, Inactive::Include));
    if (object.IsDestroyed()) return;

    Transform* parent = object.transform->parent;
    Unlink(*object.transform);
    Bury(object);
    NotifyChildrenChanged(parent);
}

void SceneInternals::DestroyComponent(Component& component) {
    if (component.beingDestroyed) return;
    if (component.sceneObject && component.sceneObject->transform == &component) {
        throw InvalidOperationException("A transform is destroyed only with its object.");
    }
    const Ref<Component> held(&component);
    Conclude({held});
    if (!held) return;
    if (component.sceneObject && std::erase(component.sceneObject->components, held) > 0) ++SceneObject::makeUpChanges;
    Bury(component);
}

void SceneInternals::DestroyEverything() {
    for (const auto& scene : Scene::GetLoaded()) scene->Unload();
    DestroyRoots(*Scene::GetLasting());
    DestroyRoots(*Scene::GetActive());
    state.Doomed.clear();
    state.Newcomers.clear();
    FinishDestruction();
}

void SceneInternals::ScheduleDestruction(const Ref<SceneNode>& node, float delay) {
    state.Doomed.push_back({node, FrameTime::PreciseNow() + delay});
}

void SceneInternals::FinishDestruction() {
    // By index: a callback may doom more.
    for (size_t i = 0; i < state.Doomed.size(); ++i) {
        if (state.Doomed[i].DueAt > FrameTime::PreciseNow()) continue;
        const Ref<SceneNode> node = std::move(state.Doomed[i].Node);
        Guarded([&] { DestroyNow(node); });
    }
    std::erase_if(state.Doomed, [](const PendingDestruction& pending) { return !pending.Node; });

    while (state.ActivityPasses == 0 && !state.Graveyard.empty()) {
        for (const auto& dead : std::exchange(state.Graveyard, {})) {
            if (auto* component = dynamic_cast<Component*>(dead.GetEvenIfDestroyed())) DropSceneReferences(*component);
        }
    }
    if (!std::exchange(state.EnlistedHaveGaps, false)) return;
    for (size_t pass = 0; pass < Behaviour::PassCount; ++pass) {
        auto& enlisted = state.Enlisted[pass];
        std::erase(enlisted, nullptr);
        for (int32_t slot = 0; Behaviour * behaviour : enlisted) behaviour->updateSlots[pass] = slot++;
    }
}

void SceneInternals::Enlist(Behaviour& behaviour) {
    behaviour.LearnIdlePassesOfClass();
    for (size_t pass = 0; pass < Behaviour::PassCount; ++pass) Enlist(behaviour, static_cast<Behaviour::Pass>(pass));
    if (!behaviour.startedInScene) state.Newcomers.emplace_back(&behaviour);
}

void SceneInternals::Delist(Behaviour& behaviour) {
    for (size_t pass = 0; pass < Behaviour::PassCount; ++pass) Delist(behaviour, static_cast<Behaviour::Pass>(pass));
}

void SceneInternals::Enlist(Behaviour& behaviour, Behaviour::Pass pass) {
    if (behaviour.IsIdle(pass) || behaviour.IsResting(pass)) return;
    auto& enlisted = state.Enlisted[static_cast<size_t>(pass)];
    behaviour.updateSlots[static_cast<size_t>(pass)] = static_cast<int32_t>(enlisted.size());
    enlisted.push_back(&behaviour);
}

void SceneInternals::Delist(Behaviour& behaviour, Behaviour::Pass pass) {
    const int32_t slot = std::exchange(behaviour.updateSlots[static_cast<size_t>(pass)], -1);
    if (slot < 0) return;
    state.Enlisted[static_cast<size_t>(pass)][slot] = nullptr;
    state.EnlistedHaveGaps = true;
}

void SceneInternals::Rejoin(Behaviour& behaviour, Behaviour::Pass pass) {
    if (behaviour.liveInScene && behaviour.updateSlots[static_cast<size_t>(pass)] < 0) Enlist(behaviour, pass);
}

void SceneInternals::StartNewcomers() {
    while (!state.Newcomers.empty()) {
        // Those that the starts enlist wait in the spare list for the next round.
        std::vector<Ref<Behaviour>> starting = std::exchange(state.Newcomers, std::move(state.SpareNewcomers));
        for (const auto& behaviour : starting) {
            if (!behaviour || !behaviour->liveInScene || std::exchange(behaviour->startedInScene, true)) continue;
            Guarded([&] { behaviour->OnStart(); });
        }
        starting.clear();
        state.SpareNewcomers = std::move(starting);
    }
}

void SceneInternals::RunOnEnlisted(Behaviour::Pass pass, void (Behaviour::*callback)()) {
    StartNewcomers();
    const auto& enlisted = state.Enlisted[static_cast<size_t>(pass)];
    // Those enabled on the way wait for the next round.
    for (size_t slot = 0, count = enlisted.size(); slot < count; ++slot) {
        Behaviour* behaviour = enlisted[slot];
        if (!behaviour) continue;
        const uint64_t idleBefore = idleCallbacks;
        Guarded([&] { (behaviour->*callback)(); });
        // The base's callback ran: the class has nothing to do in this pass. Unless the call itself delisted it.
        if (idleCallbacks != idleBefore && behaviour->IsIdle(pass) && enlisted[slot] == behaviour) {
            Delist(*behaviour, pass);
        }
    }
}

void SceneInternals::RunFixedUpdates() {
    RunOnEnlisted(Behaviour::Pass::FixedUpdate, &Behaviour::OnFixedUpdate);
}

void SceneInternals::RunUpdates() {
    RunOnEnlisted(Behaviour::Pass::Update, &Behaviour::OnUpdate);
}

void SceneInternals::RunLateUpdates() {
    RunOnEnlisted(Behaviour::Pass::LateUpdate, &Behaviour::OnLateUpdate);
}

void SceneInternals::BroadcastPause(bool paused) {
    for (const auto& behaviour : SceneNode::FindAllAnywhere<Behaviour>()) {
        if (behaviour) Guarded([&] { behaviour->OnPause(paused); });
    }
}

void SceneInternals::BroadcastQuit() {
    for (const auto& behaviour : SceneNode::FindAllAnywhere<Behaviour>()) {
        if (behaviour) Guarded([&] { behaviour->OnQuit(); });
    }
}

}  // namespace Quorvel
