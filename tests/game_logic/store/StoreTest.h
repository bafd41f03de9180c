// A player on a server with the store, a wallet, the rewards and the stand-in payment service, and the store API.
#pragma once

#include <fstream>

#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/server/StoreService.h"
#include "game_logic/timed/TimedTest.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Json.h"
#include "support/files/TemporaryFolder.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {

inline constexpr int64_t Gold = 1;

/// Counts the real-money purchases that reach the profile.
struct PayerFlag final : IPlayerProfilePurchaseNotifier {
    void OnInAppPurchase(const ActionContext&) override { ++Purchases; }
    int Purchases = 0;
};

/// A payment service whose next answer the test chooses.
struct ChosenPayments final : Platform::IInAppPurchases {
    Task<bool> Initialize(std::vector<std::string> productIds) override {
        Products = std::move(productIds);
        co_return true;
    }
    bool AreProductsAvailable() const override { return !Products.empty(); }
    std::optional<Platform::ProductInfo> Product(const std::string& productId) const override {
        return Platform::ProductInfo{productId, "1,99 EUR", 1.99, "EUR"};
    }
    Task<Platform::ProductPurchase> Purchase(std::string) override {
        ++Asked;
        co_return Platform::ProductPurchase{Next, "receipt"};
    }

    std::vector<std::string> Products;
    Platform::ProductPurchase::Status Next = Platform::ProductPurchase::Status::Purchased;
    int Asked = 0;
};

class StoreTest : public TimedTest {
protected:
    StoreTest() {
        RegisterRewardsTypes();
        RegisterStoreTypes();
        RegisterRewardsServer(registry);
        RegisterStoreServer(registry);
        registry.Provide<IPlayerProfilePurchaseNotifier>(payer);
        Start();
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        tables.Add<CurrencyDefinition>(Gold, "Gold");
        Platform::Services().Purchases = payments;
        tables.Add<StoreDefinition>(1, "Main")->StoreKey = "main";
    }

    /// A reward table that pays `amount` of a currency.
    int64_t AddReward(int64_t id, int64_t currency, int32_t amount) {
        return AddCurrencyReward(tables, id, currency, amount);
    }

    /// An item of the main store that pays 10 gold, for `price` gems; a real-money one for a price of 0.
    Ref<StoreItemDefinition> AddItem(int64_t id, int32_t price, std::optional<AvailabilityDefinition> availability = {},
                                     bool realMoney = false, const std::string& store = "Main") {
        const auto item = tables.Add<StoreItemDefinition>(id, "item" + std::to_string(id));
        if (price > 0) item->InGamePrice.push_back(MakeTransaction(Gems, price));
        if (realMoney) item->InAppPurchaseDefinition = InAppPurchaseDefinition{"product" + std::to_string(id)};
        item->AvailabilityDefinition = availability;
        item->RewardTable = AddReward(100 + id, Gold, 10);
        for (const auto& definition : tables.Content->GetAll<StoreDefinition>()) {
            if (definition->Name == store) definition->OrderedItems.push_back(id);
        }
        return item;
    }

    /// The wallet and the store as after a start of the game.
    Ref<IStoreApi> StartClient() {
        EXPECT_FALSE(wallet->Load().Result()->HasError());
        auto store = MakeStoreApi();
        store->Load().Result();
        return store;
    }

    Purchase Buy(const Ref<IStoreApi>& store, int64_t definitionId) {
        return store->Purchase(store->GetStoreItemModel(definitionId)).Result();
    }

    /// The server as after a restart: every table written to its file and read back.
    void Restart() {
        TemporaryFolder folder;
        for (const auto& table : registry.Tables()) {
            std::ofstream(folder / (table->Name() + ".json")) << ToJson(table->Contents());
            table->Load(folder.Path());
        }
    }

    StoreService& Service() { return registry.Get<StoreService>(); }
    Ref<StoreItem> Record(int64_t definitionId) {
        return Table<StoreItem>().FirstOfUser(session->UserId, &StoreItem::DefinitionId, definitionId);
    }

    const Ref<PayerFlag> payer = Make<PayerFlag>();
    const Ref<ChosenPayments> payments = Make<ChosenPayments>();
};

inline AvailabilityDefinition Rule(TimeLimitMode mode, int32_t count, int32_t minutes = 0, bool keptReward = false) {
    return {.LimitedCount = count, .TimeLimitMode = mode, .TimeMinutes = minutes, .PersistentRewards = keptReward};
}

}  // namespace Tarnwick
