/*
 * Drives the pause window between two waves: it shows the cleared wave, its rewards and the way to
 * the next wave, then starts that wave. StageWaveWindow keeps the parameters record and carries
 * out the events that StageWaveWindowController fires from the view's buttons.
 * StageWaveInternalSharedController prepares the view in Setup and runs the animations in Show, so
 * Setup has to finish first; the test controller uses the same pair. Throughout, CurrentWave is
 * the index of the coming wave and CurrentWave - 1 that of the cleared one. The record itself is
 * the parameter handed to the playables, which is how the progression row and the reward panel get
 * their data.
 */
#include "battle/windows/stage_wave/StageWaveWindow.h"

#include <algorithm>

#include "battle/screen/InBattleEvents.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/Waits.h"

namespace Tarnwick {

using Extensions::SetActiveAsync;

namespace {

// ShowDisplayable finds the statistics window by this name, so it has to match the name that
// window is known by.
constexpr const char* StatisticsWindowName = "BattleStatisticsState";
constexpr float HealButtonDelaySeconds = 0.2f;
constexpr float FocusFadeSeconds = 0.2f;
constexpr float HealFillSeconds = 1;
// Keeps the skull on screen a little after it lands, while the widget beneath it already bounces.
constexpr float PreAnimationLingerSeconds = 0.4f;

/// Activates the child named after the state, and no other.
void ShowStateChild(const Ref<SceneObject>& object, WaveWidgetState state) {
    // The children's names are the contract with the template: each has to equal the enum name of
    // its state. If none matches, all children end up inactive and nothing shows.
    if (!object) return;
    const auto transform = object->GetTransform();
    const std::string name(EnumName(state));
    for (int index = 0; index < transform->GetChildCount(); ++index) {
        const auto child = transform->GetChild(index)->GetSceneObject();
        child->SetActive(child->GetName() == name);
    }
}

/// The line after a stretch is filled once the stretch is finished.
WaveWidgetState ConnectorState(WaveWidgetState stretch) {
    // Actual counts as not finished, so the line leading out of the wave being played stays Locked
    // until PlayFinishedWaveTransition fills it.
    return stretch == WaveWidgetState::Finished ? WaveWidgetState::Finished : WaveWidgetState::Locked;
}

// Lets a template leave a playable out: a missing one completes at once, and the sequence awaiting
// it goes on. Both arguments are taken by value, so the coroutine keeps them across its
// suspension.
Task<> PlayIfAny(Ref<APlayable> playable, Boxed parameter = {}) {
    if (playable) co_await playable->Play(std::move(parameter));
}

Task<> Fade(Ref<Quorvel::CanvasGroup> group, float alpha, float seconds) {
    if (!group) co_return;
    co_await Extensions::ToTask(Tweens::Field(group, &Quorvel::CanvasGroup::Alpha, alpha, seconds));
}

}  // namespace

// The parts of the view.

void ImageBar::Describe(TypeBuilder<ImageBar> type) {
    type.Base<Behaviour>().Fields(FIELD(progressImage));
}

void ImageBar::Set(float fill) {
    if (progressImage) progressImage->SetFillAmount(fill);
}

// Without an image the bar reads as empty, not as an error.
float ImageBar::Fill() const {
    return progressImage ? progressImage->GetFillAmount() : 0;
}

// Tweens from the fill shown at the moment to the given one and completes when the tween ends;
// without an image it completes at once.
Task<> ImageBar::UpdateAsync(float fill, float seconds) {
    if (!progressImage) co_return;
    co_await Extensions::ToTask(
        Tweens::Property(progressImage, &Image::GetFillAmount, &Image::SetFillAmount, fill, seconds));
}

void WaveConnector::Describe(TypeBuilder<WaveConnector> type) {
    type.Base<Behaviour>().Fields(FIELD(transitionPlayable));
}

// The connector's own children are the state pictures, so other children of this object are
// switched off as well.
void WaveConnector::Set(WaveWidgetState value) {
    state = value;
    ShowStateChild(GetSceneObject(), value);
}

Task<> WaveConnector::PlayTransitionToActual() {
    co_await PlayIfAny(transitionPlayable);
}

void WaveTypeConfiguration::Describe(TypeBuilder<WaveTypeConfiguration> type) {
    type.Fields(FIELD(waveWidgetType), FIELD(look));
}

// Const because only the scene object behind look changes, not the configuration; this lets
// StageWaveWidget call it while iterating over const references.
const WaveTypeConfiguration& WaveTypeConfiguration::SetActive(bool active) const {
    if (look) look->SetActive(active);
    return *this;
}

const WaveTypeConfiguration& WaveTypeConfiguration::SetState(WaveWidgetState value) const {
    ShowStateChild(look, value);
    return *this;
}

void StageWaveWidget::Describe(TypeBuilder<StageWaveWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(sizeMultiplierWhenCurrent), FIELD(waveTypeConfigurations), FIELD(showPlayable),
                                  FIELD(hidePlayable), FIELD(bouncePlayable));
}

