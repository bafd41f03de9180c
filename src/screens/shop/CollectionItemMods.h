// The mods that draw the shop's collection offers inside an ordinary card: the chapter pack carousel, a tile of the
// offer road with the arrow that leaves it, and a tall item or the buy-all item of an upsell pick. The block
// populators bind each to its collection's state right after the card is made.
#pragma once

#include <optional>
#include <vector>

#include "data/assets/Poolable.h"
#include "game/widgets/RewardItemWidget.h"
#include "game_logic/shop/client/CollectionOfferState.h"
#include "screens/shop/ShopItemWidget.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class Image;
class GraphicMaterial;
class Sprite;
class ShineEffect;
class LinearLayout;
}  // namespace Quorvel

namespace Tarnwick {

class ChapterPackMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ChapterPackMod> type);

    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;
    Task<> AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;
    /// Draws the current card; nothing while no data is bound.
    void SetupChapterCard();
    /// Steps by `direction` cards; a request while a step runs is dropped.
    void Move(Ref<ShopItemWidget> widget, int32_t direction);
    void MoveToPosition(Ref<ShopItemWidget> widget, int32_t targetIndex);

    Ref<Tarnwick::ChapterPackData> ChapterPackData;

private:
    Task<> Step(Ref<ShopItemWidget> widget, int32_t direction);

    int32_t directionLeft = -1;
    int32_t directionRight = 1;
    Ref<Label> chapterName;
    Ref<UIAddressableImage> chapterImage;
    Ref<UIButton> moveLeft;
    Ref<UIButton> moveRight;
    std::vector<Ref<Image>> grayedImages;
    Ref<GraphicMaterial> grayMaterial;
    std::vector<Ref<SceneObject>> sparkleEffects;
    std::vector<Ref<Label>> grayedText;
    Ref<Transform> content;
    RewardImageOverrides rewardImageOverrides;
    std::vector<Ref<RewardItemWidget>> rewardItemWidgets;
    AsyncBlock guard;
};

/// The pooled arrow between two tiles of the road; its look is the state of the tile that it leaves.
class SequentialRoadArrow final : public Poolable {
public:
    static void Describe(TypeBuilder<SequentialRoadArrow> type);
    void SetState(SequentialRoadConnectionType type);

private:
    Ref<Image> arrowImage;
    Ref<Sprite> arrowClaimed;
    Ref<Sprite> arrowClaimable;
    Ref<Sprite> arrowLocked;
};

class SequentialRoadCollectionMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<SequentialRoadCollectionMod> type);

    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;
    /// Draws the tile as claimed, current or locked.
    Task<> AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;
    void SetData(Ref<Tarnwick::SequentialRoadData> data) { SequentialRoadData = std::move(data); }

    Ref<Tarnwick::SequentialRoadData> SequentialRoadData;
    /// None on the last tile.
    Ref<SequentialRoadArrow> ConnectionToNext;

private:
    void Unlock(const ShopItemWidget& widget);
    void Lock(ShopItemWidget& widget);
    void ShowIcons(bool claimed, bool claimable, bool locked, bool ad);
    void SetBackground(const Ref<Sprite>& sprite, Color color);

    Ref<Image> backgroundGlow;
    Ref<ShineEffect> shineEffect;
    Ref<Image> itemLockedIcon;
    Ref<SceneObject> itemClaimedIcon;
    Ref<Image> itemAdIcon;
    Ref<Label> priceText;
    std::vector<Ref<SceneObject>> disabledWhenClaimed;
    std::vector<Ref<Image>> rewardIcons;
    Color rewardAvailableColor = Color::White;
    Color rewardClaimedColor = Color::White;
    Ref<Image> background;
    Ref<Sprite> claimedBackground;
    Ref<Sprite> claimableBackground;
    Ref<Sprite> lockedBackground;
    Color lockedBackgroundColorMultiplier = Color::White;
};

/// The image overrides of the upsell items' rewards, one entry for each item in turn.
struct UpsellRewardImageOverrideSettings {
    std::vector<Tarnwick::RewardImageOverrides> RewardImageOverrides;

    static void Describe(TypeBuilder<UpsellRewardImageOverrideSettings> type);
};

class UpsellOfferMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<UpsellOfferMod> type);

    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;
    Task<> AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;
    void SetupTallItem(Ref<Tarnwick::UpsellOfferData> data, int32_t itemIndex, float itemsSpacing, std::string flagKey,
                       const std::string& itemName, bool isShiny);
    void SetupBuyAllItem(Ref<Tarnwick::UpsellOfferData> data) { UpsellOfferData = std::move(data); }

    Ref<Tarnwick::UpsellOfferData> UpsellOfferData;

private:
    Ref<Label> nameUpper;
    Ref<Label> nameLower;
    Ref<Transform> header;
    std::vector<BackgroundStyle> backgroundStyles;
    Ref<Image> background;
    Ref<Image> gradient;
    Ref<LinearLayout> rewards;
    std::optional<UpsellRewardImageOverrideSettings> rewardOverrideSettings;
    std::vector<Ref<RewardItemWidget>> rewardItemWidgets;
    std::vector<Ref<ShineEffect>> shineEffects;
    std::vector<Ref<SceneObject>> sparkleEffects;
};

}  // namespace Tarnwick
