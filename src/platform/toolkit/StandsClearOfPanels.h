// A notice, such as a toast, that stands clear of the window under it: where its own place would cover that window's
// panel, it moves up or down as little as it can to stand beside the panel, on the screen and over none of the
// window's controls; where no such place is left it stands over the panel, still clear of the controls; where it cannot
// be that either, it keeps its place.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

/// Marks the panel of a window: the rectangle of a window's frame, with whatever of its direct children sticks out of
/// it, as a banner over its top edge.
class NoticesStandClear final : public Component {
public:
    static void Describe(TypeBuilder<NoticesStandClear> type);
};

/// On the notice's own rectangle, which stands free: the one that it moves, from the place its template gives it.
class StandsClearOfPanels final : public Behaviour {
public:
    static void Describe(TypeBuilder<StandsClearOfPanels> type);

    /// In canvas units: between the notice and the panel, and between the notice and the screen's edge.
    static constexpr float Gap = 24;

    /// How far up the notice at `notice` moves, all in pixels, as said above, for the window's `panel` and `controls`
    /// within `screen`.
    static float ShiftClearOf(Rect notice, Rect panel, const std::vector<Rect>& controls, Rect screen, float gap);

private:
    void OnEnabled() override;
    void OnLateUpdate() override;

    /// Where the notice stands without moving.
    std::optional<Vector2> home;
};

}  // namespace Quorvel
