/*
 * Draws a scrolling road of chapter blocks with stage pins and keeps it in step with a shared set
 * of state objects. Setup links and indexes the states and must come first; Load then spawns a
 * view for each state. Later changes alter the states and call ReloadBlocks, which draws the
 * existing views again. A tap on a pin runs SelectStage, which moves the selection in the states,
 * redraws the pins or widens the shown window, moves the power level badge and calls the owner
 * back. The load-more control widens the same window through the IsActive flags.
 */
#include "screens/main/ProgressRoadView.h"
#include "runtime/TypeInfo.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/tween/Tweens.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "services/geometry/HermiteSpline.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Scrolling.h"

namespace Tarnwick {

namespace {

// A component without a RectTransform counts as 0 high, so it adds nothing to the scroll extents.
float HeightOf(const Component& component) {
    const auto rect = RectTransform::Of(*component.GetSceneObject());
    return rect ? rect->GetHeight() : 0;
}

// Drops a task's result so that tasks with different results fit into one list of plain tasks. An
// exception still reaches whoever awaits it.
template <class T>
Task<> Ignore(Task<T> task) {
    co_await task;
}

// Awaits in the order of the list and resumes after the last one. An exception from a task leaves
// the loop at that task.
Task<> AwaitAll(std::vector<Task<>> tasks) {
    for (auto& task : tasks) co_await task;
}

// The arguments are taken by value because the coroutine outlives the loop pass that starts it.
// The widget list is the exception: it is a pointer, so the list must keep its size and place
// until the spawn is done. A slot stays null until its widget has been initialized.
template <class T>
Task<> SpawnInto(Ref<IPoolManager> pool, std::string key, Ref<Transform> parent, std::vector<Ref<T>>* widgets,
                 size_t at, Ref<BlockState> item, typename PoolableCollection<T>::Initializer initializer) {
    const auto widget = co_await SpawnInterfaceAsync<T>(*pool, SpawnData{key, parent, false, true});
    if (!widget) throw InvalidOperationException("The pool made no " + key + ".");
    widget->GetSceneObject()->SetActive(true);
    co_await initializer(widget, item);
    (*widgets)[at] = widget;
}

}  // namespace

// Replaces all widgets: the old ones go back to the pool, then one is spawned for each item. Slot
// i belongs to item i, whichever spawn finishes first.
template <class T>
Task<> PoolableCollection<T>::Reload(std::vector<Ref<BlockState>> data,
                                     std::function<std::string(const Ref<BlockState>&)> keyOf,
                                     Initializer initializer) {
    const auto pool = CommonLocator::Get<IPoolManager>();
    for (const auto& widget : widgets) {
        if (widget) pool->Despawn(widget);
    }
    // The list gets its full size before the first spawn, since each spawn writes to its own index
    // and a list that grew meanwhile would move its slots.
    widgets.assign(data.size(), nullptr);
    std::vector<Task<>> spawns;
    for (size_t i = 0; i < data.size(); ++i) {
        spawns.push_back(SpawnInto<T>(pool, keyOf(data[i]), parent, &widgets, i, data[i], initializer));
    }
    co_await AwaitAll(std::move(spawns));
    // The scene's order is the data's, whatever order the spawns finished in.
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i]) widgets[i]->GetTransform()->SetSiblingIndex(static_cast<int>(i));
    }
}

// The template's body stands in this source file, so other files can link only the instantiations
// named here. Another widget type needs its own line.
template class PoolableCollection<BlockView>;

// Pins.

void APinView::Describe(TypeBuilder<APinView> type) {
    type.Base<Poolable>().Fields(FIELD(SelectButton));
}

void PinView::Describe(TypeBuilder<PinView> type) {
    type.Base<APinView>().Fields(FIELD(locked), FIELD(unlocked), FIELD(selected));
}

