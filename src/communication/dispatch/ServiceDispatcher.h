// Turns a request frame into a call. A server lists its services in a collection, builds the register and the
// dispatcher from it once, and hands the dispatcher every frame.
#pragma once

#include <map>
#include <vector>

#include "communication/dispatch/AService.h"
#include "communication/frames/Frames.h"
#include "communication/logging/Logger.h"

namespace Quorvel {

class IServiceLocator : public virtual Object {
public:
    /// None when there is no such service.
    virtual Ref<Communication::IService> GetService(const TypeInfo& type) const = 0;
    template <class T>
    Ref<T> GetService() const {
        return Cast<T>(GetService(TypeOf(typeid(T))));
    }
};

/// The services of one server by class, in the order of registration: each class once, the first instance staying.
/// A concrete collection decides what becomes of a class that is new to it.
class AServiceDispatcherCollection : public IServiceLocator {
public:
    /// A class that is new to the collection is made with its parameterless constructor.
    AServiceDispatcherCollection& RegisterService(const TypeInfo& type);
    template <std::derived_from<Communication::IService> T>
    AServiceDispatcherCollection& RegisterService() {
        return RegisterService(TypeOf<T>());
    }
    /// Under the instance's own class; for a class that is there already the instance is dropped.
    AServiceDispatcherCollection& RegisterService(Ref<Communication::IService> service);

    size_t Count() const { return typesToRegister.size(); }
    const std::vector<const TypeInfo*>& Types() const { return typesToRegister; }

protected:
    virtual void RegisterTypeOnly(const TypeInfo& type) = 0;
    virtual void RegisterTypeAndInstance(const TypeInfo& type, Ref<Communication::IService> instance) = 0;

private:
    /// False when the class is there already.
    bool Add(const TypeInfo& type);

    std::vector<const TypeInfo*> typesToRegister;
};

/// The in-process server's collection, which keeps the instances itself.
class ClientServiceCollection final : public AServiceDispatcherCollection {
public:
    using IServiceLocator::GetService;
    Ref<Communication::IService> GetService(const TypeInfo& type) const override;

    auto begin() const { return services.begin(); }
    auto end() const { return services.end(); }

protected:
    void RegisterTypeOnly(const TypeInfo& type) override;
    void RegisterTypeAndInstance(const TypeInfo& type, Ref<Communication::IService> instance) override;

private:
    std::vector<Ref<Communication::IService>> services;
};
using IServiceDispatcherCollection = ClientServiceCollection;

class ServiceDispatcherRegister final : public Object {
public:
    struct ServiceInfo {
        const TypeInfo* serviceType;
        const TypeInfo* sessionType;
    };

    /// Throws when two services have one id.
    explicit ServiceDispatcherRegister(const IServiceDispatcherCollection& collection);

    std::vector<uint8_t> RegisteredServiceIDs() const;
    /// Null when the id is unknown.
    const ServiceInfo* TryGetServiceInfo(uint8_t serviceId) const;

private:
    std::map<uint8_t, ServiceInfo> serviceInfos;
};
using IServiceDispatcherRegister = ServiceDispatcherRegister;

class IServiceDispatcher : public virtual Object {
public:
    virtual std::vector<uint8_t> RegisteredServiceIDs() const = 0;
    /// Gives the success frame. Turning a failure into an error frame is the caller's business.
    virtual Task<Ref<BinaryResponse>> RunAction(Ref<IServiceSession> session, Ref<BinaryRequest> request) = 0;
    /// Null when the frame names no known service.
    virtual const TypeInfo* TryGetSessionType(const BinaryRequest& request) const = 0;
};

class DynamicServiceDispatcher final : public IServiceDispatcher {
public:
    DynamicServiceDispatcher(Ref<IServiceLocator> serviceLocator, Ref<IServiceDispatcherRegister> dispatcherRegister);
    explicit DynamicServiceDispatcher(const Ref<ClientServiceCollection>& services)
        : DynamicServiceDispatcher(services, Make<ServiceDispatcherRegister>(*services)) {}

    std::vector<uint8_t> RegisteredServiceIDs() const override;
    Task<Ref<BinaryResponse>> RunAction(Ref<IServiceSession> session, Ref<BinaryRequest> request) override;
    const TypeInfo* TryGetSessionType(const BinaryRequest& request) const override;

private:
    const Logger logger = LogManager::GetLogger<DynamicServiceDispatcher>();
    const Ref<IServiceLocator> serviceLocator;
    const Ref<IServiceDispatcherRegister> serviceDispatcherRegister;
};

}  // namespace Quorvel
