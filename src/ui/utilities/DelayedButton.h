// Keeps a control from taking touches for a moment each time it appears, so that a tap meant for what was there
// before does not land on it.
#pragma once

#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Pointer.h"
#include "runtime/Task.h"

namespace Quorvel {

/// A control catches touches through its own handlers as well as through its graphic, so while the delay runs the
/// behaviour also turns away every touch of its object; the touch then reaches what lies below, as it would past a
/// graphic that takes none.
class DelayedButton final : public Behaviour, public IHitFilter {
public:
    static void Describe(TypeBuilder<DelayedButton> type);

    /// Switches the graphic's touches off for that many seconds of game time. One that takes none already is left
    /// alone, and so is one destroyed meanwhile. Nothing cancels it.
    static Task<> MakeNonRaycastable(Ref<Graphic> graphic, float seconds);

    bool AcceptsHit(Vector2 screenPoint) const override;

    /// Seconds.
    float delayTimeInSeconds = 0.5f;

protected:
    void OnEnabled() override;

private:
    /// Game time; showing it again within the delay does not extend it.
    float delayedUntil = 0;
};

}  // namespace Quorvel
