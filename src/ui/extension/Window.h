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
    /// Why a window's controls swallow touches beside its own showing and hiding. Each is held and let go on its own.
    enum class TouchHold : uint8_t {
        /// The window has asked to close.
        Leaving = 1,
        /// A choice that a tap took plays out before the window closes or offers the next.
        Choosing = 2,
        /// The window has asked for another over it, which has yet to come.
        Covering = 4,
    };
    /// Held for any reason, its controls swallow touches; let go for every one, they take them again if it is shown.
    void HoldTouches(TouchHold reason, bool held);
    bool HoldsTouches() const { return holds != 0; }

    /// Holds its touches for a choice until the hold is let go. The choices are counted, as a window may take the next
    /// before the last has played out; one let go once the pooled view serves another opening leaves that one alone.
    class [[nodiscard]] ChoiceHold {
    public:
        ChoiceHold() = default;
        explicit ChoiceHold(AWindowView* view);
        ChoiceHold(ChoiceHold&& other) noexcept : view(std::move(other.view)), enabling(other.enabling) {}
        ChoiceHold& operator=(ChoiceHold&& other) noexcept;
        ~ChoiceHold() { Release(); }
        void Release();

    private:
        Weak<AWindowView> view;
        uint32_t enabling = 0;
    };

protected:
    /// Needs a CanvasGroup on its own object. Touches stay swallowed while a hold lasts.
    void SetTouchesActive(bool active);

    // A subclass that overrides these calls them.
    void OnEnabled() override;
    void OnDisabled() override { isVisible = false; }

private:
    bool isVisible = false;
    bool firstEnableFinished = false;
    uint8_t holds = 0;
    int32_t choices = 0;
    /// Counts the times that it has been enabled, each time for an opening with holds of its own.
    uint32_t enablings = 0;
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
    void HoldTouchesUntilCovered(bool held) override;

    /// A choice that a tap took, and that plays out before it closes the window or the window offers the next, as a
    /// card that moves before its choice is told: none of the window's controls takes a tap until it is let go, the
    /// second finger of a player who taps two things at once among them. A choice that closes the window hands the hold
    /// on to the closing, which keeps every tap out for good.
    AWindowView::ChoiceHold HoldForChoice();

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
