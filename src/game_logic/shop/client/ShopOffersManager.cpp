/*
 * Resolves the shop's layouts, categories and blocks from the version content and builds the state
 * objects behind the road, upsell and starter-pack blocks. Load has to run before their getters:
 * it picks the filter and empties three maps keyed by block address, from which a getter hands out
 * one shared state per block. GetActiveElements walks from layout to category to block and gathers
 * the elements on offer, with a kept state where there is one and a temporary one otherwise.
 * IsNotificationActive and IsCategoryAvailable answer for a single item or category.
 */
#include "game_logic/shop/client/ShopOffersManager.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/store/client/StoreApi.h"
#include "runtime/Format.h"
#include "runtime/Settings.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ShopOffersManager::Describe(TypeBuilder<ShopOffersManager> type) {
    const auto layout = SelectionTypeAttribute<StoreLayoutDefinition>();
    const auto currency = SelectionTypeAttribute<CurrencyDefinition>();
    type.Base<Behaviour>().Fields(
        FIELD(packsStoreLayoutDefinitionId).With(layout), FIELD(equipmentStoreLayoutDefinitionId).With(layout),
        FIELD(valueStoreLayoutDefinitionId).With(layout), FIELD(rechargeStoreLayoutDefinitionId).With(layout),
        FIELD(popupStoreLayoutDefinitionId).With(layout), FIELD(silverKeyId).With(currency),
        FIELD(goldKeyId).With(currency));
}

Task<> ShopOffersManager::Initialize() {
    CommonLocator::Register<IShopOffersManager>(this);
    return CompletedTask();
}

IStoreApi& ShopOffersManager::Store() {
    // Looked up on first use, so the store API need not be registered yet when Initialize runs.
    if (!storeApi) storeApi = CommonLocator::Get<IStoreApi>();
    return *storeApi;
}

Task<> ShopOffersManager::Load() {
    // The keys are raw block addresses and the states hold item models, so the entries must not
    // outlive the content they were made from. A caller that still holds a state from before this
    // call keeps the old one.
    sequentialRoadModels.clear();
    limitedPurchaseTimeModels.clear();
    upsellOfferModels.clear();
    const auto settings = CommonLocator::Get<IVersionContent>()->GetFirst<GameSettingsDefinition>();
    // A developer may try the real-money offers, at no price, on a game that takes no payments.
    if (settings->DisablePayments && !Settings::FreePurchasesEnabled())
        shopFilter = Make<ShopNoPaymentsFilter>();
    else
        shopFilter = Make<ShopNoFilter>();
    return CompletedTask();
}

LayoutIds ShopOffersManager::GetMainStoreLayoutIds() const {
    return {PacksStoreLayoutDefinitionId(), EquipmentStoreLayoutDefinitionId(), ValueStoreLayoutDefinitionId(),
            RechargeStoreLayoutDefinitionId()};
}

LayoutIds ShopOffersManager::GetStoreLayoutIds(StoreType storeType) const {
    switch (storeType) {
        case StoreType::Main: return GetMainStoreLayoutIds();
        case StoreType::Popup: return GetPopupStoreLayoutIds();
        default: return {};
    }
}

std::vector<Ref<IStoreLayoutDefinition>> ShopOffersManager::ResolveLayouts(const LayoutIds& ids) const {
    const auto content = CommonLocator::Get<IVersionContent>();
    std::vector<Ref<IStoreLayoutDefinition>> layouts;
    for (const int64_t id : ids) {
        // An unknown id is passed over, so the result can be shorter than the ids and positions
        // need not match.
        if (auto layout = content->Find<StoreLayoutDefinition>(id)) layouts.push_back(std::move(layout));
    }
    return layouts;
}

std::vector<Ref<ShopLayoutCategory>> ShopOffersManager::GetAllCategories(const LayoutIds& ids) const {
    std::vector<Ref<ShopLayoutCategory>> categories;
    for (const auto& layout : ResolveLayouts(ids)) {
        for (const auto& category : layout->Categories) {
            if (category) categories.push_back(category);
        }
    }
    return categories;
}

std::vector<Ref<ShopLayoutCategory>> ShopOffersManager::GetCategoriesInShop() const {
    return GetAllCategories(GetMainStoreLayoutIds());
}

