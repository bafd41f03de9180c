// The tiles that show gear and gear-like things on the equipment screens and wherever a reward is listed: one item in
// its tier's frame, an equipment slot, a material or tier placeholder, the marks of the merging screens, and the lines
// of bonuses and stats. Screens own them; the pooled tiles are refilled in place and keep what a refill leaves alone.
#pragma once

#include <functional>
#include <optional>

#include "data/assets/Poolable.h"
#include "game/widgets/UISettings.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel::Ftue {
class PointerAnchorRef;
}  // namespace Quorvel::Ftue

namespace Quorvel {
class ScrollTag;
class ShineEffect;
}  // namespace Quorvel

namespace Tarnwick {

class IGearManagementApi;
class ICurrencyApi;
class IGearBonusLocalizer;

/// One gear item, or anything shown like one. A tap reports the item, or that the tile is empty.
class GearItemWidget : public Poolable {
public:
    static constexpr const char* LevelLabelTextId = "UI/Misc/Lv.";

    static void Describe(TypeBuilder<GearItemWidget> type);

    /// The label reads "Lv.12" at level 12, is empty at level 0 and stays hidden for a token. `noFade` makes the tile
    /// opaque; otherwise its transparency is left to the caller.
    Task<Ref<GearItemWidget>> Set(Ref<IGearItem> item, bool noFade = false);
    /// No tier takes Common's look. A label of none leaves the text as it was. Gear hides the label unless the
    /// template keeps it on.
    Task<> SetWithParameters(std::string iconKey, std::optional<ItemSlot> slot, std::optional<ItemTier> tier,
                             bool relic, std::optional<std::string> label, bool gear);
    /// A bare icon and its label; the frame keeps its colours.
    Task<> SetSimple(std::string iconKey, std::string label, float imageScale = 1);
    void SetFrameColors(Color bgBottomColor, Color bgTopColor, Color bgFillingColor, Color bgStrokeColor);
    Task<> BumpLevelLabel();
    /// Over 0.08 s.
    Task<> FadeIn();
    Task<> FadeOut();
    void OverrideTransparency(float alpha);
    /// Invisible and empty.
    void Clear();

    const Ref<IGearItem>& Item() const { return item; }
    const Ref<UISettings>& Settings() const { return settings; }

    std::function<void(Ref<IGearItem>)> Clicked;
    std::function<void()> ClickedEmpty;

protected:
    void OnCreated() override;

    Ref<IGearItem> item;
    Ref<IGearManagementApi> gearManagementApi;
    Ref<UISettings> settings;
    Ref<Ftue::PointerAnchorRef> pointerAnchorRef;
    Ref<ScrollTag> scrollTag;
    Ref<CanvasGroup> cg;
    Ref<Image> bgBottom;
    Ref<Image> bgTop;
    Ref<Image> bgFilling;
    Ref<Image> bgStroke;
    Ref<SceneObject> slotParent;
    Ref<Image> slotShadow;
    Ref<Image> slotIcon;
    Ref<Image> slotFilling;
    Ref<UIAddressableImage> itemIcon;
    Ref<Label> levelLabel;
    Ref<UIButton> clickButton;
    Ref<SceneObject> relicIcon;
    Ref<Image> raritySymbol;
    Ref<Label> rarityValue;
    PlayableRef levelBumpPlayable;
    /// Keeps the level label visible for gear items.
    bool turnOnGearOverride = false;

private:
    void OnClick();
    Task<> LoadIcon(std::string iconKey, float scale);
};

/// An equipment slot of the gear screen: its empty icon, or the item worn there with an arrow when it can be upgraded.
class SlotGearItemWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<SlotGearItemWidget> type);

    Task<> Set(Ref<IGearItem> item);
    /// Below its maximum level, with gold and material enough for the next level.
    bool CanLevelUp(const IGearItem& item);

    std::function<void(Ref<IGearItem>)> Clicked;
    bool IsEmpty = true;
    Tarnwick::ItemSlot ItemSlot{};
    Ref<SceneObject> EmptyIcon;
    Ref<GearItemWidget> ItemWidget;
    PlayableRef EquipPlayableEffect;
    Ref<SceneObject> ArrowNotification;
    Ref<ShineEffect> ShineEffect;

private:
    void OnCreated() override;

    Ref<IGearManagementApi> gearApi;
    Ref<ICurrencyApi> currencyApi;
};

/// A material with its amount, or the placeholder of a tier. A tap reports the content's id unless it is 0.
class SlotIconWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<SlotIconWidget> type);

    /// The amount reads "2,500".
    Task<Ref<SlotIconWidget>> SetAsync(int64_t amount, int64_t id, std::string iconAddressableKey,
                                       std::optional<ItemTier> frameTier, bool noFade = false);
    /// Always in the material frame, whatever the tier.
    Task<> SetWithParameters(std::string slotLabel, std::string iconKey, std::optional<ItemTier> tier = std::nullopt);
    /// The tier's name in its frame; the content id is the tier's value plus 1, so Common reports 1.
    void SetWithTier(ItemTier tier);
    Task<> FadeIn();
    Task<> FadeOut();
    void OverrideTransparency(float alpha);
    void Clear();

    int64_t ContentId() const { return contentId; }

    std::function<void(int64_t)> Clicked;

private:
    void OnCreated() override;
    void SetFrame(Color bottom, Color top, Color filling, Color stroke);

    int64_t contentId = 0;
    Ref<CanvasGroup> cg;
    Ref<UIAddressableImage> contentIcon;
    Ref<UIButton> clickButton;
    Ref<Label> label;
    Ref<UISettings> settings;
    Ref<Image> bgBottom;
    Ref<Image> bgTop;
    Ref<Image> bgFilling;
    Ref<Image> bgStroke;
};

/// A gear tile with the marks that the merging screens put on it.
class MergingGearItemWrapper final : public Poolable {
public:
    static void Describe(TypeBuilder<MergingGearItemWrapper> type);

    void SetEquipped(bool enable);
    /// The overlay follows the check mark.
    void SetCheckMark(bool enable, ItemTier tier);
    void SetMergingFlag(bool enable);
    /// Its sprite is chosen by the tier even while it stays hidden: the skull for a tier with a rarity level.
    void SetOverlay(bool enable, ItemTier tier);
    void SetTokenCount(bool enable, int32_t count);
    bool HasCheckMark() const;

    Ref<GearItemWidget> Slot;

private:
    Ref<Image> overlay;
    Ref<SceneObject> checkMark;
    Ref<SceneObject> equipped;
    Ref<SceneObject> mergingFlag;
    Ref<Sprite> silhouetteSprite;
    Ref<Sprite> silhouetteSkullSprite;
    Ref<Label> tokenCount;
};

/// A titled group of an inventory; its tiles go under Content.
class GearCategoryGroupWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<GearCategoryGroupWidget> type);

    Ref<Label> Name;
    Ref<Transform> Content;
};

/// One line with a gear bonus's description.
class GearBonusBlockWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<GearBonusBlockWidget> type);

    /// No bonus hides the line.
    void Set(const Ref<IGearBonus>& bonus, IGearBonusLocalizer& localizer);
    void Hide();

private:
    Ref<Label> stat;
};

/// One line comparing a stat's old and new value.
class StatBlockWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<StatBlockWidget> type);

    void Set(std::string statName, std::string oldValue, std::string newValue, bool arrowVisible);
    void Hide();
    void SetArrowVisible(bool visible);

private:
    Ref<Label> statNameLabel;
    Ref<Label> oldValueLabel;
    Ref<Label> newValueLabel;
    Ref<SceneObject> arrowObject;
};

}  // namespace Tarnwick
