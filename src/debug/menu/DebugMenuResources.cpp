/*
 * Creates the menu's objects from templates and keeps its named tables in storage. CreateObject
 * waits for the template, makes the object under a parent and calls back; CreateInstanceObject
 * does its work without waiting and gives a root object. Ordinary failures on both routes are
 * logged and come back as null, so callers must test the result. DebugMenuStorage reads a named
 * table at the first request, shares that object with later callers and writes it only when
 * SaveStorage is called.
 */
#include "debug/menu/DebugMenuResources.h"

#include "engine/io/Storage.h"
#include "engine/scenes/GameObjectFactory.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "framework/threading/Dispatcher.h"
#include "platform/assets/Assets.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

std::string DebugMenuResourcesLoader::TemplateKey(std::string_view path) {
    // In "DebugMenu/Prefabs/DebugMenuController" the last slash is at index 17, so the key starts
    // at 18. A path without a slash is its own key. As the folders are dropped, templates in
    // different folders need different names.
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Ref<SceneObject> DebugMenuResourcesLoader::Load(const std::string& path) {
    return Assets::Load<SceneObject>(TemplateKey(path));
}

Task<Ref<SceneObject>> DebugMenuResourcesLoader::LoadAsync(std::string path) {
    try {
        // Only the switch to the main thread is waited for; the load after it is synchronous. A
        // null result means either no template or a failure that was logged here.
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        co_return Load(path);
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"LoadAsync", "DebugMenuResourcesLoader"});
    }
    co_return nullptr;
}

namespace DebugMenuResources {

void DestroyLater(const Ref<SceneObject>& object) {
    if (!object) return;
    if (const auto factory = InstanceProvider::TryGet<IGameObjectFactory>()) {
        factory->TryDestroyGameObject(object, false);
    } else {
        Destroy(object);
    }
}

Task<Ref<SceneObject>> CreateObject(std::string path, Ref<Transform> parent,
                                    std::function<void(const Ref<SceneObject>&)> callback, LogSite site) {
    if (!callback) co_return nullptr;
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        const auto original = co_await InstanceProvider::Get<IDebugMenuResourcesLoader>()->LoadAsync(path);
        // Throwing sends a missing template down the same path as other failures: one log entry
        // under site, naming the path, and then null.
        if (!original) throw ArgumentNullException("original", "No template at " + path + ".");
        const auto factory = InstanceProvider::TryGet<IGameObjectFactory>();
        const Ref<SceneObject> made =
            factory ? factory->InstantiateGameObjectRT(original, parent) : Instantiate(original, parent);
        // Here nothing is logged and the callback is not called, unlike for a missing template.
        if (!made) {
            DestroyLater(made);
            co_return nullptr;
        }
        // The callback runs inside the try block, so an exception from it is logged under site and
        // the caller gets null.
        callback(made);
        co_return made;
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, site);
    }
    co_return nullptr;
}

}  // namespace DebugMenuResources

namespace DebugMenuSingletonActivator {

Ref<SceneObject> CreateInstanceObject(const Ref<IDebugMenuResourcesLoader>& loader, const std::string& path,
                                      std::string_view typeName) {
    try {
        // The synchronous Load is used because the activator has to return the instance itself. No
        // thread switch happens here, so the caller must already be on the main thread.
        const auto original = loader->Load(path);
        if (!original) throw ArgumentNullException("original", "No template at " + path + ".");
        const auto made = Instantiate(original);
        made->SetName("[s] " + std::string(typeName));
        // The object is detached first, so that the zero position is measured from the root and
        // not from a parent.
        made->GetTransform()->SetParent(nullptr);
        made->GetTransform()->SetLocalPosition({0, 0, 0});
        made->KeepAcrossScenes();
        return made;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"CreateInstance", "DebugMenuSingletonActivator"});
    }
    return nullptr;
}

void ReportDuplicates(const std::vector<Ref<SceneObject>>& found, std::string_view typeName) {
    // No instance is spared, not even the first, because the caller makes a new one afterwards.
    // Two instances give the entries 0/2 and 1/2, then the summary.
    for (size_t index = 0; index < found.size(); ++index) {
        Log::Error(Format("SingletonMono<{0}>. {1}/{2}, singleton: {3}", typeName, index, found.size(),
                          found[index]->GetName()),
                   "", {}, LogSite{"InstanceActivator", "DebugMenuSingletonActivator"});
        Destroy(found[index]);
    }
    Log::Error("SingletonMono<" + std::string(typeName) + ">. You have more than one " + std::string(typeName) +
                   " insstance in the scene. You only need 1, it's a singleton!",
               "", {}, LogSite{"InstanceActivator", "DebugMenuSingletonActivator"});
}

}  // namespace DebugMenuSingletonActivator

const Ref<IStorage>& DebugMenuStorage::Storage() {
    // Resolved at first use, so this object can be made before the storage service is registered.
    if (!storage) storage = InstanceProvider::Get<IStorage>();
    return storage;
}

Task<> DebugMenuStorage::InitializatAsync() {
    try {
        // The default table is kept in its own member and not in tables; SaveStorage without
        // arguments is what writes it.
        defaultTable = co_await LoadOrCreate(std::string(DEFAULT_DEBUG_STORAGE));
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"InitializatAsync", "DebugMenuStorage"});
    }
}

Task<bool> DebugMenuStorage::SaveStorage() {
    return SaveStorage(std::string(DEFAULT_DEBUG_STORAGE), defaultTable);
}

Task<bool> DebugMenuStorage::SaveStorage(std::string name) {
    const auto found = tables.find(name);
    // Only a table obtained earlier through GetOrCreateStorage can be saved by name alone. For
    // another name nothing is written and the result is false.
    if (found != tables.end()) co_return co_await SaveStorage(name, found->second);
    Log::Error(KeyNotFoundException("Key: " + name + " not found!"), {}, {}, {},
               LogSite{"SaveStorage", "DebugMenuStorage"});
    co_return false;
}

Task<bool> DebugMenuStorage::SaveStorage(std::string name, Ref<CustomTable> table) {
    try {
        // A section whose text could not be parsed is cached as null, so saving it by name ends
        // here and leaves the stored text untouched.
        if (!table) throw NullReferenceException();
        co_await Storage()->SaveAsync(name, *CustomTable::ToString(table));
        co_return true;
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"SaveStorage", "DebugMenuStorage"});
    }
    co_return false;
}

Task<Ref<CustomTable>> DebugMenuStorage::LoadOrCreate(std::string section) {
    if (!Storage()->ContainsSection(section)) co_return Make<CustomTable>();
    co_return CustomTable::TryParse(co_await Storage()->LoadAsync(section));
}

Task<Ref<CustomTable>> DebugMenuStorage::GetOrCreateStorage(std::string name) {
    try {
        if (const auto found = tables.find(name); found != tables.end()) co_return found->second;
        const auto table = co_await LoadOrCreate(name);
        // A read that throws never gets here, so the next call tries again, whereas a null from
        // unreadable text is remembered.
        tables[name] = table;
        co_return table;
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"GetOrCreateStorage", "DebugMenuStorage"});
    }
    co_return nullptr;
}

}  // namespace Quorvel
