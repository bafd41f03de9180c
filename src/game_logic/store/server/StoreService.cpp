/*
 * Answers the store requests on the server. Loading walks each store's ordered items and gives the
 * player a stored record for every persistent one that has a definition; a purchase later names
 * that record by its id. Both kinds of purchase check the definition and the record, find the
 * reward table, distribute it, update the record, tell the notifiers and send an analytics event;
 * the in-game kind subtracts the price first. CheckAvailability decides what UpdateAvailability
 * later records, so a change to the rules of one has to be matched in the other.
 */
#include "game_logic/store/server/StoreService.h"

#include "communication/logging/Logger.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/RewardGenerator.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Guid.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

using namespace StoreServiceConstants;

namespace {

const Logger& StoreLogger() {
    static const Logger logger = LogManager::GetLogger<StoreService>();
    return logger;
}

/// Whether the window that began at `start` has run out.
bool WindowPassed(DateTime start, int32_t minutes, DateTime now) {
    // The end itself counts as passed: a window of 30 minutes from 10:00 has run out at 10:30. A
    // start at the minimum date, for an item never bought, passes for any ordinary length.
    return start.AddClamped(TimeSpan::FromMinutes(minutes)) <= now;
}

}  // namespace

void PlayerProfilePurchaseNotifier::OnInAppPurchase(const ActionContext& context, const IStoreItemDefinition&,
                                                    const IStoreItem&, const Ref<Reward>&) {
    // The player profile needs only the context, so the item and the reward are not handed on.
    server.Get<IPlayerProfilePurchaseNotifier>().OnInAppPurchase(context);
}

AnalyticsTableEvent PurchaseInGameItemAnalyticsEvent::ToTableEvent() const {
    return {.Category = "Purchase", .Session = SessionId, .Action = EventName(), .V1 = ItemDefinitionId, .S1 = Name};
}

AnalyticsTableEvent PurchaseInAppItemAnalyticsEvent::ToTableEvent() const {
    return {.Category = "Purchase", .Session = SessionId, .Action = EventName(), .S1 = ProductId};
}

void PurchaseInGameItemAnalyticsEvent::Describe(TypeBuilder<PurchaseInGameItemAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(ItemDefinitionId), FIELD(Name));
}

void PurchaseInAppItemAnalyticsEvent::Describe(TypeBuilder<PurchaseInAppItemAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(ProductId));
}

StoreService::StoreService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD, &StoreService::LoadStores);
    RegisterAction(PURCHASE_IN_GAME, &StoreService::PurchaseInGame);
    RegisterAction(PURCHASE_IN_APP, &StoreService::PurchaseInApp);
    RegisterAction(D_ADVANCE_TIME, &StoreService::AdvanceTime);
}

// Loading also writes: a persistent item that the player has no record of gets one here, and
// purchases of that item depend on it.
Ref<LoadStoresResult> StoreService::LoadStores(const ActionContext& context, const Ref<LoadStoresRequest>&) {
    const int64_t userId = context->Session->UserId;
    std::vector<Ref<StoreDefinition>> stores;
    if (!Content().TryGetAll(stores)) {
        StoreLogger().Error("Failed to load store definitions");
        return Result::Failure("Failed to load store definitions");
    }
    // Records made below are added to this map as well, so a persistent item listed in two stores
    // is not given a second record.
    auto stored = storeItemDataRepository->GetStoreItemsByDefinitionForUserId(userId);

    const auto result = Make<LoadStoresResult>();
    for (const auto& store : stores) {
        std::vector<Ref<IStoreItem>> items;
        for (const auto& selection : store->OrderedItems) {
            const auto definition = server.Get<IStoreItemDefinitionsRepository>().Get(selection.DefinitionId);
            // A listed item without a definition is left out, and the rest of the store still
            // loads.
            if (!definition) continue;
            if (definition->IsPersistent()) {
                if (const auto* known = stored.Find(definition->Id)) {
                    // The existing record goes into the answer as it is, with its count, times and
                    // kept roll.
                    items.push_back(*known);
                    continue;
                }
            }
            // An item that is not persistent gets a new record at each load, which is never
            // stored.
            auto item = storeItemFactory->Create(*definition, userId);
            if (definition->IsPersistent()) {
                // The record that the table returns replaces the one just made: the client sends
                // its id back with a purchase, and GetStoreItem looks it up in this table.
                item = storeItemDataRepository->Add(Cast<StoreItem>(item));
                stored.Add(definition->Id, item);
            }
            items.push_back(item);
        }
        // Adding under the same key would mix two stores, so the whole load fails, before anything
        // is saved.
        if (result->StoreContents.Find(store->StoreKey))
            throw InvalidOperationException(Format("Two stores have the key {0}", store->StoreKey));
        result->StoreContents.Add(store->StoreKey, std::move(items));
    }
    // One save covers the new records of all stores.
    storeItemDataRepository->Save();

    // The client reads every item's table; one shared empty table stands for those without a kept roll. It goes only
    // into the answer: the stored records keep none, so that a later kept roll is not mistaken for an empty one.
    const auto empty = Make<RewardTable>();
    for (auto& [key, items] : result->StoreContents) {
        for (auto& item : items) {
            if (item->RewardTable) continue;
            item = ShallowClone(item);
            item->RewardTable = empty;
        }
    }
    return result;
}

