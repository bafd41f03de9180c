/*
 * Decides what stays visible when payments are disabled, by looking up item definitions and
 * testing whether they cost real money. Layouts ask their blocks, blocks ask their items, and the
 * first visible block settles a layout. Answers for blocks and extended elements pass through read
 * and write helpers around two maps keyed by address, so an element must stay alive and unchanged
 * while the filter is in use.
 */
#include "game_logic/shop/client/ShopFilters.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"

namespace Tarnwick {

ShopNoPaymentsFilter::ShopNoPaymentsFilter()
    : versionContent(CommonLocator::Get<IVersionContent>()), currencyApi(CommonLocator::TryGet<ICurrencyApi>()) {}

bool ShopNoPaymentsFilter::CanShowItem(const IStoreItemDefinition& definition) {
    return !definition.IsIAP();
}

bool ShopNoPaymentsFilter::IsNotRealMoney(int64_t storeItemDefinitionId) const {
    const auto definition = versionContent->Find<StoreItemDefinition>(storeItemDefinitionId);
    return !definition || !definition->IsIAP();
}

bool ShopNoPaymentsFilter::CanShowElement(const StoreItemElement& element) {
    return IsNotRealMoney(element.ItemDefinition.DefinitionId);
}

bool ShopNoPaymentsFilter::CanShowElement(const ExtendedStoreItemElement& element) {
    // An unset optional means the element was not asked about before. A kept false is an answer
    // too, so the optional is tested and not its value.
    if (const auto cached = ReadElementCache(element)) return *cached;
    // An element without ids stays visible; the first real-money id makes the answer false and
    // spares the lookups after it.
    bool answer = true;
    for (const int64_t id : element.GetStoreItemIds()) answer = answer && IsNotRealMoney(id);
    return WriteElementCache(element, answer);
}

bool ShopNoPaymentsFilter::CanShowLayoutElement(const IShopLayoutElement& element) {
    if (const auto* drops = dynamic_cast<const LargeLimitedDailyDropBlock*>(&element)) {
        const auto tokens =
            currencyApi ? currencyApi->GetCurrencyByDefinitionId(drops->TokenCurrency.DefinitionId) : nullptr;
        // No wallet, no such currency in it or a zero amount all leave the decision to the unlock
        // item alone.
        if (!tokens || tokens->Amount == 0) return drops->UnlockItem && CanShowElement(*drops->UnlockItem);
        if (!drops->DailyItem || !CanShowElement(*drops->DailyItem)) return false;
        for (const auto& drop : drops->DailyDrops) {
            const auto definition = versionContent->Find<StoreItemDefinition>(drop.DefinitionId);
            // A drop whose definition is missing hides the block, which is stricter than
            // IsNotRealMoney, where an unknown id passes.
            if (!definition || definition->IsIAP()) return false;
        }
        return true;
    }
    if (const auto cached = ReadLayoutCache(element)) return *cached;
    // One showable item is enough, and an unknown id does not count: a real-money id beside an
    // unknown one hides the block, and so does having no ids.
    bool answer = false;
    for (const int64_t id : element.GetStoreItemIds()) {
        const auto definition = versionContent->Find<StoreItemDefinition>(id);
        if (definition && CanShowItem(*definition)) {
            answer = true;
            break;
        }
    }
    return WriteLayoutCache(element, answer);
}

bool ShopNoPaymentsFilter::CanShowLayout(const IStoreLayoutDefinition& layout) {
    for (const auto& category : layout.Categories) {
        if (!category) continue;
        for (const auto& element : category->Elements) {
            if (element && CanShowLayoutElement(*element)) return true;
        }
    }
    return false;
}

std::optional<bool> ShopNoPaymentsFilter::ReadLayoutCache(const IShopLayoutElement& element) const {
    const auto found = canShowElementLayoutCache.find(&element);
    if (found == canShowElementLayoutCache.end()) return std::nullopt;
    return found->second;
}

std::optional<bool> ShopNoPaymentsFilter::ReadElementCache(const ExtendedStoreItemElement& element) const {
    const auto found = canShowExtendedElementCache.find(&element);
    if (found == canShowExtendedElementCache.end()) return std::nullopt;
    return found->second;
}

bool ShopNoPaymentsFilter::WriteLayoutCache(const IShopLayoutElement& element, bool answer) {
    canShowElementLayoutCache[&element] = answer;
    return answer;
}

bool ShopNoPaymentsFilter::WriteElementCache(const ExtendedStoreItemElement& element, bool answer) {
    canShowExtendedElementCache[&element] = answer;
    return answer;
}

}  // namespace Tarnwick