// Shows the look of one wave type in one state. With no configuration for the type, no look is
// visible, but the state and the scale are still set.
StageWaveWidget& StageWaveWidget::SetWaveType(WaveWidgetType type, WaveWidgetState value) {
    // All looks go off before one goes on. In a single pass, a later configuration sharing the
    // same look object would switch the chosen one off again.
    for (const auto& configuration : waveTypeConfigurations) configuration.SetActive(false);
    waveTypeConfiguration.reset();
    for (const auto& configuration : waveTypeConfigurations) {
        if (configuration.waveWidgetType != type) continue;
        configuration.SetActive(true);
        waveTypeConfiguration = configuration;
        // The first configuration of a type wins; later duplicates stay hidden.
        break;
    }
    return SetWaveState(value);
}

StageWaveWidget& StageWaveWidget::SetWaveState(WaveWidgetState value) {
    state = value;
    if (waveTypeConfiguration) waveTypeConfiguration->SetState(value);
    // The scale is set outright, not multiplied onto the present one, so repeated calls do not add
    // up and leaving Actual brings the widget back to 1.
    const float scale = value == WaveWidgetState::Actual ? sizeMultiplierWhenCurrent : 1.0f;
    GetTransform()->SetLocalScale(Vector3(scale, scale, scale));
    return *this;
}

Task<> StageWaveWidget::Show() {
    co_await PlayIfAny(showPlayable);
}

Task<> StageWaveWidget::Hide() {
    co_await PlayIfAny(hidePlayable);
}

Task<> StageWaveWidget::PlayBounce() {
    co_await PlayIfAny(bouncePlayable);
}

void WaveProgression::Describe(TypeBuilder<WaveProgression> type) {
    type.Base<APlayable>().Fields(FIELD(stageWaveWidgetPrefab), FIELD(waveConnectorPrefab), FIELD(waveIconsContainer));
}

// Refills the existing row if it has as many widgets as there are entries and none of its
// references is empty; otherwise it rebuilds the row. This is what lets the row built in Prepare
// serve an opening without creating objects again. An empty list always takes the rebuilding path,
// which leaves the row empty.
void WaveProgression::Initialize(const std::vector<WaveEntry>& entries) {
    const bool built = stageWaveWidgets.size() == entries.size() && !entries.empty() &&
                       std::ranges::all_of(stageWaveWidgets, [](const auto& widget) { return bool(widget); }) &&
                       std::ranges::all_of(connectorWidgets, [](const auto& connector) { return bool(connector); });
    if (!built) {
        Clear();
        Create(entries);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        stageWaveWidgets[i]->SetWaveType(entries[i].Type, entries[i].State);
        // Connector i follows widget i, and the last widget has none, hence the bound.
        if (i < connectorWidgets.size()) connectorWidgets[i]->Set(ConnectorState(entries[i].State));
    }
    PerformLayout();
}

void WaveProgression::Clear() {
    if (waveIconsContainer) {
        // Walks from the last child to the first, so that removing one does not shift the indices
        // still to be visited. Everything under the container goes, not just what Create made.
        for (int index = waveIconsContainer->GetChildCount() - 1; index >= 0; --index)
            DestroyNow(waveIconsContainer->GetChild(index)->GetSceneObject());
    }
    stageWaveWidgets.clear();
    connectorWidgets.clear();
}

// Adds widgets and connectors in turn, so that their sibling order is already the order in the
// row: three entries give widget, connector, widget, connector, widget. Call it on a cleared row,
// since it only appends.
void WaveProgression::Create(const std::vector<WaveEntry>& entries) {
    if (!waveIconsContainer || !stageWaveWidgetPrefab) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto widget = Instantiate(stageWaveWidgetPrefab, waveIconsContainer);
        // Activated explicitly, so that an inactive template still gives a visible copy.
        widget->GetSceneObject()->SetActive(true);
        widget->SetWaveType(entries[i].Type, entries[i].State);
        stageWaveWidgets.push_back(widget);
        if (i + 1 == entries.size() || !waveConnectorPrefab) continue;
        const auto connector = Instantiate(waveConnectorPrefab, waveIconsContainer);
        connector->GetSceneObject()->SetActive(true);
        connector->Set(ConnectorState(entries[i].State));
        connectorWidgets.push_back(connector);
    }
    PerformLayout();
}

// Gives none for an index outside the row. Callers rely on this before the first wave, where
// CurrentWave - 1 is -1, and after the last, where CurrentWave equals the number of widgets.
Ref<StageWaveWidget> WaveProgression::GetStageWidget(int32_t index) const {
    if (index < 0 || size_t(index) >= stageWaveWidgets.size()) return nullptr;
    return stageWaveWidgets[size_t(index)];
}

// Shares the width left over by the widgets equally among the connectors. With a container 600
// wide, five widgets of 80 and four connectors, 200 is left and each connector gets 50. A row
// without connectors returns early, which also avoids dividing by zero.
void WaveProgression::PerformLayout() {
    if (!waveIconsContainer || connectorWidgets.empty()) return;
    float rest = waveIconsContainer->GetRect().width;
    for (const auto& widget : stageWaveWidgets) {
        if (const auto rect = As<RectTransform>(widget->GetTransform())) rest -= rect->GetRect().width;
    }
    const float width = rest / static_cast<float>(connectorWidgets.size());
    for (const auto& connector : connectorWidgets) {
        if (const auto rect = As<RectTransform>(connector->GetTransform())) rect->SetWidth(width);
    }
}

