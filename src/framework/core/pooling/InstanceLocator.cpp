#include "framework/core/pooling/InstanceLocator.h"

#include <algorithm>

#include "framework/core/Suid.h"
#include "framework/core/pooling/Poolable.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr size_t ReportedCapacities = 10;

const std::string& FullName(const std::type_info& type) {
    return TypeOf(type).FullName();
}

/// Empty for a type that has none.
std::string ShortId(const std::type_info& type) {
    const auto* attribute = TypeOf(type).Attribute<TypeSuidAttribute>();
    return attribute && !attribute->Suid.IsEmpty() ? attribute->Suid.ToString() : "";
}

void SetMode(const Ref<Object>& instance, PoolableMode mode) {
    if (const auto poolable = As<IPoolable>(instance)) poolable->SetMode(mode);
}

void FreeOrDispose(const Ref<Object>& instance) {
    if (const auto poolable = As<IPoolable>(instance)) {
        poolable->Free();
    } else if (const auto disposable = As<IDisposable>(instance)) {
        disposable->Dispose();
    }
}

template <class Table, class Key>
Ref<InstanceContext> Lookup(const Table& table, const Key& key) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : nullptr;
}

}  // namespace

void InstanceState::Describe(TypeBuilder<InstanceState> type) {
    type.Fields(FIELD(Mode).Key("mode"), FIELD(Suid).Key("suid"), FIELD(Creator).Key("creator"),
                FIELD(Disposer).Key("disposer"), FIELD(InstanceOf).Key("instanceOf"), FIELD(Counter).Key("counter"),
                FIELD(Available).Key("available"), FIELD(Capacities).Key("capacities"));
}

int32_t ObjectFactory::Count() const {
    const std::lock_guard lock(mutex);
    return static_cast<int32_t>(stack.size());
}

Ref<Object> ObjectFactory::Dequeue() {
    const std::lock_guard lock(mutex);
    if (stack.empty()) return nullptr;
    Ref<Object> instance = std::move(stack.back());
    stack.pop_back();
    SetMode(instance, PoolableMode::Used);
    return instance;
}

void ObjectFactory::Enqueue(Ref<Object> instance) {
    if (const auto poolable = As<IPoolable>(instance)) {
        poolable->SetMode(PoolableMode::Used);
        PoolableExtensions::Set(*poolable, PoolableMode::Queued);
    }
    const std::lock_guard lock(mutex);
    stack.push_back(std::move(instance));
}

std::string ObjectFactory::ToSizeOfObjects() const {
    std::vector<int32_t> capacities;
    const std::lock_guard lock(mutex);
    for (const auto& instance : stack) {
        if (const auto poolable = As<IPoolable>(instance)) capacities.push_back(poolable->Capacity());
    }
    std::ranges::sort(capacities, std::greater());
    if (capacities.empty() || capacities.front() <= 0) return {};
    capacities.resize(std::min(capacities.size(), ReportedCapacities));
    return JoinValues(",", capacities);
}

void ObjectFactory::Dispose() {
    while (const auto instance = Dequeue()) SetMode(instance, PoolableMode::None);
}

InstanceContext::InstanceContext(const std::type_info& type, const std::type_info* instanceOf, CreationMode mode,
                                 Creator creator, Disposer disposer)
    : type(type), instanceOf(instanceOf), mode(mode), creator(std::move(creator)), disposer(std::move(disposer)) {
    if (!this->creator) throw ArgumentNullException("creator");
    if (mode < CreationMode::Create || mode > CreationMode::Singleton) {
        const std::string name = FullName(instanceOf ? *instanceOf : type);
        throw ApplicationException(Format("Locator<{0}> : Not supported mode '{1}'!", name, static_cast<int>(mode)));
    }
}

Ref<Object> InstanceContext::GetInstance() {
    if (mode == CreationMode::Singleton) return GetSingleton();
    return mode == CreationMode::Pool ? TakeFromPool() : Create();
}

bool InstanceContext::HasInstance() const {
    const std::lock_guard lock(singletonMutex);
    return mode != CreationMode::Singleton || singleton.Identity() != nullptr;
}

