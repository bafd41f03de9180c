#include "game_logic/shop/shared/ShopChecks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/assets/Tables.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

template <class TRow>
std::vector<Ref<TRow>> RowsOf(const Quorvel::BakedRows& rows) {
    std::vector<Ref<TRow>> found;
    if (const auto* table = rows.Find(TypeOf<TRow>().Name())) {
        for (const auto& row : *table) {
            if (auto typed = As<TRow>(row)) found.push_back(std::move(typed));
        }
    }
    return found;
}

std::string Place(const VersionContentDefinition& row, const std::string& fault) {
    const std::string& table = TypeOf(row).Name();
    const std::string where = Quorvel::Tables::WhereIs(table, row.Name);
    const std::string what = Format("{0} {1}: {2}", table, row.Name, fault);
    return where == table ? what : where + ": " + what;
}

/// An element as the shop shows it: its item and the percentage on its ribbon, if any.
struct Offered {
    int64_t Item = 0;
    std::optional<int32_t> SaleValue;
    bool Tagged = false;
};

Offered OfferOf(const StoreItemElement& element) {
    return {element.ItemDefinition.DefinitionId, element.OptionalSaleValue, !element.OptionalSaleTag.empty()};
}

Offered OfferOf(const ExtendedStoreItemElement& element) {
    const auto& sale = element.Sale;
    return {element.ItemDefinition.DefinitionId, sale ? sale->SaleValue : std::nullopt, sale && !sale->SaleTag.empty()};
}

template <class TElement>
void AddOffers(std::vector<Offered>& offered, const std::vector<Ref<TElement>>& elements) {
    for (const auto& element : elements) {
        if (element) offered.push_back(OfferOf(*element));
    }
}

/// The elements of a plain item block, which stand side by side, so that a ribbon on one is read against the others;
/// those without a ribbon give the prices of the shop's loose packs.
std::vector<Offered> SideBySide(const AShopLayoutElement& block) {
    std::vector<Offered> offered;
    if (const auto* single = dynamic_cast<const HugeItemBlock*>(&block); single && single->Item)
        offered.push_back(OfferOf(*single->Item));
    if (const auto* plain = dynamic_cast<const MediumItemBlock*>(&block)) AddOffers(offered, plain->Items);
    if (const auto* extended = dynamic_cast<const MediumItemBlockExtended*>(&block))
        AddOffers(offered, extended->Items);
    return offered;
}

/// Every element of a block that can wear a ribbon of its own: those of the plain item blocks, and the offers of the
/// collections (the rotating, sequential, chapter, road and limited offers, the single picks of an upsell, the daily
/// drop's items). An upsell's buy-all stands against its parts instead.
std::vector<Offered> Ribboned(const AShopLayoutElement& block) {
    std::vector<Offered> offered = SideBySide(block);
    if (const auto* rotating = dynamic_cast<const LargeTimerDrivenCollectionBlock*>(&block))
        AddOffers(offered, rotating->StoreItems);
    if (const auto* sequential = dynamic_cast<const LargeSequentialCollectionBlock*>(&block))
        AddOffers(offered, sequential->StoreItems);
    if (const auto* chapters = dynamic_cast<const SequentialChaptersCollectionBlock*>(&block))
        AddOffers(offered, chapters->StoreItems);
    if (const auto* road = dynamic_cast<const SequentialRoadCollectionBlock*>(&block))
        AddOffers(offered, road->StoreItems);
    if (const auto* upsell = dynamic_cast<const UpsellCollectionBlock*>(&block)) AddOffers(offered, upsell->StoreItems);
    if (const auto* limited = dynamic_cast<const LimitedPurchaseTimeItemBlock*>(&block))
        AddOffers(offered, limited->StoreItems);
    if (const auto* daily = dynamic_cast<const LargeLimitedDailyDropBlock*>(&block)) {
        for (const auto& element : {daily->UnlockItem, daily->DailyItem}) {
            if (element) offered.push_back(OfferOf(*element));
        }
    }
    return offered;
}

/// A sale's ribbon says how much less the offer costs than the same bought apart, in whole percent of the price apart,
/// rounded to the nearest (a half up): 270 against 330 apart is 18% off.
int64_t PercentOff(double price, double apart) {
    return std::lround(100.0 * (apart - price) / apart);
}

