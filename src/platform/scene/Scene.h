// A named group of root objects that is loaded and unloaded together. To load one from content, see Assets::LoadScene.
#pragma once

#include "platform/scene/Transform.h"
#include "runtime/Event.h"

namespace Quorvel {

class Scene final : public Object {
public:
    /// A new, empty, loaded scene.
    static Ref<Scene> Create(std::string name);
    static Ref<Scene> Find(std::string_view name);
    /// In the order of loading, without the lasting scene.
    static std::vector<Ref<Scene>> GetLoaded();
    /// Where objects without a parent appear. There always is one.
    static Ref<Scene> GetActive();
    static void SetActive(const Ref<Scene>& scene);
    /// The scene that is never unloaded.
    static Ref<Scene> GetLasting();

    const std::string& GetName() const { return name; }
    std::vector<Ref<SceneObject>> GetRootObjects() const;
    /// Makes the object a root of this scene.
    void Adopt(const Ref<SceneObject>& object);
    /// Destroys its objects at once; references to the scene then read as none.
    void Unload();
    /// Raised by Unload before the scene reads as none.
    static Event<Ref<Scene>>& OnUnloaded();

private:
    friend class SceneInternals;

    explicit Scene(std::string name) : name(std::move(name)) {}

    std::string name;
    std::vector<Ref<Transform>> roots;
};

}  // namespace Quorvel