Ref<Object> InstanceContext::Create() {
    ++counter;
    return creator();
}

Ref<Object> InstanceContext::GetSingleton() {
    const std::lock_guard lock(singletonMutex);
    // A singleton that was destroyed reads as none; it is not made a second time.
    if (singleton.Identity()) return singleton;

    const Ref<Object> created = Create();
    const Object* object = created.Get();
    if (!object) throw InvalidOperationException("The creator of '" + FullName(type) + "' made nothing!");
    instanceOf = &typeid(*object);
    singleton = created;
    return created;
}

Ref<Object> InstanceContext::TakeFromPool() {
    if (auto queued = pool.Dequeue()) return queued;
    Ref<Object> created = Create();
    SetMode(created, PoolableMode::Used);
    if (const auto poolable = As<Core::Poolable>(created)) poolable->countedBy = this;
    return created;
}

void InstanceContext::Release(const Ref<Object>& instance) {
    if (!instance || mode == CreationMode::Singleton) return;
    if (mode == CreationMode::Pool) return ReturnToPool(instance);
    FreeOrDispose(instance);
    --counter;
}

void InstanceContext::ReturnToPool(const Ref<Object>& instance) {
    IPoolable* poolable = As<IPoolable>(instance.Get());
    if (!poolable) return;
    if (!PoolableExtensions::Has(*poolable, PoolableMode::Used)) return Remove(instance);
    if (PoolableExtensions::Has(*poolable, PoolableMode::Queued)) {
        throw ArgumentException("Reusable '" + Detail::ShortNameOf(typeid(*poolable)) + "' is already in queue!");
    }
    if (disposer) {
        disposer(*instance);
    } else {
        poolable->Reset();
    }
    pool.Enqueue(instance);
}

void InstanceContext::Remove(const Ref<Object>& instance) {
    const auto poolable = As<IPoolable>(instance);
    if (poolable && PoolableExtensions::Has(*poolable, PoolableMode::Used)) {
        --counter;
        poolable->SetMode(PoolableMode::None);
    }
    FreeOrDispose(instance);
}

void InstanceContext::Trim(int32_t percent) {
    const int32_t share = Numeric::RoundToInt(static_cast<float>(pool.Count()) / 100.0f * static_cast<float>(percent));
    for (int32_t removed = 0; removed < share; ++removed) Remove(pool.Dequeue());
}

InstanceState InstanceContext::GetState() const {
    const std::type_info* implementation = instanceOf;
    return {.Mode = mode,
            .Suid = ShortId(type),
            .Creator = true,
            .Disposer = disposer != nullptr,
            .InstanceOf = implementation ? Detail::ShortNameOf(*implementation) : "",
            .Counter = counter,
            .Available = mode == CreationMode::Singleton ? counter.load() : pool.Count(),
            .Capacities = pool.ToSizeOfObjects()};
}

void InstanceContext::Dispose() {
    pool.Dispose();
    std::unique_lock lock(singletonMutex);
    const Ref<Object> instance = std::exchange(singleton, nullptr);
    lock.unlock();
    if (const auto disposable = As<IDisposable>(instance)) disposable->Dispose();
}

Ref<InstanceContext> InstanceLocator::Register(const std::type_info& type, const std::type_info* instanceOf,
                                               CreationMode mode, InstanceContext::Creator creator,
                                               InstanceContext::Disposer disposer) {
    auto record = Make<InstanceContext>(type, instanceOf, mode, std::move(creator), std::move(disposer));
    Register(type, record);
    if (instanceOf && *instanceOf != type) Register(*instanceOf, record);
    return record;
}

void InstanceLocator::Register(const std::type_info& type, Ref<InstanceContext> record) {
    const std::string name = FullName(type);
    const std::string suid = ShortId(type);
    // Held past the lock: freeing its singleton may run code that asks the locator.
    const Ref<InstanceContext> replaced = Find(type);

    const std::lock_guard lock(mutex);
    if (tables.ByType.insert_or_assign(&type, record).second) tables.Order.push_back(&type);
    tables.ByName[name] = record;
    if (!suid.empty()) tables.BySuid[suid] = record;
}

