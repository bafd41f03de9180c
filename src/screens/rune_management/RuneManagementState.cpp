/*
 * Runs the rune book on events. A tap on a slot or button makes the view controller fire one; the
 * state listens and opens a dialog or another screen. What the player picks in a dialog comes back
 * as a direct call to equip or unequip, which sends a request through the rune API and, only if
 * that succeeds, redraws the one slot and both panels. Entry and gain of focus read the API again
 * and redraw everything. The bottom bar is acquired before the transition in and released in the
 * transition out.
 */
#include "screens/rune_management/RuneManagementState.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/Guid.h"
#include "runtime/TypeBuilder.h"
#include "screens/rune_management/RuneDialogs.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// The animator finds its triggers by name, so these strings must agree with the ones set up in the
// slot's animator.
const NameHash LockedTrigger{"locked"};
const NameHash EmptyTrigger{"empty"};
const NameHash FullTrigger{"full"};
constexpr std::string_view SlotOpensWithChapterTextId = "UI/Messages/RuneSlotOpensWithChapter";
constexpr std::string_view SlotOpensLaterTextId = "UI/Messages/RuneSlotOpensLater";

}  // namespace

void BookRuneSlotWidget::Describe(TypeBuilder<BookRuneSlotWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(runeOutline), FIELD(button), FIELD(animator));
}

void BookRuneSlotWidget::OnCreated() {
    if (button) button->AddEventTrigger(this, [this] { Tap(); });
}

void BookRuneSlotWidget::Tap() {
    // The lock is tested first because a locked slot may still carry a rune in currentRune; past
    // this line a tap would open a dialog for it.
    if (locked) return SayWhenItOpens();
    if (OnClicked) OnClicked(RuneInSlot{currentRune, SlotIndex});
}

// A locked slot opens with a chapter of the road, as the rune settings' requirement of its place says.
void BookRuneSlotWidget::SayWhenItOpens() const {
    const auto toasts = CommonLocator::TryGet<IToastManager>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto settings = content ? content->FirstOrDefault<RuneSettingsDefinition>() : nullptr;
    // With no toast service, no settings, or an index outside the requirements, the tap passes
    // silently. The negative test also guards the cast to size_t below, where -1 would become a
    // huge index.
    if (!toasts || !settings || SlotIndex < 0 || SlotIndex >= static_cast<int32_t>(settings->SlotRequirements.size()))
        return;
    // Requirements are matched to slots by position: slot 2 reads the third entry. A requirement
    // that is a ProgressUnlockRequirement puts its chapter into the text; for another kind the
    // cast gives null and the general text is shown.
    const auto progress = As<ProgressUnlockRequirement>(settings->SlotRequirements[static_cast<size_t>(SlotIndex)]);
    const std::string text =
        progress ? Format(LocalizationExtensions::ToLocalized(SlotOpensWithChapterTextId), progress->Chapter)
                 : LocalizationExtensions::ToLocalized(SlotOpensLaterTextId);
    toasts->ShowToast(text, ToastType::Default, true);
}

void BookRuneSlotWidget::SetTrigger(NameHash trigger) {
    if (animator) animator->SetTrigger(trigger);
}

Task<> BookRuneSlotWidget::Set(Ref<IRune> rune, bool isLocked) {
    const Ref<BookRuneSlotWidget> self(this);
    // Both fields change before the first await, so a tap while the outline is still loading
    // already acts on the new lock and rune.
    locked = isLocked;
    currentRune = rune;
    if (locked) {
        SetTrigger(LockedTrigger);
        co_return;
    }
    if (!rune) {
        SetTrigger(EmptyTrigger);
        co_return;
    }
    // The full state is triggered only once the outline is set, so the slot does not turn to full
    // while it still has the previous rune's picture.
    if (runeOutline) co_await runeOutline->Set(rune->Definition.Get(), rune->Tier);
    SetTrigger(FullTrigger);
}

void RuneManagementView::Describe(TypeBuilder<RuneManagementView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(MergeButton), FIELD(GearButton), FIELD(SkinButton),
                                    FIELD(Slots), FIELD(MinionPortraitsPanel), FIELD(RuneBonusPanel),
                                    FIELD(BlockSkinsButton));
}

