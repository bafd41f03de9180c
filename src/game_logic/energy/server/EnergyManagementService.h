// Server service 32: a player's energy. The amount is the energy currency of the wallet; the player's record holds
// the cap, the recharge interval, when the next point is due and the day's purchases. Regeneration and the daily
// reset happen lazily, in the next action that reads the record.
#pragma once

#include <optional>
#include <utility>

#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

class EnergyManagementService final : public GameService, public IEnergyManagementService {
public:
    explicit EnergyManagementService(ServerRegistry& server);

    Ref<LoadEnergyResult> Load(const ActionContext& context);
    Ref<GetEnergyDealResult> GetEnergyDeal(const ActionContext& context, const Ref<GetEnergyDealRequest>& request);
    Ref<GetEnergyInfoResult> GetEnergyInfo(const ActionContext& context, const Ref<GetEnergyInfoRequest>& request);
    Ref<RemoveEnergyResult> RemoveEnergy(const ActionContext& context, const Ref<RemoveEnergyRequest>& request);
    Ref<AddEnergyResult> AddEnergy(const ActionContext& context, const Ref<AddEnergyRequest>& request);
    Ref<BuyEnergyResult> BuyCurrentEnergyDeal(const ActionContext& context, const Ref<BuyEnergyRequest>& request);
    Ref<BuyEnergyResult> BuyEnergyWithAd(const ActionContext& context, const Ref<BuyEnergyRequest>& request);

    void AddEnergyInternal(const ActionContext& context, int32_t amount,
                           const TransactionCauseAnalyticData& cause) override;
    bool RemoveEnergyInternal(const ActionContext& context, int32_t amount,
                              const TransactionCauseAnalyticData& cause) override;

    /// 0 for a player without the currency.
    int32_t GetEnergy(const Session& session) const;
    /// Sets the purchase counter back to 0 once the local date has passed that of the last purchase.
    void RecheckDailyDeals(const Session& session);
    /// Credits every whole interval that has passed, up to the cap.
    EnergyInfo RecheckAndGetEnergyInfo(const ActionContext& context);
    /// The energy after the addition; 0, adding nothing, for a player without a record.
    int32_t AddEnergy(const ActionContext& context, int32_t amount, const TransactionCauseAnalyticData& cause);
    /// Whether it was spent, and the info; none for a player without a record.
    std::pair<bool, std::optional<EnergyInfo>> RemoveEnergy(const ActionContext& context, int32_t amount,
                                                            const TransactionCauseAnalyticData& cause, bool save);

private:
    /// Throws the null-reference error when the player has none.
    Ref<EnergyPlayerData> RequireRecord(const Session& session) const;
    Ref<EnergyDealDefinition> FindDeal(int32_t boughtToday) const;
    EnergyInfo InfoOf(const Session& session, const EnergyPlayerData& record) const;
    int64_t EnergyCurrency() const;
    void Book(const ActionContext& context, int32_t amount, const TransactionCauseAnalyticData& cause);

    /// When the player last watched the advertisement of that placement, if no energy has been paid for it yet.
    std::optional<DateTime> UnpaidEnergyAdWatch(const Session& session, const EnergyPlayerData& record,
                                                int64_t placement) const;

    Part<IPlayerEnergyDataRepository> records{server};
};

}  // namespace Tarnwick
