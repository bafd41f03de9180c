// The populator of each class of shop block, and the parts of the views that the collection blocks lay out: the
// dots under the chapter pack carousel, the grid and arrows of the offer road, the buy-all section of the upsell
// pick, and the countdowns of a starter pack or a category shown outside the shop's blocks.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game_logic/shop/client/ShopOffersManager.h"
#include "platform/math/Vector.h"
#include "screens/shop/CollectionItemMods.h"
#include "screens/shop/LayoutBuilder.h"

namespace Quorvel {
// Forward declarations are enough here, because this header uses these types only through Ref
// handles or by reference. Source files that call their methods need the full headers.
class GridLayout;
class RectTransform;
class IPoolManager;
}  // namespace Quorvel

namespace Tarnwick {

class ShopTimer;

// --- Single items ---

/// The huge and large blocks differ only in their template.
template <class TBlock, Ref<ShopLayoutBlock> SharedShopViewComponent::* BlockTemplate>
class SingleItemBlockPopulator : public LayoutBlockPopulator<TBlock> {
protected:
    // Context has to be qualified with LayoutBlockPopulatorBase because the direct base depends on
    // TBlock, and the compiler does not look up unqualified names in a dependent base.
    Task<> Populate(Ref<TBlock> block, LayoutBlockPopulatorBase::Context context) override {
        // BlockTemplate is a pointer to member, so the field is fixed at compile time while the
        // template itself is read from the view component on each call. The this-> is needed for
        // the same dependent base.
        this->PopulateSingleItem(*block, context, this->Parameters->ShopViewComponent.Get()->*BlockTemplate);
        return CompletedTask();
    }
};

// A further block size of this kind needs a Ref<ShopLayoutBlock> field in SharedShopViewComponent
// and one more class like this one.
class HugeItemBlockPopulator final
    : public SingleItemBlockPopulator<HugeItemBlock, &SharedShopViewComponent::HugeBlockPrefab> {};
class LargeItemBlockPopulator final
    : public SingleItemBlockPopulator<LargeItemBlock, &SharedShopViewComponent::LargeBlockPrefab> {};

class MediumItemBlockPopulator final : public LayoutBlockPopulator<MediumItemBlock> {
protected:
    // Protected, so a block is filled through the base class and not by calling the override
    // directly. Context needs no qualifier here, since the base is a concrete
    // LayoutBlockPopulator.
    Task<> Populate(Ref<MediumItemBlock> block, Context context) override;
};

class SmallItemBlockPopulator final : public LayoutBlockPopulator<SmallItemBlock> {
protected:
    Task<> Populate(Ref<SmallItemBlock> block, Context context) override;
};

class MediumItemBlockExtendedPopulator final : public LayoutBlockPopulator<MediumItemBlockExtended> {
protected:
    Task<> Populate(Ref<MediumItemBlockExtended> block, Context context) override;
};

class SmallItemBlockExtendedPopulator final : public LayoutBlockPopulator<SmallItemBlockExtended> {
protected:
    Task<> Populate(Ref<SmallItemBlockExtended> block, Context context) override;
};

class TimerItemBlockPopulator final : public LayoutBlockPopulator<TimerItemBlock> {
protected:
    Task<> Populate(Ref<TimerItemBlock> block, Context context) override;
};

// --- Offers that change with time or purchases ---

class LargeTimerDrivenCollectionBlockPopulator final : public LayoutBlockPopulator<LargeTimerDrivenCollectionBlock> {
protected:
    Task<> Populate(Ref<LargeTimerDrivenCollectionBlock> block, Context context) override;
};

class LargeSequentialCollectionBlockPopulator final : public LayoutBlockPopulator<LargeSequentialCollectionBlock> {
protected:
    Task<> Populate(Ref<LargeSequentialCollectionBlock> block, Context context) override;
};

class LargeLimitedDailyDropBlockPopulator final : public LayoutBlockPopulator<LargeLimitedDailyDropBlock> {
protected:
    Task<> Populate(Ref<LargeLimitedDailyDropBlock> block, Context context) override;
};

class LimitedPurchaseTimeItemBlockPopulator final : public LayoutBlockPopulator<LimitedPurchaseTimeItemBlock> {
protected:
    Task<> Populate(Ref<LimitedPurchaseTimeItemBlock> block, Context context) override;
};

// --- The chapter packs ---

class CardIndicatorDot final : public Behaviour {
public:
    static void Describe(TypeBuilder<CardIndicatorDot> type);
    void SetHighlighted(bool active);

private:
    Ref<SceneObject> activeImage;
    Ref<SceneObject> inactiveImage;
};

/// The dots under the carousel: one for each card, the one on show lit.
class ShopCardIndicator final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopCardIndicator> type);
    /// Ends when every dot exists and is in its place.
    Task<> Setup(Ref<ChapterPackData> model);
    // Takes no index, so the card to light has to come from the state held here. ChapterPackMod
    // calls its model's OnUpdate once the widget shows the new card, which is the point where a
    // view of that model can catch up.
    void Refresh();

    std::vector<Ref<CardIndicatorDot>> Dots;

