/*
 * Runs the town screen. On each transition in, the view controller joins every building it can
 * show with its renderer, visual and widget into a model; it evaluates these models again whenever
 * focus returns and after an upgrade. Widget handlers, selection and the detail event all share
 * those model objects, so a change to one is seen by the others. The state handles back, detail
 * and level-up events: a level-up goes to the building API first, and only an accepted one updates
 * the model, plays the animation and shows what was unlocked.
 */
#include "screens/town/BaseBuildingState.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/tutorial/Changes.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/PurchaseEffect.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "platform/device/Console.h"
#include "platform/render/Camera.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "screens/main/UnlockOverlays.h"
#include "screens/town/BuildingModel.h"
#include "screens/town/BuildingVisual.h"
#include "screens/town/ObjectRenderContext.h"
#include "screens/town/ScrollRectSnap.h"
#include "screens/town/TownView.h"
#include "screens/town/UIObjectRenderComponent.h"
#include "screens/town/detail/BuildButtonSetter.h"
#include "screens/town/detail/BuildingWidget.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/extension/Panels.h"
#include "ui/extension/Redirections.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/Logic.h"

namespace Tarnwick {

namespace {

constexpr auto SceneKey = "Side_Blocks_City";
/// Metres between two buildings of the render scene, so that no camera sees another's building.
constexpr float RendererOffset = 100.0f;

// Gives null when there is no tutorial manager, so callers test the result before using it.
Ref<Ftue::ILogicModule> TutorialLogic() {
    const auto manager = CommonLocator::TryGet<Ftue::IFtueManager>();
    return manager ? manager->GetModule<Ftue::ILogicModule>() : nullptr;
}

// Takes a localization key, not finished text. Without a toast manager the message is dropped.
void ShowToast(const std::string& key) {
    if (const auto toasts = CommonLocator::TryGet<IToastManager>())
        toasts->ShowToast(LocalizationExtensions::ToLocalized(key), ToastType::Default, false);
}

}  // namespace

void BaseBuildingView::Describe(TypeBuilder<BaseBuildingView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(BuildingWidgets), FIELD(BuildingProgressSlider),
                                    FIELD(CollectionEffects), FIELD(TownView), FIELD(SelectedBuildingMaterial),
                                    FIELD(UpgradeButton), FIELD(BuildingDetailElements), FIELD(BuildingName));
}

// The view controller.

Task<> BaseBuildingViewController::OnSetup() {
    co_await AWindowViewController::OnSetup();
    buildingApi = CommonLocator::Get<IBuildingApi>();
    requirementChecker = CommonLocator::Get<IRequirementCheckerClient>();
    panelManager = CommonLocator::Get<IPanelManager>();
}

Task<> BaseBuildingViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    // Holds a reference to the controller for as long as the coroutine lives, since the screen can
    // close during an await. The other coroutines here that start this way do so for the same
    // reason.
    const Ref<BaseBuildingViewController> self(this);
    co_await AWindowViewController::OnTransitionIn(info);
    if (!HasView()) co_return;
    const auto view = View();
    for (const auto& effect : view->CollectionEffects) SetActive(effect, true);
    if (view->TownView) view->TownView->InitBuildingsOcclusion();
    // Awaited before Show, so the view appears with its buildings already set up.
    co_await LoadObjects();
    // The view is tested again because it may have gone while the objects loaded.
    if (!HasView()) co_return;
    co_await View()->Show();
    TransitionInFinished();
}

Task<> BaseBuildingViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<BaseBuildingViewController> self(this);
    co_await AWindowViewController::OnTransitionOut(info);
    if (!HasView()) co_return;
    const auto view = View();
    // The render scene is hidden and kept, so LoadObjects finds it on the view next time and does
    // not load it again.
    if (view->RenderContext) view->RenderContext->Hide();
    co_await view->Hide();
}

// Switches off the collection effects that OnTransitionIn and OnFocusGained switch on.
void BaseBuildingViewController::OnFocusLost() {
    if (!HasView()) return;
    for (const auto& effect : View()->CollectionEffects) SetActive(effect, false);
}

