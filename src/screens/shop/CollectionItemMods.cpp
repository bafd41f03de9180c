/*
 * Adapts shop item widgets to three kinds of collection: a carousel of chapter cards, a road of
 * offers joined by arrows, and a group of upsell offers. The mods share a pattern: Setup prepares
 * the widget, and AfterRefreshAfterPurchase applies the claimed state again from a data object
 * that must be supplied from outside. In the carousel, a tap goes through Move and the guard to
 * Step, which advances the shared index, slides the card out, refills the widget and slides it
 * back in. On the road, the claimed, current or locked state of a tile decides its buttons,
 * background, icons and the arrow to the next tile. An upsell offer gets its look and its data in
 * SetupTallItem.
 */
#include "screens/shop/CollectionItemMods.h"

#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Layout.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

// Accepts null, so the result of a GetComponent call can be passed straight in. The effect is
// enabled before Play, so that it is not started while disabled.
void SetShine(const Ref<ShineEffect>& shine, bool on) {
    if (!shine) return;
    shine->SetEnabled(on);
    if (on) {
        shine->Play();
    } else {
        shine->Stop();
    }
}

}  // namespace

// --- The chapter packs ---

void ChapterPackMod::Describe(TypeBuilder<ChapterPackMod> type) {
    type.Base<Behaviour>().Fields(FIELD(directionLeft), FIELD(directionRight), FIELD(chapterName), FIELD(chapterImage),
                                  FIELD(moveLeft), FIELD(moveRight), FIELD(grayedImages), FIELD(grayMaterial),
                                  FIELD(sparkleEffects), FIELD(grayedText), FIELD(content), FIELD(rewardImageOverrides),
                                  FIELD(rewardItemWidgets));
}

// The item model is ignored, because the card comes from ChapterPackData, which must already be
// set.
Task<> ChapterPackMod::Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget> widget) {
    // A claimed card stays on show in gray, so the widget must not hide itself.
    widget->dontAutohide = true;
    SetupChapterCard();
    // The button handlers hold the widget weakly and so do not keep it alive. Once it is gone,
    // Lock gives null and Move returns.
    const Weak<ShopItemWidget> weak(widget);
    if (moveLeft) moveLeft->AddEventTrigger(this, [this, weak] { Move(weak.Lock(), directionLeft); });
    if (moveRight) moveRight->AddEventTrigger(this, [this, weak] { Move(weak.Lock(), directionRight); });
    for (const auto& reward : rewardItemWidgets) {
        if (reward) reward->CurrencyRewardImageOverrides = rewardImageOverrides;
    }
    return CompletedTask();
}

Task<> ChapterPackMod::AfterRefreshAfterPurchase(Ref<ShopItemWidget>) {
    // The index has not moved, but the current card may now be claimed, so the graying, shine and
    // sparkles are worked out again.
    SetupChapterCard();
    return CompletedTask();
}

void ChapterPackMod::SetupChapterCard() {
    // GetCurrent needs at least one offer, so an empty pack leaves the widget as it is.
    if (!ChapterPackData || ChapterPackData->Offers.empty()) return;
    const auto& card = ChapterPackData->GetCurrent();
    if (card.ChapterDefinition) {
        if (chapterName)
            SetLocalized(chapterName, LocalizationExtensions::ToLocalized(card.ChapterDefinition->DisplayName));
        // With an empty key the former image stays. The load is not awaited, so the picture may
        // appear after the texts.
        if (chapterImage && !card.ChapterDefinition->StageImage.Asset2DKey.empty())
            chapterImage->SetImage(card.ChapterDefinition->StageImage.Asset2DKey).Forget();
    }
    // Step applies the same CanMove test, so an arrow is shown only when its step can be taken.
    SetActive(moveLeft, ChapterPackData->CanMove(directionLeft));
    SetActive(moveRight, ChapterPackData->CanMove(directionRight));
    const bool claimed = ChapterPackData->IsClaimed(card.ItemModel);
    for (const auto& image : grayedImages) {
        if (!image) continue;
        // One widget shows one card after another, so null has to take the gray material off when
        // an unclaimed card follows a claimed one.
        image->Material = claimed ? grayMaterial : nullptr;
        SetShine(image->GetSceneObject()->GetComponent<ShineEffect>(), !claimed);
    }
    for (const auto& text : grayedText) {
        if (text) text->UsesGradient = !claimed;
    }
    for (const auto& sparkle : sparkleEffects) {
        if (sparkle) sparkle->SetActive(!claimed);
    }
}

