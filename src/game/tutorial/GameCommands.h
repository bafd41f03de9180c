// The game's own tutorial commands: waits for a window to reach a step of its life, for a purchase, or for a window to
// close; scrolling a list to a section; a pointer on the first anchor of an id; and a tutorial step for analytics.
#pragma once

#include "ui/tutorial/BuiltInCommands.h"

namespace Tarnwick::Ftue {

using namespace Quorvel::Ftue;

/// The settings that most pointers of the scripts use: a short delay, a pop-in, the active anchor first, in front.
struct PointerFactory {
    static Ref<PointerSettings> Settings();
};

/// Brings the tagged section of the anchored scroll view into sight, at once.
class ScrollToSection final : public ACommand {
public:
    static void Describe(TypeBuilder<ScrollToSection> type);

    ScrollToSection() = default;
    ScrollToSection(std::string scrollRectId, std::string sectionName)
        : SectionName(std::move(sectionName)), ScrollRectId(std::move(scrollRectId)) {}

    std::string GetDetail() const override { return "Section: " + SectionName; }

    std::string SectionName;
    std::string ScrollRectId;

protected:
    Task<> OnRun() override;
};

/// What a window wait listens for.
enum class WindowStep { TransitionIn, TransitionInFinished, TransitionOut, FocusGainedFinished };

/// Ends at the next change of its kind for the view key; one raised before it listens does not count.
class AWindowWait : public ACommand {
public:
    std::string GetDetail() const override { return "Id: " + Id; }
    bool IsWaiting() const { return isWaiting; }
    void SetIsWaiting(bool value) { isWaiting = value; }

    /// A window's view key.
    std::string Id;

protected:
    AWindowWait() = default;
    explicit AWindowWait(std::string id) : Id(std::move(id)) {}

    template <class TChange>
    Task<> WaitFor();

private:
    bool isWaiting = false;
};

/// Ends at once when the window is open already.
class WaitForTransitionIn final : public AWindowWait {
public:
    static void Describe(TypeBuilder<WaitForTransitionIn> type);
    WaitForTransitionIn() = default;
    explicit WaitForTransitionIn(std::string id) : AWindowWait(std::move(id)) {}

protected:
    Task<> OnRun() override;
};

/// Ends at once when the window has finished appearing already.
class WaitForTransitionInFinished final : public AWindowWait {
public:
    static void Describe(TypeBuilder<WaitForTransitionInFinished> type);
    WaitForTransitionInFinished() = default;
    explicit WaitForTransitionInFinished(std::string id) : AWindowWait(std::move(id)) {}

protected:
    Task<> OnRun() override;
};

class WaitForTransitionOut final : public AWindowWait {
public:
    static void Describe(TypeBuilder<WaitForTransitionOut> type);
    WaitForTransitionOut() = default;
    explicit WaitForTransitionOut(std::string id) : AWindowWait(std::move(id)) {}

protected:
    Task<> OnRun() override;
};

class WaitForFocusGainedFinished final : public AWindowWait {
public:
    static void Describe(TypeBuilder<WaitForFocusGainedFinished> type);
    WaitForFocusGainedFinished() = default;
    explicit WaitForFocusGainedFinished(std::string id) : AWindowWait(std::move(id)) {}

protected:
    Task<> OnRun() override;
};

/// Waits for a purchase of the product; with continueOnFailure a failed one ends it too.
class WaitForPurchaseComplete final : public ACommand {
public:
    static void Describe(TypeBuilder<WaitForPurchaseComplete> type);

    WaitForPurchaseComplete() = default;
    WaitForPurchaseComplete(std::string productId, bool continueOnFailure)
        : continueOnFailure(continueOnFailure), ProductId(std::move(productId)) {}

    std::string GetDetail() const override { return "ProductId: " + ProductId; }
    bool IsWaiting() const { return isWaiting; }
    void SetIsWaiting(bool value) { isWaiting = value; }

private:
    bool continueOnFailure = false;

public:
    std::string ProductId;

protected:
    Task<> OnRun() override;

private:
    bool isWaiting = false;
};

/// Polls the window register until the window is no longer open.
class WaitUntilWindowIsNotActive final : public ACommand {
public:
    static void Describe(TypeBuilder<WaitUntilWindowIsNotActive> type);

    WaitUntilWindowIsNotActive() = default;
    explicit WaitUntilWindowIsNotActive(std::string id) : Id(std::move(id)) {}

    std::string GetDetail() const override { return "Id: " + Id; }

    std::string Id;

protected:
    Task<> OnRun() override;
};

/// One tutorial step for analytics, with the version of the scripts that took it.
class LogAnalyticsEvent final : public ACommand {
public:
    static void Describe(TypeBuilder<LogAnalyticsEvent> type);

    LogAnalyticsEvent() = default;
    LogAnalyticsEvent(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed)
        : StepId(stepId), StepName(std::move(stepName)), TutorialVersion(tutorialVersion), Completed(completed) {}

    std::string GetDetail() const override;

    int32_t StepId = 0;
    std::string StepName;
    int32_t TutorialVersion = 0;
    bool Completed = false;

protected:
    Task<> OnRun() override;
};

/// The pointer on the first registered anchor of the id, with the other buttons locked.
class ShowPointerOnActualGrave final : public ACommand {
public:
    static void Describe(TypeBuilder<ShowPointerOnActualGrave> type);

    ShowPointerOnActualGrave() = default;
    ShowPointerOnActualGrave(std::string pointerId, Ref<PointerSettings> settings)
        : PointerId(std::move(pointerId)), Settings(std::move(settings)) {}

    std::string GetDetail() const override { return "PointerId: " + PointerId; }

    std::string PointerId;
    Ref<PointerSettings> Settings;

protected:
    Task<> OnRun() override;
};

}  // namespace Tarnwick::Ftue