bool StoreService::AnyFree(const ActionContext& context) {
    // Goes through LoadStores, so asking this question also makes and stores the records that a
    // new player still lacks.
    const auto loaded = LoadStores(context, Make<LoadStoresRequest>());
    if (loaded->HasError()) return false;
    for (const auto& [key, items] : loaded->StoreContents) {
        for (const auto& item : items) {
            const auto definition = server.Get<IStoreItemDefinitionsRepository>().Get(item->DefinitionId);
            // Real-money items and items with a game price are not free, whatever their
            // availability.
            if (!definition || definition->IsIAP() || !definition->InGamePrice.empty()) continue;
            if (CheckAvailability(*item, *definition)) return true;
        }
    }
    return false;
}

Ref<AdvanceStoreTimeResult> StoreService::AdvanceTime(const ActionContext& context,
                                                      const Ref<AdvanceStoreTimeRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto items = storeItemDataRepository->GetStoreItemsByDefinitionForUserId(context->Session->UserId);
    // Each part alone and their sum raise the too-long error rather than wrap.
    const TimeSpan shift = TimeSpan::FromDays(request->Days) + TimeSpan::FromHours(request->Hours) +
                           TimeSpan::FromMinutes(request->Minutes) + TimeSpan::FromSeconds(request->Seconds);
    // A negative shift is refused only when there are records to move; with none it has no effect
    // and passes.
    if (shift < TimeSpan::Zero && !items.empty())
        throw ArgumentOutOfRangeException("The store's time can only be moved forward");

    const auto result = Make<AdvanceStoreTimeResult>();
    for (const auto& [definitionId, item] : items) {
        // Time moves forward by moving the last purchase back: after a shift of one day, a
        // purchase made today at 10:00 counts as yesterday's. The comparison keeps the subtraction
        // from going below the minimum date, so an item never bought stays at that date. EndTime
        // and the remaining count are not changed.
        if (item->Availability && item->Availability->LastPurchaseTime >= DateTime::MinValue.AddClamped(shift))
            item->Availability->LastPurchaseTime -= shift;
        // Records that did not change are returned too.
        result->UpdatedStoreItems.push_back(item);
    }
    storeItemDataRepository->Save();
    return result;
}

// Either the definition or the error text is set, never both, so callers test only the text.
std::pair<Ref<IStoreItemDefinition>, std::optional<std::string>> StoreService::FindDefinition(
    int64_t definitionId) const {
    const auto definition = server.Get<IStoreItemDefinitionsRepository>().Get(definitionId);
    if (!definition) return {nullptr, Format("Store item definition {0} not found.", definitionId)};
    return {definition, std::nullopt};
}

