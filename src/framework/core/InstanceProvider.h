// The process-wide resolver over the published registry. Unlike CommonLocator it treats a missing service as an error.
// An empty registry is published from the start; none is between the application's Create and the end of its
// Prepare, or after Close.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/core/CommonLocator.h"

namespace Quorvel {

class InstanceLocator;
class Suid;
struct InstanceState;

/// What a registration is found by: a type, its full name in any letter case, or its short id. Only an argument.
struct InstanceKey {
    InstanceKey(const std::type_info& type) : Type(&type) {}
    InstanceKey(const Suid& suid) : ShortId(&suid) {}
    template <std::convertible_to<std::string_view> TypeName>
    InstanceKey(const TypeName& typeName) : Name(typeName) {}

    const std::type_info* Type = nullptr;
    const Suid* ShortId = nullptr;
    std::string_view Name;
};

class InstanceProvider {
public:
    /// Throws ArgumentException for a missing registration, and InvalidOperationException when not ready.
    template <class T>
    static Ref<T> Get(const InstanceKey& key = typeid(T)) {
        return Cast<T>(Get(key));
    }
    /// The service registered as TInterface, or none when it is not a T.
    template <class TInterface, class T>
    static Ref<T> Get() {
        return As<T>(Get(typeid(TInterface)));
    }
    static Ref<Object> Get(const InstanceKey& key);

    template <class T>
    static Ref<T> TryGet(const InstanceKey& key = typeid(T)) {
        return Cast<T>(TryGet(key));
    }
    /// True when T is registered, even if its creator makes none.
    template <class T>
    static bool TryGet(Ref<T>& value) {
        value = TryGet<T>();
        return Contains(typeid(T));
    }
    static Ref<Object> TryGet(const InstanceKey& key);

    static const std::type_info* ToType(const Suid& suid, bool throwIfNotExists = false);
    static const std::type_info* ToType(std::string_view typeName, bool throwIfNotExists = false);

    /// Gives an instance back: a pooled one is reset and queued, one made for the request is disposed.
    static void Release(const Ref<Object>& instance);
    /// Takes an instance out of its pool's accounts and frees it.
    static void Remove(const Ref<Object>& instance);
    /// Trims every pool by that share.
    static void Clear(int32_t percent = 30);
    static std::map<std::string, InstanceState> GetState();
    static bool IsReady();

    // The rest is for the application host and for tests.
    static Ref<InstanceLocator> Locator();
    static void SetLocator(Ref<InstanceLocator> locator);
    /// Disposes the published registry and publishes an empty one.
    static void Reset();
    /// Stops every worker, disposes the published registry and publishes none.
    static void Destroy();

private:
    static bool Contains(const std::type_info& type);
};

/// Holds the one T of the process: the registered one if there is one at first use, else a new one.
template <class T>
class Singleton : public virtual ISingleton {
public:
    static Ref<T> Instance() {
        static const Ref<T> instance = [] {
            const Ref<T> registered = InstanceProvider::TryGet<T>();
            return registered ? registered : Make<T>();
        }();
        return instance;
    }
};

namespace CoreErrorCodes {
inline constexpr std::string_view UNDEFINED = "UNDEFINED";
inline constexpr std::string_view REQUEST_METHOD_EMPTY = "REQUEST-METHOD-EMPTY";
inline constexpr std::string_view SERVICE_COMPILER = "SERVICE-COMPILER";
inline constexpr std::string_view SERVICE_ALREADY_REGISTERED = "SERVICE-ALREADY-REGISTERED";
}  // namespace CoreErrorCodes

}  // namespace Quorvel