Task<> BaseBuildingViewController::OnFocusGained(Ref<TransitionInfo>) {
    const Ref<BaseBuildingViewController> self(this);
    if (!HasView()) co_return;
    const auto view = View();
    if (const auto badges = view->GetNearestUINotificationsContainer()) badges->Check();
    for (const auto& effect : view->CollectionEffects) SetActive(effect, true);
    std::vector<Task<>> refreshing;
    refreshing.push_back(RefreshBuildings());
    refreshing.push_back(PopulateTopBar(nullptr));
    // Both refreshes must be done before the zoom is tried, because its condition counts the
    // IsUnlocked flags that RefreshBuildings has just updated.
    co_await WhenAll(std::move(refreshing));
    co_await TryPlayZoomOutAnimation();
    FocusGainedFinished();
}

void BaseBuildingViewController::RegisterTopBarButtons(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->RegisterButtons(switcher);
}

void BaseBuildingViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

void BaseBuildingViewController::ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Release(switcher);
}

Task<> BaseBuildingViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

// The switcher is not used, which is why the callers in this class pass null.
Task<> BaseBuildingViewController::PopulateTopBar(Ref<IDisplayableSwitcher>) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->Populate();
}

void BaseBuildingViewController::HideDetailElements() {
    if (!HasView()) return;
    for (const auto& element : View()->BuildingDetailElements) {
        if (element) element->SetActive(false);
    }
}

// Passes the request on to the tutorial's locking module; without a manager or a module it has no
// effect. The flag is plainly set or cleared, not counted, so one call with false ends the block
// however many calls with true came before.
void BaseBuildingViewController::BlockClickingButtons(bool buttonsBlocked) {
    const auto manager = CommonLocator::TryGet<Ftue::IFtueManager>();
    const auto locking = manager ? manager->ButtonsLockingModule() : nullptr;
    if (locking) locking->SetIsBlockingHeldByScreen(buttonsBlocked);
}

template <class T>
Ref<T> BaseBuildingViewController::Overlay() const {
    // The town has overlays of its own, as the home screen's lie under the home screen's view, which is hidden here.
    if (HasView()) {
        // Inactive children are searched as well, so an overlay is found even while it is switched
        // off. The result of the whole search can still be null, and callers test it before
        // playing.
        if (auto own = View()->GetSceneObject()->FindInChildren<T>(Inactive::Include)) return own;
    }
    return panelManager ? panelManager->GetPanel<T>() : nullptr;
}

// Counts the flags as they were last evaluated and does not check the requirements itself, so it
// is only as fresh as the last CreateBuildingModels or RefreshBuildings.
int32_t BaseBuildingViewController::UnlockedCount() const {
    int32_t count = 0;
    for (const auto& [id, model] : buildingModels) count += model->IsUnlocked ? 1 : 0;
    return count;
}

Task<> BaseBuildingViewController::LoadObjects() {
    const Ref<BaseBuildingViewController> self(this);
    const auto view = View();
    if (!view->RenderContext) {
        view->RenderContext = co_await ObjectRenderContext::FromSceneWithOffsets(SceneKey, RendererOffset);
        if (!HasView()) co_return;
    }
    // Without the render scene there is nothing to show the buildings with; the screen stays empty.
    if (!view->RenderContext) co_return;
    view->RenderContext->Show();
    // Models from an earlier visit are dropped, so that a building which can no longer be shown
    // does not linger in the map.
    buildingModels.clear();
    for (const auto& model : CreateBuildingModels()) buildingModels[model->Definition->Id] = model;
    // Set before RefreshBuildings, because selecting a building there reads isZoomedIn to choose
    // the picture's material. The count is already valid, as CreateBuildingModels evaluates each
    // requirement: one unlocked building gives a close view, two give the wide one.
    isZoomedIn = UnlockedCount() < 2;
    if (view->TownView) view->TownView->SetZoomed(isZoomedIn);
    co_await RefreshBuildings();
}

