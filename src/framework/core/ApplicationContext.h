// Collects what an application and its modules register while they prepare. The application owns it and publishes its
// locator at the end of Prepare; its other tables are read once, at that moment. It belongs to the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Principal.h"
#include "framework/core/modules/Module.h"
#include "framework/core/pooling/InstanceFactory.h"
#include "framework/core/pooling/InstanceLocator.h"
#include "framework/core/pooling/Poolable.h"
#include "framework/serialization/SerializationOptions.h"
#include "runtime/DateTime.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

class IAnalyticsProcessor;
class IEvent;
class ILogProcessor;
class IMessage;

using MessageConsumer = std::function<Task<>(Ref<IMessage>)>;
using EventConsumer = std::function<Task<>(Ref<IEvent>)>;

class ApplicationContext : public virtual Object {
public:
    template <class T>
    using Creator = std::function<Ref<T>()>;

    /// Tears down the registry that is published now, and stops every worker.
    ApplicationContext();
    ~ApplicationContext() override;

    // A registration is found under both of its types, and replaces an earlier one. With no creator, TInstance is
    // default-constructed. Each new object that is ISetupable gets the setup, even none, and is then initialised.

    /// A new object for every request.
    template <class TInterface, class TInstance = TInterface>
    Ref<InstanceContext> Register(Creator<TInterface> creator = Make<TInstance>) {
        return Register<TInterface, TInstance>(nullptr, std::move(creator));
    }
    template <class TInterface, class TInstance = TInterface>
    Ref<InstanceContext> Register(Ref<ISetup> setup, Creator<TInterface> creator = Make<TInstance>) {
        return Register(TypeOf<TInterface>(), TypeOf<TInstance>(), CreationMode::Create, setup, std::move(creator));
    }

    /// One object, made at the first request.
    template <class TInterface, class TInstance = TInterface>
    Ref<InstanceContext> RegisterSingleton(Creator<TInterface> creator = Make<TInstance>) {
        return RegisterSingleton<TInterface, TInstance>(nullptr, std::move(creator));
    }
    template <class TInterface, class TInstance = TInterface>
    Ref<InstanceContext> RegisterSingleton(Ref<ISetup> setup, Creator<TInterface> creator = Make<TInstance>) {
        return Register(TypeOf<TInterface>(), TypeOf<TInstance>(), CreationMode::Singleton, setup, std::move(creator));
    }

    /// How the framework's JSON writes and reads a T that does not describe itself, on its shared options. For a
    /// class, T is its Ref. Without a creator, reading makes a T with its parameterless constructor.
    template <class T>
    void RegisterSerializer(ConvertorDelegate<T> convertor, std::function<T()> creator) {
        SerializationOptions::Default()->Register<T>(std::move(convertor), std::move(creator));
    }
    template <class T>
    void RegisterSerializer(ConvertorDelegate<T> convertor) {
        RegisterSerializer<T>(std::move(convertor), [] {
            if constexpr (IsRef<T>) {
                return Make<typename T::ElementType>();
            } else {
                return T{};
            }
        });
    }

    template <std::derived_from<IPoolable> TInterface, class TInstance = TInterface>
    Ref<InstanceContext> RegisterPoolable(Ref<ISetup> setup = nullptr) {
        return Register(TypeOf<TInterface>(), TypeOf<TInstance>(), CreationMode::Pool, setup, Make<TInstance>);
    }

    /// A singleton client of the server with that key. It gets no setup.
    template <class TInterface, class TInstance>
    Ref<InstanceContext> RegisterService(const std::string& serverKey, Creator<TInterface> creator = Make<TInstance>) {
        BindServer(TypeOf<TInterface>(), TypeOf<TInstance>(), serverKey);
        return locator->Register(typeid(TInterface), &typeid(TInstance), CreationMode::Singleton, std::move(creator));
    }
    /// The setup's key is the server key.
    template <class TInterface, class TInstance>
    Ref<InstanceContext> RegisterService(Ref<ISetup> setup, Creator<TInterface> creator = Make<TInstance>) {
        BindServer(TypeOf<TInterface>(), TypeOf<TInstance>(), setup->Key());
        return RegisterSingleton<TInterface, TInstance>(setup, std::move(creator));
    }

