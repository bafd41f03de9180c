#include "game/dialogs/GameDialogs.h"

#include "game/dialogs/GachaContentDialog.h"
#include "game/dialogs/InternetConnection.h"

#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void SetLocalizedIfPresent(const Ref<Label>& label, const std::string& text) {
    if (label) SetLocalized(label, text);
}

namespace {

/// A pooled view keeps what its last showing wrote, so a missing text goes back to the view's own.
void SetLabelOrDefault(const Ref<Label>& label, const std::optional<std::string>& text,
                       std::optional<std::string>& viewText) {
    if (!label) return;
    if (!viewText) viewText = label->GetText();
    if (text) {
        SetLocalizedIfPresent(label, *text);
    } else {
        label->SetText(*viewText);
    }
}

}  // namespace

ChoiceDialogData::ChoiceDialogData() {
    DialogAssetKey = "ChoiceDialog";
    TextSetter = SetLocalizedIfPresent;
}

void ChoiceDialog::Describe(TypeBuilder<ChoiceDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(okButtonText), FIELD(cancelButtonText), FIELD(okButton));
}

Task<> ChoiceDialog::OnShow(Ref<ChoiceDialogData> data) {
    okButton->Clicked.Clear();
    SetLabelOrDefault(okButtonText, data->ConfirmLabelText, viewOkText);
    SetLabelOrDefault(cancelButtonText, data->CancelLabelText, viewCancelText);
    okButton->AddEventTrigger(data->OnConfirmAction);
    return CompletedTask();
}

void ChoiceDialog::OnClear() {
    if (okButton) okButton->Clicked.Clear();
}

ConsentDialogData::ConsentDialogData() {
    DialogAssetKey = "ConsentDialog";
    TextSetter = SetLocalizedIfPresent;
}

void ConsentDialog::Describe(TypeBuilder<ConsentDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(termsButton));
}

Task<> ConsentDialog::OnShow(Ref<ConsentDialogData> data) {
    // Read at the tap, so that a record changed after showing still counts.
    termsButton->AddEventTrigger([data] {
        if (data->OnConfirmAction) data->OnConfirmAction();
    });
    return CompletedTask();
}

void ConsentDialog::OnClear() {
    if (termsButton) termsButton->Clicked.Clear();
}

BaseErrorDialogData::BaseErrorDialogData() {
    DialogAssetKey = "BaseErrorDialog";
    TextSetter = SetLocalizedIfPresent;
}

void BaseErrorDialog::Describe(TypeBuilder<BaseErrorDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(message), FIELD(okButton));
}

Task<> BaseErrorDialog::OnShow(Ref<BaseErrorDialogData> data) {
    SetLocalizedIfPresent(message, data->Message);
    if (!okButton) co_return;
    okButton->Clicked.Clear();
    okButton->GetSceneObject()->SetActive(static_cast<bool>(data->OnConfirmAction));
    if (data->OnConfirmAction) okButton->AddEventTrigger(data->OnConfirmAction);
}

void BaseErrorDialog::OnClear() {
    if (okButton) okButton->Clicked.Clear();
}

TestDialogData::TestDialogData() {
    DialogAssetKey = "TestDialog";
    TextSetter = SetLocalizedIfPresent;
}

void TestDialog::Describe(TypeBuilder<TestDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(okButton));
}

Task<> TestDialog::OnShow(Ref<TestDialogData> data) {
    okButton->Clicked.Clear();
    okButton->AddEventTrigger(data->OnConfirmAction);
    return CompletedTask();
}

void TestDialog::OnClear() {
    if (okButton) okButton->Clicked.Clear();
}

void RegisterGameDialogs() {
    RegisterTypes<ChoiceDialog, ConsentDialog, BaseErrorDialog, InternetConnectionErrorDialog,
                  InternetReachabilityManager, GachaContentDialog, GachaContentWidget, TestDialog>();
}

}  // namespace Tarnwick
