/*
 * Drives the artifact detail dialog and two screens, one showing the artifact collection as tiles
 * and one listing the artifact sets. Each screen's state sets up the bars and logs the visit,
 * while its view controller fills the view through a content loader, on entry and again on every
 * focus gain. Tapping a tile fires an event that makes the collection state show the dialog. A
 * successful upgrade there refreshes the dialog, then reaches back through UpdateAction to that
 * tile and the notification badges. The bottom bar is acquired before the transition in and
 * released on the way out.
 */
#include "screens/artifacts/ArtifactScreens.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// Shared by every tween of the dialog, so that scale, shadow and fade end together.
constexpr float DialogSeconds = 0.16f;
// Used only to count row backgrounds. It does not lay out the tiles, so the tile area has to be
// four across for the two to match.
constexpr int32_t TilesInARow = 4;

// An index outside the table gives 0 instead of failing: At({5, 10}, 2) is 0. A table shorter than
// the star range therefore shows zeros.
int32_t At(const std::vector<int32_t>& values, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0;
}

void WriteNumber(const Ref<Label>& label, int32_t value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void ArtifactDetailDialog::Describe(TypeBuilder<ArtifactDetailDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(artifactWidget), FIELD(levelUpButton), FIELD(closeButton), FIELD(infoButton),
                                    FIELD(buttonLabel), FIELD(nameLabel), FIELD(currentHealthLabel),
                                    FIELD(currentAttackLabel), FIELD(upgradedHealthLabel), FIELD(upgradedAttackLabel),
                                    FIELD(rarityLabel), FIELD(uiSettings), FIELD(canvasGroup), FIELD(tapShadow),
                                    FIELD(content), FIELD(ShardLabel), FIELD(upgradedStats));
}

void ArtifactDetailDialog::OnCreated() {
    if (levelUpButton) levelUpButton->AddEventTrigger(this, [this] { LevelUp().Forget(); });
    artifactsApi = CommonLocator::Get<IArtifactManagementApi>();
    // The fades in OnShow start from the current alpha, so the dialog must begin invisible. Hide
    // fades both back to 0, which leaves them ready for another showing.
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (tapShadow) tapShadow->SetAlpha(0);
}

Task<> ArtifactDetailDialog::OnShow(Ref<ArtifactDetailDialogData> data) {
    // Holds the dialog in the coroutine's frame, so that it outlives the await even if its other
    // owners let go.
    const Ref<ArtifactDetailDialog> self(this);
    dialogData = data;
    artifact = data ? data->Artifact : nullptr;
    if (content) {
        content->SetLocalScale(Vector3::Zero);
        // Not awaited: the dialog grows, slightly past full size and back, while Populate fills
        // it.
        Tweens::Scale(content, 1.f, DialogSeconds).Eased(Ease::OutBack, 0.05f);
    }
    if (tapShadow) Tweens::Fade(tapShadow, 1.f, DialogSeconds);
    if (canvasGroup) Tweens::Fade(canvasGroup, 1.f, DialogSeconds);
    co_await Populate();
    // Bound only now, so that a close cannot come before the dialog is filled.
    if (closeButton) closeButton->AddEventTrigger(this, [this] { Hide().Forget(); });
}

