// What the player is told when the server cannot be reached: the words for each state, and the dialogs that show them.
#pragma once

#include "communication/CommunicationState.h"
#include "ui/elements/Dialogs.h"

namespace Quorvel {

struct ConnectionStateMessage {
    std::string Message;
    bool IsButtonVisible = false;
};

namespace CommunicationHelperExtensions {
/// None for a state that is no trouble. A text that is missing or not wanted is given in English.
std::optional<ConnectionStateMessage> ConvertStateToMessage(const CommunicationState& state, bool useLocalizedTexts);
}  // namespace CommunicationHelperExtensions

struct AConnectionDialogData : ADialogData {
    ConnectionStateMessage StateMessage;
    std::function<void()> RestartButtonAction;

protected:
    explicit AConnectionDialogData(std::string assetKey);
};

struct ConnectionErrorDialogData final : AConnectionDialogData {
    ConnectionErrorDialogData() : AConnectionDialogData("ConnectionErrorDialog") {}
};

struct MaintenanceErrorDialogData final : AConnectionDialogData {
    MaintenanceErrorDialogData() : AConnectionDialogData("MaintenanceErrorDialog") {}
};

/// A message and one button. The two kinds differ only in their templates.
class ConnectionErrorDialog final : public ADialog<AConnectionDialogData> {
public:
    static void Describe(TypeBuilder<ConnectionErrorDialog> type);

    void UpdateData(Ref<AConnectionDialogData> data) override;

private:
    Task<> OnShow(Ref<AConnectionDialogData> data) override;

    Ref<Label> message;
    Ref<UIButton> button;
};
using MaintenanceErrorDialog = ConnectionErrorDialog;

/// The notice of a maintenance that is planned.
struct MaintenanceWarningDialogData final : ADialogData {
    MaintenanceWarningDialogData();

    std::string Message;
};

class MaintenanceWarningDialog final : public ADialog<MaintenanceWarningDialogData> {
public:
    static void Describe(TypeBuilder<MaintenanceWarningDialog> type);

    void UpdateData(Ref<MaintenanceWarningDialogData> data) override;

private:
    Task<> OnShow(Ref<MaintenanceWarningDialogData> data) override;

    Ref<Label> message;
};

}  // namespace Quorvel
