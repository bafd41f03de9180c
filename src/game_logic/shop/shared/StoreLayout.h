// The shop's content as data: a store layout names categories, each category sells the items of one store through
// an ordered list of blocks, and each block holds item elements that say which store item is offered and with which
// options (an advertisement, a batch purchase, alternative items, a sale ribbon). Read from the version contents and
// shared, unchanged, by every reader; code keys caches on the identity of blocks and elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"

namespace Tarnwick {

struct StoreDefinition;
using IStoreDefinition = StoreDefinition;
struct CurrencyDefinition;
using ICurrencyDefinition = CurrencyDefinition;

using StoreItemIds = std::vector<int64_t>;

enum class AdBehaviour { ItemFirst, AdFirst, Both };
ENUM_NAMES(AdBehaviour, ItemFirst, AdFirst, Both);

enum class StoreWidgetSize { Small, Medium, OfferRoad };
ENUM_NAMES(StoreWidgetSize, Small, Medium, OfferRoad);

/// How a block's countdown runs: to the next midnight of the synchronised clock, to the next multiple of
/// OptionalHours in the day, to the end of a reference item's offer, or to the end of the current period of
/// OptionalHours counted from OptionalStart.
enum class ShopTimerMode { Daily, Hourly, Reference, Periodic };
ENUM_NAMES(ShopTimerMode, Daily, Hourly, Reference, Periodic);

enum class PopupArea { Empty, FrameScroll };
ENUM_NAMES(PopupArea, Empty, FrameScroll);

/// A block's countdown, as the shop timers read it.
class ITimerSettings {
public:
    virtual ~ITimerSettings() = default;
    virtual ShopTimerMode TimerMode() const = 0;
    /// A text key.
    virtual const std::string& Caption() const = 0;
    /// The period in hours, for Hourly and Periodic.
    virtual float OptionalHours() const = 0;
    /// Where the first period starts, for Periodic.
    virtual DateTime OptionalStart() const = 0;
};

/// Settings made in code, never read from data.
struct TimerSettings final : ITimerSettings {
    ShopTimerMode Mode = ShopTimerMode::Daily;
    std::string CaptionKey;
    float Hours = 0;
    DateTime Start = DateTime::MinValue;

    ShopTimerMode TimerMode() const override { return Mode; }
    const std::string& Caption() const override { return CaptionKey; }
    float OptionalHours() const override { return Hours; }
    DateTime OptionalStart() const override { return Start; }
};

// The options of an extended item element. A mod lists the store items that it may sell, or none.

struct AStoreItemElementMod {
    virtual ~AStoreItemElementMod() = default;
    virtual std::optional<StoreItemIds> GetStoreItemIds() const { return std::nullopt; }
};

using IStoreItemElementMod = AStoreItemElementMod;

/// A rewarded advertisement offered as another way to get an item.
struct StoreItemElementAd : AStoreItemElementMod {
    std::optional<Selection<IStoreItemDefinition>> AdItem;  // What watching grants.
    AdBehaviour AdBehaviour = AdBehaviour::ItemFirst;
    Selection<IAdActivityDefinition> AdActivity;  // Empty: no advertisement is offered.

    std::optional<StoreItemIds> GetStoreItemIds() const override;
    static void Describe(TypeBuilder<StoreItemElementAd> type);
};

struct StoreItemElementAltItems : AStoreItemElementMod {
    std::vector<Selection<IStoreItemDefinition>> AltItems;  // Offered in place of the element's own item.

    std::optional<StoreItemIds> GetStoreItemIds() const override;
    static void Describe(TypeBuilder<StoreItemElementAltItems> type);
};

struct StoreItemElementBackgroundOverride : AStoreItemElementMod {
    Asset2DKeyDefinition Background;

    static void Describe(TypeBuilder<StoreItemElementBackgroundOverride> type);
};

/// A second purchase of the same offer in a larger amount.
struct StoreItemElementBatch : AStoreItemElementMod {
    std::optional<Selection<IStoreItemDefinition>> BatchBuyItem;
    int32_t DefaultCount = 0;
    int32_t BatchCount = 0;
    std::string BuyButtonText;  // A text key.

    std::optional<StoreItemIds> GetStoreItemIds() const override;
    static void Describe(TypeBuilder<StoreItemElementBatch> type);
};

struct StoreItemElementSale : AStoreItemElementMod {
    std::string SaleTag;               // A text key under "Shop/OptionalSaleTag".
    std::optional<int32_t> SaleValue;  // A percentage, shown when there is no tag.

    static void Describe(TypeBuilder<StoreItemElementSale> type);
};

/// One offered store item.
struct StoreItemElement : SerializableObject {
    Selection<IStoreItemDefinition> ItemDefinition;
    AssetKeyDefinition ShopWidget;                        // The widget template that shows the item.
    Asset2DKeyDefinition Background;                      // Empty: the widget's own.
    Selection<IAdActivityDefinition> OptionalAdActivity;  // Empty: no advertisement option.
    Selection<IStoreItemDefinition> AltItemForAd;         // What the advertisement option grants.
    AdBehaviour AdBehaviour = AdBehaviour::ItemFirst;
    std::string OptionalSaleTag;               // A text key under "Shop/OptionalSaleTag".
    std::optional<int32_t> OptionalSaleValue;  // A percentage, shown when there is no tag.

