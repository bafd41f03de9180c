/*
 * Finds, reads and caches content by key. Registered sources sit on shelves in the order they were
 * added, and a separate shelf holds the data assets, whose entries name their own class. A load
 * tries written entries first, then what a source can provide; scene types go to the templates
 * instead. Reading merges an entry over those it extends, and the result is kept until the
 * content's forget hook clears the shelves. Sets, existence checks, bake loaders and scene loading
 * build on the same lookups.
 */
#include "platform/assets/Assets.h"

#include <algorithm>
#include <list>

#include "platform/assets/Blueprint.h"
#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/Module.h"
#include "platform/assets/Tables.h"
#include "platform/assets/Templates.h"
#include "platform/scene/SceneInternals.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"

namespace Quorvel {

void Asset::Describe(TypeBuilder<Asset>) {}

void TextAsset::Describe(TypeBuilder<TextAsset> type) {
    type.Base<Asset>().Fields(FIELD(Text));
}

void AssetAddress::Describe(TypeBuilder<AssetAddress> type) {
    type.Fields(FIELD(Key)).With(HoldsAssetKey{});
}

namespace Assets {
namespace {

constexpr std::string_view DataFolder = "assets";

/// A source and what has been loaded from it.
struct Shelf {
    // Null for the data shelf alone, which is kept out of the list, so code that walks the list
    // can use this unchecked.
    const TypeInfo* Type = nullptr;
    Source From;
    OrderedMap<std::string, Ref<Asset>> Loaded;
    // Keys being read right now; meeting one again means that an asset refers back to itself.
    OrderedSet<std::string> Loading;
};

// The first of the lineage extends no other entry, so the name in its parentheses is taken as the
// class: with `B(A)` over `A(Class)`, loading B creates a Class.
Ref<Asset> ReadDataAsset(const std::string& key, const ContentNode& body) {
    const ContentEntry origin = Content::Lineage(DataFolder, key).front();
    const TypeInfo* type = FindType(origin.Base, &TypeOf<Asset>());
    if (!type)
        origin.Key.Fail("write `" + origin.Name + "(Class):` with a registered asset class, or an asset to extend");
    const auto asset = Cast<Asset>(type->Create());
    asset->SetKey(key);
    ReadContentInto(body, *asset);
    asset->OnLoaded();
    return asset;
}

// Never freed, so it can still be used while other statics are destroyed. A list keeps its
// elements in place as it grows, which the loaders from AllLoaders need, as they hold references
// to shelves.
std::list<Shelf>& shelves = *new std::list<Shelf>;
Shelf& dataShelf = *new Shelf{nullptr, {std::string(DataFolder), ReadDataAsset}};

// Empties the caches but keeps the sources, so the next load of a key goes back to its source.
void ForgetLoaded() {
    dataShelf.Loaded.clear();
    for (Shelf& shelf : shelves) shelf.Loaded.clear();
}

/// The key with a slash for every backslash. Only a key that holds one is copied, into `turned`: a lookup of a loaded
/// asset takes nothing from the heap, however long its key.
std::string_view Normalized(std::string_view key, std::string& turned) {
    if (key.find('\\') == std::string_view::npos) return key;
    turned = key;
    std::ranges::replace(turned, '\\', '/');
    return turned;
}

bool HasEntry(const Shelf& shelf, std::string_view key) {
    return shelf.From.Read && !shelf.From.Folder.empty() && Content::Contains(shelf.From.Folder, key);
}

// Merges from the furthest base to the entry itself, which is last in the lineage. An entry with a
// null body keeps what it inherits.
Ref<Asset> ReadEntry(Shelf& shelf, const std::string& key) {
    const auto lineage = Content::Lineage(shelf.From.Folder, key);
    // On the data shelf this name is a class; elsewhere it can only be an entry that was not
    // found.
    if (&shelf != &dataShelf && !lineage[0].Base.empty()) {
        lineage[0].Key.Fail("there is no \"" + lineage[0].Base + "\" to extend");
    }
    ContentNode body = lineage[0].Body;
    for (size_t i = 1; i < lineage.size(); ++i) body = lineage[i].Body.IsNull() ? body : lineage[i].Body.Over(body);

    const ContentNode& heading = lineage.back().Key;
    if (!shelf.Loading.Add(key)) heading.Fail("\"" + key + "\" refers to itself");
    // Set up after the check above, so a nested read that fails there leaves the outer read's mark
    // in place.
    const Finally done([&] { shelf.Loading.Remove(key); });
    try {
        return shelf.From.Read(key, body);
    } catch (const ContentException&) {
        throw;
    } catch (const std::exception& error) {
        heading.Fail(error.what());
    }
}

// Nothing is stored when reading throws or gives none, so such a key is tried anew next time.
Ref<Asset> Take(Shelf& shelf, std::string_view wanted) {
    if (const auto known = shelf.Loaded.GetOr(wanted)) return known;
    const ReferenceScope outsideAnyTemplate(nullptr);
    const std::string key(wanted);
    Ref<Asset> asset = HasEntry(shelf, key) ? ReadEntry(shelf, key)
                       : shelf.From.Provide ? shelf.From.Provide(key)
                                            : nullptr;
    if (!asset) return nullptr;
    if (asset->GetKey().empty()) asset->SetKey(key);
    Content::SetForgetHook("assets", ForgetLoaded);
    return shelf.Loaded[key] = asset;
}

// Tries the root itself, then its components in order, and gives the first that fits.
Ref<Object> FromTemplate(const Untyped::Narrower& fits, std::string_view key) {
    const Ref<SceneObject> root = Templates::Load(key);
    if (!root || fits(root.Get())) return root;
    const auto& components = root->GetAllComponents();
    const auto found = std::ranges::find_if(components, [&](const auto& component) { return fits(component.Get()); });
    return found == components.end() ? nullptr : *found;
}

}  // namespace

// A source with the same class and folder is replaced where it stands, so its rank in lookups does
// not change.
void Untyped::AddSource(const std::type_info& typeId, Source source) {
    const TypeInfo* type = &TypeOf(typeId);
    const auto same = std::ranges::find_if(
        shelves, [&](const Shelf& shelf) { return shelf.Type == type && shelf.From.Folder == source.Folder; });
    if (same == shelves.end()) {
        shelves.push_back({type, std::move(source)});
    } else {
        same->From = std::move(source);
    }
}

Ref<Object> Untyped::Load(const std::type_info& typeId, const Narrower& fits, std::string_view rawKey) {
    if (rawKey.empty()) return nullptr;
    std::string turned;
    const std::string_view key = Normalized(rawKey, turned);
    const TypeInfo& type = TypeOf(typeId);
    if (type.IsA(TypeOf<SceneNode>())) return FromTemplate(fits, key);

    // Authored entries come before whatever a source can make up.
    for (const bool authored : {true, false}) {
        for (Shelf& shelf : shelves) {
            // Related in either direction: a shelf of a subclass can hold what is wanted, and so
            // can a shelf of a base class, where `fits` rejects entries of other classes.
            if (HasEntry(shelf, key) != authored || (!shelf.Type->IsA(type) && !type.IsA(*shelf.Type))) continue;
            if (const auto asset = Take(shelf, key); asset && fits(asset.Get())) return asset;
        }
        if (!authored) break;
        if (const auto asset = Take(dataShelf, key); asset && fits(asset.Get())) return asset;
        // A type that is no asset class, such as an interface, may be found on a template's root.
        if (const auto part = type.IsA(TypeOf<Asset>()) ? nullptr : FromTemplate(fits, key)) return part;
    }
    return nullptr;
}

std::vector<std::string> Untyped::Keys(const std::type_info& typeId) {
    const TypeInfo& type = TypeOf(typeId);
    if (type == TypeOf<SceneObject>()) return Content::Names(TemplateFolder);
    std::vector<std::string> keys;
    const auto append = [&](const std::vector<std::string>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
    };
    if (type == TypeOf<TextAsset>()) append(FileKeys());
    for (const Shelf& shelf : shelves) {
        // Unlike Load, this passes over shelves of a base class, whose entries may be of other
        // classes.
        if (shelf.Type->IsA(type) && shelf.From.Read) append(Content::Names(shelf.From.Folder));
    }
    // Data assets are told apart by the class in their lineage, without loading them; one whose
    // class is unknown is left out.
    for (const std::string& key : Content::Names(DataFolder)) {
        const TypeInfo* own = FindType(Content::Lineage(DataFolder, key).front().Base, &TypeOf<Asset>());
        if (own && own->IsA(type)) keys.push_back(key);
    }
    return keys;
}

void Untyped::LoadAll(const std::type_info& typeId) {
    const TypeInfo& type = TypeOf(typeId);
    for (Shelf& shelf : shelves) {
        if (!shelf.Type->IsA(type) || !shelf.From.Read) continue;
        for (const std::string& key : Content::Names(shelf.From.Folder)) {
            try {
                Take(shelf, key);
            } catch (const ContentException& error) {
                Diagnostics::Error(error.what());
            }
        }
    }
}

namespace {

OrderedMap<std::string, std::function<std::vector<std::string>()>>& sets =
    *new OrderedMap<std::string, std::function<std::vector<std::string>()>>;

}  // namespace

void DefineSet(std::string setKey, std::function<std::vector<std::string>()> members) {
    sets.Remove(setKey);
    sets.Add(std::move(setKey), std::move(members));
}

// Repeats after the first are dropped. Exists may ask a source to provide an asset, so listing a
// set can load.
std::vector<std::string> KeysInSet(std::string_view setKey) {
    const auto* members = sets.Find(std::string(setKey));
    if (!members || !*members) return {};
    std::vector<std::string> keys;
    for (std::string& key : (*members)()) {
        if (Exists(key) && std::ranges::find(keys, key) == keys.end()) keys.push_back(std::move(key));
    }
    return keys;
}

// Plain lookups come first. By the last line no shelf has an entry for the key, so Take can only
// give a cached asset or ask Provide, and what that makes is kept.
bool Exists(std::string_view rawKey) {
    if (rawKey.empty()) return false;
    std::string turned;
    const std::string_view key = Normalized(rawKey, turned);
    return Content::Contains(TemplateFolder, key) || HasEntry(dataShelf, key) ||
           std::ranges::any_of(shelves, [&](Shelf& shelf) { return HasEntry(shelf, key); }) ||
           std::ranges::any_of(shelves, [&](Shelf& shelf) { return Take(shelf, key) != nullptr; });
}

std::vector<std::function<void()>> AllLoaders() {
    std::vector<std::function<void()>> loaders;
    const auto addShelf = [&](Shelf& shelf) {
        if (!shelf.From.Read) return;
        for (const auto& key : Content::Names(shelf.From.Folder))
            loaders.push_back([&shelf, key] { Take(shelf, key); });
    };
    std::ranges::for_each(shelves, addShelf);
    addShelf(dataShelf);
    for (const auto& key : Content::Names(TemplateFolder)) {
        // One whose name begins with '_' is only a part of others, and need not make sense alone.
        if (!key.starts_with('_')) loaders.push_back([key] { Templates::Load(key); });
    }
    return loaders;
}

Ref<SceneObject> Instantiate(std::string_view key, const Ref<Transform>& parent) {
    const auto original = Load<SceneObject>(key);
    return original ? Quorvel::Instantiate(original, parent) : nullptr;
}

Ref<SceneObject> Instantiate(std::string_view key, Vector3 position, Quaternion rotation,
                             const Ref<Transform>& parent) {
    const auto original = Load<SceneObject>(key);
    return original ? Quorvel::Instantiate(original, position, rotation, parent) : nullptr;
}

Ref<Scene> LoadScene(std::string_view key, SceneLoad mode) {
    const auto original = Load<SceneObject>(key);
    if (!original) return nullptr;
    // The template is loaded by now, so an unknown or badly written key leaves the open scenes
    // untouched.
    if (mode == SceneLoad::Replace) {
        for (const auto& old : Scene::GetLoaded()) old->Unload();
    }
    // Asked for first, so that an added scene does not become the active one for want of another.
    if (mode == SceneLoad::Additive) Scene::GetActive();
    const Ref<Scene> scene = Scene::Create(std::string(key));
    if (mode == SceneLoad::Replace) Scene::SetActive(scene);
    // Unpacks a clone, since the original is the template that later loads share.
    SceneInternals::Unpack(*SceneInternals::Clone(*original), *scene);
    OnSceneLoaded()(scene, mode);
    return scene;
}

Event<Ref<Scene>, SceneLoad>& OnSceneLoaded() {
    static auto& event = *new Event<Ref<Scene>, SceneLoad>;
    return event;
}

}  // namespace Assets
}  // namespace Quorvel