// Moves the row on by one wave. For current 3 it marks widget 2 Finished, fills connector 2 and
// waits for its transition, then turns widget 3 into the Actual one. At 0 nothing has been cleared
// yet, so nothing plays; after the last wave only the finished part happens.
Task<> WaveProgression::PlayFinishedWaveTransition(int32_t current) {
    if (current - 1 < 0) co_return;
    if (const auto cleared = GetStageWidget(current - 1)) cleared->SetWaveState(WaveWidgetState::Finished);
    if (size_t(current - 1) < connectorWidgets.size()) {
        const auto connector = connectorWidgets[size_t(current - 1)];
        connector->Set(WaveWidgetState::Finished);
        co_await connector->PlayTransitionToActual();
    }
    const auto coming = GetStageWidget(current);
    if (!coming) co_return;
    // The state changes between Hide and Show, so the jump in look and size happens after the
    // hiding animation has ended.
    co_await coming->Hide();
    coming->SetWaveState(WaveWidgetState::Actual);
    co_await coming->Show();
}

// Expects the window's parameters record; with another object it does nothing. A cancellable token
// only causes a warning, and the transition still runs to its end.
Task<> WaveProgression::OnPlay(Boxed parameter, CancellationToken token) {
    if (token.CanBeCanceled()) Log::Warning("WaveProgression does not support cancellation");
    const auto parameters = As<StageWaveWindowParameters>(parameter.AsObject());
    if (parameters) co_await PlayFinishedWaveTransition(parameters->CurrentWave);
}

void StageWavePreAnimation::Describe(TypeBuilder<StageWavePreAnimation> type) {
    type.Base<APlayable>().Fields(FIELD(wholeScreenExceptIconFadeOutPlayable), FIELD(initialSlotBouncePlayable),
                                  FIELD(initialIconBouncePlayable), FIELD(highlightedWaitTime),
                                  FIELD(skullMovingDuration), FIELD(normalWaveSprite), FIELD(bossWaveSprite),
                                  FIELD(killWaveSprite), FIELD(objectiveWaveSprite), FIELD(skullIconImage),
                                  FIELD(shineCg), FIELD(wholeScreenExceptIconCg));
}

// OnPlay switches this object off when it is done and Setup switches it on again, so each enabling
// starts from the reset pose.
void StageWavePreAnimation::OnEnabled() {
    APlayable::OnEnabled();
    Reset();
}

void StageWavePreAnimation::Reset() {
    if (shineCg) shineCg->SetAlpha(1);
    if (wholeScreenExceptIconCg) wholeScreenExceptIconCg->SetAlpha(1);
    if (!skullIconImage) return;
    // Undoes the flight of the previous play. The scale of zero keeps the skull invisible until
    // OnPlay sets it to one.
    skullIconImage->GetTransform()->SetLocalPosition(Vector3::Zero);
    skullIconImage->GetTransform()->SetLocalScale(Vector3::Zero);
}

void StageWavePreAnimation::Setup(EnemyWaveType type) {
    Reset();
    if (!skullIconImage) return;
    // The kill sprite is the fallback: types not named here, such as Heist and Minigame, get it
    // too.
    const auto sprite = type == EnemyWaveType::Regular     ? normalWaveSprite
                        : type == EnemyWaveType::Boss      ? bossWaveSprite
                        : type == EnemyWaveType::Objective ? objectiveWaveSprite
                                                           : killWaveSprite;
    skullIconImage->SetSprite(sprite);
}

Task<> StageWavePreAnimation::PlayMoveSkullToTargetPosition(Ref<Transform> target, float seconds) {
    if (!skullIconImage || !target) co_return;
    const auto skull = skullIconImage->GetTransform();
    // The target's position is read once, here, so a target that moves during the flight is not
    // followed.
    const auto move = Tweens::Move(skull, target->GetPosition(), seconds).Eased(Ease::InSine);
    const auto scale = Tweens::Scale(skull, Vector3(0.33f, 0.33f, 1), seconds).Eased(Ease::InSine);
    // Move and scale share their duration and easing, so the skull reaches its small size just as
    // it arrives.
    co_await WhenAll(Extensions::ToTask(move), Extensions::ToTask(scale));
}

// The parameter is the Transform to fly to; without one the skull stays in place and the sequence
// ends sooner. The order is bounce, a highlighted wait, then the flight. The task completes when
// the skull lands, not when the object disappears.
Task<> StageWavePreAnimation::OnPlay(Boxed parameter, CancellationToken token) {
    if (token.CanBeCanceled()) Log::Warning("StageWavePreAnimation does not support cancellation");
    GetSceneObject()->SetActive(true);
    if (skullIconImage) skullIconImage->GetTransform()->SetLocalScale(Vector3::One);
    co_await WhenAll(PlayIfAny(initialSlotBouncePlayable), PlayIfAny(initialIconBouncePlayable));
    co_await ScaledDelaySeconds(highlightedWaitTime);
    // Not awaited, so the skull's flight does not wait for the fade to end.
    PlayIfAny(wholeScreenExceptIconFadeOutPlayable);
    co_await PlayMoveSkullToTargetPosition(As<Transform>(parameter.AsObject()), skullMovingDuration);
    // Runs on its own so the caller can go on to the widget's bounce. The object is passed as a
    // parameter and not captured: the lambda is a temporary whose captures would be gone after the
    // first suspension, while parameters live in the coroutine's frame.
    [](Ref<SceneObject> object) -> Task<> {
        co_await ScaledDelaySeconds(PreAnimationLingerSeconds);
        // The object may have been destroyed during the delay.
        if (object) object->SetActive(false);
    }(GetSceneObject());
}