bool RuneManagementViewController::SkinsUnlocked() const {
    // The flag in the view blocks, so it is inverted here. Without a view the answer is no.
    return HasView() && !View()->BlockSkinsButton;
}

Task<> RuneManagementViewController::InitCommonElements(Ref<IDisplayableSwitcher> switcher) {
    // The reference lives in the coroutine's frame and keeps the controller alive across the
    // awaits, even if its owner lets go meanwhile. The other coroutines of this screen do the
    // same.
    const Ref<RuneManagementViewController> self(this);
    if (!HasView() || !View()->TopBar) co_return;
    co_await View()->TopBar->SetupAndPopulate(switcher);
    View()->TopBar->Acquire(switcher, true);
}

Task<> RuneManagementViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const Ref<RuneManagementViewController> self(this);
    // Fetched before Populate is called, since Populate returns at once without the API.
    if (!runeApi) runeApi = CommonLocator::Get<IRuneManagementApi>();
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    for (size_t i = 0; i < view->Slots.size(); ++i) {
        const auto& slot = view->Slots[i];
        if (!slot) continue;
        // SlotIndex starts at 0 in each widget, so without this line every slot would ask for slot
        // 0. A missing widget is skipped but keeps its number: with only slots 0 and 2 present,
        // the second still reports 2, in step with the model's order.
        slot->SlotIndex = static_cast<int32_t>(i);
        slot->OnClicked = [this](RuneInSlot clicked) { OnSlotClicked(std::move(clicked)); };
    }
    // The buttons change nothing themselves: RuneManagementState listens for these events and
    // switches the screen.
    if (view->MergeButton) FireOnTap(view->MergeButton, OpenMergeScreenEvent{});
    if (view->GearButton) FireOnTap(view->GearButton, OpenGearManagementEvent{});
    if (view->SkinButton) {
        FireOnTap(view->SkinButton, OpenSkinWardrobeEvent{});
        // A blocked skin button is dimmed to half but still takes taps, which OpenSkinWardrobe
        // answers with a toast.
        if (const auto label = view->SkinButton->LabelComponent()) label->SetAlpha(SkinsUnlocked() ? 1.f : 0.5f);
    }
    // Awaited before Show, so that the book does not appear with its slots as they were laid out.
    co_await Populate();
    co_await view->Show();
    TransitionInFinished();
}

Task<> RuneManagementViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<RuneManagementViewController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

void RuneManagementViewController::OnSlotClicked(RuneInSlot slot) {
    // Tap lets no locked slot through, so a missing rune means an open, empty slot. The rune is
    // tested before the slot is moved into the event.
    if (slot.Rune) {
        eventBuilder->FireEvent(ShowRuneDetailPopupEvent{.Slot = std::move(slot)});
    } else {
        eventBuilder->FireEvent(ShowRuneSelectionPopupEvent{.Slot = std::move(slot)});
    }
}

Task<> RuneManagementViewController::Populate() {
    const Ref<RuneManagementViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !runeApi) co_return;
    const std::vector<Ref<IRune>> equipped = runeApi->GetEquippedRunes();
    const int32_t unlocked = runeApi->GetNumberOfUnlockedSlots();
    // The redraws are gathered here and awaited together at the end, so that they need not wait
    // for one another.
    std::vector<Task<>> tasks;
    // Only as many slots as the model keeps; a slot past the unlocked ones shows locked whatever it holds.
    for (size_t i = 0; i < equipped.size() && i < view->Slots.size(); ++i) {
        // Slots count from 0, so index is compared with count: with 4 entries and 2 unlocked,
        // slots 0 and 1 show what they hold, while 2 and 3 are passed true and show locked. A null
        // entry leaves an open slot empty.
        if (view->Slots[i]) tasks.push_back(view->Slots[i]->Set(equipped[i], static_cast<int32_t>(i) >= unlocked));
    }
    if (view->MinionPortraitsPanel) tasks.push_back(view->MinionPortraitsPanel->Refresh());
    if (view->RuneBonusPanel) tasks.push_back(view->RuneBonusPanel->Refresh());
    co_await WhenAll(std::move(tasks));
    FocusGainedFinished();
}

