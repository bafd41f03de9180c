/*
 * Keeps the stores that the server sent and one model for each item definition, and runs purchases
 * against them. Load replaces the contents, then builds the models through GetStoreContent, which
 * fills the cache that the lookups and the time cheat read. A purchase goes by the item's kind to
 * PurchaseInGame or PurchaseInApp, and whatever comes back passes through
 * UpdateItemModelAfterPurchase, which changes the model and the wallet before listeners hear of
 * it. Load must have run before a store has content.
 */
#include "game_logic/store/client/StoreApi.h"

#include "communication/AApi.h"
#include "communication/logging/Logger.h"
#include "data/version_contents/IVersionContent.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Errors.h"
#include "runtime/Json.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

constexpr std::string_view FreePriceTextId = "UI/Store/Free";

using namespace StoreServiceConstants;

class StoreFacade final : public AServiceFacade {
public:
    StoreFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD, Make<LoadStoresRequest>()); }
    auto PurchaseInGame(int64_t storeItemId, int64_t definitionId) {
        const auto request = Make<PurchaseInGameRequest>();
        request->StoreItemId = storeItemId;
        request->StoreItemDefinitionId = definitionId;
        return SendMessageAsync(PURCHASE_IN_GAME, request);
    }
    auto PurchaseInApp(int64_t storeItemId, int64_t definitionId) {
        const auto request = Make<PurchaseInAppRequest>();
        request->StoreItemId = storeItemId;
        request->StoreItemDefinitionId = definitionId;
        return SendMessageAsync(PURCHASE_IN_APP, request);
    }
    auto AdvanceStoreTime(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
        const auto request = Make<AdvanceStoreTimeRequest>();
        request->Days = days;
        request->Hours = hours;
        request->Minutes = minutes;
        request->Seconds = seconds;
        return SendMessageAsync(D_ADVANCE_TIME, request);
    }
};

/// The error text of a real-money purchase that the player canceled.
constexpr auto UserCancelled = "UserCancelled";

class StoreApi final : public AApi<StoreFacade>, public virtual IStoreApi {
public:
    Task<> Load() override {
        const auto result = co_await serviceFacade->Load();
        if (result->HasError()) logger.Error(result->Error);
        // Old models hold the records of the previous load; left in the cache, they would be
        // returned instead of models with the new records.
        storeItemModelCache.clear();
        storeContents = result->StoreContents;
        if (result->HasError()) {
            storeContents.clear();
            throw InvalidOperationException(result->Error);
        }
        std::vector<std::string> products;
        for (const auto& [key, items] : storeContents) {
            // This call also creates and caches the models, so GetStoreItemModel finds the items
            // of all loaded stores once Load is done, even if no screen has opened them.
            for (const auto& model : GetStoreContent(key)) {
                const auto& definition = *model->Definition();
                if (definition.IsIAP()) products.push_back(definition.InAppPurchaseDefinition->ProductId);
            }
        }
        // Without a payment service the load still succeeds; real-money items then have no price
        // text and cannot be bought.
        if (const auto purchases = Platform::Services().Purchases) co_await purchases->Initialize(std::move(products));
    }

    std::vector<Ref<IStoreItemModel>> GetStoreContent(const std::string& storeKey) override {
        std::vector<Ref<IStoreItemModel>> models;
        const auto* items = storeContents.Find(storeKey);
        if (!items) {
            logger.Error("Store {StoreKey} not found in the loaded database", storeKey);
            return models;
        }
        for (const auto& item : *items) {
            // An item whose definition is unknown is left out, so the list can be shorter than the
            // store's contents.
            if (auto model = GetOrCreateStoreItemModel(item)) models.push_back(std::move(model));
        }
        return models;
    }

    Task<struct Purchase> Purchase(Ref<IStoreItemModel> model, Ref<Object> customData) override {
        if (!model) throw ArgumentNullException("model");
        const bool inApp = model->Definition()->IsIAP();
        // The type is written as struct Purchase because inside this class the plain name means
        // the method.
        struct Purchase purchase =
            inApp ? co_await PurchaseInApp(model, customData) : co_await PurchaseInGame(model, customData);
        // Runs before the caller resumes, so the caller already sees the new record and the
        // reduced wallet.
        UpdateItemModelAfterPurchase(model, purchase);
        co_return purchase;
    }

    Ref<IStoreItemModel> GetStoreItemModel(int64_t storeItemDefinitionId) const override {
        const auto* model = storeItemModelCache.Find(storeItemDefinitionId);
        return model ? *model : nullptr;
    }

    const StoreItemModels& GetAllStoreItemModels() const override { return storeItemModelCache; }

    Task<Ref<AdvanceStoreTimeResult>> CheatAdvanceStoreTime(int32_t days, int32_t hours, int32_t minutes,
                                                            int32_t seconds) override {
        auto result = co_await serviceFacade->AdvanceStoreTime(days, hours, minutes, seconds);
        // No answer at all becomes an ordinary error result, so a caller needs to check only
        // HasError.
        if (!result) {
            result = Make<AdvanceStoreTimeResult>();
            result->Error = "Failed to communicate";
        }
        if (result->HasError()) co_return result;
        for (const auto& item : result->UpdatedStoreItems) {
            // The record is replaced inside the existing model, so screens that hold the model see
            // the shifted times. Items without a model are passed over.
            if (const auto model = GetStoreItemModel(item->DefinitionId)) model->SetItem(item);
        }
        co_return result;
    }

    bool AreProductsAvailable() const override {
        const auto purchases = Platform::Services().Purchases;
        return purchases && purchases->AreProductsAvailable();
    }