void RewardPanel::Describe(TypeBuilder<RewardPanel> type) {
    type.Base<APlayable>().Fields(FIELD(RewardItemPrefab), FIELD(RewardArea));
}

// Hides the widgets without destroying them, so that PrepareWidgets can use them again. The
// returned task is already complete.
Task<> RewardPanel::Clear() {
    if (RewardArea) {
        for (const auto& widget : RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>(Inactive::Include))
            widget->GetSceneObject()->SetActive(false);
    }
    return CompletedTask();
}

Ref<RewardItemWidget> RewardPanel::RewardItemFactoryMethod(const Ref<Transform>& parent) {
    return Instantiate(RewardItemPrefab, parent);
}

// Makes exactly count widgets active where possible: with five in the area and a count of three,
// two are hidden; with two and a count of four, two are created. Without a prefab the list may
// stay shorter than count, so users of rewardWidgets check their index. A negative count gathers
// the widgets but leaves their visibility alone.
Task<> RewardPanel::PrepareWidgets(int32_t count) {
    if (!RewardArea) return CompletedTask();
    rewardWidgets = RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>(Inactive::Include);
    if (count < 0) return CompletedTask();
    while (int32_t(rewardWidgets.size()) < count && RewardItemPrefab)
        rewardWidgets.push_back(RewardItemFactoryMethod(RewardArea));
    for (size_t i = 0; i < rewardWidgets.size(); ++i) rewardWidgets[i]->GetSceneObject()->SetActive(int32_t(i) < count);
    return CompletedTask();
}

Task<std::vector<Ref<RewardItemWidget>>> RewardPanel::LoadWidgetsFromRewards(int32_t first,
                                                                             std::vector<Ref<RewardRow>> rows) {
    // The definition ids of gold and gems, handed to each widget's setup; the list stays empty if
    // the content or the settings are not there.
    std::vector<int64_t> basic;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (const auto settings = content ? content->FirstOrDefault<IGameSettingsDefinition>() : nullptr)
        basic = {settings->GoldCurrency.DefinitionId, settings->GemsCurrency.DefinitionId};
    std::vector<Ref<RewardItemWidget>> used;
    std::vector<Task<>> fillings;
    for (size_t k = 0; k < rows.size(); ++k) {
        // Row k goes to widget first + k: with first 2, three rows fill widgets 2, 3 and 4. Rows
        // beyond the last widget are dropped.
        const size_t index = size_t(first) + k;
        if (index >= rewardWidgets.size()) break;
        used.push_back(rewardWidgets[index]);
        fillings.push_back(
            rewardWidgets[index]->SetupFromReward(rows[k]->Reference, rows[k]->Amount, rows[k]->Amount, basic));
    }
    // The widgets fill side by side, and the panel counts as loaded when the slowest is done.
    co_await WhenAll(std::move(fillings));
    co_return used;
}

// Asks for the rewards and shows them in one go; the way taken when no prefetched answer belongs
// to the record.
Task<std::vector<Ref<RewardItemWidget>>> RewardPanel::Populate(Ref<WaveRewardRequest> request) {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    if (!stages) co_return std::vector<Ref<RewardItemWidget>>{};
    co_return co_await Show(co_await stages->GenerateWaveRewards(request));
}

Task<std::vector<Ref<RewardItemWidget>>> RewardPanel::Show(Ref<WaveRewardResult> result) {
    // A missing or failed answer leaves the panel as it was, and the callers get an empty list.
    if (!result || result->HasError()) co_return std::vector<Ref<RewardItemWidget>>{};
    // The answer can arrive after the window has been hidden; filling the panel then would bring
    // back widgets that TransitionOut has put away.
    if (const auto window = GetSceneObject()->FindInParents<AWindowView>(); window && !window->IsVisible())
        co_return std::vector<Ref<RewardItemWidget>>{};
    const auto merged = RewardTableOperations::Merge(result->NewReward ? *result->NewReward : RewardTable{},
                                                     result->PreviousReward ? *result->PreviousReward : RewardTable{});
    auto rows = merged->Rewards;
    // Stable, so rewards of equal rank keep the order they had in the merged table.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return Utils::GetRewardOrder(a->Reference) < Utils::GetRewardOrder(b->Reference);
    });
    // Materials are not listed one by one: they leave the rows, and the number counted here is
    // shown by a single essence widget. With four rows left and 12 removed, five widgets are
    // prepared and the one at index 4 shows 12.
    int32_t removed = 0;
    rows = Utils::RemoveMaterials(rows, removed);
    const bool essence = removed > 0;
    co_await PrepareWidgets(int32_t(rows.size()) + (essence ? 1 : 0));
    const auto used = co_await LoadWidgetsFromRewards(0, rows);
    // The essence widget sits right after the rows and is not part of the returned list.
    if (essence && rows.size() < rewardWidgets.size()) co_await rewardWidgets[rows.size()]->SetEssence(removed);
    co_return used;
}

