/*
 * Draws the pass as a header, a scrolling list of stages and a progress bar, and scrolls to the
 * player's progress. PassTrackView does the drawing for two controllers, one for the full window
 * and one for a pass embedded elsewhere, which supply the model, the points and the event bus. A
 * track is initialized, then filled, then focused, and it is cleared before it is built again.
 * Currency flights are shared in the same way. The window's controller tests for its view before
 * most redraws, since handlers may still be running after it closes.
 */
#include "screens/battle_pass/BattlePassView.h"

#include "framework/core/CommonLocator.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/PurchaseEffect.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/TypeBuilder.h"
#include "screens/battle_pass/BattlePassHeader.h"
#include "screens/battle_pass/BattlePassRewardController.h"
#include "ui/extension/Scrolling.h"

namespace Tarnwick {
namespace {

// Without a currency service the player counts as having 0 points, so the track can still be
// drawn.
int32_t WalletPoints(const Ref<ICurrencyApi>& wallet, const BattlePassModel& model) {
    return wallet ? wallet->GetCurrencyByDefinitionId(model.Definition->PointsCurrencyDefinition.DefinitionId)->Amount
                  : 0;
}

// Header and list are switched together, and either may be absent from the layout.
void ShowTrack(const PassTrackView& track, bool shown) {
    if (track.infoController) track.infoController->GetSceneObject()->SetActive(shown);
    if (track.ScrollRect) track.ScrollRect->GetSceneObject()->SetActive(shown);
}

}  // namespace

// The gate that the handlers and both controllers pass before drawing. It accepts null, and it
// demands at least one stage and as many stages as definitions, so an index valid in one list is
// valid in the other. A pass with 30 stages and 29 definitions is not drawn.
bool IsDrawable(const Ref<BattlePassModel>& model) {
    return model && model->BattlePass && model->Definition && !model->Definition->StageDefinitions.empty() &&
           model->BattlePass->Stages.size() == model->Definition->StageDefinitions.size();
}

Ref<RectTransform> PassTrackView::GetPosition() const {
    return rewardController ? rewardController->GetPosition() : nullptr;
}

// Scrolls in two steps. The list is first focused on the progress position, then adjusted so that
// the row above the current stage sits at the top. If something needed for the second step is
// missing, the first result stands.
void PassTrackView::FocusOnProgress(const BattlePassModel& model, int32_t points) const {
    const auto target = GetPosition();
    // A target exists only if there is a reward controller, so this test also covers the uses of
    // rewardController below.
    if (!ScrollRect || !target) return;
    // Rows may have just been created, so pending layout is settled before scroll offsets are
    // worked out from their positions.
    Layout::Flush();
    ScrollViewFocusFunctions::FocusOnItem(ScrollRect, target);
    // Centred on the handle, a short list cut the reward that may be claimed above it and the one below it by halves.
    const auto stage = rewardController->GetPosition(model, points);
    // The row above is looked up by stage index. With stage 5 current, row 4 goes to the top; with
    // stage 0 current, the index is held at 0 and the first row serves as its own upper neighbour.
    const int32_t index = BattlePassExtensions::GetCurrentStageIndex(*model.Definition, points);
    const auto& rows = rewardController->StageWidgets();
    const auto above = rows.find(std::max(index - 1, 0));
    if (!stage || above == rows.end() || !above->second) return;
    // The spacing between rows is taken from the free column, or is 0 when there is none.
    const float gap = rewardController->freeContent ? rewardController->freeContent->GetSpacing() : 0;
    ScrollViewFocusFunctions::FocusWithRowAtTop(ScrollRect, RectTransform::Of(*above->second), stage, gap);
}

// Builds the rows and prepares the list for scrolling. The reward controller is required, while
// the layout group and the scroll view may be missing.
Task<> PassTrackView::Initialize(Ref<BattlePassModel> model) const {
    // The parts are copied before the await because a coroutine holds `this` as a plain pointer,
    // and this view need not exist any more when it resumes. Nothing after the await reads a
    // member.
    const auto track = rewardController;
    const auto layout = verticalLayoutGroup;
    const auto scroll = ScrollRect;
    co_await track->Initialize(model);
    // The layout is rebuilt after the rows are initialized, so that it measures them and not an
    // empty list.
    if (layout) Layout::Rebuild(*layout->GetSceneObject()->GetComponent<RectTransform>());
    if (scroll) scroll->Vertical = true;
}

// Fills an initialized track. The tasks for rewards, header and bar are created first and awaited
// afterwards, so this ends when the three are done.
Task<> PassTrackView::SpawnContent(Ref<BattlePassModel> model, int32_t points, Ref<EventBuilder> eventBuilder) const {
    // The copy holds references to the parts, keeping them alive while the tasks run.
    const PassTrackView self = *this;
    auto rewards = rewardController->UpdateRewardWidgets(model, points, eventBuilder);
    auto header = UpdateInfoController(model, points, eventBuilder);
    // The bar is set without animation, since the track is being built and not showing progress
    // just made.
    auto bar = UpdateProgressBar(model, points, false);
    co_await rewards;
    co_await header;
    co_await bar;
}

Task<> PassTrackView::UpdateInfoController(Ref<BattlePassModel> model, int32_t points,
                                           Ref<EventBuilder> eventBuilder) const {
    // A layout without a header is allowed, so callers can await this in either case.
    return infoController ? infoController->Setup(std::move(model), points, std::move(eventBuilder)) : CompletedTask();
}

// Works out how far the points reach and passes it to the bar in the list and to the header. The
// model must be drawable, because the current index is used on both lists without a check.
Task<> PassTrackView::UpdateProgressBar(Ref<BattlePassModel> model, int32_t points, bool animate) const {
    const auto header = infoController;
    const auto track = rewardController;
    // A reference into the model, valid across the await because the model parameter is kept in
    // the coroutine's frame.
    const auto& definition = *model->Definition;
    const int32_t index = BattlePassExtensions::GetCurrentStageIndex(definition, points);
    bool isLastStage = false;
    const int32_t required =
        BattlePassExtensions::GetRequiredAmount(*model->BattlePass, definition, index, isLastStage);
    // What is still needed for the current stage. With 500 required and 420 points, 80 are
    // missing.
    const int32_t missing = required - points;
    co_await track->UpdateProgressBar(model, points, required, isLastStage, index, animate);
    // The header is updated after the bar has finished, so with animation its numbers change once
    // the bar has arrived. It shows the stage's level, not its index.
    if (header) {
        header->UpdateProgressBar(definition.StageDefinitions[static_cast<size_t>(index)], missing,
                                  std::to_string(model->BattlePass->Stages[static_cast<size_t>(index)].Level()));
    }
}

// Stage and definition come in by value and are moved on, so the redraw does not depend on the
// caller's copies or on the model's lists staying unchanged.
Task<> PassTrackView::UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition,
                                           Ref<IBattlePass> battlePass, bool isClaimable, bool animate) const {
    return rewardController->UpdateWidgetsAtStage(std::move(stage), std::move(stageDefinition), std::move(battlePass),
                                                  isClaimable, animate);
}

