// Values that a client API keeps, one of each type, with whether each has been fetched yet.
#pragma once

#include <optional>
#include <string>

#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

class ICache : public Object {
public:
    virtual void Clear() = 0;
    virtual bool IsValid() const = 0;
};

template <class T>
class TypedCache final : public ICache {
public:
    void Set(T value) { cachedValue = std::move(value); }
    /// T's zero value while the cache is not valid.
    T Get() const { return cachedValue.value_or(T{}); }
    void Clear() override { cachedValue.reset(); }
    bool IsValid() const override { return cachedValue.has_value(); }

private:
    std::optional<T> cachedValue;
};

class CacheRegister {
public:
    /// Throws when T has a cache already.
    template <class T>
    CacheRegister& RegisterCache() {
        caches.Add(NameOf<T>(), Make<TypedCache<T>>());
        return *this;
    }

    /// A type that was not registered is logged and gives none.
    template <class T>
    Ref<TypedCache<T>> GetCache() const {
        const auto cache = As<TypedCache<T>>(caches.GetOr(NameOf<T>()));
        if (!cache) Log::Error(Format("Cache of type {0} does not exist", NameOf<T>()));
        return cache;
    }

private:
    OrderedMap<std::string, Ref<ICache>> caches;
};

}  // namespace Tarnwick
