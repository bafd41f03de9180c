// The pieces of the rune merging screen: the slot that shows one rune (the kept one, the preview, a food slot and the
// slots of the progress panel), a food slot with its ghost, the inventory tile of one rune, and the panel that plays
// a merge's animation once the server has taken it.
#pragma once

#include <functional>
#include <vector>

#include "data/assets/Poolable.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game/widgets/RuneOutlineWidget.h"
#include "platform/render/NameHash.h"
#include "screens/rune_merging/RuneMergeAnalysis.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class Animator;
class CanvasGroup;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class GearBonusBlockWidget;
class MergingRuneWidget;

/// Shows one piece, or nothing.
class RuneSlotWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<RuneSlotWidget> type);

    /// Completes once the icon shows.
    Task<Ref<RuneSlotWidget>> Set(RunePiece piece);
    void Clear();
    Task<> FadeIn();
    Task<> FadeOut();
    void OverrideTransparency(float alpha);

    std::function<void(RunePiece)> Clicked;
    std::function<void()> ClickedEmpty;
    std::optional<RunePiece> Item;

private:
    void OnCreated() override;
    void Tap();

    Ref<RuneOutlineWidget> runeOutline;
    Ref<CanvasGroup> cg;
    Ref<UIButton> clickButton;
};

/// A food slot: the ghost of the rune it expects while empty, the food once filled.
class RuneFoodSlotWrapper final : public Behaviour {
public:
    static void Describe(TypeBuilder<RuneFoodSlotWrapper> type);

    Task<> Show(Ref<RuneMergeRecipe> recipe, Ref<IRune> templateRune);
    Task<> Fill(RunePiece piece, Ref<MergingRuneWidget> source);
    Task<> RemoveFoodItem();
    void Hide(bool immediately);

    Ref<RuneSlotWidget> Slot;
    bool Filled = false;

private:
    std::optional<RunePiece> templatePiece;
    Ref<MergingRuneWidget> sourceWidget;
};

/// One rune of the inventory: dimmed when it cannot be picked, marked while kept or fed, flagged while its stack can
/// be merged.
class MergingRuneWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<MergingRuneWidget> type);

    Task<Ref<MergingRuneWidget>> Set(RunePiece piece, bool valid);
    void Tap();

    bool HasCheckMark() const;
    void SetCheckMark(bool shown);
    void SetEquipped(bool shown);
    void SetOverlay(bool shown);
    void SetMergingFlag(bool shown);

    std::function<void(RunePiece, Ref<MergingRuneWidget>)> OnClicked;
    std::optional<Tarnwick::RunePiece> RunePiece;

private:
    void OnCreated() override;

    Ref<SceneObject> checkMark;
    Ref<SceneObject> overlay;
    Ref<SceneObject> equipped;
    Ref<SceneObject> mergingFlag;
    Ref<RuneOutlineWidget> item;
    Ref<UIButton> clickButton;
    bool runeValid = false;
};

/// Plays a merge: the kept rune, its food and the result with the bonus it unlocks, or the runes a merge-all used and
/// made. The animator does the showing; the panel fills the slots, fires its triggers and hides its content.
class MergeRuneProgressPanel final : public Behaviour {
public:
    static void Describe(TypeBuilder<MergeRuneProgressPanel> type);

    /// Each tap on the close area fires MergingProcessDoneEvent on the builder.
    void AddEventTriggers(Ref<EventBuilder> eventBuilder);
    void Hide();
    /// Returns once the slots show and the animation has begun.
    Task<> RunSequence(Ref<IRuneDefinition> definition, ItemTier oldTier, ItemTier newTier, int32_t foodCount,
                       std::optional<NameHash> animatorTrigger = std::nullopt);
    /// Ends when the animation has played and the panel is hidden again.
    Task<> RunMassSequence(std::vector<RunePiece> oldPieces, std::vector<RunePiece> newPieces);

private:
    static RunePiece PieceOf(const IRuneDefinition& definition, ItemTier tier);
    void SetTrigger(NameHash trigger);

    Ref<UISettings> uiSettings;
    Ref<SceneObject> content;
    Ref<UIButton> closeAreaButton;
    Ref<GearBonusBlockWidget> gearBonusPreviewLabel;
    Ref<Label> oldItemNameLabel;
    Ref<Label> newItemNameLabel;
    Ref<RuneSlotWidget> oldGearItemWidget;
    Ref<RuneSlotWidget> newGearItemWidget;
    Ref<RuneSlotWidget> foodSingle;
    Ref<RuneSlotWidget> foodMulti1;
    Ref<RuneSlotWidget> foodMulti2;
    Ref<Animator> animator;
    std::vector<Ref<RuneSlotWidget>> massMergeOldItems;
    std::vector<Ref<RuneSlotWidget>> massMergeNewItems;
    Ref<ITextsApi> texts;
    Ref<GearBonusLocalizer> gearBonusLocalizer;
};

void RegisterRuneMergingWidgets();

}  // namespace Tarnwick
