// An area laid over part of a screen that passes the touches it gets on to another control, until its first click.
#pragma once

#include <functional>

#include "platform/toolkit/Button.h"

namespace Quorvel {

class RedirectButtonArea final : public Selectable {
public:
    static void Describe(TypeBuilder<RedirectButtonArea> type);

    void LinkTo(Ref<Selectable> target) { RedirectToButton = std::move(target); }
    /// Looks the path up among active objects and takes its button. When nothing is there it logs where the path
    /// breaks, and keeps the target it had.
    void LinkTo(std::string_view path);
    /// Passes touches on again; the area itself stops taking input.
    void Reset();

    // Each goes to the target while no click has happened; the area's own look does not change.
    void OnPointerEnter(const PointerData& pointer) override;
    void OnPointerExit(const PointerData& pointer) override;
    void OnPointerDown(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;
    void OnPointerClick(const PointerData& pointer) override;

    Ref<Selectable> RedirectToButton;
    /// Runs once, before the click is passed on.
    std::function<void()> OnClickBeforeRedirect;

private:
    bool Passes() const;

    bool clickHappened = false;
};

}  // namespace Quorvel