Ref<WaveRewardRequest> RewardPanel::ReportOf(const StageWaveWindowParameters& parameters) {
    const auto request = Make<WaveRewardRequest>();
    request->StageId = parameters.StageId;
    // The report is about the wave just cleared, not the coming one.
    request->Wave = parameters.CurrentWave - 1;
    request->CollectedGold = parameters.GoldCollected;
    request->UnlockedAbilitiesAfterWave = parameters.UnlockedAbilities;
    request->HealthAfterWave = parameters.PlayerHealth;
    request->BossesKilled = parameters.BossesKilled;
    request->EnemyKills = parameters.EnemyKills;
    request->CurrencyCollected = parameters.CurrencyCollected;
    request->AdvancedUnlockedAbilitiesAfterWave = parameters.AdvancedUnlockedAbilities;
    request->PreBattleBoostAbility = parameters.PreBattleBoostAbility;
    return request;
}

// Sends the report while the window is still opening, so that the answer may be there when the
// panel plays. The report is filled in right here, before the wait for a frame. Without the stage
// API nothing is stored, and OnPlay falls back to Populate.
void RewardPanel::Prefetch(const Ref<StageWaveWindowParameters>& parameters) {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    if (!stages || !parameters) return;
    prefetchedFor = parameters;
    prefetched = SendAfterOpening(stages, ReportOf(*parameters));
}

// Waiting one frame keeps the work of the request out of the frame in which the window is set up.
// The API and the report are taken by value, so they outlive that wait.
Task<Ref<WaveRewardResult>> RewardPanel::SendAfterOpening(Ref<IStageApi> stages, Ref<WaveRewardRequest> report) {
    co_await NextFrame();
    co_return co_await stages->GenerateWaveRewards(std::move(report));
}

Task<> RewardPanel::OnPlay(Boxed parameter, CancellationToken token) {
    if (token.CanBeCanceled()) Log::Warning("RewardPanel does not support cancellation");
    const auto parameters = As<StageWaveWindowParameters>(parameter.AsObject());
    if (!parameters) co_return;
    // Compares the record itself, not its contents: an answer left over from an earlier opening
    // has another record and is not used.
    if (prefetched && prefetchedFor == parameters) {
        // A report is sent once: a second play of the same opening shows the same answer.
        auto answer = prefetched;
        // Awaits a copy, so that a Prefetch for another opening may replace the member in the
        // meantime without touching this wait.
        co_await Show(co_await answer);
        co_return;
    }
    co_await Populate(ReportOf(*parameters));
}

void StageWaveWindowView::Describe(TypeBuilder<StageWaveWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(TitleLabel), FIELD(WaveProgression), FIELD(RewardPanel), FIELD(StartWaveButton), FIELD(HealForAdButton),
        FIELD(BtnStatistics), FIELD(HealthBar), FIELD(ContentCg), FIELD(CanvasGroup), FIELD(AdButton),
        FIELD(CloseButton), FIELD(AdButtonPanel), FIELD(PreAnimation), FIELD(ContentFadeInPlayable),
        FIELD(FallingConfettiPlayable), FIELD(WaveProgressionPlayable), FIELD(RewardPlayable), FIELD(WaveSwitchSfx),
        FIELD(InfoBox), FIELD(WindowRoot), FIELD(ContinueOverlayRoot), FIELD(ContinueOverlayButton),
        FIELD(AdFreeButton), FIELD(UIInterstitialAdPlayer));
}

// Builds the row during loading, with index 0 as a provisional state. If the opening has the same
// number of entries, it only has to change types and states. The types are computed here because
// WaveTypes on the record is filled only in the controller's OnTransitionIn.
void StageWaveWindowView::Prepare(const Boxed& shared) {
    const auto parameters = As<StageWaveWindowParameters>(shared.AsObject());
    if (!parameters || !WaveProgression) return;
    WaveProgression->Initialize(Utils::ConvertWavesToWaveWidgetStates(StageWaveTypes(*parameters), 0));
}

// Leaves the view without its reward widgets and heal panel, so that the next opening does not
// start with the old ones showing.
void StageWaveWindowView::TransitionOut(const Ref<TransitionInfo>&) {
    if (AdButtonPanel) AdButtonPanel->SetActive(false);
    if (RewardPanel) RewardPanel->Clear().Forget();
}

