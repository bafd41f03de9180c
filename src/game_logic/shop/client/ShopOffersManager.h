// The game's one source of answers about the shop's content: which store layouts make up the main shop's four tabs
// (packs, equipment, value, recharge) and the shop popup, where a category of a name is, which item elements are
// active, which deserve a notification dot, the state of the collection offers, and the filter in force. A manager
// component of the boot scene; its layout ids and key currencies are set there.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "data/version_contents/Selection.h"
#include "framework/core/IManager.h"
#include "game_logic/shop/client/CollectionOfferState.h"
#include "game_logic/shop/client/ShopFilters.h"
#include "platform/scene/Behaviour.h"

namespace Tarnwick {

class IStoreApi;
class IRequirementCheckerClient;
class IAdActivityApi;

enum class StoreType { Main, Popup };
ENUM_NAMES(StoreType, Main, Popup);

using LayoutIds = std::vector<int64_t>;

class IShopOffersManager : public virtual Object {
public:
    virtual int64_t PopupStoreLayoutDefinitionId() const = 0;
    virtual int64_t PacksStoreLayoutDefinitionId() const = 0;
    virtual int64_t EquipmentStoreLayoutDefinitionId() const = 0;
    virtual int64_t ValueStoreLayoutDefinitionId() const = 0;
    virtual int64_t RechargeStoreLayoutDefinitionId() const = 0;
    /// None until the first load.
    virtual Ref<IShopFilter> ShopFilter() const = 0;

    /// Drops the collection states and chooses the filter from the game settings.
    virtual Task<> Load() = 0;
    /// Packs, equipment, value and recharge.
    virtual LayoutIds GetMainStoreLayoutIds() const = 0;
    virtual LayoutIds GetPopupStoreLayoutIds() const = 0;
    virtual LayoutIds GetStoreLayoutIds(StoreType storeType) const = 0;
    virtual bool TryFindCategoryInShop(const std::string& categoryName, Ref<ShopLayoutCategory>& category) const = 0;
    virtual std::vector<Ref<ShopLayoutCategory>> GetCategoriesInShop() const = 0;
    virtual std::vector<Ref<ShopLayoutCategory>> GetAllCategories(const LayoutIds& storeLayoutDefinitionIds) const = 0;
    /// The models of the category's store; none, logged, when its store does not resolve.
    virtual std::optional<std::vector<Ref<IStoreItemModel>>> LoadStoreContent(
        const ShopLayoutCategory& layoutCategory) = 0;
    /// The first category of that name among the layouts.
    virtual bool TryGetCategory(const LayoutIds& storeLayoutDefinitionIds, const std::string& categoryName,
                                Ref<ShopLayoutCategory>& category) const = 0;
    /// The offer road's state, kept for the block until the next load; none without one.
    virtual Ref<SequentialRoadData> GetSequentialRoadData(const std::string& categoryName,
                                                          const LayoutIds& storeLayoutDefinitionIds) = 0;
    virtual Ref<UpsellOfferData> GetUpsellOfferData(const std::string& categoryName,
                                                    const LayoutIds& storeLayoutDefinitionIds) = 0;
    virtual Ref<LimitedPurchaseTimeData> GetLimitedPurchaseTimeData(const std::string& categoryName,
                                                                    const LayoutIds& storeLayoutDefinitionIds) = 0;
    /// The elements on offer now, category after category; the filter is not applied.
    virtual std::vector<Ref<StoreItemElement>> GetActiveElements(const IStoreLayoutDefinition& layout) = 0;
    virtual std::vector<Ref<StoreItemElement>> GetActiveElements(const ShopLayoutCategory& category) = 0;
    /// Searched in the main layouts, then the popup's.
    virtual bool TryGetLayoutCategory(const std::string& categoryName, Ref<IStoreLayoutDefinition>& layout,
                                      Ref<ShopLayoutCategory>& category) const = 0;
    /// A free item, one that the player can pay with a key, or an advertisement that can be watched.
    virtual bool IsNotificationActive(const StoreItemElement& elementInfo) = 0;
    /// The category exists and the filter shows its first block.
    virtual bool IsCategoryAvailable(const std::string& categoryName) = 0;

    /// True when the category exists; `block` is its first element when that is a TBlock, else none.
    template <class TBlock>
    bool TryGetCategory(const LayoutIds& ids, const std::string& categoryName, Ref<ShopLayoutCategory>& category,
                        Ref<TBlock>& block) const {
        block = nullptr;
        if (!TryGetCategory(ids, categoryName, category)) return false;
        if (!category->Elements.empty()) block = As<TBlock>(category->Elements.front());
        return true;
    }
    /// In the main layouts and the popup's.
    template <class TBlock>
    bool TryGetCategory(const std::string& categoryName, Ref<ShopLayoutCategory>& category, Ref<TBlock>& block) const {
        LayoutIds ids = GetMainStoreLayoutIds();
        for (const int64_t id : GetPopupStoreLayoutIds()) ids.push_back(id);
        return TryGetCategory(ids, categoryName, category, block);
    }
    /// In the main layouts only.
    template <class TBlock>
    bool TryGetStoreCategory(const std::string& categoryName, Ref<ShopLayoutCategory>& category,
                             Ref<TBlock>& block) const {
        return TryGetCategory(GetMainStoreLayoutIds(), categoryName, category, block);
    }
};

class ShopOffersManager final : public Behaviour, public IShopOffersManager, public IManager {
public:
    static void Describe(TypeBuilder<ShopOffersManager> type);

