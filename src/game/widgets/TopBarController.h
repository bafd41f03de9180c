// The bar across the top of the meta screens: the player's level with the XP bar, the energy with its countdown to
// the next point, the gold, the gems and any further currencies of the screen, and the settings and add-energy
// buttons. It carries the landing points of the currency and XP fly-in effects. A shared panel: the screen whose view
// holds it sets it up on entry and populates it again after anything that changes what it shows.
#pragma once

#include <utility>

#include "runtime/DateTime.h"
#include "ui/extension/Panels.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {
class Image;
class Label;
class Sprite;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class CollectionTarget;
class CurrencyOwnedWidget;
class IconProgressBarVisual;
class IEnergyManagementApi;
class UpdatableCounter;
struct LevelInfo;

class TopBarController final : public APanel {
public:
    struct OptionalCurrency {
        static void Describe(TypeBuilder<OptionalCurrency> type);

        Ref<Tarnwick::CollectionTarget> CollectionTarget;
        Ref<CurrencyOwnedWidget> Widget;
    };

    static void Describe(TypeBuilder<TopBarController> type);

    Task<> SetupAndPopulate(Ref<IDisplayableSwitcher> switcher);
    /// Replaces any earlier binding, so calling it on every visit is harmless.
    void RegisterButtons(Ref<IDisplayableSwitcher> switcher);
    void OpenSettings();
    void OpenEnergyWindow();
    /// Fills every value of the bar, unless population is disabled.
    Task<> Populate();
    /// The same, with buttons that fire events on the bus instead of opening windows.
    Task<> Populate(Ref<IEventBuilder> eventBuilder);
    /// Fills the bar with the wallet as it was before a reward that has been paid but whose fly-in has not landed:
    /// the coins less the gold, the XP bar where the fly-in starts.
    Task<> PopulateBeforeReward(int32_t gold, int32_t xp);
    /// An action that populates the bar only while no newer populator has been made: of overlapping fly-ins only the
    /// latest refreshes the bar.
    std::function<void()> GetInvalidatablePopulator();
    void ShowEnergyRecharge(bool show);
    /// (percentage points to animate, final percentage of the animated level) for an XP gain.
    static std::pair<int32_t, int32_t> GetXpBarAnimationData(const LevelInfo& levelInfo, int32_t xpChange);
    void SetDefaultScaleValues();

    Ref<UIButton> SettingsButton;
    Ref<IconProgressBarVisual> Xp;
    Ref<CurrencyOwnedWidget> SoftCurrency;
    Ref<CurrencyOwnedWidget> HardCurrency;
    Ref<Label> Energy;
    Ref<Label> EnergyTimer;
    Ref<SceneObject> EnergyTimerRoot;
    Ref<UIButton> AddEnergyButton;
    Ref<Tarnwick::CollectionTarget> XpCollectionTarget;
    Ref<Tarnwick::CollectionTarget> CoinsCollectionTarget;
    Ref<UpdatableCounter> XpUpdatableCounter;
    Ref<Image> XPLevelIcon;
    Ref<Sprite> XpPremiumSprite;
    bool energyEnabled = true;
    std::vector<OptionalCurrency> OptionalCurrencies;
    /// While set, Populate does nothing: a screen that refreshes itself before its fly-in lands.
    bool IsPopulationDisabled = false;

protected:
    void OnUpdate() override;

private:
    Task<> PopulateValues(Ref<IEventBuilder> eventBuilder);
    Task<> RefreshEnergyLabel();
    void ShowEnergy(int32_t amount, int32_t maximum);

    Ref<IEnergyManagementApi> energyManager;
    bool refreshInProgress = false;
    int32_t updateCounter = 0;
    TimeSpan lastShownRemainingTime = TimeSpan::MinValue;
    Weak<IDisplayableSwitcher> displayableSwitcher;
};

}  // namespace Tarnwick
