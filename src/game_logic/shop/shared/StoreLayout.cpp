/*
 * Works out which store items each block and item element of a shop layout can sell, and describes
 * the fields of the layout types for the code that reads them from data. Blocks answer
 * GetStoreItemIds by walking their elements: plain elements are read directly or through
 * CollectionIds, while an extended element gathers its own item and whatever its mods list. Each
 * id list is built afresh from the object's fields, and these methods change nothing in the object
 * they read. RegisterStoreLayout then hands the described types to the type registry in one call.
 */
#include "game_logic/shop/shared/StoreLayout.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

/// The items of the elements that have one, then the advertisement items of those that have one.
template <class Element>
StoreItemIds CollectionIds(const std::vector<Ref<Element>>& elements) {
    // Two passes keep all main items ahead of all advertisement items. Elements with items 10 and
    // 11, where only the first has an advertisement item, 20, give 10, 11, 20 and not 10, 20, 11.
    StoreItemIds ids;
    for (const auto& element : elements) {
        // A null element is skipped, and the null test has to come first because the second test
        // reads through the reference.
        if (element && !element->ItemDefinition.IsEmpty()) ids.push_back(element->ItemDefinition.DefinitionId);
    }
    // This pass does not depend on the first: an element without an item of its own still
    // contributes its advertisement item.
    for (const auto& element : elements) {
        if (element && !element->AltItemForAd.IsEmpty()) ids.push_back(element->AltItemForAd.DefinitionId);
    }
    return ids;
}

// An absent list and an empty one both add nothing, so callers can pass a mod's answer on without
// testing it. A plain StoreItemIds is accepted too, by conversion to the optional.
void Append(StoreItemIds& ids, const std::optional<StoreItemIds>& more) {
    if (more) ids.insert(ids.end(), more->begin(), more->end());
}

}  // namespace

// No AdItem means that the mod names no store item of its own, which is reported as no list and
// not as an empty one.
std::optional<StoreItemIds> StoreItemElementAd::GetStoreItemIds() const {
    if (!AdItem) return std::nullopt;
    return StoreItemIds{AdItem->DefinitionId};
}

// Always returns a list, which is empty when there are no alternatives; Append treats that the
// same as no list.
std::optional<StoreItemIds> StoreItemElementAltItems::GetStoreItemIds() const {
    StoreItemIds ids;
    for (const auto& item : AltItems) ids.push_back(item.DefinitionId);
    return ids;
}

std::optional<StoreItemIds> StoreItemElementBatch::GetStoreItemIds() const {
    if (!BatchBuyItem) return std::nullopt;
    return StoreItemIds{BatchBuyItem->DefinitionId};
}

// The element's own item is always the first entry, so the list is never empty. With item 5,
// advertisement item 6 and alternatives 7 and 8 the result is 5, 6, 7, 8. The background and sale
// mods are not asked, since they keep the base answer of no list.
StoreItemIds ExtendedStoreItemElement::GetStoreItemIds() const {
    StoreItemIds ids{ItemDefinition.DefinitionId};
    if (OptionalAd) Append(ids, OptionalAd->GetStoreItemIds());
    if (Batch) Append(ids, Batch->GetStoreItemIds());
    if (AltItems) Append(ids, AltItems->GetStoreItemIds());
    return ids;
}

// Each call makes a new object, so two calls for the same element give results of different
// identity; a caller that keys a cache on the element must keep the result. The batch, alternative
// items and background override are not carried over, and Background keeps its default.
Ref<StoreItemElement> StoreItemElementExtensions::ToStoreItemElement(const ExtendedStoreItemElement& element) {
    const auto plain = Make<StoreItemElement>();
    plain->ItemDefinition = element.ItemDefinition;
    plain->ShopWidget = element.ShopWidget;
    if (element.OptionalAd) {
        plain->OptionalAdActivity = element.OptionalAd->AdActivity;
        // The mod marks a missing item with an empty optional, the plain element with an empty
        // selection, so the one is turned into the other here.
        plain->AltItemForAd = element.OptionalAd->AdItem.value_or(Selection<IStoreItemDefinition>{});
        plain->AdBehaviour = element.OptionalAd->AdBehaviour;
    }
    if (element.Sale) {
        plain->OptionalSaleTag = element.Sale->SaleTag;
        plain->OptionalSaleValue = element.Sale->SaleValue;
    }
    return plain;
}

