/*
 * Turns the elements of a shop layout into blocks and cards in the scene, and takes them down
 * again. The builder keeps one populator per element class, picks it by the element's runtime type
 * and runs it with a context of parent, header, jobs and filter. The populators' base creates the
 * blocks and cards: a card is instantiated, bound to its cached store item, put in its place and
 * then given extras such as an ad option. Whatever is created is recorded in one state object
 * shared by all populators, which Clear empties and RefreshAdItems walks. A separate small
 * component writes an offer's price into a label.
 */
#include "screens/shop/LayoutBuilder.h"

#include "data/assets/IAssetManager.h"
#include "data/assets/IPoolManager.h"
#include "data/assets/Poolable.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/ShopTimer.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "screens/shop/BlockPopulators.h"
#include "screens/shop/ShopItemMods.h"
#include "screens/shop/ShopItemWidget.h"
#include "screens/shop/ShopPopupHeader.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

/// The class's own name, without its namespace.
std::string ShortName(const std::type_info& type) {
    return Detail::ShortNameOf(type);
}

// The populators' shared base lives in this file too; its failures are logged under its own operations.
constexpr LogSite PrepareSite{"PrepareItemWidgetSetupTask", "LayoutBlockPopulator"};

// Serves the log messages, so a missing version content or an unknown id gives "unknown" instead
// of failing.
std::string DefinitionName(int64_t id) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto definition = content ? content->Find<StoreItemDefinition>(id) : nullptr;
    return definition ? definition->Name : std::string("unknown");
}

}  // namespace

// The parameters and the state are made in the initializers because the registrations in the body
// copy both shared pointers into each populator. All populators therefore record into the same
// state, which is what lets Clear find everything.
LayoutBuilder::LayoutBuilder(Ref<StoreItemCache> storeItemCache, Ref<SharedShopViewComponent> shopViewComponent,
                             Ref<EventBuilder> eventBuilder, std::function<void()> customRefresh)
    : populationParameters(std::make_shared<LayoutPopulationParameters>(
          LayoutPopulationParameters{std::move(storeItemCache), std::move(shopViewComponent), std::move(eventBuilder),
                                     std::move(customRefresh), CommonLocator::TryGet<IAssetManager>()})),
      populatedState(std::make_shared<LayoutPopulatedState>()),
      shopOffersManager(CommonLocator::TryGet<IShopOffersManager>()) {
    // An element class without a line here is not drawn: PopulateLayoutBlock logs an error and
    // returns. The match is by exact class, so a class derived from a registered one needs its own
    // line.
    RegisterPopulator<HugeItemBlock, HugeItemBlockPopulator>();
    RegisterPopulator<LargeItemBlock, LargeItemBlockPopulator>();
    RegisterPopulator<MediumItemBlockExtended, MediumItemBlockExtendedPopulator>();
    RegisterPopulator<SmallItemBlock, SmallItemBlockPopulator>();
    RegisterPopulator<SmallItemBlockExtended, SmallItemBlockExtendedPopulator>();
    RegisterPopulator<TimerItemBlock, TimerItemBlockPopulator>();
    RegisterPopulator<LargeTimerDrivenCollectionBlock, LargeTimerDrivenCollectionBlockPopulator>();
    RegisterPopulator<LargeSequentialCollectionBlock, LargeSequentialCollectionBlockPopulator>();
    RegisterPopulator<SequentialRoadCollectionBlock, SequentialRoadCollectionBlockPopulator>();
    RegisterPopulator<UpsellCollectionBlock, UpsellCollectionBlockPopulator>();
    RegisterPopulator<LimitedPurchaseTimeItemBlock, LimitedPurchaseTimeItemBlockPopulator>();
    RegisterPopulator<SequentialChaptersCollectionBlock, SequentialChaptersCollectionBlockPopulator>();
    RegisterPopulator<LargeLimitedDailyDropBlock, LargeLimitedDailyDropBlockPopulator>();
    RegisterPopulator<MediumItemBlock, MediumItemBlockPopulator>();
}

LayoutBuilder::~LayoutBuilder() = default;

template <class TBlock, class TPopulator>
void LayoutBuilder::RegisterPopulator() {
    // Registering a second populator for the same block class replaces the first.
    auto populator = std::make_shared<TPopulator>();
    populator->Parameters = populationParameters;
    populator->State = populatedState;
    layoutBlockPopulators[std::type_index(typeid(TBlock))] = std::move(populator);
}

