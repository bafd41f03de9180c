/*
 * Turns the shop's layout blocks into scene objects. A typical Populate drops the items that the
 * filter refuses, makes the block from its prefab and adds jobs that wait for the cards, then hand
 * shared offer data to the mod on the card. Item models come from Cached, and objects made here
 * outside the card set-up go into State->WidgetsToRelease. The chapter, road and upsell blocks
 * also need a fixed order between their cards, dots or arrows, so their jobs await one step before
 * the next. The components at the end run countdowns that stand outside the blocks.
 */
#include "screens/shop/BlockPopulators.h"

#include <algorithm>
#include <cmath>

#include "data/assets/IAssetManager.h"
#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/assets/PoolRequests.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/ShopTimer.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeBuilder.h"
#include "screens/shop/ShopItemMods.h"
#include "screens/shop/ShopPopupHeader.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

// Each populator and component of this file logs under its own class; a widget without the mod that its block
// needs is reported as the populators' shared set-up of mods reports it.
void ReportMissingMod(std::string_view mod) {
    Log::Error("Widget is missing a required " + std::string(mod) + " component", {}, {},
               LogSite{"SetupMod", "LayoutBlockPopulator"});
}

/// Fires a refresh of the shop through the bus, while there is one.
std::function<void()> RefreshOnFinish(const Ref<EventBuilder>& events) {
    // The callback is stored on a timer, so it holds the bus weakly: the timer doesn't prolong the
    // bus's life, and a countdown that ends after the bus is gone does nothing.
    const Weak<EventBuilder> weak(events);
    return [weak] {
        if (const auto bus = weak.Lock()) bus->FireEvent(RefreshShopEvent{});
    };
}

/// Grid cells grow to the tallest card's preferred height; they never shrink, and keep their width.
void RaiseCellHeight(const Ref<ShopLayoutBlock>& block, const Ref<ShopItemWidget>& widget) {
    // With cells of 300 by 400, a card that prefers 460 makes them 300 by 460, and a later card of
    // 380 changes nothing. The result is the same in whatever order the cards finish. A missing
    // widget, grid or layout element leaves the cells as they are.
    if (!widget || !block) return;
    const auto grid = block->GetSceneObject()->GetComponent<GridLayout>();
    const auto element = widget->GetSceneObject()->GetComponent<LayoutElement>();
    if (!grid || !element) return;
    const Vector2 cell = grid->GetCellSize();
    if (element->GetPreferredHeight() > cell.y) grid->SetCellSize({cell.x, element->GetPreferredHeight()});
}

// Drops the widget from the result, which turns the set-up into the plain Task<> that a job needs.
Task<> AwaitWidget(Task<Ref<ShopItemWidget>> setup) {
    co_await setup;
}

// The height is known only once the card is set up, so the grid is adjusted after the wait. Both
// parameters are taken by value because the coroutine goes on after its caller has returned.
Task<> WithCellHeight(Task<Ref<ShopItemWidget>> setup, Ref<ShopLayoutBlock> block) {
    RaiseCellHeight(block, co_await setup);
}

Task<> WithCellHeightAndBatch(Task<Ref<ShopItemWidget>> setup, Ref<ShopLayoutBlock> block,
                              Ref<ExtendedStoreItemElement> element) {
    // The cell height is raised before the batch is looked at, so an element without a batch, or a
    // card without the batch mod, still gets its room in the grid.
    const auto widget = co_await setup;
    RaiseCellHeight(block, widget);
    if (!widget || !element->Batch) co_return;
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto mod = widget->GetSceneObject()->GetComponent<ShopBatchOptionMod>();
    if (!mod) co_return;
    // An element can have a Batch but no BatchBuyItem. Id 0 then goes to the store, and if no
    // model comes back the batch option is hidden.
    const int64_t batchId = element->Batch->BatchBuyItem ? element->Batch->BatchBuyItem->DefinitionId : 0;
    const auto model = store ? store->GetStoreItemModel(batchId) : nullptr;
    // A missing store and an unknown item end the same way: the card stays, without its batch
    // option.
    if (!model) {
        mod->HideBatch();
        co_return;
    }
    co_await mod->SetupBatch(model, element->Batch->DefaultCount, element->Batch->BatchCount,
                             element->Batch->BuyButtonText);
}

}  // namespace

// --- Single items ---

void LayoutBlockPopulatorBase::PopulateSingleItem(const HugeItemBlock& block, const Context& context,
                                                  const Ref<ShopLayoutBlock>& blockTemplate) {
    if (!block.Item || !context.ShopFilter->CanShowElement(*block.Item)) return;
    // Id 0 means that the block has no batch item. When there is one and the filter refuses it,
    // the whole block is dropped, not just the batch option. A batch definition that can't be
    // found doesn't stop the block.
    if (block.BatchItem.DefinitionId != 0) {
        const auto content = CommonLocator::TryGet<IVersionContent>();
        const auto batch = content ? content->Find<StoreItemDefinition>(block.BatchItem.DefinitionId) : nullptr;
        if (batch && !context.ShopFilter->CanShowItem(*batch)) return;
    }
    const auto blockObject = InstantiateBlock(blockTemplate, context.Parent);
    if (!blockObject) return;
    auto setup = PrepareItemWidgetSetupTask(block.Item, blockObject, 0);
    // The coroutine lambda captures nothing and takes all it needs as parameters. Parameters are
    // copied into the coroutine's frame, while captures would die with the temporary lambda at the
    // end of this statement. The self pointer is raw, so the populator must outlive the job.
    AddJob(
        context,
        [](LayoutBlockPopulatorBase* self, Task<Ref<ShopItemWidget>> setup, Selection<IStoreItemDefinition> batchItem,
           int32_t single, int32_t batchCount, std::string text) -> Task<> {
            co_await self->SetupOptionalBatch(co_await setup, batchItem, single, batchCount, text);
        }(this, std::move(setup), block.BatchItem, block.DisplayCount, block.BatchCount, block.BuyButtonText));
}

// Shared by the four grid blocks. The finish argument decides what happens after a card's set-up
// and must turn that set-up into a Task<>, which becomes the card's job.
template <class TElement, class TFinish>
void LayoutBlockPopulatorBase::PopulateGrid(const std::vector<Ref<TElement>>& items, const Context& context,
                                            const Ref<ShopLayoutBlock>& blockTemplate, TFinish finish) {
    const auto blockObject = InstantiateBlock(blockTemplate, context.Parent);
    if (!blockObject) return;
    // The index given to the set-up is the item's place in the layout, not a count of shown cards:
    // if the second of three items is refused, the others keep 0 and 2.
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!item || !context.ShopFilter->CanShowElement(*item)) continue;
        AddJob(context,
               finish(PrepareItemWidgetSetupTask(item, blockObject, static_cast<int32_t>(i)), blockObject, item));
    }
}