void ChapterPackMod::Move(Ref<ShopItemWidget> widget, int32_t direction) {
    if (!widget) return;
    // The lambda holds strong Refs to the mod and the widget, so both last as long as the guard
    // keeps it.
    guard.Guard([self = Ref<ChapterPackMod>(this), widget, direction] { return self->Step(widget, direction); })
        .Forget();
}

void ChapterPackMod::MoveToPosition(Ref<ShopItemWidget> widget, int32_t targetIndex) {
    if (!ChapterPackData) return;
    // Turns a position into a relative step: from index 1 to 4 gives 3, from 4 to 1 gives -3.
    // Either is a single slide, not one for each card passed. The current index gives 0, which
    // moves nothing.
    const int32_t steps = targetIndex - ChapterPackData->CurrentIndex;
    if (!ChapterPackData->CanMove(steps)) {
        Log::Error("Cannot move to the desired position.", {}, {}, LogSite{"MoveToPosition", "ChapterPackMod"});
        return;
    }
    Move(std::move(widget), steps);
}

Task<> ChapterPackMod::Step(Ref<ShopItemWidget> widget, int32_t direction) {
    // A member coroutine stores only a raw this, so this Ref keeps the mod alive across the awaits
    // below.
    const Ref<ChapterPackMod> self(this);
    // Only the sign counts for the animation, so a jump of 3 cards slides as far as a step of 1.
    const float side = direction < 0 ? -1.f : 1.f;
    // Tested again here, because the index may have changed between the tap and the start of this
    // step.
    if (!ChapterPackData || direction == 0 || !ChapterPackData->CanMove(direction)) co_return;
    ChapterPackData->Move(direction);
    // A copy, not a reference, so the slide below cannot leave the widget with another card's item
    // if the pack changes meanwhile.
    const ChapterCardData next = ChapterPackData->GetCurrent();
    // A step forward has side 1, so the old card leaves towards x = -1000 and the new one enters
    // from x = 1000. A step back mirrors this.
    if (content) co_await Tweens::LocalMove(content, Axis::X, side * -1000, 0.3f).Eased(Ease::InQuad).ToTask();
    // The widget is refilled at the far end of the slide, so the old content is not seen changing
    // in place. Without content there is no slide and the swap happens at once.
    co_await widget->Setup(next.ItemModel, next.ItemElement);
    // Called after the setup, so listeners find the new index and the new card on show together.
    if (ChapterPackData->OnUpdate) ChapterPackData->OnUpdate();
    if (!content) co_return;
    auto position = content->GetLocalPosition();
    // Jumps to the opposite side without a tween. The first slide ends fast and the second starts
    // fast, so the two read as one movement.
    position.x = side * 1000;
    content->SetLocalPosition(position);
    co_await Tweens::LocalMove(content, Axis::X, 0, 0.3f).Eased(Ease::OutQuad).ToTask();
}

// --- The offer road ---

void SequentialRoadArrow::Describe(TypeBuilder<SequentialRoadArrow> type) {
    type.Base<Poolable>().Fields(FIELD(arrowImage), FIELD(arrowClaimed), FIELD(arrowClaimable), FIELD(arrowLocked));
}

// The state is that of the tile the arrow starts from. There is no default case, so an unlisted
// value leaves the sprite unchanged.
void SequentialRoadArrow::SetState(SequentialRoadConnectionType type) {
    if (!arrowImage) return;
    switch (type) {
        case SequentialRoadConnectionType::FromClaimed: arrowImage->SetSprite(arrowClaimed); break;
        case SequentialRoadConnectionType::FromClaimable: arrowImage->SetSprite(arrowClaimable); break;
        case SequentialRoadConnectionType::FromLocked: arrowImage->SetSprite(arrowLocked); break;
    }
}

void SequentialRoadCollectionMod::Describe(TypeBuilder<SequentialRoadCollectionMod> type) {
    type.Base<Behaviour>().Fields(
        FIELD(backgroundGlow), FIELD(shineEffect), FIELD(itemLockedIcon), FIELD(itemClaimedIcon), FIELD(itemAdIcon),
        FIELD(priceText), FIELD(disabledWhenClaimed), FIELD(rewardIcons), FIELD(rewardAvailableColor),
        FIELD(rewardClaimedColor), FIELD(background), FIELD(claimedBackground), FIELD(claimableBackground),
        FIELD(lockedBackground), FIELD(lockedBackgroundColorMultiplier));
}

