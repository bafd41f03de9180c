/*
 * Asks for the access code and reports the result through one stored callback. Show stores the
 * callback, then answers at once if an earlier entry was accepted, or else activates the view and
 * attaches the button handlers; the confirming button passes the typed text to CheckPassword. Hide
 * drops the callback, empties the field and detaches the handlers. The two belong in pairs, since
 * Show adds its handlers without removing earlier ones.
 */
#include "debug/menu/DebugMenuPassView.h"

#include "debug/menu/DebugMenuController.h"
#include "debug/menu/DebugSection.h"
#include "framework/core/InstanceProvider.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Controls.h"

namespace Quorvel {

void BaseDebugMenuPasswordView::Describe(TypeBuilder<BaseDebugMenuPasswordView> type) {
    type.Base<BaseBehaviour>();
}

bool BaseDebugMenuPasswordView::CheckPassword(const std::string& entry) {
    const bool valid = IsDebugMenuCode(entry);
    if (valid) isVerified = true;
    // The callback may lead to Hide, which clears onValidPass, so a copy is called and stays alive
    // until it returns. It hears of refused entries too, and isVerified is set before it runs.
    if (const auto callback = onValidPass) callback(valid);
    return valid;
}

void BaseDebugMenuPasswordView::CloseMenu() {
    InstanceProvider::Get<IDebugMenuController>()->Hide();
}

void DebugMenuPasswordView::Describe(TypeBuilder<DebugMenuPasswordView> type) {
    type.Base<BaseDebugMenuPasswordView>().Fields(FIELD(buttonConfirm), FIELD(buttonCancel), FIELD(buttonClose),
                                                  FIELD(inputField));
}

void DebugMenuPasswordView::Show(std::function<void(bool)> callback) {
    onValidPass = std::move(callback);
    // On this path the view is not activated and no handler is attached; the answer arrives before
    // Show returns.
    if (isVerified) {
        if (const auto answer = onValidPass) answer(true);
        return;
    }
    Activate();
    if (buttonConfirm) {
        // The field is read at the moment of the press. Without a field, an empty text goes
        // through the same check.
        buttonConfirm->Clicked.Add(this, [this] { CheckPassword(inputField ? inputField->GetText() : std::string()); });
    }
    if (buttonCancel) buttonCancel->Clicked.Add(this, [] { CloseMenu(); });
    if (buttonClose) buttonClose->Clicked.Add(this, [] { CloseMenu(); });
    if (inputField) inputField->BeginEditing();
}

void DebugMenuPasswordView::Hide() {
    onValidPass = nullptr;
    Deactivate();
    if (inputField) inputField->SetText("");
    for (const auto& button : {buttonConfirm, buttonCancel, buttonClose}) {
        // The handlers were added with this view as their owner and are removed by that owner, so
        // a new handler must be added the same way.
        if (button) button->Clicked.RemoveAll(this);
    }
}

void DebugMenuPinView::Describe(TypeBuilder<DebugMenuPinView> type) {
    type.Base<BaseDebugMenuPasswordView>().Fields(FIELD(closeBtn), FIELD(enterBtn), FIELD(deleteBtn), FIELD(num0Btn),
                                                  FIELD(num1Btn), FIELD(num2Btn), FIELD(num3Btn), FIELD(num4Btn),
                                                  FIELD(num5Btn), FIELD(num6Btn), FIELD(num7Btn), FIELD(num8Btn),
                                                  FIELD(num9Btn), FIELD(inputField));
}

std::array<Ref<Button>*, 13> DebugMenuPinView::AllButtons() {
    // Three control keys and ten digits make 13. A further button has to be listed here and the
    // size raised, or DestroyButtonActions would leave its handler attached.
    return {&closeBtn, &enterBtn, &deleteBtn, &num0Btn, &num1Btn, &num2Btn, &num3Btn,
            &num4Btn,  &num5Btn,  &num6Btn,   &num7Btn, &num8Btn, &num9Btn};
}

void DebugMenuPinView::Show(std::function<void(bool)> callback) {
    onValidPass = std::move(callback);
    if (isVerified) {
        if (const auto answer = onValidPass) answer(true);
        return;
    }
    Activate();
    CreateButtonActions();
}

void DebugMenuPinView::CreateButtonActions() {
    // The index is the digit, so the order matters: the button at index 7 turns "12" into "127". A
    // missing button is skipped without shifting the others.
    const std::array digits{num0Btn, num1Btn, num2Btn, num3Btn, num4Btn, num5Btn, num6Btn, num7Btn, num8Btn, num9Btn};
    for (size_t digit = 0; digit < digits.size(); ++digit) {
        if (!digits[digit]) continue;
        digits[digit]->Clicked.Add(this, [this, digit] {
            if (inputField) inputField->SetText(inputField->Text() + std::to_string(digit));
        });
    }
    if (enterBtn)
        enterBtn->Clicked.Add(this, [this] { CheckPassword(inputField ? inputField->Text() : std::string()); });
    if (deleteBtn) {
        deleteBtn->Clicked.Add(this, [this] {
            if (!inputField) return;
            std::string text = inputField->Text();
            // Calling pop_back on an empty string is undefined, so this test has to come first.
            // Otherwise "127" becomes "12".
            if (text.empty()) return;
            text.pop_back();
            inputField->SetText(std::move(text));
        });
    }
    if (closeBtn) closeBtn->Clicked.Add(this, [] { CloseMenu(); });
}

void DebugMenuPinView::DestroyButtonActions() {
    for (Ref<Button>* button : AllButtons()) {
        if (*button) (*button)->Clicked.RemoveAll(this);
    }
}

void DebugMenuPinView::Hide() {
    Deactivate();
    if (inputField) inputField->SetText("");
    DestroyButtonActions();
    onValidPass = nullptr;
}

}  // namespace Quorvel