// The waiting is left to the jobs, so nothing remains to await here and the returned task is
// already complete.
Task<> MediumItemBlockPopulator::Populate(Ref<MediumItemBlock> block, Context context) {
    PopulateGrid(block->Items, context, Parameters->ShopViewComponent->MediumBlockPrefab,
                 [](Task<Ref<ShopItemWidget>> setup, const Ref<ShopLayoutBlock>& blockObject, const auto&) {
                     return WithCellHeight(std::move(setup), blockObject);
                 });
    return CompletedTask();
}

// These cells keep the size set in the prefab; the extended small block below uses the same prefab
// but lets its cards raise the height.
Task<> SmallItemBlockPopulator::Populate(Ref<SmallItemBlock> block, Context context) {
    PopulateGrid(
        block->Items, context, Parameters->ShopViewComponent->SmallBlockPrefab,
        [](Task<Ref<ShopItemWidget>> setup, const auto&, const auto&) { return AwaitWidget(std::move(setup)); });
    return CompletedTask();
}

// Uses the plain medium block's prefab and adds the batch option, so the item itself is passed on
// to the finishing step along with the block.
Task<> MediumItemBlockExtendedPopulator::Populate(Ref<MediumItemBlockExtended> block, Context context) {
    PopulateGrid(block->Items, context, Parameters->ShopViewComponent->MediumBlockPrefab,
                 [](Task<Ref<ShopItemWidget>> setup, const Ref<ShopLayoutBlock>& blockObject,
                    const Ref<ExtendedStoreItemElement>& item) {
                     return WithCellHeightAndBatch(std::move(setup), blockObject, item);
                 });
    return CompletedTask();
}

// Differs from the plain small block in the finishing step: the grid's cells grow to fit the
// tallest card.
Task<> SmallItemBlockExtendedPopulator::Populate(Ref<SmallItemBlockExtended> block, Context context) {
    PopulateGrid(block->Items, context, Parameters->ShopViewComponent->SmallBlockPrefab,
                 [](Task<Ref<ShopItemWidget>> setup, const Ref<ShopLayoutBlock>& blockObject, const auto&) {
                     return WithCellHeight(std::move(setup), blockObject);
                 });
    return CompletedTask();
}

// A timer in Reference mode takes its times from another store item, so that item is checked
// before the block is made, and a bad reference leaves no empty block behind. In the other modes
// the model stays null and the timer gets the block's own settings.
Task<> TimerItemBlockPopulator::Populate(Ref<TimerItemBlock> block, Context context) {
    Ref<IStoreItemModel> model;
    if (block->TimerMode() == ShopTimerMode::Reference) {
        if (block->OptionalReferenceItem.DefinitionId == 0) {
            Log::Error("Shop Timer reference item not set in its layout block", {}, {},
                       LogSite{"Populate", "TimerItemBlockPopulator"});
            return CompletedTask();
        }
        model = Cached(block->OptionalReferenceItem.DefinitionId);
        // An item that isn't in the cache yields an empty availability, so it's reported just like
        // an item without a time limit.
        const auto& availability = model ? model->Definition()->AvailabilityDefinition : std::nullopt;
        if (!availability || availability->TimeLimitMode == TimeLimitMode::None) {
            Log::Error("Shop Timer reference item does not have required time settings", {}, {},
                       LogSite{"Populate", "TimerItemBlockPopulator"});
            return CompletedTask();
        }
    }
    const auto blockObject = InstantiateBlock(Parameters->ShopViewComponent->ShopTimerBlockPrefab, context.Parent);
    const auto timer = blockObject ? blockObject->GetSceneObject()->GetComponent<ShopTimer>() : nullptr;
    if (!timer) return CompletedTask();
    timer->Set(*block, model);
    timer->ShopTimerFinished = RefreshOnFinish(Parameters->EventBuilder);
    return CompletedTask();
}

// --- Offers that change with time or purchases ---

Task<> LargeTimerDrivenCollectionBlockPopulator::Populate(Ref<LargeTimerDrivenCollectionBlock> block, Context context) {
    // Without the pool manager the index is 0, so the first item that passes the filter is shown.
    const auto pool = CommonLocator::TryGet<IShopOfferPoolManager>();
    const int32_t offerIndex = pool ? pool->CurrentOfferIndex() : 0;
    ElementModelQueue queue;
    for (const auto& item : block->StoreItems) {
        // The model isn't checked here, so an entry of the queue can have a null second part.
        if (item && context.ShopFilter->CanShowElement(*item))
            queue.emplace_back(item, Cached(item->ItemDefinition.DefinitionId));
    }
    if (queue.empty()) return CompletedTask();
    const auto blockObject =
        InstantiateBlock(Parameters->ShopViewComponent->ShopLargeTimerCollectionBlockPrefab, context.Parent);
    if (!blockObject) return CompletedTask();
    const auto count = static_cast<int32_t>(queue.size());
    // Wraps the index into the queue even when it's negative, as % keeps the sign in C++. With
    // three offers, 7 gives 1; -1 gives -1, then 2 after adding 3, and the last % leaves it at 2.
    // The queue can't be empty here, so there's no division by zero.
    const auto& shown = queue[static_cast<size_t>(((offerIndex % count) + count) % count)].first;
    // The queue is passed as a copy, not moved, because the shown item is a reference into it and
    // is used in the same call.
    AddJob(context, [](Task<Ref<ShopItemWidget>> setup, ElementModelQueue queue) -> Task<> {
        const auto widget = co_await setup;
        if (!widget) co_return;
        if (const auto mod = widget->GetSceneObject()->GetComponent<ShopSequentialTimerMod>()) {
            mod->SetupTimerSequence(std::move(queue));
        } else {
            ReportMissingMod("ShopSequentialTimerMod");
        }
    }(PrepareItemWidgetSetupTask(shown, blockObject, 0), queue));
    return CompletedTask();
}