// The order gives each wave its index: first the stage's own waves, then the gold rush, then the
// minigame. Ten stage types, two gold rush types and a minigame give 13 entries with the minigame
// at index 12. A setup that cannot be found adds nothing.
std::vector<EnemyWaveType> StageWaveTypes(const StageWaveWindowParameters& parameters) {
    std::vector<EnemyWaveType> types;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto append = [&](int64_t setupId) {
        const auto setup = content ? content->Find<IStageEnemiesDefinition>(setupId) : nullptr;
        if (!setup) return;
        for (const auto type : Utils::GetEnemyWaveTypes(setup->StageWaves)) types.push_back(type);
    };
    const auto& stage = parameters.StageDefinition;
    if (stage) append(stage->EnemySetup.DefinitionId);
    // Needs both the stage's flag and a definition on the record; either alone adds no gold rush
    // waves.
    if (stage && stage->GoldRushOnEnd && parameters.GoldRushDefinition) append(parameters.GoldRushDefinition->Id);
    if (parameters.EndGameMinigame) types.push_back(EnemyWaveType::Minigame);
    return types;
}

// The shared controller.

Task<> StageWaveInternalSharedController::Setup(Ref<StageWaveWindowParameters> parameters) {
    // Switching the object on runs its OnEnabled, which puts the skull back into its starting
    // pose.
    if (view->PreAnimation) view->PreAnimation->GetSceneObject()->SetActive(true);
    // The content stays invisible until ContentFadeInPlayable brings it in at the start of Show.
    if (view->ContentCg) view->ContentCg->SetAlpha(0);
    SetButtonsLayoutWithCloseButton(false);
    // The check on the maximum avoids dividing by zero and leaves the bar as it is. Health 30 of
    // 120 gives a fill of 0.25.
    if (view->HealthBar && parameters->PlayerMaxHealth > 0)
        view->HealthBar->Set(static_cast<float>(parameters->PlayerHealth) /
                             static_cast<float>(parameters->PlayerMaxHealth));
    if (view->RewardPanel) {
        co_await view->RewardPanel->Clear();
        view->RewardPanel->GetSceneObject()->SetActive(true);
        // Asked ahead only if there is a RewardPlayable, since Show plays the rewards through it.
        if (view->RewardPlayable) view->RewardPanel->Prefetch(parameters);
    }
    // The skull's sprite is that of the cleared wave. Before the first wave the index is -1, and
    // the sprite is left alone.
    const int32_t cleared = parameters->CurrentWave - 1;
    if (view->PreAnimation && cleared >= 0 && size_t(cleared) < parameters->WaveTypes.size())
        view->PreAnimation->Setup(parameters->WaveTypes[size_t(cleared)]);
    co_await InitializeAsWaveBefore(parameters);
}

// Shows the row as it stood during the wave just fought, so that the later transition has a step
// to animate. With CurrentWave 3 the row starts at index 2 and WaveProgression::OnPlay moves it on
// to 3.
Task<> StageWaveInternalSharedController::InitializeAsWaveBefore(Ref<StageWaveWindowParameters> parameters) {
    if (view->WaveProgression)
        view->WaveProgression->Initialize(
            Utils::ConvertWavesToWaveWidgetStates(parameters->WaveTypes, parameters->CurrentWave - 1));
    return CompletedTask();
}

Task<> StageWaveInternalSharedController::Show(Ref<StageWaveWindowParameters> parameters) {
    // The widget of the cleared wave: the skull flies to it and it bounces on landing. Without it
    // both steps are skipped.
    const auto widget =
        view->WaveProgression ? view->WaveProgression->GetStageWidget(parameters->CurrentWave - 1) : nullptr;
    const bool canHeal = parameters->PlayerHealth < parameters->PlayerMaxHealth;
    co_await PlayIfAny(view->ContentFadeInPlayable);
    co_await PlayIfAny(view->FallingConfettiPlayable);
    // Not awaited: the rewards depend on an answer that may take a while, and the skull and the
    // progression should not wait for it.
    if (view->RewardPlayable) view->RewardPlayable->Play(Boxed(Ref<Object>(parameters)));
    if (view->WaveSwitchSfx) view->WaveSwitchSfx->PerformTrigger();
    // Also left to run on its own, so the heal button turns up during the skull's animation.
    ShowDelayedHealButton(canHeal);
    if (view->PreAnimation && widget) co_await view->PreAnimation->Play(Boxed(Ref<Object>(widget->GetTransform())));
    if (widget) co_await widget->PlayBounce();
    co_await PlayIfAny(view->WaveProgressionPlayable, Boxed(Ref<Object>(parameters)));
}

// The panel appears in either case; only the heal button in it depends on whether health is
// missing.
Task<> StageWaveInternalSharedController::ShowDelayedHealButton(bool visible) {
    co_await ScaledDelaySeconds(HealButtonDelaySeconds);
    if (view->AdButtonPanel) view->AdButtonPanel->SetActive(true);
    if (view->HealForAdButton) SetActiveAsync(view->HealForAdButton->GetSceneObject(), visible);
}

// Exactly one of the two buttons is shown. Both fire the same StartWaveEvent, so the choice
// changes the layout and not the outcome.
void StageWaveInternalSharedController::SetButtonsLayoutWithCloseButton(bool closeButtonUsed) {
    if (view->CloseButton) view->CloseButton->GetSceneObject()->SetActive(closeButtonUsed);
    if (view->StartWaveButton) view->StartWaveButton->GetSceneObject()->SetActive(!closeButtonUsed);
}

// The controller.