void InstanceLocator::Unregister(const std::type_info& type) {
    const Ref<InstanceContext> removed = Find(type);
    const std::lock_guard lock(mutex);
    std::erase(tables.Order, &type);
    tables.ByType.erase(&type);
    tables.ByName.erase(FullName(type));
    tables.BySuid.erase(ShortId(type));
}

Ref<InstanceContext> InstanceLocator::Find(const InstanceKey& key) const {
    const std::shared_lock lock(mutex);
    if (key.Type) return Lookup(tables.ByType, key.Type);
    return key.ShortId ? Lookup(tables.BySuid, key.ShortId->ToString()) : Lookup(tables.ByName, key.Name);
}

Ref<Object> InstanceLocator::Get(const InstanceKey& key) const {
    if (const auto record = Find(key)) return record->GetInstance();
    if (key.Type) throw ArgumentException(Format("Unregistered type of '{0}'!", FullName(*key.Type)));
    if (!key.ShortId) throw ArgumentException(Format("Unregistered type by name of '{0}'!", key.Name));
    throw ArgumentException(Format("Unregistered type by Suid of '{0}'!", key.ShortId->ToString()));
}

Ref<Object> InstanceLocator::TryGet(const InstanceKey& key) const {
    const auto record = Find(key);
    return record ? record->GetInstance() : nullptr;
}

const std::type_info* InstanceLocator::FindTypeByName(std::string_view typeName, bool throwIfNotExists) const {
    if (const auto record = Find(typeName)) return &record->Type();
    if (throwIfNotExists) throw ApplicationException(Format("Unregisterd type for name '{0}'!", typeName));
    return nullptr;
}

const std::type_info* InstanceLocator::FindTypeBySuid(const Suid& suid, bool throwIfNotExists) const {
    if (const auto record = Find(suid)) return &record->Type();
    if (!throwIfNotExists) return nullptr;
    throw ApplicationException(Format("Unregisterd type for Suid '{0}'!", suid));
}

std::vector<const std::type_info*> InstanceLocator::FindByInterface(const std::type_info& base,
                                                                    bool onlyInstancable) const {
    std::vector<const std::type_info*> found;
    for (const auto& [type, record] : Entries()) {
        if (*type == base || !TypeOf(*type).IsA(TypeOf(base))) continue;
        if (!onlyInstancable || !TypeOf(*type).IsAbstract()) found.push_back(type);
    }
    return found;
}

Ref<InstanceContext> InstanceLocator::RecordOf(const Object& instance, std::string_view refusal) const {
    if (auto record = Find(typeid(instance))) return record;
    throw ApplicationException("Unregistered type '" + FullName(typeid(instance)) + std::string(refusal));
}

void InstanceLocator::Release(const Ref<Object>& instance) const {
    RecordOf(*instance, "' cannot release!")->Release(instance);
}

void InstanceLocator::Remove(const Ref<Object>& instance) const {
    RecordOf(*instance, "' cannot remove!")->Remove(instance);
}

void InstanceLocator::Trim(int32_t percent) const {
    for (const auto& record : Records()) record->Trim(percent);
}

std::map<std::string, InstanceState> InstanceLocator::GetState() const {
    std::map<std::string, InstanceState> states;
    for (const auto& [type, record] : Entries()) states[FullName(*type)] = record->GetState();
    return states;
}

std::vector<InstanceLocator::Entry> InstanceLocator::Entries() const {
    std::vector<Entry> entries;
    const std::shared_lock lock(mutex);
    for (const std::type_info* type : tables.Order) entries.push_back({type, tables.ByType.at(type)});
    return entries;
}

std::vector<Ref<InstanceContext>> InstanceLocator::Records() const {
    std::vector<Ref<InstanceContext>> records;
    for (auto& entry : Entries()) records.push_back(std::move(entry.Record));
    return records;
}

void InstanceLocator::Dispose() {
    for (const auto& record : Records()) {
        try {
            record->Dispose();
        } catch (const std::exception&) {
            // One service that fails to end must not keep the others alive.
        }
    }
    Tables dropped;
    const std::lock_guard lock(mutex);
    std::swap(dropped, tables);
}

}  // namespace Quorvel
