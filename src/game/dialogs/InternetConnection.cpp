/*
 * Ties one retry action to both ways out of the missing-connection dialog, its button and the
 * application's return from a pause. Showing goes through UpdateData, so a first showing and a
 * later update wire the button the same way.
 */
#include "game/dialogs/InternetConnection.h"

#include "game/dialogs/GameDialogs.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

InternetConnectionErrorDialogData::InternetConnectionErrorDialogData() {
    DialogAssetKey = "InternetConnectionErrorDialog";
    TextSetter = SetLocalizedIfPresent;
}

void InternetConnectionErrorDialog::Describe(TypeBuilder<InternetConnectionErrorDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(button));
}

Task<> InternetConnectionErrorDialog::OnShow(Ref<AInternetConnectionErrorDialogData> data) {
    Data = data;
    UpdateData(data);
    return CompletedTask();
}

void InternetConnectionErrorDialog::UpdateData(Ref<AInternetConnectionErrorDialogData> data) {
    if (!button) return;
    // Without the clearing, each update would add another trigger and one click would run several
    // retries.
    button->Clicked.Clear();
    button->AddEventTrigger(data->RetryCheckInternetAction);
    button->SetState(UIButtonState::Default);
}

void InternetConnectionErrorDialog::OnPause(bool paused) {
    // Only a resume while the dialog has data and is active in the hierarchy retries.
    if (paused || !Data || !GetSceneObject()->IsActiveInHierarchy()) return;
    if (Data->RetryCheckInternetAction) Data->RetryCheckInternetAction();
}

void InternetReachabilityManager::Describe(TypeBuilder<InternetReachabilityManager> type) {
    type.Base<AInternetReachabilityManager>();
}

}  // namespace Tarnwick
