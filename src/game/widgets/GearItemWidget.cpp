/*
 * Fills the tiles and lines of the equipment screens from items, definitions and settings. An item
 * tile's Set resolves the item's definition and level and hands plain values to SetWithParameters,
 * which dresses the frame and ends in LoadIcon; SetSimple reaches the same LoadIcon by a shorter
 * way. A slot tile wraps an item tile, passes its taps on and works out the upgrade arrow from
 * gear level and wallet. Filling a tile waits for its icon, so steps placed after the load, such
 * as making the tile opaque, happen only once the picture is in.
 */
#include "game/widgets/GearItemWidget.h"

#include <fmt/format.h>

#include "framework/core/CommonLocator.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Pointer.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/Scrolling.h"
#include "ui/tutorial/PointerModule.h"

namespace Tarnwick {

namespace {

constexpr float FadeSeconds = 0.08f;

void Tint(const Ref<Image>& image, Color color) {
    if (image) image->SetColor(color);
}

// The group is taken by value, so the coroutine holds its own reference while the tween runs.
// Without a group the task simply ends, and a caller awaiting the fade needs no check.
Task<> Fade(Ref<CanvasGroup> group, float to) {
    if (!group) co_return;
    co_await Extensions::ToTask(Tweens::Field(group, &CanvasGroup::Alpha, to, FadeSeconds));
}

// An id of 0 or a currency the wallet does not know counts as a balance of 0, which still covers a
// cost of 0.
int32_t Balance(ICurrencyApi& currencies, int64_t definitionId) {
    const auto currency = definitionId != 0 ? currencies.GetCurrencyByDefinitionId(definitionId) : nullptr;
    return currency ? currency->Amount : 0;
}

}  // namespace

// GearItemWidget

void GearItemWidget::Describe(TypeBuilder<GearItemWidget> type) {
    type.Base<Poolable>().Fields(FIELD(settings), FIELD(pointerAnchorRef), FIELD(scrollTag), FIELD(cg), FIELD(bgBottom),
                                 FIELD(bgTop), FIELD(bgFilling), FIELD(bgStroke), FIELD(slotParent), FIELD(slotShadow),
                                 FIELD(slotIcon), FIELD(slotFilling), FIELD(itemIcon), FIELD(levelLabel),
                                 FIELD(clickButton), FIELD(relicIcon), FIELD(raritySymbol), FIELD(rarityValue),
                                 FIELD(levelBumpPlayable), FIELD(turnOnGearOverride));
}

void GearItemWidget::OnCreated() {
    Poolable::OnCreated();
    if (clickButton) clickButton->AddEventTrigger(this, &GearItemWidget::OnClick);
    // Set tries again while this is null, so a tile created before the API can be found still gets
    // its levels later.
    if (!gearManagementApi) gearManagementApi = CommonLocator::TryGet<IGearManagementApi>();
}

// The item alone decides which callback is meant: a filled tile without a Clicked handler does not
// fall through to ClickedEmpty. SetWithParameters and SetSimple leave the item as it is, so a tile
// filled only through them reports its taps as empty.
void GearItemWidget::OnClick() {
    if (item) {
        if (Clicked) Clicked(item);
        return;
    }
    if (ClickedEmpty) ClickedEmpty();
}

Task<Ref<GearItemWidget>> GearItemWidget::Set(Ref<IGearItem> gearItem, bool noFade) {
    const Ref<GearItemWidget> self(this);
    // A tile of a list that its tap sorted anew, showing another item under the finger, is no longer what the tap
    // meant: the second touch of a double tap on it must not pick that item too.
    const bool sameItem = item == gearItem || (item && gearItem && item->Id == gearItem->Id);
    // Items are compared by Id as well as by object, so refreshing a tile with a new object for
    // the same item leaves a running double tap intact. Going from empty to empty counts as the
    // same too.
    if (!sameItem) Pointers::Repurposed(*this);
    // Stored before the icon loads, so a tap during the load already reports the new item.
    item = gearItem;
    const auto definition = gearItem ? gearItem->Definition.GetOrDefault() : nullptr;
    if (!gearManagementApi) gearManagementApi = CommonLocator::TryGet<IGearManagementApi>();
    const int32_t level = gearItem && gearManagementApi ? gearManagementApi->GetGearLevel(*gearItem) : 0;
    // No value and an empty string differ here: an empty string wipes the text of a reused tile,
    // as at level 0, while no value, kept for tokens, leaves the text untouched. An item whose
    // definition is not found is labelled like ordinary gear.
    std::optional<std::string> label;
    if (!definition || !definition->Token) {
        label = level != 0 ? fmt::format("{0}{1}", LocalizationExtensions::ToLocalized(LevelLabelTextId), level)
                           : std::string();
    }
    // An empty tile goes the same way, with no slot and no tier, so its slot mark is hidden and
    // its frame returns to Common's look.
    co_await SetWithParameters(definition ? definition->Icon.Asset2DKey : std::string(),
                               definition ? std::optional(definition->Slot) : std::nullopt,
                               gearItem ? std::optional(gearItem->Tier) : std::nullopt, definition && definition->Relic,
                               label, true);
    // Comes after the load, so a tile that Clear made invisible appears together with its new
    // picture.
    if (noFade) OverrideTransparency(1);
    co_return self;
}

Task<> GearItemWidget::SetWithParameters(std::string iconKey, std::optional<ItemSlot> slot,
                                         std::optional<ItemTier> tier, bool relic, std::optional<std::string> label,
                                         bool gear) {
    SetActive(relicIcon, relic);
    if (settings) {
        const auto& look = settings->GetTier(tier.value_or(ItemTier::Common));
        SetFrameColors(look.bgBottomColor, look.tierColor, look.bgFillingColor, look.bgStrokeColor);
        if (raritySymbol) {
            // A tier without a symbol hides the image and leaves the number alone; the number is
            // written only when there is a symbol for it to go with.
            raritySymbol->SetSprite(look.raritySymbol);
            SetActive(raritySymbol, look.raritySymbol != nullptr);
            if (look.raritySymbol && rarityValue) rarityValue->SetText(std::to_string(look.raritySymbolLevel));
        }
        if (slot) {
            SetActive(slotParent, true);
            if (slotIcon) {
                slotIcon->SetSprite(settings->GetSlotSettings(*slot).slotIcon);
                slotIcon->SetColor(look.bgBottomColor);
            }
            Tint(slotFilling, look.tierColor);
        }
    }
    // Stands outside the settings block so that a tile without settings still hides the slot mark
    // of its previous content.
    if (!slot) SetActive(slotParent, false);
    if (label && levelLabel) SetLocalized(levelLabel, *label);
    // Visibility follows the gear flag and the template's override, not the text: gear with the
    // override off hides the label even if its text was just set.
    SetActive(levelLabel, turnOnGearOverride || !gear);
    // The scale of 1 undoes one that SetSimple may have left on a reused tile.
    co_await LoadIcon(std::move(iconKey), 1);
}

Task<> GearItemWidget::SetSimple(std::string iconKey, std::string label, float imageScale) {
    // The tile may have shown a real item before, so each mark that belongs to an item is switched
    // off here.
    SetActive(relicIcon, false);
    SetActive(raritySymbol, false);
    if (slotShadow) slotShadow->SetEnabled(false);
    SetActive(slotParent, false);
    if (levelLabel) {
        SetLocalized(levelLabel, label);
        SetActive(levelLabel, true);
    }
    co_await LoadIcon(std::move(iconKey), imageScale);
}

Task<> GearItemWidget::LoadIcon(std::string iconKey, float scale) {
    if (!itemIcon) co_return;
    // The icon stays off while its sprite loads, so a reused tile never flashes its last picture.
    itemIcon->SetEnabled(false);
    // The local reference keeps the image alive across the wait, and nothing after the wait
    // touches the tile itself.
    const Ref<UIAddressableImage> icon = itemIcon;
    co_await icon->SetImage(std::move(iconKey));
    icon->SetEnabled(true);
    icon->GetTransform()->SetLocalScale(Vector3(scale, scale, scale));
}

void GearItemWidget::SetFrameColors(Color bgBottomColor, Color bgTopColor, Color bgFillingColor, Color bgStrokeColor) {
    Tint(bgBottom, bgBottomColor);
    Tint(bgTop, bgTopColor);
    Tint(bgFilling, bgFillingColor);
    Tint(bgStroke, bgStrokeColor);
}

Task<> GearItemWidget::BumpLevelLabel() {
    // A template without a playable finishes at once, so the bump can be awaited unconditionally.
    if (const auto playable = levelBumpPlayable.GetPlayable()) co_await playable->Play();
}

Task<> GearItemWidget::FadeIn() {
    return Fade(cg, 1);
}

Task<> GearItemWidget::FadeOut() {
    return Fade(cg, 0);
}

void GearItemWidget::OverrideTransparency(float alpha) {
    if (cg) cg->SetAlpha(alpha);
}

// The alpha stays 0 afterwards, so the next filling must pass noFade or be followed by FadeIn or
// OverrideTransparency to be seen. Dropping the item makes later taps report an empty tile; the
// callbacks stay attached.
void GearItemWidget::Clear() {
    OverrideTransparency(0);
    if (itemIcon) itemIcon->Clear();
    item = nullptr;
}

// SlotGearItemWidget

void SlotGearItemWidget::Describe(TypeBuilder<SlotGearItemWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(ItemSlot), FIELD(EmptyIcon), FIELD(ItemWidget), FIELD(EquipPlayableEffect),
                                  FIELD(ArrowNotification), FIELD(ShineEffect));
}

