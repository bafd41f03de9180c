// The ground that the battle's screen shows, as the camera side writes it down for the demons that keep their distance:
// in every window shape the game runs in, at both ends of the normal camera's zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/model/BattleServices.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "platform/render/Viewpoint.h"

namespace Tarnwick {
namespace {

/// The normal camera as the battle's rig frames the hero at the origin: 34 degrees of view, looking down at 56 degrees
/// from that far off.
Viewpoint NormalCamera(Vector2 window, float distance) {
    const Quaternion rotation = Quaternion::Euler(56, 0, 0);
    const Vector3 position = rotation * Vector3::Forward * -distance;
    return {.Pose = Affine::From(position, rotation, Vector3::One),
            .Pixels = window,
            .TanHalfAngle = std::tan(34 * Math::DegToRad / 2)};
}

struct WindowCase {
    const char* name;
    Vector2 window;
    float distance;
    /// Whether the ground 5 m to the hero's side shows.
    bool sideShows;
};

TEST(ScreenFootprint, HoldsTheGroundThatTheScreenShowsWithinItsMarginsInEveryWindowAndZoom) {
    const WindowCase cases[] = {
        {"upright, close", {540, 960}, 28, false}, {"upright, far", {540, 960}, 44, true},
        {"wide, close", {1280, 720}, 28, true},    {"wide, far", {1280, 720}, 44, true},
        {"tall, close", {540, 1170}, 28, false},   {"tall, far", {540, 1170}, 44, true},
    };
    for (const auto& [name, window, distance, sideShows] : cases) {
        const Viewpoint view = NormalCamera(window, distance);
        ScreenFootprint::Corners corners;
        ASSERT_TRUE(CameraDirector::GroundInView(view, 0, corners)) << name;
        ScreenFootprint footprint;
        footprint.Show(corners);
        EXPECT_TRUE(footprint.Contains({})) << name << ": the hero.";
        EXPECT_EQ(footprint.Contains({5, 0, 0}), sideShows) << name;
        EXPECT_EQ(footprint.Contains({-5, 0, 0}), sideShows) << name;

        // Every point of the ground round the hero is held exactly when the view sees it within the margins, but
        // for those that lie a hair from a margin.
        int mismatches = 0;
        for (float x = -30; x <= 30; x += 0.5f) {
            for (float z = -30; z <= 30; z += 0.5f) {
                const Vector3 seen = view.WorldToViewport({x, 0, z});
                const float edge = std::min({seen.x - 0.08f, 0.92f - seen.x, seen.y - 0.1f, 0.8f - seen.y});
                if (std::abs(edge) < 1e-3f) continue;
                mismatches += footprint.Contains({x, 0, z}) != (edge > 0 && seen.z > 0);
            }
        }
        EXPECT_EQ(mismatches, 0) << name;
    }
}

TEST(ScreenFootprint, AViewThatLooksAboveTheHorizonShowsNoGround) {
    Viewpoint view = NormalCamera({540, 960}, 28);
    view.Pose = Affine::From({0, 10, 0}, Quaternion::Euler(-10, 0, 0), Vector3::One);
    ScreenFootprint::Corners corners;
    EXPECT_FALSE(CameraDirector::GroundInView(view, 0, corners));
}

}  // namespace
}  // namespace Tarnwick
