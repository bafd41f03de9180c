/*
 * Builds primitive and copied scene objects and destroys them, either within the call or through a
 * queue drained one object per frame. OnAwake has to run before copies are made without a parent,
 * since it creates the two containers that take such copies. The plain and RT variants meet in
 * Copy and differ only in the container they pass. TryDestroyGameObject fills the queue and starts
 * DestroyQueue, which empties it and then lets a later request start a new routine.
 */
#include "engine/scenes/GameObjectFactory.h"

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "framework/core/InstanceProvider.h"
#include "platform/assets/ContentNode.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {
namespace {

/// One model for each kind, a unit in size, light grey.
Ref<Model> PrimitiveModel(PrimitiveType type) {
    // The map is allocated once and never freed, so the shared models outlast static destruction.
    // It has no lock, so calls must not overlap on different threads.
    static std::map<PrimitiveType, Ref<Model>>& models = *new std::map<PrimitiveType, Ref<Model>>;
    if (const auto found = models.find(type); found != models.end()) return found->second;
    // Indexed by the enum's value, so the order must follow PrimitiveType: Cube is 3 and picks the
    // box.
    static constexpr const char* Shapes[] = {
        "ball grey size 1 1 1",
        "[cyl grey size .5 1 .5, ball grey at 0 .5 0 size .5 .5 .5, ball grey at 0 -.5 0 size .5 .5 .5]",
        "cyl grey size 1 2 1",
        "box grey size 1 1 1",
        "flat grey size 10 0 10",
        "flat grey size 1 0 1 turn -90 0 0"};
    const std::string yaml =
        std::string("Palette:\n  grey: '#c8c8c8'\nParts:\n  Body: ") + Shapes[static_cast<size_t>(type)] + "\n";
    const Ref<Model> model = Model::Read(ContentNode::Parse(yaml, "primitive"));
    models.emplace(type, model);
    return model;
}

}  // namespace

void GameObjectFactory::Describe(TypeBuilder<GameObjectFactory> type) {
    type.Base<BaseBehaviour>();
}

void GameObjectFactory::OnAwake() {
    OnDontDestroyOnLoad();
    const auto self = GetTransform();
    const auto plain = SceneObject::Create("Container", Ref<Transform>(self));
    const auto rect = SceneObject::CreateWith<RectTransform>("RectContainer", Ref<Transform>(self));
    for (const auto& made : {plain, rect}) {
        DontDestroyOnLoadHandler::Instance().RegisterObject(made);
        // The containers are switched off, so copies placed under them stay inactive until they
        // move to an active parent.
        made->AddComponent<BaseBehaviour>()->ForceSwitchState(false);
    }
    container = plain;
    rectContainer = rect;
}

Ref<SceneObject> GameObjectFactory::CreatePrimitiveGameObject(PrimitiveType type) {
    const auto object = SceneObject::Create(std::string(EnumName(type)));
    object->AddComponent<ModelRenderer>()->Model = PrimitiveModel(type);
    return object;
}

Ref<SceneObject> GameObjectFactory::Copy(const Ref<SceneObject>& original, const Ref<Transform>& parent,
                                         const Weak<SceneObject>& home) {
    const Ref<SceneObject> fallback = home.Lock();
    // A given parent wins, then the container; if the container is gone as well, the copy is made
    // with a null parent.
    const Ref<Transform> under = parent ? parent : fallback ? Ref<Transform>(fallback->GetTransform()) : nullptr;
    return Instantiate(original, under);
}

Ref<SceneObject> GameObjectFactory::InstantiateGameObject(const Ref<SceneObject>& original,
                                                          const Ref<Transform>& parent) {
    return Copy(original, parent, container);
}

Ref<SceneObject> GameObjectFactory::InstantiateGameObjectRT(const Ref<SceneObject>& original,
                                                            const Ref<Transform>& parent) {
    return Copy(original, parent, rectContainer);
}

Ref<SceneObject> GameObjectFactory::InstantiateGameObject(const Ref<SceneObject>& original,
                                                          const Ref<Transform>& parent, Vector3 scale) {
    const auto copy = InstantiateGameObject(original, parent);
    // This replaces the copy's own local scale instead of multiplying it.
    copy->GetTransform()->SetLocalScale(scale);
    return copy;
}

Ref<SceneObject> GameObjectFactory::InstantiateGameObjectRT(const Ref<SceneObject>& original,
                                                            const Ref<Transform>& parent, Vector3 scale) {
    const auto copy = InstantiateGameObjectRT(original, parent);
    copy->GetTransform()->SetLocalScale(scale);
    return copy;
}

void GameObjectFactory::TryDestroyGameObject(const Ref<SceneObject>& object, bool immediate) {
    if (!object) return;
    const int32_t id = object->GetInstanceId();
    if (std::ranges::find(objectsToDestroy, id, &decltype(objectsToDestroy)::value_type::first) !=
        objectsToDestroy.end()) {
        return;
    }
    if (immediate) return DestroyStep(object);
    objectsToDestroy.emplace_back(id, object);
    // One routine serves the whole queue; the flag keeps a second from starting and destroying two
    // objects per frame.
    if (!destroyCoroutine) {
        destroyCoroutine = true;
        InstanceProvider::Get<ICoroutineManager>()->StartCoroutine(DestroyQueue(this));
    }
}

// With A, B and C queued, each step destroys one and then waits a frame. An object queued during
// the last wait is still picked up, because the flag falls only after the queue is found empty.
// The parameter keeps the factory alive meanwhile.
Routine GameObjectFactory::DestroyQueue(Ref<GameObjectFactory> factory) {
    while (!factory->objectsToDestroy.empty()) {
        const Ref<SceneObject> next = factory->objectsToDestroy.front().second.Lock();
        // The entry leaves the queue before the object is destroyed, so a request made during the
        // destruction sees a consistent list. An object that died earlier locks to null and still
        // uses up its frame.
        factory->objectsToDestroy.erase(factory->objectsToDestroy.begin());
        DestroyStep(next);
        co_yield YieldHelper::WAIT_FRAME();
    }
    factory->destroyCoroutine = false;
}

void GameObjectFactory::DestroyStep(const Ref<SceneObject>& object) {
    if (object) Destroy(object);
}

}  // namespace Quorvel