// Fills the dialog from the current artifact, both on showing and after an upgrade, so each branch
// must set or hide what an earlier fill may have left. The tile and the shard cost are kept as
// tasks and awaited at the end, after the labels are written. Missing labels are skipped.
Task<> ArtifactDetailDialog::Populate() {
    const Ref<ArtifactDetailDialog> self(this);
    if (!artifact) co_return;
    Task<> tile = CompletedTask();
    if (artifactWidget) {
        // Turns a task with a result into one without. The task is passed as a parameter, which
        // the coroutine's frame keeps; a capture would die with the temporary lambda.
        tile = [](Task<Ref<ArtifactWidget>> set) -> Task<> {
            co_await set;
        }(artifactWidget->Set(artifact, false, true));
    }
    if (levelUpButton)
        levelUpButton->SetState(artifactsApi->CanLevelUp(*artifact) ? ButtonState::Default : ButtonState::Disabled);
    const auto definition = artifact->Definition.GetOrDefault();
    const auto settings = CommonLocator::Get<IVersionContent>()->GetFirst<ArtifactSettingsDefinition>();
    // Null without a definition, so the block that tests rarity below can use definition
    // unchecked.
    const auto rarity = definition ? artifactsApi->GetRaritySettings(definition->Rarity) : nullptr;
    if (definition && nameLabel) SetLocalized(nameLabel, LocalizationExtensions::ToLocalized(definition->DisplayName));
    if (definition && rarityLabel) {
        if (uiSettings) rarityLabel->SetColor(uiSettings->GetTier(definition->Rarity).tierColor);
        SetLocalized(rarityLabel, ItemTierExtension::ToLocalized(definition->Rarity));
    }
    Task<> shards = CompletedTask();
    if (rarity && settings) {
        const int32_t stars = artifact->Stars;
        if (stars < settings->MaxStars) {
            // The bonus tables are indexed by stars, and a locked artifact has a negative count.
            // With -1 stars k is 0 and the first entry is shown; with 2 stars the current values
            // are entry 2 and the upgraded ones entry 3.
            const int32_t k = std::max(stars, 0);
            WriteNumber(currentAttackLabel, At(rarity->AttackBonuses, k));
            WriteNumber(currentHealthLabel, At(rarity->HealthBonuses, k));
            if (stars >= 0) {
                // Switched on again because an earlier fill may have hidden them.
                for (const auto& shown : upgradedStats) SetActive(shown, true);
                WriteNumber(upgradedAttackLabel, At(rarity->AttackBonuses, k + 1));
                WriteNumber(upgradedHealthLabel, At(rarity->HealthBonuses, k + 1));
            } else {
                // Unlocking shows what the first star holds, with nothing to compare it with.
                for (const auto& shown : upgradedStats) SetActive(shown, false);
            }
            if (buttonLabel)
                SetLocalized(buttonLabel, LocalizationExtensions::ToLocalized(stars < 0 ? UNLOCK : STAR_UP));
            // The cost table is read one step ahead: entry 0 is the price of unlocking from -1,
            // and an artifact with 2 stars shows entry 3.
            if (ShardLabel) {
                SetActive(ShardLabel, true);
                shards = ShardLabel->SetAsync(At(rarity->ShardCosts, stars + 1), definition->ShardCurrency.DefinitionId,
                                              true);
            }
        } else {
            // Read at MaxStars and not at the artifact's own count, so a count above the maximum
            // still shows the last level. The tables need MaxStars + 1 entries for that.
            WriteNumber(currentAttackLabel, At(rarity->AttackBonuses, settings->MaxStars));
            WriteNumber(currentHealthLabel, At(rarity->HealthBonuses, settings->MaxStars));
            for (const auto& shown : upgradedStats) SetActive(shown, false);
            SetActive(ShardLabel, false);
        }
    }
    co_await tile;
    co_await shards;
}

// Guard receives a function and not a task, so the upgrade has not started when block takes it.
// The captured reference keeps the dialog alive for as long as the function is held.
Task<> ArtifactDetailDialog::LevelUp() {
    return block.Guard([self = Ref<ArtifactDetailDialog>(this)] { return self->Upgrade(); });
}

Task<> ArtifactDetailDialog::Upgrade() {
    if (!artifact) co_return;
    const auto result = co_await artifactsApi->UpgradeArtifact(artifact);
    // A missing result counts as a failure too. The dialog then stays open with its old artifact
    // and numbers.
    if (!result || result->HasError()) {
        Log::Error("Artifact level up failed: " + (result ? result->Error : std::string()), {}, {},
                   LogSite{"LevelUp", "ArtifactDetailDialog"});
        co_return;
    }
    // Replaced before anything below runs, since the analytics, the callback and Populate all read
    // the new star count from it.
    artifact = result->UpdatedArtifact;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>(); hub && artifact) {
        if (const auto definition = artifact->Definition.GetOrDefault())
            hub->LogArtifactLevelUp(Ref<IArtifactDefinition>(definition), artifact->Stars);
    }
    // Tells whoever opened the dialog, which has its own tile to refresh. The artifact may be null
    // here, so the callback has to check it.
    if (dialogData && dialogData->UpdateAction) dialogData->UpdateAction(artifact);
    co_await Populate();
}