// Shows the first offer that isn't claimed yet and gives its card the rest of the line. With A
// claimed and B and C open, the queue is B, C and the card is built for B.
Task<> LargeSequentialCollectionBlockPopulator::Populate(Ref<LargeSequentialCollectionBlock> block, Context context) {
    ElementModelQueue queue;
    for (const auto& item : block->StoreItems) {
        if (!item || !context.ShopFilter->CanShowElement(*item)) continue;
        const auto model = Cached(item->ItemDefinition.DefinitionId);
        // Unlike the timer-driven block, an offer without a model is left out, since its claimed
        // state couldn't be read.
        if (model && !model->IsCurrentlyClaimed()) queue.emplace_back(item, model);
    }
    if (queue.empty()) return CompletedTask();
    const auto blockObject =
        InstantiateBlock(Parameters->ShopViewComponent->ShopLargeSequentialCollectionBlockPrefab, context.Parent);
    if (!blockObject) return CompletedTask();
    AddJob(context, [](Task<Ref<ShopItemWidget>> setup, ElementModelQueue queue) -> Task<> {
        const auto widget = co_await setup;
        if (!widget) co_return;
        if (const auto mod = widget->GetSceneObject()->GetComponent<ShopSequentialCollectionMod>()) {
            mod->ItemQueue = std::move(queue);
        } else {
            ReportMissingMod("ShopSequentialCollectionMod");
        }
    }(PrepareItemWidgetSetupTask(queue.front().first, blockObject, 0), queue));
    return CompletedTask();
}

// Shows one of two cards, picked by the player's token balance: the daily item while there are
// tokens, the unlock item at zero. The card goes straight under the context's parent, with no
// block object around it.
Task<> LargeLimitedDailyDropBlockPopulator::Populate(Ref<LargeLimitedDailyDropBlock> block, Context context) {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    const auto tokens = wallet ? wallet->GetCurrencyByDefinitionId(block->TokenCurrency.DefinitionId) : nullptr;
    // A missing wallet or an unknown currency counts as zero tokens, which leads to the unlock
    // card. The balance is read once, so the card's progress starts from the amount held when the
    // block was built.
    const int32_t balance = tokens ? tokens->Amount : 0;
    if (!context.ShopFilter->CanShowLayoutElement(*block)) return CompletedTask();
    if (balance != 0) {
        AddJob(context,
               [](Task<Ref<ShopItemWidget>> setup, Ref<LargeLimitedDailyDropBlock> block, int32_t balance) -> Task<> {
                   const auto widget = co_await setup;
                   if (!widget) co_return;
                   if (const auto mod = widget->GetSceneObject()->GetComponent<LimitedDailyDropProgressMod>())
                       mod->Init(*block, balance);
               }(PrepareItemWidgetSetupTask(block->DailyItem, context.Parent, 0), block, balance));
    } else {
        AddJob(context, [](Task<Ref<ShopItemWidget>> setup, Ref<LargeLimitedDailyDropBlock> block) -> Task<> {
            const auto widget = co_await setup;
            if (!widget) co_return;
            if (const auto mod = widget->GetSceneObject()->GetComponent<LimitedDailyDropUnlockMod>()) mod->Init(*block);
        }(PrepareItemWidgetSetupTask(block->UnlockItem, context.Parent, 0), block));
    }
    return CompletedTask();
}

// A coroutine in its own right: the block and its jobs come only after the timer data has loaded.
// A caller must therefore await this task before it can count on the jobs being there.
Task<> LimitedPurchaseTimeItemBlockPopulator::Populate(Ref<LimitedPurchaseTimeItemBlock> block, Context context) {
    // These models feed the time data, which decides whether the offer can still be claimed. The
    // cards are built from the block's elements further down.
    std::vector<Ref<IStoreItemModel>> items;
    for (const auto& element : block->StoreItems) {
        if (!element) continue;
        const auto model = Cached(element->ItemDefinition.DefinitionId);
        if (model && context.ShopFilter->CanShowItem(*model->Definition())) items.push_back(model);
    }
    const auto reference = Cached(block->TimerItemReference.DefinitionId);
    const auto data = Make<LimitedPurchaseTimeData>(items, reference, block->ClaimableDurationHours);
    // Without timer data, or once the time to claim is over, the method ends before a block is
    // made, so the shop shows no empty frame.
    if (!co_await data->TryInitializeTimer()) co_return;
    if (!data->IsClaimable()) {
        Log::Debug("LimitedPurchaseTimeItemBlock: Item is expired", {}, {},
                   LogSite{"Populate", "LimitedPurchaseTimeItemBlockPopulator"});
        co_return;
    }
    const auto blockObject =
        InstantiateBlock(Parameters->ShopViewComponent->HugeStarterPackBlockPrefab, context.Parent);
    if (!blockObject) co_return;
    if (const auto timer = GetShopTimer(blockObject, context)) {
        timer->Set(data->CreateTimerSettings(), data->ReferenceItemModel);
        const Weak<ShopTimer> weakTimer(timer);
        const Weak<EventBuilder> events(Parameters->EventBuilder);
        // Two endings: if the pack was claimed, only the timer is hidden; if not, the shop is
        // asked to go back. The timer is held weakly because it owns this callback, and a strong
        // reference would keep it alive through itself. The data is held strongly, so its claimed
        // state can still be read when the countdown ends.
        timer->ShopTimerFinished = [data, weakTimer, events] {
            if (data->IsClaimed()) {
                if (const auto shown = weakTimer.Lock()) shown->GetSceneObject()->SetActive(false);
            } else if (const auto bus = events.Lock()) {
                bus->FireEvent(GoBackEvent{});
            }
        };
    }
    // Only what the filter lets through: under disabled payments a mixed pack must not offer its real-money items.
    for (size_t i = 0; i < block->StoreItems.size(); ++i) {
        const auto& element = block->StoreItems[i];
        const auto model = element ? Cached(element->ItemDefinition.DefinitionId) : nullptr;
        if (!model || !context.ShopFilter->CanShowItem(*model->Definition())) continue;
        AddJob(context, AwaitWidget(PrepareItemWidgetSetupTask(element, blockObject, static_cast<int32_t>(i))));
    }
}

// --- The chapter packs ---

void CardIndicatorDot::Describe(TypeBuilder<CardIndicatorDot> type) {
    type.Base<Behaviour>().Fields(FIELD(activeImage), FIELD(inactiveImage));
}