Task<> StageWaveWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto view = View();
    // The previous use may have ended behind the continue overlay with the window's root at alpha
    // 0, so this is undone first.
    SwitchToContinueOverlay(false);
    if (view->UIInterstitialAdPlayer) view->UIInterstitialAdPlayer->InitGameContext(std::string(), "wavepause");
    if (view->AdButtonPanel) view->AdButtonPanel->SetActive(false);
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto parameters = info->GetData<StageWaveWindowParameters>();
    if (!parameters) co_return;
    if (view->AdFreeButton) view->AdFreeButton->DisplayableSwitcher = DisplayableSwitcher;
    view->StartWaveButton->SetState(ButtonState::Default);
    if (view->HealForAdButton) {
        // The callback is stored on a button of the view. A weak reference keeps it from holding
        // the controller alive and makes a late call do nothing.
        const Weak<StageWaveWindowController> self(this);
        view->HealForAdButton->AdWatched = [self](const Ref<IAdActivity>& activity) {
            if (const auto controller = self.Lock()) controller->OnAdWatched(activity);
        };
        view->HealForAdButton->InitGameContext(ToString(parameters->ProgressContext));
    }
    view->StartWaveButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(StartWaveEvent{}); });
    if (view->CloseButton)
        view->CloseButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(StartWaveEvent{}); });
    if (view->BtnStatistics) {
        // Holds the record and reads the figures from it at the tap, so the event is built afresh
        // each time.
        view->BtnStatistics->AddEventTrigger(this, [this, parameters] {
            DamageDoneEvent event;
            event.DamageDoneBySourceType = parameters->DamageDoneBySourceType;
            event.DamageReceived = parameters->DamageReceived;
            event.ParametersPlayerStats = parameters->PlayerStats;
            event.ParametersBattleTotalTime = parameters->BattleTotalTime;
            eventBuilder->FireEvent(event);
        });
    }
    internalController = Make<StageWaveInternalSharedController>(view);

    // Has to come before HandleInfobox and Setup, which both read WaveTypes.
    parameters->WaveTypes = StageWaveTypes(*parameters);
    HandleInfobox(*parameters);

    // Setup completes before the view is shown, so the first visible state is already the prepared
    // one.
    co_await internalController->Setup(parameters);
    co_await view->Show();
    TransitionInFinished();
    // Not awaited, so the transition is finished while the animations still play and the buttons
    // do not depend on their end.
    internalController->Show(parameters);
}

void StageWaveWindowController::HandleInfobox(const StageWaveWindowParameters& parameters) {
    const auto view = View();
    if (!view->InfoBox) return;
    // CurrentWave is the index of the coming wave, with negative values treated as 0. For Regular,
    // Heist, Boss the box shows at CurrentWave 1 and is hidden at 0 and 2; past the last wave it
    // is hidden too.
    const auto coming = static_cast<size_t>(std::max(parameters.CurrentWave, 0));
    view->InfoBox->SetActive(coming < parameters.WaveTypes.size() &&
                             parameters.WaveTypes[coming] == EnemyWaveType::Heist);
}

void StageWaveWindowController::SwitchToContinueOverlay(bool active) {
    const auto view = View();
    // Uses alpha and not deactivation, so the objects under the root stay active and what runs on
    // them goes on.
    if (view->WindowRoot) view->WindowRoot->SetAlpha(active ? 0 : 1);
    if (view->ContinueOverlayRoot) view->ContinueOverlayRoot->SetActive(active);
    if (!view->ContinueOverlayButton) return;
    if (active) {
        // The button already works while the interstitial is being asked for; OnStartWave ignores
        // a tap in that time.
        view->ContinueOverlayButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(StartWaveEvent{}); });
    } else {
        view->ContinueOverlayButton->AddEventTrigger([] {});
    }
}

void StageWaveWindowController::OnAdWatched(const Ref<IAdActivity>&) {
    OnAdWatchedAsync();
}

Task<> StageWaveWindowController::OnAdWatchedAsync() {
    // The heal is asked for before the animation, so it does not depend on the window staying open
    // until the bar is full.
    eventBuilder->FireEvent(HealForAdEvent{});
    co_await AnimateHealthAdButton();
    if (internalController) internalController->SetButtonsLayoutWithCloseButton(false);
}

// Purely for display: the bar fills to the top, then the button goes. The window may close during
// the one-second fill, so IsOpened is checked again after it.
Task<> StageWaveWindowController::AnimateHealthAdButton() {
    if (!IsOpened()) co_return;
    const auto view = View();
    if (view->HealthBar) co_await view->HealthBar->UpdateAsync(1, HealFillSeconds);
    if (!IsOpened() || !view->HealForAdButton) co_return;
    co_await SetActiveAsync(view->HealForAdButton->GetSceneObject(), false);
}

Task<> StageWaveWindowController::OnFocusLost() {
    if (HasView()) co_await Fade(View()->CanvasGroup, 0, FocusFadeSeconds);
}

Task<> StageWaveWindowController::OnFocusGained() {
    if (!HasView()) co_return;
    // Makes the window's own content visible again when it returns to the front. If an
    // interstitial has been watched already, the start button then starts the wave without asking
    // for another.
    SwitchToContinueOverlay(false);
    const auto view = View();
    if (view->AdFreeButton) view->AdFreeButton->Refresh();
    if (view->AdButton) view->AdButton->Refresh();
    co_await Fade(view->CanvasGroup, 1, FocusFadeSeconds);
}