Task<> RuneManagementViewController::UpdateRuneSlot(int32_t slotIndex, Ref<IRune> rune) {
    const Ref<RuneManagementViewController> self(this);
    const auto view = EnsuredView();
    if (!view) co_return;
    std::vector<Task<>> tasks;
    // An index outside the view skips the slot but not the panels, whose figures depend on all
    // worn runes.
    if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < view->Slots.size() && view->Slots[slotIndex]) {
        // The lock is passed as false because the callers get here only after the API has accepted
        // a change to this very slot.
        tasks.push_back(view->Slots[static_cast<size_t>(slotIndex)]->Set(rune, false));
    }
    if (view->RuneBonusPanel) tasks.push_back(view->RuneBonusPanel->Refresh());
    if (view->MinionPortraitsPanel) tasks.push_back(view->MinionPortraitsPanel->Refresh());
    co_await WhenAll(std::move(tasks));
}

Task<> RuneManagementViewController::OnFocusGain() {
    const Ref<RuneManagementViewController> self(this);
    co_await Populate();
    FocusGainedFinished();
}

// Either service may be absent when the state is built. TryGet then leaves null, and the methods
// that need the service fetch it with Get before use.
RuneManagementState::RuneManagementState()
    : runeManagementApi(CommonLocator::TryGet<IRuneManagementApi>()),
      dialogManager(CommonLocator::TryGet<IDialogManager>()) {}

void RuneManagementState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<OpenMergeScreenEvent>(this, [this] { ShowDisplayable("RuneMergingState"); });
    events.AddListener<OpenGearManagementEvent>(this, [this] { ShowDisplayable("GearManagementState"); });
    events.AddListener<OpenSkinWardrobeEvent>(this, &RuneManagementState::OpenSkinWardrobe);
    events.AddListener<ShowRuneDetailPopupEvent>(this, &RuneManagementState::ShowRuneDetail);
    events.AddListener<ShowRuneSelectionPopupEvent>(this, &RuneManagementState::ShowRuneSelection);
    // The dialogs call these two methods directly; the events are a second way to the same code.
    events.AddListener<EquipRuneEvent>(this, &RuneManagementState::EquipRune);
    events.AddListener<UnequipRuneEvent>(this, &RuneManagementState::UnequipRune);
}

Task<> RuneManagementState::OnPreTransitionIn(bool /*isFirst*/) {
    const Ref<RuneManagementState> self(this);
    Log::Debug("(RMS) RuneManagementState.OnPreTransitionIn start");
    co_await viewController->InitCommonElements(Ref<IDisplayableSwitcher>(this));
    // This acquire pairs with the release in OnTransitionOut, so the two must be changed together.
    if (GetPanel<BottomBarController>()) {
        const auto bar = AcquirePanel<BottomBarController>();
        bar->SetButtonsActive(true);
    }
    Log::Debug("(RMS) RuneManagementState.OnPreTransitionIn end");
}

Task<> RuneManagementState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Rune Management", ScreenCategory::Runes);
    return CompletedTask();
}

Task<> RuneManagementState::OnPostTransitionIn() {
    Log::Debug("(RMS) RuneManagementState.OnPostTransitionIn");
    // Uses the bar as it is, without a second acquire, which would need a release of its own.
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(true);
    return CompletedTask();
}

Task<> RuneManagementState::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<RuneManagementState> self(this);
    Log::Debug("(RMS) RuneManagementState.OnFocusGained");
    co_await ExtendedDisplayable::OnFocusGained(info);
    // The worn runes may have changed while another screen had the focus, so the whole book is
    // read and drawn again.
    co_await viewController->OnFocusGain();
}

Task<> RuneManagementState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

void RuneManagementState::ShowRuneDetail(ShowRuneDetailPopupEvent event) {
    if (!dialogManager) dialogManager = CommonLocator::Get<IDialogManager>();
    const Ref<RuneManagementState> self(this);
    // The actions run after this method has returned and the dialog has closed, so each keeps its
    // own copy of the slot and a reference to the state. Replacing goes on to the selection dialog
    // for the same slot and takes nothing out first.
    const RuneInSlot slot = event.Slot;
    const auto data = Make<RuneDetailDialog::Data>(
        slot, [self, slot] { self->ShowRuneSelection(ShowRuneSelectionPopupEvent{.Slot = slot}); },
        [self, slot] { self->UnequipRune(UnequipRuneEvent{.SlotIndex = slot.SlotIndex}).Forget(); });
    dialogManager->Show<RuneDetailDialog>(data).Forget();
}