Task<> ArtifactDetailDialog::Hide() {
    const Ref<ArtifactDetailDialog> self(this);
    if (closeButton) closeButton->AddEventTrigger([] {});
    if (content) Tweens::Scale(content, 0.8f, DialogSeconds).Eased(Ease::InQuad);
    if (tapShadow) Tweens::Fade(tapShadow, 0.f, DialogSeconds);
    // Only this fade is awaited, as the others last equally long. The callback below thus runs
    // once the dialog is out of sight, or at once when there is no canvas group.
    if (canvasGroup) co_await Tweens::Fade(canvasGroup, 0.f, DialogSeconds).ToTask();
    // The manager's close callback returns the dialog to the pool: returning it here as well would put it there
    // twice, and two later dialogs would share one object.
    if (dialogData && dialogData->OnCancelAction) dialogData->OnCancelAction();
}

void ArtifactCollectionView::Describe(TypeBuilder<ArtifactCollectionView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(TabPanel), FIELD(ArtifactWidgetPrefab), FIELD(ArtifactArea),
                                    FIELD(RowBg), FIELD(RowBgParent), FIELD(ContentCanvasGroup));
}

void ArtifactCollectionViewController::InitCommonElements(const Ref<IDisplayableSwitcher>& switcher,
                                                          Ref<BottomBarController> bottomBar) {
    // Stored before the view is checked, because CheckNotifications uses the bar even without a
    // view. It may be null.
    bottomBarController = std::move(bottomBar);
    if (!HasView()) return;
    const auto view = View();
    if (view->TopBar) {
        // Not awaited, so filling the top bar does not hold up the transition.
        view->TopBar->SetupAndPopulate(switcher).Forget();
        view->TopBar->Acquire(switcher, true);
    }
    if (view->TabPanel) view->TabPanel->Init(switcher, UpgradesTabPanel::Tab::Collection);
}

Task<> ArtifactCollectionViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    // The loaders are made on the first entry and kept for later ones. Populate does nothing
    // without the tile loader and artifactApi, so both must be set before it is called.
    if (!loader && view->ArtifactArea && view->ArtifactWidgetPrefab)
        loader = UIContentLoader<ArtifactWidget>(view->ArtifactArea, view->ArtifactWidgetPrefab);
    if (!rowLoader && view->RowBgParent && view->RowBg)
        rowLoader = UIContentLoader<Poolable>(view->RowBgParent, view->RowBg);
    artifactApi = CommonLocator::Get<IArtifactManagementApi>();
    co_await Populate();
    // Made visible only after the tiles have loaded, so that no half-filled grid is seen.
    if (view->ContentCanvasGroup) view->ContentCanvasGroup->SetAlpha(1);
    co_await view->Show();
    TransitionInFinished();
}

Task<> ArtifactCollectionViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<> ArtifactCollectionViewController::OnFocusGain() {
    co_await Populate();
    if (HasView()) {
        // Checked after the refill, so that the badges reflect the tiles now shown.
        if (const auto badges = View()->GetNearestUINotificationsContainer()) badges->Check();
    }
    FocusGainedFinished();
}

// Runs after a focus gain and after each upgrade made in the dialog. The bottom bar comes before
// the view check because it does not belong to this view.
void ArtifactCollectionViewController::CheckNotifications() {
    if (bottomBarController) bottomBarController->CheckNotifications();
    if (!HasView()) return;
    if (const auto badges = View()->GetNearestUINotificationsContainer()) badges->Check();
    if (View()->TabPanel) View()->TabPanel->CheckNotifications();
}

// Shared by the grid's fill and the dialog's UpdateAction, so a tile looks the same by either
// route. A count of -1 marks an artifact still to be unlocked. The artifact must not be null.
Task<Ref<ArtifactWidget>> ArtifactCollectionViewController::UpdateWidget(Ref<ArtifactWidget> widget,
                                                                         Ref<IArtifact> artifact) {
    return widget->Set(artifact, artifact->Stars == -1, false);
}

