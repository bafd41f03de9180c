// Turns the blocks of a shop layout into views. The shop screen and the shop popup each own one builder for each
// opening: it hands every block to the populator of its class, keeps what they made, and clears it all before the
// view is built again or closes. The populator base gives the populators the steps they share: a card made and set
// up for an element, its batch, advertisement and alternative items, a mod looked up, a block's timer.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game_logic/shop/client/ShopFilters.h"
#include "platform/scene/Behaviour.h"
#include "screens/shop/ShopStateHandler.h"

namespace Quorvel {
class IAssetManager;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class IShopOffersManager;
class ShopItemWidget;
class ShopLayoutBlock;
class ShopPopupHeader;
class ShopTimer;
class AShopItemWidgetMod;
class ILayoutBlockPopulator;

/// The set-up tasks that the populators start; the caller awaits them after the last block.
struct PopulationJobs final : Object {
    std::vector<Task<>> Tasks;
};

class LayoutBuilder final : public Object {
public:
    struct LayoutPopulationParameters {
        Ref<Tarnwick::StoreItemCache> StoreItemCache;
        Ref<SharedShopViewComponent> ShopViewComponent;
        Ref<Quorvel::EventBuilder> EventBuilder;
        std::function<void()> CustomRefresh;
        Ref<IAssetManager> AssetManager;
    };

    struct LayoutPopulatedState {
        /// Every card, and what populators took from the asset manager or the pool.
        std::vector<Ref<SceneObject>> WidgetsToRelease;
        /// One entry for each populate call that found a populator.
        std::vector<Ref<Transform>> WidgetParents;
        /// Every block object that a populator made, in order; all are destroyed by Clear.
        std::vector<Weak<SceneObject>> Blocks;
    };

    struct BlockPopulationContext {
        Ref<ShopPopupHeader> ActiveHeader;
        Ref<Transform> Parent;
        Ref<IShopFilter> ShopFilter;
        Ref<PopulationJobs> Jobs;
    };

    LayoutBuilder(Ref<StoreItemCache> storeItemCache, Ref<SharedShopViewComponent> shopViewComponent,
                  Ref<EventBuilder> eventBuilder, std::function<void()> customRefresh);
    ~LayoutBuilder() override;

    Task<> PopulateLayoutBlock(Ref<IShopLayoutElement> element, Ref<ShopPopupHeader> activeHeader,
                               Ref<Transform> parent, Ref<PopulationJobs> jobs);
    /// Releases and destroys everything populated so far.
    void Clear();
    Task<> RefreshAdItems();

    const LayoutPopulatedState& State() const { return *populatedState; }

private:
    template <class TBlock, class TPopulator>
    void RegisterPopulator();

    std::unordered_map<std::type_index, std::shared_ptr<ILayoutBlockPopulator>> layoutBlockPopulators;
    std::shared_ptr<LayoutPopulationParameters> populationParameters;
    std::shared_ptr<LayoutPopulatedState> populatedState;
    BlockPopulationContext context;
    Ref<IShopOffersManager> shopOffersManager;
};

class ILayoutBlockPopulator {
public:
    virtual ~ILayoutBlockPopulator() = default;
    virtual Task<> Populate(Ref<IShopLayoutElement> element, LayoutBuilder::BlockPopulationContext context) = 0;
};

/// What all populators share; LayoutBlockPopulator adds the block's class.
class LayoutBlockPopulatorBase : public ILayoutBlockPopulator {
public:
    std::shared_ptr<LayoutBuilder::LayoutPopulationParameters> Parameters;
    std::shared_ptr<LayoutBuilder::LayoutPopulatedState> State;

protected:
    using Context = LayoutBuilder::BlockPopulationContext;

