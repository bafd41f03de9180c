/*
 * Each data record names the asset key of its view, and the dialogs with a button connect it to
 * the record's confirm action when shown. Handlers are removed both before a new one is added and
 * when the dialog is cleared, so an action belongs to one showing only.
 */
#include "game/dialogs/AccountDialogs.h"

#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

void SetLabelIfGiven(const Ref<Label>& label, const std::optional<std::string>& text) {
    if (text) SetLocalizedIfPresent(label, *text);
}

}  // namespace

GoogleDialogData::GoogleDialogData() {
    DialogAssetKey = "GoogleLoginDialog";
    TextSetter = SetLocalizedIfPresent;
}

void GoogleLoginDialog::Describe(TypeBuilder<GoogleLoginDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(okButtonText), FIELD(cancelButtonText), FIELD(infoText), FIELD(okButton));
}

Task<> GoogleLoginDialog::OnShow(Ref<GoogleDialogData> data) {
    // Drops a handler left from an earlier showing, so that one tap does not run two actions.
    okButton->Clicked.Clear();
    SetLabelIfGiven(okButtonText, data->ConfirmLabelText);
    SetLabelIfGiven(cancelButtonText, data->CancelLabelText);
    SetLabelIfGiven(infoText, data->InfoLabelText);
    okButton->AddEventTrigger(data->OnConfirmAction);
    return CompletedTask();
}

void GoogleLoginDialog::OnClear() {
    // OnShow needs the button, but clearing also copes with a view that has none.
    if (okButton) okButton->Clicked.Clear();
}

RestartMessageDialog::RestartMessageDialogData::RestartMessageDialogData() {
    DialogAssetKey = "RestartMessageDialog";
}

void RestartMessageDialog::Describe(TypeBuilder<RestartMessageDialog> type) {
    type.Base<ADialogBase>();
}

ReviewAppDialog::ReviewAppData::ReviewAppData() {
    DialogAssetKey = "ReviewAppDialog";
    TextSetter = SetLocalizedIfPresent;
}

void ReviewAppDialog::Describe(TypeBuilder<ReviewAppDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(rateButton));
}

Task<> ReviewAppDialog::OnShow(Ref<ADialogData> data) {
    rateButton->Clicked.Clear();
    // The action is looked up at the tap: one set after showing still runs, and an empty one does
    // nothing.
    rateButton->AddEventTrigger([data] {
        if (data->OnConfirmAction) data->OnConfirmAction();
    });
    return CompletedTask();
}

void ReviewAppDialog::OnClear() {
    if (rateButton) rateButton->Clicked.Clear();
}

void RegisterAccountDialogs() {
    RegisterTypes<GoogleLoginDialog, RestartMessageDialog, ReviewAppDialog>();
}

}  // namespace Tarnwick
