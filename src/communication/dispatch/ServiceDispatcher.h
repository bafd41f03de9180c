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

/// The services of one server, in the order of registration. Of two of one class, the first stays.
class ClientServiceCollection final : public IServiceLocator {
public:
    ClientServiceCollection& RegisterService(Ref<Communication::IService> service);
    template <class T>
    ClientServiceCollection& RegisterService() {
        return GetService<T>() ? *this : RegisterService(Make<T>());
    }

    using IServiceLocator::GetService;
    Ref<Communication::IService> GetService(const TypeInfo& type) const override;

    size_t Count() const { return services.size(); }
    auto begin() const { return services.begin(); }
    auto end() const { return services.end(); }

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