void RuneManagementState::ShowRuneSelection(ShowRuneSelectionPopupEvent event) {
    if (!dialogManager) dialogManager = CommonLocator::Get<IDialogManager>();
    const Ref<RuneManagementState> self(this);
    // The index is all that the answer needs, since the chosen rune comes from the dialog.
    const int32_t slotIndex = event.Slot.SlotIndex;
    const auto data = Make<RuneSelectionDialog::Data>(event.Slot, [self, slotIndex](Ref<IRune> chosen) {
        self->EquipRune(EquipRuneEvent{.Rune = std::move(chosen), .SlotIndex = slotIndex}).Forget();
    });
    dialogManager->Show<RuneSelectionDialog>(data).Forget();
}

Task<> RuneManagementState::EquipRune(EquipRuneEvent event) {
    const Ref<RuneManagementState> self(this);
    // Equip and Unequip go through this one block, which IsBusy reads. The lambda is not a
    // coroutine itself: it calls Equip, whose frame has its own copy of the event, so nothing
    // depends on the lambda once it has returned.
    co_await block.Guard([this, self, event] { return Equip(event); });
}

Task<> RuneManagementState::Equip(EquipRuneEvent event) {
    const Ref<RuneManagementState> self(this);
    if (!runeManagementApi) runeManagementApi = CommonLocator::Get<IRuneManagementApi>();
    const auto result = co_await runeManagementApi->EquipRune(event.Rune, event.SlotIndex);
    // A null result counts as a failure, like one with an error: nothing is logged and the slot
    // stays as drawn.
    if (!result || result->HasError()) co_return;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogRuneChange(event.Rune->Definition.GetOrDefault(), event.Rune->Tier, 1, GearChangeCause::Equip,
                           GearChangeType::Equip, Guid::NewGuid());
    }
    co_await viewController->UpdateRuneSlot(event.SlotIndex, event.Rune);
}

Task<> RuneManagementState::UnequipRune(UnequipRuneEvent event) {
    const Ref<RuneManagementState> self(this);
    co_await block.Guard([this, self, event] { return Unequip(event); });
}

Task<> RuneManagementState::Unequip(UnequipRuneEvent event) {
    const Ref<RuneManagementState> self(this);
    if (!runeManagementApi) runeManagementApi = CommonLocator::Get<IRuneManagementApi>();
    // The worn rune is taken before the request, because the log needs its definition and tier and
    // the slot no longer holds it afterwards. An index out of range or an empty slot ends here
    // without a request.
    const std::vector<Ref<IRune>> equipped = runeManagementApi->GetEquippedRunes();
    if (event.SlotIndex < 0 || static_cast<size_t>(event.SlotIndex) >= equipped.size()) co_return;
    const Ref<IRune> worn = equipped[static_cast<size_t>(event.SlotIndex)];
    if (!worn) co_return;
    const auto result = co_await runeManagementApi->UnequipRune(event.SlotIndex);
    if (!result || result->HasError()) co_return;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogRuneChange(worn->Definition.GetOrDefault(), worn->Tier, 1, GearChangeCause::Unequip,
                           GearChangeType::Unequip, Guid::NewGuid());
    }
    // The null rune makes the slot's Set choose the empty state.
    co_await viewController->UpdateRuneSlot(event.SlotIndex, nullptr);
}

void RuneManagementState::OpenSkinWardrobe() {
    if (viewController->SkinsUnlocked()) {
        ShowDisplayable("SkinWardrobeState");
    } else if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
        toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/Buttons/Locked"), ToastType::Default);
    }
}

void RegisterRuneManagementScreen() {
    // RuneManagementView has fields of the panel types, so these are registered along with the
    // screen.
    RegisterRunePanels();
    RegisterRuneDialogs();
    RegisterTypes<BookRuneSlotWidget, RuneManagementView>();
    DeclareScreen<RuneManagementState>();
}

}  // namespace Tarnwick
