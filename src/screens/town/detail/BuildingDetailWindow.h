// The window of one battle-bonus building, opened from its widget in the town: its name and level, a picture of its
// model, the progress of the whole town towards the next affordable upgrade, and the track of what each level grants
// with the upgrade button. A level's detail button opens the level's dialog; the upgrade levels the building up
// through the building API and refreshes the window. One request at a time: a tap while one runs is dropped.
#pragma once

#include <optional>

#include "data/version_contents/Selection.h"
#include "screens/town/TownEvents.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class CanvasGroup;
}  // namespace Quorvel

namespace Tarnwick {

class BattleBonusBuildingView;
class BuildingProgressSlider;
class CurrencyWidget;
class IBuildingApi;
class TopBarController;
class UIObjectRenderComponent;

class BuildingDetailWindowView final : public GameView {
public:
    static void Describe(TypeBuilder<BuildingDetailWindowView> type);

    Ref<TopBarController> TopBar;
    Ref<UIButton> CloseButton;
    /// Faded in and out; at 0 when the view is made.
    Ref<Quorvel::CanvasGroup> CanvasGroup;
    /// The window's panel, which grows in and shrinks out.
    Ref<Transform> Content;
    Ref<Label> LevelText;
    Ref<Label> BuildingName;
    /// A still of the building's model.
    Ref<UIObjectRenderComponent> BuildingRenderer;
    Ref<Tarnwick::BattleBonusBuildingView> BattleBonusBuildingView;
    /// The icon beside the town's progress, of the currency that `Currency` names.
    Ref<CurrencyWidget> CurrencyIcon;
    SelectionField Currency;
    Ref<Tarnwick::BuildingProgressSlider> BuildingProgressSlider;

    void InitRewardsOcclusion();

protected:
    void OnCreated() override;
};

class BuildingDetailWindowController final : public AWindowViewController<BuildingDetailWindowView> {
public:
    std::string OnGetViewKey() const override { return "BuildingDetailView"; }

    /// Fills the window for one building; only a battle-bonus building has anything to show.
    Task<> Populate(BuildingModelMap buildingModels, Ref<BuildingModel> building);
    /// After a level-up: the model's stage, the town's progress, the track, the upgrade button, the top bar and the
    /// picture.
    Task<> Refresh(Ref<BuildingModel> building);
    Task<> AnimateProgressChange(Ref<BuildingModel> building);

    void RegisterTopBarButtons(const Ref<IDisplayableSwitcher>& switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher);
    void ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher);
    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    Task<> PopulateTopBar();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void ShowBuildingSnapshot(const BuildingModel& building);

    std::optional<OpenBuildingDetailEvent> openEvent;
};

class BuildingDetailWindow final : public ExtendedDisplayable<BuildingDetailWindowController> {
public:
    BuildingDetailWindow();

    const Ref<BuildingDetailWindowController>& Controller() const { return viewController; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    Task<> OnGoBack(GoBackEvent event);
    Task<> OpenLevelDetail(OpenLevelDetailEvent event);
    Task<> OnLevelUpBuilding(LevelUpBuildingEvent event);

    Task<> ShowLevelDetail(OpenLevelDetailEvent event);
    Task<> LevelUp(LevelUpBuildingEvent event);

    /// One handler at a time; a request while one runs is dropped.
    AsyncBlock block;
    Ref<IBuildingApi> buildingApi;
};

/// The window, its dialog and the town's widgets that it shares.
void RegisterBuildingDetail();

}  // namespace Tarnwick
