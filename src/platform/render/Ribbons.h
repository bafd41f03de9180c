// Bands that face the camera: a line through given points, and the trail behind a moving object.
#pragma once

#include <deque>

#include "platform/render/Renderer.h"

namespace Quorvel {

class RibbonRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<RibbonRenderer> type);

    /// In metres. A trail starts at its object.
    float StartWidth = 0.2f;
    float EndWidth = 0.2f;
    Color StartColor = Color::White;
    Color EndColor = Color::White;
    /// 0 covers what is behind it, 1 adds light.
    float Glow = 0.5f;
    /// Lies level instead of facing the camera, as the arc of a blade does.
    bool Level = false;

    void SetWidth(float width) { StartWidth = EndWidth = width; }

protected:
    struct Stop {
        Vector3 Point;
        /// 0 at the start, 1 at the end.
        float Along = 0;
    };

    void DrawThrough(WorldPicture& picture, const std::vector<Stop>& stops) const;
};

class LineRenderer final : public RibbonRenderer {
public:
    static void Describe(TypeBuilder<LineRenderer> type);

    void Draw(WorldPicture& picture) override;
    /// Adds points as needed.
    void SetPoint(size_t index, Vector3 point);

    std::vector<Vector3> Points{{}, Vector3::Forward};
    bool WorldSpace = false;
    /// How far, in metres, the line jumps about like lightning.
    float Jitter = 0;
};

class TrailRenderer final : public RibbonRenderer {
public:
    static void Describe(TypeBuilder<TrailRenderer> type);

    TrailRenderer();
    /// The frame loop calls it once everything has moved.
    static void RecordAll();

    void Draw(WorldPicture& picture) override;
    void Clear() { marks.clear(); }

    /// How long a point of the trail lasts.
    float Seconds = 0.25f;
    bool Emitting = true;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Mark {
        Vector3 Point;
        float Time = 0;
    };

    void Record();

    /// The newest comes first.
    std::deque<Mark> marks;
};

}  // namespace Quorvel
