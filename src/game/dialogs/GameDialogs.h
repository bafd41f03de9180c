// The game's small modal dialogs that several flows share: the two-button choice, the advertising consent and the
// error that ends the start-up. A caller fills the record with texts it has already localised and shows it through
// the dialog manager; the view named by the record's key copies it into its controls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/OrderedMap.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/IconButtons.h"

namespace Tarnwick {

using namespace Quorvel;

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

/// The data-variant picker: one button for each hashes table that the game ships and each variant that the remote
/// configuration names. Nothing in the game shows it; a developer's tool may.
struct AbVersionContentData final : ADialogData {
    AbVersionContentData();

    /// Takes the chosen variant; empty for the plain hashes table.
    std::function<void(std::string)> OnVariantSelected;
};

class AbVersionContentDialog final : public ADialog<AbVersionContentData> {
public:
    static void Describe(TypeBuilder<AbVersionContentDialog> type);

    /// The button template of each variant.
    static constexpr std::string_view VariantButtonKey = "AbVariantButton";

    /// Button labels with their variants, in the order shown: the hashes tables, then the remote variants. A remote
    /// variant that has a table's name takes that table's place.
    static OrderedMap<std::string, std::string> VariantsByLabel(const std::vector<std::string>& hashesTables,
                                                                const std::vector<std::string>& remoteVariants);

    const std::vector<Ref<UIIconStrokeButton>>& Buttons() const { return buttons; }

private:
    Task<> OnShow(Ref<AbVersionContentData> data) override;
    void OnClear() override;

    Ref<Transform> container;
    std::vector<Ref<UIIconStrokeButton>> buttons;
};

void RegisterGameDialogs();

}  // namespace Tarnwick
