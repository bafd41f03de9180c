// The two process-wide resolvers. Their state is never destroyed, as destructors of other statics may use them.
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

// The mutex guards the pointer alone, not the calls made on the locator. The pointer starts at a
// fresh locator and is null after Destroy.
struct Published {
    std::mutex Mutex;
    Ref<InstanceLocator> Locator = Make<InstanceLocator>();
};

Published& Publication() {
    static auto& published = *new Published;
    return published;
}

/// Made before main, so that it is no surprise to a test that counts live objects.
[[maybe_unused]] const Published& initialPublication = Publication();

// Hands out its own Ref, so the lookup that follows runs without the mutex and goes on with this
// locator even if another is published meanwhile.
Ref<InstanceLocator> ReadyLocator() {
    if (auto locator = InstanceProvider::Locator()) return locator;
    throw InvalidOperationException("No service registry is published: the application is not prepared.");
}

// Holds what is registered while no main application has a context. Find looks here before the
// context, and a null entry counts as not registered.
struct EarlyServices {
    std::mutex Mutex;
    OrderedMap<const std::type_info*, Ref<Object>> Objects;
};

EarlyServices& Cache() {
    static auto& cache = *new EarlyServices;
    return cache;
}

Ref<ApplicationContext> RunningContext() {
    const auto application = ApplicationManager::Main();
    return application ? application->Context() : nullptr;
}

void RegisterSingleton(ApplicationContext& context, const std::type_info& type, InstanceContext::Creator creator) {
    context.Register(TypeOf(type), TypeOf(type), CreationMode::Singleton, nullptr, std::move(creator));
}

}  // namespace

Ref<InstanceLocator> InstanceProvider::Locator() {
    const std::lock_guard lock(Publication().Mutex);
    return Publication().Locator;
}

void InstanceProvider::SetLocator(Ref<InstanceLocator> locator) {
    const std::lock_guard lock(Publication().Mutex);
    // The old locator moves into the parameter, which outlives the lock, so if this was its last
    // reference its destructor runs with the mutex free and may call Locator().
    std::swap(Publication().Locator, locator);
}

bool InstanceProvider::IsReady() {
    return Locator() != nullptr;
}

void InstanceProvider::Reset() {
    // Dispose runs outside the mutex while the old locator is still published, so calls made
    // during it find that one, not the new.
    if (const auto locator = Locator()) locator->Dispose();
    SetLocator(Make<InstanceLocator>());
}

void InstanceProvider::Destroy() {
    WorkerFactory::Destroy();
    if (const auto locator = Locator()) locator->Dispose();
    // From here on Get, ToType, Clear and GetState throw, while Contains and TryGet report nothing
    // and Release and Remove do nothing, until a locator is set again.
    SetLocator(nullptr);
}

bool InstanceProvider::Contains(const std::type_info& type) {
    const auto locator = Locator();
    return locator && locator->Contains(type);
}

Ref<Object> InstanceProvider::Get(const InstanceKey& key) {
    return ReadyLocator()->Get(key);
}

Ref<Object> InstanceProvider::TryGet(const InstanceKey& key) {
    const auto locator = Locator();
    return locator ? locator->TryGet(key) : nullptr;
}

const std::type_info* InstanceProvider::ToType(const Suid& suid, bool throwIfNotExists) {
    return ReadyLocator()->FindTypeBySuid(suid, throwIfNotExists);
}

const std::type_info* InstanceProvider::ToType(std::string_view typeName, bool throwIfNotExists) {
    return ReadyLocator()->FindTypeByName(typeName, throwIfNotExists);
}

void InstanceProvider::Release(const Ref<Object>& instance) {
    if (const auto locator = Locator()) locator->Release(instance);
}

void InstanceProvider::Remove(const Ref<Object>& instance) {
    if (const auto locator = Locator()) locator->Remove(instance);
}

void InstanceProvider::Clear(int32_t percent) {
    ReadyLocator()->Trim(percent);
}

std::map<std::string, InstanceState> InstanceProvider::GetState() {
    return ReadyLocator()->GetState();
}

CommonLocator::Lookup CommonLocator::Find(const std::type_info& type) {
    {
        // The block ends the lock before GetInstance, which may run a factory that calls back into
        // this class; one thread must not lock a std::mutex twice.
        const std::lock_guard lock(Cache().Mutex);
        if (auto cached = Cache().Objects.GetOr(&type)) return {std::move(cached), true};
    }
    const auto context = RunningContext();
    const auto record = context ? context->Locator()->Find(type) : nullptr;
    return record ? Lookup{record->GetInstance(), true} : Lookup{};
}

Ref<Object> CommonLocator::Get(const std::type_info& type) {
    Lookup found = Find(type);
    if (!found.Registered) {
        const std::string message = Format("Locator does not contain {0}", TypeOf(type).FullName());
        Log::Error(message, {}, {}, {"Get", "CommonLocator"});
    }
    return std::move(found.Instance);
}

void CommonLocator::Register(const std::type_info& type, Ref<Object> reference) {
    if (const auto context = RunningContext()) {
        // A null reference withdraws the registration; without a context the null is stored
        // instead, and Find passes over it.
        if (!reference) return context->Locator()->Unregister(type);
        return RegisterSingleton(*context, type, [reference] { return reference; });
    }
    const std::lock_guard lock(Cache().Mutex);
    std::swap(Cache().Objects[&type], reference);
}

// With a context the factory is handed over, not called by this method; without one it runs here
// and must give an object.
bool CommonLocator::TryRegister(const std::type_info& type, std::function<Ref<Object>()> factory) {
    if (!factory) throw ArgumentNullException("factory");
    if (const auto context = RunningContext()) {
        if (const auto existing = context->Locator()->Find(type)) {
            existing->GetInstance();
            return false;
        }
        RegisterSingleton(*context, type, std::move(factory));
        return true;
    }

    if (Find(type).Registered) return false;
    // Runs unlocked, as the factory may use this class. The slot is therefore checked again under
    // the lock: of two threads that both get here, the first to store wins and the other drops its
    // object and returns false.
    const Ref<Object> created = factory();
    if (!created) throw ArgumentNullException("factory.value");
    const std::lock_guard lock(Cache().Mutex);
    Ref<Object>& entry = Cache().Objects[&type];
    if (entry) return false;
    entry = created;
    return true;
}

void CommonLocator::Reset() {
    // Declared before the lock and so destroyed after it: destructors of the dropped objects may
    // call Register or Find without a deadlock.
    decltype(EarlyServices::Objects) dropped;
    const std::lock_guard lock(Cache().Mutex);
    dropped.swap(Cache().Objects);
}

}  // namespace Quorvel
