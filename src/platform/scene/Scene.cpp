/*
 * Keeps the loaded scenes, the active one and the lasting one. The lasting scene is made on first
 * use and stays out of the loaded list, so neither Find nor GetLoaded returns it. GetActive falls
 * back on the first loaded scene, or creates one when there is none.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/SceneInternals.h"
#include "runtime/Errors.h"

namespace Quorvel {
namespace {

struct Scenes {
    std::vector<Ref<Scene>> Loaded;
    Ref<Scene> Active;
    Ref<Scene> Lasting;
};

Scenes& scenes = *new Scenes;

}  // namespace

Ref<Scene> Scene::Create(std::string name) {
    return scenes.Loaded.emplace_back(SceneInternals::NewScene(std::move(name)));
}

Ref<Scene> Scene::Find(std::string_view name) {
    for (const auto& scene : scenes.Loaded) {
        if (scene->name == name) return scene;
    }
    return nullptr;
}

std::vector<Ref<Scene>> Scene::GetLoaded() {
    return scenes.Loaded;
}

Ref<Scene> Scene::GetActive() {
    if (!scenes.Active) scenes.Active = scenes.Loaded.empty() ? Create("Main") : scenes.Loaded.front();
    return scenes.Active;
}

void Scene::SetActive(const Ref<Scene>& scene) {
    scenes.Active = scene;
}

Ref<Scene> Scene::GetLasting() {
    if (!scenes.Lasting) scenes.Lasting = SceneInternals::NewScene("Lasting");
    return scenes.Lasting;
}

std::vector<Ref<SceneObject>> Scene::GetRootObjects() const {
    std::vector<Ref<SceneObject>> objects;
    for (const auto& root : roots) objects.emplace_back(root->GetSceneObject());
    return objects;
}

void Scene::Adopt(const Ref<SceneObject>& object) {
    // An object that is already a root here is left alone; a child in this scene still goes on,
    // and becomes a root.
    if (SceneInternals::SiblingsOf(*object->GetTransform()) == &roots) return;
    SceneInternals::Reparent(*object->GetTransform(), nullptr, this, Keep::WorldPose);
}

void Scene::Unload() {
    // Keeps the scene alive to the end of this method, as the loaded list may hold the last other
    // reference.
    const Ref<Scene> self(this);
    if (self == scenes.Lasting) throw InvalidOperationException("The lasting scene cannot be unloaded.");
    SceneInternals::DestroyRoots(*this);
    // What is left is in the middle of its own destruction, and needs a scene until that is over.
    for (const auto& root : std::vector(roots)) {
        SceneInternals::Unlink(*root);
        SceneInternals::Link(*root, nullptr, GetLasting().Get());
    }
    std::erase(scenes.Loaded, self);
    // Listeners get a scene that Find no longer returns but that is not yet marked destroyed.
    OnUnloaded()(self);
    MarkDestroyed();
}

Event<Ref<Scene>>& Scene::OnUnloaded() {
    static auto& event = *new Event<Ref<Scene>>;
    return event;
}

}  // namespace Quorvel