void SlotGearItemWidget::OnCreated() {
    if (ItemWidget) {
        // The slot owns the tile and the tile owns this callback, so a strong reference here would
        // keep both alive for good. The slot's own Clicked is read at the tap, which lets a screen
        // assign it after creation.
        const Weak<SlotGearItemWidget> self(this);
        ItemWidget->Clicked = [self](Ref<IGearItem> tapped) {
            const auto slot = self.Lock();
            if (slot && slot->Clicked) slot->Clicked(std::move(tapped));
        };
    }
    Set(nullptr).Forget();
}

Task<> SlotGearItemWidget::Set(Ref<IGearItem> item) {
    IsEmpty = !item;
    SetActive(EmptyIcon, IsEmpty);
    if (IsEmpty) {
        if (ItemWidget) {
            ItemWidget->Clear();
            SetActive(ItemWidget, false);
        }
        SetActive(ArrowNotification, false);
        co_return;
    }
    if (ItemWidget) {
        // The tile is activated only after its icon has loaded. It is asked to be opaque because
        // emptying the slot left its alpha at 0.
        co_await ItemWidget->Set(item, true);
        SetActive(ItemWidget, true);
    }
    // Nothing here listens to the wallet or the gear level, so the arrow and the shine are a
    // snapshot that changes with the next Set.
    const bool upgradable = CanLevelUp(*item);
    SetActive(ArrowNotification, upgradable);
    if (ShineEffect) ShineEffect->SetEnabled(upgradable);
}

