/*
 * Runs the navigation bar: which button stands selected, which are locked and where a tap leads. A
 * screen calls Init with its location; Init asks the unlock manager about the features, updates
 * the lock visuals, moves the selection through ChangeActiveButton and then sets the taps and
 * states of the buttons. The selection is remembered between calls, so a repeated Init for the
 * same screen does not replay the animations. MenuButton plays the selection itself, with tweens
 * for its icon, its frame and the delimiters beside it.
 */
#include "game/widgets/BottomBar.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockHint.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/extension/IUINotificationsContainer.h"
#include "ui/extension/Lockables.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/Logic.h"

namespace Tarnwick {
namespace {

// Takes a single lockable or a group of them; one that is not assigned is passed over.
void SetUnlocked(const auto& lockable, bool unlocked) {
    if (lockable) lockable->SetUnlocked(unlocked);
}

// The button of the screen shown takes no tap but stands lit, as the one selected: greyed, it would read as locked. A
// locked button greys, as PointLocked sets it afterwards.
void SetDisabled(const Ref<UIButton>& button, bool disabled) {
    if (!button) return;
    // Written in both directions, so that a button which stood lit on its own screen gets its
    // greying back on the next one.
    button->GreyWhenDisabled = !disabled;
    button->SetState(disabled ? UIButtonState::Disabled : UIButtonState::Default);
}

/// A tutorial block that runs may lead through a button whose feature it opens itself, as a developer's code starts
/// one ahead of its level: the button then goes where it leads.
bool TutorialRuns() {
    // Without a tutorial manager or its logic module no tutorial counts as running, and locked
    // buttons keep to their hint.
    const auto manager = CommonLocator::TryGet<Ftue::IFtueManager>();
    const auto logic = manager ? manager->GetModule<Ftue::ILogicModule>() : nullptr;
    return logic && logic->IsAnyBlockRunning();
}

}  // namespace

void Delimiter::Describe(TypeBuilder<Delimiter> type) {
    type.Base<Behaviour>();
}

void MenuButton::Describe(TypeBuilder<MenuButton> type) {
    type.Base<Behaviour>().Fields(
        FIELD(selectedFrameHeight), FIELD(nonSelectedWidth), FIELD(selectedWidth), FIELD(SelectedIconScale),
        FIELD(selectedIconShift), FIELD(selectionDuration), FIELD(deselectionDuration), FIELD(layoutElement),
        FIELD(selectedFrame), FIELD(selectedText), FIELD(iconTransform), FIELD(switchImage), FIELD(imageSwitchDuration),
        FIELD(switchedImage), FIELD(SelectedImage), FIELD(DeselectedImage));
}

// Finds the delimiters by position: only the direct neighbours under the same parent are looked
// at. In a row of button, delimiter, button, the first button gets no left delimiter and the
// middle object as its right one. A neighbour without a Delimiter component leaves the reference
// null, which ScaleDelimiters skips. The order of the children therefore matters when the bar's
// layout is edited.
void MenuButton::OnCreated() {
    // The place of rest: Select moves the icon relative to it and Deselect returns to it, so
    // repeated selections do not add up.
    if (iconTransform) defaultIconPosition = iconTransform->GetLocalPosition();
    const auto parent = GetTransform()->GetParent();
    if (!parent) return;
    const auto& siblings = parent->GetChildren();
    const auto self = std::ranges::find(siblings, GetTransform());
    if (self == siblings.end()) return;
    if (self != siblings.begin()) leftDelimiter = (*(self - 1))->GetSceneObject()->GetComponent<Delimiter>();
    if (self + 1 != siblings.end()) rightDelimiter = (*(self + 1))->GetSceneObject()->GetComponent<Delimiter>();
}

// Selecting hides the neighbouring delimiters with scale 0 and deselecting brings them back with
// 1, both in deselectionDuration. Two buttons with one delimiter between them act on the same
// object.
void MenuButton::ScaleDelimiters(float to, bool /*eased*/) const {
    for (const auto& delimiter : {leftDelimiter, rightDelimiter}) {
        if (delimiter) Tweens::Scale(delimiter->GetTransform(), to, deselectionDuration).Eased(Ease::Linear);
    }
}

// The width, label and frame change at once; the tweens then run side by side without being
// awaited, and the delay at the end stands for their length. With the default times and a switched
// picture that makes 0.075 + 0.1 = 0.175 seconds.
Task<> MenuButton::Select() {
    // Holds the button while the task is suspended, since its fields are read after the awaits.
    const Ref<MenuButton> self(this);
    if (layoutElement) layoutElement->SetPreferredWidth(selectedWidth);
    if (selectedText) selectedText->SetActive(true);
    if (selectedFrame) selectedFrame->GetSceneObject()->SetActive(true);
    // Has to finish before the scale tween below: it leaves the icon at scale 0 with the new
    // picture, and that tween makes it grow again.
    if (switchImage) co_await SwitchImage(true);
    if (selectedFrame) {
        // Only the height is animated, up to 280 by default; the width stays as the layout has it.
        Tweens::Property(selectedFrame, &RectTransform::GetSize, &RectTransform::SetSize,
                         Vector2{selectedFrame->GetSize().x, selectedFrameHeight}, selectionDuration)
            .Eased(Ease::OutBack);
    }
    if (iconTransform) {
        Tweens::Scale(iconTransform, SelectedIconScale, selectionDuration).Eased(Ease::OutBack);
        Tweens::LocalMove(iconTransform, defaultIconPosition + Vector3{0, selectedIconShift, 0}, selectionDuration)
            .Eased(Ease::OutBack);
    }
    ScaleDelimiters(0, false);
    co_await ScaledDelaySeconds(selectionDuration);
}

// The reverse of Select, with linear easing and the shorter default time. The frame stays active
// and is folded to height 0, from which the next Select raises it.
Task<> MenuButton::Deselect() {
    const Ref<MenuButton> self(this);
    if (layoutElement) layoutElement->SetPreferredWidth(nonSelectedWidth);
    if (selectedText) selectedText->SetActive(false);
    if (switchImage) co_await SwitchImage(false);
    if (selectedFrame) {
        Tweens::Property(selectedFrame, &RectTransform::GetSize, &RectTransform::SetSize,
                         Vector2{selectedFrame->GetSize().x, 0}, deselectionDuration)
            .Eased(Ease::Linear);
    }
    if (iconTransform) {
        Tweens::Scale(iconTransform, 1, deselectionDuration).Eased(Ease::Linear);
        Tweens::LocalMove(iconTransform, defaultIconPosition, deselectionDuration).Eased(Ease::Linear);
    }
    ScaleDelimiters(1, false);
    co_await ScaledDelaySeconds(deselectionDuration);
}

// Changing the sprite at scale 0 keeps the swap out of sight. Without an icon transform there is
// nothing to shrink and the picture changes immediately. The sprite is chosen after the wait, so
// an image assigned to the button in the meantime is the one shown.
Task<> MenuButton::SwitchImage(bool isSelected) {
    const Ref<MenuButton> self(this);
    if (iconTransform) co_await Tweens::Scale(iconTransform, 0, imageSwitchDuration).Eased(Ease::Linear).ToTask();
    if (switchedImage) switchedImage->SetSprite(isSelected ? SelectedImage : DeselectedImage);
}

void BottomBarController::Describe(TypeBuilder<BottomBarController> type) {
    type.Base<Behaviour>().Fields(
        FIELD(MainStateButton), FIELD(EvolutionButton), FIELD(GearManagementButton), FIELD(LibraryButton),
        FIELD(ShopButton), FIELD(graphicRaycaster), FIELD(shopLockable), FIELD(gearLockable), FIELD(upgradeLockable),
        FIELD(libraryLockable), FIELD(mainScreenLockable), FIELD(baseBuildingLockable), FIELD(mainMenuButton),
        FIELD(battleImage), FIELD(buildingsImage), FIELD(mainMenuSelectedScale), FIELD(buildingsSelectedScale),
        FIELD(mainMenuButtonText), FIELD(mapLabelKey), FIELD(buildingLabelKey));
}

// Caches the manager once it is found; while none is registered, each call looks again.
Ref<IFeatureUnlockManager> BottomBarController::FeatureUnlocks() {
    if (!featureUnlockManager) featureUnlockManager = CommonLocator::TryGet<IFeatureUnlockManager>();
    return featureUnlockManager;
}

void BottomBarController::SetButtonsActive(bool active) {
    if (graphicRaycaster) graphicRaycaster->BlocksRaycasts = active;
}

void BottomBarController::CheckNotifications() {
    if (const auto container = GetComponent<IUINotificationsContainer>()) container->Check();
}

// Main and Buildings share the middle button, which is why ChangeActiveButton needs a special case
// for moves between them. A value outside the enum gives null.
Ref<UIButton> BottomBarController::ButtonOf(ScreenLocation location) const {
    switch (location) {
        case ScreenLocation::Main:
        case ScreenLocation::Buildings: return MainStateButton;
        case ScreenLocation::Evolution: return EvolutionButton;
        case ScreenLocation::Gear: return GearManagementButton;
        case ScreenLocation::Library: return LibraryButton;
        case ScreenLocation::Shop: return ShopButton;
    }
    return nullptr;
}

// The screen name and data are moved into the action, so they outlast this call. The task of
// showing the screen is not awaited.
void BottomBarController::Point(const Ref<UIButton>& button, std::string screen, Boxed data) {
    if (!button) return;
    button->AddEventTrigger(
        this, [this, screen = std::move(screen), data = std::move(data)] { (void)ShowDisplayable(screen, data); });
}

// With no unlock manager registered, all features count as locked.
bool BottomBarController::IsUnlocked(Unlockable feature) {
    const auto unlocks = FeatureUnlocks();
    UnlockableEnum key;
    key.Unlockable = feature;
    return unlocks && unlocks->IsFeatureUnlocked(key);
}

// A locked button looks disabled but takes the tap, which says when its feature opens instead of leading to it. The
// feature may have opened since the bar was set up, on the screen that set it up (a level reached there, its unlock
// shown after another's tutorial): the tap then goes where the button leads, and that screen sets the bar up anew.
void BottomBarController::PointLocked(const Ref<UIButton>& button, Unlockable feature, std::string screen, Boxed data) {
    if (!button) return;
    button->SetState(UIButtonState::DisabledWithInteraction);
    button->AddEventTrigger(this, [this, feature, screen = std::move(screen), data = std::move(data)] {
        // Asked at the moment of the tap and not when the bar is set up, so an unlock in between
        // is honoured.
        if (TutorialRuns() || IsUnlocked(feature)) {
            (void)ShowDisplayable(screen, data);
            return;
        }
        FeatureUnlockHint::Show(feature);
    });
}

// The order matters: the taps and states are first set as if all features were open, and the
// locked buttons are overridden afterwards. The work is done when the call returns; the selection
// animations it starts run on without being awaited.
Task<> BottomBarController::Init(ScreenLocation location) {
    // As long as nothing is selected, the buttons are all brought to their deselected look,
    // whatever state the scene was saved in.
    if (!currentSelectable) {
        for (const auto& selectable : GetSceneObject()->FindAllInChildren<ISelectable>()) (void)selectable->Deselect();
    }
    const bool shop = IsUnlocked(Unlockable::Shop);
    const bool upgrade = IsUnlocked(Unlockable::UpgradePath);
    const bool gear = IsUnlocked(Unlockable::Gear);
    const bool library = IsUnlocked(Unlockable::Library);
    const bool baseBuilding = IsUnlocked(Unlockable::BaseBuilding);

    SetUnlocked(upgradeLockable, upgrade);
    SetUnlocked(shopLockable, shop);
    SetUnlocked(gearLockable, gear);
    SetUnlocked(libraryLockable, library);
    // The main screen's group is locked in one case only: the player is on Main and the base is
    // not open yet, so the middle button has nowhere to lead. On Gear, for example, it is
    // unlocked, because the button leads back to Main.
    SetUnlocked(mainScreenLockable, location != ScreenLocation::Main || baseBuilding);
    ChangeActiveButton(location);
    // Unlocked on Main once the base is open, and on Buildings regardless of the unlock rule. On
    // the other screens it is locked even when the base is open, as the middle button leads to
    // Main there.
    SetUnlocked(baseBuildingLockable,
                (location == ScreenLocation::Main && baseBuilding) || location == ScreenLocation::Buildings);

    // The middle button works as a toggle: from Main it goes to the base, from anywhere else, the
    // base included, to Main.
    if (location == ScreenLocation::Main) {
        Point(MainStateButton, "BaseBuildingState");
    } else {
        Point(MainStateButton, "MainState");
    }
    Point(EvolutionButton, "UpgradeyardState");
    Point(GearManagementButton, "GearManagementState");
    // The shop is the one screen that gets data: the location it was opened from.
    Point(ShopButton, "ShopState", Boxed(location));
    Point(LibraryButton, "LibraryState");

    // Stays enabled even on its own two screens, since it leads to the other one.
    SetDisabled(MainStateButton, false);
    SetDisabled(EvolutionButton, location == ScreenLocation::Evolution);
    SetDisabled(GearManagementButton, location == ScreenLocation::Gear);
    SetDisabled(ShopButton, location == ScreenLocation::Shop);
    SetDisabled(LibraryButton, location == ScreenLocation::Library);
    // From here on the locks override what Point and SetDisabled have set; run earlier, they would
    // be undone by those calls.
    if (location == ScreenLocation::Main && !baseBuilding)
        PointLocked(MainStateButton, Unlockable::BaseBuilding, "BaseBuildingState");
    if (!upgrade) PointLocked(EvolutionButton, Unlockable::UpgradePath, "UpgradeyardState");
    if (!gear) PointLocked(GearManagementButton, Unlockable::Gear, "GearManagementState");
    if (!shop) PointLocked(ShopButton, Unlockable::Shop, "ShopState", Boxed(location));
    if (!library) PointLocked(LibraryButton, Unlockable::Library, "LibraryState");
    return CompletedTask();
}

// Moves the selection to the button of that location and redresses the middle button. Nothing
// happens when the selection would stay the same, apart from a move between Main and Buildings.
void BottomBarController::ChangeActiveButton(ScreenLocation location) {
    // The bounds are the first and last values of ScreenLocation, Main = 0 and Buildings = 5; a
    // new location has to move the upper one.
    if (int32_t(location) < 0 || int32_t(location) > 5) return;
    const auto button = ButtonOf(location);
    const Ref<ISelectable> selectable = button ? button->GetSceneObject()->FindInChildren<ISelectable>() : nullptr;
    // Both locations resolve to the same selectable, so the comparison below would take the move
    // for no change and leave the old picture and label in place.
    const bool betweenMainAndBuildings =
        (currentScreenLocation == ScreenLocation::Main && location == ScreenLocation::Buildings) ||
        (currentScreenLocation == ScreenLocation::Buildings && location == ScreenLocation::Main);
    if (selectable == currentSelectable && !betweenMainAndBuildings) return;
    if (currentSelectable) (void)currentSelectable->Deselect();

    if (mainMenuButton) {
        // Selected, the middle button shows where a tap leads: the battle picture on Buildings,
        // the buildings picture on Main. Deselected, it shows the battle picture, because from the
        // other screens it leads to Main. The images are set before Select, which picks from them.
        mainMenuButton->DeselectedImage = battleImage;
        const bool buildings = location == ScreenLocation::Buildings;
        mainMenuButton->SelectedImage = buildings ? battleImage : buildingsImage;
        mainMenuButton->SelectedIconScale = buildings ? buildingsSelectedScale : mainMenuSelectedScale;
        // The label's template key follows, so that a change of language keeps the name of the screen it leads to.
        if (mainMenuButtonText) {
            const std::string& key = buildings ? mapLabelKey : buildingLabelKey;
            ChangeLocalizedTextUI(mainMenuButtonText, LocalizationExtensions::ToLocalized(key), key);
        }
    }
    if (selectable) (void)selectable->Select();
    // May become null for a location whose button is missing or has no selectable; the next Init
    // then deselects the whole bar again.
    currentSelectable = selectable;
    currentScreenLocation = location;
}

}  // namespace Tarnwick
