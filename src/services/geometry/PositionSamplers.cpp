#include "services/geometry/PositionSamplers.h"

#include <algorithm>
#include <numeric>

#include "platform/navigation/Navigation.h"
#include "platform/scene/Random.h"
#include "runtime/Errors.h"

namespace Quorvel {

StratifiedDiskSampler::StratifiedDiskSampler(int32_t radialSteps, int32_t angleSteps, float maxRandomOffset)
    : maxRandomOffset(maxRandomOffset) {
    CutIntoCells(radialSteps, angleSteps);
}

void StratifiedDiskSampler::CutIntoCells(int32_t radialSteps, int32_t newAngleSteps) {
    angleSteps = newAngleSteps;
    radialCellSize = radialSteps == 1 ? Math::Infinity : 1 / static_cast<float>(radialSteps - 1);
    angleCellSize = angleSteps > 0 ? 1 / static_cast<float>(angleSteps) : 0;
    indices.resize(static_cast<size_t>(std::max(radialSteps, 0)) * std::max(angleSteps, 0));
    std::iota(indices.begin(), indices.end(), 0);
}

void StratifiedDiskSampler::Reset(Vector3 newCenter, float innerRadius, float outerRadius) {
    ShuffleIndices(indices);
    center = newCenter;
    minDist = innerRadius;
    maxDist = outerRadius;
}

void StratifiedDiskSampler::Reset(Vector3 newCenter, float innerRadius, float outerRadius, int32_t radialSteps,
                                  int32_t newAngleSteps) {
    CutIntoCells(radialSteps, newAngleSteps);
    Reset(newCenter, innerRadius, outerRadius);
}

Vector3 StratifiedDiskSampler::SamplePosition(int32_t index) const {
    if (index < 0 || indices.empty()) throw ArgumentOutOfRangeException("index", "The sampler has no such cell.");
    const int32_t cell = indices[index % indices.size()];
    const auto jittered = [this](int32_t step) {
        return static_cast<float>(step) + 0.5f + maxRandomOffset * GlobalRandom.Range(-0.5f, 0.5f);
    };

    const float radial = jittered(cell / angleSteps);
    const float fraction = radial > 0 ? Math::Clamp01(radialCellSize * radial) : 0;
    const float angle = angleCellSize * jittered(cell % angleSteps) * Math::Tau;
    const float distance = Math::LerpUnclamped(minDist, maxDist, fraction);
    return center + Vector3{std::cos(angle), 0, std::sin(angle)} * distance;
}

void StratifiedDiskSampler::ShuffleIndices(std::vector<int32_t>& list) {
    GlobalRandom.Shuffle(list);
}

void CirclesInDiskPositionsSampler::Reset(Vector3 newCenter, float newCircleRadius) {
    rowIndex = 0;
    itemIndex = 0;
    maxInCurrentRow = 1;
    center = newCenter;
    circleRadius = newCircleRadius;
    diskSampler.Reset(center, 0, 0, 1, 1);
}

Vector3 CirclesInDiskPositionsSampler::SampleNext() {
    if (itemIndex >= maxInCurrentRow) StartNextRing();
    return diskSampler.SamplePosition(itemIndex++);
}

void CirclesInDiskPositionsSampler::StartNextRing() {
    ++rowIndex;
    itemIndex = 0;
    const float diameter = 2 * circleRadius;
    const float distance = diameter * static_cast<float>(rowIndex);
    maxInCurrentRow = diameter == 0 ? 1 : std::max(Math::TruncateToInt(distance * Math::Tau / diameter), 1);
    diskSampler.Reset(center, distance - circleRadius, distance + circleRadius, 1, maxInCurrentRow);
}

void NavMeshUniformSampler::RebuildLookup() {
    RebuildLookup(Navigation::Triangulate());
}

void NavMeshUniformSampler::RebuildLookup(NavigationTriangles triangles) {
    verts = std::move(triangles.Vertices);
    tris = std::move(triangles.Indices);
    cdf.clear();
    totalArea = 0;
    for (size_t first = 0; first + 2 < tris.size(); first += 3) {
        const Vector3 corner = verts[tris[first]];
        totalArea += Vector3::Cross(verts[tris[first + 1]] - corner, verts[tris[first + 2]] - corner).Length() / 2;
        cdf.push_back(totalArea);
    }
}

Vector3 NavMeshUniformSampler::Sample() const {
    if (cdf.empty()) return {};
    const float target = GlobalRandom.Value() * totalArea;
    const auto first = 3 * (std::lower_bound(cdf.begin(), cdf.end() - 1, target) - cdf.begin());
    const float depth = std::sqrt(GlobalRandom.Value());
    const float across = GlobalRandom.Value();
    return (1 - depth) * verts[tris[first]] + depth * (1 - across) * verts[tris[first + 1]] +
           depth * across * verts[tris[first + 2]];
}

}  // namespace Quorvel
