/*
 * Keeps the client's view of the player's energy: the amount lives in the shared currency wallet,
 * while the refill info and the current deal are cached here. Calls go through a facade to the
 * server, and the wallet is booked locally only after a successful answer, either by the amount
 * spent or gained or by the difference to the total that the server reported. Incoming context
 * data updates the same state. Load has to come first, because it finds out which currency is
 * energy.
 */
#include "game_logic/energy/client/EnergyManagementApi.h"

#include <cmath>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "runtime/AsyncLock.h"

namespace Tarnwick {

namespace {

using namespace EnergyManagementServiceConstants;

class EnergyManagementFacade final : public AServiceFacade {
public:
    EnergyManagementFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto LoadEnergy() { return SendMessageAsync(LOAD); }
    auto GetEnergyDeal() { return SendMessageAsync(GET_DEAL, Make<GetEnergyDealRequest>()); }
    auto GetEnergyInfo() { return SendMessageAsync(GET_ENERGY_INFO, Make<GetEnergyInfoRequest>()); }
    auto RemoveEnergy(int32_t amount, std::string cause, std::string subCause) {
        const auto request = Make<RemoveEnergyRequest>();
        request->amount = amount;
        request->cause = std::move(cause);
        request->subCause = std::move(subCause);
        return SendMessageAsync(REMOVE_ENERGY, request);
    }
    auto AddEnergy(int32_t amount) {
        const auto request = Make<AddEnergyRequest>();
        request->amount = amount;
        return SendMessageAsync(ADD_ENERGY, request);
    }
    auto BuyEnergy() { return SendMessageAsync(BUY_ENERGY, Make<BuyEnergyRequest>()); }
    // Sends the same request type as BuyEnergy; the action alone tells the two ways of paying
    // apart.
    auto BuyEnergyWithAd() { return SendMessageAsync(BUY_ENERGY_WITH_AD, Make<BuyEnergyRequest>()); }
};

class EnergyManagementApi final : public AApi<EnergyManagementFacade>, public virtual IEnergyManagementApi {
public:
    Task<> Load() override {
        // Held until the load ends, so that a refresh started meanwhile waits and then finds the
        // loaded info.
        const auto held = co_await checking.Lock();
        const auto result = co_await serviceFacade->LoadEnergy();
        // Has to come before SetEnergy, which books nothing while the id is 0. It also comes
        // before the error check, so the currency is known even when the load fails.
        if (const auto settings = CommonLocator::Get<IVersionContent>()->FirstOrDefault<GameSettingsDefinition>())
            currencyDefinition = settings->EnergyCurrency.DefinitionId;
        if (result->HasError()) co_return;
        KeepDeal(result->definition);
        cachedEnergy = result->energyInfo;
        SetEnergy(result->currentEnergy);
    }

    int32_t CachedEnergyAmount() const override {
        return Wallet()->GetCurrencyByDefinitionId(currencyDefinition)->Amount;
    }

    TimeSpan RemainingTime() const override {
        // Turns negative once nextUpdate has passed.
        const TimeSpan left = cachedEnergy.nextUpdate - time->DateTime();
        // To the nearest millisecond, halves away from zero.
        const double milliseconds = std::round(static_cast<double>(left.Ticks()) / TimeSpan::TicksPerMillisecond);
        // Thus 1234.6 milliseconds become 1235, and -2.5 become -3.
        return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
    }

    Task<bool> RemoveEnergy(int32_t amount, std::string cause, std::optional<std::string> subCause) override {
        // A negative amount would pass the wallet test, so it is refused on its own. An amount
        // that the local wallet cannot cover never reaches the server.
        if (amount < 0 || CachedEnergyAmount() < amount) co_return false;
        const auto result =
            co_await serviceFacade->RemoveEnergy(amount, std::move(cause), std::move(subCause).value_or(""));
        if (result->HasError()) co_return false;
        cachedEnergy = result->refreshedInfo;
        Wallet()->ProceedPayment(MakeTransaction(currencyDefinition, amount));
        co_return true;
    }

    Task<bool> BuyEnergy() override {
        // A copy, because a load or GetEnergyDeal may replace lastDeal while the purchase is
        // awaited. The price taken and the energy given must come from the same deal.
        const auto deal = lastDeal;
        if (!deal) co_return false;
        if (Wallet()->HasEnoughCurrency(deal->InGamePrice)->HasError()) {
            Log::Error("Not enough currency.");
            co_return false;
        }
        const auto result = co_await serviceFacade->BuyEnergy();
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return false;
        }
        Wallet()->ProceedPayment(deal->InGamePrice);
        cachedEnergy = result->refreshedInfo;
        Wallet()->ProceedIncome(MakeTransaction(currencyDefinition, deal->EnergyAmount));
        // Makes the next GetEnergyDeal ask the server. Until a new deal is kept, a further
        // BuyEnergy returns false.
        lastDeal = nullptr;
        co_return true;
    }

    Task<bool> BuyEnergyWithAd() override {
        const auto result = co_await serviceFacade->BuyEnergyWithAd();
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return false;
        }
        cachedEnergy = result->refreshedInfo;
        // The amount credited comes from the local game settings; the answer is used only for the
        // refreshed info.
        if (const auto settings = CommonLocator::Get<IVersionContent>()->FirstOrDefault<GameSettingsDefinition>())
            Wallet()->ProceedIncome(MakeTransaction(currencyDefinition, settings->EnergyAmountForAd));
        co_return true;
    }