// Locked wins over selected: a locked pin shows only its locked object even when the state marks
// it as selected. Otherwise exactly one of the unlocked and selected objects is on.
Task<Ref<APinView>> PinView::Setup(Ref<PinState> state) {
    StageId = state->Id;
    if (state->StageState == StageState::Locked) {
        SetState(true, false, false);
    } else {
        SetState(false, !state->IsSelected, state->IsSelected);
    }
    co_return Ref<APinView>(this);
}

void PinView::SetState(bool isLocked, bool isUnlocked, bool isSelected) {
    if (locked) locked->SetActive(isLocked);
    if (unlocked) unlocked->SetActive(isUnlocked);
    if (selected) selected->SetActive(isSelected);
}

void RecoloringPinView::Describe(TypeBuilder<RecoloringPinView> type) {
    type.Base<APinView>().Fields(FIELD(locked), FIELD(unlocked), FIELD(current), FIELD(stageImage));
}

// Shows the stage's progress by material and the selection by size, so the two are independent: a
// selected pin keeps the material of its stage state and grows to one and a half times its size.
Task<Ref<APinView>> RecoloringPinView::Setup(Ref<PinState> state) {
    const Ref<RecoloringPinView> self(this);
    StageId = state->Id;
    if (stageImage) {
        stageImage->Material = state->StageState == StageState::Locked     ? locked
                               : state->StageState == StageState::Unlocked ? unlocked
                                                                           : current;
    }
    if (SelectButton) {
        SelectButton->GetTransform()->SetLocalScale(Vector3::One * (state->IsSelected ? 1.5f : 1.f));
        // The selected pin is disabled as well as the locked ones, so a second tap on it does not
        // start the same selection again.
        const bool tappable = state->StageState != StageState::Locked && !state->IsSelected;
        SelectButton->SetState(tappable ? UIButtonState::Default : UIButtonState::Disabled);
    }
    if (stageImage) co_await stageImage->SetImage(state->PinImage);
    co_return Ref<APinView>(self);
}

// The road points.

void PointsRoad::Describe(TypeBuilder<PointsRoad> type) {
    type.Base<Behaviour>().Fields(FIELD(roadPointsParent), FIELD(roadPointPrefab), FIELD(roadPointCount));
}

// Each call adds roadPointCount more points, so it must run once per road; BlockView::Setup sees
// to that. The prefab serves as the template and is hidden after the copies are made.
void PointsRoad::Initialize() {
    if (!roadPointPrefab) return;
    const auto parent = roadPointsParent ? roadPointsParent : GetTransform();
    for (int32_t i = 0; i < roadPointCount; ++i) {
        const auto point = Instantiate(roadPointPrefab, parent);
        point->SetActive(true);
        roadPoints.push_back(point->GetTransform());
    }
    roadPointPrefab->SetActive(false);
}

void PointsRoad::Refresh(const Ref<HermiteSpline>& curve,
                         const std::function<void(const Ref<Transform>&, float)>& colour) {
    for (size_t i = 0; i < roadPoints.size(); ++i) {
        // Points sit in the middle of equal sections of the curve, so none lies on either end.
        // Four points get 0.125, 0.375, 0.625 and 0.875.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(roadPoints.size());
        // Without a curve the points stay where they are but are still coloured.
        if (curve) roadPoints[i]->SetPosition(curve->Evaluate(t));
        colour(roadPoints[i], t);
    }
}

// Blocks.

void BlockView::Describe(TypeBuilder<BlockView> type) {
    type.Base<Poolable>().Fields(FIELD(stagePositions), FIELD(chapterImage), FIELD(stagesParent), FIELD(pinPrefab),
                                 FIELD(disabledMaterial), FIELD(pointsRoad), FIELD(canvasGroup));
}

