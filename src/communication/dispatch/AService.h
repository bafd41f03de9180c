// Base of every server service: a table from action id to method, which the constructor fills.
//
//     StageService::StageService() : AService(SERVICE_ID) {
//         RegisterAction(START_STAGE, &StageService::StartStage);
//     }
//
// A broken game rule is a Result with an error text. An exception is a fault, and reaches the client as code 500.
#pragma once

#include <functional>
#include <map>

#include "communication/ServiceAction.h"
#include "communication/dispatch/ServiceSession.h"
#include "communication/frames/Payloads.h"
#include "runtime/Task.h"

namespace Quorvel {

QUORVEL_EXCEPTION(MethodActionException, Exception, "The service action is declared wrongly.");

namespace Communication {

/// A service as the dispatcher sees it, whatever its kind of session.
class IService : public virtual Object {
public:
    uint8_t ServiceId() const { return serviceId; }
    const std::string& ServiceName() const { return TypeOf(*this).Name(); }
    const TypeInfo& SessionType() const { return sessionType; }

    /// Reads the request, runs the method and writes its answer in the request's format. A wrong session or an unknown
    /// action throws at once; every later failure ends the task.
    Task<ICommunicationModel> RunAction(uint8_t actionId, const Ref<IServiceSession>& session,
                                        const ICommunicationModel& communicationModel);

    /// The type of the action's request: null when it takes none, or when the service has no such action.
    const TypeInfo* RequestTypeOf(uint8_t actionId) const {
        const auto found = actions.find(actionId);
        return found == actions.end() ? nullptr : found->second.RequestType;
    }

protected:
    struct MethodAction {
        /// Null when the method takes no request.
        const TypeInfo* RequestType = nullptr;
        bool HasResponse = false;
        std::function<Task<Ref<Object>>(Ref<IServiceSession> session, Ref<Object> request)> Invoke;
    };

    IService(uint8_t serviceId, const TypeInfo& sessionType) : serviceId(serviceId), sessionType(sessionType) {}

    /// Sees each answer before it is written; the answer is null for an action that gives none.
    virtual void Answered(const Object* response) { (void)response; }

    void AddAction(uint8_t ownerId, uint8_t actionId, MethodAction action);

private:
    Task<ICommunicationModel> Run(const MethodAction* action, Ref<IServiceSession> session, ICommunicationModel model);

    const uint8_t serviceId;
    const TypeInfo& sessionType;
    std::map<uint8_t, MethodAction> actions;
};

}  // namespace Communication

template <std::derived_from<IServiceSession> TSession>
class AService : public Communication::IService {
protected:
    using Context = ServiceContext<TSession>;

    explicit AService(uint8_t serviceId) : IService(serviceId, TypeOf<TSession>()) {}

    /// The method takes a Ref<Context> or a Ref<TSession>, then a Ref<TRequest> if there is one. It gives a
    /// Ref<TResponse>, or a Task of one if it has to wait.
    template <class TRequest, class TResponse, class Self, class Returned, class First, class... Rest>
    void RegisterAction(ServiceAction<TRequest, TResponse> action, Returned (Self::*method)(First, Rest...)) {
        static_assert(sizeof...(Rest) == (std::is_void_v<TRequest> ? 0 : 1) &&
                          (std::is_convertible_v<Ref<TRequest>, Rest> && ...),
                      "The method must take the action's request, and nothing else, after its session or context");
        using Answer = std::conditional_t<std::is_void_v<TResponse>, void, Ref<TResponse>>;
        static_assert(std::is_same_v<Returned, Answer> || std::is_same_v<Returned, Task<Answer>>,
                      "The method must return the action's response, or a task of it");

        const auto call = [self = static_cast<Self*>(this), method](const Ref<Context>& context,
                                                                    [[maybe_unused]] const Ref<Object>& request) {
            return (self->*method)(FirstArgument<First>(context),
                                   Cast<typename std::remove_cvref_t<Rest>::ElementType>(request)...);
        };
        MethodAction entry{.HasResponse = !std::is_void_v<TResponse>};
        if constexpr (!std::is_void_v<TRequest>) entry.RequestType = &TypeOf<TRequest>();
        if constexpr (!std::is_void_v<TResponse>) RegisterTypes<TResponse>();
        entry.Invoke = [call](Ref<IServiceSession> session, Ref<Object> request) {
            const auto context = Make<Context>(Cast<TSession>(session));
            return Finish(context, call, std::move(request));
        };
        AddAction(action.ServiceId, action.ActionId, std::move(entry));
    }

private:
    template <class First>
    static auto FirstArgument(const Ref<Context>& context) {
        if constexpr (std::is_convertible_v<Ref<Context>, First>) {
            return context;
        } else {
            return context->Session;
        }
    }

    template <class Call>
    static Task<Ref<Object>> Finish(Ref<Context> context, Call call, Ref<Object> request) {
        using Returned = decltype(call(context, request));
        Ref<Object> response;
        if constexpr (std::is_void_v<Returned>) {
            call(context, request);
        } else if constexpr (std::is_same_v<Returned, Task<>>) {
            co_await call(context, request);
        } else if constexpr (IsTask<Returned>) {
            response = co_await call(context, request);
        } else {
            response = call(context, request);
        }
        if (const auto result = As<Result>(response)) result->AddContextData(context->ContextData);
        co_return response;
    }
};

}  // namespace Quorvel