Task<> LayoutBuilder::PopulateLayoutBlock(Ref<IShopLayoutElement> element, Ref<ShopPopupHeader> activeHeader,
                                          Ref<Transform> parent, Ref<PopulationJobs> jobs) {
    if (!element) co_return;
    // `typeid` on a reference to the object gives the element's actual class; on the `Ref` it
    // would give the pointer type, and no populator would ever be found.
    const IShopLayoutElement& held = *element;
    const auto found = layoutBlockPopulators.find(std::type_index(typeid(held)));
    if (found == layoutBlockPopulators.end()) {
        Log::Error("No populator found for element of type " + ShortName(typeid(held)));
        co_return;
    }
    // Recorded before `parent` is moved into the context below; after that the variable can no
    // longer be relied on.
    populatedState->WidgetParents.push_back(parent);
    context.ActiveHeader = std::move(activeHeader);
    context.Parent = std::move(parent);
    context.Jobs = std::move(jobs);
    // Read anew for each element, so a changed filter applies from the next block on. ShopNoFilter
    // stands in when there is no manager or no filter, so populators need no null check.
    context.ShopFilter = shopOffersManager ? shopOffersManager->ShopFilter() : nullptr;
    if (!context.ShopFilter) context.ShopFilter = Make<ShopNoFilter>();
    // An own copy of the shared pointer keeps the populator alive through the await, whatever
    // happens to the map meanwhile.
    const auto populator = found->second;
    co_await populator->Populate(element, context);
}

// Cards go first and blocks second. A card may sit inside a block, and destroying the block would
// take its children along before they could return to the pool or the asset manager.
void LayoutBuilder::Clear() {
    const auto assets = populationParameters->AssetManager;
    const auto pool = CommonLocator::TryGet<IPoolManager>();
    for (const auto& object : populatedState->WidgetsToRelease) {
        if (!object) continue;
        // The card is cleared before it is handed back, while it is still this shop's own.
        if (const auto widget = object->GetComponent<ShopItemWidget>()) widget->Clear();
        // A poolable object goes back to the pool. Others are offered to the asset manager, and
        // only when there is none, or it does not take the object, is the object destroyed
        // directly.
        if (const auto pooled = object->GetComponent<Poolable>(); pooled && pool) {
            pool->Despawn(pooled);
        } else if (!assets || !assets->ReleaseInstance(object)) {
            Destroy(object);
        }
    }
    populatedState->WidgetsToRelease.clear();
    // A destroyed object leaves its parent only at the end of the frame, so each block is destroyed by name: the
    // first child of a shared parent would be the same block for every entry.
    for (const auto& block : populatedState->Blocks) {
        // The state does not keep blocks alive, so one that has already gone yields null here and
        // is skipped.
        if (const auto object = block.Lock()) Destroy(object);
    }
    populatedState->Blocks.clear();
    populatedState->WidgetParents.clear();
}

Task<> LayoutBuilder::RefreshAdItems() {
    std::vector<Task<>> refreshes;
    // Walks a copy, so that a refresh which changes the shared list cannot invalidate the loop.
    for (const auto& object : std::vector(populatedState->WidgetsToRelease)) {
        if (!object) continue;
        const auto widget = object->GetComponent<ShopItemWidget>();
        if (!widget) continue;
        // The card's own ad button is asked first and the ad option only if there is none, so a
        // card that has both is refreshed once.
        if (widget->AdButton()) {
            refreshes.push_back(widget->RefreshAfterPurchase());
        } else if (const auto option = object->GetComponent<ShopAdOptionMod>(); option && option->AdButton()) {
            refreshes.push_back(widget->RefreshAfterPurchase());
        }
    }
    // The tasks are gathered first and awaited here, so the method ends only when the last card
    // has been redrawn.
    for (auto& refresh : refreshes) co_await refresh;
}

// --- The populator base ---

Ref<IStoreItemModel> LayoutBlockPopulatorBase::Cached(int64_t id) const {
    // Null means that the item cannot be offered: SetupCard hides the card, and the ad and batch
    // options log an error.
    return Parameters && Parameters->StoreItemCache ? Parameters->StoreItemCache->Get(id) : nullptr;
}