Task<> ArtifactCollectionViewController::Populate() {
    const Ref<ArtifactCollectionViewController> self(this);
    if (!artifactApi || !loader) co_return;
    auto artifacts = artifactApi->GetArtifacts();
    // Sorts by rarity, lowest first, then by definition id, so that tiles keep their places from
    // one refill to the next. An artifact whose definition is missing sorts as rarity 0.
    std::stable_sort(artifacts.begin(), artifacts.end(), [](const Ref<IArtifact>& a, const Ref<IArtifact>& b) {
        const auto first = a->Definition.GetOrDefault();
        const auto second = b->Definition.GetOrDefault();
        const int32_t rarityA = first ? static_cast<int32_t>(first->Rarity) : 0;
        const int32_t rarityB = second ? static_cast<int32_t>(second->Rarity) : 0;
        return std::pair(rarityA, a->Definition.DefinitionId) < std::pair(rarityB, b->Definition.DefinitionId);
    });
    const int32_t count = co_await loader.Load(
        artifacts, [events = eventBuilder](Ref<ArtifactWidget> widget, const Ref<IArtifact>& artifact) {
            // The widget owns this callback, so a strong reference to the widget would form a
            // cycle and keep it alive for good. If the event builder is gone, the tap does
            // nothing.
            widget->OnClick = [events = Weak<EventBuilder>(events),
                               tile = Weak<ArtifactWidget>(widget)](Ref<IArtifact> tapped) {
                const auto builder = events.Lock();
                if (builder) builder->FireEvent(OpenArtifactDetailEvent{.artifact = tapped, .widget = tile.Lock()});
            };
            return UpdateWidget(widget, artifact);
        });
    if (rowLoader) {
        // The division rounds down and one row is added: 10 tiles give 10 / 4 + 1 = 3 rows, and no
        // tiles give 1. The zeros are placeholders, as the loader needs only their number.
        const std::vector<int32_t> rows(static_cast<size_t>(count / TilesInARow + 1), 0);
        co_await rowLoader.Load(rows, [](Ref<Poolable>, int32_t) {});
    }
}

void ArtifactCollectionState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    // Receives what a tile's OnClick fires.
    events.AddListener<OpenArtifactDetailEvent>(this, &ArtifactCollectionState::OpenArtifactDetail);
}

Task<> ArtifactCollectionState::OnPreTransitionIn(bool isFirst) {
    const Ref<ArtifactCollectionState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    // The bottom bar is optional, so its presence is tested before it is acquired. OnTransitionOut
    // gives it back.
    const auto bar = GetPanel<BottomBarController>() ? AcquirePanel<BottomBarController>() : nullptr;
    // The buttons stay off until OnPostTransitionIn, so that the bar cannot be used during the
    // first transition.
    if (bar && isFirst) bar->SetButtonsActive(false);
    viewController->InitCommonElements(holder, bar);
    if (bar) co_await bar->Init(ScreenLocation::Evolution);
}

Task<> ArtifactCollectionState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    artifactManagementApi = CommonLocator::Get<IArtifactManagementApi>();
    // Analytics are optional: without a hub the screen opens all the same.
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Artifact Collection", ScreenCategory::Artifacts);
    return CompletedTask();
}

Task<> ArtifactCollectionState::OnPostTransitionIn() {
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(true);
    return CompletedTask();
}

Task<> ArtifactCollectionState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

Task<> ArtifactCollectionState::OnFocusGained(Ref<TransitionInfo> /*info*/) {
    co_await viewController->OnFocusGain();
    // Waits for the refill, then also updates the bottom bar and the tabs, which OnFocusGain
    // leaves alone.
    viewController->CheckNotifications();
}

