// Makes scene objects, by default under two hidden containers that outlive scene loads, and destroys them at once or
// one per frame.
#pragma once

#include <map>

#include "engine/behaviour/BaseBehaviour.h"
#include "framework/core/CommonLocator.h"
#include "platform/math/Vector.h"

namespace Quorvel {

// The values index the table of shapes in PrimitiveModel, so a new kind needs a shape at the same
// position.
enum class PrimitiveType : int32_t { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
// These names also become the names of the objects that CreatePrimitiveGameObject makes.
ENUM_NAMES(PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad);

// Callers reach the factory through this interface; its typed templates are built on the virtual
// methods, so an implementation supplies only those.
class IGameObjectFactory : public virtual ISingleton {
public:
    virtual Ref<SceneObject> CreatePrimitiveGameObject(PrimitiveType type) = 0;
    /// Without a parent the copy goes under the inactive "Container".
    virtual Ref<SceneObject> InstantiateGameObject(const Ref<SceneObject>& original, const Ref<Transform>& parent) = 0;
    /// The same for interface objects, under the inactive "RectContainer".
    virtual Ref<SceneObject> InstantiateGameObjectRT(const Ref<SceneObject>& original,
                                                     const Ref<Transform>& parent) = 0;
    // The scale is set on the copy after parenting, as a local scale, so the size in the world
    // also depends on the parent.
    virtual Ref<SceneObject> InstantiateGameObject(const Ref<SceneObject>& original, const Ref<Transform>& parent,
                                                   Vector3 scale) = 0;
    virtual Ref<SceneObject> InstantiateGameObjectRT(const Ref<SceneObject>& original, const Ref<Transform>& parent,
                                                     Vector3 scale) = 0;
    /// At once, or queued and destroyed one per frame. An object already queued goes with the queue.
    virtual void TryDestroyGameObject(const Ref<SceneObject>& object, bool immediate) = 0;

    // Returns a component of the copy instead of the copy itself; a null copy gives null.
    template <class T>
    Ref<T> InstantiateGameObject(const Ref<SceneObject>& original, const Ref<Transform>& parent) {
        // T cannot be deduced from these arguments, so this call picks the virtual overload and
        // does not recurse.
        const auto copy = InstantiateGameObject(original, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    Ref<T> InstantiateGameObjectRT(const Ref<SceneObject>& original, const Ref<Transform>& parent) {
        const auto copy = InstantiateGameObjectRT(original, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
};

// Both a behaviour in the scene and the implementation of the interface, so its containers exist
// only once OnAwake has run.
class GameObjectFactory final : public BaseBehaviour, public IGameObjectFactory {
public:
    static void Describe(TypeBuilder<GameObjectFactory> type);

    Ref<SceneObject> CreatePrimitiveGameObject(PrimitiveType type) override;
    // Overriding these names hides the base's templates of the same name; the using declarations
    // further down make them visible again.
    Ref<SceneObject> InstantiateGameObject(const Ref<SceneObject>& original, const Ref<Transform>& parent) override;
    Ref<SceneObject> InstantiateGameObjectRT(const Ref<SceneObject>& original, const Ref<Transform>& parent) override;
    Ref<SceneObject> InstantiateGameObject(const Ref<SceneObject>& original, const Ref<Transform>& parent,
                                           Vector3 scale) override;
    Ref<SceneObject> InstantiateGameObjectRT(const Ref<SceneObject>& original, const Ref<Transform>& parent,
                                             Vector3 scale) override;
    void TryDestroyGameObject(const Ref<SceneObject>& object, bool immediate) override;
    using IGameObjectFactory::InstantiateGameObject;
    using IGameObjectFactory::InstantiateGameObjectRT;

    // Null before OnAwake and after the container has been destroyed.
    Ref<SceneObject> Container() const { return container.Lock(); }
    Ref<SceneObject> RectContainer() const { return rectContainer.Lock(); }
    // Counts entries whose object has already died, since they stay until their turn comes.
    size_t QueuedCount() const { return objectsToDestroy.size(); }

protected:
    void OnAwake() override;

private:
    // Static with a counted reference, so that the suspended routine does not depend on a bare
    // this pointer.
    static Routine DestroyQueue(Ref<GameObjectFactory> factory);
    static void DestroyStep(const Ref<SceneObject>& object);
    Ref<SceneObject> Copy(const Ref<SceneObject>& original, const Ref<Transform>& parent,
                          const Weak<SceneObject>& home);

    /// In the order queued.
    std::vector<std::pair<int32_t, Weak<SceneObject>>> objectsToDestroy;
    // True from the start of a DestroyQueue routine until it finds the queue empty.
    bool destroyCoroutine = false;
    // Weak, so the factory does not keep the container alive; Copy copes with its loss.
    Weak<SceneObject> container;
    Weak<SceneObject> rectContainer;
};

}  // namespace Quorvel