    Task<> AddEnergy(int32_t amount) override {
        const auto result = co_await serviceFacade->AddEnergy(amount);
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return;
        }
        // The server grants only its one debug amount, and answers 0 for any other.
        if (result->currentEnergy > 0) Wallet()->ProceedIncome(MakeTransaction(currencyDefinition, amount));
    }

    Task<EnergyInfo> GetEnergyInfo() override {
        // While the next update lies ahead, the cache answers without a call. After that the check
        // decides, and it may still return the cached info, for example when the energy is full.
        if (cachedEnergy.nextUpdate >= time->DateTime()) co_return cachedEnergy;
        cachedEnergy = co_await CheckEnergyInfoInternal();
        co_return cachedEnergy;
    }

    Task<Ref<IEnergyDealDefinition>> GetEnergyDeal() override {
        // A deal kept from a day that has ended is that day's: the server counts the new day's purchases afresh.
        if (lastDeal && lastDealDay == EnergyDealsDay(time->DateTime())) co_return lastDeal;
        const auto result = co_await serviceFacade->GetEnergyDeal();
        if (result->HasError()) {
            Log::Warning("Problem getting energy deals.");
            co_return nullptr;
        }
        KeepDeal(result->definition);
        co_return lastDeal;
    }

private:
    // A further kind of context data needs both a handler and a registration here.
    void OnRegisterContextDataActions(EnergyManagementFacade& facade) override {
        facade.RegisterContextDataAction(this, &EnergyManagementApi::OnEnergyChanged);
        facade.RegisterContextDataAction(this, &EnergyManagementApi::OnEnergyInfoChanged);
    }

    void OnEnergyChanged(const Ref<EnergyChangeContextData>& change) { SetEnergy(change->CurrentEnergy); }
    void OnEnergyInfoChanged(const Ref<EnergyInfoContextData>& change) {
        // Without info the whole change is dropped, its CurrentEnergy included.
        if (!change->EnergyData) return;
        cachedEnergy = *change->EnergyData;
        SetEnergy(change->CurrentEnergy);
    }

    /// Waits for a load or refresh that is running, then asks the server only when a point may be due.
    Task<EnergyInfo> CheckEnergyInfoInternal() {
        const auto held = co_await checking.Lock();
        // Read only once the lock is held, so that the info stored by a load that ended during the
        // wait is seen.
        EnergyInfo info = cachedEnergy;
        // With a maximum of 30, a wallet holding 30 is never due, however old nextUpdate is; one
        // holding 29 is due as soon as nextUpdate is reached.
        const bool due = time->DateTime() >= info.nextUpdate && CachedEnergyAmount() < info.maxEnergy;
        // A maximum of 0 counts as info not yet filled, and the server is then asked whatever the
        // time.
        if (info.maxEnergy != 0 && !due) co_return info;
        const auto result = co_await serviceFacade->GetEnergyInfo();
        if (result->HasError()) {
            Log::Debug("Problem with getting Energy info occured");
            // The old info goes back with its nextUpdate still in the past, so the next
            // GetEnergyInfo tries again.
            co_return info;
        }
        info = result->energyInfo;
        SetEnergy(result->currentEnergy);
        co_return info;
    }

    /// Books the difference to the amount that the server reported, locally.
    void SetEnergy(int32_t amount) {
        // The id stays 0 until Load has found the game settings.
        if (currencyDefinition == 0) {
            Log::Error("Energy is not yet setup.");
            return;
        }
        const auto wallet = Wallet();
        const auto record = wallet->GetCurrencyByDefinitionId(currencyDefinition);
        if (!record) {
            Log::Error("Energy currency not found.");
            return;
        }
        if (record->Amount == amount) return;
        // With 12 in the wallet, a report of 15 books an income of 3 and a report of 10 a payment
        // of 2, so the amount booked is positive either way.
        if (record->Amount < amount)
            wallet->ProceedIncome(MakeTransaction(currencyDefinition, amount - record->Amount));
        else
            wallet->ProceedPayment(MakeTransaction(currencyDefinition, record->Amount - amount));
    }

    // Sets the deal and its day together, since GetEnergyDeal returns the cached deal only while
    // that day lasts.
    void KeepDeal(Ref<IEnergyDealDefinition> deal) {
        lastDeal = std::move(deal);
        lastDealDay = EnergyDealsDay(time->DateTime());
    }

    Ref<ICurrencyApi> Wallet() const {
        // Looked up on first use, unlike the clock, so the wallet need not be registered when this
        // object is made. The member is mutable because const methods such as RemainingTime's
        // neighbour CachedEnergyAmount may be the first to ask.
        if (!currencyApi) currencyApi = CommonLocator::Get<ICurrencyApi>();
        return currencyApi;
    }

    EnergyInfo cachedEnergy{};
    int64_t currencyDefinition = 0;
    Ref<IEnergyDealDefinition> lastDeal;
    /// The day on which the server answered with lastDeal.
    DateTime lastDealDay;
    AsyncLock checking;  // Serialises the load and the refreshes of the info.
    const Ref<ITime> time = CommonLocator::Get<ITime>();
    mutable Ref<ICurrencyApi> currencyApi;
};

}  // namespace

// The class is hidden in the unnamed namespace, so callers get it only through its interface.
Ref<IEnergyManagementApi> MakeEnergyManagementApi() {
    return Make<EnergyManagementApi>();
}

}  // namespace Tarnwick
