// The chapter road of one progression: a vertical scroll view with one block per chapter, stacked from the bottom up,
// each with the chapter's picture, a pin for every stage along a curve and a row of road points coloured by the
// player's progress. Only a window of chapters around the player's frontier shows; the others keep their height but
// draw nothing, and the scroll range stays on the window. The chapter road visualization owns one for each progression
// and builds the states; this view draws them and keeps the selection.
#pragma once

#include <functional>
#include <vector>

#include "data/assets/Poolable.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class CanvasGroup;
class HermiteSpline;
class IPoolManager;
class Label;
class GraphicMaterial;
class ScrollView;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class PowerLevelWidget;
class ProgressRoadView;

enum class StageState : int32_t { Locked, Unlocked, Current };
ENUM_NAMES(StageState, Locked, Unlocked, Current);

/// One stage of the road.
class PinState final : public Object {
public:
    int64_t Id = 0;
    Tarnwick::StageState StageState = Tarnwick::StageState::Locked;
    bool IsSelected = false;
    std::string LocalizedName;
    /// The key of the pin's picture.
    std::string PinImage;
};

/// One chapter of the road.
class BlockState final : public Object {
public:
    int64_t Id = 0;
    /// The following chapter; linked by ProgressRoadView::Setup.
    Ref<BlockState> Next;
    bool IsActive = false;
    bool IsLocked = false;
    bool PlayUnlockAnimation = false;
    /// The pool key of the block's view.
    std::string BlockKey;
    std::vector<Ref<PinState>> PinStates;
    std::string Image;
};

namespace LinqExtensions {
/// Entry k is f(x0) + ... + f(xk).
template <class Items, class Function>
std::vector<float> CumulativeSum(const Items& source, Function function) {
    std::vector<float> sums;
    float sum = 0;
    for (const auto& item : source) {
        sum += function(item);
        sums.push_back(sum);
    }
    return sums;
}

/// From the first item that satisfies the predicate to the last one, those between included; nothing when none does.
template <class T, class Predicate>
std::vector<T> RangeBetween(const std::vector<T>& source, Predicate predicate) {
    size_t first = source.size();
    size_t last = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        if (!predicate(source[i])) continue;
        first = std::min(first, i);
        last = i;
    }
    if (first == source.size()) return {};
    return {source.begin() + static_cast<std::ptrdiff_t>(first),
            source.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}
}  // namespace LinqExtensions

/// Pooled widgets under one parent, spawned by key for each item and kept in the items' order.
template <class T>
class PoolableCollection {
public:
    using Initializer = std::function<Task<>(Ref<T>, const Ref<BlockState>&)>;

    explicit PoolableCollection(Ref<Transform> parent) : parent(std::move(parent)) {}

    Task<> Reload(std::vector<Ref<BlockState>> data, std::function<std::string(const Ref<BlockState>&)> keyOf,
                  Initializer initializer);
    const std::vector<Ref<T>>& Widgets() const { return widgets; }

private:
    Ref<Transform> parent;
    std::vector<Ref<T>> widgets;
};

/// One stage's pin. The block's template decides which kind a road uses.
class APinView : public Poolable {
public:
    static void Describe(TypeBuilder<APinView> type);

    virtual Task<Ref<APinView>> Setup(Ref<PinState> state) = 0;

    int64_t StageId = 0;
    Ref<UIButton> SelectButton;
};

/// Three looks: locked, reached, selected. Locked pins stay tappable.
class PinView final : public APinView {
public:
    static void Describe(TypeBuilder<PinView> type);

    Task<Ref<APinView>> Setup(Ref<PinState> state) override;
    /// Shows exactly the given looks.
    void SetState(bool isLocked, bool isUnlocked, bool isSelected);

    Ref<SceneObject> locked;
    Ref<SceneObject> unlocked;
    Ref<SceneObject> selected;
};

/// One picture of the stage's encounter, tinted by the stage's state; the selected pin is larger. Locked and
/// selected pins take no tap.
class RecoloringPinView final : public APinView {
public:
    static void Describe(TypeBuilder<RecoloringPinView> type);

    Task<Ref<APinView>> Setup(Ref<PinState> state) override;

    Ref<GraphicMaterial> locked;
    Ref<GraphicMaterial> unlocked;
    Ref<GraphicMaterial> current;
    Ref<UIAddressableImage> stageImage;
};

/// The small points between the pins.
class PointsRoad final : public Behaviour {
public:
    static void Describe(TypeBuilder<PointsRoad> type);

