// The two dialogs of the rune book's slots. The detail dialog shows the rune of a full slot, its name, tier and
// element, and its bonuses tier by tier, those reached in green; it closes, or leads to replacing or taking out the
// rune. The selection dialog lists the runes that may fill a slot, best tier first and the slot's own on top, and
// hands the one chosen back to the book. Each runs what the player chose only once it has closed.
#pragma once

#include <functional>
#include <vector>

#include "game/widgets/GearBonusLocalizer.h"
#include "game/widgets/RuneOutlineWidget.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "screens/rune_management/RuneBookEvents.h"
#include "ui/elements/Dialogs.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class CanvasGroup;
class IVersionContent;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class TierBonusLabelWidget;

/// The slot and rune to show, and what the replace and take-out buttons do once the dialog has closed.
struct RuneDetailDialogData final : ADialogData {
    RuneDetailDialogData(RuneInSlot slot, std::function<void()> replace, std::function<void()> unequip);

    RuneInSlot Slot;
    std::function<void()> ReplaceRuneAction;
    std::function<void()> UnequipRuneAction;
};

class RuneDetailDialog final : public ADialog<RuneDetailDialogData> {
public:
    using Data = RuneDetailDialogData;

    static void Describe(TypeBuilder<RuneDetailDialog> type);

    /// Closes, then runs the action; a second close meanwhile is dropped.
    Task<> Hide(std::function<void()> closingAction);
    void SetupGearBonuses();
    /// The tiers of the bonus lines, lowest first: every tier of the merge chain, and any other that the rune's
    /// bonuses name.
    static std::vector<ItemTier> TiersOf(const IRuneDefinition& definition, const IVersionContent* content);

    static constexpr auto NO_NEW_BONUS_TEXT_ID = "UI/States/RuneManagement/NoNewBonus";

private:
    void OnCreated() override;
    Task<> OnShow(Ref<Data> dialogData) override;
    Task<> Close(std::function<void()> closingAction);

    Ref<UIButton> closeButton;
    Ref<UIButton> replaceButton;
    Ref<UIButton> unequipButton;
    Ref<Label> nameLabel;
    Ref<Label> rarity;
    Ref<Label> descriptionLabel;
    Ref<UISettings> uiSettings;
    Ref<RuneOutlineWidget> runeIcon;
    Ref<CanvasGroup> canvasGroup;
    Ref<Transform> content;
    std::vector<Ref<TierBonusLabelWidget>> tierBonusLabels;
    Ref<Image> elementalIcon;

    Ref<Data> data;
    Ref<GearBonusLocalizer> bonusLocalizer;
    Ref<IRune> rune;
    Ref<IRuneDefinition> runeDefinition;
    AsyncBlock block;
};

/// One rune of the selection list: its icon, name and tier in the tier's colour, and the button that the slot asks for.
class RuneSelectionWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<RuneSelectionWidget> type);

    Task<Ref<RuneSelectionWidget>> Set(Ref<IRune> rowRune, Ref<IRuneDefinition> definition, Ref<IRune> slotRune);

    std::function<void(Ref<IRune>)> OnRuneSelected;

private:
    void OnCreated() override;
    void Select();

    Ref<UISettings> settings;
    Ref<RuneOutlineWidget> runeOutlineWidget;
    Ref<Label> runeName;
    Ref<Label> runeRarity;
    Ref<UIButton> equipButton;
    Ref<UIButton> replaceButton;
    Ref<SceneObject> selectedFrame;
    Ref<Image> elementIcon;
    Ref<IRune> rune;
};

/// The slot to fill, and what to do with the rune chosen once the dialog has closed.
struct RuneSelectionDialogData final : ADialogData {
    RuneSelectionDialogData(RuneInSlot slot, std::function<void(Ref<IRune>)> select);

    RuneInSlot Slot;
    std::function<void(Ref<IRune>)> SelectAction;
};

class RuneSelectionDialog final : public ADialog<RuneSelectionDialogData> {
public:
    using Data = RuneSelectionDialogData;
    using Candidate = std::pair<Ref<IRune>, Ref<IRuneDefinition>>;

    static void Describe(TypeBuilder<RuneSelectionDialog> type);

    /// Closes, then hands the rune, if any, to the select action; a second close meanwhile is dropped.
    Task<> Hide(Ref<IRune> selected);

    /// The runes that may fill the slot: none of a family that another slot holds, best tier first, then by family,
    /// with the slot's own rune on top.
    static std::vector<Candidate> Candidates(const std::vector<Ref<IRune>>& all, std::vector<Ref<IRune>> equipped,
                                             int32_t slotIndex);

private:
    void OnCreated() override;
    Task<> OnShow(Ref<Data> dialogData) override;
    Task<> Close(Ref<IRune> selected);

    Ref<UIButton> closeButton;
    Ref<Transform> contentArea;
    Ref<CanvasGroup> canvasGroup;
    Ref<Transform> content;
    Ref<RuneSelectionWidget> rowTemplate;
    Ref<Data> data;
    UIContentLoader<RuneSelectionWidget> contentLoader;
    AsyncBlock block;
};

void RegisterRuneDialogs();

}  // namespace Tarnwick
