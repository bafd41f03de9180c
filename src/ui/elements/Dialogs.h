// Small modal dialogs. They are pooled objects over everything else and no part of the navigation's history.
//
//     const auto dialog = co_await CommonLocator::Get<IDialogManager>()->Show<ChoiceDialog>(data);
#pragma once

#include "data/assets/IPoolManager.h"
#include "runtime/Guards.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {

/// What a dialog is filled from. A subclass sets `DialogAssetKey` in its constructor.
class ADialogData : public virtual Object {
public:
    std::string DialogAssetKey;
    /// The manager wraps it, so that it hides the dialog first.
    std::function<void()> OnCancelAction;
    /// Confirming does not hide the dialog; the action does, when it wants to.
    std::function<void()> OnConfirmAction;
    std::string HeaderText;
    std::string ConfirmButtonIconKey;
    std::optional<std::string> ConfirmLabelText;
    UIButtonState ConfirmButtonState = UIButtonState::Default;
    std::string ButtonKey;
    /// How the header is written. The label may be none.
    std::function<void(const Ref<Label>&, const std::string&)> TextSetter = SetPlainText;

private:
    static void SetPlainText(const Ref<Label>& label, const std::string& text);
};

/// The part of ADialog that needs no data type.
class ADialogBase : public Poolable {
public:
    static void Describe(TypeBuilder<ADialogBase> type);

    /// Every 100 ms of game time while it is the open dialog.
    virtual void OnTick() {}
    /// Takes no tap while it appears, for `AppearingSeconds` of frame time whatever the time scale, as a window takes
    /// none while it comes in: the second tap of the double tap that opened it confirms nothing. A tap meanwhile is
    /// swallowed, not handed to what lies under it. Needs a CanvasGroup on its own object, as the dialog template has.
    Task<> Show(Ref<ADialogData> dialogData);
    void Clear();

    /// About as long as a dialog's fade and pop take, and longer than a double tap's two taps lie apart.
    static constexpr float AppearingSeconds = 0.3f;

protected:
    virtual Task<> Fill(Ref<ADialogData> dialogData) = 0;
    /// Undoes what OnShow wired; also runs before each showing.
    virtual void OnClear() {}
    void OnDespawn() override;

    /// Either may be none.
    Ref<UIButton> cancel;
    Ref<Label> headerText;

private:
    static Task<> TakeTapsAfterAppearing(Weak<ADialogBase> dialog, uint32_t showing);

    /// Counts the showings, so that the end of an earlier one's wait leaves a later one's alone.
    uint32_t showings = 0;
};

/// Describe a subclass with `type.Base<ADialogBase>()`.
template <class TData>
class ADialog : public ADialogBase {
public:
    using DataType = TData;

    /// Refreshes the open dialog.
    virtual void UpdateData(Ref<TData>) {}

protected:
    virtual Task<> OnShow(Ref<TData> dialogData) = 0;

private:
    Task<> Fill(Ref<ADialogData> dialogData) final { return OnShow(Cast<TData>(dialogData)); }
};

class IDialogManager : public IManager {
public:
    /// None while another dialog is loading. An earlier dialog stays on the screen, but is no longer the open one.
    template <class TDialog = ADialogBase>
    Task<Ref<TDialog>> Show(Ref<ADialogData> dialogData) {
        co_return Cast<TDialog>(co_await Open(std::move(dialogData)));
    }
    /// Hides the open dialog, if there is one.
    virtual void Hide() = 0;
    virtual bool HasOpenThisDialog(const Ref<ADialogBase>& dialog) const = 0;

protected:
    virtual Task<Ref<ADialogBase>> Open(Ref<ADialogData> dialogData) = 0;
};

/// The root initialises it after the pool manager.
class DialogManager final : public Component, public IDialogManager {
public:
    static void Describe(TypeBuilder<DialogManager> type);

    Task<> Initialize() override;
    void Hide() override { HideDialog(openDialog); }
    bool HasOpenThisDialog(const Ref<ADialogBase>& dialog) const override { return openDialog && openDialog == dialog; }

protected:
    Task<Ref<ADialogBase>> Open(Ref<ADialogData> dialogData) override;

private:
    void HideDialog(Ref<ADialogBase> dialog);
    Task<> TickLoop();

    Ref<Transform> container;
    Ref<IPoolManager> poolManager;
    Ref<ADialogBase> openDialog;
    ReentryGuard loading;
};

}  // namespace Quorvel