/// What a sale ribbon stands over, when it can be priced: the parts of a take-a-pick offer that are sold beside it,
/// and a plain pack of the same reward, beside the offer or elsewhere in the shop. Other ribbons have no priced parts
/// and are not read.
class RibbonCheck {
public:
    RibbonCheck(const Quorvel::BakedRows& rows)
        : items(RowsOf<StoreItemDefinition>(rows)), tables(RowsOf<RewardTableDefinition>(rows)) {
        for (const auto& layout : RowsOf<StoreLayoutDefinition>(rows)) {
            for (const auto& category : layout->Categories) {
                for (const auto& element : category ? category->Elements : std::vector<Ref<IShopLayoutElement>>{}) {
                    if (element) std::ranges::copy(SideBySide(*element), std::back_inserter(loose));
                }
            }
        }
    }

    /// The fault of a buy-all whose ribbon disagrees with its parts' prices, if any.
    std::optional<std::string> BuyAll(const UpsellCollectionBlock& block) const {
        if (!block.BuyAllItem || !block.BuyAllItem->OptionalSaleValue) return std::nullopt;
        const auto all = Item(block.BuyAllItem->ItemDefinition.DefinitionId);
        const auto price = all ? PriceOf(*all) : std::nullopt;
        if (!price || block.StoreItems.empty()) return std::nullopt;
        int64_t apart = 0;
        for (const auto& part : block.StoreItems) {
            const auto item = part ? Item(part->ItemDefinition.DefinitionId) : nullptr;
            const auto partPrice = item ? PriceOf(*item) : std::nullopt;
            if (!partPrice || partPrice->Currency != price->Currency) return std::nullopt;
            apart += partPrice->Amount;
        }
        const int64_t off = PercentOff(static_cast<double>(price->Amount), static_cast<double>(apart));
        if (off == *block.BuyAllItem->OptionalSaleValue) return std::nullopt;
        return Format("{0} costs {1} against {2} for its parts apart: that is {3}% off, where its ribbon says {4}%",
                      all->Name, price->Amount, apart, off, *block.BuyAllItem->OptionalSaleValue);
    }

    /// The fault of a pack whose ribbon disagrees with the price of a plain pack of the same reward: the one beside it,
    /// or else the first that the shop sells loose in a plain item block.
    std::optional<std::string> Pack(const Offered& sale, const std::vector<Offered>& beside) const {
        if (!sale.SaleValue) return std::nullopt;
        const auto item = Item(sale.Item);
        const auto price = item ? PriceOf(*item) : std::nullopt;
        const auto reward = item ? FixedReward(*item) : nullptr;
        if (!price || !reward) return std::nullopt;
        for (const auto& [packs, where] : {std::pair{&beside, "beside it"}, std::pair{&loose, "in the shop"}}) {
            for (const Offered& other : *packs) {
                if (other.SaleValue || other.Tagged || other.Item == sale.Item) continue;
                const auto plain = Item(other.Item);
                const auto plainPrice = plain ? PriceOf(*plain) : std::nullopt;
                const auto plainReward = plain ? FixedReward(*plain) : nullptr;
                if (!plainPrice || !plainReward || plainPrice->Currency != price->Currency) continue;
                if (plainReward->Reference.Type != reward->Reference.Type ||
                    plainReward->Reference.DefinitionId() != reward->Reference.DefinitionId())
                    continue;
                const double apart = static_cast<double>(plainPrice->Amount) * reward->Min / plainReward->Min;
                const int64_t off = PercentOff(static_cast<double>(price->Amount), apart);
                if (off == *sale.SaleValue) return std::nullopt;
                return Format(
                    "{0} sells {1} for {2}, and {3} {4} {5} for {6}: that is {7}% off, where its ribbon "
                    "says {8}%",
                    item->Name, reward->Min, price->Amount, plain->Name, where, plainReward->Min, plainPrice->Amount,
                    off, *sale.SaleValue);
            }
        }
        return std::nullopt;
    }

private:
    struct Price {
        int64_t Currency = 0;
        int64_t Amount = 0;
    };

    Ref<StoreItemDefinition> Item(int64_t id) const {
        const auto found = std::ranges::find_if(items, [id](const auto& item) { return item->Id == id; });
        return found == items.end() ? nullptr : *found;
    }

