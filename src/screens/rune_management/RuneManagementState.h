// The rune book: the four rune slots, what the worn runes do for the army, and the ways to rune merging, the gear
// screen and the skin wardrobe. A slot locked by progress ignores taps, an empty one opens the selection dialog, a full
// one the detail dialog. The screen holds no rune state: it reads the rune model on every entry and gain of focus, and
// each change is a request through it.
#pragma once

#include <functional>
#include <vector>

#include "game/widgets/EquipmentEvents.h"
#include "game/widgets/RuneOutlineWidget.h"
#include "platform/render/NameHash.h"
#include "screens/rune_management/RuneBookEvents.h"
#include "screens/rune_management/RunePanels.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class Animator;
class IDialogManager;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class IRuneManagementApi;
class TopBarController;

/// One slot of the book: locked, empty, or showing its rune with the tier's outline.
class BookRuneSlotWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<BookRuneSlotWidget> type);

    Task<> Set(Ref<IRune> rune, bool isLocked);
    void Tap();

    bool IsLocked() const { return locked; }
    const Ref<IRune>& CurrentRune() const { return currentRune; }

    std::function<void(RuneInSlot)> OnClicked;
    int32_t SlotIndex = 0;

private:
    void OnCreated() override;
    void SetTrigger(NameHash trigger);
    /// A tap on a locked slot: a toast says when it opens.
    void SayWhenItOpens() const;

    Ref<RuneOutlineWidget> runeOutline;
    Ref<UIButton> button;
    Ref<Animator> animator;
    bool locked = true;
    Ref<IRune> currentRune;
};

class RuneManagementView final : public AWindowView {
public:
    static void Describe(TypeBuilder<RuneManagementView> type);

    Ref<TopBarController> TopBar;
    Ref<UIButton> MergeButton;
    Ref<UIButton> GearButton;
    Ref<UIButton> SkinButton;
    std::vector<Ref<BookRuneSlotWidget>> Slots;
    Ref<Tarnwick::MinionPortraitsPanel> MinionPortraitsPanel;
    Ref<Tarnwick::RuneBonusPanel> RuneBonusPanel;
    bool BlockSkinsButton = false;
};

class RuneManagementViewController final : public AWindowViewController<RuneManagementView> {
public:
    std::string OnGetViewKey() const override { return "RuneManagementView"; }

    Task<> InitCommonElements(Ref<IDisplayableSwitcher> switcher);
    Task<> Populate();
    /// Redraws one slot and both panels after a change of that slot.
    Task<> UpdateRuneSlot(int32_t slotIndex, Ref<IRune> rune);
    Task<> OnFocusGain();
    /// The skin wardrobe is open to the player.
    bool SkinsUnlocked() const;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void OnSlotClicked(RuneInSlot slot);

    Ref<IRuneManagementApi> runeApi;
};

class RuneManagementState final : public ExtendedDisplayable<RuneManagementViewController> {
public:
    RuneManagementState();

    void ShowRuneDetail(ShowRuneDetailPopupEvent event);
    void ShowRuneSelection(ShowRuneSelectionPopupEvent event);
    Task<> EquipRune(EquipRuneEvent event);
    Task<> UnequipRune(UnequipRuneEvent event);
    void OpenSkinWardrobe();
    bool IsBusy() const { return block.IsBlocked(); }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    Task<> Equip(EquipRuneEvent event);
    Task<> Unequip(UnequipRuneEvent event);

    AsyncBlock block;
    Ref<IRuneManagementApi> runeManagementApi;
    Ref<IDialogManager> dialogManager;
};

void RegisterRuneManagementScreen();

}  // namespace Tarnwick