    template <class TInterface, class TInstance>
    Ref<InstanceContext> RegisterSource(Ref<ISetup> setup, Creator<TInterface> creator = Make<TInstance>) {
        return RegisterSingleton<TInterface, TInstance>(setup, std::move(creator));
    }

    /// The form for types that are known only at run time.
    Ref<InstanceContext> Register(const TypeInfo& type, const TypeInfo& instanceOf, CreationMode mode,
                                  Ref<ISetup> setup, Creator<Object> creator);
    /// Only a derived context can serve controls: this one throws NotSupportedException.
    virtual Ref<InstanceContext> RegisterControl(const std::string& name, Creator<Object> creator, SignAccountType type,
                                                 bool visibility);

    template <class T>
    bool Contains() const {
        return locator->Contains(typeid(T));
    }

    /// Makes the module now and appends it, or puts it in the place of a listed module of a base class.
    template <std::derived_from<IModule> T>
    Ref<T> RegisterModule(const Creator<T>& creator = Make<T>) {
        return RegisterModule<T>(nullptr, creator);
    }
    /// `setupCreator` turns the module's own setup into the one it is configured with.
    template <std::derived_from<IModule> T>
    Ref<T> RegisterModule(const std::function<Ref<ISetup>(Ref<ISetup>)>& setupCreator, const Creator<T>& creator) {
        const Ref<T> module = creator ? creator() : InstanceFactory::Create<T>();
        if (setupCreator) module->Configure(setupCreator(module->Setup()));
        AddModule(TypeOf<T>(), module);
        return module;
    }

    /// The module of exactly that class, or none.
    template <class T>
    Ref<T> GetModule() const {
        return Cast<T>(FindModule(typeid(T)));
    }

    // A second processor or consumer under one key is an argument error.
    void RegisterProcessor(const Ref<ILogProcessor>& processor);
    void RegisterProcessor(const Ref<IAnalyticsProcessor>& processor);
    void RegisterMessageConsumer(const std::string& key, MessageConsumer consumer);
    void RegisterMessageConsumer(const Ref<ISetup>& setup, MessageConsumer consumer);
    void RegisterEventConsumer(const std::string& key, EventConsumer consumer);
    void RegisterEventConsumer(const Ref<ISetup>& setup, EventConsumer consumer);

    /// More than 10 ms and at most 60 s.
    void SetSchedulerTimer(TimeSpan interval);
    /// Zero means no housekeeping timer.
    void SetRuntimeTimer(TimeSpan interval);

    const Ref<InstanceLocator>& Locator() const { return locator; }
    std::vector<Ref<IModule>>& Modules() { return modules; }
    const auto& LogProcessors() const { return logProcessors; }
    const auto& AnalyticsProcessors() const { return analyticsProcessors; }
    const auto& MessageConsumers() const { return messageConsumers; }
    const auto& EventConsumers() const { return eventConsumers; }
    TimeSpan SchedulerTimerInterval() const { return schedulerTimerInterval; }
    TimeSpan RuntimeTimerInterval() const { return runtimeTimerInterval; }

private:
    static void BindServer(const TypeInfo& service, const TypeInfo& client, const std::string& serverKey);
    void AddModule(const TypeInfo& type, const Ref<IModule>& module);
    Ref<IModule> FindModule(const std::type_info& type) const;

    Ref<InstanceLocator> locator;
    std::vector<Ref<IModule>> modules;
    OrderedMap<std::string, Ref<ILogProcessor>> logProcessors;
    OrderedMap<std::string, Ref<IAnalyticsProcessor>> analyticsProcessors;
    OrderedMap<std::string, MessageConsumer> messageConsumers;
    OrderedMap<std::string, EventConsumer> eventConsumers;
    TimeSpan schedulerTimerInterval = TimeSpan::FromMilliseconds(100);
    TimeSpan runtimeTimerInterval = TimeSpan::FromSeconds(10);
};

}  // namespace Quorvel