Ref<PurchaseInGameResult> StoreService::PurchaseInGame(const ActionContext& context,
                                                       const Ref<PurchaseInGameRequest>& request) {
    const auto [definition, missing] = FindDefinition(request->StoreItemDefinitionId);
    if (missing) return Make<PurchaseInGameResult>(*missing);
    // Without this check, a real-money item with an empty game price would be granted here for
    // nothing.
    if (definition->IsIAP())
        return Make<PurchaseInGameResult>(Format("Store item {0} is IAP item.", request->StoreItemDefinitionId));

    // The record is checked before the payment, so an unavailable item costs the player nothing.
    const auto [item, unavailable] = GetStoreItem(request->StoreItemId, *definition, context->Session->UserId);
    if (unavailable) return Make<PurchaseInGameResult>(*unavailable);

    // The same id goes to the payment and to the reward, which ties the two together as one
    // transaction.
    const Guid transactionId = Guid::NewGuid();
    const TransactionCauseAnalyticData cause{"inGamePurchase", definition->Name};
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, definition->InGamePrice, cause,
                                                                               transactionId);
    // Nothing is granted and the record stays unchanged when the wallet cannot pay.
    if (paid->HasError()) return Make<PurchaseInGameResult>(paid->Error);

    const auto table = GetRewardTable(*item, *definition);
    if (!table)
        return Make<PurchaseInGameResult>(
            Format("No reward table found for in game store item{0}", item->DefinitionId));
    const auto reward = server.Get<IRewardDistributor>().Distribute(context, table, cause, transactionId);
    // Comes before the notifiers and the answer, so both carry the count and time after this
    // purchase.
    if (definition->IsPersistent()) UpdateAvailability(*definition, *item);
    Notify(context, *definition, *item, reward, false);

    const auto event = Make<PurchaseInGameItemAnalyticsEvent>();
    event->ItemDefinitionId = definition->Id;
    event->Name = definition->Name;
    SendEvent(event);

    const auto result = Make<PurchaseInGameResult>();
    result->Reward = reward;
    // The client puts this record into its model, which is how the item shows as claimed without
    // another load.
    result->StoreItemUpdate = item;
    return result;
}

Ref<PurchaseInAppResult> StoreService::PurchaseInApp(const ActionContext& context,
                                                     const Ref<PurchaseInAppRequest>& request) {
    // This server takes no payment: it grants a real-money item only where a developer's setting sells them at no
    // price, as the client's payment service then does.
    if (!server.FreePurchasesEnabled) return Make<PurchaseInAppResult>(std::string(PURCHASES_DISABLED));
    const auto [definition, missing] = FindDefinition(request->StoreItemDefinitionId);
    if (missing) return Make<PurchaseInAppResult>(*missing);
    // Keeps items sold for game currency out of this path, which would grant them without taking
    // their price.
    if (!definition->IsIAP())
        return Make<PurchaseInAppResult>(Format("Store item {0} isn't IAP item.", request->StoreItemDefinitionId));

    const auto [item, unavailable] = GetStoreItem(request->StoreItemId, *definition, context->Session->UserId);
    if (unavailable) return Make<PurchaseInAppResult>(*unavailable);

    const auto table = GetRewardTable(*item, *definition);
    if (!table)
        return Make<PurchaseInAppResult>(Format("No reward table found for in app store item {0}", item->DefinitionId));
    // No currency is taken here, so there is no transaction id to share with a payment.
    const auto reward =
        server.Get<IRewardDistributor>().Distribute(context, table, {"inAppPurchase", definition->Name});
    if (definition->IsPersistent()) UpdateAvailability(*definition, *item);
    Notify(context, *definition, *item, reward, true);

    const auto event = Make<PurchaseInAppItemAnalyticsEvent>();
    event->ProductId = definition->InAppPurchaseDefinition->ProductId;
    SendEvent(event);

    const auto result = Make<PurchaseInAppResult>();
    result->Reward = reward;
    result->StoreItemUpdate = item;
    return result;
}

bool StoreService::CheckAvailability(const IStoreItem& item, const IStoreItemDefinition& definition) const {
    if (!definition.IsPersistent()) return true;
    // A persistent item's record should carry an availability; one without it cannot be judged and
    // is refused.
    if (!item.Availability) return false;
    const StoreItemAvailability& availability = *item.Availability;
    if (availability.RemainingCount > 0) return true;
    const AvailabilityDefinition& rule = *definition.AvailabilityDefinition;
    const DateTime now = Now();
    // Reached only with nothing remaining: either the count is spent or the rule never gave one,
    // and the time rule decides.
    switch (rule.TimeLimitMode) {
        case TimeLimitMode::Limited:
            // A count that was given and is spent stays spent: the item is claimed for the rest of its offer.
            if (rule.LimitedCount > 0) return false;
            // TimeMinutes 0 means an offer without an end. Otherwise the item can be bought until
            // EndTime, but no longer at that moment.
            return rule.TimeMinutes == 0 || availability.EndTime > now;
        // With TimeMinutes 60 and a last purchase at 10:00, the item is refused at 10:59 and
        // available at 11:00.
        case TimeLimitMode::Repeatable: return WindowPassed(availability.LastPurchaseTime, rule.TimeMinutes, now);
        // A new calendar date is enough, however few hours have passed.
        case TimeLimitMode::Daily: return availability.LastPurchaseTime.Date() != now.Date();
        default: return true;
    }
}

