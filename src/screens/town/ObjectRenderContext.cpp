/*
 * Loads a render scene beside the open ones and controls when it is shown, active and unloaded.
 * Loading fills three callback lists on the context found in the scene. Show and Hide switch the
 * parent object before they run their list, while Destroy only runs its own. The callbacks hold
 * their scenes weakly and do nothing once a scene is gone.
 */
#include "screens/town/ObjectRenderContext.h"

#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

void RunAll(const std::vector<std::function<void()>>& callbacks) {
    for (const auto& callback : callbacks) {
        // Calling an empty std::function throws, so unset entries are skipped.
        if (callback) callback();
    }
}

}  // namespace

void ObjectRenderer::Describe(TypeBuilder<ObjectRenderer> type) {
    type.Base<Component>().Fields(FIELD(Camera), FIELD(ObjectRoot));
}

void ObjectRendererItem::Describe(TypeBuilder<ObjectRendererItem> type) {
    type.Fields(FIELD(Key), FIELD(Renderer));
}

void ObjectRenderContext::Describe(TypeBuilder<ObjectRenderContext> type) {
    type.Base<Component>().Fields(FIELD(parent), FIELD(Renderers));
}

Task<Ref<ObjectRenderContext>> ObjectRenderContext::FromSceneWithOffsets(std::string sceneKey, float rendererOffset) {
    const auto scene = Assets::LoadScene(sceneKey, Assets::SceneLoad::Additive);
    const auto context = scene ? GetComponentFromLoadedScene(*scene) : nullptr;
    if (!context) {
        Log::Error("Loaded scene " + sceneKey + " contains no ObjectRenderContext");
        co_return nullptr;
    }
    // Read once, at load time: Hide goes back to this scene, whichever one was active just before
    // the latest Show.
    const Ref<Scene> previous = Scene::GetActive();
    const Weak<Scene> loaded(scene);
    context->onShow.emplace_back([loaded] {
        // The scene's own light is under its objects, and lights the picture while they are shown.
        if (const auto shown = loaded.Lock()) Scene::SetActive(shown);
    });
    context->onHide.emplace_back([previous = Weak<Scene>(previous)] {
        if (const auto back = previous.Lock()) Scene::SetActive(back);
    });
    context->onDestroy.emplace_back([loaded] {
        if (const auto unloading = loaded.Lock()) unloading->Unload();
    });
    for (size_t i = 0; i < context->Renderers.size(); ++i) {
        const auto& renderer = context->Renderers[i].Renderer;
        // Spacing follows the list index, so an offset of 50 gives x = 0, 50 and 100. An entry
        // without a renderer still uses up its place.
        if (renderer) renderer->GetTransform()->SetPosition({rendererOffset * static_cast<float>(i), 0, 0});
    }
    co_return context;
}

Ref<ObjectRenderContext> ObjectRenderContext::GetComponentFromLoadedScene(const Scene& scene) {
    for (const auto& root : scene.GetRootObjects()) {
        if (auto found = root->FindInChildren<ObjectRenderContext>(Inactive::Include)) return found;
    }
    return nullptr;
}

void ObjectRenderContext::Show() {
    if (parent) parent->GetSceneObject()->SetActive(true);
    RunAll(onShow);
}

void ObjectRenderContext::Hide() {
    if (parent) parent->GetSceneObject()->SetActive(false);
    RunAll(onHide);
}

void ObjectRenderContext::Destroy() {
    RunAll(onDestroy);
}

Ref<ObjectRenderer> ObjectRenderContext::GetRenderer(std::string_view key) const {
    for (const auto& item : Renderers) {
        if (item.Key != key) continue;
        if (item.Renderer) return item.Renderer;
        // The first item with the key decides: if its renderer is missing, a later item with the
        // same key is not tried.
        break;
    }
    Log::Error("No object renderer exists for key " + std::string(key) + " in context " + Name());
    return nullptr;
}

std::string ObjectRenderContext::Name() const {
    return parent ? parent->GetSceneObject()->GetName() : std::string();
}

}  // namespace Tarnwick