    /// A price in one currency; an item sold for money or for several currencies has none to compare.
    static std::optional<Price> PriceOf(const StoreItemDefinition& item) {
        if (item.IsIAP() || item.InGamePrice.size() != 1 || !item.InGamePrice.front()) return std::nullopt;
        const auto& price = *item.InGamePrice.front();
        if (price.Amount <= 0) return std::nullopt;
        return Price{price.DefinitionId(), price.Amount};
    }

    /// The one row of an item's reward that always pays the same amount, if that is all it pays.
    Ref<RewardRowDefinition> FixedReward(const StoreItemDefinition& item) const {
        const int64_t id = item.RewardTable.DefinitionId;
        const auto table = std::ranges::find_if(tables, [id](const auto& each) { return each->Id == id; });
        if (table == tables.end() || (*table)->IsCumulative || (*table)->RewardRowDefinitions.size() != 1)
            return nullptr;
        const auto& row = (*table)->RewardRowDefinitions.front();
        if (!row || row->Min <= 0 || row->Min != row->Max || row->Probability < 1 || row->IsNestedTable())
            return nullptr;
        return row;
    }

    const std::vector<Ref<StoreItemDefinition>> items;
    const std::vector<Ref<RewardTableDefinition>> tables;
    /// The elements of every plain item block of the shop, in the order of its layouts.
    std::vector<Offered> loose;
};

}  // namespace

std::vector<std::string> CheckShop(const Quorvel::BakedRows& rows) {
    std::vector<std::string> faults;
    const auto items = RowsOf<StoreItemDefinition>(rows);
    const auto nameOf = [&](int64_t id) {
        const auto found = std::ranges::find_if(items, [id](const auto& item) { return item->Id == id; });
        return found == items.end() ? Format("item {0}", id) : (*found)->Name;
    };
    for (const auto& item : items) {
        // The shop shows the sale price as the price, but a purchase takes InGamePrice.
        if (!item->InGameSalePrice.empty()) {
            faults.push_back(Place(*item,
                                   "InGameSalePrice is shown but never charged: leave it empty, and mark the "
                                   "sale with a tag or a percentage"));
        }
    }
    const auto stores = RowsOf<StoreDefinition>(rows);
    const RibbonCheck ribbons(rows);
    for (const auto& layout : RowsOf<StoreLayoutDefinition>(rows)) {
        for (const auto& category : layout->Categories) {
            if (!category) continue;
            for (const auto& element : category->Elements) {
                if (!element) continue;
                std::vector<std::optional<std::string>> found;
                if (const auto* upsell = dynamic_cast<const UpsellCollectionBlock*>(element.Get()))
                    found.push_back(ribbons.BuyAll(*upsell));
                const auto beside = SideBySide(*element);
                for (const Offered& offered : Ribboned(*element)) found.push_back(ribbons.Pack(offered, beside));
                for (const auto& fault : found) {
                    if (fault)
                        faults.push_back(
                            Place(*layout, Format("the category {0}: {1}", category->CategoryName, *fault)));
                }
            }
            const auto store = std::ranges::find_if(
                stores, [&](const auto& each) { return each->Id == category->Store.DefinitionId; });
            if (store == stores.end()) {
                faults.push_back(Place(*layout, Format("the category {0} names no store", category->CategoryName)));
                continue;
            }
            const auto& held = (*store)->OrderedItems;
            for (const auto& element : category->Elements) {
                for (const int64_t id : element ? element->GetStoreItemIds() : StoreItemIds{}) {
                    const bool inStore =
                        std::ranges::any_of(held, [id](const auto& each) { return each.DefinitionId == id; });
                    if (id != 0 && !inStore) {
                        faults.push_back(Place(*layout, Format("the category {0} offers {1}, which its store {2} does "
                                                               "not hold",
                                                               category->CategoryName, nameOf(id), (*store)->Name)));
                    }
                }
            }
        }
    }
    return faults;
}

void RegisterShopChecks() {
    Quorvel::AddBakeCheck([](const Quorvel::BakedRows& rows, const Quorvel::BakeFault& fail) {
        for (const std::string& fault : CheckShop(rows)) fail(fault);
    });
}

}  // namespace Tarnwick
