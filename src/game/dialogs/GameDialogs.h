// The game's small modal dialogs that several flows share: the two-button choice, the advertising consent and the
// error that ends the start-up. A caller fills the record with texts it has already localised and shows it through
// the dialog manager; the view named by the record's key copies it into its controls.
#pragma once

#include "ui/elements/Dialogs.h"

namespace Tarnwick {

using namespace Quorvel;

/// Writes through the localisation layer, and skips a missing label.
void SetLocalizedIfPresent(const Ref<Label>& label, const std::string& text);

/// A question with a confirm and a cancel button. A missing label text keeps the one of the view.
struct ChoiceDialogData final : ADialogData {
    ChoiceDialogData();

    std::optional<std::string> CancelLabelText;
};

class ChoiceDialog final : public ADialog<ChoiceDialogData> {
public:
    static void Describe(TypeBuilder<ChoiceDialog> type);

private:
    Task<> OnShow(Ref<ChoiceDialogData> data) override;
    void OnClear() override;

    Ref<Label> okButtonText;
    Ref<Label> cancelButtonText;
    Ref<UIButton> okButton;
    /// What the view showed before its first showing.
    std::optional<std::string> viewOkText;
    std::optional<std::string> viewCancelText;
};

/// Its confirm action is the terms button's; its cancel action ends the consent step.
struct ConsentDialogData final : ADialogData {
    ConsentDialogData();
};

class ConsentDialog final : public ADialog<ConsentDialogData> {
public:
    static void Describe(TypeBuilder<ConsentDialog> type);

private:
    Task<> OnShow(Ref<ConsentDialogData> data) override;
    void OnClear() override;

    Ref<UIButton> termsButton;
};

/// The dialog of a failure that the game cannot get past. Its one button runs the confirm action, if there is one.
struct BaseErrorDialogData final : ADialogData {
    BaseErrorDialogData();

    std::string Message;
};

class BaseErrorDialog final : public ADialog<BaseErrorDialogData> {
public:
    static void Describe(TypeBuilder<BaseErrorDialog> type);

private:
    Task<> OnShow(Ref<BaseErrorDialogData> data) override;
    void OnClear() override;

    Ref<Label> message;
    /// May be none: then only the dialog's own cancel button is offered.
    Ref<UIButton> okButton;
};

/// A dialog with one button that runs the confirm action; nothing in the game shows it.
struct TestDialogData final : ADialogData {
    TestDialogData();
};

class TestDialog final : public ADialog<TestDialogData> {
public:
    static void Describe(TypeBuilder<TestDialog> type);

private:
    Task<> OnShow(Ref<TestDialogData> data) override;
    void OnClear() override;

    Ref<UIButton> okButton;
};

void RegisterGameDialogs();

}  // namespace Tarnwick