// Draws the block from its state and can be run again on the same view, which is how ReloadBlocks
// and the pool's reuse work. The pin loader and the road points are made on the first run only.
Task<Ref<BlockView>> BlockView::Setup(Ref<BlockState> state) {
    const Ref<BlockView> self(this);
    // Set before the early return below, because ReloadBlocks finds a view's state by this id, and
    // a hidden block must be found once it is switched on.
    ChapterId = state->Id;
    // The pin loader doubles as the mark of the first run. Without this check the road points
    // would be added again at every redraw.
    if (!stagePins) {
        if (pointsRoad) pointsRoad->Initialize();
        const auto parent = stagesParent ? stagesParent : GetTransform();
        stagePins = UIContentLoader<APinView>(parent, pinPrefab, true);
    }
    if (canvasGroup) canvasGroup->SetAlpha(state->IsActive ? 1.f : 0.f);
    // A hidden block is only made transparent. Its image and pins are not loaded until a Setup
    // finds the state active.
    if (!state->IsActive) co_return self;

    if (chapterImage) {
        chapterImage->Material = state->IsLocked ? disabledMaterial : nullptr;
        // An unlock animation may have left the image at another size, so the size noted before
        // the first animation is put back. Before that there is nothing to restore.
        if (initialImageSizeDelta)
            RectTransform::Of(*chapterImage->GetSceneObject())->SetSizeDelta(*initialImageSizeDelta);
        co_await chapterImage->SetImage(state->Image);
    }
    co_await stagePins.Load(state->PinStates, [](Ref<APinView> pin, const Ref<PinState>& pinState) {
        return Ignore(pin->Setup(pinState));
    });

    // The pins are read after the load has been awaited, since the load decides which widgets
    // there are.
    const auto pins = stagePins.Widgets();
    const size_t count = state->PinStates.size();
    if (stagePositions) {
        stagePositions->RebuildCurve();
        for (size_t i = 0; i < count && i < pins.size(); ++i) {
            // The same spacing as in RefreshPoints, (i + 0.5) / count, so the pins and the colour
            // changes between them line up. Five pins stand at 0.1, 0.3, 0.5, 0.7 and 0.9.
            const float t = (2.f * static_cast<float>(i) + 1.f) / (2.f * static_cast<float>(count));
            pins[i]->GetTransform()->SetPosition(stagePositions->Evaluate(t));
        }
    }
    RefreshPoints(*state);
    co_return self;
}

// Colours the road up to the furthest unlocked stage cyan, on to the current stage orange and the
// rest grey. The positions compared are fractions of this block's curve.
void BlockView::RefreshPoints(const BlockState& state) {
    if (!pointsRoad) return;
    std::vector<Ref<PinState>> sequence = state.PinStates;
    // The next chapter's first pin joins the sequence so that the stretch after this block's last
    // pin gets its colour from the stage it leads to. With five own pins it counts as 1.1, beyond
    // the curve's end, so if that stage is unlocked the whole road here is cyan.
    if (state.Next && !state.Next->PinStates.empty()) sequence.push_back(state.Next->PinStates.front());
    const auto own = static_cast<float>(state.PinStates.size());
    float maxUnlocked = 0;
    float maxCurrent = 0;
    for (size_t k = 0; k < sequence.size(); ++k) {
        const float t = (static_cast<float>(k) + 0.5f) / own;
        // Later pins overwrite earlier ones, so the furthest of each state remains. If no pin has
        // the state, the limit stays 0 and no point falls under it, as the first point lies above
        // 0.
        if (sequence[k]->StageState == StageState::Unlocked) maxUnlocked = t;
        if (sequence[k]->StageState == StageState::Current) maxCurrent = t;
    }
    pointsRoad->Refresh(stagePositions, [maxUnlocked, maxCurrent](const Ref<Transform>& point, float t) {
        const auto image = point->GetComponent<Image>();
        if (!image) return;
        image->SetColor(t <= maxUnlocked  ? Color(0, 1, 1, 1)
                        : t <= maxCurrent ? Color(1, 0.5f, 0, 1)
                                          : Color(0.5f, 0.5f, 0.5f, 1));
    });
}