// The two images are opposites, so one call switches both; a dot may lack either one.
void CardIndicatorDot::SetHighlighted(bool active) {
    if (activeImage) activeImage->SetActive(active);
    if (inactiveImage) inactiveImage->SetActive(!active);
}

void ShopCardIndicator::Describe(TypeBuilder<ShopCardIndicator> type) {
    type.Base<Behaviour>().Fields(FIELD(content), FIELD(indicatorDotAddress));
}

// Makes one dot per indicator and puts them in order, but lights none. The caller must call
// Refresh afterwards, or wait for the model's next update. The self reference keeps this component
// alive while the dots load.
Task<> ShopCardIndicator::Setup(Ref<ChapterPackData> model) {
    const Ref<ShopCardIndicator> self(this);
    const auto assets = CommonLocator::TryGet<IAssetManager>();
    cardIndicatorModel = model;
    const Weak<ShopCardIndicator> weak(this);
    // The indicator holds the model, so the model holds the indicator weakly; two strong
    // references would keep each other alive.
    model->OnUpdate = [weak] {
        if (const auto indicator = weak.Lock()) indicator->Refresh();
    };
    // Forgets the dots of an earlier call so that the new ones aren't added behind them. The old
    // scene objects aren't released here; that's up to whoever keeps the release list.
    Dots.clear();
    if (!assets) co_return;
    std::vector<Task<Ref<SceneObject>>> creations;
    for (int32_t i = 0; i < model->IndicatorsCount(); ++i)
        creations.push_back(
            assets->InstantiateAsyncUnderParent(indicatorDotAddress, content ? content : GetTransform()));
    // All dots are requested before the first is awaited, then collected in the order of the
    // requests. One that fails to load, or lacks the dot component, is left out, so Dots can be
    // shorter than IndicatorsCount().
    for (auto& creation : creations) {
        const auto object = co_await creation;
        if (const auto dot = object ? object->GetComponent<CardIndicatorDot>() : nullptr) Dots.push_back(dot);
    }
    // Loading may attach the dots to the parent in any order, so their places are set from the
    // list once all have arrived.
    for (size_t i = 0; i < Dots.size(); ++i) Dots[i]->GetTransform()->SetSiblingIndex(static_cast<int>(i));
}

// Compares every dot with the model's index, which lights the new dot and darkens the old one in
// the same pass. An index outside the list leaves all dots dark.
void ShopCardIndicator::Refresh() {
    if (!cardIndicatorModel) return;
    for (size_t i = 0; i < Dots.size(); ++i)
        Dots[i]->SetHighlighted(static_cast<int32_t>(i) == cardIndicatorModel->HighlightedIndex());
}

// Builds one card for the current chapter and a row of dots to move between chapters. The card,
// the indicator and the dot buttons share a single ChapterPackData, so a move made through one can
// show in the others.
Task<> SequentialChaptersCollectionBlockPopulator::Populate(Ref<SequentialChaptersCollectionBlock> block,
                                                            Context context) {
    ChapterPackData::ChapterPairs pairs;
    for (const auto& item : block->StoreItems) {
        if (item && context.ShopFilter->CanShowElement(*item))
            pairs.emplace_back(item, Cached(item->ItemDefinition.DefinitionId));
    }
    const auto data = Make<ChapterPackData>(pairs);
    if (data->Offers.empty()) return CompletedTask();
    const auto blockObject = InstantiateBlock(Parameters->ShopViewComponent->ChapterBlockPrefab, context.Parent);
    if (!blockObject) return CompletedTask();
    // Inactive children are searched too, so an indicator that is switched off in the prefab is
    // still found. Without an indicator the card is still built, just without dots.
    const auto indicator = blockObject->GetSceneObject()->FindInChildren<ShopCardIndicator>(Inactive::Include);
    // Returns the widget together with its mod, because the job below needs both to wire the dots.
    // The data is put on the mod before SetupChapterCard, which takes no arguments.
    auto widgetTask = [](LayoutBlockPopulatorBase* self, Task<Ref<ShopItemWidget>> setup,
                         Ref<ChapterPackData> data) -> Task<std::pair<Ref<ShopItemWidget>, Ref<ChapterPackMod>>> {
        const auto widget = co_await setup;
        const auto mod = widget ? widget->GetSceneObject()->GetComponent<ChapterPackMod>() : nullptr;
        if (widget && !mod) ReportMissingMod("ChapterPackMod");
        if (mod) {
            mod->ChapterPackData = data;
            mod->SetupChapterCard();
        }
        (void)self;
        co_return std::pair{widget, mod};
    }(this, PrepareItemWidgetSetupTask(Ref<StoreItemElement>(data->GetCurrent().ItemElement), blockObject, 0), data);
    AddJob(context,
           [](Ref<ShopCardIndicator> indicator, Ref<ChapterPackData> data,
              Task<std::pair<Ref<ShopItemWidget>, Ref<ChapterPackMod>>> widgetTask,
              std::shared_ptr<LayoutBuilder::LayoutPopulatedState> state) -> Task<> {
               // The order matters: the dots must exist before they can be listed for release, lit
               // or given click handlers, and the handlers also need the finished card.
               if (indicator) {
                   co_await indicator->Setup(data);
                   // The indicator makes its dots through the asset manager, not through the card
                   // set-up, so they're listed here to be released with the block.
                   for (const auto& dot : indicator->Dots) state->WidgetsToRelease.push_back(dot->GetSceneObject());
                   indicator->Refresh();
               }
               const auto [widget, mod] = co_await widgetTask;
               if (!widget || !mod || !indicator) co_return;
               for (size_t i = 0; i < indicator->Dots.size(); ++i) {
                   const auto button = indicator->Dots[i]->GetSceneObject()->GetComponent<UIButton>();
                   if (!button) continue;
                   const Weak<ShopItemWidget> weakWidget(widget);
                   const auto target = static_cast<int32_t>(i);
                   // A click on dot i moves to chapter position i. The card and its mod are held
                   // weakly, so a button doesn't keep a closed card alive.
                   button->AddEventTrigger(mod.Get(), [mod = Weak<ChapterPackMod>(mod), weakWidget, target] {
                       if (const auto held = mod.Lock()) held->MoveToPosition(weakWidget.Lock(), target);
                   });
               }
           }(indicator, data, std::move(widgetTask), State));
    return CompletedTask();
}

// --- The offer road ---

