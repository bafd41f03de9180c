/*
 * Feeds codes into the tutorial's logic by two routes. One is an endless coroutine that Initialize
 * starts and that gathers typed characters into a buffer; the other is a set of buttons built once
 * from a template, each holding its own code in its click handler. Both end in an InputCodeChange
 * triggered on the logic module, which is looked up only when a code is raised, so a code is
 * dropped if none is registered. The trigger is not awaited, so neither route waits for the blocks
 * that it starts.
 */
#include "ui/tutorial/CodeInput.h"

#include <cctype>

#include "framework/logging/Log.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"

namespace Quorvel::Ftue {

namespace {

bool AnyKeyPressed() {
    // Goes through the enum by number, which relies on the keys being numbered from 0 with Count
    // after the last.
    for (int key = 0; key < static_cast<int>(InputKey::Count); ++key) {
        if (Input::WasKeyPressed(static_cast<InputKey>(key))) return true;
    }
    return false;
}

/// The first character of a UTF-8 text, whole.
std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text.front());
    // The lead byte tells how many bytes the character takes: 0x41 gives 1, 0xC3 gives 2, 0xE2
    // gives 3. The cap below keeps a text that was cut short within its bounds.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, std::min(length, text.size()));
}

}  // namespace

// The keyboard.

bool TextCheatInputModule::ActivationPressed() const {
    // With an empty or longer name no key ever activates, and the listener simply keeps waiting.
    if (activationCharacter.size() != 1) return false;
    const char name = static_cast<char>(std::tolower(static_cast<unsigned char>(activationCharacter.front())));
    // Offsets from A, so "c" or "C" becomes A + 2; this needs the letter keys to be consecutive in
    // the enum, as the next case needs the digits to be.
    if (name >= 'a' && name <= 'z')
        return Input::WasKeyPressed(static_cast<InputKey>(static_cast<int>(InputKey::A) + name - 'a'));
    if (name >= '0' && name <= '9')
        return Input::WasKeyPressed(static_cast<InputKey>(static_cast<int>(InputKey::Digit0) + name - '0'));
    return name == '`' && Input::WasKeyPressed(InputKey::Backquote);
}

void TextCheatInputModule::Describe(TypeBuilder<TextCheatInputModule> type) {
    type.Base<Behaviour>().Fields(FIELD(activationCharacter));
}

Task<> TextCheatInputModule::Initialize(Ref<IFtueInternalContext> context) {
    Context = context;
    // Not awaited, because the loop never returns and the manager's wait for all modules would
    // never end.
    ProcessInput().Forget();
    return CompletedTask();
}

Task<> TextCheatInputModule::ProcessInput() {
    // Keeps the module alive across the waits, whose conditions read its members.
    const Ref<TextCheatInputModule> self(this);
    // One cycle a turn: each wait looks first at the next frame, so the press that ends a code opens no new one.
    while (true) {
        co_await WaitUntil([this] { return ActivationPressed(); });
        std::string buffer;
        Log::Debug("[FTUE] TextInputModule starts listening to input");
        while (true) {
            co_await WaitUntil(AnyKeyPressed);
            // Tested before the typed text is read, so the activation key's own character never
            // gets into the code.
            if (ActivationPressed()) break;
            // A key that types nothing, as an arrow, adds nothing.
            const std::string character = FirstCharacter(Input::TypedText());
            if (character.empty()) continue;
            buffer += character;
            Log::Debug("[FTUE] TextInputModule added character: " + character);
        }
        if (buffer.empty()) {
            Log::Debug("[FTUE] TextInputModule stops listening to input - result is: EMPTY");
        } else {
            Log::Debug("[FTUE] TextInputModule stops listening to input - result is: " + buffer);
            Raise(buffer);
        }
    }
}

void TextCheatInputModule::Raise(std::string code) const {
    if (const auto logic = Context->GetModule<ILogicModule>())
        logic->Trigger(Make<InputCodeChange>(std::move(code))).Forget();
}

// The buttons.

void GuiCheatInputModule::Cheat::Describe(TypeBuilder<Cheat> type) {
    type.Fields(FIELD(Name), FIELD(Code));
}

void GuiCheatInputModule::Describe(TypeBuilder<GuiCheatInputModule> type) {
    type.Base<Behaviour>().Fields(FIELD(cheats), FIELD(buttonTemplate));
}

Task<> GuiCheatInputModule::Initialize(Ref<IFtueInternalContext> context) {
    Context = context;
    Build();
    return CompletedTask();
}

void GuiCheatInputModule::Build() {
    // A second call builds nothing more once the switch exists.
    if (!buttonTemplate || switchButton) return;
    const auto make = [this](const std::string& label) {
        const auto object = Instantiate(buttonTemplate, GetTransform());
        const auto button = object->GetComponent<UIButton>();
        if (button) button->SetLabel(label);
        return button;
    };
    // The label matches the initial value of visible.
    switchButton = make("False");
    if (switchButton) switchButton->Clicked.Add(this, [this] { Toggle(); });
    for (const Cheat& cheat : cheats) {
        const auto button = make(cheat.Name);
        if (!button) continue;
        // The handler captures its own copy of the code, so it does not depend on the cheats list
        // later. The name stays empty, since Press reads only the code.
        button->Clicked.Add(this, [this, code = cheat.Code] { Press({{}, code}); });
        button->GetSceneObject()->SetActive(false);
        codeButtons.push_back(button->GetSceneObject());
    }
}

void GuiCheatInputModule::Toggle() {
    visible = !visible;
    if (switchButton) switchButton->SetLabel(visible ? "True" : "False");
    for (const auto& object : codeButtons) object->SetActive(visible);
}

void GuiCheatInputModule::Press(const Cheat& cheat) const {
    if (const auto logic = Context ? Context->GetModule<ILogicModule>() : nullptr)
        logic->Trigger(Make<InputCodeChange>(cheat.Code)).Forget();
}

void GuiCheatInputModule::OnDisabled() {
    // A disabled module draws nothing.
    if (switchButton) switchButton->GetSceneObject()->SetActive(false);
    for (const auto& object : codeButtons) object->SetActive(false);
}

}  // namespace Quorvel::Ftue
