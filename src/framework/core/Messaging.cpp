#include "framework/core/Messaging.h"

namespace Quorvel {

bool MessageProvider::IsEnabled(const std::string& section) {
    const auto processor = InstanceProvider::TryGet<IMessageProcessor>();
    return processor && processor->IsEnabled(section);
}

void MessageProvider::Register(const std::string& section, MessageConsumer consumer) {
    if (const auto processor = InstanceProvider::TryGet<IMessageProcessor>()) {
        processor->Register(section, std::move(consumer));
    }
}

Task<bool> MessageProvider::ConfigureAsync(std::string source) {
    co_return co_await InstanceProvider::Get<IMessageProcessor>()->ConfigureAsync(source);
}

Task<bool> MessageProvider::SendAsync(OutgoingMessage message, Ref<IUserContext> context) {
    co_return co_await InstanceProvider::Get<IMessageProcessor>()->SendAsync(message, context);
}

Task<bool> MessageProvider::SendAsync(Ref<IMessage> message) {
    co_return co_await InstanceProvider::Get<IMessageProcessor>()->SendAsync(message);
}

void EventProvider::Register(const std::string& section, EventConsumer consumer) {
    InstanceProvider::Get<IEventProcessor>()->Register(section, std::move(consumer));
}

Task<bool> EventProvider::SendAsync(OutgoingEvent event, Ref<IServiceContext> context) {
    co_return co_await InstanceProvider::Get<IEventProcessor>()->SendAsync(event, context);
}

Task<bool> EventProvider::SendAsync(OutgoingEvent event, int64_t userId) {
    co_return co_await InstanceProvider::Get<IEventProcessor>()->SendAsync(event, userId);
}

Task<bool> EventProvider::SendAsync(OutgoingEvent event, std::vector<int64_t> userIds) {
    co_return co_await InstanceProvider::Get<IEventProcessor>()->SendAsync(event, userIds);
}

}  // namespace Quorvel
