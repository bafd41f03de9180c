// The row of navigation buttons under the meta screens: the battle and base button in the middle, and the evolution,
// gear, library and shop buttons. Each meta screen takes the shared bar while it shows and tells it where the player
// is; the bar then locks, highlights and points its buttons.
#pragma once

#include "game/widgets/TwoStateWidget.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "platform/math/Vector.h"
#include "ui/extension/Panels.h"

namespace Quorvel {
class TwoStateLockable;
class TwoStateLockables;
}  // namespace Quorvel

namespace Tarnwick {

class IFeatureUnlockManager;

enum class ScreenLocation : int32_t { Main, Evolution, Gear, Library, Shop, Buildings };
ENUM_NAMES(ScreenLocation, Main, Evolution, Gear, Library, Shop, Buildings);

class ISelectable : public virtual Object {
public:
    virtual Task<> Select() = 0;
    virtual Task<> Deselect() = 0;
};

/// Marks the separators between the bar's buttons.
class Delimiter final : public Behaviour {
public:
    static void Describe(TypeBuilder<Delimiter> type);
};

/// A bar button that grows, lifts its icon and shows its label when selected.
class MenuButton final : public Behaviour, public ISelectable {
public:
    static void Describe(TypeBuilder<MenuButton> type);

    Task<> Select() override;
    Task<> Deselect() override;
    /// Shrinks the icon away, then changes its picture; the next animation scales it back.
    Task<> SwitchImage(bool isSelected);

    float SelectedIconScale = 1.5f;
    Ref<Sprite> SelectedImage;
    Ref<Sprite> DeselectedImage;

private:
    void OnCreated() override;
    void ScaleDelimiters(float to, bool eased) const;

    float selectedFrameHeight = 280;
    float nonSelectedWidth = 182;
    float selectedWidth = 200;
    float selectedIconShift = 70;
    float selectionDuration = 0.1f;
    float deselectionDuration = 0.075f;
    Ref<LayoutElement> layoutElement;
    Ref<RectTransform> selectedFrame;
    Ref<SceneObject> selectedText;
    Ref<Transform> iconTransform;
    bool switchImage = false;
    float imageSwitchDuration = 0.075f;
    Ref<Image> switchedImage;
    Vector3 defaultIconPosition{};
    Ref<Delimiter> leftDelimiter;
    Ref<Delimiter> rightDelimiter;
};

class BottomBarController final : public APanel {
public:
    static void Describe(TypeBuilder<BottomBarController> type);

    /// Locks, highlights and points the buttons for the screen at that location.
    Task<> Init(ScreenLocation location);
    /// Off blocks every touch on the bar.
    void SetButtonsActive(bool active);
    void ChangeActiveButton(ScreenLocation location);
    void CheckNotifications();

    Ref<UIButton> MainStateButton;
    Ref<UIButton> EvolutionButton;
    Ref<UIButton> GearManagementButton;
    Ref<UIButton> LibraryButton;
    Ref<UIButton> ShopButton;

protected:
    void OnAcquired() override { CheckNotifications(); }

private:
    Ref<UIButton> ButtonOf(ScreenLocation location) const;
    Ref<IFeatureUnlockManager> FeatureUnlocks();
    /// Whether the unlock rule opens the feature now.
    bool IsUnlocked(Unlockable feature);
    /// Sets the button's one click action: showing that screen with the data.
    void Point(const Ref<UIButton>& button, std::string screen, Boxed data = {});
    /// The same for a locked feature's button, which looks disabled and says when the feature opens, unless a tutorial
    /// leads through it.
    void PointLocked(const Ref<UIButton>& button, Unlockable feature, std::string screen, Boxed data = {});

    Ref<CanvasGroup> graphicRaycaster;
    Ref<TwoStateLockable> shopLockable;
    Ref<TwoStateLockable> gearLockable;
    Ref<TwoStateLockable> upgradeLockable;
    Ref<TwoStateLockable> libraryLockable;
    Ref<TwoStateLockables> mainScreenLockable;
    Ref<TwoStateLockables> baseBuildingLockable;
    Ref<MenuButton> mainMenuButton;
    Ref<Sprite> battleImage;
    Ref<Sprite> buildingsImage;
    float mainMenuSelectedScale = 1.5f;
    float buildingsSelectedScale = 1.5f;
    Ref<Label> mainMenuButtonText;
    std::string mapLabelKey;
    std::string buildingLabelKey;
    ScreenLocation currentScreenLocation = ScreenLocation::Main;
    Ref<ISelectable> currentSelectable;
    Ref<IFeatureUnlockManager> featureUnlockManager;
};

}  // namespace Tarnwick
