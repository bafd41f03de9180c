// The scene tree: named objects, each with a transform and an ordered list of components. The scene owns them, and a
// reference to a destroyed one reads as none. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/scene/Fwd.h"
#include "runtime/Object.h"

namespace Quorvel {

class SceneInternals;

/// Whether a search looks at inactive objects. The object that it starts from is always looked at.
enum class Inactive { Skip, Include };

/// What objects and components have in common: an identity in the scene, and searches for components by class or
/// interface. Searches go in component order; downwards they go depth first, the object itself first.
class SceneNode : public virtual Object {
public:
    /// Unique and never zero.
    int32_t GetInstanceId() const { return instanceId; }
    /// Neither is ever null; both throw NullReferenceException on a destroyed node.
    SceneObject* GetSceneObject() const;
    Transform* GetTransform() const;

    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    Ref<T> FindInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(Reach::Children, inactive);
    }
    template <class T>
    std::vector<Ref<T>> FindAllInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(Reach::Children, inactive);
    }
    template <class T>
    Ref<T> FindInParents(Inactive inactive = Inactive::Include) const {
        return First<T>(Reach::Parents, inactive);
    }
    template <class T>
    std::vector<Ref<T>> FindAllInParents(Inactive inactive = Inactive::Include) const {
        return All<T>(Reach::Parents, inactive);
    }
    /// Whether any of the components that FindAllInParents would list passes the test, asked in that order up to the
    /// first that does; takes nothing from the heap, where a tap asks it of every part that it reaches.
    template <class T, class Test>
    bool AnyInParents(const Test& test, Inactive inactive = Inactive::Include) const {
        const auto passes = [](void* target, const void* context) {
            return (*static_cast<const Test*>(context))(*static_cast<T*>(target));
        };
        return SearchAny(this, Reach::Parents, inactive, &Narrow<T>, passes, &test);
    }
    /// Searches every loaded scene.
    template <class T>
    static Ref<T> FindAnywhere(Inactive inactive = Inactive::Skip) {
        return Wrap<T>(SearchFirst(nullptr, Reach::Everywhere, inactive, &Narrow<T>));
    }
    template <class T>
    static std::vector<Ref<T>> FindAllAnywhere(Inactive inactive = Inactive::Skip) {
        return Wrap<T>(SearchAll(nullptr, Reach::Everywhere, inactive, &Narrow<T>));
    }

protected:
    SceneNode();

private:
    friend class Component;
    friend class SceneInternals;
    friend class SceneObject;

    enum class Reach { Self, Children, Parents, Everywhere };
    using Narrower = void* (*)(Object*);
    struct Match {
        void* Target = nullptr;
        Object* Owner = nullptr;
    };

    static Match SearchFirst(const SceneNode* start, Reach reach, Inactive inactive, Narrower narrow);
    static std::vector<Match> SearchAll(const SceneNode* start, Reach reach, Inactive inactive, Narrower narrow);
    static bool SearchAny(const SceneNode* start, Reach reach, Inactive inactive, Narrower narrow,
                          bool (*passes)(void* target, const void* context), const void* context);

    template <class T>
    static void* Narrow(Object* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    static Ref<T> Wrap(Match match) {
        return Ref<T>(static_cast<T*>(match.Target), match.Owner);
    }
    template <class T>
    static std::vector<Ref<T>> Wrap(const std::vector<Match>& matches) {
        std::vector<Ref<T>> found;
        for (const Match& match : matches) found.push_back(Wrap<T>(match));
        return found;
    }
    template <class T>
    Ref<T> First(Reach reach, Inactive inactive) const {
        return Wrap<T>(SearchFirst(this, reach, inactive, &Narrow<T>));
    }
    template <class T>
    std::vector<Ref<T>> All(Reach reach, Inactive inactive) const {
        return Wrap<T>(SearchAll(this, reach, inactive, &Narrow<T>));
    }

    SceneObject* sceneObject = nullptr;  // Null before a component is attached, and once destroyed.
    /// The object's transform, kept beside the object itself, so that a component reaches its transform without
    /// touching its object: a pass over a crowd's parts then brings fewer objects into the cache.
    Transform* transform = nullptr;
    int32_t instanceId;
};

/// A piece of an object. Its fields are filled from the template before any callback runs. An error thrown by a
/// callback is logged, and the frame goes on.
class Component : public SceneNode {
public:
    static void Describe(TypeBuilder<Component> type);
    ~Component() override;

    /// The object's name.
    const std::string& GetName() const;
    /// The component's own switch, apart from its object's.
    bool IsEnabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    /// True from OnEnabled to OnDisabled.
    bool IsActiveAndEnabled() const { return liveInScene; }
    bool WasCreated() const { return createdInScene; }

    /// Member coroutines are cancelled when the component is destroyed, not when it is disabled.
    TaskScope* GetTaskScope() const override;

    /// Handles a named message from a clip event, an ActionList or SceneObject::SendMessage; true when it knew the
    /// name.
    virtual bool OnMessage(std::string_view /*name*/, std::string_view /*argument*/) { return false; }

protected:
    Component();

    /// Once, inside the call that first makes the object active, whether or not the component is enabled.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    /// Only after OnCreated ran. The object and its children are still whole.
    virtual void OnDestroyed() {}
    /// The object or one of its ancestors got another parent. Only while active and enabled.
    virtual void OnAncestryChanged() {}
    /// A direct child was added, removed, moved among its siblings, activated or deactivated. Only while active and
    /// enabled.
    virtual void OnChildrenChanged() {}

private:
    friend class SceneInternals;
    friend class SceneObject;

