#include "game_logic/shop/shared/ShopChecks.h"

#include <algorithm>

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
    for (const auto& layout : RowsOf<StoreLayoutDefinition>(rows)) {
        for (const auto& category : layout->Categories) {
            if (!category) continue;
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
