/*
 * Opens a window on one building, fills it and carries out the level-up the player asks for in it.
 * The window listens for the events and talks to the building API and the dialogs, the controller
 * fills and refreshes the view, and the view holds the scene parts. A level-up runs from the
 * button's event through the window to the API, then into the shared building model, and from
 * there back to the view through the controller. The opening event is kept, since later refreshes
 * need its map of all buildings.
 */
#include "screens/town/detail/BuildingDetailWindow.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "screens/town/BuildingModel.h"
#include "screens/town/BuildingVisual.h"
#include "screens/town/UIObjectRenderComponent.h"
#include "screens/town/detail/BattleBonusBuildingView.h"
#include "screens/town/detail/BuildButtonSetter.h"
#include "screens/town/detail/BuildingLevelDetailDialog.h"
#include "screens/town/detail/BuildingLevelWidgets.h"
#include "screens/town/detail/BuildingWidget.h"
#include "screens/town/detail/LevelUnlockComponents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/Dialogs.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

constexpr float FadeSeconds = 0.16f;
// The content grows from this scale on the way in and shrinks back to it on the way out.
constexpr float HiddenScale = 0.8f;
/// Barely past full size before it settles.
constexpr float GrowOvershoot = 0.05f;

// Null when the building has no definition or is of another type; the window has a body for
// battle-bonus buildings only.
Ref<BattleBonusBuilding> BattleBonusTypeOf(const BuildingModel& building) {
    return building.Definition ? As<BattleBonusBuilding>(building.Definition->BuildingType) : nullptr;
}

}  // namespace

void BuildingDetailWindowView::Describe(TypeBuilder<BuildingDetailWindowView> type) {
    type.Base<GameView>().Fields(FIELD(TopBar), FIELD(CloseButton), FIELD(CanvasGroup), FIELD(Content),
                                 FIELD(LevelText), FIELD(BuildingName), FIELD(BuildingRenderer),
                                 FIELD(BattleBonusBuildingView), FIELD(CurrencyIcon), FIELD(Currency),
                                 FIELD(BuildingProgressSlider));
}

void BuildingDetailWindowView::OnCreated() {
    GameView::OnCreated();
    // Starts transparent, so nothing shows while Populate is still filling the window and the fade
    // has a zero to start from.
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

void BuildingDetailWindowView::InitRewardsOcclusion() {
    if (BattleBonusBuildingView) BattleBonusBuildingView->InitRewardsOcclusion();
}

Task<> BuildingDetailWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    if (view->CloseButton) FireOnTap(view->CloseButton, GoBackEvent{});
    // Copied into a member because Refresh needs the building map long after the transition's data
    // has served its purpose. Without it the window still opens, but unfilled.
    openEvent = info ? info->GetData<OpenBuildingDetailEvent>() : std::nullopt;
    if (openEvent) co_await Populate(openEvent->BuildingModels, openEvent->Building);
    // The view may have gone during the waits above, so this is asked again before the view is
    // used.
    if (!HasView()) co_return;
    if (view->Content) {
        view->Content->SetLocalScale(Vector3::One * HiddenScale);
        // Not awaited: it runs beside the fade, which lasts as long, and the fade alone decides
        // when the transition ends.
        Tweens::Scale(view->Content, 1, FadeSeconds).Eased(Ease::OutBack, GrowOvershoot);
    }
    co_await Tweens::Fade(view->CanvasGroup, 1, FadeSeconds);
    // Reported only after the fade, and not at all when the view went away before it.
    TransitionInFinished();
}

Task<> BuildingDetailWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (!HasView()) co_return;
    const auto view = View();
    if (view->Content) Tweens::Scale(view->Content, HiddenScale, FadeSeconds).Eased(Ease::InQuad);
    co_await Tweens::Fade(view->CanvasGroup, 0, FadeSeconds);
}