void SequentialRoadPattern::CreateRoad(int32_t lineLength, int32_t roadLength, const TileAction& roadTile,
                                       const TileAction& emptyTile) {
    // Guards the divisions below and in GetRoadTileIndex, which has no check of its own and needs
    // a line length of at least 1.
    if (lineLength < 1) return;
    // Rounds up to whole rows so that the last one is filled with empty tiles. Seven items in rows
    // of three give (7 + 2) / 3 * 3 = 9 cells, two of them empty; no items give no cells.
    const int32_t cells = (roadLength + lineLength - 1) / lineLength * lineLength;
    for (int32_t grid = 0; grid < cells; ++grid) {
        // Cells are visited in grid order, but the road index decides between item and filler.
        // With five items in rows of three, cell 3 has road index 5 and is empty, while cells 4
        // and 5 hold items 4 and 3.
        const int32_t road = GetRoadTileIndex(grid, lineLength);
        if (road < roadLength) {
            roadTile(grid, road);
        } else {
            emptyTile(grid, road);
        }
    }
}

// The road runs like a snake: even rows go left to right, odd rows come back. In rows of three,
// cells 0, 1, 2 map to 0, 1, 2, cells 3, 4, 5 map to 5, 4, 3, and cell 6 starts again at 6. Each
// step thus leads to a neighbouring cell.
int32_t SequentialRoadPattern::GetRoadTileIndex(int32_t gridIndex, int32_t lineLength) {
    const int32_t row = gridIndex / lineLength;
    const int32_t column = gridIndex % lineLength;
    return row % 2 == 0 ? row * lineLength + column : row * lineLength + (lineLength - 1 - column);
}

void ShopGrid::Describe(TypeBuilder<ShopGrid> type) {
    type.Base<Behaviour>().Fields(FIELD(grid));
}

void ShopGrid::SetColumnCount(int32_t count) {
    if (grid) grid->SetColumns(count);
}

// Falls back to one column without a grid, so the result can still be used as a divisor.
int32_t ShopGrid::ColumnsCount() const {
    return grid ? grid->GetColumns() : 1;
}

Vector2 ShopGrid::CellSize() const {
    return grid ? grid->GetCellSize() : Vector2{};
}

Vector2 ShopGrid::Spacing() const {
    return grid ? grid->GetSpacing() : Vector2{};
}

const ArrowTransformOffset ArrowTransformOffset::Identity{1, 0, {1, 1, 1}};

void ArrowTransformOffset::Describe(TypeBuilder<ArrowTransformOffset> type) {
    type.Fields(FIELD(Scale), FIELD(Rotation), FIELD(PositionOffset));
}

// Scale and rotation replace the old values, but the offset is added to the current position, so a
// second call moves the transform again.
void ArrowTransformOffset::ApplyTransform(RectTransform& transform) const {
    transform.SetLocalScale({Scale, Scale, Scale});
    transform.SetLocalRotation(Quaternion::Euler({0, 0, Rotation}));
    transform.SetLocalPosition(transform.GetLocalPosition() + PositionOffset);
}

// Places the line halfway between the two ends and turns it along the direction from start to end.
// The scale is multiplied and the offset added, so the line must come in with a fresh scale;
// ShopArrows::Connect resets it first.
void FixedSizeArrow::InitializeConnection() {
    if (!startRect || !endRect || !Line) return;
    const Vector3 p0 = startRect->GetPosition();
    const Vector3 p1 = endRect->GetPosition();
    Line->SetPosition((p0 + p1) * 0.5f);
    // atan2 gives radians, and the factor turns them into degrees for Euler.
    float angle = std::atan2(p1.y - p0.y, p1.x - p0.x) * 57.29578f + arrowTransformOffset.Rotation;
    if (flipWhenFacingAwayDirection) {
        const Vector2 f = *flipWhenFacingAwayDirection;
        // A negative dot product means that the arrow runs against the given direction. It's then
        // mirrored and turned by a further 180 degrees, so it points the same way without being
        // upside down. With the direction (1, -1) and an end straight to the left, 180 becomes
        // 360: the picture stays upright and the mirror makes it point left.
        if ((p1.x - p0.x) * f.x + (p1.y - p0.y) * f.y < 0) {
            Line->SetLocalScale({-1, 1, 1});
            angle += 180;
        }
    }
    Line->SetRotation(Quaternion::Euler({0, 0, angle}));
    // Read after the mirroring, so the sign survives: with a scale of 0.5, a mirrored line ends at
    // (-0.5, 0.5, 0.5).
    const Vector3 scale = Line->GetLocalScale();
    const float s = arrowTransformOffset.Scale;
    Line->SetLocalScale({scale.x * s, scale.y * s, scale.z * s});
    // The offset is in the parent's space, so it comes last, on top of the midpoint set in world
    // space.
    Line->SetLocalPosition(Line->GetLocalPosition() + arrowTransformOffset.PositionOffset);
}

void ArrowComponent::Describe(TypeBuilder<ArrowComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(content));
}

// The arrow is placed before it's stored, so both of its ends must already stand at their final
// positions.
void ArrowComponent::AddArrow(std::shared_ptr<AArrow> arrow) {
    arrow->InitializeConnection();
    connections.push_back(std::move(arrow));
}

void ShopArrows::Describe(TypeBuilder<ShopArrows> type) {
    type.Base<Behaviour>().Fields(FIELD(arrowComponent), FIELD(arrowTransformOffsets));
}

// Spawns an arrow from the pool and fits it between two tiles. Returns null when the pool, the
// arrow component, either tile or the spawned object is missing. The self reference keeps this
// component alive during the spawn.
Task<Ref<SequentialRoadArrow>> ShopArrows::Connect(int32_t index, Ref<RectTransform> start, Ref<RectTransform> end) {
    const Ref<ShopArrows> self(this);
    if (!poolManager) poolManager = CommonLocator::TryGet<IPoolManager>();
    if (!poolManager || !arrowComponent || !start || !end) co_return nullptr;
    const Vector3 d = end->GetPosition() - start->GetPosition();
    // The longer distance picks the picture: (200, 10) is horizontal and (0, -150) is vertical.
    // Equal distances count as vertical.
    const char* key = std::abs(d.x) > std::abs(d.y) ? ArrowHorizontal : ArrowVertical;
    // The offsets repeat along the road: with three of them, arrow 4 takes number 1. The index
    // must not be negative. The entry is copied, so it doesn't depend on the list while the spawn
    // is awaited.
    const ArrowTransformOffset offset =
        arrowTransformOffsets.empty()
            ? ArrowTransformOffset::Identity
            : arrowTransformOffsets[static_cast<size_t>(index) % arrowTransformOffsets.size()];
    const Ref<Transform> parent =
        arrowComponent->Content() ? Ref<Transform>(arrowComponent->Content()) : arrowComponent->GetTransform();
    const auto arrow =
        co_await SpawnInterfaceAsync<SequentialRoadArrow>(*poolManager, SpawnData(key, parent, false, true));
    if (!arrow) co_return nullptr;
    const auto line = Cast<RectTransform>(arrow->GetTransform());
    // A reused arrow must not keep the mirror of its last road.
    line->SetLocalScale({1, 1, 1});
    // The direction (1, -1) mirrors the arrows that run straight left or straight up, which a
    // snaking road needs on its returning rows.
    arrowComponent->AddArrow(std::make_shared<FixedSizeArrow>(start, end, line, Vector2{1, -1}, offset));
    co_return arrow;
}

