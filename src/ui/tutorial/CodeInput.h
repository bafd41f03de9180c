// Two optional modules through which a developer feeds short codes into the tutorial logic, so that blocks whose
// trigger takes a code can be run on demand: one listens to the keyboard between two presses of an activation key, the
// other shows a switch and one button for each configured code.
#pragma once

#include "platform/input/Input.h"
#include "ui/elements/UIButton.h"
#include "ui/tutorial/Logic.h"

namespace Quorvel::Ftue {

class InputCodeChange final : public AChange {
public:
    explicit InputCodeChange(std::string code) : Code(std::move(code)) {}

    const std::string Code;
};

class ITextCheatInputModule : public virtual Object {};

/// Collects what is typed after the activation key until it is pressed again, and raises it as a code.
class TextCheatInputModule final : public Behaviour, public ITextCheatInputModule, public IFtueModule {
public:
    static void Describe(TypeBuilder<TextCheatInputModule> type);

    /// Starts listening; it listens for as long as the game runs.
    Task<> Initialize(Ref<IFtueInternalContext> context) override;
    Task<> PostInitialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }

private:
    Task<> ProcessInput();
    void Raise(std::string code) const;
    bool ActivationPressed() const;

    /// The key's name, one character: a letter, a digit or "`".
    std::string activationCharacter = "`";
    Ref<IFtueInternalContext> Context;
};

class IGuiCheatInputModule : public virtual Object {
public:
    virtual bool IsEnabled() const = 0;
    virtual void SetIsEnabled(bool value) = 0;
};

/// A switch button and, while it is on, one button for each code. Registered only when enabled at start-up.
class GuiCheatInputModule final : public Behaviour, public IGuiCheatInputModule, public IFtueModule {
public:
    struct Cheat {
        static void Describe(TypeBuilder<Cheat> type);

        std::string Name;
        std::string Code;
    };

    static void Describe(TypeBuilder<GuiCheatInputModule> type);

    bool IsEnabled() const override { return Component::IsEnabled(); }
    void SetIsEnabled(bool value) override { SetEnabled(value); }

    Task<> Initialize(Ref<IFtueInternalContext> context) override;
    Task<> PostInitialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }

    /// The switch, and the code buttons under it.
    void Toggle();
    void Press(const Cheat& cheat) const;
    bool IsVisible() const { return visible; }

protected:
    void OnDisabled() override;

private:
    void Build();

    std::vector<Cheat> cheats;
    /// A button of the kit, copied for the switch and for each code.
    Ref<SceneObject> buttonTemplate;
    bool visible = false;
    Ref<UIButton> switchButton;
    std::vector<Ref<SceneObject>> codeButtons;
    Ref<IFtueInternalContext> Context;
};

}  // namespace Quorvel::Ftue
