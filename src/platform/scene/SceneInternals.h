// The machinery behind the scene's classes, shared by this module and the template loader. Not for game code.
#pragma once

#include <exception>
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

namespace Quorvel {

class SceneInternals {
public:
    // Building: objects made here run no callback until Place.

    /// An object under `parent`, or with none a template root.
    static Ref<SceneObject> NewObject(const Ref<Transform>& transform, std::string name, Transform* parent);
    static void AddQuietly(SceneObject& object, const Ref<Component>& component);
    static void SetActiveQuietly(SceneObject& object, bool active) { object.activeSelf = active; }
    /// Puts a freshly built tree into the scene, and wakes it.
    static void Place(SceneObject& root, Transform* parent, const Detail::SpawnPose* pose);
    /// Makes the children of a freshly built tree roots of a scene, wakes them together, and destroys the top.
    static void Unpack(SceneObject& root, Scene& scene);
    /// A copy of the tree that is in no scene yet.
    static Ref<SceneObject> Clone(const SceneObject& original);

    // The tree.

    static void Link(Transform& transform, Transform* parent, Scene* scene);
    static void Unlink(Transform& transform);
    static void Reparent(Transform& transform, Transform* parent, Scene* scene, Keep keep);
    static std::vector<Ref<Transform>>* SiblingsOf(const Transform& transform);
    static Scene* SceneOf(const SceneObject& object);
    static void NotifyChildrenChanged(Transform* parent);
    /// Depth first until `visit` returns true. It must not change the tree.
    static bool Walk(SceneObject& start, Inactive inactive, const std::function<bool(SceneObject&)>& visit);
    static bool WalkEverything(Inactive inactive, const std::function<bool(SceneObject&)>& visit);
    static Ref<Scene> NewScene(std::string name);
    static void DestroyRoots(Scene& scene);

    // Callbacks.

    /// See AskAheadForSwitch.
    static void AskAhead(const SceneNode& node, int step);
    static void RefreshActivity(SceneObject& object);
    static void Reconcile(Component& component);
    static void DestroyObject(SceneObject& object);
    static void DestroyComponent(Component& component);
    static void DestroyEverything();
    static void ScheduleDestruction(const Ref<SceneNode>& node, float delay);
    static void FinishDestruction();

    static void Enlist(Behaviour& behaviour);
    static void Delist(Behaviour& behaviour);
    /// One pass only: one that rests leaves it, and joins it again when woken, if it is live and not in it yet.
    static void Delist(Behaviour& behaviour, Behaviour::Pass pass);
    static void Rejoin(Behaviour& behaviour, Behaviour::Pass pass);
    /// A base's frame callback ran: the behaviour's class has nothing to do in that pass.
    static void NoteIdleCallback() { ++idleCallbacks; }
    /// How many of the base's frame callbacks have run so far.
    static uint64_t IdleCallbacks() { return idleCallbacks; }
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();

    static int32_t& RoutineCount(Behaviour& behaviour) { return behaviour.runningRoutines; }
    static void ResumeRoutines(bool atEndOfFrame);

    /// Runs `call`, and logs what it throws.
    template <class Call>
    static void Guarded(Call&& call) {
        try {
            call();
        } catch (...) {
            Report(std::current_exception());
        }
    }

private:
    /// Counts the base's frame callbacks that ran, so that a pass looks at a behaviour's flags after its callback only
    /// when one did: a pass over a crowd's behaviours then reads no more of each than its callback does.
    static inline uint64_t idleCallbacks = 0;

    static void Report(const std::exception_ptr& error);
    static void CollectActivityChanges(SceneObject& object, bool parentIsActive, std::vector<Component*>& changed);
    /// Whether an attached component was destroyed since, read from its front.
    static bool IsBuried(const Component& component);
    /// A step of AskAhead below the node's transform: 0 the transform, 1 its object and its children's list, 2 the
    /// object's list of components and the children, 3 the components, and from there the children's steps two behind.
    static void AskAheadBelow(const Transform& transform, int step);
    static void NotifyPlaced(Transform& transform);
    static void Conclude(const std::vector<Ref<Component>>& components);
    static void Bury(Component& component);
    static void Bury(SceneObject& object);
    static void CloseTaskScope(Component& component);
    static void DropSceneReferences(Component& component);
    static void StartNewcomers();
    static void RunOnEnlisted(Behaviour::Pass pass, void (Behaviour::*callback)());
    static void Enlist(Behaviour& behaviour, Behaviour::Pass pass);
};

}  // namespace Quorvel