void StoreService::UpdateAvailability(const IStoreItemDefinition& definition, IStoreItem& item) {
    if (!definition.IsPersistent() || !item.Availability) return;
    StoreItemAvailability& availability = *item.Availability;
    const AvailabilityDefinition& rule = *definition.AvailabilityDefinition;
    const DateTime now = Now();
    // Must be worked out before LastPurchaseTime is overwritten below, since both the refill and
    // the new window start depend on the old time.
    const bool windowPassed = WindowPassed(availability.LastPurchaseTime, rule.TimeMinutes, now);
    if (rule.LimitedCount > 0) {
        const bool refill =
            (rule.TimeLimitMode == TimeLimitMode::Repeatable && windowPassed) ||
            (rule.TimeLimitMode == TimeLimitMode::Daily && availability.LastPurchaseTime.Date() != now.Date());
        // The refill comes before the purchase is counted: a daily item with LimitedCount 3, used
        // up yesterday, goes from 0 to 3 and then to 2. It is done only here, so until the next
        // purchase the stored count still shows 0.
        if (refill) availability.RemainingCount = rule.LimitedCount;
    }
    // An item without a count stays at 0 and does not turn negative.
    if (availability.RemainingCount > 0) availability.RemainingCount -= 1;
    // A repeatable window starts at its first purchase and is not extended by later ones: with 60
    // minutes and purchases at 10:00 and 10:20, the time stays 10:00 and the count refills from
    // 11:00. In the other modes each purchase sets the time.
    if (rule.TimeLimitMode != TimeLimitMode::Repeatable || windowPassed) availability.LastPurchaseTime = now;
    storeItemDataRepository->Save();
}

std::pair<Ref<IStoreItem>, std::optional<std::string>> StoreService::GetStoreItem(
    int64_t storeItemId, const IStoreItemDefinition& definition, int64_t userId) {
    // The id from the request is ignored here; such an item has no stored record and no limit to
    // check.
    if (!definition.IsPersistent()) return {storeItemFactory->Create(definition, userId), std::nullopt};

    Ref<IStoreItem> item = storeItemDataRepository->Get(storeItemId);
    std::optional<std::string> error;
    // The id comes from the client, so the record must also belong to this player and to the
    // requested definition; otherwise a purchase could use up another player's record. The three
    // cases share one error text.
    if (!item || item->UserId != userId || item->DefinitionId != definition.Id) {
        item = nullptr;
        error = Format("Persistent store item {0} with definition {1} not found.", storeItemId, definition.Id);
    } else if (!CheckAvailability(*item, definition)) {
        // The record is still returned beside this error, so callers must test the error and not
        // the record.
        error = Format("Persistent store item {0} with definition {1} not available.", storeItemId, definition.Id);
    }
    if (error) StoreLogger().Error(*error);
    return {item, error};
}

Ref<RewardTable> StoreService::GetRewardTable(const IStoreItem& item, const IStoreItemDefinition& definition) const {
    // A stored roll counts only while the definition still asks for persistent rewards; without
    // that it is ignored and a new one is rolled.
    const bool kept = definition.AvailabilityDefinition && definition.AvailabilityDefinition->PersistentRewards;
    // The distributor scales a table in place; the kept roll must stay as it was rolled.
    if (kept && item.RewardTable) return Clone(item.RewardTable);
    return server.Get<IRewardGenerator>().GenerateReward(definition.RewardTable.DefinitionId);
}

// Runs after the reward has been given, so a notifier that throws is logged and the next one still
// runs; the purchase itself stands. Only cancellation ends the loop early.
void StoreService::Notify(const ActionContext& context, const IStoreItemDefinition& definition, const IStoreItem& item,
                          const Ref<Reward>& reward, bool inApp) const {
    for (const auto& notifier : purchaseNotifiers) {
        try {
            if (inApp)
                notifier->OnInAppPurchase(context, definition, item, reward);
            else
                notifier->OnInGamePurchase(context, definition, item, reward);
        } catch (...) {
            if (IsCancellation(std::current_exception())) throw;
            StoreLogger().Error(std::current_exception(), "InApp purchase notifier error in '{PurchaseNotifierName}'",
                                TypeOf(*notifier).Name());
        }
    }
}

void StoreService::SendEvent(Ref<AAnalyticsEvent> event) const {
    // Analytics is optional: on a server without that service the event is dropped and the
    // purchase goes on.
    if (auto* analytics = server.Find<IAnalyticsService>()) analytics->SendEvent(std::move(event));
}

}  // namespace Tarnwick