Task<> SequentialRoadCollectionMod::Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget> widget) {
    widget->dontAutohide = true;
    return CompletedTask();
}

Task<> SequentialRoadCollectionMod::AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) {
    if (!SequentialRoadData) return CompletedTask();
    const auto& model = widget->ItemModel();
    const auto adButton = widget->AdButton();
    // Read before the branches below, because ToggleBuyButtons can change which buttons are
    // active.
    const bool ad = adButton && adButton->GetSceneObject()->IsActiveSelf();
    // The three tests are separate ifs and not a chain, so if two held for one item, the later
    // branch would overwrite the earlier one.
    if (SequentialRoadData->IsClaimed(model)) {
        widget->ToggleBuyButtons(false, false, true);
        SetBackground(claimedBackground, Color::White);
        ShowIcons(true, false, false, ad);
        if (ConnectionToNext) ConnectionToNext->SetState(SequentialRoadConnectionType::FromClaimed);
    }
    if (SequentialRoadData->IsCurrent(model)) {
        Unlock(*widget);
        ShowIcons(false, true, false, ad);
        if (ConnectionToNext) ConnectionToNext->SetState(SequentialRoadConnectionType::FromClaimable);
    }
    if (SequentialRoadData->IsLocked(model)) {
        Lock(*widget);
        ShowIcons(false, false, true, ad);
        if (ConnectionToNext) ConnectionToNext->SetState(SequentialRoadConnectionType::FromLocked);
    }
    return CompletedTask();
}

// The same widget may have been through Lock while its item was still ahead on the road, so the
// buy and claim buttons are set back to Default explicitly.
void SequentialRoadCollectionMod::Unlock(const ShopItemWidget& widget) {
    if (const auto buy = widget.BuyButton()) buy->SetState(UIButtonState::Default);
    if (const auto claim = widget.ClaimButton()) claim->SetState(UIButtonState::Default);
    if (const auto ad = widget.AdButton()) ad->IsDisabled = false;
    SetActive(itemLockedIcon, false);
    SetBackground(claimableBackground, Color::White);
}

// The buttons are disabled rather than hidden, so a locked tile can still show its price, which
// ShowIcons leaves on for this state.
void SequentialRoadCollectionMod::Lock(ShopItemWidget& widget) {
    if (const auto buy = widget.BuyButton()) buy->SetState(UIButtonState::Disabled);
    if (const auto ad = widget.AdButton()) {
        ad->SetState(UIButtonState::Disabled);
        ad->IsDisabled = true;
    }
    if (const auto claim = widget.ClaimButton()) claim->SetState(UIButtonState::Disabled);
    SetActive(itemLockedIcon, true);
    SetBackground(lockedBackground, lockedBackgroundColorMultiplier);
    widget.DisableNotifications(true, true, false);
}

// Callers pass exactly one of claimed, claimable and locked as true.
void SequentialRoadCollectionMod::ShowIcons(bool claimed, bool claimable, bool locked, bool ad) {
    SetActive(itemLockedIcon, locked);
    if (itemClaimedIcon) itemClaimedIcon->SetActive(claimed);
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    // The ad icon needs an ad button on the current tile and a player who is not ad-free. If no
    // profile manager is found, the player counts as not ad-free.
    SetActive(itemAdIcon, ad && claimable && !(profile && profile->IsAdFree()));
    if (priceText) {
        // This can hide the price but not bring it back: a text that was already off stays off
        // even on a claimable tile.
        const bool wasActive = priceText->GetSceneObject()->IsActiveSelf();
        priceText->GetSceneObject()->SetActive(wasActive && (claimable || locked));
    }
    SetActive(backgroundGlow, claimable);
    SetShine(shineEffect, claimable);
    for (const auto& icon : rewardIcons) {
        if (icon) icon->SetColor(claimed ? rewardClaimedColor : rewardAvailableColor);
    }
    // The parts below are only switched off, and nothing here turns them on again, so this counts
    // on a claimed tile staying claimed.
    if (!claimed) return;
    for (const auto& part : disabledWhenClaimed) {
        if (part) part->SetActive(false);
    }
}