void PassTrackView::Clear() const {
    if (rewardController) rewardController->Clear();
}

void PassTrackView::UpdateTimer(const BattlePassModel& model) const {
    if (infoController) infoController->UpdateTimer(model);
}

// Decides for a claim whether a currency can fly or needs a window. Null effects are skipped, and
// an empty list gives false for each currency.
bool CurrencyFlights::IsAnimated(const std::vector<Ref<CurrencyCollectionEffect>>& effects, int64_t currencyId) {
    for (const auto& effect : effects) {
        if (effect && effect->CurrencyId() == currencyId) return true;
    }
    return false;
}

Task<> CurrencyFlights::Animate(Ref<Transform> origin, Ref<Reward> reward,
                                std::vector<Ref<CurrencyCollectionEffect>> effects) {
    return PurchaseEffect::AnimateResourcePurchase(std::move(origin), std::move(reward), std::move(effects));
}

Task<> CurrencyFlights::Animate(Vector3 origin, Ref<Reward> reward,
                                std::vector<Ref<CurrencyCollectionEffect>> effects) {
    return PurchaseEffect::AnimateResourcePurchase(origin, std::move(reward), std::move(effects));
}

// Reads the position straight away instead of passing the transform on, so later movement of the
// origin has no influence. A null origin starts the flight at the zero position.
Task<> CurrencyFlights::Animate(Ref<Transform> origin, std::vector<Ref<CurrencyTransactionDefinition>> transactions,
                                std::vector<Ref<CurrencyCollectionEffect>> effects) {
    const Vector3 from = origin ? origin->GetPosition() : Vector3{};
    return PurchaseEffect::AnimateResourcePurchase(from, std::move(transactions), std::move(effects));
}