// Joins the parts of each building by definition id. A building enters the result only with a
// definition, a renderer, a visual and a widget, and the rest of the class relies on this by using
// those fields of a model without testing them.
std::vector<Ref<BuildingModel>> BaseBuildingViewController::CreateBuildingModels() {
    std::vector<Ref<BuildingModel>> models;
    const auto view = View();
    const auto content = CommonLocator::Get<IVersionContent>();
    // A building that the town cannot show is skipped with a line on the engine's console, not through the log.
    for (const auto& [id, entity] : buildingApi->GetAllBuildings()) {
        const auto definition = content->Find(entity->Definition);
        if (!definition) {
            Console::Error(Format("Missing definition with id {0}", entity->Definition.DefinitionId));
            continue;
        }
        Ref<ObjectRenderer> renderer;
        Ref<BuildingVisual> visual;
        // A renderer belongs to the building when the visual on its root object names the same
        // definition. The first match wins, and renderer and visual are taken together so that
        // they come from the same item.
        for (const auto& item : view->RenderContext->Renderers) {
            const auto root = item.Renderer ? item.Renderer->ObjectRoot : nullptr;
            const auto carried = root ? root->GetComponent<BuildingVisual>() : nullptr;
            if (carried && carried->BuildingDefinition.DefinitionId == definition->Id) {
                renderer = item.Renderer;
                visual = carried;
                break;
            }
        }
        Ref<BuildingWidget> widget;
        for (const auto& candidate : view->BuildingWidgets) {
            if (candidate && candidate->BuildingDefinition.DefinitionId == definition->Id) {
                widget = candidate;
                break;
            }
        }
        if (!renderer) {
            Console::Error(Format("Missing object renderer for building with id {0}", definition->Id));
            continue;
        }
        if (!widget) {
            Console::Error(Format("Missing widget for building with id {0}", definition->Id));
            continue;
        }
        if (!visual) {
            Console::Error(Format("Missing buildingVisual for building with id {0}", definition->Id));
            continue;
        }
        auto model = Make<BuildingModel>();
        model->Definition = definition;
        model->Entity = entity;
        model->Visual = visual;
        model->Renderer = renderer;
        model->Widget = widget;
        model->IsUnlocked = requirementChecker->Evaluate(definition->Requirement);
        // True only while the list is still empty, so exactly one model starts out selected: the
        // first that passed the checks above. If the first two buildings are skipped, the third is
        // selected.
        model->IsSelected = models.empty();
        models.push_back(std::move(model));
    }
    return models;
}

Task<> BaseBuildingViewController::RefreshBuildings() {
    const Ref<BaseBuildingViewController> self(this);
    if (!HasView()) co_return;
    const auto view = View();
    // All unlock flags are brought up to date in a pass of their own, since the set-up, the
    // progress slider and the list of unlocked widgets below work from them.
    for (const auto& [id, model] : buildingModels) {
        model->IsUnlocked = requirementChecker->Evaluate(model->Definition->Requirement);
        const auto& detail = model->Visual->DetailObjectRenderer;
        // The cameras of the detail renderers are switched off whenever the town itself is
        // refreshed.
        if (detail && detail->Camera) detail->Camera->GetSceneObject()->SetActive(false);
    }
    std::vector<Task<>> setups;
    for (const auto& [id, model] : buildingModels) {
        model->Visual->SetLevel(model->Level(), model->Definition->MaxLevel);
        // The task is only collected here and awaited near the end, so one widget's set-up does
        // not hold up the next building.
        setups.push_back(model->Widget->Setup(eventBuilder, model));
        if (!model->Widget->DetailButton) continue;
        // The handler holds the model itself, so IsUnlocked is read at the moment of the press and
        // not when the button was wired. A locked building answers with a toast and fires no
        // event.
        model->Widget->DetailButton->AddEventTrigger(this, [this, model] {
            if (!model->IsUnlocked) {
                ShowToast("UI/States/BaseBuilding/BuildingNotUnlocked");
                return;
            }
            OpenBuildingDetailEvent evt;
            // The whole map goes along with the chosen building, so the receiver has the other
            // buildings at hand too.
            evt.BuildingModels = buildingModels;
            evt.Building = model;
            eventBuilder->FireEvent(evt);
        });
    }
    if (view->BuildingProgressSlider) view->BuildingProgressSlider->SetupBuildingProgress(buildingModels);
    std::vector<Ref<BuildingWidget>> unlocked;
    for (const auto& [id, model] : buildingModels) {
        if (model->IsUnlocked) unlocked.push_back(model->Widget);
    }
    if (view->TownView) view->TownView->SetupBuildings(unlocked);
    // Applies the existing selection again, because the upgrade button shows data of the selected
    // model, whose level may have changed since the last refresh. The loop stops at the first
    // selected model, as there is one upgrade button and one name to fill.
    for (const auto& [id, model] : buildingModels) {
        if (!model->IsSelected) continue;
        model->Widget->HighlightPrices(true);
        OnBuildingSelected(model->Widget, true);
        break;
    }
    co_await WhenAll(std::move(setups));
    if (!HasView()) co_return;
    const auto scroll = view->TownView ? view->TownView->GetScrollRect() : nullptr;
    if (!scroll) co_return;
    // Either end of the change may be null, so each is tested. The previous building is deselected
    // before the next is selected, which leaves the shared button and name on the new one.
    scroll->OnSelectedChanged = [this](Ref<RectTransform> previous, Ref<RectTransform> next) {
        if (previous) OnBuildingSelected(previous->GetComponent<BuildingWidget>(), false);
        if (next) OnBuildingSelected(next->GetComponent<BuildingWidget>(), true);
    };
}