private:
    Ref<Transform> content;
    std::string indicatorDotAddress;
    Ref<ChapterPackData> cardIndicatorModel;
};

class SequentialChaptersCollectionBlockPopulator final
    : public LayoutBlockPopulator<SequentialChaptersCollectionBlock> {
protected:
    // ChapterPackMod reads its ChapterPackData already in Setup and returns early without it, so
    // the model must be on the mod before the widget is set up. Otherwise the card keeps the
    // texts, image and arrows of its template.
    Task<> Populate(Ref<SequentialChaptersCollectionBlock> block, Context context) override;
};

// --- The offer road ---

/// Rows left to right, then right to left, and so on.
struct SequentialRoadPattern {
    using TileAction = std::function<void(int32_t gridIndex, int32_t roadIndex)>;
    // Calls back with both the cell in the grid and the step of the road. Counting from 0 with
    // lines of 3, cells 3, 4 and 5 carry steps 5, 4 and 3. A road of 4 tiles therefore ends in
    // cell 5, and cells 3 and 4 before it have no tile, which is what the second callback is for.
    static void CreateRoad(int32_t lineLength, int32_t roadLength, const TileAction& roadTile,
                           const TileAction& emptyTile);
    // Reversing a row is its own inverse: with lines of 3, cell 3 maps to step 5 and cell 5 to
    // step 3, while cells 0 to 2 keep their number.
    static int32_t GetRoadTileIndex(int32_t gridIndex, int32_t lineLength);
};

class ShopGrid final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopGrid> type);
    // The zigzag of SequentialRoadPattern looks right only while the column count equals the
    // lineLength given to it. With another count the turns fall in the middle of a row.
    void SetColumnCount(int32_t count);
    int32_t ColumnsCount() const;
    Vector2 CellSize() const;
    Vector2 Spacing() const;

private:
    Ref<GridLayout> grid;
};

struct ArrowTransformOffset {
    // Starts at 1 and not 0, so that an offset nobody filled in leaves the arrow at its own size.
    float Scale = 1;
    /// Degrees about z.
    float Rotation = 0;
    Vector3 PositionOffset;

    // Declared here but defined outside the class, because the type is still incomplete at this
    // point.
    static const ArrowTransformOffset Identity;
    void ApplyTransform(RectTransform& transform) const;

    static void Describe(TypeBuilder<ArrowTransformOffset> type);
};

class AArrow {
public:
    // Stores the three transforms and places nothing. The placing waits for InitializeConnection,
    // so an arrow can be built before its tiles have their final positions.
    AArrow(Ref<RectTransform> start, Ref<RectTransform> end, Ref<RectTransform> line)
        : startRect(std::move(start)), endRect(std::move(end)), Line(std::move(line)) {}
    // Arrows are held through pointers to this base, so the destructor has to be virtual.
    virtual ~AArrow() = default;
    virtual void InitializeConnection() = 0;

protected:
    Ref<RectTransform> startRect;
    Ref<RectTransform> endRect;

public:
    Ref<RectTransform> Line;
};