// Sprite and colour are set together, so the tint of a locked tile does not stay on the next
// sprite. The other states pass white, which leaves the sprite's own colours.
void SequentialRoadCollectionMod::SetBackground(const Ref<Sprite>& sprite, Color color) {
    if (!background) return;
    background->SetSprite(sprite);
    background->SetColor(color);
}

// --- The upsell pick ---

void UpsellRewardImageOverrideSettings::Describe(TypeBuilder<UpsellRewardImageOverrideSettings> type) {
    type.Fields(FIELD(RewardImageOverrides));
}

void UpsellOfferMod::Describe(TypeBuilder<UpsellOfferMod> type) {
    type.Base<Behaviour>().Fields(FIELD(nameUpper), FIELD(nameLower), FIELD(header), FIELD(backgroundStyles),
                                  FIELD(background), FIELD(gradient), FIELD(rewards), FIELD(rewardOverrideSettings),
                                  FIELD(rewardItemWidgets), FIELD(shineEffects), FIELD(sparkleEffects));
}

Task<> UpsellOfferMod::Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget> widget) {
    widget->dontAutohide = true;
    // The empty check also protects the modulo below from a count of 0.
    if (!rewardOverrideSettings || rewardOverrideSettings->RewardImageOverrides.empty()) return CompletedTask();
    const auto& overrides = rewardOverrideSettings->RewardImageOverrides;
    const auto count = static_cast<int32_t>(overrides.size());
    // In C++ the remainder keeps the sign of the index, so the count is added before the second
    // modulo. With 3 overrides, index 4 gives 1 and index -1 gives 2.
    const auto& chosen = overrides[static_cast<size_t>(((widget->Index % count) + count) % count)];
    for (const auto& reward : rewardItemWidgets) {
        if (reward) reward->CurrencyRewardImageOverrides = chosen;
    }
    return CompletedTask();
}

Task<> UpsellOfferMod::AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) {
    // The question is put to the offers as a group, so one claim switches each offer's widget to
    // the claimed state at its next refresh.
    if (UpsellOfferData && UpsellOfferData->IsAnyClaimed()) widget->ToggleBuyButtons(false, false, true);
    return CompletedTask();
}

// The parameter type is written Tarnwick::UpsellOfferData because the member of the same name
// hides it inside the class. Nothing here removes a header object made by an earlier call, so call
// this once for each item.
void UpsellOfferMod::SetupTallItem(Ref<Tarnwick::UpsellOfferData> data, int32_t itemIndex, float itemsSpacing,
                                   std::string flagKey, const std::string& itemName, bool isShiny) {
    UpsellOfferData = std::move(data);
    if (rewards) rewards->SetSpacing(itemsSpacing);
    if (header && !flagKey.empty()) {
        if (const auto assets = CommonLocator::TryGet<IAssetManager>())
            assets->InstantiateAsyncUnderParent(std::move(flagKey), header).Forget();
    }
    if (!backgroundStyles.empty()) {
        const auto count = static_cast<int32_t>(backgroundStyles.size());
        // The styles repeat along the row: with 2 styles, items 0, 1 and 2 get styles 0, 1 and 0.
        const auto& style = backgroundStyles[static_cast<size_t>(((itemIndex % count) + count) % count)];
        if (background) background->SetColor(style.BackgroundColor);
        if (gradient) gradient->SetColor(style.GradientColor);
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at single spaces and adds a part before testing for the end, so even an empty name
    // gives one empty part and parts.back() below is valid.
    while (true) {
        const size_t space = itemName.find(' ', start);
        parts.push_back(itemName.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    std::string upper;
    // Joins the words before the last: "Big Gold Pack" gives "Big Gold" above and "Pack" below. A
    // name of one word leaves the upper line empty.
    for (size_t i = 0; i + 1 < parts.size(); ++i) upper += (i ? " " : "") + parts[i];
    if (nameUpper) SetLocalized(nameUpper, upper);
    if (nameLower) SetLocalized(nameLower, parts.back());
    for (const auto& shine : shineEffects) SetShine(shine, isShiny);
    for (const auto& sparkle : sparkleEffects) {
        if (sparkle) sparkle->SetActive(isShiny);
    }
}

}  // namespace Tarnwick
