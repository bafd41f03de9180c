#include "platform/navigation/Steering.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quorvel {
namespace {

/// About the range of an agent of the usual size, so that a look round covers two to three cells each way.
constexpr float UsualCellSize = 1;
/// Cells grow when the agents spread wider than this many would cover.
constexpr int64_t MaxCells = int64_t{1} << 16;
/// Overlaps are resolved in this many rounds, each moving an agent out of a share of the overlap.
constexpr int OverlapRounds = 4;
constexpr float OverlapShare = 0.7f;
/// Below this speed an agent is at rest, in metres a second.
constexpr float RestingSpeed = 1e-4f;

/// A turn that is spread evenly round the circle, however many agents share a point.
constexpr float GoldenAngle = 137.508f;

int32_t CellIndex(float offset, float cellSize, int32_t cells) {
    const float cell = offset / cellSize;
    // Above 0 truncation is the floor, and below it the first cell is taken all the same.
    if (!(cell > 0)) return 0;
    return cell < static_cast<float>(cells - 1) ? static_cast<int32_t>(cell) : cells - 1;
}

/// Keeps the nearest, the lower slot first between equals, so that the order of the search does not matter.
bool IsNearer(float distanceSqr, int32_t slot, float thanSqr, int32_t thanSlot) {
    return distanceSqr < thanSqr || (distanceSqr == thanSqr && slot < thanSlot);
}

}  // namespace

int32_t Steering::Add() {
    Positions.emplace_back();
    Velocities.emplace_back();
    Corners.emplace_back();
    Radii.push_back(0);
    Ranges.push_back(0);
    Speeds.push_back(0);
    Accelerations.push_back(0);
    Separates.push_back(0);
    NeighbourIds.emplace_back();
    NeighbourCounts.push_back(0);
    return Count() - 1;
}

void Steering::Remove(int32_t slot) {
    const auto erase = [slot](auto& values) { values.erase(values.begin() + slot); };
    erase(Positions);
    erase(Velocities);
    erase(Corners);
    erase(Radii);
    erase(Ranges);
    erase(Speeds);
    erase(Accelerations);
    erase(Separates);
    erase(NeighbourIds);
    erase(NeighbourCounts);
    // The neighbours are found again before they are next used.
    std::ranges::fill(NeighbourCounts, 0);
}

void Steering::KeepOnly(const std::vector<uint8_t>& kept) {
    const auto compact = [&kept](auto& values) {
        size_t next = 0;
        for (size_t slot = 0; slot < values.size(); ++slot) {
            if (kept[slot]) values[next++] = values[slot];
        }
        values.resize(next);
    };
    compact(Positions);
    compact(Velocities);
    compact(Corners);
    compact(Radii);
    compact(Ranges);
    compact(Speeds);
    compact(Accelerations);
    compact(Separates);
    compact(NeighbourIds);
    compact(NeighbourCounts);
    std::ranges::fill(NeighbourCounts, 0);
}

void Steering::FillGrid() {
    const int32_t count = Count();
    Vector2 low = Positions[0];
    Vector2 high = low;
    for (const Vector2 position : Positions) {
        low = Vector2::Min(low, position);
        high = Vector2::Max(high, position);
    }
    Vector2 extent = high - low;
    if (!std::isfinite(extent.x + extent.y)) extent = {};

    cellSize = UsualCellSize;
    const auto cellsAlong = [&](float length) { return static_cast<int64_t>(length / cellSize) + 1; };
    while (cellsAlong(extent.x) * cellsAlong(extent.y) > MaxCells) cellSize *= 2;
    gridOrigin = low;
    gridColumns = static_cast<int32_t>(cellsAlong(extent.x));
    gridRows = static_cast<int32_t>(cellsAlong(extent.y));
    const int32_t cells = gridColumns * gridRows;

    // A counting sort: every point in exactly one cell, each cell's points in the order of their slots.
    cellStarts.assign(static_cast<size_t>(cells) + 1, 0);
    cellOfSlot.resize(count);
    cellSlots.resize(count);
    cellPositions.resize(count);
    for (int32_t slot = 0; slot < count; ++slot) {
        const Vector2 offset = Positions[slot] - gridOrigin;
        const int32_t cell =
            CellIndex(offset.y, cellSize, gridRows) * gridColumns + CellIndex(offset.x, cellSize, gridColumns);
        cellOfSlot[slot] = cell;
        ++cellStarts[cell];
    }
    int32_t ends = 0;
    for (int32_t cell = 0; cell < cells; ++cell) cellStarts[cell] = ends += cellStarts[cell];
    cellStarts[cells] = count;
    for (int32_t slot = count - 1; slot >= 0; --slot) {
        const int32_t index = --cellStarts[cellOfSlot[slot]];
        cellSlots[index] = slot;
        cellPositions[index] = Positions[slot];
    }
}