/// An arrow of its own size, set midway between its tiles and turned towards the second.
class FixedSizeArrow final : public AArrow {
public:
    // The offset is copied, so later changes to the value it came from do not reach an arrow
    // already built.
    FixedSizeArrow(Ref<RectTransform> start, Ref<RectTransform> end, Ref<RectTransform> line,
                   std::optional<Vector2> flipWhenFacingAwayDirection, ArrowTransformOffset offset)
        : AArrow(std::move(start), std::move(end), std::move(line)),
          flipWhenFacingAwayDirection(flipWhenFacingAwayDirection),
          arrowTransformOffset(offset) {}
    void InitializeConnection() override;

private:
    // Empty when no direction was given to compare the arrow with.
    std::optional<Vector2> flipWhenFacingAwayDirection;
    ArrowTransformOffset arrowTransformOffset;
};

class ArrowComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<ArrowComponent> type);
    void AddArrow(std::shared_ptr<AArrow> arrow);
    const Ref<RectTransform>& Content() const { return content; }

private:
    Ref<RectTransform> content;
    // AArrow is a plain C++ class and no Behaviour, hence shared_ptr in place of the Ref handles
    // used for scene components.
    std::vector<std::shared_ptr<AArrow>> connections;
};

class ShopArrows final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopArrows> type);
    static constexpr const char* ArrowHorizontal = "ShopArrow_Horizontal";
    static constexpr const char* ArrowVertical = "ShopArrow_Vertical";

    // The arrow arrives through a task, so the caller has to await it before handing it on.
    // SequentialRoadCollectionMod switches the sprite of such an arrow through its
    // ConnectionToNext.
    Task<Ref<SequentialRoadArrow>> Connect(int32_t index, Ref<RectTransform> start, Ref<RectTransform> end);

private:
    Ref<IPoolManager> poolManager;
    Ref<ArrowComponent> arrowComponent;
    std::vector<ArrowTransformOffset> arrowTransformOffsets;
};

class SequentialRoadCollectionBlockPopulator final : public LayoutBlockPopulator<SequentialRoadCollectionBlock> {
protected:
    // SequentialRoadCollectionMod does nothing in its refresh without SequentialRoadData and skips
    // the arrow while ConnectionToNext is null. Both must be set before the refresh that is to
    // show them.
    Task<> Populate(Ref<SequentialRoadCollectionBlock> block, Context context) override;
};

// --- The upsell pick ---

class ShopAdditionalSection final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopAdditionalSection> type);
    Ref<Transform> Content;
};

class UpsellCollectionBlockPopulator final : public LayoutBlockPopulator<UpsellCollectionBlock> {
protected:
    // UpsellOfferMod gets its UpsellOfferData through SetupTallItem. Until that call, its refresh
    // cannot show an offer as claimed.
    Task<> Populate(Ref<UpsellCollectionBlock> block, Context context) override;
};

// --- Countdowns outside the blocks ---

class ShopLimitedPurchaseTimerInitializer final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopLimitedPurchaseTimerInitializer> type);
    void SetupTimer(const std::string& categoryName);
    void StartTimer();

protected:
    // Uses the category stored on the component. A SetupTimer call made by other code before
    // OnStart is followed by this one with shopCategoryName.
    void OnStart() override { SetupTimer(shopCategoryName); }
    void OnUpdate() override;

private:
    Ref<ShopTimer> shopTimer;
    Ref<SceneObject> disabledWhenFinished;
    std::string shopCategoryName;
    StoreType storeType = StoreType::Main;
    Ref<LimitedPurchaseTimeData> dataModel;
};

class ShopCategoryTimerInitializer final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopCategoryTimerInitializer> type);
    void SetupTimer(const std::string& categoryName);

protected:
    // This class overrides no OnUpdate, unlike ShopLimitedPurchaseTimerInitializer, so after this
    // setup it does no polling of its own.
    void OnStart() override { SetupTimer(shopCategoryName); }

private:
    Ref<ShopTimer> shopTimer;
    std::string shopCategoryName;
    StoreType storeType = StoreType::Main;
};

}  // namespace Tarnwick