// Called on the base but answered from the object's own class, so a LargeItemBlock does not report
// itself as the HugeItemBlock it derives from.
std::string AShopLayoutElement::Kind() const {
    return TypeOf(*this).Name();
}

std::string AShopDisplayConditionDefinition::Kind() const {
    return TypeOf(*this).Name();
}

// Either part may be missing: a null or empty Item leaves only the batch item, and with neither
// the list is empty. LargeItemBlock inherits this.
StoreItemIds HugeItemBlock::GetStoreItemIds() const {
    StoreItemIds ids;
    if (Item && !Item->ItemDefinition.IsEmpty()) ids.push_back(Item->ItemDefinition.DefinitionId);
    if (!BatchItem.IsEmpty()) ids.push_back(BatchItem.DefinitionId);
    return ids;
}

StoreItemIds MediumItemBlock::GetStoreItemIds() const {
    StoreItemIds ids;
    for (const auto& item : Items) {
        if (item && !item->ItemDefinition.IsEmpty()) ids.push_back(item->ItemDefinition.DefinitionId);
    }
    return ids;
}

// Unlike the plain blocks, this one leaves the choice of ids to each element, so the mods' items
// follow directly after the item they belong to.
StoreItemIds MediumItemBlockExtended::GetStoreItemIds() const {
    StoreItemIds ids;
    for (const auto& item : Items) {
        if (item) Append(ids, item->GetStoreItemIds());
    }
    return ids;
}

// Lists the items of the whole rotation, not just the one whose turn it is.
StoreItemIds LargeTimerDrivenCollectionBlock::GetStoreItemIds() const {
    return CollectionIds(StoreItems);
}

// Lists the whole sequence, whatever the player has already claimed; no player state is read here.
StoreItemIds LargeSequentialCollectionBlock::GetStoreItemIds() const {
    return CollectionIds(StoreItems);
}

StoreItemIds SequentialChaptersCollectionBlock::GetStoreItemIds() const {
    return CollectionIds(StoreItems);
}

StoreItemIds SequentialRoadCollectionBlock::GetStoreItemIds() const {
    return CollectionIds(StoreItems);
}

// BuyAllItem is a plain element and the tiles are stretchable ones, so it cannot join their vector
// and goes through CollectionIds in a vector of its own. Tiles 1 and 2 with advertisement item 9,
// and a buy-all item 3, give 1, 2, 9, 3.
StoreItemIds UpsellCollectionBlock::GetStoreItemIds() const {
    StoreItemIds ids = CollectionIds(StoreItems);
    if (BuyAllItem) Append(ids, CollectionIds(std::vector<Ref<StoreItemElement>>{BuyAllItem}));
    return ids;
}

// TimerItemReference is left out because it only decides when the offers can be claimed; the block
// does not sell it.
StoreItemIds LimitedPurchaseTimeItemBlock::GetStoreItemIds() const {
    return CollectionIds(StoreItems);
}

// Drops are listed one by one with repeats kept: unlock item 30 and three drops of item 40 give
// 30, 40, 40, 40.
StoreItemIds LargeLimitedDailyDropBlock::GetStoreItemIds() const {
    StoreItemIds ids;
    if (UnlockItem) ids.push_back(UnlockItem->ItemDefinition.DefinitionId);
    for (const auto& drop : DailyDrops) ids.push_back(drop.DefinitionId);
    return ids;
}

// The mods name no serialisable base, unlike the elements, because AStoreItemElementMod is not a
// SerializableObject; elements hold them by value in optionals.
void StoreItemElementAd::Describe(TypeBuilder<StoreItemElementAd> type) {
    type.Fields(FIELD(AdItem), FIELD(AdBehaviour), FIELD(AdActivity));
}

void StoreItemElementAltItems::Describe(TypeBuilder<StoreItemElementAltItems> type) {
    type.Fields(FIELD(AltItems));
}

void StoreItemElementBackgroundOverride::Describe(TypeBuilder<StoreItemElementBackgroundOverride> type) {
    type.Fields(FIELD(Background));
}