// Shrinks and shakes the image in its locked look, then clears the material, swells it and settles
// it back. An image 100 wide goes to 85, then 160, then 100, in 1.5 seconds altogether.
Task<> BlockView::PlayUnlockAnimations() {
    const Ref<BlockView> self(this);
    if (!chapterImage) co_return;
    const auto rect = RectTransform::Of(*chapterImage->GetSceneObject());
    const Vector2 start = rect->GetSizeDelta();
    // Only the first run notes the size. A later run could begin while the image is still off its
    // normal size, and Setup would then restore the wrong one.
    if (!initialImageSizeDelta) initialImageSizeDelta = start;
    const Vector2 target = start * 1.6f;
    chapterImage->Material = disabledMaterial;
    const ShakeSettings shake{.Strength = 10, .Vibrato = 15, .Randomness = 90, .FadeOut = true};
    // The shrinking and both shakes run side by side for the same 0.7 seconds, so awaiting the
    // last of them is enough to time the next step.
    Tweens::Resize(rect, start * 0.85f, 0.7f).Eased(Ease::InOutQuad);
    Tweens::ShakeRotation(rect, 0.7f, shake).Eased(Ease::OutQuad);
    co_await Tweens::ShakePosition(rect, 0.7f, shake).Eased(Ease::OutQuad).ToTask();
    chapterImage->Material = nullptr;
    co_await Tweens::Resize(rect, target, 0.3f).Eased(Ease::OutQuad).ToTask();
    co_await Tweens::Resize(rect, start, 0.5f).Eased(Ease::InQuad).ToTask();
}

// The load-more control.

void BlockLoadMod::Describe(TypeBuilder<BlockLoadMod> type) {
    type.Base<Behaviour>().Fields(FIELD(loadMoreButton), FIELD(directionDown), FIELD(numberToLoad));
}

// Collects the hidden blocks at one end of the road, from the outer end inwards, up to the first
// shown one. With blocks 1 to 6 and 3 and 4 shown, directionDown gives 1, 2; without it the list
// is 6, 5. If no block is shown, the result is the whole road.
std::vector<Ref<BlockState>> BlockLoadMod::LeadingHidden(const ProgressRoadView& road) const {
    std::vector<Ref<BlockState>> ordered = road.BlockStates();
    if (!directionDown) std::ranges::reverse(ordered);
    std::vector<Ref<BlockState>> hidden;
    for (const auto& state : ordered) {
        if (state->IsActive) break;
        hidden.push_back(state);
    }
    return hidden;
}

// Runs at every load and reload of the road, after the IsActive flags have changed, so the button
// goes once its end has nothing hidden left.
void BlockLoadMod::OnReload(ProgressRoadView& road) {
    if (!loadMoreButton) return;
    loadMoreButton->GetSceneObject()->SetActive(!LeadingHidden(road).empty());
    // The button's handler holds the road weakly, so the handler does not keep the road alive, and
    // a tap after the road is gone does nothing.
    const Weak<ProgressRoadView> weak(&road);
    loadMoreButton->AddEventTrigger(this, [this, weak] {
        if (const auto target = weak.Lock()) LoadMore(target).Forget();
    });
}

Task<> BlockLoadMod::LoadMore(Ref<ProgressRoadView> road) {
    const Ref<BlockLoadMod> self(this);
    auto hidden = LeadingHidden(*road);
    // Those next to the shown window come first.
    std::ranges::reverse(hidden);
    // A negative numberToLoad is raised to 0 first; cast directly it would become a huge count and
    // load everything. With blocks 1 and 2 hidden before the window and a count of 1, block 2 is
    // switched on.
    for (size_t i = 0; i < hidden.size() && i < static_cast<size_t>(std::max(numberToLoad, 0)); ++i) {
        hidden[i]->IsActive = true;
    }
    co_await road->ReloadBlocks();
    // The road scrolls to the nearest chapter it loaded; otherwise it would grow out of sight and the tap seem lost.
    if (!hidden.empty()) road->ScrollToChapter(hidden.front()->Id);
}

// The road.

void ProgressRoadView::Describe(TypeBuilder<ProgressRoadView> type) {
    type.Base<Behaviour>().Fields(FIELD(chaptersParent), FIELD(scrollRect), FIELD(selectedStageText), FIELD(mods),
                                  FIELD(bottomSection), FIELD(powerLevelWidget));
}