    static void Describe(TypeBuilder<StoreItemElement> type);
};

/// A chapter's pack.
struct ChapterStoreItemElement : StoreItemElement {
    int64_t ChapterDefinitionId = 0;

    static void Describe(TypeBuilder<ChapterStoreItemElement> type);
};

/// A tile of an upsell collection.
struct StretchableStoreItemElement : StoreItemElement {
    AssetKeyDefinition Flag;
    float ItemsSpacing = 0;
    bool IsShiny = false;

    static void Describe(TypeBuilder<StretchableStoreItemElement> type);
};

/// The newer form of an item element, whose options are mods.
struct ExtendedStoreItemElement : SerializableObject {
    Selection<IStoreItemDefinition> ItemDefinition;
    AssetKeyDefinition ShopWidget;
    std::optional<StoreItemElementBackgroundOverride> BackgroundOverride;
    std::optional<StoreItemElementAd> OptionalAd;
    std::optional<StoreItemElementBatch> Batch;
    std::optional<StoreItemElementAltItems> AltItems;
    std::optional<StoreItemElementSale> Sale;

    /// Its own item, then those of the advertisement, batch and alternative-items mods.
    StoreItemIds GetStoreItemIds() const;

    static void Describe(TypeBuilder<ExtendedStoreItemElement> type);
};

struct StoreItemElementExtensions {
    /// A new plain element with the item, the widget and what the advertisement and sale mods give.
    static Ref<StoreItemElement> ToStoreItemElement(const ExtendedStoreItemElement& element);
};

/// A block of a category. Its class names it, in the data and in Kind.
struct AShopLayoutElement : SerializableObject {
    std::string Kind() const;
    /// Every store item that the block may sell, duplicates kept; a new list on each call.
    virtual StoreItemIds GetStoreItemIds() const = 0;

    static void Describe(TypeBuilder<AShopLayoutElement> type);
};

using IShopLayoutElement = AShopLayoutElement;

struct HugeItemBlock : AShopLayoutElement {
    int32_t DisplayCount = 1;  // The amount of the single purchase.
    Ref<StoreItemElement> Item = Make<StoreItemElement>();
    int32_t BatchCount = 1;
    Selection<IStoreItemDefinition> BatchItem;  // Empty: no batch option.
    std::string BuyButtonText;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<HugeItemBlock> type);
};

struct LargeItemBlock : HugeItemBlock {
    static void Describe(TypeBuilder<LargeItemBlock> type);
};

struct MediumItemBlock : AShopLayoutElement {
    std::vector<Ref<StoreItemElement>> Items;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<MediumItemBlock> type);
};

struct SmallItemBlock : MediumItemBlock {
    static void Describe(TypeBuilder<SmallItemBlock> type);
};

struct MediumItemBlockExtended : AShopLayoutElement {
    std::vector<Ref<ExtendedStoreItemElement>> Items;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<MediumItemBlockExtended> type);
};

struct SmallItemBlockExtended : MediumItemBlockExtended {
    static void Describe(TypeBuilder<SmallItemBlockExtended> type);
};

/// Shows a countdown and sells nothing.
struct TimerItemBlock : AShopLayoutElement, ITimerSettings {
    ShopTimerMode Mode = ShopTimerMode::Daily;
    std::string CaptionKey;                                 // Under "Shop/Layout/TimerItemBlock/Caption/".
    Selection<IStoreItemDefinition> OptionalReferenceItem;  // Whose offer a Reference timer follows.
    float Hours = 0;
    DateTime Start = DateTime::MinValue;

    ShopTimerMode TimerMode() const override { return Mode; }
    const std::string& Caption() const override { return CaptionKey; }
    float OptionalHours() const override { return Hours; }
    DateTime OptionalStart() const override { return Start; }
    StoreItemIds GetStoreItemIds() const override { return {}; }
    static void Describe(TypeBuilder<TimerItemBlock> type);
};

/// A rotating offer: its items take turns, each for Hours hours.
struct LargeTimerDrivenCollectionBlock : AShopLayoutElement {
    float Hours = 0;
    std::vector<Ref<StoreItemElement>> StoreItems;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<LargeTimerDrivenCollectionBlock> type);
};

/// Items sold one after another; the first that is not claimed is on offer.
struct LargeSequentialCollectionBlock : AShopLayoutElement {
    std::vector<Ref<StoreItemElement>> StoreItems;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<LargeSequentialCollectionBlock> type);
};

/// The packs of the chapters that the player has finished.
struct SequentialChaptersCollectionBlock : AShopLayoutElement {
    std::vector<Ref<ChapterStoreItemElement>> StoreItems;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<SequentialChaptersCollectionBlock> type);
};

