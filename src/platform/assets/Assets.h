// Loads content by key, on first use, and keeps it. An unknown key gives none; a known one that is badly written
// throws ContentException. Loading never waits, so requests finish in order. Main thread only.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/ContentNode.h"
#include "platform/scene/Transform.h"
#include "runtime/Event.h"

namespace Quorvel::Assets {

/// Where the assets of one class come from. Keys of different classes do not collide.
struct Source {
    /// Under content/. Each top-level key of each YAML file in or below it is an asset, and `Key(Other):` is merged
    /// over the entry Other.
    std::string Folder;
    std::function<Ref<Asset>(const std::string& key, const ContentNode& node)> Read;
    /// Optional: makes an asset for a key that has no entry, or gives none.
    std::function<Ref<Asset>(const std::string& key)> Provide;
};

namespace Untyped {
using Narrower = std::function<bool(Object*)>;
void AddSource(const std::type_info& type, Source source);
Ref<Object> Load(const std::type_info& type, const Narrower& fits, std::string_view key);
std::vector<std::string> Keys(const std::type_info& type);
void LoadAll(const std::type_info& type);
}  // namespace Untyped

/// Replaces the class's source for the same folder. The class must be described, for fields to refer to it.
template <class T>
void AddSource(Source source) {
    Untyped::AddSource(typeid(T), std::move(source));
}

/// T is an asset class, SceneObject for a template, or a component or interface on a template's root.
template <class T>
Ref<T> Load(std::string_view key) {
    return As<T>(Untyped::Load(typeid(T), [](Object* object) { return dynamic_cast<T*>(object) != nullptr; }, key));
}

/// The keys in the folders of T's sources, in file order; for SceneObject, those of the templates.
template <class T>
std::vector<std::string> Keys() {
    return Untyped::Keys(typeid(T));
}

/// Loads every entry written in the folders of T's sources now, so that no later Load of one opens or parses a file:
/// a screen's loading calls it for what its frames may show. It follows the files as they are, a sheet added later
/// included. An entry that is badly written is logged and left to fail where it is wanted.
template <class T>
void LoadAll() {
    Untyped::LoadAll(typeid(T));
}

/// Whether anything of any class has this key.
bool Exists(std::string_view key);

/// A set key names a group of assets, as a label names a group of bundles. The members are listed anew at each
/// request, so that a content pack added later is found. Defining a set again replaces it.
void DefineSet(std::string setKey, std::function<std::vector<std::string>()> members);
/// The keys of the set's members that exist, in the set's order; none for a key that names no set.
std::vector<std::string> KeysInSet(std::string_view setKey);

/// For the bake: a function for each entry of every source that loads it, and throws if it is badly written.
std::vector<std::function<void()>> AllLoaders();

/// A copy of the template; none for an unknown key.
Ref<SceneObject> Instantiate(std::string_view key, const Ref<Transform>& parent = nullptr);
Ref<SceneObject> Instantiate(std::string_view key, Vector3 position, Quaternion rotation,
                             const Ref<Transform>& parent = nullptr);

enum class SceneLoad { Additive, Replace };

/// Any template can be loaded as a scene: its children become the roots. None for an unknown key. The active scene
/// changes only with Replace.
Ref<Scene> LoadScene(std::string_view key, SceneLoad mode = SceneLoad::Additive);
/// Raised by LoadScene once the scene's objects are there.
Event<Ref<Scene>, SceneLoad>& OnSceneLoaded();

}  // namespace Quorvel::Assets