// Fills the whole window once. The name and level are set before the first wait, so they do not
// depend on how long the track and the icon take.
Task<> BuildingDetailWindowController::Populate(BuildingModelMap buildingModels, Ref<BuildingModel> building) {
    // Keeps the controller alive over the waits, after which its members are used again.
    const Ref<BuildingDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!view || !building || !building->Definition) co_return;
    const auto type = BattleBonusTypeOf(*building);
    // The error ends only the filling; OnTransitionIn goes on, and the window appears without the
    // building's data.
    if (!type) {
        const auto& buildingType = building->Definition->BuildingType;
        Log::Error("BuildingDetailWindow requires building of type BattleBonusBuilding, found: " +
                   (buildingType ? TypeOf(*buildingType).Name() : std::string()));
        co_return;
    }
    if (view->BuildingName)
        SetLocalized(view->BuildingName, LocalizationExtensions::ToLocalized(building->Definition->DisplayName));
    if (view->LevelText) view->LevelText->SetText(std::to_string(building->Level()));
    if (view->BattleBonusBuildingView) co_await view->BattleBonusBuildingView->Populate(building, type, eventBuilder);
    ShowBuildingSnapshot(*building);
    if (view->CurrencyIcon) co_await view->CurrencyIcon->SetAsync(0, view->Currency.DefinitionId);
    if (view->BuildingProgressSlider) view->BuildingProgressSlider->SetupBuildingProgress(buildingModels);
}

// Brings an open window up to date with a changed model. The name and the currency icon are left
// alone, as a level-up does not change them.
Task<> BuildingDetailWindowController::Refresh(Ref<BuildingModel> building) {
    const Ref<BuildingDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!view || !building || !building->Definition) co_return;
    // Must come before the snapshot at the end, so that the still is filmed with the model already
    // at its new level.
    if (building->Visual) building->Visual->SetLevel(building->Level(), building->Definition->MaxLevel);
    // The label follows the level-up at once, with the track.
    if (view->LevelText) view->LevelText->SetText(std::to_string(building->Level()));
    // The map holds references to the models, not copies, so the slider works from their present
    // levels and prices.
    if (view->BuildingProgressSlider && openEvent)
        view->BuildingProgressSlider->SetupBuildingProgress(openEvent->BuildingModels);
    // The body and the top bar load side by side. A completed task stands in for a body that is
    // not there, so the wait needs no second form.
    co_await WhenAll(view->BattleBonusBuildingView ? view->BattleBonusBuildingView->Refresh(building) : CompletedTask(),
                     PopulateTopBar());
    ShowBuildingSnapshot(*building);
}

Task<> BuildingDetailWindowController::AnimateProgressChange(Ref<BuildingModel> building) {
    const Ref<BuildingDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (view && view->BattleBonusBuildingView) co_await view->BattleBonusBuildingView->AnimateProgressChange(building);
}

// Asks for a single still instead of a live picture, so each change of the model's look needs
// another call. A building without a visual or a detail renderer leaves the picture as it was.
void BuildingDetailWindowController::ShowBuildingSnapshot(const BuildingModel& building) {
    const auto view = EnsuredView();
    if (!view || !view->BuildingRenderer || !building.Visual || !building.Visual->DetailObjectRenderer) return;
    view->BuildingRenderer->ShowSnapshot(building.Visual->DetailObjectRenderer);
}

void BuildingDetailWindowController::RegisterTopBarButtons(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->RegisterButtons(switcher);
}

void BuildingDetailWindowController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

void BuildingDetailWindowController::ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Release(switcher);
}

Task<> BuildingDetailWindowController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

// Unlike SetupAndPopulateTopBar this needs no switcher, so Refresh can call it whenever the
// building has changed.
Task<> BuildingDetailWindowController::PopulateTopBar() {
    if (HasView() && View()->TopBar) co_await View()->TopBar->Populate();
}

BuildingDetailWindow::BuildingDetailWindow() : buildingApi(ResolveDependency<IBuildingApi>()) {}

void BuildingDetailWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GoBackEvent>(this, &BuildingDetailWindow::OnGoBack);
    events.AddListener<OpenLevelDetailEvent>(this, &BuildingDetailWindow::OpenLevelDetail);
    events.AddListener<LevelUpBuildingEvent>(this, &BuildingDetailWindow::OnLevelUpBuilding);
}

