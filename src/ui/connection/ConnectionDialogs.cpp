/*
 * Chooses the words for a connection state and puts them into the dialogs. WordingOf tests the
 * state in a fixed order and the first match wins; ConvertStateToMessage then takes the localized
 * text in place of the English one if it is wanted and known. OnShow and later updates both go
 * through UpdateData, so an open dialog can take new data without being shown again.
 */
#include "ui/connection/ConnectionDialogs.h"

#include "framework/core/CommonLocator.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/TextsGetter.h"

namespace Quorvel {
namespace {

struct Wording {
    /// The text id.
    std::string Id;
    // Complete as it stands: a notice or a reason is already joined in, since Parameters go only
    // to the localized text.
    std::string Fallback;
    // False for the first connecting and for a slow response, which offer the player no button.
    bool HasButton = true;
    TextParameters Parameters;
};

Wording MaintenanceWording(const std::string& notice) {
    if (Text::IsBlank(notice)) {
        return {"ConnectionState/Message/Maintenance",
                "Server is currently undergoing maintenance. Please check back later."};
    }
    return {"ConnectionState/Message/MaintenanceMessageKey",
            "Server is currently undergoing maintenance:\n" + notice,
            true,
            {{"messageKey", notice}}};
}

Wording FailedToStartWording(const std::string& reason) {
    return {
        "ConnectionState/Message/FailedToStart", "The game could not start:\n" + reason, true, {{"reason", reason}}};
}

std::optional<Wording> WordingOf(const CommunicationState& state) {
    // Must come before the next branch, which returns for every connecting state. Attempt 2 with a
    // reason reads as a failed start, attempt 2 without one as a missing server, and attempt 0 as
    // plain connecting even if there is a reason.
    if (state.IsConnecting() && state.Attempt > 0 && !state.FailureReason.empty()) {
        return FailedToStartWording(state.FailureReason);
    }
    if (state.IsConnecting()) {
        if (state.Attempt <= 0)
            return Wording{"ConnectionState/Message/Connecting", "Trying to connect to server.", false};
        return Wording{"ConnectionState/Message/MissingServer", "Server/network is not available, try again later."};
    }
    // Connecting states have returned by now. An issue is tested before the closed reasons and
    // maintenance, so it wins over them.
    if (state.Issue == ConnectionIssue::Slow)
        return Wording{"ConnectionState/Message/SlowResponse", "Network connection is slow...", false};
    if (state.Issue == ConnectionIssue::SuperSlow) {
        return Wording{"ConnectionState/Message/SuperSlowResponse",
                       "Server response is taking way too long. You can try restart..."};
    }
    if (state.IsClosed(ClosedReason::ConnectingFailed) && !state.FailureReason.empty()) {
        return FailedToStartWording(state.FailureReason);
    }
    if (state.IsClosed(ClosedReason::ConnectingFailed)) {
        return Wording{"ConnectionState/Message/FailedToLogin", "Failed to login, try again later..."};
    }
    if (state.IsClosed(ClosedReason::LostConnection)) {
        return Wording{"ConnectionState/Message/LostConnection", "Lost connection to server, reconnecting..."};
    }
    // Counts only if nothing above matched. An absent message becomes an empty one and so gets the
    // general maintenance wording.
    if (state.MaintenanceInfo) return MaintenanceWording(state.MaintenanceInfo->Message.value_or(""));
    return std::nullopt;
}

}  // namespace

std::optional<ConnectionStateMessage> CommunicationHelperExtensions::ConvertStateToMessage(
    const CommunicationState& state, bool useLocalizedTexts) {
    const auto wording = WordingOf(state);
    if (!wording) return std::nullopt;

    const std::string& id = wording->Id;
    // The texts are asked for only if they are wanted; otherwise the null reference makes isKnown
    // false and the fallback is used.
    const Ref<ITextsGetter> texts = useLocalizedTexts ? CommonLocator::Get<ITextsGetter>() : nullptr;
    const bool isKnown = texts && texts->HasText(id);
    return ConnectionStateMessage{isKnown ? texts->GetText(id, wording->Parameters) : wording->Fallback,
                                  wording->HasButton};
}

AConnectionDialogData::AConnectionDialogData(std::string assetKey) {
    DialogAssetKey = std::move(assetKey);
    TextSetter = SetLocalizedIfPresent;
}

void ConnectionErrorDialog::Describe(TypeBuilder<ConnectionErrorDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(message), FIELD(button));
}

void ConnectionErrorDialog::UpdateData(Ref<AConnectionDialogData> data) {
    data->TextSetter(message, data->StateMessage.Message);
    // Both branches set the button's state, because an open dialog may be updated from a message
    // with a button to one without, or back.
    if (!data->StateMessage.IsButtonVisible) return button->SetState(UIButtonState::Disabled);
    button->AddEventTrigger(data->RestartButtonAction);
    button->SetState(UIButtonState::Default);
}

Task<> ConnectionErrorDialog::OnShow(Ref<AConnectionDialogData> data) {
    UpdateData(data);
    return CompletedTask();
}

// Built on ADialogData directly, so it sets the key and the setter itself and carries no restart
// action.
MaintenanceWarningDialogData::MaintenanceWarningDialogData() {
    DialogAssetKey = "MaintenanceWarningDialog";
    TextSetter = SetLocalizedIfPresent;
}

void MaintenanceWarningDialog::Describe(TypeBuilder<MaintenanceWarningDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(message));
}

void MaintenanceWarningDialog::UpdateData(Ref<MaintenanceWarningDialogData> data) {
    data->TextSetter(message, data->Message);
}

Task<> MaintenanceWarningDialog::OnShow(Ref<MaintenanceWarningDialogData> data) {
    UpdateData(data);
    return CompletedTask();
}

}  // namespace Quorvel
