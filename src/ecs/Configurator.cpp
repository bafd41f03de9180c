/*
 * Keeps one world's services as a list of registrations, each a type key, an address and a counted
 * reference, and answers lookups by walking it from the front. Constructor attempts fetch their
 * arguments through FindByKey, while injection into the fields of existing objects goes by full
 * type name. Registering also hands the world's task scope to a service that is a WorldMember.
 * Closing that scope is what marks the registry as disposed.
 */
#include "ecs/Configurator.h"

#include "ecs/InjectableAttribute.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Task.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void WorldMember::JoinWorldOf(const Object& member) {
    worldScope = member.GetTaskScope();
}

namespace Detail {

ConstructorAttempt::ConstructorAttempt(const IConfigurator& configurator, const TypeKey& created, size_t parameterCount)
    : configurator(configurator), created(created), parameterCount(parameterCount) {
    // Serves a constructor without parameters, for which no Accept follows: 0 names equal a count
    // of 0. With three parameters, the third Accept logs.
    LogWhenComplete();
}

ServicePointer ConstructorAttempt::FindService(const TypeKey& type) const {
    return configurator.FindByKey(type);
}

void ConstructorAttempt::Accept(const Object* object) {
    // The name is that of the object's dynamic type. A null argument adds an empty name, so that
    // the count still advances.
    argumentNames.push_back(object ? ShortNameOf(typeid(*object)) : "");
    LogWhenComplete();
}

void ConstructorAttempt::Accept(const TypeKey& valueType) {
    argumentNames.push_back(valueType.Name());
    LogWhenComplete();
}

void ConstructorAttempt::LogWhenComplete() const {
    if (argumentNames.size() != parameterCount) return;
    Diagnostics::Info(Format("Configurator - creating instance {0} with params: {1}", created.FullName(),
                             JoinValues(", ", argumentNames)));
}

}  // namespace Detail

void InjectableAttribute::Call::ThrowUnmatched() const {
    // The count includes the parameter that failed, so a count of 1 gives position 0.
    const size_t position = taken - 1;
    throw ArgumentException(Format("Failed to match parameter {0} {1} for {2}", position,
                                   position < parameterNames.size() ? parameterNames[position] : "",
                                   Detail::ShortNameOf(typeid(target))));
}

void IConfigurator::InjectBoth(Object& target) {
    // Fields come first, so that the injected method can already use them.
    InjectProperties(target);
    InjectWithMethod(target);
}

void IConfigurator::Enrol(Object& object) const {
    if (auto* member = As<WorldMember>(&object)) member->JoinWorldOf(*this);
}

void IConfigurator::ThrowNoService(const TypeKey& type) {
    throw KeyNotFoundException("No IECSService of " + type.Name() + " found.");
}

void IConfigurator::ThrowNoConstructor(const TypeKey& type) {
    throw ArgumentException("Failed to find a correct constructor for " + type.Name());
}

Ref<IConfigurator> Configurator::Create() {
    return Make<Configurator>();
}

Configurator::Configurator() : scope(Make<TaskScope>()) {}

Configurator::~Configurator() {
    Dispose();
}

void Configurator::Dispose() {
    // The closed scope turns away a second call, such as the destructor's after an explicit
    // Dispose.
    if (scope->IsClosed()) return;
    scope->Close();

    // A service registered under two types is told once. With A, B, A registered this holds A, B,
    // and B is told first.
    std::vector<Ref<IECSService>> distinct;
    for (const Registration& registration : services) {
        if (std::ranges::find(distinct, registration.Service) != distinct.end()) continue;
        distinct.push_back(registration.Service);
    }
    for (; !distinct.empty(); distinct.pop_back()) {
        if (const auto& service = distinct.back()) Diagnostics::RunGuarded([&] { service->OnWorldClosing(); });
    }
    while (!services.empty()) {
        // Its destructor may still look services up.
        const Registration last = std::move(services.back());
        // The entry leaves the list before `last` is destroyed at the end of the pass, so a lookup
        // made by that destructor walks a whole list without it.
        services.pop_back();
    }
}

const Configurator::Registration* Configurator::Find(const TypeKey& type) const {
    const auto found = std::ranges::find(services, &type, &Registration::Type);
    return found == services.end() ? nullptr : &*found;
}

Detail::ServicePointer Configurator::FindByKey(const TypeKey& type) const {
    // Keys are compared by address, which relies on one key object for each type.
    if (&type == &TypeKey::Of<IConfigurator>()) {
        IConfigurator* self = const_cast<Configurator*>(this);
        return {self, self};
    }
    const Registration* registration = Find(type);
    // A registration with a null service is answered like a missing one, yet it still blocks its
    // type in RegisterByKey.
    if (!registration || !registration->Service) return {};
    return {registration->Address, registration->Service.GetObject()};
}

Ref<Object> Configurator::FindByFullName(std::string_view fullName) {
    if (fullName == TypeKey::Of<IConfigurator>().FullName()) return this;
    for (const Registration& registration : services) {
        if (registration.Type->FullName() == fullName) return registration.Service;
    }
    return nullptr;
}

void Configurator::RegisterByKey(const TypeKey& type, void* address, Ref<IECSService> service) {
    if (Find(type) || &type == &TypeKey::Of<IConfigurator>()) {
        throw ArgumentException("A service is registered as " + type.Name() + " already.");
    }
    if (service) Enrol(*service);
    services.push_back({&type, address, std::move(service)});
}

void Configurator::InjectWithMethod(Object& target, const std::any& extraParam) {
    if (const auto* method = TypeOf(target).Attribute<InjectableAttribute>()) method->Inject(*this, target, extraParam);
}

void Configurator::InjectProperties(Object& target) {
    for (const FieldInfo& field : TypeOf(target).Fields()) {
        if (!field.Has(FieldFlags::Injected)) continue;

        const TypeInfo& wanted = field.Type->Element();
        const Ref<Object> service = FindByFullName(wanted.FullName());
        if (!service) throw KeyNotFoundException("Failed to find api " + wanted.Name());
        field.Modify(AddressOf(target), [&](void* reference) { field.Type->SetObject(reference, service); });
    }
}

void Configurator::InjectAll() {
    // Goes by index and holds its own reference, because an injected method may register services
    // and so move the array. The size is read anew, so those are injected too.
    for (size_t i = 0; i < services.size(); ++i) {
        if (const Ref<IECSService> service = services[i].Service) InjectBoth(*service);
    }
}

}  // namespace Quorvel