namespace {

// One cell of the road under both of its numbers: GridIndex counts row by row as the cells lie on
// screen, RoadIndex counts along the snake. Fillers have a RoadIndex at or beyond the number of
// items.
struct RoadTile {
    int32_t GridIndex = 0;
    int32_t RoadIndex = 0;
    Ref<RectTransform> Rect;
};

using RoadTiles = std::shared_ptr<std::vector<RoadTile>>;

// The road's closing step, run as one job: wait for the tiles, order and place them, join them
// with arrows, then refresh the cards. Tiles enter the shared list as they finish loading, so the
// list is sorted in two copies, one by cell and one by road.
Task<> FinishRoad(std::vector<Task<>> tileTasks, RoadTiles tiles, Ref<ShopLayoutBlock> block,
                  std::shared_ptr<LayoutBuilder::LayoutPopulatedState> state) {
    for (auto& task : tileTasks) co_await task;
    auto byGrid = *tiles;
    std::ranges::sort(byGrid, {}, &RoadTile::GridIndex);
    // Each tile is moved to the front, from the last cell to the first, so the children end up in
    // rising cell order: 2, then 1, then 0 gives 0, 1, 2.
    for (auto it = byGrid.rbegin(); it != byGrid.rend(); ++it) {
        if (it->Rect) it->Rect->SetAsFirstSibling();
    }
    auto byRoad = *tiles;
    std::ranges::sort(byRoad, {}, &RoadTile::RoadIndex);
    const auto grid = block->GetSceneObject()->GetComponent<ShopGrid>();
    const auto arrows = block->GetSceneObject()->GetComponent<ShopArrows>();
    if (arrows && grid) {
        const int32_t columns = std::max(1, grid->ColumnsCount());
        const Vector2 cell = grid->CellSize();
        const Vector2 spacing = grid->Spacing();
        const auto n = static_cast<int32_t>(byGrid.size());
        // CreateRoad fills whole rows, so the number of tiles is a multiple of the columns,
        // provided all of them loaded.
        const int32_t rows = n / columns;
        const float width = columns * cell.x + (columns - 1) * spacing.x;
        const float height = rows * cell.y + (rows - 1) * spacing.y;
        // Works back from the last cell at the bottom right; x is centred on 0 and y runs from 0
        // down to -height. With two columns, four cells of 100 by 100 and a spacing of 10, width
        // and height are 210. k = 0 puts cell 3 at (55, -160), and k = 3 puts cell 0 at (-55,
        // -50).
        for (int32_t k = 0; k < n; ++k) {
            const auto& tile = byGrid[static_cast<size_t>(n - 1 - k)];
            if (!tile.Rect) continue;
            const float x = width / 2 - ((k % columns) + 0.5f) * cell.x - (k % columns) * spacing.x;
            const float y = ((k / columns) + 0.5f) * cell.y + (k / columns) * spacing.y - height;
            tile.Rect->SetLocalPosition({x, y, 0});
        }
        // Arrows read the positions of their tiles when they're connected, so the layout must be
        // settled before the first one is made.
        if (const auto rect = Cast<RectTransform>(block->Content())) Layout::Rebuild(*rect);
        // Counts the tiles that carry a card. Fillers have the highest road indexes and sort
        // behind the cards, so the first roadTiles entries are the real road, and seven cards get
        // six arrows.
        int32_t roadTiles = 0;
        for (const auto& tile : byRoad)
            roadTiles += tile.Rect && tile.Rect->GetSceneObject()->GetComponent<ShopItemWidget>() ? 1 : 0;
        for (int32_t i = 0; i + 1 < roadTiles; ++i) {
            const auto& from = byRoad[static_cast<size_t>(i)];
            const auto arrow = co_await arrows->Connect(i, from.Rect, byRoad[static_cast<size_t>(i + 1)].Rect);
            if (!arrow) continue;
            // An arrow is returned only if both tiles had a rect, so from.Rect needs no check
            // here. The card keeps the arrow that leads away from it.
            if (const auto mod = from.Rect->GetSceneObject()->GetComponent<SequentialRoadCollectionMod>())
                mod->ConnectionToNext = arrow;
            state->WidgetsToRelease.push_back(arrow->GetSceneObject());
        }
    }
    // Comes after the arrows, so a card's ConnectionToNext is already set when its mod refreshes.
    // This loop also runs when the block has no grid or arrows.
    for (const auto& tile : *tiles) {
        if (!tile.Rect) continue;
        const auto mod = tile.Rect->GetSceneObject()->GetComponent<SequentialRoadCollectionMod>();
        if (!mod) continue;
        const auto widget = tile.Rect->GetSceneObject()->GetComponent<ShopItemWidget>();
        if (!widget) {
            Log::Error("Offer road tile is missing ShopItemWidget", {}, {},
                       LogSite{"Populate", "SequentialRoadCollectionBlockPopulator"});
            continue;
        }
        co_await mod->AfterRefreshAfterPurchase(widget);
    }
}

}  // namespace