void StoreItemElementBatch::Describe(TypeBuilder<StoreItemElementBatch> type) {
    type.Fields(FIELD(BatchBuyItem), FIELD(DefaultCount), FIELD(BatchCount), FIELD(BuyButtonText).With(HoldsTextKey{}));
}

void StoreItemElementSale::Describe(TypeBuilder<StoreItemElementSale> type) {
    type.Fields(FIELD(SaleTag).With(HoldsTextKey{}), FIELD(SaleValue));
}

void StoreItemElement::Describe(TypeBuilder<StoreItemElement> type) {
    type.Base<SerializableObject>().Fields(FIELD(ItemDefinition), FIELD(ShopWidget), FIELD(Background),
                                           FIELD(OptionalAdActivity), FIELD(AltItemForAd), FIELD(AdBehaviour),
                                           FIELD(OptionalSaleTag).With(HoldsTextKey{}), FIELD(OptionalSaleValue));
}

// Naming StoreItemElement as the base brings in its fields, so only the added one is listed.
void ChapterStoreItemElement::Describe(TypeBuilder<ChapterStoreItemElement> type) {
    type.Base<StoreItemElement>().Fields(FIELD(ChapterDefinitionId));
}

void StretchableStoreItemElement::Describe(TypeBuilder<StretchableStoreItemElement> type) {
    type.Base<StoreItemElement>().Fields(FIELD(Flag), FIELD(ItemsSpacing), FIELD(IsShiny));
}

void ExtendedStoreItemElement::Describe(TypeBuilder<ExtendedStoreItemElement> type) {
    type.Base<SerializableObject>().Fields(FIELD(ItemDefinition), FIELD(ShopWidget), FIELD(BackgroundOverride),
                                           FIELD(OptionalAd), FIELD(Batch), FIELD(AltItems), FIELD(Sale));
}

// A category holds its blocks by reference to this base, so the data has to say which class each
// one is; the discriminator carries that.
void AShopLayoutElement::Describe(TypeBuilder<AShopLayoutElement> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void HugeItemBlock::Describe(TypeBuilder<HugeItemBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(DisplayCount), FIELD(Item), FIELD(BatchCount), FIELD(BatchItem),
                                           FIELD(BuyButtonText).With(HoldsTextKey{}));
}

void LargeItemBlock::Describe(TypeBuilder<LargeItemBlock> type) {
    type.Base<HugeItemBlock>();
}

void MediumItemBlock::Describe(TypeBuilder<MediumItemBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(Items));
}

void SmallItemBlock::Describe(TypeBuilder<SmallItemBlock> type) {
    type.Base<MediumItemBlock>();
}

void MediumItemBlockExtended::Describe(TypeBuilder<MediumItemBlockExtended> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(Items));
}

void SmallItemBlockExtended::Describe(TypeBuilder<SmallItemBlockExtended> type) {
    type.Base<MediumItemBlockExtended>();
}

// The keys give the names used in the data. The members are called differently because the class
// already declares Caption, OptionalHours and OptionalStart as methods, and a field cannot share a
// method's name.
void TimerItemBlock::Describe(TypeBuilder<TimerItemBlock> type) {
    type.Base<AShopLayoutElement>().Fields(
        FIELD(Mode).Key("TimerMode"), FIELD(CaptionKey).Key("Caption").With(HoldsTextKey{}),
        FIELD(OptionalReferenceItem), FIELD(Hours).Key("OptionalHours"), FIELD(Start).Key("OptionalStart"));
}

// Hours keeps its own name in the data here, whereas the blocks that implement ITimerSettings read
// theirs from OptionalHours.
void LargeTimerDrivenCollectionBlock::Describe(TypeBuilder<LargeTimerDrivenCollectionBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(Hours), FIELD(StoreItems));
}

void LargeSequentialCollectionBlock::Describe(TypeBuilder<LargeSequentialCollectionBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(StoreItems));
}

void SequentialChaptersCollectionBlock::Describe(TypeBuilder<SequentialChaptersCollectionBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(StoreItems));
}