// Puts the task into the list that was given to PopulateLayoutBlock instead of waiting for it
// here. Without a list the task is dropped.
void LayoutBlockPopulatorBase::AddJob(const Context& context, Task<> job) const {
    if (context.Jobs) context.Jobs->Tasks.push_back(std::move(job));
}

Ref<ShopLayoutBlock> LayoutBlockPopulatorBase::InstantiateBlock(const Ref<ShopLayoutBlock>& blockTemplate,
                                                                const Ref<Transform>& parent) {
    if (!blockTemplate) {
        Log::Error("Missing shop block template", {}, {}, LogSite{"InstantiateBlock", "LayoutBlockPopulator"});
        return nullptr;
    }
    const auto block = Quorvel::Instantiate(blockTemplate, parent);
    // Switches the copy on even if the template is kept inactive in the scene.
    block->GetSceneObject()->SetActive(true);
    // Only the copy is recorded, so Clear destroys the block and leaves the template for the next
    // build.
    State->Blocks.emplace_back(block->GetSceneObject());
    return block;
}

Task<Ref<ShopItemWidget>> LayoutBlockPopulatorBase::Instantiate(const AssetKeyDefinition& widgetKey,
                                                                Ref<Transform> parent, int32_t index) {
    const auto assets = Parameters->AssetManager;
    const auto object = assets ? co_await assets->InstantiateAsyncUnderParent(widgetKey.AssetKey, parent) : nullptr;
    if (!object) co_return nullptr;
    // Recorded before the component check, so that an object without a ShopItemWidget is still
    // released by Clear although the caller gets null.
    State->WidgetsToRelease.push_back(object);
    const auto widget = object->GetComponent<ShopItemWidget>();
    if (!widget) {
        Log::Error("Shop widget " + widgetKey.AssetKey + " has no ShopItemWidget", {}, {}, PrepareSite);
        co_return nullptr;
    }
    widget->AddEventTriggers(Parameters->EventBuilder, Parameters->CustomRefresh);
    widget->Index = index;
    co_return widget;
}

Task<Ref<ShopItemWidget>> LayoutBlockPopulatorBase::PrepareItemWidgetSetupTask(Ref<StoreItemElement> item,
                                                                               Ref<ShopLayoutBlock> parentBlock,
                                                                               int32_t index) {
    return PrepareItemWidgetSetupTask(std::move(item), parentBlock ? parentBlock->Content() : nullptr, index);
}

Task<Ref<ShopItemWidget>> LayoutBlockPopulatorBase::PrepareItemWidgetSetupTask(Ref<StoreItemElement> item,
                                                                               Ref<Transform> parent, int32_t index) {
    // An id of 0 means that no store item was assigned in the layout. This is tested before
    // anything is instantiated, so a faulty entry leaves no empty card behind.
    if (!item || item->ItemDefinition.DefinitionId == 0) {
        Log::Error(Format("Shop layout item is missing assigned store item - widget: {0} - background {1}",
                          item && item->ShopWidget.AssetKey.empty() ? "True" : "False",
                          item ? item->Background.Asset2DKey : std::string()),
                   {}, {}, PrepareSite);
        co_return nullptr;
    }
    const auto widget = co_await Instantiate(item->ShopWidget, parent, index);
    if (!widget) co_return nullptr;
    // On failure the caller gets null, but the hidden card remains in the shared state and is
    // released with the others.
    if (!co_await SetupCard(widget, Cached(item->ItemDefinition.DefinitionId), item->ItemDefinition.DefinitionId, item,
                            index))
        co_return nullptr;
    // The ad option comes after the card's own setup, as it is attached to a card already bound to
    // its item.
    if (item->OptionalAdActivity.DefinitionId != 0) SetupAdOption(widget, item->OptionalAdActivity, item->AltItemForAd);
    co_return widget;
}

Task<Ref<ShopItemWidget>> LayoutBlockPopulatorBase::PrepareItemWidgetSetupTask(Ref<ExtendedStoreItemElement> item,
                                                                               Ref<ShopLayoutBlock> parentBlock,
                                                                               int32_t index) {
    return PrepareItemWidgetSetupTask(std::move(item), parentBlock ? parentBlock->Content() : nullptr, index);
}