void Steering::FindNeighbours() {
    if (Count() == 0) return;
    FillGrid();

    // Those within range are gathered first, with no branch on whether each is, and only they are then ranked: in a
    // packed crowd about half of the points looked at lie beyond the range, and telling which is no guess.
    constexpr int Gathered = 64;
    std::array<float, Gathered> gatheredDistances;
    std::array<int32_t, Gathered> gatheredSlots;
    const int32_t* starts = cellStarts.data();
    const int32_t* slots = cellSlots.data();
    const Vector2* points = cellPositions.data();
    for (int32_t slot = 0; slot < Count(); ++slot) {
        const float range = Ranges[slot];
        Neighbours& ids = NeighbourIds[slot];
        std::array<float, MaxNeighbours> distances;
        int count = 0;
        const auto rank = [&](int gathered) {
            for (int g = 0; g < gathered; ++g) {
                const float distanceSqr = gatheredDistances[g];
                const int32_t other = gatheredSlots[g];
                if (count == MaxNeighbours && !IsNearer(distanceSqr, other, distances[count - 1], ids[count - 1])) {
                    continue;
                }
                int at = std::min(count, MaxNeighbours - 1);
                for (; at > 0 && IsNearer(distanceSqr, other, distances[at - 1], ids[at - 1]); --at) {
                    distances[at] = distances[at - 1];
                    ids[at] = ids[at - 1];
                }
                distances[at] = distanceSqr;
                ids[at] = other;
                count = std::min(count + 1, MaxNeighbours);
            }
        };
        if (range > 0) {
            const Vector2 position = Positions[slot];
            const Vector2 low = position - Vector2{range, range} - gridOrigin;
            const Vector2 high = position + Vector2{range, range} - gridOrigin;
            const int32_t firstColumn = CellIndex(low.x, cellSize, gridColumns);
            const int32_t lastColumn = CellIndex(high.x, cellSize, gridColumns);
            const int32_t lastRow = CellIndex(high.y, cellSize, gridRows);
            const float rangeSqr = range * range;
            int gathered = 0;
            for (int32_t row = CellIndex(low.y, cellSize, gridRows); row <= lastRow; ++row) {
                // The cells of a row lie side by side, so their points do too.
                const int32_t end = starts[row * gridColumns + lastColumn + 1];
                for (int32_t index = starts[row * gridColumns + firstColumn]; index < end; ++index) {
                    const float distanceSqr = (points[index] - position).LengthSquared();
                    const int32_t other = slots[index];
                    gatheredDistances[gathered] = distanceSqr;
                    gatheredSlots[gathered] = other;
                    gathered += static_cast<int>(distanceSqr <= rangeSqr) & static_cast<int>(other != slot);
                    if (gathered == Gathered) rank(std::exchange(gathered, 0));
                }
            }
            rank(gathered);
        }
        NeighbourCounts[slot] = static_cast<uint8_t>(count);
    }
}

void Steering::Move(float seconds) {
    wanted.resize(Count());
    pushes.resize(Count());
    Steer();
    Integrate(seconds);
    ResolveOverlaps();
}

void Steering::Steer() {
    const Vector2* positions = Positions.data();
    for (int32_t slot = 0; slot < Count(); ++slot) {
        const float speed = Speeds[slot];
        const Vector2 position = Positions[slot];
        Vector2 velocity = speed > 0 ? (Corners[slot] - position).Normalized() * speed : Vector2{};

        if (Separates[slot] && NeighbourCounts[slot] > 0) {
            // Each neighbour pushes the harder the nearer it stands, and not at all at the edge of the range.
            const float range = Ranges[slot];
            Vector2 away;
            int count = 0;
            const int32_t* ids = NeighbourIds[slot].data();
            for (int n = 0; n < NeighbourCounts[slot]; ++n) {
                const Vector2 offset = position - positions[ids[n]];
                const float distanceSqr = offset.LengthSquared();
                if (distanceSqr < 1e-5f || distanceSqr > range * range) continue;

                const float distance = std::sqrt(distanceSqr);
                const float share = distance / range;
                away += offset * (SeparationWeight * (1 - share * share) / distance);
                ++count;
            }
            if (count > 0) {
                velocity += away / static_cast<float>(count);
                // A velocity pushed beyond the speed is cut back by the square of the excess: a crowd that presses
                // hard moves slowly.
                const float speedSqr = velocity.LengthSquared();
                if (speedSqr > speed * speed) velocity *= speed * speed / speedSqr;
            }
        }
        wanted[slot] = velocity;
    }
}

void Steering::Integrate(float seconds) {
    for (int32_t slot = 0; slot < Count(); ++slot) {
        Vector2& velocity = Velocities[slot];
        velocity += Vector2::ClampLength(wanted[slot] - velocity, Accelerations[slot] * seconds);
        if (velocity.LengthSquared() > RestingSpeed * RestingSpeed) {
            Positions[slot] += velocity * seconds;
        } else {
            velocity = {};
        }
    }
}

void Steering::ResolveOverlaps() {
    // Over the arrays' own storage: every round looks at every agent's neighbours.
    Vector2* positions = Positions.data();
    const float* radii = Radii.data();
    const Neighbours* neighbours = NeighbourIds.data();
    const uint8_t* counts = NeighbourCounts.data();
    Vector2* pushed = pushes.data();
    const int32_t agents = Count();
    for (int round = 0; round < OverlapRounds; ++round) {
        for (int32_t slot = 0; slot < agents; ++slot) {
            const Vector2 position = positions[slot];
            const float radius = radii[slot];
            const int32_t* ids = neighbours[slot].data();
            Vector2 push;
            int count = 0;
            for (int n = 0; n < counts[slot]; ++n) {
                const int32_t other = ids[n];
                const Vector2 offset = position - positions[other];
                const float touching = radius + radii[other];
                const float distanceSqr = offset.LengthSquared();
                if (distanceSqr > touching * touching) continue;

                const float distance = std::sqrt(distanceSqr);
                if (distance < 1e-4f) {
                    // On the same spot the two go opposite ways, whether they walk or stand.
                    const Vector2 apart =
                        Vector2{0.01f, 0}.Rotated(GoldenAngle * static_cast<float>(std::min(slot, other)));
                    push += slot > other ? -apart : apart;
                } else {
                    push += offset * ((touching - distance) * 0.5f * OverlapShare / distance);
                }
                ++count;
            }
            pushed[slot] = count > 0 ? push / static_cast<float>(count) : Vector2{};
        }
        for (int32_t slot = 0; slot < agents; ++slot) positions[slot] += pushed[slot];
    }
}

}  // namespace Quorvel