// Any missing piece, be it an API, the definition or the slot's stats scaling, answers false, so
// no arrow is shown on incomplete data.
bool SlotGearItemWidget::CanLevelUp(const IGearItem& item) {
    if (!gearApi) gearApi = CommonLocator::TryGet<IGearManagementApi>();
    if (!currencyApi) currencyApi = CommonLocator::TryGet<ICurrencyApi>();
    if (!gearApi || !currencyApi) return false;
    const int32_t maxLevel = gearApi->GetMaxLevel(item);
    const int32_t level = gearApi->GetGearLevel(item);
    const auto definition = item.Definition.GetOrDefault();
    const auto scaling = definition ? gearApi->GetStatsScaling(definition->Slot) : nullptr;
    if (!scaling) return false;
    const int32_t goldCost = GearCalculator::GetUpgradeCost(level, scaling->UpgradeCosts);
    const int32_t materialCost = GearCalculator::GetUpgradeCost(level, scaling->MaterialCosts);
    // Both costs must be covered, and an exact amount is enough: with costs of 400 gold and 10
    // material, 400 and 10 pass while 500 and 9 fail. At the maximum level the answer is false
    // whatever the wallet holds.
    return level < maxLevel && Balance(*currencyApi, scaling->SoftCurrency.DefinitionId) >= goldCost &&
           Balance(*currencyApi, scaling->MaterialCurrency.DefinitionId) >= materialCost;
}