// Follows the plain version with three additions: alternative items may replace the model before
// the card is bound, the ad item is optional, and a background override comes last.
Task<Ref<ShopItemWidget>> LayoutBlockPopulatorBase::PrepareItemWidgetSetupTask(Ref<ExtendedStoreItemElement> item,
                                                                               Ref<Transform> parent, int32_t index) {
    if (!item || item->ItemDefinition.DefinitionId == 0) {
        Log::Error(Format("Shop layout item is missing assigned store item - widget: {0}",
                          item && item->ShopWidget.AssetKey.empty() ? "True" : "False"),
                   {}, {}, PrepareSite);
        co_return nullptr;
    }
    const auto widget = co_await Instantiate(item->ShopWidget, parent, index);
    if (!widget) co_return nullptr;
    auto model = Cached(item->ItemDefinition.DefinitionId);
    if (item->AltItems && !item->AltItems->AltItems.empty()) {
        std::vector<Ref<IStoreItemModel>> alternatives;
        // An item that is not in the cache goes in as null, so the list keeps the layout's order
        // and length: with the second of three missing, it is first, null, third.
        for (const auto& alternative : item->AltItems->AltItems)
            alternatives.push_back(Cached(alternative.DefinitionId));
        // Must run before SetupCard, because the model returned here is the one the card is bound
        // to. Without the required mod it is the default item again.
        model = SetupAltItems(widget, model, std::move(alternatives));
    }
    // The id passed is the configured item's, also when an alternative was chosen; SetupCard uses
    // it only to name the item in its warning.
    if (!co_await SetupCard(widget, model, item->ItemDefinition.DefinitionId,
                            StoreItemElementExtensions::ToStoreItemElement(*item), index))
        co_return nullptr;
    if (item->OptionalAd && item->OptionalAd->AdActivity.DefinitionId != 0) {
        Selection<IStoreItemDefinition> adItem;
        if (item->OptionalAd->AdItem) adItem = *item->OptionalAd->AdItem;
        SetupAdOption(widget, item->OptionalAd->AdActivity, adItem);
    }
    // Applied after the card's setup, so that the setup cannot replace the override with the
    // element's own background.
    if (item->BackgroundOverride && !item->BackgroundOverride->Background.Asset2DKey.empty())
        co_await widget->SetupBackground(item->BackgroundOverride->Background.Asset2DKey);
    co_return widget;
}

// Binds the card to its item and returns whether it can be shown. On false the card has been
// switched off, and both callers answer null in its place.
Task<bool> LayoutBlockPopulatorBase::SetupCard(Ref<ShopItemWidget> widget, Ref<IStoreItemModel> model, int64_t itemId,
                                               Ref<StoreItemElement> element, int32_t index) {
    if (!model) {
        // A card without its item would show a blank offer that cannot be bought.
        Log::Warning("Store item " + DefinitionName(itemId) + " is in no loaded store", {}, {}, PrepareSite);
        widget->GetSceneObject()->SetActive(false);
        co_return false;
    }
    // Named for its item, so that a script or a log can tell the cards apart.
    widget->GetSceneObject()->SetName(model->Definition()->Name);
    co_await widget->Setup(model, element);
    // Cards that load side by side join the parent in the order they arrive. Setting the index
    // restores the layout's order: if card 1 arrives before card 0, card 0 is still moved to the
    // front.
    widget->GetTransform()->SetSiblingIndex(index);
    co_return true;
}

// The mod decides which of the items the card shows. A widget without the mod is logged as an
// error and keeps the default item, so the card still appears.
Ref<IStoreItemModel> LayoutBlockPopulatorBase::SetupAltItems(const Ref<ShopItemWidget>& widget,
                                                             Ref<IStoreItemModel> defaultItem,
                                                             std::vector<Ref<IStoreItemModel>> altItems) {
    if (const auto mod = widget->GetSceneObject()->GetComponent<ShopAltItemsMod>())
        return mod->SetAltItems(std::move(defaultItem), std::move(altItems));
    Log::Error(
        "Shop item widget " + widget->GetSceneObject()->GetName() + " is missing required ShopAltItemsMod component",
        {}, {}, LogSite{"SetupAltItems", "LayoutBlockPopulator"});
    return defaultItem;
}