// Builds the offer road as a single job, because arrows can be drawn only when all tiles are in
// place. The tile tasks are gathered first and handed to FinishRoad together.
Task<> SequentialRoadCollectionBlockPopulator::Populate(Ref<SequentialRoadCollectionBlock> block, Context context) {
    const auto offers = CommonLocator::TryGet<IShopOffersManager>();
    // The offers manager's own filter comes first; the context's filter is used when there's no
    // manager or it has none.
    const auto filter = offers && offers->ShopFilter() ? offers->ShopFilter() : context.ShopFilter;
    ElementModelPairs road;
    for (const auto& item : block->StoreItems) {
        if (item && filter->CanShowElement(*item)) road.emplace_back(item, Cached(item->ItemDefinition.DefinitionId));
    }
    const auto data = Make<SequentialRoadData>(road, *block);
    if (data->ItemQueue.empty()) return CompletedTask();
    const auto& views = *Parameters->ShopViewComponent;
    // Any size other than Medium and OfferRoad gets the small prefab.
    const auto& blockTemplate = block->WidgetSize == StoreWidgetSize::Medium ? views.MediumSequentialRoadBlockPrefab
                                : block->WidgetSize == StoreWidgetSize::OfferRoad
                                    ? views.SequentialOfferRoadBlockPrefab
                                    : views.SmallSequentialRoadBlockPrefab;
    const auto blockObject = InstantiateBlock(blockTemplate, context.Parent);
    if (!blockObject) return CompletedTask();
    if (const auto timer = GetShopTimer(blockObject, context)) {
        timer->Set(*block, data->ItemQueue.front().second);
        timer->ShopTimerFinished = RefreshOnFinish(Parameters->EventBuilder);
    }
    if (context.ActiveHeader && !block->Description.empty())
        context.ActiveHeader->SetupDescription(LocalizationExtensions::ToLocalized(block->Description));
    // Must agree with the line length given to CreateRoad below, since FinishRoad reads the column
    // count back from this grid to place the tiles.
    if (const auto grid = blockObject->GetSceneObject()->GetComponent<ShopGrid>())
        grid->SetColumnCount(block->ItemsInRow);
    const auto tiles = std::make_shared<std::vector<RoadTile>>();
    std::vector<Task<>> tileTasks;
    const auto assets = Parameters->AssetManager;
    const auto state = State;
    // CreateRoad calls both lambdas before it returns, so they can capture by reference. The
    // coroutines inside run on after this method, so they take their data as parameters, by value.
    SequentialRoadPattern::CreateRoad(
        std::max(1, block->ItemsInRow), static_cast<int32_t>(data->ItemQueue.size()),
        [&](int32_t grid, int32_t road) {
            tileTasks.push_back([](Task<Ref<ShopItemWidget>> setup, Ref<SequentialRoadData> data, RoadTiles tiles,
                                   int32_t grid, int32_t road) -> Task<> {
                const auto widget = co_await setup;
                if (!widget) co_return;
                if (const auto mod = widget->GetSceneObject()->GetComponent<SequentialRoadCollectionMod>()) {
                    mod->SetData(data);
                } else {
                    ReportMissingMod("SequentialRoadCollectionMod");
                }
                // The tile is listed even without its mod, so the card still gets its place on the
                // road. A card that failed to load is not listed at all.
                tiles->push_back({grid, road, Cast<RectTransform>(widget->GetTransform())});
            }(PrepareItemWidgetSetupTask(data->ItemQueue[static_cast<size_t>(road)].first, blockObject, grid), data,
                                                               tiles, grid, road));
        },
        [&](int32_t grid, int32_t road) {
            if (!assets) return;
            tileTasks.push_back([](IAssetManager::Instance making, RoadTiles tiles, int32_t grid, int32_t road,
                                   std::shared_ptr<LayoutBuilder::LayoutPopulatedState> state) -> Task<> {
                const auto object = co_await making;
                if (!object) co_return;
                // Fillers are made directly by the asset manager, so they're added to the release
                // list here; the cards come through the shared set-up.
                state->WidgetsToRelease.push_back(object);
                tiles->push_back({grid, road, Cast<RectTransform>(object->GetTransform())});
            }(assets->InstantiateAsyncUnderParent("ShopMediumEmpty", blockObject->Content()), tiles, grid, road,
                                                                                               state));
        });
    AddJob(context, FinishRoad(std::move(tileTasks), tiles, blockObject, State));
    return CompletedTask();
}

// --- The upsell pick ---

namespace {

/// What the tall card's two name lines show: the item's display text, or its name without one.
std::string TallItemName(const Ref<IStoreItemDefinition>& definition) {
    if (!definition) return {};
    return definition->DisplayName.empty() ? definition->Name
                                           : LocalizationExtensions::ToLocalized(definition->DisplayName);
}

}  // namespace

void ShopAdditionalSection::Describe(TypeBuilder<ShopAdditionalSection> type) {
    type.Base<Behaviour>().Fields(FIELD(Content));
}

