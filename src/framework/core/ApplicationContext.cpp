#include "framework/core/ApplicationContext.h"

#include <algorithm>

#include "framework/core/services/Servers.h"
#include "framework/logging/Processors.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

template <class Processor>
void AddProcessor(InstanceLocator& locator, OrderedMap<std::string, Ref<Processor>>& table,
                  const Ref<Processor>& processor, std::string_view named) {
    const std::string key = processor->Key();
    if (!table.TryAdd(key, processor))
        throw ArgumentException(std::string(named) + key + " has already been registered!");
    const Processor& instance = *processor;
    locator.Register(typeid(Processor), &typeid(instance), CreationMode::Singleton, [processor] { return processor; });
}

template <class Consumer>
void AddConsumer(OrderedMap<std::string, Consumer>& table, const std::string& key, Consumer consumer) {
    if (key.empty()) throw ArgumentNullException("key");
    table.Add(key, std::move(consumer));
}

}  // namespace

ApplicationContext::ApplicationContext() : locator(Make<InstanceLocator>()) {
    InstanceProvider::Destroy();
}

ApplicationContext::~ApplicationContext() = default;

Ref<InstanceContext> ApplicationContext::Register(const TypeInfo& type, const TypeInfo& instanceOf, CreationMode mode,
                                                  Ref<ISetup> setup, Creator<Object> creator) {
    if (!creator) throw ArgumentNullException("creator");
    return locator->Register(type.Id(), &instanceOf.Id(), mode, [setup, creator = std::move(creator)] {
        Ref<Object> created = creator();
        if (const auto setupable = As<ISetupable>(created)) {
            setupable->SetSetup(setup);
            setupable->Initialize();
        }
        return created;
    });
}

Ref<InstanceContext> ApplicationContext::RegisterControl(const std::string&, Creator<Object>, SignAccountType, bool) {
    throw NotSupportedException();
}

void ApplicationContext::BindServer(const TypeInfo& service, const TypeInfo& client, const std::string& serverKey) {
    ServiceServerResolver::Instance()->Register(service, client, serverKey);
}

void ApplicationContext::AddModule(const TypeInfo& type, const Ref<IModule>& module) {
    const auto listed = std::ranges::find_if(modules, [&](const auto& other) { return type.IsA(TypeOf(*other)); });
    if (listed == modules.end()) {
        modules.push_back(module);
    } else if (TypeOf(**listed) != type) {
        *listed = module;
    }
    Register(type, type, CreationMode::Singleton, nullptr, [module] { return module; });
}

Ref<IModule> ApplicationContext::FindModule(const std::type_info& type) const {
    const auto found = std::ranges::find_if(modules, [&](const auto& module) { return TypeOf(*module).Id() == type; });
    return found != modules.end() ? *found : nullptr;
}

void ApplicationContext::RegisterProcessor(const Ref<ILogProcessor>& processor) {
    AddProcessor(*locator, logProcessors, processor, "The log processor ");
}

void ApplicationContext::RegisterProcessor(const Ref<IAnalyticsProcessor>& processor) {
    AddProcessor(*locator, analyticsProcessors, processor, "The analytics processor ");
}

void ApplicationContext::RegisterMessageConsumer(const std::string& key, MessageConsumer consumer) {
    AddConsumer(messageConsumers, key, std::move(consumer));
}

void ApplicationContext::RegisterMessageConsumer(const Ref<ISetup>& setup, MessageConsumer consumer) {
    RegisterMessageConsumer(setup->Key(), std::move(consumer));
}

void ApplicationContext::RegisterEventConsumer(const std::string& key, EventConsumer consumer) {
    AddConsumer(eventConsumers, key, std::move(consumer));
}

void ApplicationContext::RegisterEventConsumer(const Ref<ISetup>& setup, EventConsumer consumer) {
    RegisterEventConsumer(setup->Key(), std::move(consumer));
}

void ApplicationContext::SetSchedulerTimer(TimeSpan interval) {
    if (interval <= TimeSpan::FromMilliseconds(10) || interval > TimeSpan::FromSeconds(60)) {
        throw ArgumentOutOfRangeException("interval");
    }
    schedulerTimerInterval = interval;
}

void ApplicationContext::SetRuntimeTimer(TimeSpan interval) {
    if (interval < TimeSpan::Zero) throw ArgumentOutOfRangeException("interval");
    runtimeTimerInterval = interval;
}

}  // namespace Quorvel