// Moves the selection mark on or off one building. A widget without a model in the map, such as
// one whose building was skipped by CreateBuildingModels, is ignored.
void BaseBuildingViewController::OnBuildingSelected(const Ref<BuildingWidget>& widget, bool isSelected) {
    if (!widget || !HasView()) return;
    const auto found = buildingModels.Find(widget->BuildingDefinition.DefinitionId);
    if (!found) return;
    const auto& model = *found;
    const auto view = View();
    model->IsSelected = isSelected;
    // Only a selected building in the wide view gets the marking material; in the close view, or
    // when deselected, it is cleared.
    if (const auto& picture = widget->UIBuildingRenderer; picture && picture->Image)
        picture->Image->Material = isSelected && !isZoomedIn ? view->SelectedBuildingMaterial : nullptr;
    widget->HighlightPrices(isSelected);
    // Deselecting ends here: the upgrade button and the name are shared by the whole town and are
    // overwritten by the building selected next.
    if (!isSelected) return;
    if (const auto& button = view->UpgradeButton) {
        // Started without waiting, as this method is not a coroutine. The collection target is set
        // straight after and becomes null when the widget has no active stage.
        button->Setup(eventBuilder, model).Forget();
        const auto stage = widget->ActiveStage();
        button->CollectionTarget = stage ? stage->CollectionTarget : nullptr;
    }
    if (view->BuildingName)
        SetLocalized(view->BuildingName, LocalizationExtensions::ToLocalized(model->Definition->DisplayName));
}

// Plays once, when the number of unlocked buildings reaches two. With one unlocked, or when the
// view is already wide, it returns at once, so callers may call it after every refresh.
Task<> BaseBuildingViewController::TryPlayZoomOutAnimation() {
    if (!isZoomedIn || UnlockedCount() < 2) co_return;
    const Ref<BaseBuildingViewController> self(this);
    // Cleared before the animation is awaited, so a second call during it finds nothing to do.
    isZoomedIn = false;
    if (HasView() && View()->TownView) co_await View()->TownView->PlayZoomOutAnimation();
}

// The level-up's sequence.

Task<> BaseBuildingViewController::PlayBuildingUpgradeAnimation(LevelUpBuildingEvent evt) {
    const Ref<BaseBuildingViewController> self(this);
    // The event was passed by value and lives in the coroutine, so this reference stays valid
    // across the awaits.
    const auto& model = evt.Building;
    const int32_t level = model->Level();
    // The model already holds the entity from the server's reply, so its level is the one just
    // reached and the price paid belongs to the level before. On reaching level 3, the price is
    // that of level 2.
    const auto paid = model->BuildPriceOnLevel(level - 1);
    // Only the first price is animated. A free level or a missing target skips the flight and goes
    // straight to the building's new parts.
    if (!paid.empty() && evt.CurrencyAnimationTarget) {
        const Vector3 origin = evt.CurrencyAnimationSource ? evt.CurrencyAnimationSource->GetPosition() : Vector3::Zero;
        co_await AnimateCurrency(origin, evt.CurrencyAnimationTarget, paid.front());
    }
    // Tested after each longer step, so that a town closed in the meantime does not go on to play
    // animations or open overlays.
    if (!IsOpened()) co_return;
    model->Widget->HidePrices();
    const auto& picture = model->Widget->UIBuildingRenderer;
    // The picture shows the renderer live while the new parts animate and goes back to a snapshot
    // afterwards. The snapshot comes before the test for a closed screen, so the live display ends
    // in that case too.
    if (picture) picture->Show(model->Renderer);
    co_await model->Visual->PlayUnlockAnimations(level);
    if (picture) picture->ShowSnapshot(model->Renderer);
    if (!IsOpened()) co_return;
    std::vector<Task<>> refreshing;
    refreshing.push_back(PopulateTopBar(nullptr));
    // The refresh comes before the unlocks are shown, because the new level may meet another
    // building's requirement, and the zoom at the end depends on that count.
    refreshing.push_back(RefreshBuildings());
    co_await WhenAll(std::move(refreshing));
    if (!IsOpened()) co_return;
    const auto& type = model->Definition->BuildingType;
    // The kind of building decides what is shown: ability overlays for a battle bonus, a feature
    // overlay or cutscene for a feature. Other kinds show nothing.
    if (const auto bonus = As<BattleBonusBuilding>(type)) {
        co_await ShowUnlockedAbilities(bonus, level);
    } else if (const auto feature = As<FeatureBuilding>(type)) {
        co_await ProcessUnlockedFeature(feature, model->Widget);
    }
    if (!IsOpened()) co_return;
    co_await TryPlayZoomOutAnimation();
}