void BattlePassView::Describe(TypeBuilder<BattlePassView> type) {
    type.Base<AWindowView>().Fields(FIELD(infoController), FIELD(rewardController), FIELD(CloseButton), FIELD(TopBar),
                                    FIELD(ScrollRect), FIELD(verticalLayoutGroup), FIELD(CollectionEffects));
}

Task<> BattlePassViewController::OnSetup() {
    // Only the wallet is fetched here. Model() gives null until OnTransitionIn has fetched the
    // pass API as well.
    currencyApi = CommonLocator::TryGet<ICurrencyApi>();
    return CompletedTask();
}

// Gives the client's current model on each call. It is not kept, so code that awaits should ask
// again afterwards.
Ref<BattlePassModel> BattlePassViewController::Model() const {
    return battlePassApi ? battlePassApi->GetModel(BattlePassExtensions::BattlePass) : nullptr;
}

int32_t BattlePassViewController::PointsOf(const BattlePassModel& model) const {
    return WalletPoints(currencyApi, model);
}

// The view shows only once told to, and its template plays no show animation, so the pass stands there whole at once;
// the window then ends the transition as others do. Without a pass to draw it opens on its header's place empty, and
// the close button still leads back.
Task<> BattlePassViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const Ref<BattlePassViewController> self(this);
    // Both services are looked up on each opening, and either may be absent. Without the pass API
    // there is no model, and the window opens empty.
    currencyApi = CommonLocator::TryGet<ICurrencyApi>();
    battlePassApi = CommonLocator::TryGet<IBattlePassApi>();
    const auto view = View();
    // Wired before the track loads, so the player can leave even if loading takes long or there is
    // nothing to load.
    FireOnTap(view->CloseButton, GoBackEvent{});
    const bool drawable = IsDrawable(Model());
    ShowTrack(view->Track(), drawable);
    if (drawable) {
        // Rows must exist before they are filled, and be filled before the list can be scrolled to
        // one of them. This is finished before the view is shown, so the player does not see the
        // list jump.
        co_await view->Track().Initialize(Model());
        co_await LoadBattlePass(Model());
        SelectAndFocusOnItem(Model());
    }
    co_await WindowControllerBase::OnTransitionIn(info);
    co_await view->Show();
    TransitionInFinished();
}

Task<> BattlePassViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<BattlePassViewController> self(this);
    // The view may already be gone, in which case just the base transition runs. Otherwise the
    // rows are cleared before the view hides.
    if (HasView()) {
        View()->Track().Clear();
        co_await View()->Hide();
    }
    co_await WindowControllerBase::OnTransitionOut(info);
}

Task<> BattlePassViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    // A window without a view or top bar completes at once, so the caller needs no test.
    if (!HasView() || !View()->TopBar) co_return;
    co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void BattlePassViewController::AcquireTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

// Rebuilds the track in place for a new season, leaving the top bar and close button alone. It
// repeats the steps of opening, after clearing the old rows.
Task<> BattlePassViewController::ReloadTrack() {
    const Ref<BattlePassViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !IsDrawable(Model())) co_return;
    view->Track().Clear();
    co_await view->Track().Initialize(Model());
    // The window may have closed or the pass may have gone while the rows were built.
    // LoadBattlePass uses both view and model untested, so they are checked again first.
    if (!EnsuredView() || !IsDrawable(Model())) co_return;
    co_await LoadBattlePass(Model());
    if (EnsuredView()) SelectAndFocusOnItem(Model());
}