// SlotIconWidget

void SlotIconWidget::Describe(TypeBuilder<SlotIconWidget> type) {
    type.Base<Poolable>().Fields(FIELD(cg), FIELD(contentIcon), FIELD(clickButton), FIELD(label), FIELD(settings),
                                 FIELD(bgBottom), FIELD(bgTop), FIELD(bgFilling), FIELD(bgStroke));
}

void SlotIconWidget::OnCreated() {
    Poolable::OnCreated();
    if (!clickButton) return;
    clickButton->AddEventTrigger(this, [this] {
        // The id is read at the tap, so a refilled tile reports its current content. 0 marks a
        // tile with no content, before the first filling and after Clear, and its taps are
        // dropped.
        if (contentId != 0 && Clicked) Clicked(contentId);
    });
}

Task<Ref<SlotIconWidget>> SlotIconWidget::SetAsync(int64_t amount, int64_t id, std::string iconAddressableKey,
                                                   std::optional<ItemTier> frameTier, bool noFade) {
    const Ref<SlotIconWidget> self(this);
    contentId = id;
    co_await SetWithParameters(Format("{0:N0}", amount), std::move(iconAddressableKey), frameTier);
    if (noFade) OverrideTransparency(1);
    co_return self;
}

Task<> SlotIconWidget::SetWithParameters(std::string slotLabel, std::string iconKey, std::optional<ItemTier>) {
    if (label) SetLocalized(label, slotLabel);
    if (settings) {
        SetFrame(settings->materialBgBottomColor, settings->materialColor, settings->materialBgFillingColor,
                 settings->materialBgStrokeColor);
    }
    // The label and frame are already set by now, so a template without an icon still shows both.
    // As with the gear tile, the image is off while its sprite loads and is held by a local
    // reference.
    if (!contentIcon) co_return;
    const Ref<UIAddressableImage> icon = contentIcon;
    icon->SetEnabled(false);
    co_await icon->SetImage(std::move(iconKey));
    icon->SetEnabled(true);
}

void SlotIconWidget::SetWithTier(ItemTier tier) {
    if (label) SetLocalized(label, EnumName(tier));
    // The shift by 1 keeps Common, whose value is 0, from looking like no content and losing its
    // taps; a handler subtracts 1 to get the tier back. It is set before the settings check, so
    // taps work even without a frame to show.
    contentId = static_cast<int64_t>(tier) + 1;
    if (!settings) return;
    const auto& look = settings->GetTier(tier);
    SetFrame(look.bgBottomColor, look.tierColor, look.bgFillingColor, look.bgStrokeColor);
}

void SlotIconWidget::SetFrame(Color bottom, Color top, Color filling, Color stroke) {
    Tint(bgBottom, bottom);
    Tint(bgTop, top);
    Tint(bgFilling, filling);
    Tint(bgStroke, stroke);
}

Task<> SlotIconWidget::FadeIn() {
    return Fade(cg, 1);
}

Task<> SlotIconWidget::FadeOut() {
    return Fade(cg, 0);
}

void SlotIconWidget::OverrideTransparency(float alpha) {
    if (cg) cg->SetAlpha(alpha);
}

