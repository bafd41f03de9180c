/*
 * The data records choose a view by its asset key, and most also write their texts through the
 * localisation layer. On show, a dialog fills its labels and connects its button to the record's
 * action; on clear, it removes the handler, so a reused view does not carry an old action along.
 * AbVersionContentDialog differs: it loads the hash tables, joins them with the remote variants
 * and spawns one button for each label, which it later gives back to the asset manager.
 */
#include "game/dialogs/GameDialogs.h"

#include "game/dialogs/GachaContentDialog.h"
#include "game/dialogs/InternetConnection.h"

#include "data/assets/IAssetManager.h"
#include "data/assets/PoolRequests.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Tables.h"
#include "platform/toolkit/Label.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

/// A pooled view keeps what its last showing wrote, so a missing text goes back to the view's own.
void SetLabelOrDefault(const Ref<Label>& label, const std::optional<std::string>& text,
                       std::optional<std::string>& viewText) {
    if (!label) return;
    // Stored once, before the first write, so viewText must belong to this one label and outlive
    // the showing. If the view says "OK" and one showing writes "Buy", the next one without a text
    // brings "OK" back.
    if (!viewText) viewText = label->GetText();
    if (text) {
        SetLocalizedIfPresent(label, *text);
    } else {
        // The stored text was read from the label itself, so it goes back as it is, not through
        // localisation.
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
    // Removes what an earlier showing may have left, so that one tap runs one action.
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
    // OnShow only adds a handler, so clearing it here keeps a reused view from running an earlier
    // showing's action too.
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
    // The message is written before this check, so a view without a button still shows it.
    if (!okButton) co_return;
    okButton->Clicked.Clear();
    // Without an action the button is hidden. It must also be switched on again here, since the
    // previous showing may have hidden it.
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

AbVersionContentData::AbVersionContentData() {
    DialogAssetKey = "AbVersionContentDialog";
}

void AbVersionContentDialog::Describe(TypeBuilder<AbVersionContentDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(container));
}

OrderedMap<std::string, std::string> AbVersionContentDialog::VariantsByLabel(
    const std::vector<std::string>& hashesTables, const std::vector<std::string>& remoteVariants) {
    OrderedMap<std::string, std::string> variants;
    for (const std::string& table : hashesTables) {
        // "Hashes_b" gives the variant "b", and plain "Hashes" gives an empty one. The label stays
        // the full table name in both cases.
        std::string variant = Text::Replace(Text::Replace(table, "Hashes", ""), "_", "");
        if (Text::IsBlank(variant)) variant.clear();
        variants.insert_or_assign(table, std::move(variant));
    }
    // Added after the tables, so a remote variant with the same label as a table replaces that
    // table's derived variant with the label itself.
    for (const std::string& remote : remoteVariants) variants.insert_or_assign(remote, remote);
    return variants;
}

Task<> AbVersionContentDialog::OnShow(Ref<AbVersionContentData> data) {
    // Keeps the dialog alive across the awaits below.
    const Ref<AbVersionContentDialog> self(this);
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    // Without an analytics hub the dialog offers the loaded tables alone.
    const std::vector<std::string> remoteVariants = hub ? hub->GetVariants() : std::vector<std::string>{};
    const auto assets = CommonLocator::Get<IAssetManager>();
    const auto locations = co_await assets->LoadResourceLocationsAsync(std::string(Tables::HashesSetKey));
    std::vector<std::string> tables;
    for (const auto& table : co_await assets->LoadAssetsAsync<TextAsset>(locations)) tables.push_back(table->GetKey());

    for (const auto& [label, variant] : VariantsByLabel(tables, remoteVariants)) {
        // Awaited one at a time, so the buttons are created in the order of the map.
        const auto object = co_await assets->InstantiateAsyncUnderParent(SpawnData(
            std::string(VariantButtonKey), container, /*instantiateInWorldSpace=*/false, /*trackHandle=*/true));
        const auto button = object ? object->GetComponent<UIIconStrokeButton>() : nullptr;
        if (!button) throw InvalidOperationException("The variant button has no UIIconStrokeButton.");
        button->SetLabel(label);
        // The variant is copied into the handler because the map is gone once this method ends,
        // long before a tap. The callback is read from the record at the tap and may be empty.
        button->AddEventTrigger([data, chosen = variant] {
            if (data->OnVariantSelected) data->OnVariantSelected(chosen);
        });
        // Recorded at once, so OnClear can release the buttons made so far even if a later one
        // fails.
        buttons.push_back(button);
    }
}

void AbVersionContentDialog::OnClear() {
    const auto assets = CommonLocator::TryGet<IAssetManager>();
    // Emptying the member first means that a second OnClear finds nothing and releases no button
    // twice. The buttons go back through the asset manager, which created them.
    for (const auto& button : std::exchange(buttons, {})) {
        if (button && assets) assets->ReleaseInstance(button->GetSceneObject());
    }
}

void RegisterGameDialogs() {
    // Also covers the connection and gacha dialogs, which have no registration function here; a
    // new dialog type has to be added to such a list.
    RegisterTypes<ChoiceDialog, ConsentDialog, BaseErrorDialog, InternetConnectionErrorDialog,
                  InternetReachabilityManager, GachaContentDialog, GachaContentWidget, TestDialog,
                  AbVersionContentDialog>();
}

}  // namespace Tarnwick
