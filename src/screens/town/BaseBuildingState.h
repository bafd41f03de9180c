// The town: the player's buildings in one strip that scrolls sideways and comes to rest on one of them. Each building
// is a model filmed into the interface, with a widget that shows its level's price and a button for its details. The
// upgrade button raises the selected building, and the town then plays the upgrade: the spent currency flies to the
// building, its new parts grow in, and whatever the level unlocked is shown. The bottom bar's middle button leads
// here from the home screen once the town is unlocked; back leads home.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "screens/town/TownEvents.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class GraphicMaterial;
class IPanelManager;
class IUiRedirectionManager;
class Label;
class SceneObject;
}  // namespace Quorvel

namespace Tarnwick {

class BottomBarController;
class BuildButtonSetter;
class BuildingProgressSlider;
class BuildingWidget;
class CurrencyCollectionEffect;
class IBuildingApi;
class IRequirementCheckerClient;
class ObjectRenderContext;
class TopBarController;
class TownView;
struct BattleBonusBuilding;
struct FeatureBuilding;
struct UnlockableDefinition;

class BaseBuildingView final : public AWindowView {
public:
    static void Describe(TypeBuilder<BaseBuildingView> type);

    Ref<TopBarController> TopBar;
    std::vector<Ref<BuildingWidget>> BuildingWidgets;
    Ref<BuildingProgressSlider> BuildingProgressSlider;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
    Ref<TownView> TownView;
    /// Marks the selected building's picture while the town is zoomed out.
    Ref<GraphicMaterial> SelectedBuildingMaterial;
    Ref<BuildButtonSetter> UpgradeButton;
    /// Hidden when a building's detail window opens.
    std::vector<Ref<SceneObject>> BuildingDetailElements;
    Ref<Label> BuildingName;
    /// The town's render scene: loaded the first time this view shows, and kept with the pooled view.
    Ref<ObjectRenderContext> RenderContext;
};

class BaseBuildingViewController final : public AWindowViewController<BaseBuildingView> {
public:
    std::string OnGetViewKey() const override { return "BaseBuildingView"; }

    Task<> OnFocusGained(Ref<TransitionInfo> info);
    void OnFocusLost();

    void RegisterTopBarButtons(const Ref<IDisplayableSwitcher>& switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher);
    void ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher);
    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    Task<> PopulateTopBar(Ref<IDisplayableSwitcher> switcher);

    void HideDetailElements();
    /// Input is blocked while an overlay of a level-up is due: the tutorial layer's touch blocker covers the screen.
    void BlockClickingButtons(bool buttonsBlocked);
    /// After a level-up that the server accepted: the flight of the price, the building's new parts, a refresh, and
    /// whatever the level unlocked.
    Task<> PlayBuildingUpgradeAnimation(LevelUpBuildingEvent evt);

    const BuildingModelMap& Models() const { return buildingModels; }
    bool IsZoomedIn() const { return isZoomedIn; }

protected:
    Task<> OnSetup() override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Task<> LoadObjects();
    std::vector<Ref<BuildingModel>> CreateBuildingModels();
    Task<> RefreshBuildings();
    void OnBuildingSelected(const Ref<BuildingWidget>& widget, bool isSelected);
    Task<> TryPlayZoomOutAnimation();
    Task<> AnimateCurrency(Vector3 origin, Ref<CollectionTarget> target, Ref<CurrencyTransactionDefinition> price);
    Task<> ShowUnlockedAbilities(Ref<BattleBonusBuilding> building, int32_t level);
    Task<> ProcessUnlockedFeature(Ref<FeatureBuilding> building, Ref<BuildingWidget> widget);
    Task<> TriggerFeatureCutscene(Ref<UnlockableDefinition> definition, Ref<BuildingWidget> widget);
    int32_t UnlockedCount() const;
    template <class T>
    Ref<T> Overlay() const;

    Ref<IBuildingApi> buildingApi;
    Ref<IRequirementCheckerClient> requirementChecker;
    Ref<IPanelManager> panelManager;
    BuildingModelMap buildingModels;
    /// While fewer than two buildings are unlocked the town shows its only one up close.
    bool isZoomedIn = false;
};

class BaseBuildingState final : public ExtendedDisplayable<BaseBuildingViewController> {
public:
    BaseBuildingState();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    Task<> OnGoBack(GoBackEvent evt);
    void OnOpenBuildingDetail(OpenBuildingDetailEvent evt);
    Task<> OnLevelUpBuilding(LevelUpBuildingEvent evt);
    Task<> GoHome();
    Task<> LevelUp(LevelUpBuildingEvent evt);
    /// Whether the level just reached unlocks something that plays an overlay or a cutscene.
    static bool NeedsOverlay(const BuildingModel& building);

    Ref<IBuildingApi> buildingApi;
    Ref<IUiRedirectionManager> redirectionManager;
    /// Back and the level-up: one at a time, and a second request while one runs is dropped.
    AsyncBlock block;
};

void RegisterTown();

}  // namespace Tarnwick