void SlotIconWidget::Clear() {
    OverrideTransparency(0);
    if (contentIcon) contentIcon->Clear();
    contentId = 0;
}

// MergingGearItemWrapper

void MergingGearItemWrapper::Describe(TypeBuilder<MergingGearItemWrapper> type) {
    type.Base<Poolable>().Fields(FIELD(overlay), FIELD(checkMark), FIELD(equipped), FIELD(mergingFlag),
                                 FIELD(silhouetteSprite), FIELD(silhouetteSkullSprite), FIELD(tokenCount), FIELD(Slot));
}

void MergingGearItemWrapper::SetEquipped(bool enable) {
    SetActive(equipped, enable);
}

void MergingGearItemWrapper::SetCheckMark(bool enable, ItemTier tier) {
    // Passes the tier on even when unchecking, since the overlay picks its sprite either way.
    SetOverlay(enable, tier);
    SetActive(checkMark, enable);
}

void MergingGearItemWrapper::SetMergingFlag(bool enable) {
    SetActive(mergingFlag, enable);
}

void MergingGearItemWrapper::SetOverlay(bool enable, ItemTier tier) {
    if (!overlay) return;
    SetActive(overlay, enable);
    // A rarity level of 0 gives the plain silhouette, 1 or more the skull. A wrapper without a
    // tile, or whose tile has no settings, falls back to the plain one.
    const bool skull = Slot && Slot->Settings() && Slot->Settings()->GetTier(tier).raritySymbolLevel > 0;
    overlay->SetSprite(skull ? silhouetteSkullSprite : silhouetteSprite);
}

void MergingGearItemWrapper::SetTokenCount(bool enable, int32_t count) {
    if (!tokenCount) return;
    SetActive(tokenCount, enable);
    // A hidden counter keeps its old text, which is harmless to the next showing because enabling
    // it always writes the count anew.
    if (enable) tokenCount->SetText(std::to_string(count));
}

// The mark has no field of its own: the active state of the check mark object is the record, so
// changing that object directly changes the answer. Without the object the answer is false.
bool MergingGearItemWrapper::HasCheckMark() const {
    return checkMark && checkMark->IsActiveSelf();
}

// The lines.

void GearCategoryGroupWidget::Describe(TypeBuilder<GearCategoryGroupWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(Name), FIELD(Content));
}

void GearBonusBlockWidget::Describe(TypeBuilder<GearBonusBlockWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(stat));
}

void GearBonusBlockWidget::Set(const Ref<IGearBonus>& bonus, IGearBonusLocalizer& localizer) {
    if (!bonus) return Hide();
    GetSceneObject()->SetActive(true);
    // The bonus words itself and uses the localizer for texts and numbers, so the caller's choice
    // of localizer decides how its values are decorated.
    if (stat) SetLocalized(stat, bonus->GetDescription(localizer));
}

void GearBonusBlockWidget::Hide() {
    GetSceneObject()->SetActive(false);
}

void StatBlockWidget::Describe(TypeBuilder<StatBlockWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(statNameLabel), FIELD(oldValueLabel), FIELD(newValueLabel), FIELD(arrowObject));
}

void StatBlockWidget::Set(std::string statName, std::string oldValue, std::string newValue, bool arrowVisible) {
    // Switches the line back on after a Hide, so lines can be reused for a shorter or longer list
    // of stats.
    GetSceneObject()->SetActive(true);
    if (statNameLabel) SetLocalized(statNameLabel, statName);
    if (oldValueLabel) SetLocalized(oldValueLabel, oldValue);
    if (newValueLabel) SetLocalized(newValueLabel, newValue);
    SetArrowVisible(arrowVisible);
}

void StatBlockWidget::Hide() {
    GetSceneObject()->SetActive(false);
}

void StatBlockWidget::SetArrowVisible(bool visible) {
    SetActive(arrowObject, visible);
}

}  // namespace Tarnwick