    /// Makes the points from the template, which then hides.
    void Initialize();
    /// Places point i at t = (i + 0.5) / count on the curve and hands it to `colour`.
    void Refresh(const Ref<HermiteSpline>& curve, const std::function<void(const Ref<Transform>&, float)>& colour);

    Ref<Transform> roadPointsParent;
    Ref<SceneObject> roadPointPrefab;
    int32_t roadPointCount = 12;

private:
    std::vector<Ref<Transform>> roadPoints;
};

/// One chapter's block.
class BlockView final : public Poolable {
public:
    static void Describe(TypeBuilder<BlockView> type);

    Task<Ref<BlockView>> Setup(Ref<BlockState> state);
    /// Cyan up to the last reached pin, orange on to the current stage, grey beyond.
    void RefreshPoints(const BlockState& state);
    Task<> PlayUnlockAnimations();
    /// Every pin view of the block, those not in use too.
    std::vector<Ref<APinView>> StagePins() const {
        return stagePins ? stagePins.Widgets() : std::vector<Ref<APinView>>{};
    }

    int64_t ChapterId = 0;

    Ref<HermiteSpline> stagePositions;
    Ref<UIAddressableImage> chapterImage;
    Ref<Transform> stagesParent;
    Ref<APinView> pinPrefab;
    Ref<GraphicMaterial> disabledMaterial;
    Ref<Tarnwick::PointsRoad> pointsRoad;
    Ref<CanvasGroup> canvasGroup;

private:
    UIContentLoader<APinView> stagePins;
    std::optional<Vector2> initialImageSizeDelta;
};

/// An add-on told of every reload of the road.
class ProgressRoadMod : public Behaviour {
public:
    virtual void OnReload(ProgressRoadView& road) = 0;
};

/// Reveals further chapters in one direction: earlier ones below the window, or later ones above it.
class BlockLoadMod final : public ProgressRoadMod {
public:
    static void Describe(TypeBuilder<BlockLoadMod> type);

    void OnReload(ProgressRoadView& road) override;
    Task<> LoadMore(Ref<ProgressRoadView> road);

    Ref<UIButton> loadMoreButton;
    bool directionDown = true;
    int32_t numberToLoad = 2;

private:
    std::vector<Ref<BlockState>> LeadingHidden(const ProgressRoadView& road) const;
};

class ProgressRoadView final : public Behaviour {
public:
    static void Describe(TypeBuilder<ProgressRoadView> type);

    /// How far the power badge hangs under the selected stage's pin, in the interface's points.
    static constexpr float BadgeDrop = 150;

    /// Takes the states and links them; the selection stays and is found again by id. Two states of one id fail.
    void Setup(std::vector<Ref<BlockState>> chapters, std::function<void()> onStageChanged);
    /// Spawns every block view anew.
    Task<> Load(std::vector<Ref<BlockState>> chapters, std::function<std::string(const Ref<BlockState>&)> keyOf);
    /// Draws the existing block views again from their states.
    Task<> ReloadBlocks();
    /// A stage or chapter without a state changes nothing and tells nobody.
    Task<> SelectStage(int64_t chapterId, int64_t stageId);
    void ScrollToChapter(int64_t chapterId);
    Task<> PlayUnlockAnimations();
    /// Writes the selected stage's name again, after its state was renamed.
    void ShowSelectedStageName();

    const std::vector<Ref<BlockState>>& BlockStates() const { return blockStates; }
    const Ref<BlockState>& SelectedChapter() const { return selectedChapter; }
    const Ref<PinState>& SelectedStage() const { return selectedStage; }
    const std::vector<Ref<BlockView>>& Blocks() const;

    Ref<Transform> chaptersParent;
    Ref<ScrollView> scrollRect;
    Ref<Label> selectedStageText;
    std::vector<Ref<ProgressRoadMod>> mods;
    Ref<Transform> bottomSection;
    Ref<Tarnwick::PowerLevelWidget> powerLevelWidget;

private:
    void RecalculateScrollExtents();
    void UpdateBottomSection();
    void BindPins();
    bool IsShown(const BlockView& view) const;

    std::optional<PoolableCollection<BlockView>> chapterBlocks;
    std::vector<Ref<BlockState>> blockStates;
    std::map<int64_t, Ref<BlockState>> chapterBlockStates;
    std::map<int64_t, Ref<PinState>> stagePinStates;
    std::function<void()> onStageChanged;
    Ref<BlockState> selectedChapter;
    Ref<PinState> selectedStage;
};

}  // namespace Tarnwick
