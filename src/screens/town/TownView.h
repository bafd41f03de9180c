// The town inside the town screen: the strip of building widgets, the snapping scroll over it and the hiding of the
// widgets out of sight. It has two fixed zoom states: up close on a single building, where it does not scroll, and the
// whole town, which scrolls sideways.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class RectTransform;
class UI_ModifiedScrollRectOcclusion;
}  // namespace Quorvel

namespace Tarnwick {

class BuildingWidget;
class ScrollRectSnap;

class TownView final : public Behaviour {
public:
    static void Describe(TypeBuilder<TownView> type);

    /// At once; zoomed in, the town does not scroll.
    void SetZoomed(bool zoomedIn);
    /// From up close to the whole town, then the town scrolls.
    Task<> PlayZoomOutAnimation();
    /// Brings the building to the middle and reports it as selected; ends when the town has come to rest.
    Task<> CenterTo(Ref<BuildingWidget> widget);
    /// The widgets that the scroll may come to rest on.
    void SetupBuildings(const std::vector<Ref<BuildingWidget>>& widgets);
    /// When the screen comes in: the first time the widgets out of sight are found, later they are looked at again.
    void InitBuildingsOcclusion();

    const Ref<ScrollRectSnap>& GetScrollRect() const { return ScrollRect; }

    Ref<RectTransform> townContent;
    Ref<RectTransform> zoomedOutPosition;
    Ref<RectTransform> zoomedInPosition;
    float zoomedInScale = 1;
    float zoomedOutScale = 1;
    /// Seconds.
    float zoomAnimDuration = 0.6f;
    Ref<ScrollRectSnap> ScrollRect;
    Ref<UI_ModifiedScrollRectOcclusion> RewardsOcclusion;
};

}  // namespace Tarnwick
