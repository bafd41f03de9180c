// The client's store: the player's items of every store, loaded once at start-up, one model for each item
// definition, and purchases. A purchase with game currency is checked against the wallet first and taken from it
// once the server has granted it; a real-money item is paid through the platform's payment service (the desktop's
// sells nothing, but for a developer's stand-in that sells everything at no price), and then granted by the server.
// The shop, the battle pass, the wardrobe and the badges read it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "communication/IApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "runtime/Task.h"

namespace Tarnwick {

using StoreItemModels = OrderedMap<int64_t, Ref<IStoreItemModel>>;

class IStoreApi : public virtual IApi {
public:
    /// Set during loading: applies a reward to the client's caches.
    std::function<void(const Ref<Reward>&, const Ref<IStoreItemModel>&)> OnRewardReceived;
    /// After every purchase that the server granted, with the model, the reward and the purchase's custom data.
    PurchaseEvent OnItemPurchased;

    /// Replaces the contents and the models. Fails, knowing no store, when the server answers an error.
    virtual Task<> Load() = 0;
    /// The models of one store in its order; empty, and logged, for a store that was not loaded.
    virtual std::vector<Ref<IStoreItemModel>> GetStoreContent(const std::string& storeKey) = 0;
    /// Buys the item of the model, which must be one of this API's. `customData` rides along unchanged.
    virtual Task<struct Purchase> Purchase(Ref<IStoreItemModel> model, Ref<Object> customData = {}) = 0;
    /// The cached model, or none; it never makes one.
    virtual Ref<IStoreItemModel> GetStoreItemModel(int64_t storeItemDefinitionId) const = 0;
    /// A view of the cache that follows its later changes.
    virtual const StoreItemModels& GetAllStoreItemModels() const = 0;
    /// A debug shift of the server's store clock; the models of the changed items follow.
    virtual Task<Ref<AdvanceStoreTimeResult>> CheatAdvanceStoreTime(int32_t days, int32_t hours, int32_t minutes,
                                                                    int32_t seconds) = 0;
    /// Whether the platform's payment service can sell the real-money items now.
    virtual bool AreProductsAvailable() const = 0;
    /// The price of a real-money item as the payment service shows it; empty for any other item, or when the
    /// service does not know the product.
    virtual std::string GetPriceText(const IStoreItemModel& model) const = 0;
};

/// The time, the hub, the version content and the wallet must be in the common locator.
Ref<IStoreApi> MakeStoreApi();

}  // namespace Tarnwick
