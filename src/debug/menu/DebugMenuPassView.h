// What asks for the debug menu's access code: a text field, or a keypad. Both compare the entry with the developer's
// setting developer.debug_menu_code; with none configured they refuse every entry. A success holds for the rest of
// the run, so that the code is asked once.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/behaviour/BaseBehaviour.h"

namespace Quorvel {

class Button;
class DebugLabelView;
class InputField;

class IDebugMenuPassView : public virtual Object {
public:
    virtual void Show(std::function<void(bool)> onValidPass) = 0;
    virtual void Hide() = 0;
};

class BaseDebugMenuPasswordView : public BaseBehaviour, public virtual IDebugMenuPassView {
public:
    static void Describe(TypeBuilder<BaseDebugMenuPasswordView> type);

    bool IsVerified() const { return isVerified; }
    /// Whether the entry is the code; calls the stored callback with the answer.
    bool CheckPassword(const std::string& entry);

protected:
    /// Cancel and close hide the whole menu and answer nothing.
    static void CloseMenu();

    bool isVerified = false;
    std::function<void(bool)> onValidPass;
};

class DebugMenuPasswordView final : public BaseDebugMenuPasswordView {
public:
    static void Describe(TypeBuilder<DebugMenuPasswordView> type);

    void Show(std::function<void(bool)> callback) override;
    void Hide() override;

    Ref<Quorvel::Button> buttonConfirm;
    Ref<Quorvel::Button> buttonCancel;
    Ref<Quorvel::Button> buttonClose;
    Ref<Quorvel::InputField> inputField;
};

class DebugMenuPinView final : public BaseDebugMenuPasswordView {
public:
    static void Describe(TypeBuilder<DebugMenuPinView> type);

    void Show(std::function<void(bool)> callback) override;
    void Hide() override;

    Ref<Quorvel::Button> closeBtn;
    Ref<Quorvel::Button> enterBtn;
    Ref<Quorvel::Button> deleteBtn;
    Ref<Quorvel::Button> num0Btn, num1Btn, num2Btn, num3Btn, num4Btn, num5Btn, num6Btn, num7Btn, num8Btn, num9Btn;
    Ref<DebugLabelView> inputField;

private:
    void CreateButtonActions();
    void DestroyButtonActions();
    std::array<Ref<Quorvel::Button>*, 13> AllButtons();
};

}  // namespace Quorvel