    std::string GetPriceText(const IStoreItemModel& model) const override {
        const auto definition = model.Definition();
        const auto purchases = Platform::Services().Purchases;
        if (!definition->IsIAP() || !purchases) return "";
        const auto product = purchases->Product(definition->InAppPurchaseDefinition->ProductId);
        if (!product) return "";
        // A store that sells at no price, as the developer's stand-in does, names no currency: the price is the game's
        // own word.
        if (product->Price == 0 && product->CurrencyCode.empty())
            return LocalizationExtensions::ToLocalized(FreePriceTextId);
        return product->PriceText;
    }

private:
    Ref<IStoreItemModel> GetOrCreateStoreItemModel(const Ref<IStoreItem>& item) {
        // An item sold in two stores gets a single model, which keeps the record it was first made
        // with; the second store's record is not used.
        if (const auto cached = GetStoreItemModel(item->DefinitionId)) return cached;
        Ref<StoreItemDefinition> definition;
        if (!versionContent->TryGet(item->DefinitionId, definition)) {
            logger.Error("Could not find store item definition with id: {ItemDefinitionId}", item->DefinitionId);
            return nullptr;
        }
        const Ref<IStoreItemModel> model = Make<StoreItemModel>(item, definition);
        // Cached only once the definition is known, so a failed lookup leaves no entry and is
        // tried again at the next call.
        storeItemModelCache.Add(item->DefinitionId, model);
        return model;
    }

    static Outcome OutcomeOf(const IPurchaseResult& result) {
        // An error overrides whatever outcome the server's result carries, so a failed purchase is
        // not reported as valid.
        return result.HasError() ? Outcome::Invalid : result.Outcome;
    }

    Task<struct Purchase> PurchaseInGame(Ref<IStoreItemModel> model, Ref<Object> customData) {
        // Spares a request that the wallet cannot cover. It charges nothing: the server subtracts
        // the price itself, and the local wallet follows in ProcessLocalCost.
        const auto enough = currencyApi->HasEnoughCurrency(model->Definition()->InGamePrice);
        if (enough->HasError()) co_return {enough->Error, customData, Outcome::Invalid};
        const auto item = model->Item();
        const Ref<IPurchaseResult> result =
            co_await serviceFacade->PurchaseInGame(item ? item->Id : 0, model->Definition()->Id);
        co_return {result, customData, OutcomeOf(*result)};
    }

    Task<struct Purchase> PurchaseInApp(Ref<IStoreItemModel> model, Ref<Object> customData) {
        const auto purchases = Platform::Services().Purchases;
        if (!purchases) co_return {"The payment service is not available.", customData, Outcome::Invalid};
        const auto paid = co_await purchases->Purchase(model->Definition()->InAppPurchaseDefinition->ProductId);
        // Cancelling has its own fixed text, so that a caller can tell it from a real failure
        // although both end as Invalid.
        if (paid.Outcome == Platform::ProductPurchase::Status::Canceled)
            co_return {UserCancelled, customData, Outcome::Invalid};
        // The server is asked to grant the item only after the payment service reports it as
        // purchased; any other status ends here with the service's text.
        if (paid.Outcome != Platform::ProductPurchase::Status::Purchased)
            co_return {paid.Text, customData, Outcome::Invalid};
        const auto item = model->Item();
        const Ref<IPurchaseResult> result =
            co_await serviceFacade->PurchaseInApp(item ? item->Id : 0, model->Definition()->Id);
        co_return {result, customData, OutcomeOf(*result)};
    }

    void UpdateItemModelAfterPurchase(const Ref<IStoreItemModel>& model, const struct Purchase& purchase) {
        // By now the server has granted the item. A failure in the wallet or in a listener is
        // logged rather than thrown, since throwing would make a completed purchase look failed to
        // the caller.
        try {
            // A failed purchase leaves the record and the wallet as they were and raises no event.
            if (purchase.Result->HasError()) return;
            // The record and the wallet change before the event is raised, so a listener that
            // reads them sees the state after the purchase. Without an update from the server the
            // model keeps its record.
            if (purchase.Result->StoreItemUpdate) model->SetItem(purchase.Result->StoreItemUpdate);
            ProcessLocalCost(*model);
            OnItemPurchased.Raise(model, purchase.Result->Reward, purchase.CustomData);
        } catch (...) {
            // Cancellation must reach the awaiting task, so it is not swallowed with the other
            // errors.
            if (IsCancellation(std::current_exception())) throw;
            logger.Error("Exception " + DescribeError(std::current_exception()) + " after purchase. Item model " +
                         (model ? model->Definition()->Name : "") + ", purchase: " + ToJson(purchase.Result) + " ");
        }
    }

    void ProcessLocalCost(const IStoreItemModel& model) {
        const auto& price = model.Definition()->InGamePrice;
        // A free item has an empty price and leaves the wallet alone.
        if (!price.empty()) currencyApi->ProceedPayment(price);
    }

    const Logger logger = LogManager::GetLogger("StoreApi");
    // By store key, as the server sent them; Load empties it again when the server answers an
    // error.
    StoreContents storeContents;
    // By item definition id, not by record id, since records that are not persistent have no
    // lasting identity.
    StoreItemModels storeItemModelCache;
    const Ref<ICurrencyApi> currencyApi = ResolveDependency<ICurrencyApi>();
    const Ref<IVersionContent> versionContent = ResolveDependency<IVersionContent>();
};

}  // namespace

Ref<IStoreApi> MakeStoreApi() {
    return Make<StoreApi>();
}

}  // namespace Tarnwick
