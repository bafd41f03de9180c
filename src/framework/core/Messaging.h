// Keyed asynchronous traffic of two kinds, messages and events. A program may register a processor for each; the
// providers let everything else send and consume without knowing it.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ApplicationContext.h"
#include "framework/core/Unknown.h"
#include "framework/core/services/ServiceContext.h"
#include "framework/serialization/JsonSerializer.h"
#include "runtime/Json.h"

namespace Quorvel {

class IMessage : public virtual ISerializable {
public:
    virtual std::string ID() const = 0;
    virtual std::string Section() const = 0;
    virtual std::string Key() const = 0;
    virtual Ref<IUserContext> User() const = 0;
    virtual DateTime Created() const = 0;
    virtual DateTime Expire() const = 0;
    virtual int32_t Version() const = 0;
    virtual Unknown Data() const = 0;
    virtual Ref<IServiceContext> GetContext() const = 0;
    virtual Ref<Object> GetData(const TypeInfo& type) const = 0;

    template <class T>
    Ref<T> GetData() const {
        return Cast<T>(GetData(TypeOf<T>()));
    }
};

class IEvent : public virtual ISerializable {
public:
    virtual int32_t Id() const = 0;
    virtual void SetId(int32_t id) = 0;
    virtual std::string Section() const = 0;
    virtual std::string Key() const = 0;
    virtual DateTime Created() const = 0;
    virtual int16_t Version() const = 0;
    virtual Unknown Value() const = 0;

    /// The value read with the framework's JSON at the event's version.
    template <class T>
    auto GetData() const {
        return JsonSerializer::Deserialize<T>(Value().ToString(), Version());
    }
};

/// A record on its way to a processor.
template <class TVersion>
struct OutgoingRecord {
    std::string Section;
    std::string Key;
    Ref<ISerializable> Data;
    TVersion Version = 0;
};

using OutgoingMessage = OutgoingRecord<int32_t>;
using OutgoingEvent = OutgoingRecord<int16_t>;

class IMessageProcessor : public virtual ISingleton, public virtual IDisposable {
public:
    virtual Task<bool> ConfigureAsync(std::string source) = 0;
    virtual bool IsEnabled(const std::string& section) const = 0;
    virtual void Register(const std::string& section, MessageConsumer consumer) = 0;
    virtual Task<bool> SendAsync(OutgoingMessage message, Ref<IUserContext> context) = 0;
    virtual Task<bool> SendAsync(Ref<IMessage> message) = 0;
};

class IEventProcessor : public virtual ISingleton, public virtual IDisposable {
public:
    virtual void Register(const std::string& section, EventConsumer consumer) = 0;
    virtual Task<bool> SendAsync(OutgoingEvent event, Ref<IServiceContext> context) = 0;
    virtual Task<bool> SendAsync(OutgoingEvent event, int64_t userId) = 0;
    virtual Task<bool> SendAsync(OutgoingEvent event, std::vector<int64_t> userIds) = 0;
};

/// With no processor, IsEnabled is false and Register does nothing; the tasks fail.
namespace MessageProvider {
bool IsEnabled(const std::string& section);
void Register(const std::string& section, MessageConsumer consumer);
Task<bool> ConfigureAsync(std::string source);
Task<bool> SendAsync(OutgoingMessage message, Ref<IUserContext> context);
Task<bool> SendAsync(Ref<IMessage> message);
}  // namespace MessageProvider

/// Everything here fails when there is no processor.
namespace EventProvider {
void Register(const std::string& section, EventConsumer consumer);
Task<bool> SendAsync(OutgoingEvent event, Ref<IServiceContext> context);
Task<bool> SendAsync(OutgoingEvent event, int64_t userId);
Task<bool> SendAsync(OutgoingEvent event, std::vector<int64_t> userIds);
}  // namespace EventProvider

}  // namespace Quorvel