Task<> BaseBuildingViewController::AnimateCurrency(Vector3 origin, Ref<CollectionTarget> target,
                                                   Ref<CurrencyTransactionDefinition> price) {
    const Ref<BaseBuildingViewController> self(this);
    if (!HasView()) co_return;
    co_await PurchaseEffect::AnimateResourcePurchase(origin, std::move(price), View()->CollectionEffects,
                                                     std::vector<Ref<CollectionTarget>>{std::move(target)});
}

Task<> BaseBuildingViewController::ShowUnlockedAbilities(Ref<BattleBonusBuilding> building, int32_t level) {
    const Ref<BaseBuildingViewController> self(this);
    // The level is used directly as an index: with 4 rewards, levels 0 to 3 have an entry and
    // level 4 shows nothing. The negative test comes first, because the cast would turn a negative
    // level into a huge number.
    if (level < 0 || static_cast<size_t>(level) >= building->LevelUpRewards.size()) co_return;
    // A copy of the list, so the loop does not depend on the definition's own list while it waits
    // for overlays.
    const auto trees = building->LevelUpRewards[static_cast<size_t>(level)].AbilityTrees;
    const auto content = CommonLocator::Get<IVersionContent>();
    for (const auto& selection : trees) {
        if (selection.IsEmpty()) continue;
        if (!IsOpened()) co_return;
        // Lifts the block taken in LevelUp so that the overlay can receive input. It is put back
        // after the overlay to cover the gap before the next one, and LevelUp clears it at the
        // end.
        BlockClickingButtons(false);
        const auto overlay = Overlay<SkillUnlockOverlay>();
        const auto tree = content->Find(selection);
        if (overlay && tree) co_await overlay->Play(UnlockableAbilityData{tree, nullptr});
        BlockClickingButtons(true);
    }
}

Task<> BaseBuildingViewController::ProcessUnlockedFeature(Ref<FeatureBuilding> building, Ref<BuildingWidget> widget) {
    const Ref<BaseBuildingViewController> self(this);
    const auto definition = CommonLocator::Get<IVersionContent>()->Find(building->UnlockedFeature);
    if (!definition) co_return;
    if (const auto feature = As<UnlockableEnum>(definition->Unlockable)) {
        // A feature without a screen of its own skips the overlay and goes straight to its
        // cutscene.
        if (feature->HasFeatureScreen) {
            const UnlockableFeatureData data{feature->DisplayName, feature->ImageKey, feature->Unlockable, definition};
            BlockClickingButtons(false);
            const auto overlay = Overlay<FeatureUnlockOverlay>();
            if (overlay) co_await overlay->Play(data, false);
            BlockClickingButtons(true);
        }
    } else {
        // Named by its kind, which is what the town has no overlay for.
        const std::string kind = definition->Unlockable ? TypeOf(*definition->Unlockable).Name() : std::string();
        Log::Error(Format("Unsupported unlockable type {0}", kind), {}, {},
                   LogSite::Current("ProcessUnlockedFeature", "BaseBuildingViewController"));
    }
    // Reached in every case with a definition, even after an unsupported kind was logged, since
    // the cutscene is stored on the definition and not on the unlockable.
    co_await TriggerFeatureCutscene(definition, std::move(widget));
}