// Before the first Setup there is no collection yet; the shared empty list lets callers loop
// without checking for that.
const std::vector<Ref<BlockView>>& ProgressRoadView::Blocks() const {
    static const std::vector<Ref<BlockView>> none;
    return chapterBlocks ? chapterBlocks->Widgets() : none;
}

void ProgressRoadView::ShowSelectedStageName() {
    if (selectedStageText && selectedStage) SetLocalized(selectedStageText, selectedStage->LocalizedName);
}

// Takes over the states and builds the lookups that the other methods rely on; Load needs the
// block collection made here. The views, the load-more control and the road share these state
// objects, so a flag changed by one is seen by the others at the next redraw.
void ProgressRoadView::Setup(std::vector<Ref<BlockState>> chapters, std::function<void()> stageChanged) {
    onStageChanged = std::move(stageChanged);
    blockStates = std::move(chapters);
    for (size_t i = 0; i < blockStates.size(); ++i) {
        // RefreshPoints reads this link to colour the end of a block's road. The last chapter has
        // none.
        blockStates[i]->Next = i + 1 < blockStates.size() ? blockStates[i + 1] : nullptr;
    }
    chapterBlockStates.clear();
    stagePinStates.clear();
    for (const auto& block : blockStates) {
        if (!chapterBlockStates.emplace(block->Id, block).second) {
            throw InvalidOperationException(Format("The road has chapter {0} twice.", block->Id));
        }
        for (const auto& pin : block->PinStates) {
            // Stage ids must be unique over the whole road, not just within a chapter, because
            // SelectStage looks a stage up by its id alone.
            if (!stagePinStates.emplace(pin->Id, pin).second) {
                throw InvalidOperationException(Format("The road has stage {0} twice.", pin->Id));
            }
        }
    }
    const auto parent = chaptersParent ? chaptersParent : GetTransform();
    if (!chapterBlocks) chapterBlocks.emplace(parent);
    // Whatever already stands under the parent is hidden. The blocks spawned by Load are switched
    // on one by one as they arrive.
    for (int i = 0; i < parent->GetChildCount(); ++i) parent->GetChild(i)->GetSceneObject()->SetActive(false);
}

// The scroll extents, the bottom section and the pins' handlers all depend on the spawned views,
// so they follow the awaited reload.
Task<> ProgressRoadView::Load(std::vector<Ref<BlockState>> chapters,
                              std::function<std::string(const Ref<BlockState>&)> keyOf) {
    const Ref<ProgressRoadView> self(this);
    for (const auto& mod : mods) {
        if (mod) mod->OnReload(*this);
    }
    co_await chapterBlocks->Reload(
        std::move(chapters), std::move(keyOf),
        [](Ref<BlockView> view, const Ref<BlockState>& state) -> Task<> { return Ignore(view->Setup(state)); });
    RecalculateScrollExtents();
    UpdateBottomSection();
    BindPins();
}

// Draws the views again without spawning new ones. Callers change the states first, since the
// load-more controls, the extents and the blocks all read them here.
Task<> ProgressRoadView::ReloadBlocks() {
    const Ref<ProgressRoadView> self(this);
    for (const auto& mod : mods) {
        if (mod) mod->OnReload(*this);
    }
    RecalculateScrollExtents();
    std::vector<Task<>> setups;
    for (const auto& view : Blocks()) {
        // A missing view or a chapter unknown to the lookup is passed over.
        const auto state = view ? chapterBlockStates.find(view->ChapterId) : chapterBlockStates.end();
        if (state != chapterBlockStates.end()) setups.push_back(Ignore(view->Setup(state->second)));
    }
    co_await AwaitAll(std::move(setups));
    UpdateBottomSection();
    BindPins();
}

