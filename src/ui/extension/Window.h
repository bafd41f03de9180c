// The view and controller bases of the game's screens and windows. See docs/INTERFACE.md for a whole example.
#pragma once

#include "ui/elements/UIButton.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/IUINotificationsContainer.h"
#include "ui/extension/WindowControllerRegister.h"

namespace Quorvel {

/// Appears and disappears with the playables "show" and "hide" on its children ShowWindowAnimation and
/// HideWindowAnimation, or at once where it has none. Its controls swallow touches meanwhile.
class AWindowView : public GameView, public IUiElement {
public:
    Task<> Show() final;
    Task<> Hide() final;

    /// On its own object or above; may be none.
    Ref<IUINotificationsContainer> GetNearestUINotificationsContainer() const;
    /// Shown, and not yet hiding.
    bool IsVisible() const { return isVisible; }
    /// Held, its controls swallow touches; let go, they take them again if it is shown.
    void HoldTouches(bool held) { SetTouchesActive(!held && isVisible); }

protected:
    /// Needs a CanvasGroup on its own object.
    void SetTouchesActive(bool active);

    // A subclass that overrides these calls them.
    void OnEnabled() override;
    void OnDisabled() override { isVisible = false; }

private:
    bool isVisible = false;
    bool firstEnableFinished = false;
};

/// The part of AWindowViewController that needs no view type. It keeps WindowControllerRegister and the
/// IWindowObserver up to date.
class WindowControllerBase : public IViewController, public NavigatingController {
public:
    /// To be called once the view has appeared, and once it is refreshed after a gain of focus.
    void TransitionInFinished();
    void FocusGainedFinished();
    void OnAbandoned() override;
    void HoldTouches(bool held) override;

protected:
    // An override calls these.
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

    /// Between the transitions in and out.
    bool IsOpened() const { return isOpened; }

    /// Makes a tap on the button fire an event at the displayable.
    template <class TEvent = GoBackEvent>
    void FireOnTap(const Ref<UIButton>& button, TEvent event = {}) {
        button->AddEventTrigger(this, [this, event] { eventBuilder->FireEvent(event); });
    }
    /// Makes the view's CloseButton and BackButton, where it has them, fire GoBackEvent.
    void BindCloseButtons();

private:
    void Report(WindowChange change) const;
    void Close();
    /// The view key, asked of the controller once: a window reports it at each step of its opening and closing.
    const std::string& ViewKey() const;

    bool isOpened = false;
    mutable std::string viewKey;
};

template <class TView>
class AWindowViewController : public ViewController<TView, WindowControllerBase> {
public:
    /// None, without an error, unless the window is open.
    Ref<TView> EnsuredView() const { return this->IsOpened() && this->HasView() ? this->View() : nullptr; }
};

/// The usual course of a window, for an AWindowView whose template has the name of its class: bind the close button,
/// fill the view, show it and report; later hide it and clear it.
template <class TView>
class WindowController : public AWindowViewController<TView> {
public:
    std::string OnGetViewKey() const override { return NameOf<TView>(); }

protected:
    virtual Task<> Fill(Ref<TransitionInfo>) { return CompletedTask(); }
    /// The view is pooled, so undo here what the next Fill does not overwrite.
    virtual void Clear() {}

    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        co_await WindowControllerBase::OnTransitionIn(info);
        this->BindCloseButtons();
        co_await Fill(info);
        co_await this->View()->Show();
        this->TransitionInFinished();
    }

    Task<> OnTransitionOut(Ref<TransitionInfo> info) override {
        if (this->HasView()) {
            co_await this->View()->Hide();
            Clear();
        }
        co_await WindowControllerBase::OnTransitionOut(info);
    }
};

}  // namespace Quorvel