// Needs a view and a model, which callers check beforehand. The window's event bus goes with it,
// so taps on the rows reach the window's listeners.
Task<> BattlePassViewController::LoadBattlePass(Ref<BattlePassModel> model) {
    return View()->Track().SpawnContent(model, PointsOf(*model), eventBuilder);
}

void BattlePassViewController::SelectAndFocusOnItem(Ref<BattlePassModel> model) {
    View()->Track().FocusOnProgress(*model, PointsOf(*model));
}

// A claim or purchase can finish after the window has closed. This and the next two methods then
// return a completed task, and the handler runs on to its end without drawing.
Task<> BattlePassViewController::UpdateInfoController(Ref<BattlePassModel> model, int32_t points) {
    const auto view = EnsuredView();
    return view ? view->Track().UpdateInfoController(std::move(model), points, eventBuilder) : CompletedTask();
}

Task<> BattlePassViewController::UpdateProgressBar(Ref<BattlePassModel> model, int32_t points, bool animate) {
    const auto view = EnsuredView();
    return view ? view->Track().UpdateProgressBar(std::move(model), points, animate) : CompletedTask();
}

Task<> BattlePassViewController::UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition,
                                                      Ref<IBattlePass> battlePass, bool isClaimable, bool animate) {
    const auto view = EnsuredView();
    return view ? view->Track().UpdateWidgetsAtStage(std::move(stage), std::move(stageDefinition),
                                                     std::move(battlePass), isClaimable, animate)
                : CompletedTask();
}

void BattlePassViewController::OnUpdate(Ref<BattlePassModel> model) {
    // The base class's tick is driven from here, before the view is tested. The window's state
    // calls this only for a drawable pass.
    ViewController::OnTimerTick();
    if (model && HasView()) View()->Track().UpdateTimer(*model);
}

Task<> BattlePassViewController::RefreshCommonElements() {
    // The local reference holds the view while the top bar is filled, so the badges can be looked
    // up through it afterwards.
    const auto view = EnsuredView();
    if (!view) co_return;
    const Ref<BattlePassViewController> self(this);
    if (view->TopBar) co_await view->TopBar->Populate();
    if (const auto badges = view->GetNearestUINotificationsContainer()) badges->Check();
}

Task<> BattlePassViewController::AnimateCurrency(Ref<Transform> transform, Ref<Reward> reward) {
    return CurrencyFlights::Animate(std::move(transform), std::move(reward), View()->CollectionEffects);
}

// With no tapped element to start from, the flight begins at the view's own position.
Task<> BattlePassViewController::AnimateCurrency(Ref<Reward> reward) {
    return CurrencyFlights::Animate(View()->GetTransform()->GetPosition(), std::move(reward),
                                    View()->CollectionEffects);
}

Task<> BattlePassViewController::AnimateCurrency(Ref<Transform> transform,
                                                 std::vector<Ref<CurrencyTransactionDefinition>> transactions) {
    return CurrencyFlights::Animate(std::move(transform), std::move(transactions), View()->CollectionEffects);
}

// Without a view nothing can fly, so the answer is false and a claimed currency is shown in a
// reward window instead.
bool BattlePassViewController::IsAnimatedCurrency(int64_t currencyId) const {
    return HasView() && CurrencyFlights::IsAnimated(View()->CollectionEffects, currencyId);
}

void BattlePassPrefab::Describe(TypeBuilder<BattlePassPrefab> type) {
    type.Base<Behaviour>().Fields(FIELD(infoController), FIELD(rewardController), FIELD(ScrollRect),
                                  FIELD(verticalLayoutGroup), FIELD(type));
}