bool ShopOffersManager::TryGetCategory(const LayoutIds& ids, const std::string& categoryName,
                                       Ref<ShopLayoutCategory>& category) const {
    // Cleared first, so that a failed search leaves null and not the caller's earlier value. The
    // order of the ids matters: a name used in two layouts gives the category of the earlier id.
    category = nullptr;
    const auto content = CommonLocator::Get<IVersionContent>();
    // Layout by layout, so that the search stops at the first match.
    for (const int64_t id : ids) {
        const auto layout = content->Find<StoreLayoutDefinition>(id);
        if (!layout) continue;
        for (const auto& candidate : layout->Categories) {
            if (candidate && candidate->CategoryName == categoryName) {
                category = candidate;
                return true;
            }
        }
    }
    return false;
}

bool ShopOffersManager::TryFindCategoryInShop(const std::string& categoryName,
                                              Ref<ShopLayoutCategory>& category) const {
    return TryGetCategory(GetMainStoreLayoutIds(), categoryName, category);
}

bool ShopOffersManager::TryGetLayoutCategory(const std::string& categoryName, Ref<IStoreLayoutDefinition>& layout,
                                             Ref<ShopLayoutCategory>& category) const {
    layout = nullptr;
    category = nullptr;
    LayoutIds ids = GetMainStoreLayoutIds();
    // The popup layout goes last, so a category name used in both places gives the main shop's
    // one.
    ids.push_back(PopupStoreLayoutDefinitionId());
    for (const auto& candidate : ResolveLayouts(ids)) {
        for (const auto& found : candidate->Categories) {
            if (found && found->CategoryName == categoryName) {
                layout = candidate;
                category = found;
                return true;
            }
        }
    }
    return false;
}

// An unset optional means that the category has no valid store definition, which is not the same
// as a store without items; callers test the optional and not the size of the list.
std::optional<std::vector<Ref<IStoreItemModel>>> ShopOffersManager::LoadStoreContent(
    const ShopLayoutCategory& category) {
    const auto store = CommonLocator::Get<IVersionContent>()->Find<StoreDefinition>(category.Store);
    if (!store) {
        Log::Error("Layout category with name " + category.CategoryName + " doesn't have valid store", {}, {},
                   LogSite{"LoadStoreContent", "ShopOffersManager"});
        return std::nullopt;
    }
    return Store().GetStoreContent(store->StoreKey);
}

