// Candidate positions on the ground, drawn from GlobalRandom. Sampling allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace Quorvel {

struct NavigationTriangles;

/// Cuts a ring into cells, visits them in a shuffled order and jitters each position inside its cell.
class StratifiedDiskSampler {
public:
    /// `maxRandomOffset` is in cells: 1 lets a position move half a cell each way.
    StratifiedDiskSampler(int32_t radialSteps, int32_t angleSteps, float maxRandomOffset);

    void Reset(Vector3 newCenter, float innerRadius, float outerRadius);
    void Reset(Vector3 newCenter, float innerRadius, float outerRadius, int32_t radialSteps, int32_t newAngleSteps);
    /// Pass 0, 1, 2, ...; the cells repeat once all are used. The last radial step lies on the outer edge.
    Vector3 SamplePosition(int32_t index) const;

    static void ShuffleIndices(std::vector<int32_t>& list);

private:
    void CutIntoCells(int32_t radialSteps, int32_t newAngleSteps);

    Vector3 center;
    float minDist = 0;
    float maxDist = 0;
    float radialCellSize = 0;
    float angleCellSize = 0;
    int32_t angleSteps = 0;
    float maxRandomOffset;
    std::vector<int32_t> indices;
};

/// Spreads a group of equal circles: first the centre, then ring after ring around it.
class CirclesInDiskPositionsSampler {
public:
    explicit CirclesInDiskPositionsSampler(float maxRandomOffset) : diskSampler(1, 1, maxRandomOffset) {}

    void Reset(Vector3 newCenter, float newCircleRadius);
    Vector3 SampleNext();

private:
    void StartNextRing();

    StratifiedDiskSampler diskSampler;
    Vector3 center;
    float circleRadius = 0;
    int32_t rowIndex = 0;
    int32_t itemIndex = 0;
    int32_t maxInCurrentRow = 0;
};

/// Draws points evenly over the walkable ground. Every instance shares one table.
class NavMeshUniformSampler {
public:
    /// Reads the active navigation mesh.
    void RebuildLookup();
    void RebuildLookup(NavigationTriangles triangles);
    /// Zero while there is no triangle.
    Vector3 Sample() const;

private:
    static inline std::vector<Vector3> verts;
    static inline std::vector<int32_t> tris;
    /// The running total of the triangles' areas.
    static inline std::vector<float> cdf;
    static inline float totalArea = 0;
};

}  // namespace Quorvel