// Shows several offers next to one that buys them all. The block depends on that last one: without
// it, or when the filter refuses it, nothing is shown.
Task<> UpsellCollectionBlockPopulator::Populate(Ref<UpsellCollectionBlock> block, Context context) {
    std::vector<Ref<StretchableStoreItemElement>> kept;
    std::vector<Ref<IStoreItemModel>> models;
    for (const auto& item : block->StoreItems) {
        if (!item || !context.ShopFilter->CanShowElement(*item)) continue;
        // Both lists grow together, so kept[i] and models[i] belong to the same item; a model may
        // be null. The index counts shown items, so it matches the entry in the offer data even
        // when the filter has dropped some.
        kept.push_back(item);
        models.push_back(Cached(item->ItemDefinition.DefinitionId));
    }
    if (kept.empty() || !block->BuyAllItem) return CompletedTask();
    const auto buyAll = Cached(block->BuyAllItem->ItemDefinition.DefinitionId);
    if (!buyAll || !context.ShopFilter->CanShowItem(*buyAll->Definition())) return CompletedTask();
    // Copied before the list grows, as a reference to its front could be left dangling when
    // push_back moves the elements.
    const auto firstModel = models.front();
    // The buy-all model goes last: with three offers kept, they are 0 to 2 and buy-all is 3, the
    // same index its card gets below.
    models.push_back(buyAll);
    const auto data = Make<UpsellOfferData>(models, *block);
    const auto blockObject = InstantiateBlock(Parameters->ShopViewComponent->UpsellBlockPrefab, context.Parent);
    if (!blockObject) return CompletedTask();
    if (const auto timer = GetShopTimer(blockObject, context)) {
        timer->Set(*block, firstModel);
        timer->ShopTimerFinished = RefreshOnFinish(Parameters->EventBuilder);
    }
    if (context.ActiveHeader && !block->Description.empty())
        context.ActiveHeader->SetupDescription(LocalizationExtensions::ToLocalized(block->Description));
    const auto section = blockObject->GetSceneObject()->FindInChildren<ShopAdditionalSection>(Inactive::Include);
    for (size_t i = 0; i < kept.size(); ++i) {
        const auto& item = kept[i];
        const auto definition = models[i] ? models[i]->Definition() : nullptr;
        AddJob(context,
               [](Task<Ref<ShopItemWidget>> setup, Ref<UpsellOfferData> data, int32_t index,
                  Ref<StretchableStoreItemElement> item, std::string name) -> Task<> {
                   const auto widget = co_await setup;
                   if (!widget) co_return;
                   const auto mod = widget->GetSceneObject()->GetComponent<UpsellOfferMod>();
                   if (!mod) {
                       ReportMissingMod("UpsellOfferMod");
                       co_return;
                   }
                   // The offer data is set before the refresh, and both are part of the job, so a
                   // card isn't reported as done until it shows its purchase state.
                   mod->SetupTallItem(data, index, item->ItemsSpacing, item->Flag.AssetKey, name, item->IsShiny);
                   co_await mod->AfterRefreshAfterPurchase(widget);
               }(PrepareItemWidgetSetupTask(Ref<StoreItemElement>(item), blockObject, static_cast<int32_t>(i)), data,
                                                                           static_cast<int32_t>(i), item,
                                                                           TallItemName(definition)));
    }
    // Buy-all sits in the prefab's separate section if there is one, otherwise among the other
    // cards.
    const Ref<Transform> buyAllParent = section && section->Content ? section->Content : blockObject->Content();
    AddJob(context, [](Task<Ref<ShopItemWidget>> setup, Ref<UpsellOfferData> data) -> Task<> {
        const auto widget = co_await setup;
        if (!widget) co_return;
        if (const auto mod = widget->GetSceneObject()->GetComponent<UpsellOfferMod>()) {
            mod->SetupBuyAllItem(data);
            co_await mod->AfterRefreshAfterPurchase(widget);
        } else {
            ReportMissingMod("UpsellOfferMod");
        }
    }(PrepareItemWidgetSetupTask(block->BuyAllItem, buyAllParent, static_cast<int32_t>(kept.size())), data));
    return CompletedTask();
}

// --- Countdowns outside the blocks ---

void ShopLimitedPurchaseTimerInitializer::Describe(TypeBuilder<ShopLimitedPurchaseTimerInitializer> type) {
    type.Base<Behaviour>().Fields(FIELD(shopTimer), FIELD(disabledWhenFinished), FIELD(shopCategoryName),
                                  FIELD(storeType));
}

// Starts the countdown at once if the category's time data is ready and unclaimed, and otherwise
// hides the timer. OnUpdate can show it later, when the data is ready.
void ShopLimitedPurchaseTimerInitializer::SetupTimer(const std::string& categoryName) {
    const auto offers = CommonLocator::TryGet<IShopOffersManager>();
    dataModel =
        offers ? offers->GetLimitedPurchaseTimeData(categoryName, offers->GetStoreLayoutIds(storeType)) : nullptr;
    if (dataModel && shopTimer) {
        // Held weakly, so the timer's callback doesn't keep the object alive. If
        // disabledWhenFinished isn't set, the end of the countdown hides nothing.
        const Weak<SceneObject> hidden(disabledWhenFinished);
        shopTimer->ShopTimerFinished = [hidden] {
            if (const auto object = hidden.Lock()) object->SetActive(false);
        };
        if (dataModel->IsInitialized() && !dataModel->IsClaimed()) {
            StartTimer();
            return;
        }
    }
    if (shopTimer) shopTimer->GetSceneObject()->SetActive(false);
}

void ShopLimitedPurchaseTimerInitializer::StartTimer() {
    if (!shopTimer || !dataModel) return;
    // The timer gets its settings before it becomes visible, so it doesn't appear with old values.
    shopTimer->Set(dataModel->CreateTimerSettings(), dataModel->ReferenceItemModel);
    shopTimer->GetSceneObject()->SetActive(true);
}

// Picks up data that was still loading when SetupTimer ran. StartTimer switches the timer object
// on, so this check fails on later updates until something hides it again.
void ShopLimitedPurchaseTimerInitializer::OnUpdate() {
    if (dataModel && dataModel->IsInitialized() && shopTimer && !shopTimer->GetSceneObject()->IsActiveSelf())
        StartTimer();
}

void ShopCategoryTimerInitializer::Describe(TypeBuilder<ShopCategoryTimerInitializer> type) {
    type.Base<Behaviour>().Fields(FIELD(shopTimer), FIELD(shopCategoryName), FIELD(storeType));
}

// Takes the countdown from the category's first layout element, which must implement
// ITimerSettings. An unknown category is only logged, while an element of the wrong kind also
// switches off this component's object.
void ShopCategoryTimerInitializer::SetupTimer(const std::string& categoryName) {
    const auto offers = CommonLocator::TryGet<IShopOffersManager>();
    const auto store = CommonLocator::TryGet<IStoreApi>();
    if (!offers) return;
    Ref<ShopLayoutCategory> category;
    Ref<IShopLayoutElement> first;
    if (!offers->TryGetCategory(offers->GetStoreLayoutIds(storeType), categoryName, category, first)) {
        Log::Error("Category with name " + categoryName + " doesn't exist in shop", {}, {},
                   LogSite{"SetupTimer", "ShopCategoryTimerInitializer"});
        return;
    }
    // Points into the element held by first, so it's valid only as long as that reference is; a
    // null element gives null here too.
    const auto settings = dynamic_cast<const ITimerSettings*>(first.Get());
    if (!settings) {
        Log::Error("ShopLayoutCategory for " + categoryName + " doesn't implement ITimerSettings", {}, {},
                   LogSite{"SetupTimer", "ShopCategoryTimerInitializer"});
        GetSceneObject()->SetActive(false);
        return;
    }
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto storeDefinition = content ? content->Find<StoreDefinition>(category->Store.DefinitionId) : nullptr;
    // The timer also gets the first item of the category's store. If the store, its definition or
    // its content is missing, it runs on the settings alone, with a null model.
    const auto models = store && storeDefinition ? store->GetStoreContent(storeDefinition->StoreKey)
                                                 : std::vector<Ref<IStoreItemModel>>{};
    if (shopTimer) shopTimer->Set(*settings, models.empty() ? nullptr : models.front());
}

}  // namespace Tarnwick
