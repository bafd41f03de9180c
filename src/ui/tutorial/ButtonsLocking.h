// While the tutorial points at a button, that button alone reacts: the touch-blocking layer swallows every press, and a
// transparent copy laid over the button, on a container above the layer, passes presses on to the button's own click.
// The copy follows the button every frame, so moving screens keep working.
#pragma once

#include <array>
#include <optional>

#include "platform/toolkit/Button.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Pooler.h"
#include "ui/tutorial/FtueManager.h"

namespace Quorvel::Ftue {

class IUiLayerModule;

/// The copy over a locked button. While its link is not active, a press on it does nothing.
class LinkedButton final : public Button {
public:
    static void Describe(TypeBuilder<LinkedButton> type);

    const Ref<UIButton>& Link() const { return uiButton; }
    void SetLink(Ref<UIButton> button);

    bool IsLinkActive = true;

protected:
    void OnCreated() override;
    void OnTapped() override;

private:
    Ref<UIButton> uiButton;
};

class IButtonsLockingModule : public virtual Object {
public:
    /// While true the blocking layer stays up, with no button locked too. One flag with no owner: the last write wins.
    virtual bool IsBlockingForced() const = 0;
    virtual void SetIsBlockingForced(bool value) = 0;
    /// A screen's own hold on the blocking layer while it plays something that must not be interrupted, apart from
    /// the tutorial's forcing: the layer is up while either holds it, so a screen that lets go does not open the
    /// screen to presses under a tutorial step.
    virtual bool IsBlockingHeldByScreen() const = 0;
    virtual void SetIsBlockingHeldByScreen(bool held) = 0;
    /// Locking yields the new copy, with its link not yet active; releasing frees every copy of the button and yields
    /// none.
    virtual Task<Ref<LinkedButton>> SetButtonLockingOthers(Ref<UIButton> button, bool isBlocking) = 0;
    /// The fallback that frees every copy.
    virtual void UnblockAllButtons() = 0;
    /// The first active copy of the button, or none.
    virtual Ref<LinkedButton> GetLinkedButton(const Ref<UIButton>& button) const = 0;
};

class RedirectLayerButtonsLockingModule final : public Behaviour, public IButtonsLockingModule, public IFtueModule {
public:
    static void Describe(TypeBuilder<RedirectLayerButtonsLockingModule> type);

    bool IsBlockingForced() const override { return isBlockingForced; }
    void SetIsBlockingForced(bool value) override { isBlockingForced = value; }
    bool IsBlockingHeldByScreen() const override { return isBlockingHeldByScreen; }
    void SetIsBlockingHeldByScreen(bool held) override { isBlockingHeldByScreen = held; }
    Task<Ref<LinkedButton>> SetButtonLockingOthers(Ref<UIButton> button, bool isBlocking) override;
    void UnblockAllButtons() override;
    Ref<LinkedButton> GetLinkedButton(const Ref<UIButton>& button) const override;

    Task<> Initialize(Ref<IFtueInternalContext> context) override;
    Task<> PostInitialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }

    /// Shows the live copies at half alpha and tints the blocking layer, to see what the tutorial lets through.
    bool IsBlockingMaskVisible() const { return isBlockingMaskVisible; }
    void SetIsBlockingMaskVisible(bool visible);

    const std::vector<Ref<LinkedButton>>& ActiveLinkedButtons() const { return activeLinkedButtons; }

protected:
    /// After layouts and tweens have moved the buttons.
    void OnLateUpdate() override;

private:
    void Sync(LinkedButton& copy);
    void Unlink(const Ref<LinkedButton>& copy);

    bool isBlockingForced = false;
    bool isBlockingHeldByScreen = false;
    Ref<LinkedButton> linkedButtonPrefab;
    std::vector<Ref<LinkedButton>> activeLinkedButtons;
    std::optional<Pooler<LinkedButton>> linkedButtonsPooler;
    std::array<Vector3, 4> cornersCache{};
    Ref<IFtueInternalContext> Context;
    bool isBlockingMaskVisible = false;
    Ref<IUiLayerModule> UiLayerModule;
    bool Initialized = false;
};

}  // namespace Quorvel::Ftue