// Type is read from the view parameter before that parameter is moved into its member. Members are
// initialized in the order of their declaration, so Type must stay declared ahead of view. The
// parameter's type is written with its namespace because the member EventBuilder hides the short
// name.
BattlePassPrefabController::BattlePassPrefabController(Ref<BattlePassPrefab> view,
                                                       Ref<Quorvel::EventBuilder> eventBuilder,
                                                       std::function<Task<>()> refreshCommonElements,
                                                       std::vector<Ref<CurrencyCollectionEffect>> collectionEffects)
    : Type(view->Type()),
      EventBuilder(std::move(eventBuilder)),
      view(std::move(view)),
      collectionEffects(std::move(collectionEffects)),
      currencyApi(CommonLocator::TryGet<ICurrencyApi>()),
      battlePassApi(CommonLocator::TryGet<IBattlePassApi>()),
      refreshCommonElements(std::move(refreshCommonElements)) {}

// Asks for the pass of the type set on the view, so one controller class serves passes of
// different types.
Ref<BattlePassModel> BattlePassPrefabController::Model() const {
    return battlePassApi ? battlePassApi->GetModel(Type) : nullptr;
}

// With no pass of its type in the client's hands (none in the data, or a failed load) the embedded pass hides.
Task<> BattlePassPrefabController::OnTransitionIn() {
    const Ref<BattlePassPrefabController> self(this);
    const bool drawable = IsDrawable(Model());
    // Switches the whole embedded view on or off, where the window hides just its header and list.
    // It is switched on before the rows are built.
    view->GetSceneObject()->SetActive(drawable);
    if (!drawable) co_return;
    co_await view->Track().Initialize(Model());
    co_await LoadBattlePass(Model());
    // Points are read again here, after the awaits, so the focus follows the current balance.
    view->Track().FocusOnProgress(*Model(), WalletPoints(currencyApi, *Model()));
}

Task<> BattlePassPrefabController::LoadBattlePass(Ref<BattlePassModel> model) {
    return view->Track().SpawnContent(model, WalletPoints(currencyApi, *model), EventBuilder);
}

// Unlike the window's versions, this and the next two methods forward without testing the view.
// The one given to the constructor has to stay usable while handlers may still redraw.
Task<> BattlePassPrefabController::UpdateInfoController(Ref<BattlePassModel> model, int32_t points) {
    return view->Track().UpdateInfoController(std::move(model), points, EventBuilder);
}

Task<> BattlePassPrefabController::UpdateProgressBar(Ref<BattlePassModel> model, int32_t points, bool animate) {
    return view->Track().UpdateProgressBar(std::move(model), points, animate);
}

Task<> BattlePassPrefabController::UpdateWidgetsAtStage(BattlePassStage stage,
                                                        BattlePassStageDefinition stageDefinition,
                                                        Ref<IBattlePass> battlePass, bool isClaimable, bool animate) {
    return view->Track().UpdateWidgetsAtStage(std::move(stage), std::move(stageDefinition), std::move(battlePass),
                                              isClaimable, animate);
}

void BattlePassPrefabController::OnUpdate(Ref<BattlePassModel> model) {
    if (model) view->Track().UpdateTimer(*model);
}

Task<> BattlePassPrefabController::RefreshCommonElements() {
    // The embedded pass has no top bar or badges of its own to refresh. It leaves that to the
    // callback given by its owner, and a missing callback counts as done.
    return refreshCommonElements ? refreshCommonElements() : CompletedTask();
}

Task<> BattlePassPrefabController::AnimateCurrency(Ref<Transform> transform, Ref<Reward> reward) {
    return CurrencyFlights::Animate(std::move(transform), std::move(reward), collectionEffects);
}

// Starts from the embedded view's position, not from that of the window around it.
Task<> BattlePassPrefabController::AnimateCurrency(Ref<Reward> reward) {
    return CurrencyFlights::Animate(view->GetTransform()->GetPosition(), std::move(reward), collectionEffects);
}

Task<> BattlePassPrefabController::AnimateCurrency(Ref<Transform> transform,
                                                   std::vector<Ref<CurrencyTransactionDefinition>> transactions) {
    return CurrencyFlights::Animate(std::move(transform), std::move(transactions), collectionEffects);
}

// Judged by the effects handed to the constructor. If none were given, each currency in a claimed
// reward leads to a window.
bool BattlePassPrefabController::IsAnimatedCurrency(int64_t currencyId) const {
    return CurrencyFlights::IsAnimated(collectionEffects, currencyId);
}

}  // namespace Tarnwick