    /// The card of the element under the block's content, set up; none when the element names no store item.
    Task<Ref<ShopItemWidget>> PrepareItemWidgetSetupTask(Ref<StoreItemElement> item, Ref<ShopLayoutBlock> parentBlock,
                                                         int32_t index);
    Task<Ref<ShopItemWidget>> PrepareItemWidgetSetupTask(Ref<StoreItemElement> item, Ref<Transform> parent,
                                                         int32_t index);
    Task<Ref<ShopItemWidget>> PrepareItemWidgetSetupTask(Ref<ExtendedStoreItemElement> item,
                                                         Ref<ShopLayoutBlock> parentBlock, int32_t index);
    Task<Ref<ShopItemWidget>> PrepareItemWidgetSetupTask(Ref<ExtendedStoreItemElement> item, Ref<Transform> parent,
                                                         int32_t index);
    Task<Ref<ShopItemWidget>> SetupOptionalBatch(Ref<ShopItemWidget> widget,
                                                 Selection<IStoreItemDefinition> batchOption, int32_t amount,
                                                 int32_t batchAmount, std::string buttonTextId);
    void SetupAdOption(const Ref<ShopItemWidget>& widget, Selection<IAdActivityDefinition> adOption,
                       Selection<IStoreItemDefinition> adItem);
    /// The mod after `setup` ran on it; none, with nothing run, without a card or without the mod.
    template <class TMod>
    Ref<TMod> SetupMod(const Ref<ShopItemWidget>& widget, const std::function<void(TMod&)>& setup) {
        const auto mod = As<TMod>(FindMod(widget, typeid(TMod)));
        if (mod) setup(*mod);
        return mod;
    }
    Ref<ShopTimer> GetShopTimer(const Ref<ShopLayoutBlock>& blockWidget, const Context& context) const;
    /// A copy of a block template under the parent, recorded so that Clear destroys it.
    Ref<ShopLayoutBlock> InstantiateBlock(const Ref<ShopLayoutBlock>& blockTemplate, const Ref<Transform>& parent);
    Ref<IStoreItemModel> Cached(int64_t id) const;
    /// The steps of a huge or large block: one card, with its batch.
    void PopulateSingleItem(const HugeItemBlock& block, const Context& context,
                            const Ref<ShopLayoutBlock>& blockTemplate);
    /// The steps of a medium or small block: its template, then a card in a cell for each element on show, which
    /// `finish` takes from its setup task (and the block and element) to the job that completes it.
    template <class TElement, class TFinish>
    void PopulateGrid(const std::vector<Ref<TElement>>& items, const Context& context,
                      const Ref<ShopLayoutBlock>& blockTemplate, TFinish finish);
    void AddJob(const Context& context, Task<> job) const;

private:
    Ref<AShopItemWidgetMod> FindMod(const Ref<ShopItemWidget>& widget, const std::type_info& type) const;
    Task<Ref<ShopItemWidget>> Instantiate(const AssetKeyDefinition& widgetKey, Ref<Transform> parent, int32_t index);
    /// Sets the card up with the item's model as the element asks, in its place; false, with the card hidden, when
    /// no loaded store holds the item.
    Task<bool> SetupCard(Ref<ShopItemWidget> widget, Ref<IStoreItemModel> model, int64_t itemId,
                         Ref<StoreItemElement> element, int32_t index);
    Ref<IStoreItemModel> SetupAltItems(const Ref<ShopItemWidget>& widget, Ref<IStoreItemModel> defaultItem,
                                       std::vector<Ref<IStoreItemModel>> altItems);
};

template <class TBlock>
class LayoutBlockPopulator : public LayoutBlockPopulatorBase {
public:
    Task<> Populate(Ref<IShopLayoutElement> element, Context context) final {
        // Exactly this class: a subclass has its own populator.
        if (!element) return CompletedTask();
        const IShopLayoutElement& held = *element;
        if (typeid(held) != typeid(TBlock)) return CompletedTask();
        return Populate(Ref<TBlock>(static_cast<TBlock*>(element.Get())), std::move(context));
    }

protected:
    virtual Task<> Populate(Ref<TBlock> block, Context context) = 0;
};

/// Shows the real-money price of one store item wherever a view places it.
class CostSetter final : public Behaviour {
public:
    static void Describe(TypeBuilder<CostSetter> type);
    void SetPrice();

    Ref<Label> textTarget;
    SelectionField Offer;
    bool setOnAwake = true;

protected:
    void OnCreated() override;
};

}  // namespace Tarnwick