    /// Offers itself as IShopOffersManager.
    Task<> Initialize() override;

    int64_t PopupStoreLayoutDefinitionId() const override { return popupStoreLayoutDefinitionId; }
    int64_t PacksStoreLayoutDefinitionId() const override { return packsStoreLayoutDefinitionId; }
    int64_t EquipmentStoreLayoutDefinitionId() const override { return equipmentStoreLayoutDefinitionId; }
    int64_t ValueStoreLayoutDefinitionId() const override { return valueStoreLayoutDefinitionId; }
    int64_t RechargeStoreLayoutDefinitionId() const override { return rechargeStoreLayoutDefinitionId; }
    Ref<IShopFilter> ShopFilter() const override { return shopFilter; }

    Task<> Load() override;
    LayoutIds GetMainStoreLayoutIds() const override;
    LayoutIds GetPopupStoreLayoutIds() const override { return {PopupStoreLayoutDefinitionId()}; }
    LayoutIds GetStoreLayoutIds(StoreType storeType) const override;
    bool TryFindCategoryInShop(const std::string& categoryName, Ref<ShopLayoutCategory>& category) const override;
    std::vector<Ref<ShopLayoutCategory>> GetCategoriesInShop() const override;
    std::vector<Ref<ShopLayoutCategory>> GetAllCategories(const LayoutIds& storeLayoutDefinitionIds) const override;
    std::optional<std::vector<Ref<IStoreItemModel>>> LoadStoreContent(const ShopLayoutCategory& category) override;
    bool TryGetCategory(const LayoutIds& storeLayoutDefinitionIds, const std::string& categoryName,
                        Ref<ShopLayoutCategory>& category) const override;
    using IShopOffersManager::TryGetCategory;
    Ref<SequentialRoadData> GetSequentialRoadData(const std::string& categoryName, const LayoutIds& ids) override;
    Ref<UpsellOfferData> GetUpsellOfferData(const std::string& categoryName, const LayoutIds& ids) override;
    Ref<LimitedPurchaseTimeData> GetLimitedPurchaseTimeData(const std::string& categoryName,
                                                            const LayoutIds& ids) override;
    std::vector<Ref<StoreItemElement>> GetActiveElements(const IStoreLayoutDefinition& layout) override;
    std::vector<Ref<StoreItemElement>> GetActiveElements(const ShopLayoutCategory& category) override;
    bool TryGetLayoutCategory(const std::string& categoryName, Ref<IStoreLayoutDefinition>& layout,
                              Ref<ShopLayoutCategory>& category) const override;
    bool IsNotificationActive(const StoreItemElement& elementInfo) override;
    bool IsCategoryAvailable(const std::string& categoryName) override;

    // The scene data, also for tests.
    SelectionField packsStoreLayoutDefinitionId;
    SelectionField equipmentStoreLayoutDefinitionId;
    SelectionField valueStoreLayoutDefinitionId;
    SelectionField rechargeStoreLayoutDefinitionId;
    SelectionField popupStoreLayoutDefinitionId;
    SelectionField silverKeyId;
    SelectionField goldKeyId;

private:
    std::vector<Ref<IStoreLayoutDefinition>> ResolveLayouts(const LayoutIds& ids) const;
    void AppendActiveElements(const IShopLayoutElement& block, std::vector<Ref<StoreItemElement>>& elements);
    Ref<IStoreItemModel> ModelOf(const StoreItemElement& element);
    template <class Element>
    std::vector<std::pair<Ref<Element>, Ref<IStoreItemModel>>> Paired(const std::vector<Ref<Element>>& elements);
    static std::string Joined(const LayoutIds& ids);
    IStoreApi& Store();

    Ref<IStoreApi> storeApi;
    Ref<IRequirementCheckerClient> requirementChecker;
    Ref<IShopFilter> shopFilter;
    std::unordered_map<const SequentialRoadCollectionBlock*, Ref<SequentialRoadData>> sequentialRoadModels;
    std::unordered_map<const LimitedPurchaseTimeItemBlock*, Ref<LimitedPurchaseTimeData>> limitedPurchaseTimeModels;
    std::unordered_map<const UpsellCollectionBlock*, Ref<UpsellOfferData>> upsellOfferModels;
};

}  // namespace Tarnwick