void ArtifactCollectionState::OpenArtifactDetail(const OpenArtifactDetailEvent& event) {
    const auto dialogs = CommonLocator::TryGet<IDialogManager>();
    if (!dialogs || !event.artifact) return;
    const auto data = Make<ArtifactDetailDialogData>(event.artifact);
    // The dialog holds this callback and may outlast the screen, so it must not keep the
    // controller or the tile alive. Each is checked on its own: with the tile gone, the badges are
    // still refreshed.
    data->UpdateAction = [controller = Weak<ArtifactCollectionViewController>(viewController),
                          widget = Weak<ArtifactWidget>(event.widget)](Ref<IArtifact> upgraded) {
        const auto tile = widget.Lock();
        const auto held = controller.Lock();
        if (tile && upgraded) ArtifactCollectionViewController::UpdateWidget(tile, upgraded).Forget();
        if (held) held->CheckNotifications();
    };
    dialogs->Show(data).Forget();
}

void ArtifactSetsView::Describe(TypeBuilder<ArtifactSetsView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(TabPanel), FIELD(ArtifactSetArea),
                                    FIELD(ArtifactSetWidgetPrefab));
}

void ArtifactSetsViewController::InitCommonElements(const Ref<IDisplayableSwitcher>& switcher) {
    if (!HasView()) return;
    const auto view = View();
    if (view->TabPanel) view->TabPanel->Init(switcher, UpgradesTabPanel::Tab::Sets);
    if (view->TopBar) {
        view->TopBar->SetupAndPopulate(switcher).Forget();
        view->TopBar->Acquire(switcher, true);
    }
}

Task<> ArtifactSetsViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    // Made once and reused on later entries; Populate returns early without it.
    if (!loader && view->ArtifactSetArea && view->ArtifactSetWidgetPrefab)
        loader = UIContentLoader<ArtifactSetWidget>(view->ArtifactSetArea, view->ArtifactSetWidgetPrefab);
    co_await Populate();
    co_await view->Show();
    TransitionInFinished();
}

Task<> ArtifactSetsViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<> ArtifactSetsViewController::OnFocusGain() {
    co_await Populate();
    if (HasView()) {
        if (const auto badges = View()->GetNearestUINotificationsContainer()) badges->Check();
    }
    FocusGainedFinished();
}

Task<> ArtifactSetsViewController::Populate() {
    const Ref<ArtifactSetsViewController> self(this);
    if (!loader) co_return;
    auto sets = CommonLocator::Get<IVersionContent>()->GetAll<ArtifactSetDefinition>();
    // A stable sort, so sets with an equal display order stay as the content listed them.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const auto& a, const auto& b) { return a->SetDisplayOrder < b->SetDisplayOrder; });
    co_await loader.Load(sets, [](Ref<ArtifactSetWidget> widget, const Ref<ArtifactSetDefinition>& set) -> Task<> {
        co_await widget->Set(set);
    });
}

Task<> ArtifactSetsState::OnPreTransitionIn(bool isFirst) {
    const Ref<ArtifactSetsState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    // Comes before the early return, so that the top bar and tabs are set up even when there is no
    // bottom bar.
    viewController->InitCommonElements(holder);
    if (!GetPanel<BottomBarController>()) co_return;
    const auto bar = AcquirePanel<BottomBarController>();
    if (isFirst) bar->SetButtonsActive(false);
    co_await bar->Init(ScreenLocation::Evolution);
}

Task<> ArtifactSetsState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Artifact Sets", ScreenCategory::Artifacts);
    return CompletedTask();
}

Task<> ArtifactSetsState::OnPostTransitionIn() {
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(true);
    return CompletedTask();
}

Task<> ArtifactSetsState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    // Balances the acquire in OnPreTransitionIn, which is skipped under the same test.
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

Task<> ArtifactSetsState::OnFocusGained(Ref<TransitionInfo> /*info*/) {
    return viewController->OnFocusGain();
}

// The widgets and the dialog are registered ahead of the screens that use them.
void RegisterArtifactScreens() {
    RegisterArtifactWidgets();
    RegisterTypes<ArtifactDetailDialog>();
    DeclareScreen<ArtifactCollectionState>();
    DeclareScreen<ArtifactSetsState>();
}

}  // namespace Tarnwick
