/*
 * Builds bands from a row of stops, each a world point with its share of the way along, and
 * records them as rungs in the picture. Lines make their stops from given points, with optional
 * jagged ones between. Trails make theirs from timed marks, which must be recorded each frame
 * after movement and expire by age. Both end in the same drawing routine, which skips bands out of
 * view.
 */
#include "platform/render/Ribbons.h"

#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Random.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr float JoltLength = 0.6f;
constexpr float JoltsPerSecond = 20;

auto& liveTrails = *new std::vector<TrailRenderer*>;

}  // namespace

void RibbonRenderer::Describe(TypeBuilder<RibbonRenderer> type) {
    type.Base<Renderer>().Fields(FIELD(StartWidth), FIELD(EndWidth), FIELD(StartColor), FIELD(EndColor), FIELD(Glow),
                                 FIELD(Level));
}

void RibbonRenderer::DrawThrough(WorldPicture& picture, const std::vector<Stop>& stops) const {
    if (stops.size() < 2) return;
    const Vector3 start = stops.front().Point;
    float reach = 0;
    // The sphere round the first stop that holds all the others, widened by the band's width, is
    // tested against the view.
    for (const Stop& stop : stops) reach = std::max(reach, Vector3::Distance(start, stop.Point));
    if (!picture.View.Sees(start, reach + std::max(StartWidth, EndWidth))) return;

    const Color tint = GetLook().Tint;
    // A rung is at right angles to both the heading and this direction, so the band shows its
    // breadth to the camera, or lies flat when Level is set.
    const Vector3 facing = Level ? Vector3::Up : picture.View.Pose.AxisZ;
    for (size_t i = 0; i < stops.size(); ++i) {
        // The heading runs from the stop before to the stop after, which smooths corners. Of three
        // stops, the middle one uses the third minus the first; the end ones use their only
        // neighbour.
        const Vector3 heading = stops[std::min(i + 1, stops.size() - 1)].Point - stops[i > 0 ? i - 1 : 0].Point;
        const float width = Math::Lerp(StartWidth, EndWidth, stops[i].Along);
        picture.AddRibbonRung(stops[i].Point, Vector3::Cross(heading, facing).Normalized() * (width / 2),
                              Color::Lerp(StartColor, EndColor, stops[i].Along) * tint, Glow, i > 0);
    }
}

void LineRenderer::Describe(TypeBuilder<LineRenderer> type) {
    type.Base<RibbonRenderer>().Fields(FIELD(Points), FIELD(WorldSpace), FIELD(Jitter));
}

void LineRenderer::SetPoint(size_t index, Vector3 point) {
    // Skipped places get the same point: with two points, setting index 4 also fills 2 and 3.
    if (index >= Points.size()) Points.resize(index + 1, point);
    Points[index] = point;
}

void LineRenderer::Draw(WorldPicture& picture) {
    // A stream of its own, so that drawing a frame or not leaves the shared ones as they were.
    RandomStream random;
    // The seed changes 20 times a second, so a jagged shape holds still between ticks: 1.02 s and
    // 1.04 s both give tick 20. The instance id keeps lines from jumping alike.
    random.Seed(static_cast<uint64_t>(GetInstanceId()) << 24 ^ Math::FloorToInt(FrameTime::Now() * JoltsPerSecond));

    std::vector<Stop> stops;
    for (size_t i = 0; i < Points.size(); ++i) {
        // Subtracting 0.999 rather than 1 avoids 0 / 0 for a single point; with two points the
        // last one gets about 0.999.
        const Stop next{WorldSpace ? Points[i] : GetTransform()->TransformPoint(Points[i]),
                        i / (Points.size() - 0.999f)};
        // A copy, since adding stops below may move the vector's storage.
        const Stop last = i > 0 ? stops.back() : next;
        // A stretch of 3 m gives 5 jolts, hence 4 extra stops at shares 0.2 to 0.8. The given
        // points themselves are not displaced. The loop caps the count at 64, however long the
        // stretch.
        const int jolts = Jitter > 0 ? Math::CeilToInt(Vector3::Distance(last.Point, next.Point) / JoltLength) : 0;
        for (int jolt = 1, count = std::min(jolts, 64); jolt < count; ++jolt) {
            const float share = static_cast<float>(jolt) / count;
            stops.push_back({Vector3::Lerp(last.Point, next.Point, share) + random.InsideUnitSphere() * Jitter,
                             Math::Lerp(last.Along, next.Along, share)});
        }
        stops.push_back(next);
    }
    DrawThrough(picture, stops);
}

void TrailRenderer::Describe(TypeBuilder<TrailRenderer> type) {
    type.Base<RibbonRenderer>().Fields(FIELD(Seconds), FIELD(Emitting));
}

TrailRenderer::TrailRenderer() {
    // By default a trail narrows and fades to nothing at its old end.
    EndWidth = 0;
    EndColor.a = 0;
}

void TrailRenderer::OnEnabled() {
    Renderer::OnEnabled();
    liveTrails.push_back(this);
}

void TrailRenderer::OnDisabled() {
    Renderer::OnDisabled();
    std::erase(liveTrails, this);
    Clear();  // A pooled object must not draw a streak from where it last was.
}

void TrailRenderer::RecordAll() {
    for (TrailRenderer* trail : liveTrails) trail->Record();
}

void TrailRenderer::Record() {
    // The oldest mark is at the back, so expiry stops at the first one young enough. This also
    // runs when not emitting, which lets a stopped trail die away.
    const float now = FrameTime::Now();
    while (!marks.empty() && now - marks.back().Time > Seconds) marks.pop_back();
    const Vector3 point = GetTransform()->GetPosition();
    // Marks closer than 5 cm are skipped, so an object at rest adds none and its trail runs out.
    const bool moved = marks.empty() || Vector3::DistanceSquared(point, marks.front().Point) > 0.05f * 0.05f;
    if (Emitting && moved) marks.push_front({point, now});
}

void TrailRenderer::Draw(WorldPicture& picture) {
    if (marks.size() < 2) return;
    std::vector<Stop> stops;
    // The oldest mark's age counts as the full length: ages 0, 0.1 and 0.2 s become 0, 0.5 and 1.
    // The floor of one step prevents division by zero when all marks are new.
    const float span = std::max(FrameTime::Now() - marks.back().Time, FrameTime::StepSeconds);
    for (const Mark& mark : marks) stops.push_back({mark.Point, (FrameTime::Now() - mark.Time) / span});
    DrawThrough(picture, stops);
}

}  // namespace Quorvel
