// The dialogs of the account flows and of the review prompt: signing in with the platform or switching to the
// account that owns it, the request to restart after a switch, and the question whether to rate the game.
#pragma once

#include "game/dialogs/GameDialogs.h"

namespace Tarnwick {

/// Texts are written through the localisation layer. A missing label text keeps the one of the view.
struct GoogleDialogData final : ADialogData {
    GoogleDialogData();

    std::optional<std::string> InfoLabelText;
    std::optional<std::string> CancelLabelText;
};

class GoogleLoginDialog final : public ADialog<GoogleDialogData> {
public:
    static void Describe(TypeBuilder<GoogleLoginDialog> type);

private:
    Task<> OnShow(Ref<GoogleDialogData> data) override;
    void OnClear() override;

    Ref<Label> okButtonText;
    Ref<Label> cancelButtonText;
    Ref<Label> infoText;
    Ref<UIButton> okButton;
};

/// Its text is that of its view.
class RestartMessageDialog final : public ADialog<ADialogData> {
public:
    struct RestartMessageDialogData final : ADialogData {
        RestartMessageDialogData();
    };

    static void Describe(TypeBuilder<RestartMessageDialog> type);

private:
    Task<> OnShow(Ref<ADialogData>) override { return CompletedTask(); }
};

/// Its one button, the rate button, runs the confirm action; closing it runs the cancel action.
class ReviewAppDialog final : public ADialog<ADialogData> {
public:
    struct ReviewAppData final : ADialogData {
        ReviewAppData();
    };

    static void Describe(TypeBuilder<ReviewAppDialog> type);

private:
    Task<> OnShow(Ref<ADialogData> data) override;
    void OnClear() override;

    Ref<UIButton> rateButton;
};

void RegisterAccountDialogs();

}  // namespace Tarnwick