    mutable Ref<TaskScope> lazyTaskScope;
    Behaviour* selfAsBehaviour = nullptr;
    bool enabledSelf = true;
    bool createdInScene = false;
    bool liveInScene = false;
    bool beingDestroyed = false;
};

class SceneObject final : public SceneNode {
public:
    ~SceneObject() override;

    /// An active object at its parent's origin, or among the roots of the active scene.
    static Ref<SceneObject> Create(std::string name, const Ref<Transform>& parent = nullptr);
    /// The same with a subclass of Transform.
    template <class TTransform>
    static Ref<SceneObject> CreateWith(std::string name, const Ref<Transform>& parent = nullptr) {
        return CreateAround(Make<TTransform>(), std::move(name), parent);
    }
    /// The first active object of that name in any scene. "A/B" is a child B of an A, "/A" is a root.
    static Ref<SceneObject> Find(std::string_view path);
    static Ref<SceneObject> FindWithTag(std::string_view tag);

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    /// See Layers.h.
    int GetLayer() const { return layer; }
    void SetLayer(int value) {
        if (std::exchange(layer, value) != value) ++makeUpChanges;
    }
    /// Counts up whenever any object gains or loses a component or moves to another layer, so that whatever keeps an
    /// object's layer or components at hand knows when to look again.
    static uint64_t MakeUpChanges() { return makeUpChanges; }

    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    /// Callbacks run inside the call, parents before children.
    void SetActive(bool value);
    /// Part of a loaded template: in no scene, never active, and there to be instantiated.
    bool IsTemplate() const;
    Ref<Scene> GetScene() const;
    /// Moves this object's root into the scene that is never unloaded.
    void KeepAcrossScenes();

    /// OnCreated and OnEnabled run inside the call when the object is active.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        Ref<T> component = Make<T>(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }
    /// Adds a component that was made and filled beforehand.
    void Attach(const Ref<Component>& component);
    /// The transform comes first.
    const std::vector<Ref<Component>>& GetAllComponents() const { return components; }
    /// Offers a message to every component; true when one knew it.
    bool SendMessage(std::string_view message, std::string_view argument = {});

private:
    friend class SceneInternals;
    friend class SceneNode;

    SceneObject();
    static Ref<SceneObject> CreateAround(const Ref<Transform>& transform, std::string name,
                                         const Ref<Transform>& parent);

    static inline uint64_t makeUpChanges = 0;

    // What a frame reads of many objects comes first, apart from the names.
    std::vector<Ref<Component>> components;
    Scene* scene = nullptr;  // Set on roots only; a root without one is a template.
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool beingDestroyed = false;
    std::string name;
    std::string tag;
};

inline SceneObject* SceneNode::GetSceneObject() const {
    if (!sceneObject) [[unlikely]]
        Detail::ThrowNullReference();
    return sceneObject;
}

inline Transform* SceneNode::GetTransform() const {
    if (!sceneObject) [[unlikely]]
        Detail::ThrowNullReference();
    return transform;
}

/// How many steps AskAheadForSwitch takes to reach the components of an object's grandchildren.
inline constexpr int SwitchAheadSteps = 9;

/// Asks the memory, without waiting for it, for one step of what switching the node's object on or off reads: step 0
/// the node itself, and each further step what the steps before brought in points to (the object and its transform,
/// then their lists, then the components and the children, and so on down). A batch of objects switched one after the
/// other calls it for those further on, each step a little further ahead than the next, so that the memory of a
/// figure that lay idle for a while is in the cache by its turn instead of being waited for part after part. It reads
/// only what the steps before asked for and calls nothing.
void AskAheadForSwitch(const SceneNode& node, int step);

/// Destroys an object with its children, or one component, when the frame ends or `delay` scaled seconds later.
/// Until then nothing changes. None is ignored.
void Destroy(const Ref<SceneNode>& node, float delay = 0);
void DestroyNow(const Ref<SceneNode>& node);

namespace Detail {
struct SpawnPose {
    Vector3 Position;
    Quaternion Rotation;
};
Ref<SceneNode> InstantiateNode(const SceneNode& original, const Ref<Transform>& parent, const SpawnPose* pose);
}  // namespace Detail

/// Copies a template or a live object with its children and their described fields; references into the original then
/// point into the copy. The copy keeps the local pose and is named "<name>(Clone)". Given a component, copies its
/// object and returns the matching component.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = nullptr) {
    return As<T>(Detail::InstantiateNode(dynamic_cast<const SceneNode&>(*original), parent, nullptr));
}

/// The copy stands at the world pose before its callbacks run.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation,
                   const Ref<Transform>& parent = nullptr) {
    const Detail::SpawnPose pose{position, rotation};
    return As<T>(Detail::InstantiateNode(dynamic_cast<const SceneNode&>(*original), parent, &pose));
}

/// A type attribute: a template that uses the component gets the other one too, be it a subclass of Transform.
///     type.Base<Component>().With(RequiredComponent{&TypeOf<RectTransform>()});
struct RequiredComponent {
    const TypeInfo* Type = nullptr;
};

/// Attaches to `target` a new component of the original's class, with the same described fields.
Ref<Component> CopyComponent(const Component& original, SceneObject& target);

}  // namespace Quorvel
