/*
 * Opens pooled dialogs one at a time and tracks which one is open. Open spawns the dialog, records
 * it in `openDialog`, wraps the cancel action and lets the dialog fill itself from its data.
 * HideDialog returns it to the pool, where OnDespawn clears its wiring for the next use. A loop
 * started in Initialize ticks whatever dialog is open.
 */
#include "ui/elements/Dialogs.h"

#include "data/assets/InterfaceSpawns.h"
#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Canvas.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

constexpr int TickIntervalMs = 100;

}  // namespace

void ADialogData::SetPlainText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void ADialogBase::Describe(TypeBuilder<ADialogBase> type) {
    type.Base<Poolable>().Fields(FIELD(cancel), FIELD(headerText));
}

Task<> ADialogBase::Show(Ref<ADialogData> dialogData) {
    Clear();
    if (const auto group = GetComponent<CanvasGroup>()) {
        group->Interactable = false;
        // Not awaited, so that the dialog fills while the wait runs.
        TakeTapsAfterAppearing(Weak<ADialogBase>(this), ++showings).Forget();
    }
    if (cancel) cancel->AddEventTrigger(dialogData->OnCancelAction);
    dialogData->TextSetter(headerText, dialogData->HeaderText);
    co_await Fill(dialogData);
}

Task<> ADialogBase::TakeTapsAfterAppearing(Weak<ADialogBase> dialog, uint32_t showing) {
    co_await RealtimeDelaySeconds(AppearingSeconds);
    const auto shown = dialog.Lock();
    // If a dialog is shown again after 0.2 s, the first wait ends at 0.3 s, finds the count at 2
    // instead of 1 and leaves the taps off until the second ends at 0.5 s.
    if (!shown || shown->showings != showing) co_return;
    if (const auto group = shown->GetComponent<CanvasGroup>()) group->Interactable = true;
}

void ADialogBase::Clear() {
    if (cancel) cancel->Clicked.Clear();
    OnClear();
}

void ADialogBase::OnDespawn() {
    Poolable::OnDespawn();
    Clear();
}

void DialogManager::Describe(TypeBuilder<DialogManager> type) {
    type.Base<Component>().Fields(FIELD(container));
}

Task<> DialogManager::Initialize() {
    CommonLocator::Register<IDialogManager>(this);
    poolManager = CommonLocator::Get<IPoolManager>();
    TickLoop();
    return CompletedTask();
}

Task<Ref<ADialogBase>> DialogManager::Open(Ref<ADialogData> dialogData) {
    Ref<ADialogBase> dialog;
    // The guard lives as long as this `if`, so it covers the loading but not the filling below.
    if (const auto spawning = loading.TryEnter()) {
        dialog = co_await SpawnInterfaceAsync<ADialogBase>(*poolManager, dialogData->DialogAssetKey, container);
    } else {
        co_return nullptr;
    }
    if (!dialog) throw InvalidOperationException("There is no dialog \"" + dialogData->DialogAssetKey + "\".");
    // Set before the filling, so that Hide already reaches a dialog that is still being filled.
    openDialog = dialog;

    // The capture copies the caller's action before the assignment replaces it. The weak reference
    // keeps the action from holding the dialog alive.
    dialogData->OnCancelAction = BindWeak(this, [this, own = Weak(dialog), then = dialogData->OnCancelAction] {
        HideDialog(own.Lock());
        if (then) then();
    });
    co_await dialog->Show(dialogData);
    co_return dialog;
}

// Taken by value: Hide passes `openDialog` itself, which is set to null here before the despawn.
void DialogManager::HideDialog(Ref<ADialogBase> dialog) {
    if (!dialog) return;
    if (dialog == openDialog) openDialog = nullptr;
    poolManager->Despawn(dialog);
}

Task<> DialogManager::TickLoop() {
    while (true) {
        co_await ScaledDelayMs(TickIntervalMs);
        // The local copy holds the dialog even if its own tick hides it.
        if (const auto dialog = openDialog) Diagnostics::RunGuarded([&] { dialog->OnTick(); });
    }
}

}  // namespace Quorvel