// The bar is registered and acquired before the transition and filled during it; OnTransitionOut
// releases it with the same switcher.
Task<> BuildingDetailWindow::OnPreTransitionIn(bool) {
    const Ref<IDisplayableSwitcher> self(this);
    viewController->RegisterTopBarButtons(self);
    viewController->AcquireTopBar(self);
    return CompletedTask();
}

Task<> BuildingDetailWindow::OnTransitionIn(Ref<TransitionInfo>) {
    co_await viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this));
}

Task<> BuildingDetailWindow::OnTransitionOut(Ref<TransitionInfo>) {
    viewController->ReleaseTopBar(Ref<IDisplayableSwitcher>(this));
    return CompletedTask();
}

// Going back, the level dialog and the level-up all run through the same `block`, so a new action
// of this window belongs there too.
Task<> BuildingDetailWindow::OnGoBack(GoBackEvent) {
    return block.Guard([this] {
        SwitchToPreviousCheckpoint();
        return CompletedTask();
    });
}

Task<> BuildingDetailWindow::OpenLevelDetail(OpenLevelDetailEvent event) {
    return block.Guard([this, event] { return ShowLevelDetail(event); });
}

Task<> BuildingDetailWindow::OnLevelUpBuilding(LevelUpBuildingEvent event) {
    return block.Guard([this, event] { return LevelUp(event); });
}

// Shows the rewards carried by the event itself, so nothing is looked up again. The level already
// counts from 1 and goes into the heading as it is.
Task<> BuildingDetailWindow::ShowLevelDetail(OpenLevelDetailEvent event) {
    const Ref<BuildingDetailWindow> self(this);
    const auto data = Make<BuildingLevelDetailDialog::Data>(event.Rewards);
    // The dialog writes its heading as it stands, so it is put into the player's language here: "Level 3 Rewards".
    data->HeaderText = LocalizationExtensions::ToLocalized("UI/States/BaseBuilding/LevelRewards",
                                                           {{"level", std::to_string(event.Level)}});
    // Without a dialog manager the tap has no effect.
    const auto dialogs = CommonLocator::TryGet<IDialogManager>();
    if (dialogs) co_await dialogs->Show<BuildingLevelDetailDialog>(data);
}

// The order is fixed: the API's answer, then the model, then the animation, then the refresh. The
// model is not touched before the answer, so a refusal needs nothing undone.
Task<> BuildingDetailWindow::LevelUp(LevelUpBuildingEvent event) {
    // The answer may take a while; this keeps the window and its controller alive until it has
    // been dealt with.
    const Ref<BuildingDetailWindow> self(this);
    const auto building = event.Building;
    if (!building || !building->Definition || !buildingApi) co_return;
    const auto result = co_await buildingApi->LevelUpBuilding(building->Definition->Id);
    // A missing answer and an answer with an error end the same way: a log entry, with the model
    // and the window left at the old level.
    if (!result || result->HasError()) {
        Log::Error(result ? result->Error : std::string("No answer"), {}, {}, LogSite::Current("OnLevelUpBuilding"));
        co_return;
    }
    // The model object is shared, so whoever else holds it sees the new level too. Both calls
    // below read the level from it and would show the old one if this came later.
    building->Entity = result->buildingEntity;
    // Awaited before the refresh, which puts the track straight at the new level. The other way
    // round, the fill would start where it ends and nothing would move.
    co_await viewController->AnimateProgressChange(building);
    co_await viewController->Refresh(building);
}

// The single entry point for the window and what it is built from: the types of its parts are
// registered first and the window itself is declared last.
void RegisterBuildingDetail() {
    RegisterLevelUnlockComponents();
    RegisterBuildingLevelWidgets();
    RegisterBuildingLevelDetailDialog();
    RegisterBuildButtonSetter();
    RegisterBuildingWidget();
    RegisterBattleBonusBuildingView();
    // The window's picture of the model, which the town's widgets share.
    RegisterTypes<BuildingDetailWindowView, UIObjectRenderComponent>();
    DeclareWindow<BuildingDetailWindow>();
}

}  // namespace Tarnwick
