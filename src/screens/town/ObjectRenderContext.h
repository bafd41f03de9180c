// The town's buildings are models in a render scene of their own, each filmed by its own camera into a texture that
// the interface shows. A render scene's root carries the context: it loads the scene, lists its renderers, and lends
// the scene its turn as the active scene, with the scene's own light, while the screen that uses it is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Transform.h"
#include "runtime/Task.h"

namespace Quorvel {
class Camera;
class Scene;
}  // namespace Quorvel

namespace Tarnwick {

/// One camera and the object that it films. The camera's object stays inactive while it does not film.
class ObjectRenderer final : public Component {
public:
    static void Describe(TypeBuilder<ObjectRenderer> type);

    Ref<Quorvel::Camera> Camera;
    /// For a building, it carries the building's visual.
    Ref<SceneObject> ObjectRoot;
};

struct ObjectRendererItem {
    static void Describe(TypeBuilder<ObjectRendererItem> type);

    /// The renderer's name for look-ups.
    std::string Key;
    Ref<ObjectRenderer> Renderer;
};

class ObjectRenderContext final : public Component {
public:
    static void Describe(TypeBuilder<ObjectRenderContext> type);

    /// Loads the scene of that template beside the open ones and stands its renderers `rendererOffset` metres apart
    /// along x, the first at the origin. None, with an error, when the scene has no context; it then stays loaded.
    static Task<Ref<ObjectRenderContext>> FromSceneWithOffsets(std::string sceneKey, float rendererOffset);

    /// The first context under the scene's roots, inactive objects included.
    static Ref<ObjectRenderContext> GetComponentFromLoadedScene(const Scene& scene);

    /// Shows the scene's objects and makes it the active scene; Hide undoes both. Destroy unloads the scene.
    void Show();
    void Hide();
    void Destroy();

    /// The renderer of the first item with exactly that key; none, with an error, when there is none.
    Ref<ObjectRenderer> GetRenderer(std::string_view key) const;
    /// That of the object that holds the scene's objects.
    std::string Name() const;

    /// The object that holds all the scene's objects.
    Ref<Transform> parent;
    /// In scene order.
    std::vector<ObjectRendererItem> Renderers;

    std::vector<std::function<void()>> onShow;
    std::vector<std::function<void()>> onHide;
    std::vector<std::function<void()>> onDestroy;
};

}  // namespace Tarnwick