Task<> BaseBuildingViewController::TriggerFeatureCutscene(Ref<UnlockableDefinition> definition,
                                                          Ref<BuildingWidget> widget) {
    const Ref<BaseBuildingViewController> self(this);
    const auto logic = TutorialLogic();
    const auto cutscene = As<UnlockCutsceneAssetKey>(definition->OptionalCutscene);
    // Both the tutorial's logic module and a cutscene key are needed; otherwise the feature unlock
    // ends here.
    if (!logic || !cutscene) co_return;
    // The strip is moved to the building and the move awaited, so the cutscene starts with that
    // building in the centre.
    if (HasView() && View()->TownView) co_await View()->TownView->CenterTo(widget);
    co_await logic->Trigger(cutscene->AssetKey,
                            Make<Ftue::FeatureUnlockFinishedChange>(cutscene->AssetKey, definition));
}

// The displayable.

BaseBuildingState::BaseBuildingState()
    : buildingApi(CommonLocator::Get<IBuildingApi>()),
      redirectionManager(CommonLocator::Get<IUiRedirectionManager>()) {}

void BaseBuildingState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    // Back and level-up pass through the guard of the block. The detail handler is not guarded and
    // tests the block itself, because it has an exception for tutorials.
    events.AddListener<GoBackEvent>(this, &BaseBuildingState::OnGoBack);
    events.AddListener<OpenBuildingDetailEvent>(this, &BaseBuildingState::OnOpenBuildingDetail);
    events.AddListener<LevelUpBuildingEvent>(this, &BaseBuildingState::OnLevelUpBuilding);
}

Task<> BaseBuildingState::OnPreTransitionIn(bool isFirst) {
    const Ref<BaseBuildingState> self(this);
    const Ref<IDisplayableSwitcher> switcher(this);
    viewController->RegisterTopBarButtons(switcher);
    viewController->AcquireTopBar(switcher);
    // The bottom bar is optional. Without it the top bar is already in place and nothing is left
    // to prepare.
    if (!GetPanel<BottomBarController>()) co_return;
    const auto bar = AcquirePanel<BottomBarController>();
    // On the first transition the bar's buttons stay off until OnPostTransitionIn turns them on,
    // so they cannot be pressed while the screen is still coming in.
    if (isFirst) bar->SetButtonsActive(false);
    co_await bar->Init(ScreenLocation::Buildings);
}

Task<> BaseBuildingState::OnTransitionIn(Ref<TransitionInfo>) {
    const Ref<BaseBuildingState> self(this);
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Base building", ScreenCategory::BaseBuilding);
    co_await viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this));
}

Task<> BaseBuildingState::OnPostTransitionIn() {
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(true);
    return CompletedTask();
}

// Gives back both bars that OnPreTransitionIn acquired. The bottom bar is released only if it
// exists, matching the test made before it was acquired.
Task<> BaseBuildingState::OnTransitionOut(Ref<TransitionInfo>) {
    viewController->ReleaseTopBar(Ref<IDisplayableSwitcher>(this));
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

Task<> BaseBuildingState::OnFocusLost(Ref<TransitionInfo>) {
    viewController->OnFocusLost();
    return CompletedTask();
}

Task<> BaseBuildingState::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<BaseBuildingState> self(this);
    // The base class handles the focus first; the controller then refreshes the town and tries the
    // zoom.
    co_await ExtendedDisplayable::OnFocusGained(info);
    co_await viewController->OnFocusGained(info);
}

Task<> BaseBuildingState::OnGoBack(GoBackEvent) {
    return block.Guard([this] { return GoHome(); });
}

Task<> BaseBuildingState::GoHome() {
    const Ref<BaseBuildingState> self(this);
    co_await ShowDisplayable("MainState");
}

