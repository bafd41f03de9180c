/*
 * Collects service instances, indexes them by their one-byte ID, and runs the action a request
 * frame asks for on the service it names. A collection passes each class new to it to its own
 * hooks, which store the instance; the register then walks the instances once and keeps type
 * pointers by ID. The dispatcher goes from ID to type through the register, and from type to
 * instance through the locator. Register services before building the dispatcher: one added later
 * has no ID in the register, so its requests fail as missing.
 */
#include "communication/dispatch/ServiceDispatcher.h"

#include <algorithm>

namespace Quorvel {

AServiceDispatcherCollection& AServiceDispatcherCollection::RegisterService(const TypeInfo& type) {
    if (Add(type)) RegisterTypeOnly(type);
    return *this;
}

AServiceDispatcherCollection& AServiceDispatcherCollection::RegisterService(Ref<Communication::IService> service) {
    // The class is read while `service` still holds the instance, as the move in the next line
    // gives it away.
    const TypeInfo& type = TypeOf(*service);
    if (Add(type)) RegisterTypeAndInstance(type, std::move(service));
    return *this;
}

bool AServiceDispatcherCollection::Add(const TypeInfo& type) {
    // Compares addresses, so it counts on there being one TypeInfo object for each class.
    if (std::ranges::find(typesToRegister, &type) != typesToRegister.end()) return false;
    typesToRegister.push_back(&type);
    return true;
}

// Matches the instance's own class: asking for a base class of a registered service gives null.
Ref<Communication::IService> ClientServiceCollection::GetService(const TypeInfo& type) const {
    for (const auto& service : services) {
        if (TypeOf(*service) == type) return service;
    }
    return nullptr;
}

void ClientServiceCollection::RegisterTypeOnly(const TypeInfo& type) {
    if (!type.CanCreate()) throw MethodActionException("Service '" + type.Name() + "' cannot be made by its class");
    const auto service = As<Communication::IService>(type.Create());
    if (!service) throw MethodActionException("'" + type.Name() + "' is no service");
    services.push_back(service);
}

void ClientServiceCollection::RegisterTypeAndInstance(const TypeInfo&, Ref<Communication::IService> instance) {
    services.push_back(std::move(instance));
}

ServiceDispatcherRegister::ServiceDispatcherRegister(const IServiceDispatcherCollection& collection) {
    const Logger logger = LogManager::GetLogger<ServiceDispatcherRegister>();
    logger.Debug("Registering {Count} service(s)", collection.Count());
    for (const auto& service : collection) {
        const TypeInfo& type = TypeOf(*service);
        logger.Debug("Getting instance of '{Name}' service from service locator", type.FullName());
        logger.Debug("Registering service '{Name}' as ID {Id}", type.FullName(), service->ServiceId());
        // insert leaves an ID that is already taken untouched and returns its entry, so the
        // exception can name the earlier service beside the new one.
        const auto [entry, isNew] = serviceInfos.insert({service->ServiceId(), {&type, &service->SessionType()}});
        if (!isNew) {
            throw ArgumentException(Format("Services '{0}' and '{1}' both have the ID {2}",
                                           entry->second.serviceType->Name(), type.Name(), entry->first));
        }
    }
}

std::vector<uint8_t> ServiceDispatcherRegister::RegisteredServiceIDs() const {
    std::vector<uint8_t> ids;
    // The map is sorted, so the IDs come out ascending, whatever the order of registration.
    for (const auto& [id, info] : serviceInfos) ids.push_back(id);
    return ids;
}

// The pointer stays valid as long as the register lives, since only the constructor changes the
// map.
const ServiceDispatcherRegister::ServiceInfo* ServiceDispatcherRegister::TryGetServiceInfo(uint8_t serviceId) const {
    const auto found = serviceInfos.find(serviceId);
    return found == serviceInfos.end() ? nullptr : &found->second;
}

DynamicServiceDispatcher::DynamicServiceDispatcher(Ref<IServiceLocator> serviceLocator,
                                                   Ref<IServiceDispatcherRegister> dispatcherRegister)
    : serviceLocator(std::move(serviceLocator)), serviceDispatcherRegister(std::move(dispatcherRegister)) {
    logger.Trace("Starting service dispatcher");
}

std::vector<uint8_t> DynamicServiceDispatcher::RegisteredServiceIDs() const {
    return serviceDispatcherRegister->RegisteredServiceIDs();
}

// Session and request are taken by value, so the coroutine keeps both alive while it awaits the
// service.
Task<Ref<BinaryResponse>> DynamicServiceDispatcher::RunAction(Ref<IServiceSession> session,
                                                              Ref<BinaryRequest> request) {
    logger.Debug("Looking for instance of service ID {ServiceId}", request->Service);
    const auto* info = serviceDispatcherRegister->TryGetServiceInfo(request->Service);
    if (!info) throw ArgumentException(Format("Missing service with ID: {0}", request->Service));

    const auto service = serviceLocator->GetService(*info->serviceType);
    co_return BinaryResponse::Ok(request, co_await service->RunAction(request->Action, session, *request));
}

// Unlike RunAction, an unknown ID does not throw here: it is logged and gives null, which the
// caller must check.
const TypeInfo* DynamicServiceDispatcher::TryGetSessionType(const BinaryRequest& request) const {
    logger.Debug("Looking for session type of service ID {ServiceId}", request.Service);
    if (const auto* info = serviceDispatcherRegister->TryGetServiceInfo(request.Service)) return info->sessionType;

    logger.Error("Missing service with ID: {ServiceId}", request.Service);
    return nullptr;
}

}  // namespace Quorvel
