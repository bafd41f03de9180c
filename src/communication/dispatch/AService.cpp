/*
 * Runs service actions by number. Registration fills a table from action id to method and refuses
 * wrong entries; a call then checks the session, finds the entry, reads the request, awaits the
 * method and writes its answer. The checks happen in a plain function and the rest in a coroutine,
 * which is why they fail at different moments.
 */
#include "communication/dispatch/AService.h"

#include "runtime/Format.h"

namespace Quorvel {

Ref<UserIdentifier> SessionExtensions::ToIdentifier(const IServiceSession& session) {
    return Make<UserIdentifier>(UserIdentifier::Values{.UserId = session.UserId,
                                                       .Vendor = session.DeviceId,
                                                       .Country = session.Country,
                                                       .Language = session.Language,
                                                       .Segment = session.DataVariant,
                                                       .ClientVersion = session.ClientVersion,
                                                       .Platform = session.Platform,
                                                       .SessionId = session.SessionId,
                                                       .SessionShortId = session.SessionId});
}

namespace Communication {
namespace {

void DisposeIfDisposable(const Ref<Object>& message) {
    if (const auto disposable = As<IDisposable>(message)) disposable->Dispose();
}

}  // namespace

void IService::AddAction(uint8_t ownerId, uint8_t actionId, MethodAction action) {
    const auto refuse = [&](std::string_view reason) {
        throw MethodActionException(
            Format("Exception during automatic method registration: action {0}.{1} {2}", ownerId, actionId, reason));
    };
    // The table is keyed by action id alone, so action 3 of another service would otherwise pass
    // for this service's own action 3.
    if (ownerId != serviceId) refuse("belongs to another service");
    if (!actions.try_emplace(actionId, std::move(action)).second) refuse("is registered twice");
}

Task<ICommunicationModel> IService::RunAction(uint8_t actionId, const Ref<IServiceSession>& session,
                                              const ICommunicationModel& communicationModel) {
    if (!session) throw ArgumentNullException("session", "Missing session data for action");
    // The registered methods cast the session to this type, so a mismatch has to be stopped before
    // one is invoked.
    if (!sessionType.Cast(session.GetObject())) {
        throw ArgumentException(Format("Incorrect session data type {0} for action ID {1}, expected {2}",
                                       TypeOf(*session).Name(), actionId, sessionType.Name()),
                                "session");
    }
    const auto found = actions.find(actionId);
    if (found == actions.end()) {
        throw KeyNotFoundException(
            Format("Method action with id {0} doesn't exist in service '{1}'", actionId, ServiceName()));
    }
    // The entry can go by pointer because a std::map does not move its entries when others are
    // added; the service must outlive the task. Run takes the session and model by value, since a
    // reference could dangle once the coroutine is suspended.
    return Run(&found->second, session, communicationModel);
}

Task<ICommunicationModel> IService::Run(const MethodAction* action, Ref<IServiceSession> session,
                                        ICommunicationModel model) {
    const Ref<Object> request =
        action->RequestType ? SerializationTools::GetMessage(model, *action->RequestType) : nullptr;
    const Ref<Object> response = co_await action->Invoke(session, request);
    // Only after the awaited method has finished, as it may use the request until then.
    DisposeIfDisposable(request);
    Answered(response.Get());
    if (!action->HasResponse) co_return NoResponseModel();

    // Written before the response is disposed, because writing still reads it.
    ICommunicationModel answer = SimpleCommunicationModel::New(response, model.Format);
    DisposeIfDisposable(response);
    co_return answer;
}

}  // namespace Communication
}  // namespace Quorvel
