#include "framework/core/services/ServiceContext.h"

#include "framework/core/services/Handler.h"
#include "framework/net/HeaderTable.h"

namespace Quorvel::Services {

ServiceContext::ServiceContext(Ref<IHandler> handler, Ref<IUserContext> user)
    : handler(std::move(handler)), user(std::move(user)) {}

ServiceContext::ServiceContext(Ref<IHandler> handler, Ref<IUserContext> user, const std::vector<Item>& list)
    : ServiceContext(std::move(handler), std::move(user)) {
    SyncTable<std::string, Boxed>& table = Items();
    for (const Item& item : list) {
        if (item.Name.empty()) throw ArgumentNullException("key");
        table.Add(item.Name, Boxed(item.Value));
    }
}

SyncTable<std::string, Boxed>& ServiceContext::Items() {
    if (!items) items.emplace();
    return *items;
}

void ServiceContext::SetVersion(int32_t version) {
    if (handler) handler->SetResponseVersion(version);
}

void ServiceContext::SetError(ServiceErrorType type, std::string code, std::string message, std::exception_ptr error) {
    if (handler) handler->SetError(type, std::move(code), std::move(message), std::move(error));
}

void ServiceContext::TraceAction(std::string_view step) {
    if (handler) handler->TraceAction(step);
}

void ServiceContext::IncludeToLog(std::string key, std::string message) {
    if (handler) handler->IncludeToLog(std::move(key), std::move(message));
}

int64_t ServiceContext::UserId() const {
    return user ? user->UserId() : 0;
}

std::string ServiceContext::Vendor() const {
    return user ? user->Vendor() : std::string();
}

std::string ServiceContext::SessionId() const {
    if (user) {
        if (std::string text = user->ToString(false); !text.empty()) return text;
    }
    return handler ? handler->SessionId() : std::string();
}

std::string ServiceContext::SessionShortId() const {
    return user ? user->SessionShortId() : std::string();
}

std::string ServiceContext::Country() const {
    return user ? user->Country() : std::string();
}

std::string ServiceContext::ClientVersion() const {
    return user ? user->ClientVersion() : std::string();
}

std::string ServiceContext::ToString(bool includeBody) const {
    return handler ? handler->ToString(includeBody) : std::string();
}

PlatformType ServiceContext::Platform() const {
    return user ? user->Platform() : PlatformType::Unknown;
}

std::string ServiceContext::Language() const {
    return user ? user->Language() : std::string();
}

}  // namespace Quorvel::Services