// Runs after the blocks have been set up, as that is when their pins exist and carry their stage
// ids. The handlers keep the ids rather than the views, so SelectStage looks up the state afresh
// at each tap.
void ProgressRoadView::BindPins() {
    for (const auto& view : Blocks()) {
        if (!view) continue;
        for (const auto& pin : view->StagePins()) {
            if (!pin || !pin->SelectButton) continue;
            const int64_t chapterId = view->ChapterId;
            const int64_t stageId = pin->StageId;
            pin->SelectButton->AddEventTrigger(
                this, [this, chapterId, stageId] { SelectStage(chapterId, stageId).Forget(); });
        }
    }
}

// An unknown chapter or stage leaves the selection as it was. Otherwise the states change first,
// the views follow, and the owner is called last, when the redraw is complete.
Task<> ProgressRoadView::SelectStage(int64_t chapterId, int64_t stageId) {
    const Ref<ProgressRoadView> self(this);
    const auto pin = stagePinStates.find(stageId);
    const auto chapter = chapterBlockStates.find(chapterId);
    if (pin == stagePinStates.end() || chapter == chapterBlockStates.end()) co_return;

    // Noted before the selection is overwritten, because the old pin must be redrawn too in order
    // to lose its selected look.
    std::optional<std::pair<int64_t, int64_t>> previous;
    if (selectedChapter && selectedStage) previous = {{selectedChapter->Id, selectedStage->Id}};
    if (selectedStage) {
        // The old selection is looked up by id, since it may stem from an earlier Setup whose
        // states have been replaced. Clearing it before marking the new pin also keeps the mark
        // when the same stage is selected again.
        if (const auto old = stagePinStates.find(selectedStage->Id); old != stagePinStates.end()) {
            old->second->IsSelected = false;
        }
    }
    pin->second->IsSelected = true;
    selectedChapter = chapter->second;
    selectedStage = pin->second;
    ShowSelectedStageName();

    if (!chapter->second->IsActive) {
        // The shown window grows to the chapter, without gaps.
        chapter->second->IsActive = true;
        for (const auto& state :
             LinqExtensions::RangeBetween(blockStates, [](const Ref<BlockState>& block) { return block->IsActive; })) {
            state->IsActive = true;
        }
        co_await ReloadBlocks();
    } else {
        std::vector<std::pair<int64_t, int64_t>> pairs;
        // When the same stage is selected again it is listed once, so that its pin is not set up
        // twice at the same time.
        if (previous && *previous != std::pair{chapterId, stageId}) pairs.push_back(*previous);
        pairs.emplace_back(chapterId, stageId);
        std::vector<Task<>> redraws;
        for (const auto& [chapterOf, stageOf] : pairs) {
            const auto state = stagePinStates.find(stageOf);
            if (state == stagePinStates.end()) continue;
            for (const auto& view : Blocks()) {
                if (!view || view->ChapterId != chapterOf) continue;
                for (const auto& pinView : view->StagePins()) {
                    if (pinView && pinView->StageId == stageOf)
                        redraws.push_back(Ignore(pinView->Setup(state->second)));
                }
            }
        }
        co_await AwaitAll(std::move(redraws));
    }

    // The badge can be placed only now: a chapter that was hidden gets its pins in the reload
    // above. If the pin has no view, the badge stays where it was.
    for (const auto& view : Blocks()) {
        if (!view || view->ChapterId != chapterId) continue;
        for (const auto& pinView : view->StagePins()) {
            if (!pinView || pinView->StageId != stageId || !powerLevelWidget) continue;
            const auto badge = powerLevelWidget->GetTransform();
            badge->SetParent(pinView->GetTransform(), Keep::WorldPose);
            // So many of the interface's points under the pin, as the window's pixels scale them: a drop in plain
            // pixels sat below the road's edge where the interface is drawn small and over the pin where it is large.
            const auto canvas = pinView->GetSceneObject()->FindInParents<Canvas>();
            const float pixelsPerPoint = canvas ? canvas->GetScaleFactor() : 1.0f;
            // Position and scale are set after the change of parent, which kept the old pose. At a
            // scale factor of 2 the badge hangs twice BadgeDrop pixels below the pin.
            badge->SetPosition(pinView->GetTransform()->GetPosition() + Vector3(0, -BadgeDrop * pixelsPerPoint, 0));
            badge->SetLocalScale(Vector3::One * 0.25f);
            powerLevelWidget->GetSceneObject()->SetActive(true);
            const auto content = CommonLocator::TryGet<IVersionContent>();
            if (const auto stage = content ? content->Find<StageDefinition>(stageId) : nullptr) {
                powerLevelWidget->SetupStagePowerLevel(*stage);
            }
            break;
        }
    }
    if (onStageChanged) onStageChanged();
}

