// A small feature with every shape of action, for the tests of the path between a facade and a service.
#pragma once

#include "communication/AApi.h"
#include "communication/dispatch/AService.h"
#include "game_logic/session/shared/Session.h"
#include "runtime/Waits.h"

namespace Tarnwick::Purse {

struct SpendRequest : Object {
    int32_t Amount = 0;
    std::string Note;

    static void Describe(TypeBuilder<SpendRequest> type) { type.Fields(FIELD(Amount), FIELD(Note)); }
};

struct BalanceResult : Result {
    int32_t Balance = 0;

    static void Describe(TypeBuilder<BalanceResult> type) { type.Base<Result>().Fields(FIELD(Balance)); }
};

struct PurseChange : IContextData {
    int32_t Amount = 0;

    static void Describe(TypeBuilder<PurseChange> type) { type.Fields(FIELD(Amount)); }
};

inline constexpr uint8_t SERVICE_ID = 7;
// The first type is the message an action takes and the second the answer it gives, with void for
// neither. The facade sends and PurseService registers by these same constants, so both ends
// change together.
inline constexpr ServiceAction<void, BalanceResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<SpendRequest, BalanceResult> SPEND{SERVICE_ID, 2};
inline constexpr ServiceAction<void, Result> BREAK{SERVICE_ID, 3};
inline constexpr ServiceAction<SpendRequest, void> WAIT{SERVICE_ID, 4};

inline Ref<SpendRequest> Spending(int32_t amount, std::string note = {}) {
    const auto request = Make<SpendRequest>();
    request->Amount = amount;
    request->Note = std::move(note);
    return request;
}

class PurseService final : public AService<Session> {
public:
    PurseService() : AService(SERVICE_ID) {
        // The remote tests register this type themselves, because they run without a PurseService.
        RegisterTypes<PurseChange>();
        RegisterAction(LOAD, &PurseService::Load);
        RegisterAction(SPEND, &PurseService::Spend);
        RegisterAction(BREAK, &PurseService::Break);
        RegisterAction(WAIT, &PurseService::Wait);
    }

    // Load hands out this very object and Spend a clone of it, so a test can tell whether the path
    // between the two ends makes a copy.
    const Ref<BalanceResult> Stored = Make<BalanceResult>();
    int Breaks = 0;

private:
    Ref<BalanceResult> Load(const Ref<Session>&) { return Stored; }

    // The parameters are held by value because a coroutine can outlive the caller's references.
    // With 10 stored, spending 3 stores 7, adds a change of -3 and answers 7; spending 30 then
    // fails before the balance or the context is touched.
    Task<Ref<BalanceResult>> Spend(Ref<SessionContext> context, Ref<SpendRequest> request) {
        if (request->Amount > Stored->Balance) co_return Result::Failure("Too poor");
        Stored->Balance -= request->Amount;
        const auto change = Make<PurseChange>();
        change->Amount = -request->Amount;
        context->Add(change);
        // The clone keeps the answer at this moment's balance, even if a later spend lowers the
        // stored one.
        co_return Clone(Stored);
    }

    Ref<Result> Break(const Ref<SessionContext>&) {
        // Counted before the throw, so that a repeated run shows in the number.
        ++Breaks;
        throw InvalidOperationException("The purse is torn");
    }

    // The amount serves as the delay in milliseconds.
    Task<> Wait(Ref<Session>, Ref<SpendRequest> request) { co_await TimerDelayMs(request->Amount); }
};

class PurseFacade final : public AServiceFacade {
public:
    using AServiceFacade::AServiceFacade;

    auto Load(SendOptions options = {}) { return SendMessageAsync(LOAD, options); }
    auto Spend(int32_t amount) { return SendMessageAsync(SPEND, Spending(amount)); }
    auto Break() { return SendMessageAsync(BREAK); }
};

class PurseApi final : public AApi<PurseFacade> {
public:
    PurseFacade& Facade() { return *serviceFacade; }

    std::vector<int32_t> Changes;

private:
    void OnRegisterContextDataActions(PurseFacade& facade) override {
        facade.RegisterContextDataAction(this, &PurseApi::OnChanged);
    }
    void OnChanged(const Ref<PurseChange>& change) { Changes.push_back(change->Amount); }
};

}  // namespace Tarnwick::Purse
