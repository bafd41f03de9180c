// Server service 18: the player's stores, and purchases from them. Purchases with game currency take their price
// through the currency teller; a real-money item is only granted here, since the payment is the platform's. Each
// purchase tells the purchase notifiers and is reported to analytics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/store/server/StoreRepositories.h"
#include "game_logic/store/shared/StoreMessages.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

/// Told of every completed purchase, after the grant and the record's update.
class IPurchaseNotifier : public virtual Object {
public:
    virtual void OnInAppPurchase(const ActionContext& context, const IStoreItemDefinition& definition,
                                 const IStoreItem& item, const Ref<Reward>& reward) = 0;
    virtual void OnInGamePurchase(const ActionContext& context, const IStoreItemDefinition& definition,
                                  const IStoreItem& item, const Ref<Reward>& reward) = 0;
};

/// Marks the buyer of a real-money item as a payer.
class PlayerProfilePurchaseNotifier final : public ServerPart, public IPurchaseNotifier {
public:
    explicit PlayerProfilePurchaseNotifier(ServerRegistry& server) : ServerPart(server) {}

    void OnInAppPurchase(const ActionContext& context, const IStoreItemDefinition& definition, const IStoreItem& item,
                         const Ref<Reward>& reward) override;
    void OnInGamePurchase(const ActionContext&, const IStoreItemDefinition&, const IStoreItem&,
                          const Ref<Reward>&) override {}
};

struct PurchaseInGameItemAnalyticsEvent final : AAnalyticsEvent {
    int64_t ItemDefinitionId = 0;
    std::string Name;

    std::string EventName() const override { return "PurchaseInGameItem"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<PurchaseInGameItemAnalyticsEvent> type);
};

struct PurchaseInAppItemAnalyticsEvent final : AAnalyticsEvent {
    std::string ProductId;

    std::string EventName() const override { return "PurchaseInAppItem"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<PurchaseInAppItemAnalyticsEvent> type);
};

class StoreService final : public GameService {
public:
    explicit StoreService(ServerRegistry& server);

    /// The answer of a real-money purchase while `server.FreePurchasesEnabled` is false.
    static constexpr std::string_view PURCHASES_DISABLED = "Real-money purchases are not taken on this server";

    Ref<LoadStoresResult> LoadStores(const ActionContext& context, const Ref<LoadStoresRequest>& request);
    Ref<PurchaseInGameResult> PurchaseInGame(const ActionContext& context, const Ref<PurchaseInGameRequest>& request);
    Ref<PurchaseInAppResult> PurchaseInApp(const ActionContext& context, const Ref<PurchaseInAppRequest>& request);
    /// A debug action: moves the last purchase of every stored item back by the shift.
    Ref<AdvanceStoreTimeResult> AdvanceTime(const ActionContext& context, const Ref<AdvanceStoreTimeRequest>& request);

    /// Whether some store holds an available item that costs nothing. Loads the stores, with all that implies.
    bool AnyFree(const ActionContext& context);

    /// In the order in which they are told.
    void AddPurchaseNotifier(Ref<IPurchaseNotifier> notifier) { purchaseNotifiers.push_back(std::move(notifier)); }

    bool CheckAvailability(const IStoreItem& item, const IStoreItemDefinition& definition) const;
    /// Counts a purchase on a persistent item's record and saves it.
    void UpdateAvailability(const IStoreItemDefinition& definition, IStoreItem& item);
    /// The record that a purchase works on: a fresh one for an item that is not persistent, else the player's
    /// stored one if it is available. The error is logged.
    std::pair<Ref<IStoreItem>, std::optional<std::string>> GetStoreItem(int64_t storeItemId,
                                                                        const IStoreItemDefinition& definition,
                                                                        int64_t userId);
    /// The kept roll of an item with persistent rewards, or a new roll.
    Ref<RewardTable> GetRewardTable(const IStoreItem& item, const IStoreItemDefinition& definition) const;

private:
    /// The item's definition, or the error to answer.
    std::pair<Ref<IStoreItemDefinition>, std::optional<std::string>> FindDefinition(int64_t definitionId) const;
    void Notify(const ActionContext& context, const IStoreItemDefinition& definition, const IStoreItem& item,
                const Ref<Reward>& reward, bool inApp) const;
    void SendEvent(Ref<AAnalyticsEvent> event) const;

    Part<IStoreItemDataRepository> storeItemDataRepository{server};
    Part<IStoreItemFactory> storeItemFactory{server};
    std::vector<Ref<IPurchaseNotifier>> purchaseNotifiers;
};

}  // namespace Tarnwick