void LayoutBlockPopulatorBase::SetupAdOption(const Ref<ShopItemWidget>& widget,
                                             Selection<IAdActivityDefinition> adOption,
                                             Selection<IStoreItemDefinition> adItem) {
    const auto mod = widget->GetSceneObject()->GetComponent<ShopAdOptionMod>();
    // Unlike the alternative items, a widget without this mod is simply left as it is, with no
    // error.
    if (!mod) return;
    if (const auto model = Cached(adItem.DefinitionId)) {
        mod->SetupAd(adOption, model, widget);
        return;
    }
    Log::Error(Format("Store item {0}-{1} for optional ad item not loaded. Is it added to a store?",
                      adItem.DefinitionId, DefinitionName(adItem.DefinitionId)),
               {}, {}, LogSite{"SetupAdOption", "LayoutBlockPopulator"});
}

// Returns the card it was given in every case, so a missing mod, no batch or an unloaded batch
// item does not cost the shop the card itself. Null comes back only for a null card, which lets a
// caller pass on a failed preparation unchecked.
Task<Ref<ShopItemWidget>> LayoutBlockPopulatorBase::SetupOptionalBatch(Ref<ShopItemWidget> widget,
                                                                       Selection<IStoreItemDefinition> batchOption,
                                                                       int32_t amount, int32_t batchAmount,
                                                                       std::string buttonTextId) {
    if (!widget) co_return nullptr;
    const auto mod = widget->GetSceneObject()->GetComponent<ShopBatchOptionMod>();
    if (!mod) co_return widget;
    // No batch is configured, so the mod is told to hide its batch part; the card may come from a
    // pool and have shown one before.
    if (batchOption.DefinitionId == 0) {
        mod->HideBatch();
        co_return widget;
    }
    if (const auto model = Cached(batchOption.DefinitionId)) {
        co_await mod->SetupBatch(model, amount, batchAmount, buttonTextId);
        co_return widget;
    }
    Log::Error(Format("Store item {0}-{1} for optional batch not loaded. Is it added to a store?",
                      batchOption.DefinitionId, DefinitionName(batchOption.DefinitionId)),
               {}, {}, LogSite{"SetupOptionalBatch", "LayoutBlockPopulator"});
    co_return widget;
}

// Compares exact classes, so a mod derived from the wanted type does not count, and the first
// match wins. A null widget returns null without a log entry, since its own failure was reported
// earlier.
Ref<AShopItemWidgetMod> LayoutBlockPopulatorBase::FindMod(const Ref<ShopItemWidget>& widget,
                                                          const std::type_info& type) const {
    if (!widget) return nullptr;
    for (const auto& mod : widget->GetSceneObject()->GetComponents<AShopItemWidgetMod>()) {
        if (!mod) continue;
        const AShopItemWidgetMod& held = *mod;
        if (typeid(held) == type) return mod;
    }
    Log::Error("Widget is missing a required " + ShortName(type) + " component", {}, {},
               LogSite{"SetupMod", "LayoutBlockPopulator"});
    return nullptr;
}

// The block's own timer takes precedence over the one in the popup header. With neither the result
// is null, which the caller has to expect.
Ref<ShopTimer> LayoutBlockPopulatorBase::GetShopTimer(const Ref<ShopLayoutBlock>& blockWidget,
                                                      const Context& context) const {
    if (blockWidget) {
        if (const auto own = blockWidget->GetSceneObject()->GetComponent<ShopTimer>()) return own;
    }
    return context.ActiveHeader ? context.ActiveHeader->ShopTimer : nullptr;
}

// --- The price label ---

void CostSetter::Describe(TypeBuilder<CostSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(textTarget), FIELD(Offer), FIELD(setOnAwake));
}

void CostSetter::OnCreated() {
    // With the flag off, the label keeps its text until SetPrice is called from elsewhere.
    if (setOnAwake) SetPrice();
}

// Shows the localized "unavailable" text in three cases: there is no store, the store does not
// know the offer, or its price text is empty. Only the first is logged as an error.
void CostSetter::SetPrice() {
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const std::string unavailable = LocalizationExtensions::ToLocalized("UI/Labels/Unavailable");
    if (!store) {
        if (textTarget) SetLocalized(textTarget, unavailable);
        Log::Error("Missing store api.", {}, {}, LogSite{"SetPrice", "CostSetter"});
        return;
    }
    const auto model = store->GetStoreItemModel(Offer.DefinitionId);
    if (!textTarget) return;
    const std::string price = model ? store->GetPriceText(*model) : std::string();
    SetLocalized(textTarget, price.empty() ? unavailable : price);
}

}  // namespace Tarnwick
