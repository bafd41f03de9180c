// On a window's root: the interface is scaled to fit the reference's upright shape, so on a screen wider than that it
// is scaled to the screen's height, and a page laid out for the upright phone shows as much smaller there, its text
// below what reads. This lays the window out as on a smaller screen, so that its page grows into the room that the
// screen has beside it, by no more than the screen is wider than the reference. In an upright window nothing changes.
#pragma once

#include <optional>

#include "platform/math/Geometry.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

class RectTransform;

class GrowsOnWideScreens final : public Behaviour {
public:
    static void Describe(TypeBuilder<GrowsOnWideScreens> type);

    /// In canvas units: kept free between the grown page and the screen's edges.
    static constexpr float Margin = 40;

    /// The scale for a page that spans `page` about the screen's centre, all in canvas units, on a screen of `screen`
    /// where the reference is `referenceWidth` wide: at least 1.
    static float ScaleFor(Vector2 screen, float referenceWidth, Rect page);
    /// Fits every page shown to the screen as it is now; the canvases call it as they fit themselves to the display.
    static void FitAll();

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;
    void Fit();
    /// The page and whatever of its direct children sticks out of it, as a banner, about the root's centre and without
    /// the page's own scale, which its opening animates.
    Rect PageExtent(const RectTransform& root) const;

    Ref<RectTransform> page;
    float referenceWidth = 0;
    /// The root's own, before it grew.
    std::optional<Vector2> authoredSizeDelta;
};

}  // namespace Quorvel