// There is no timer mode among the fields, because the class itself fixes it to Periodic.
void SequentialRoadCollectionBlock::Describe(TypeBuilder<SequentialRoadCollectionBlock> type) {
    type.Base<AShopLayoutElement>().Fields(
        FIELD(ElementKey), FIELD(StoreItems), FIELD(CaptionKey).Key("Caption").With(HoldsTextKey{}),
        FIELD(Hours).Key("OptionalHours"), FIELD(Start).Key("OptionalStart"), FIELD(WidgetSize), FIELD(ItemsInRow),
        FIELD(Description).With(HoldsTextKey{}));
}

void UpsellCollectionBlock::Describe(TypeBuilder<UpsellCollectionBlock> type) {
    type.Base<AShopLayoutElement>().Fields(
        FIELD(ElementKey), FIELD(StoreItems), FIELD(BuyAllItem), FIELD(CaptionKey).Key("Caption").With(HoldsTextKey{}),
        FIELD(Hours).Key("OptionalHours"), FIELD(Start).Key("OptionalStart"), FIELD(Description).With(HoldsTextKey{}));
}

void LimitedPurchaseTimeItemBlock::Describe(TypeBuilder<LimitedPurchaseTimeItemBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(ElementKey), FIELD(ClaimableDurationHours), FIELD(TimerItemReference),
                                           FIELD(StoreItems));
}

void LargeLimitedDailyDropBlock::Describe(TypeBuilder<LargeLimitedDailyDropBlock> type) {
    type.Base<AShopLayoutElement>().Fields(FIELD(TokenCurrency), FIELD(InitialAmountHint), FIELD(DailyAmountHint),
                                           FIELD(MessageText).With(HoldsTextKey{}), FIELD(UnlockItem), FIELD(DailyItem),
                                           FIELD(DailyDrops));
}

void ShopPopupProperties::Describe(TypeBuilder<ShopPopupProperties> type) {
    type.Base<SerializableObject>().Fields(FIELD(HeaderKey), FIELD(PopupArea), FIELD(CloseAfterPurchase));
}

void ShopLayoutCategory::Describe(TypeBuilder<ShopLayoutCategory> type) {
    type.Base<SerializableObject>().Fields(FIELD(CategoryName), FIELD(DisplayCategoryName).With(HoldsTextKey{}),
                                           FIELD(ShopPopupProperties), FIELD(Store), FIELD(Elements),
                                           FIELD(DisplayRequirement));
}

void StoreLayoutDefinition::Describe(TypeBuilder<StoreLayoutDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Categories));
}

void AShopDisplayConditionDefinition::Describe(TypeBuilder<AShopDisplayConditionDefinition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

// Has no fields: the class named in the data is the whole condition.
void PremiumAccountOnlyCondition::Describe(TypeBuilder<PremiumAccountOnlyCondition> type) {
    type.Base<AShopDisplayConditionDefinition>();
}

void ShowWhenAvailableCondition::Describe(TypeBuilder<ShowWhenAvailableCondition> type) {
    type.Base<AShopDisplayConditionDefinition>().Fields(FIELD(StoreItems));
}

// The layout is a version content definition and is registered as such; the types it is built from
// go through RegisterTypes, the two polymorphic bases included. A new block or condition class
// needs its Describe and a place in this list.
void RegisterStoreLayout() {
    RegisterDefinitions<StoreLayoutDefinition>();
    RegisterTypes<StoreItemElementAd, StoreItemElementAltItems, StoreItemElementBackgroundOverride,
                  StoreItemElementBatch, StoreItemElementSale, StoreItemElement, ChapterStoreItemElement,
                  StretchableStoreItemElement, ExtendedStoreItemElement, AShopLayoutElement, HugeItemBlock,
                  LargeItemBlock, MediumItemBlock, SmallItemBlock, MediumItemBlockExtended, SmallItemBlockExtended,
                  TimerItemBlock, LargeTimerDrivenCollectionBlock, LargeSequentialCollectionBlock,
                  SequentialChaptersCollectionBlock, SequentialRoadCollectionBlock, UpsellCollectionBlock,
                  LimitedPurchaseTimeItemBlock, LargeLimitedDailyDropBlock, ShopPopupProperties, ShopLayoutCategory,
                  AShopDisplayConditionDefinition, PremiumAccountOnlyCondition, ShowWhenAvailableCondition>();
}

}  // namespace Tarnwick
