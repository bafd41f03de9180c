// The registry behind the service container: one record for each registered type, which knows how instances are made
// and given back. The application context fills it and InstanceProvider publishes it. Safe on any thread.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/core/InstanceProvider.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/Text.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

namespace Core {
class Poolable;
}

enum class CreationMode : int32_t { Create, Pool, Singleton };
ENUM_NAMES(CreationMode, Create, Pool, Singleton);

/// A report on one record.
struct InstanceState {
    CreationMode Mode = CreationMode::Create;
    std::string Suid;
    bool Creator = false;
    bool Disposer = false;
    /// The short name of the implementation, once it is known.
    std::string InstanceOf;
    /// Instances made and not yet given back for good.
    int32_t Counter = 0;
    int32_t Available = 0;
    /// The ten largest capacities that wait in the pool, as "256,64,16".
    std::string Capacities;

    static void Describe(TypeBuilder<InstanceState> type);
};

/// The pool of one record: the instance queued last leaves first.
class ObjectFactory {
public:
    int32_t Count() const;
    /// None when the pool is empty.
    Ref<Object> Dequeue();
    void Enqueue(Ref<Object> instance);
    std::string ToSizeOfObjects() const;
    /// Lets go of every instance without freeing what it holds.
    void Dispose();

private:
    mutable std::mutex mutex;
    std::vector<Ref<Object>> stack;
};

/// One registration. The locator owns it, and it owns its singleton or its pool.
class InstanceContext : public virtual IDisposable {
public:
    using Creator = std::function<Ref<Object>()>;
    /// Resets a pooled instance that is given back, in place of its own Reset.
    using Disposer = std::function<void(Object&)>;

    InstanceContext(const std::type_info& type, const std::type_info* instanceOf, CreationMode mode, Creator creator,
                    Disposer disposer);

    /// The registered type: the interface, where there is one.
    const std::type_info& Type() const { return type; }
    /// The implementation, or null while it is unknown.
    const std::type_info* Instance() const { return instanceOf; }
    CreationMode Mode() const { return mode; }

    Ref<Object> GetInstance();
    /// False only for a singleton that is not made yet.
    bool HasInstance() const;
    void Release(const Ref<Object>& instance);
    /// Takes an instance out of the accounts for good and frees it.
    void Remove(const Ref<Object>& instance);
    void Trim(int32_t percent);
    InstanceState GetState() const;
    void Dispose() override;

private:
    friend class Core::Poolable;

    Ref<Object> Create();
    Ref<Object> GetSingleton();
    Ref<Object> TakeFromPool();
    void ReturnToPool(const Ref<Object>& instance);

    const std::type_info& type;
    std::atomic<const std::type_info*> instanceOf;
    const CreationMode mode;
    const Creator creator;
    const Disposer disposer;
    mutable std::recursive_mutex singletonMutex;
    Ref<Object> singleton;
    ObjectFactory pool;
    std::atomic<int32_t> counter{0};
};

using IInstanceContext = InstanceContext;

class InstanceLocator : public virtual IDisposable {
public:
    /// Makes a record and keys it under `type`, and under `instanceOf` if there is one. A later registration of a type
    /// replaces the earlier one without disposing it.
    Ref<InstanceContext> Register(const std::type_info& type, const std::type_info* instanceOf, CreationMode mode,
                                  InstanceContext::Creator creator, InstanceContext::Disposer disposer = {});
    /// Keys a record under one more type, its full name and its short id.
    void Register(const std::type_info& type, Ref<InstanceContext> record);
    /// Other types that lead to the same record stay.
    void Unregister(const std::type_info& type);

    Ref<InstanceContext> Find(const InstanceKey& key) const;
    bool Contains(const std::type_info& type) const { return Find(type) != nullptr; }
    /// Throws ArgumentException for a key that is not registered.
    Ref<Object> Get(const InstanceKey& key) const;
    Ref<Object> TryGet(const InstanceKey& key) const;

    // Both answer the registered type: for an implementation's name or id, its interface.
    const std::type_info* FindTypeByName(std::string_view typeName, bool throwIfNotExists = false) const;
    const std::type_info* FindTypeBySuid(const Suid& suid, bool throwIfNotExists = false) const;
    /// The registered types that derive from `base`, itself left out; with the flag, only those that are not abstract.
    std::vector<const std::type_info*> FindByInterface(const std::type_info& base, bool onlyInstancable = true) const;

    // These find the record by the instance's own class.
    void Release(const Ref<Object>& instance) const;
    void Remove(const Ref<Object>& instance) const;

    /// Frees that share of the instances waiting in every pool.
    void Trim(int32_t percent = 30) const;
    /// By the full name of each key.
    std::map<std::string, InstanceState> GetState() const;
    /// In order of registration, once for each key.
    std::vector<Ref<InstanceContext>> Records() const;
    void Dispose() override;

private:
    struct Entry {
        const std::type_info* Type;
        Ref<InstanceContext> Record;
    };

    struct Tables {
        std::vector<const std::type_info*> Order;
        /// The program is linked statically, so each type has one type_info.
        std::unordered_map<const std::type_info*, Ref<InstanceContext>> ByType;
        std::map<std::string, Ref<InstanceContext>, Text::LessIgnoreCase> ByName;
        std::map<std::string, Ref<InstanceContext>> BySuid;
    };

    std::vector<Entry> Entries() const;
    Ref<InstanceContext> RecordOf(const Object& instance, std::string_view refusal) const;

    mutable std::shared_mutex mutex;
    Tables tables;
};

}  // namespace Quorvel