Task<> StageWaveWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (!HasView()) co_return;
    const auto view = View();
    // The handlers come off before Hide is awaited, so a tap on the start button while the view is
    // going no longer fires.
    if (view->HealForAdButton) view->HealForAdButton->AdWatched = nullptr;
    view->StartWaveButton->Clicked.Clear();
    co_await view->Hide();
}

// The window.

StageWaveWindow::StageWaveWindow() {
    // Weak, because the window holds its controller and a strong reference back would keep both
    // alive.
    viewController->DisplayableSwitcher = Weak<IDisplayableSwitcher>(this);
}

void StageWaveWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<StartWaveEvent>(this, &StageWaveWindow::OnStartWave);
    events.AddListener<HealForAdEvent>(this, &StageWaveWindow::OnHealForAds);
    events.AddListener<DamageDoneEvent>(this, &StageWaveWindow::DamageDone);
}

Task<> StageWaveWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<StageWaveWindowParameters>();
    // The three flags belong to one opening; without this reset, a window opened again would
    // ignore its start button because started is still set.
    watchedInterstitial = false;
    askingForInterstitial = false;
    started = false;
    return CompletedTask();
}

Task<> StageWaveWindow::OnFocusLost(Ref<TransitionInfo>) {
    co_await viewController->OnFocusLost();
}

Task<> StageWaveWindow::OnFocusGained(Ref<TransitionInfo>) {
    co_await viewController->OnFocusGained();
}

// Starts the next wave, with at most one interstitial in between. If one is shown, the first tap
// ends behind the continue overlay, and the tap there comes back here and passes because
// watchedInterstitial is set. If none is shown or there is no player, the wave starts on the first
// tap.
Task<> StageWaveWindow::OnStartWave() {
    // A tap while the interstitial is asked for, or while the window closes, must not start a second wave.
    if (started || askingForInterstitial || !parameters) co_return;
    if (!watchedInterstitial) {
        const auto player = viewController->UIInterstitialAdPlayer();
        if (player) {
            // Set before the first suspension, so that a second tap during TriggerAd is turned
            // away at the top.
            askingForInterstitial = true;
            viewController->SwitchToContinueOverlay(true);
            bool shown = false;
            try {
                shown = co_await player->TriggerAd();
            } catch (...) {
                // Without this a failed request would leave the flag set, and the window could no
                // longer start the wave.
                askingForInterstitial = false;
                throw;
            }
            askingForInterstitial = false;
            if (shown) {
                // The window waits behind its continue overlay, whose button starts the wave.
                watchedInterstitial = true;
                co_return;
            }
        }
    }
    // Set before the action runs, so that an event arriving during the action or the closing is
    // ignored; only the next OnTransitionIn clears it.
    started = true;
    if (parameters->StartWaveAction) parameters->StartWaveAction();
    SwitchToPreviousCheckpoint();
}

void StageWaveWindow::OnHealForAds() {
    if (parameters && parameters->HealAction) parameters->HealAction();
}

// Hands over a copy made on the heap, because the event is only a reference here and the
// statistics window goes on using the data afterwards.
void StageWaveWindow::DamageDone(const DamageDoneEvent& event) {
    ShowDisplayable(StatisticsWindowName, Boxed(Ref<Object>(Make<DamageDoneEvent>(event))));
}

// The harness.

void StageWaveWindowTestController::Describe(TypeBuilder<StageWaveWindowTestController> type) {
    type.Base<Behaviour>().Fields(FIELD(mockCurrentWave), FIELD(mockWaveTypes), FIELD(mockPlayerHealth),
                                  FIELD(mockPlayerMaxHealth));
}

void StageWaveWindowTestController::OnCreated() {
    controller = Make<StageWaveInternalSharedController>(GetComponent<StageWaveWindowView>());
}

void StageWaveWindowTestController::OnEnabled() {
    Run();
}

// Runs the same Setup, view Show and controller Show as the real opening, without the window or
// its events. WaveTypes comes straight from the mock list, as no stage definition is set from
// which StageWaveTypes could compute it.
Task<> StageWaveWindowTestController::Run() {
    const auto parameters = Make<StageWaveWindowParameters>();
    parameters->CurrentWave = mockCurrentWave;
    parameters->WaveTypes = mockWaveTypes;
    parameters->PlayerHealth = mockPlayerHealth;
    parameters->PlayerMaxHealth = mockPlayerMaxHealth;
    co_await controller->Setup(parameters);
    if (const auto view = GetComponent<StageWaveWindowView>()) co_await view->Show();
    co_await controller->Show(parameters);
}

void RegisterStageWaveWindow() {
    RegisterTypes<ImageBar, WaveConnector, WaveTypeConfiguration, StageWaveWidget, WaveProgression,
                  StageWavePreAnimation, RewardPanel, StageWaveWindowView, StageWaveWindowTestController>();
    DeclareWindow<StageWaveWindow>();
}

}  // namespace Tarnwick
