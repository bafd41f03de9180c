// The front through which framework code reaches the application's one CustomCache. The cache is made by the service
// container on first use, never before the container is ready.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/caching/CustomCache.h"

namespace Quorvel {

class CacheHelper {
public:
    static int Count();
    static std::vector<std::string> Keys();
    /// Kept until removed. A key that is present takes the new value.
    static void Add(const std::string& key, Ref<Object> value);
    static void Add(const std::string& key, Ref<Object> value, TimeSpan expiration,
                    CacheExpiration type = CacheExpiration::Sliding, CustomCache::RemovedHandler handler = {});
    /// Never renews.
    static bool Contains(const std::string& key);
    /// Renews a sliding entry.
    static Ref<Object> GetValue(const std::string& key);
    /// A stored value of another class is the invalid-cast error.
    template <class T>
    static Ref<T> GetValue(const std::string& key, Ref<T> defaultValue = nullptr) {
        const Ref<Object> value = Cache()->GetValue(key);
        return value ? Cast<T>(value) : defaultValue;
    }
    template <class T>
    static bool TryGetValue(const std::string& key, Ref<T>& value) {
        Ref<Object> found;
        if (!Cache()->TryGetValue(key, found)) {
            value = nullptr;
            return false;
        }
        value = Cast<T>(found);
        return true;
    }
    /// The keys that begin with the prefix, ignoring letter case; none for an empty prefix.
    static std::vector<std::string> FindKeyStartWith(const std::string& keyPrefix);
    static std::map<std::string, Ref<Object>> FindStartWith(const std::string& keyPrefix);
    /// Disposes of a value that can be.
    static bool Remove(const std::string& key);
    /// True when any key matched.
    static bool RemoveStartWith(const std::string& keyPrefix);
    /// Removes every key, disposing of the values; entries' own handlers are not called.
    static void Clear();
    /// Forgets the cache; the next use asks the container again.
    static void Destroy();

    static Ref<CustomCache> Cache();
};

}  // namespace Quorvel
