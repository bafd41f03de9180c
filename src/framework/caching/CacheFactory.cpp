/*
 * Keeps the process-wide registry of named caches and the helpers behind the Create template.
 * Lookup, listing, cleaning and disposal share the one table from Caches(). Create settles the
 * options first, then looks up and adds under CreationMutex().
 */
#include "framework/caching/CacheFactory.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

SyncTable<std::string, Ref<ICache>>& CacheFactory::Caches() {
    [[clang::no_destroy]] static SyncTable<std::string, Ref<ICache>> caches;
    return caches;
}

std::recursive_mutex& CacheFactory::CreationMutex() {
    // Create holds this from lookup to Add, so two threads cannot both make a cache for one name.
    // Being recursive, it lets a thread enter Create again while it constructs a cache.
    [[clang::no_destroy]] static std::recursive_mutex mutex;
    return mutex;
}

Ref<ICache> CacheFactory::Get(const std::string& name) {
    if (name.empty()) throw ArgumentNullException("name");
    return Caches().GetValue(name);
}

std::map<std::string, Ref<ICache>> CacheFactory::GetState(bool prefix) {
    std::map<std::string, Ref<ICache>> state;
    for (const auto& [name, cache] : Caches().Entries()) state.emplace(prefix ? "Cache." + name : name, cache);
    return state;
}

void CacheFactory::Clean() {
    for (const Ref<ICache>& cache : Caches().Values()) cache->Clean();
}

void CacheFactory::Destroy() {
    if (Caches().Count() == 0) return;
    // Disposal must come before Clear, which drops the references used to reach the caches.
    for (const Ref<ICache>& cache : Caches().Values()) cache->Dispose();
    Caches().Clear();
}

Ref<CacheOptions> CacheFactory::ResolveOptions(const std::string& name, Ref<CacheOptions> options,
                                               bool preferSettings) {
    if (preferSettings || !options) {
        // Without a configuration source there is no section, and the given options or the defaults serve.
        if (const auto section = ConfigHelper::Get<CachingOptions>(CachingOptions::KEY)) {
            // An entry kept for the name wins over the given options. With neither, the section
            // creates and keeps defaults, so a later refill reaches this cache too.
            options = section->Get(name, std::move(options));
        } else if (!options) {
            options = Make<CacheOptions>();
        }
    }
    if (!options) throw ArgumentNullException("options");
    return options;
}

void CacheFactory::ThrowOtherType(const std::string& name, const ICache& existing) {
    throw ApplicationException("Cache '" + name + "' already exists for type '" + TypeOf(existing).FullName() + "'!");
}

}  // namespace Quorvel