std::string ShopOffersManager::Joined(const LayoutIds& ids) {
    std::string text;
    for (const int64_t id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

Ref<IStoreItemModel> ShopOffersManager::ModelOf(const StoreItemElement& element) {
    return Store().GetStoreItemModel(element.ItemDefinition.DefinitionId);
}

template <class Element>
std::vector<std::pair<Ref<Element>, Ref<IStoreItemModel>>> ShopOffersManager::Paired(
    const std::vector<Ref<Element>>& elements) {
    std::vector<std::pair<Ref<Element>, Ref<IStoreItemModel>>> pairs;
    for (const auto& element : elements) {
        // A null element is dropped, but an element whose model is null stays in the list, paired
        // with null.
        if (element) pairs.emplace_back(element, ModelOf(*element));
    }
    return pairs;
}

Ref<SequentialRoadData> ShopOffersManager::GetSequentialRoadData(const std::string& categoryName,
                                                                 const LayoutIds& ids) {
    Ref<ShopLayoutCategory> category;
    Ref<SequentialRoadCollectionBlock> block;
    if (!TryGetCategory(ids, categoryName, category, block)) {
        Log::Error(
            "Category not found for category name " + categoryName + " in layout definitions with id " + Joined(ids),
            {}, {}, LogSite{"GetSequentialRoadData", "ShopOffersManager"});
        return nullptr;
    }
    // A category that was found but gave no road block returns null without a log entry, unlike a
    // missing category.
    if (!block) return nullptr;
    // The key is the block and not the name, so callers that reach the same block by different ids
    // share one state.
    if (const auto found = sequentialRoadModels.find(block.operator->()); found != sequentialRoadModels.end())
        return found->second;
    // Only the presence of a store counts here and its content is dropped. The queue follows the
    // order of the block's own elements, which decides which offer is current.
    if (!LoadStoreContent(*category)) return nullptr;
    ElementModelPairs queue;
    for (const auto& element : block->StoreItems) {
        // Filtering comes before the road is built, because a hidden offer left in the queue could
        // become the current one and keep those behind it locked. Before Load there is no filter,
        // so nothing passes, and the empty road is kept until Load clears the map.
        if (element && shopFilter && shopFilter->CanShowElement(*element))
            queue.emplace_back(element, ModelOf(*element));
    }
    const auto road = Make<SequentialRoadData>(std::move(queue), *block);
    sequentialRoadModels[block.operator->()] = road;
    return road;
}

Ref<UpsellOfferData> ShopOffersManager::GetUpsellOfferData(const std::string& categoryName, const LayoutIds& ids) {
    Ref<ShopLayoutCategory> category;
    Ref<UpsellCollectionBlock> block;
    if (!TryGetCategory(ids, categoryName, category, block)) {
        Log::Error(
            "Category not found for category name " + categoryName + " in layout definitions with id " + Joined(ids),
            {}, {}, LogSite{"GetUpsellOfferData", "ShopOffersManager"});
        return nullptr;
    }
    if (!block) return nullptr;
    if (const auto found = upsellOfferModels.find(block.operator->()); found != upsellOfferModels.end())
        return found->second;
    const auto content = LoadStoreContent(*category);
    if (!content) {
        Log::Error("Store not defined for category " + categoryName + " in layout definitions with id " + Joined(ids),
                   {}, {}, LogSite{"GetUpsellOfferData", "ShopOffersManager"});
        return nullptr;
    }
    std::vector<Ref<IStoreItemModel>> items;
    // The items come from the content of the category's store and not from the block's elements as
    // in the road, so a purchase of any of them that passes the filter takes the pick.
    for (const auto& model : *content) {
        if (shopFilter && shopFilter->CanShowItem(*model->Definition())) items.push_back(model);
    }
    const auto upsell = Make<UpsellOfferData>(std::move(items), *block);
    upsellOfferModels[block.operator->()] = upsell;
    return upsell;
}

Ref<LimitedPurchaseTimeData> ShopOffersManager::GetLimitedPurchaseTimeData(const std::string& categoryName,
                                                                           const LayoutIds& ids) {
    Ref<ShopLayoutCategory> category;
    Ref<LimitedPurchaseTimeItemBlock> block;
    if (!TryGetCategory(ids, categoryName, category, block)) {
        Log::Error(
            "Category not found for category name " + categoryName + " in layout definitions with id " + Joined(ids),
            {}, {}, LogSite{"GetLimitedPurchaseTimeData", "ShopOffersManager"});
        return nullptr;
    }
    if (!block) return nullptr;
    if (const auto found = limitedPurchaseTimeModels.find(block.operator->()); found != limitedPurchaseTimeModels.end())
        return found->second;
    if (!LoadStoreContent(*category)) {
        Log::Error("Store not defined for category " + categoryName + " in layout definitions with id " + Joined(ids),
                   {}, {}, LogSite{"GetLimitedPurchaseTimeData", "ShopOffersManager"});
        return nullptr;
    }
    std::vector<Ref<IStoreItemModel>> items;
    for (const auto& element : block->StoreItems) {
        const auto model = element ? ModelOf(*element) : nullptr;
        // An item without a model is left out, since the filter needs its definition. If no item
        // is left, the pack counts as claimed and is therefore not claimable.
        if (model && shopFilter && shopFilter->CanShowItem(*model->Definition())) items.push_back(model);
    }
    // The timer item is looked up on its own and does not pass the filter, because it starts the
    // claim window and is not counted among the offers.
    const auto reference = Store().GetStoreItemModel(block->TimerItemReference.DefinitionId);
    const auto pack = Make<LimitedPurchaseTimeData>(std::move(items), reference, block->ClaimableDurationHours);
    limitedPurchaseTimeModels[block.operator->()] = pack;
    return pack;
}

std::vector<Ref<StoreItemElement>> ShopOffersManager::GetActiveElements(const IStoreLayoutDefinition& layout) {
    std::vector<Ref<StoreItemElement>> elements;
    for (const auto& category : layout.Categories) {
        if (!category) continue;
        for (auto& element : GetActiveElements(*category)) elements.push_back(std::move(element));
    }
    return elements;
}

std::vector<Ref<StoreItemElement>> ShopOffersManager::GetActiveElements(const ShopLayoutCategory& category) {
    std::vector<Ref<StoreItemElement>> elements;
    // A requirement that is not met empties the whole category before its blocks are looked at.
    // The checker is fetched only once a category has a requirement.
    if (category.DisplayRequirement) {
        if (!requirementChecker) requirementChecker = CommonLocator::Get<IRequirementCheckerClient>();
        if (!requirementChecker->Evaluate(category.DisplayRequirement)) return elements;
    }
    for (const auto& block : category.Elements) {
        if (block) AppendActiveElements(*block, elements);
    }
    return elements;
}

// The first test that fits ends the chain, so a block kind derived from another has to be tested
// before its base. A timer block in a mode other than Reference fails its test and goes on to the
// later ones.
void ShopOffersManager::AppendActiveElements(const IShopLayoutElement& block,
                                             std::vector<Ref<StoreItemElement>>& elements) {
    const auto add = [&](const Ref<StoreItemElement>& element) {
        if (element) elements.push_back(element);
    };
    const auto addAll = [&](const auto& list) {
        for (const auto& element : list) add(element);
    };
    if (const auto* huge = dynamic_cast<const HugeItemBlock*>(&block)) {
        add(huge->Item);
    } else if (const auto* medium = dynamic_cast<const MediumItemBlock*>(&block)) {
        addAll(medium->Items);
    } else if (const auto* extended = dynamic_cast<const MediumItemBlockExtended*>(&block)) {
        for (const auto& item : extended->Items) {
            if (item) add(StoreItemElementExtensions::ToStoreItemElement(*item));
        }
    } else if (const auto* timer = dynamic_cast<const TimerItemBlock*>(&block);
               timer && timer->TimerMode() == ShopTimerMode::Reference) {
        // It only counts down.
    } else if (const auto* pool = dynamic_cast<const LargeTimerDrivenCollectionBlock*>(&block)) {
        addAll(pool->StoreItems);
    } else if (const auto* sequence = dynamic_cast<const LargeSequentialCollectionBlock*>(&block)) {
        // Claims are read straight from the models, so several unclaimed offers can be added at
        // once, where the road below adds one at most.
        for (const auto& element : sequence->StoreItems) {
            const auto model = element ? ModelOf(*element) : nullptr;
            if (model && !model->IsCurrentlyClaimed()) add(element);
        }
    } else if (const auto* drops = dynamic_cast<const LargeLimitedDailyDropBlock*>(&block)) {
        for (const auto& item : {drops->UnlockItem, drops->DailyItem}) {
            if (item) add(StoreItemElementExtensions::ToStoreItemElement(*item));
        }
    } else if (const auto* road = dynamic_cast<const SequentialRoadCollectionBlock*>(&block)) {
        // A road made here stays out of the map: its queue has not passed the filter, and
        // GetSequentialRoadData would hand it out as though it had.
        const auto cached = sequentialRoadModels.find(road);
        const Ref<SequentialRoadData> state = cached != sequentialRoadModels.end()
                                                  ? cached->second
                                                  : Make<SequentialRoadData>(Paired(road->StoreItems), *road);
        // Only the current offer is active: with two claimed offers before two open ones, the
        // third is added and the loop ends. An element without a model cannot match, because
        // IsCurrent refuses null.
        for (const auto& element : road->StoreItems) {
            if (element && state->IsCurrent(ModelOf(*element))) {
                add(element);
                break;
            }
        }
    } else if (const auto* chapters = dynamic_cast<const SequentialChaptersCollectionBlock*>(&block)) {
        // Built anew at each call, so that the cards follow the chapters finished by now. The
        // carousel's position plays no part, and the elements of all its cards are added.
        const ChapterPackData packs(Paired(chapters->StoreItems));
        for (const auto& card : packs.Offers) add(card.ItemElement);
    } else if (const auto* upsell = dynamic_cast<const UpsellCollectionBlock*>(&block)) {
        // Without regular items the block adds nothing, even when it has a buy-all item.
        if (upsell->StoreItems.empty()) return;
        Ref<UpsellOfferData> state;
        if (const auto cached = upsellOfferModels.find(upsell); cached != upsellOfferModels.end()) {
            state = cached->second;
        } else {
            std::vector<Ref<IStoreItemModel>> models;
            for (const auto& element : upsell->StoreItems) models.push_back(element ? ModelOf(*element) : nullptr);
            // The buy-all item counts as well, so buying it alone takes the pick and leaves the
            // whole block out.
            models.push_back(upsell->BuyAllItem ? ModelOf(*upsell->BuyAllItem) : nullptr);
            state = Make<UpsellOfferData>(std::move(models), *upsell);
        }
        if (state->IsAnyClaimed()) return;
        addAll(upsell->StoreItems);
        add(upsell->BuyAllItem);
    } else if (const auto* limited = dynamic_cast<const LimitedPurchaseTimeItemBlock*>(&block)) {
        Ref<LimitedPurchaseTimeData> state;
        if (const auto cached = limitedPurchaseTimeModels.find(limited); cached != limitedPurchaseTimeModels.end()) {
            state = cached->second;
        } else {
            std::vector<Ref<IStoreItemModel>> models;
            for (const auto& element : limited->StoreItems) {
                if (element) models.push_back(ModelOf(*element));
            }
            state = Make<LimitedPurchaseTimeData>(std::move(models),
                                                  Store().GetStoreItemModel(limited->TimerItemReference.DefinitionId),
                                                  limited->ClaimableDurationHours);
        }
        // A pack adds nothing before it starts, after its window or once all its offers are
        // claimed. While it runs, claimed offers are added too: with one of three bought, all
        // three go in.
        if (state->IsClaimable()) addAll(limited->StoreItems);
    } else {
        // A new block kind needs its own branch above; without one it adds no elements, and this
        // entry is the only sign of it.
        Log::Error(Format("Not handled case for {0} of type {1}", TypeOf<StoreItemElement>().FullName(), block.Kind()),
                   {}, {}, LogSite{"GetActiveElements", "ShopOffersManager"});
    }
}

// A missing model or a claimed item gives false before the price is looked at. After that a free
// item, an affordable key price and an available advertisement are tried in this order, and the
// first that holds gives true.
bool ShopOffersManager::IsNotificationActive(const StoreItemElement& element) {
    const int64_t id = element.ItemDefinition.DefinitionId;
    const auto model = Store().GetStoreItemModel(id);
    if (!model) {
        Log::Error(Format("Item model with definition id {0} doesn't exist", id), {}, {},
                   LogSite{"IsNotificationActive", "ShopOffersManager"});
        return false;
    }
    if (model->IsCurrentlyClaimed()) return false;
    if (model->IsFree()) return true;
    const auto& price = model->Definition()->InGamePrice;
    // The wallet is asked only for a single price in one of the two keys. One silver key as the
    // price and one in the wallet give true; the same key beside a second price goes on to the
    // advertisement test.
    if (price.size() == 1 && price[0]) {
        const int64_t currency = price[0]->CurrencyDefinitionId;
        const bool key = currency == silverKeyId.DefinitionId || currency == goldKeyId.DefinitionId;
        const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
        // Having enough is reported as a result without an error. Too few keys or a missing wallet
        // is no refusal yet, since an advertisement may still count.
        if (key && wallet && !wallet->HasEnoughCurrency(price)->HasError()) return true;
    }
    if (element.OptionalAdActivity.IsEmpty()) return false;
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    const auto activity = ads ? ads->GetAdsActivityByDefinition(element.OptionalAdActivity) : nullptr;
    if (!activity) {
        Log::Error(Format("Not found ad activity for element with type {0} for store item with definition id {1}",
                          TypeOf(element).FullName(), id),
                   {}, {}, LogSite{"IsNotificationActive", "ShopOffersManager"});
        return false;
    }
    switch (element.AdBehaviour) {
        // An available advertisement counts for these two behaviours alone; with any other the
        // answer is false even when one is ready.
        case AdBehaviour::AdFirst:
        case AdBehaviour::Both: return ads->IsAdAvailable(activity);
        default: return false;
    }
}

bool ShopOffersManager::IsCategoryAvailable(const std::string& categoryName) {
    Ref<ShopLayoutCategory> category;
    Ref<IShopLayoutElement> block;
    if (!TryGetCategory(categoryName, category, block)) return false;
    // A category without blocks offers nothing to hide.
    if (!block) return true;
    // Before Load there is no filter and the category counts as available, whereas the state
    // getters let no item pass without one.
    return !shopFilter || shopFilter->CanShowLayoutElement(*block);
}

}  // namespace Tarnwick
