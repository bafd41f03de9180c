// How the debug menu turns its templates into live objects: the loader that finds a template by its resource path, the
// step that makes one under a parent and hands a component of it to a callback, and the activator that keeps one
// instance of each of the menu's two root behaviours. And the menu's own tables, kept in the section storage.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/behaviour/BaseBehaviour.h"
#include "framework/logging/Log.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Task.h"

namespace Quorvel {

class CustomTable;
class IGameObjectFactory;
class IStorage;

class IDebugMenuResourcesLoader : public virtual Object {
public:
    virtual Task<Ref<SceneObject>> LoadAsync(std::string path) = 0;
    /// None when there is no such template.
    virtual Ref<SceneObject> Load(const std::string& path) = 0;
};

class BaseDebugMenuResourcesLoader : public virtual IDebugMenuResourcesLoader {};

/// A resource path names the template by its last part: "DebugMenu/Prefabs/Sections/DebugConsoleView" is the template
/// DebugConsoleView.
class DebugMenuResourcesLoader final : public BaseDebugMenuResourcesLoader {
public:
    static std::string TemplateKey(std::string_view path);

    Task<Ref<SceneObject>> LoadAsync(std::string path) override;
    Ref<SceneObject> Load(const std::string& path) override;
};

namespace DebugMenuResources {

/// The template-creation step: loads the template, makes it under the parent and calls back with its T (none when it
/// has no T). Without a callback it loads nothing. Failures are logged under `site`, the owner's class and its member,
/// and then it does not call back. The made object is returned, for a caller that must know what arrived.
Task<Ref<SceneObject>> CreateObject(std::string path, Ref<Transform> parent,
                                    std::function<void(const Ref<SceneObject>&)> callback, LogSite site);

template <class T>
Task<Ref<SceneObject>> CreateObject(std::string path, Ref<Transform> parent, std::function<void(Ref<T>)> callback,
                                    LogSite site) {
    if (!callback) return CreateObject(std::move(path), std::move(parent), nullptr, site);
    return CreateObject(
        std::move(path), std::move(parent),
        [callback = std::move(callback)](const Ref<SceneObject>& made) { callback(made->GetComponent<T>()); }, site);
}

/// Destroys an object through the object factory's queue, or at once when there is no factory.
void DestroyLater(const Ref<SceneObject>& object);

}  // namespace DebugMenuResources

namespace DebugMenuSingletonActivator {

/// Made from the template, named "[s] T", at the root of the scene that outlives scene loads; none on failure.
Ref<SceneObject> CreateInstanceObject(const Ref<IDebugMenuResourcesLoader>& loader, const std::string& path,
                                      std::string_view typeName);
/// Several instances are reported and destroyed; then a bare "[s] T" object is made.
void ReportDuplicates(const std::vector<Ref<SceneObject>>& found, std::string_view typeName);

/// The one active T in the loaded scenes, or a new one from the template.
template <class T>
Ref<T> InstanceActivator(const Ref<IDebugMenuResourcesLoader>& loader, const std::string& path) {
    const auto found = SceneNode::FindAllAnywhere<T>();
    if (found.size() == 1) return found.front();
    const std::string name = TypeOf<T>().Name();
    if (found.empty()) {
        const auto made = CreateInstanceObject(loader, path, name);
        return made ? made->GetComponent<T>() : nullptr;
    }
    std::vector<Ref<SceneObject>> objects;
    for (const auto& instance : found) objects.push_back(Ref<SceneObject>(instance->GetSceneObject()));
    ReportDuplicates(objects, name);
    const auto fresh = SceneObject::Create("[s] " + name);
    fresh->KeepAcrossScenes();
    return fresh->AddComponent<T>();
}

}  // namespace DebugMenuSingletonActivator

/// JSON tables that features of the debug menu keep between runs, each in a section of its own.
class DebugMenuStorage final : public Object {
public:
    static constexpr std::string_view DEFAULT_DEBUG_STORAGE = "defaultDebugStorate";

    Task<> InitializatAsync();
    const Ref<CustomTable>& DefualtStorageTable() const { return defaultTable; }
    Task<bool> SaveStorage();
    Task<bool> SaveStorage(std::string name);
    Task<bool> SaveStorage(std::string name, Ref<CustomTable> table);
    /// Cached after the first read, even as none when the stored text was unreadable.
    Task<Ref<CustomTable>> GetOrCreateStorage(std::string name);

private:
    const Ref<IStorage>& Storage();
    /// The stored section, or a new empty table where there is none.
    Task<Ref<CustomTable>> LoadOrCreate(std::string section);

    Ref<CustomTable> defaultTable;
    std::map<std::string, Ref<CustomTable>> tables;
    Ref<IStorage> storage;
};

}  // namespace Quorvel