bool ProgressRoadView::IsShown(const BlockView& view) const {
    const auto state = chapterBlockStates.find(view.ChapterId);
    return state != chapterBlockStates.end() && state->second->IsActive;
}

// Splits the road's height into the part before the shown window, the window and the part after
// it, and limits the scrolling with them. Five blocks of 100 with the second and third shown give
// 100, 200 and 200.
void ProgressRoadView::RecalculateScrollExtents() {
    const auto& views = Blocks();
    float lower = 0;
    float middle = 0;
    float upper = 0;
    size_t first = views.size();
    size_t last = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        if (!views[i] || !IsShown(*views[i])) continue;
        first = std::min(first, i);
        last = i;
    }
    for (size_t i = 0; i < views.size(); ++i) {
        if (!views[i]) continue;
        const float height = HeightOf(*views[i]);
        // With no block shown, first keeps its starting value and the full height goes into the
        // lower part. A hidden block between two shown ones counts towards the middle.
        if (first == views.size() || i < first) {
            lower += height;
        } else if (i <= last) {
            middle += height;
        } else {
            upper += height;
        }
    }
    if (scrollRect) ScrollRectExtension::LimitToActiveRange(scrollRect, lower, middle, upper);
}

// A hidden chapter can be scrolled to as well, since only the view's existence is checked. Without
// a scroll view the call ends quietly; only a missing block is logged.
void ProgressRoadView::ScrollToChapter(int64_t chapterId) {
    for (const auto& view : Blocks()) {
        if (view && view->ChapterId == chapterId) {
            if (scrollRect) ScrollRectExtension::ScrollTo(scrollRect, view->GetTransform());
            return;
        }
    }
    Log::Error(Format("Block for chapter {0} doesn't exist", chapterId));
}

// Hangs the bottom section on the first shown block in the list, so it has to run again whenever
// the window grows. With no block shown it stays where it was.
void ProgressRoadView::UpdateBottomSection() {
    if (!bottomSection) return;
    for (const auto& view : Blocks()) {
        if (!view || !IsShown(*view)) continue;
        bottomSection->SetParent(view->GetTransform(), Keep::WorldPose);
        // The position is reset before the lift of 200 is added, so repeated calls do not push the
        // section higher each time.
        if (const auto rect = RectTransform::Of(*bottomSection->GetSceneObject())) rect->SetAnchoredPosition({0, 0});
        bottomSection->SetPosition(bottomSection->GetPosition() + Vector3(0, 200, 0));
        bottomSection->GetSceneObject()->SetActive(true);
        return;
    }
}

// Runs the animations of the blocks marked for one and returns when the last has finished.
Task<> ProgressRoadView::PlayUnlockAnimations() {
    const Ref<ProgressRoadView> self(this);
    std::vector<Task<>> unlocks;
    for (const auto& view : Blocks()) {
        if (!view) continue;
        const auto state = chapterBlockStates.find(view->ChapterId);
        if (state == chapterBlockStates.end() || !state->second->PlayUnlockAnimation) continue;
        // Both flags change before the animation starts: a second call meanwhile does not play it
        // again, and a later redraw shows the chapter unlocked.
        state->second->IsLocked = false;
        state->second->PlayUnlockAnimation = false;
        unlocks.push_back(view->PlayUnlockAnimations());
    }
    co_await AwaitAll(std::move(unlocks));
}

}  // namespace Tarnwick