void BaseBuildingState::OnOpenBuildingDetail(OpenBuildingDetailEvent evt) {
    if (block.IsBlocked()) {
        const auto logic = TutorialLogic();
        // LevelUp holds the guard while it awaits a cutscene, so without this exception a building
        // could not be opened during that tutorial. Any other guarded work, such as a level-up
        // still waiting for the server, makes the press do nothing.
        if (!logic || !logic->IsAnyBlockRunning()) return;
    }
    if (!evt.Building || !evt.Building->Definition) return;
    const auto& type = evt.Building->Definition->BuildingType;
    if (As<BattleBonusBuilding>(type)) {
        // The town's own detail elements are hidden before the window opens over them.
        viewController->HideDetailElements();
        ShowDisplayable("BuildingDetailWindow", Boxed(std::move(evt))).Forget();
        return;
    }
    const auto feature = As<FeatureBuilding>(type);
    // A feature building leads to its feature only from level 1 on; at level 0 the press has no
    // effect.
    if (!feature || evt.Building->Level() < 1) return;
    const auto& placement = feature->FeatureRedirectionPlacementId;
    const auto redirection = redirectionManager->GetRedirection(placement);
    if (!redirection) {
        Log::Error("Redirection with placement id " + placement + " not found");
        return;
    }
    // A known redirection can still be closed for the moment. The player is then told so by a
    // toast, whereas an unknown placement is an error in the data and goes to the log.
    if (redirection->CanRedirect()) {
        redirectionManager->Redirect(placement, Ref<IDisplayableSwitcher>(this)).Forget();
    } else {
        ShowToast("Toasts/BuildingUnavailable");
    }
}

Task<> BaseBuildingState::OnLevelUpBuilding(LevelUpBuildingEvent evt) {
    return block.Guard([this, evt] { return LevelUp(evt); });
}

Task<> BaseBuildingState::LevelUp(LevelUpBuildingEvent evt) {
    const Ref<BaseBuildingState> self(this);
    if (!evt.Building || !evt.Building->Definition) co_return;
    const auto result = co_await buildingApi->LevelUpBuilding(evt.Building->Definition->Id);
    // On an error the model keeps its old entity and nothing is played, so the town goes on
    // showing the level the player really has.
    if (result->HasError()) {
        Log::Error(result->Error, {}, {}, LogSite::Current("OnLevelUpBuilding"));
        co_return;
    }
    // Replaced before anything else, since NeedsOverlay and the animation both read the model's
    // level and must see the new one.
    evt.Building->Entity = result->buildingEntity;
    const bool blocks = NeedsOverlay(*evt.Building);
    // Buttons are blocked only when an overlay or cutscene is due. An upgrade without one leaves
    // them usable during its animation.
    if (blocks) viewController->BlockClickingButtons(true);
    try {
        co_await viewController->PlayBuildingUpgradeAnimation(evt);
    } catch (...) {
        // An exception must not leave the screen blocked, so the block is cleared here before it
        // is passed on, just as it is below on the normal path.
        viewController->BlockClickingButtons(false);
        throw;
    }
    viewController->BlockClickingButtons(false);
}

// Predicts what ProcessUnlockedFeature and ShowUnlockedAbilities will show, so a change to their
// conditions has to be repeated here. It must be called with the new level already in the model:
// on reaching level 2, entry 2 of the rewards is examined, with the same bounds as in
// ShowUnlockedAbilities.
bool BaseBuildingState::NeedsOverlay(const BuildingModel& building) {
    const auto& type = building.Definition->BuildingType;
    if (const auto feature = As<FeatureBuilding>(type)) {
        const auto definition = CommonLocator::Get<IVersionContent>()->Find(feature->UnlockedFeature);
        if (!definition) return false;
        const auto named = As<UnlockableEnum>(definition->Unlockable);
        // Either one is enough: a feature without a screen still needs the block when it has a
        // cutscene.
        return (named && named->HasFeatureScreen) || bool(As<UnlockCutsceneAssetKey>(definition->OptionalCutscene));
    }
    if (const auto bonus = As<BattleBonusBuilding>(type)) {
        const int32_t level = building.Level();
        if (level < 0 || static_cast<size_t>(level) >= bonus->LevelUpRewards.size()) return false;
        return !bonus->LevelUpRewards[static_cast<size_t>(level)].AbilityTrees.empty();
    }
    return false;
}

void RegisterTown() {
    // The town's view holds overlays of its own for what a level-up unlocks.
    RegisterTypes<ObjectRenderer, ObjectRenderContext, UIObjectRenderComponent, MaterialSwapper, BuildingVisual,
                  ScrollRectSnap, TownView, BaseBuildingView, FeatureUnlockOverlay, SkillUnlockOverlay>();
    DeclareScreen<BaseBuildingState>();
}

}  // namespace Tarnwick