/// The offer road: its offers are bought in order, and it opens again with every period.
struct SequentialRoadCollectionBlock : AShopLayoutElement, ITimerSettings {
    std::string ElementKey;
    std::vector<Ref<StoreItemElement>> StoreItems;
    std::string CaptionKey;  // Under "Shop/Layout/SequentialRoadCollection/Caption/".
    float Hours = 0;
    DateTime Start = DateTime::MinValue;
    StoreWidgetSize WidgetSize = StoreWidgetSize::Small;
    int32_t ItemsInRow = 0;
    std::string Description;  // Under "Shop/Layout/SequentialRoadCollection/Description/".

    ShopTimerMode TimerMode() const override { return ShopTimerMode::Periodic; }
    const std::string& Caption() const override { return CaptionKey; }
    float OptionalHours() const override { return Hours; }
    DateTime OptionalStart() const override { return Start; }
    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<SequentialRoadCollectionBlock> type);
};

/// The upsell pick: single offers, or all of them at once; it opens again with every period.
struct UpsellCollectionBlock : AShopLayoutElement, ITimerSettings {
    std::string ElementKey;
    std::vector<Ref<StretchableStoreItemElement>> StoreItems;
    Ref<StoreItemElement> BuyAllItem;
    std::string CaptionKey;  // Under "Shop/Layout/UpsellCollection/Caption/".
    float Hours = 0;
    DateTime Start = DateTime::MinValue;
    std::string Description;

    ShopTimerMode TimerMode() const override { return ShopTimerMode::Periodic; }
    const std::string& Caption() const override { return CaptionKey; }
    float OptionalHours() const override { return Hours; }
    DateTime OptionalStart() const override { return Start; }
    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<UpsellCollectionBlock> type);
};

/// Offers that may be claimed for a while after the reference item was bought: the starter pack.
struct LimitedPurchaseTimeItemBlock : AShopLayoutElement {
    std::string ElementKey;
    float ClaimableDurationHours = 0;
    Selection<IStoreItemDefinition> TimerItemReference;
    std::vector<Ref<StoreItemElement>> StoreItems;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<LimitedPurchaseTimeItemBlock> type);
};

/// An unlock purchase followed by daily drops.
struct LargeLimitedDailyDropBlock : AShopLayoutElement {
    Selection<ICurrencyDefinition> TokenCurrency;  // A balance shows that the block was unlocked.
    int32_t InitialAmountHint = 0;
    int32_t DailyAmountHint = 0;
    std::string MessageText;  // Takes X (initial amount), Y (daily amount) and Z (number of drops).
    Ref<ExtendedStoreItemElement> UnlockItem;
    Ref<ExtendedStoreItemElement> DailyItem;
    std::vector<Selection<IStoreItemDefinition>> DailyDrops;

    StoreItemIds GetStoreItemIds() const override;
    static void Describe(TypeBuilder<LargeLimitedDailyDropBlock> type);
};

struct ShopPopupProperties : SerializableObject {
    std::string HeaderKey;
    PopupArea PopupArea = PopupArea::Empty;
    bool CloseAfterPurchase = false;

    static void Describe(TypeBuilder<ShopPopupProperties> type);
};

struct ShopLayoutCategory : SerializableObject {
    std::string CategoryName;         // How code finds it; compared exactly.
    std::string DisplayCategoryName;  // A text key under "Shop/Category/".
    Ref<ShopPopupProperties> ShopPopupProperties;
    Selection<IStoreDefinition> Store;  // Whose items it sells.
    std::vector<Ref<IShopLayoutElement>> Elements;
    Ref<IRequirement> DisplayRequirement;  // None: always shown.

    static void Describe(TypeBuilder<ShopLayoutCategory> type);
};

struct StoreLayoutDefinition : VersionContentDefinition {
    std::vector<Ref<ShopLayoutCategory>> Categories;

    static void Describe(TypeBuilder<StoreLayoutDefinition> type);
};

using IStoreLayoutDefinition = StoreLayoutDefinition;

// Whether a shop element may be shown.

struct AShopDisplayConditionDefinition : SerializableObject {
    std::string Kind() const;

    static void Describe(TypeBuilder<AShopDisplayConditionDefinition> type);
};

using IShopDisplayConditionDefinition = AShopDisplayConditionDefinition;

/// Met only for a premium account.
struct PremiumAccountOnlyCondition : AShopDisplayConditionDefinition {
    static void Describe(TypeBuilder<PremiumAccountOnlyCondition> type);
};

/// Met while one of the items is not claimed.
struct ShowWhenAvailableCondition : AShopDisplayConditionDefinition {
    std::vector<Selection<IStoreItemDefinition>> StoreItems;

    static void Describe(TypeBuilder<ShowWhenAvailableCondition> type);
};

void RegisterStoreLayout();

}  // namespace Tarnwick
