// A camera films the world from its object, to the screen or into a texture; Lighting says how the world is lit.
#pragma once

#include "platform/render/RenderTexture.h"
#include "platform/render/Viewpoint.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

class WorldPicture;

class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera> type);

    /// The camera that the screen shows: of the live ones without a target, the one of highest Order, and of those the
    /// last enabled. None when there is no such camera.
    static Ref<Camera> Main();
    /// Has every live camera with a target film into it; the frame loop calls it at the end of each step.
    static void FilmTargets();

    /// Screen points are pixels from the lower left, viewport points 0..1. In both, z is the distance ahead.
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 WorldToViewportPoint(Vector3 point) const { return GetViewpoint().WorldToViewport(point); }
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Ray ScreenPointToRay(Vector2 point) const;
    /// True from edge to edge and from Near to Far, all included.
    bool IsPointVisible(Vector3 point) const;

    Viewpoint GetViewpoint() const;
    void Film(WorldPicture& picture, Vector2 pixels) const;

    Ref<RenderTexture> GetTarget() const { return target; }
    void SetTarget(const Ref<RenderTexture>& texture) { target = texture; }

    /// Vertical, in degrees.
    float FieldOfView = 30;
    /// Half the height in metres of a view without perspective; 0 for perspective.
    float OrthographicSize = 0;
    float Near = 0.5f;
    float Far = 200;
    /// Color::Clear leaves a target transparent.
    Color Background = Color::FromHex(0x161226);
    LayerMask Layers = LayerMask::All();
    int Order = 0;
    /// How much the screen darkens towards its corners, 0..1.
    float Vignette = 0.35f;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// What the last viewpoint was worked out from, with what came of it: the interface asks for it for every bar and
    /// number that follows a unit, many times a frame, while the camera stands still between the asks.
    struct Worked {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 0;
        Affine pose;
        float tanHalfAngle = 0;
        bool valid = false;
    };

    Ref<RenderTexture> target;
    mutable Worked worked;
};

/// The light of the whole world while it is the last one enabled. Without any, the default daylight holds.
class Lighting final : public Component, public Daylight {
public:
    static void Describe(TypeBuilder<Lighting> type);

    static Daylight Current();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Quorvel
