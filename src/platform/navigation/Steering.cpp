#include "platform/navigation/Steering.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace Quorvel {
namespace {

/// About the range of an agent of the usual size, so that a look round covers two to three cells each way. Cells are
/// a power of two metres across, this or larger.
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
/// Two agents nearer than this stand on one spot, and no way apart follows from where they stand.
constexpr float SameSpot = 1e-4f;

constexpr int32_t Lanes = Steering::Lanes;
using Floats = float __attribute__((ext_vector_type(Lanes)));
using Ints = int32_t __attribute__((ext_vector_type(Lanes)));
using Pair = float __attribute__((ext_vector_type(2)));

Floats Gather(const float* values, Ints slots) {
    return Floats{values[slots[0]], values[slots[1]], values[slots[2]], values[slots[3]]};
}

/// Into a lane each: the x of every point, and its y.
void GatherPositions(const Vector2* points, Ints slots, Floats& x, Floats& y) {
    const auto pair = [points](int32_t slot) { return Pair{points[slot].x, points[slot].y}; };
    const Floats low = __builtin_shufflevector(pair(slots[0]), pair(slots[1]), 0, 1, 2, 3);
    const Floats high = __builtin_shufflevector(pair(slots[2]), pair(slots[3]), 0, 1, 2, 3);
    x = __builtin_shufflevector(low, high, 0, 2, 4, 6);
    y = __builtin_shufflevector(low, high, 1, 3, 5, 7);
}

Ints Load(const std::array<int32_t, Lanes>& values) {
    Ints loaded;
    __builtin_memcpy(&loaded, values.data(), sizeof(loaded));
    return loaded;
}

Floats Load(const std::array<float, Lanes>& values) {
    Floats loaded;
    __builtin_memcpy(&loaded, values.data(), sizeof(loaded));
    return loaded;
}

Floats ToFloats(Ints values) {
    return __builtin_convertvector(values, Floats);
}

/// Four agents from `first`; a group at the end repeats its last agent in the lanes it lacks.
struct Group {
    Group(int32_t first, int32_t agents)
        : Slots{first, std::min(first + 1, agents - 1), std::min(first + 2, agents - 1),
                std::min(first + 3, agents - 1)},
          Count(std::min(Lanes, agents - first)) {}

    const Ints Slots;
    /// The lanes that hold agents of their own.
    const int32_t Count;
};

/// Writes the lanes that hold agents of their own, x and y side by side, slot by slot from the group's first.
void Scatter(Vector2* points, const Group& group, Floats x, Floats y) {
    if (group.Count == Lanes) {
        const Floats low = __builtin_shufflevector(x, y, 0, 4, 1, 5);
        const Floats high = __builtin_shufflevector(x, y, 2, 6, 3, 7);
        __builtin_memcpy(&points[group.Slots[0]], &low, sizeof(low));
        __builtin_memcpy(&points[group.Slots[2]], &high, sizeof(high));
        return;
    }
    for (int lane = 0; lane < group.Count; ++lane) points[group.Slots[lane]] = {x[lane], y[lane]};
}

/// `perCell` is one over the cells' size, a power of two: the product is exactly the quotient.
int32_t CellIndex(float offset, float perCell, int32_t cells) {
    const float cell = offset * perCell;
    // Above 0 truncation is the floor, and below it the first cell is taken all the same.
    if (!(cell > 0)) return 0;
    return cell < static_cast<float>(cells - 1) ? static_cast<int32_t>(cell) : cells - 1;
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
    // The new slot has no neighbours, and stands in for the lanes after it in its group.
    const int32_t slot = Count() - 1;
    if (slot % Lanes == 0) groups.emplace_back().Most = 0;
    NeighbourGroup& group = groups.back();
    for (int lane = slot % Lanes; lane < Lanes; ++lane) {
        for (auto& ids : group.Ids) ids[lane] = slot;
        group.Counts[lane] = 0;
    }
    return slot;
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
    // The neighbours are found again before they are next used.
    ForgetNeighbours();
}

void Steering::KeepOnly(const std::vector<uint8_t>& kept) {
    // The slots before the first that goes stay where they are.
    const auto first = static_cast<size_t>(std::find(kept.begin(), kept.begin() + Count(), 0) - kept.begin());
    const auto compact = [&kept, first](auto& values) {
        size_t next = first;
        for (size_t slot = first; slot < values.size(); ++slot) {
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
    ForgetNeighbours();
}

void Steering::ForgetNeighbours() {
    const int32_t agents = Count();
    groups.resize(static_cast<size_t>((agents + Lanes - 1) / Lanes));
    for (int32_t first = 0; first < agents; first += Lanes) {
        NeighbourGroup& group = groups[static_cast<size_t>(first / Lanes)];
        for (int lane = 0; lane < Lanes; ++lane) {
            const int32_t slot = std::min(first + lane, agents - 1);
            for (auto& ids : group.Ids) ids[lane] = slot;
            group.Counts[lane] = 0;
        }
        group.Most = 0;
    }
}

void Steering::KeepRoomFor(int32_t agents, Vector2 extent) {
    const auto count = static_cast<size_t>(std::max(agents, 0));
    KeepRoom(cellOfSlot, count);
    KeepRoom(cellSlots, count + Lanes - 1);
    for (auto* list : {&cellX, &cellY}) KeepRoom(*list, count + Lanes - 1);
    for (auto* list : {&moved, &pushes}) KeepRoom(*list, count);
    KeepRoom(groups, (count + Lanes - 1) / Lanes);
    KeepRoom(touching, (count + Lanes - 1) / Lanes);
    if (!std::isfinite(extent.x + extent.y)) return;
    // The grid that FillGrid lays over points spread that far.
    float size = UsualCellSize;
    const auto cellsAlong = [&](float length) { return static_cast<int64_t>(std::max(length, 0.0f) / size) + 1; };
    while (cellsAlong(extent.x) * cellsAlong(extent.y) > MaxCells) size *= 2;
    KeepRoom(cellStarts, static_cast<size_t>(cellsAlong(extent.x) * cellsAlong(extent.y)) + 1);
}

void Steering::KeepSlotRoom(size_t slots) {
    for (auto* list : {&Positions, &Velocities, &Corners}) GrowTo(*list, slots);
    for (auto* list : {&Radii, &Ranges, &Speeds, &Accelerations}) GrowTo(*list, slots);
    GrowTo(Separates, slots);
    GrowTo(groups, (slots + Lanes - 1) / Lanes);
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
    perCell = 1 / cellSize;
    gridOrigin = low;
    gridColumns = static_cast<int32_t>(cellsAlong(extent.x));
    gridRows = static_cast<int32_t>(cellsAlong(extent.y));
    const int32_t cells = gridColumns * gridRows;

    // A counting sort: every point in exactly one cell, each cell's points in the order of their slots.
    cellStarts.assign(static_cast<size_t>(cells) + 1, 0);
    cellOfSlot.resize(count);
    // Four lanes that look at the last points read up to three places past them.
    cellSlots.resize(count + Lanes - 1, 0);
    cellX.resize(count + Lanes - 1, std::numeric_limits<float>::quiet_NaN());
    cellY.resize(count + Lanes - 1, std::numeric_limits<float>::quiet_NaN());
    for (int32_t slot = 0; slot < count; ++slot) {
        const Vector2 offset = Positions[slot] - gridOrigin;
        const int32_t cell =
            CellIndex(offset.y, perCell, gridRows) * gridColumns + CellIndex(offset.x, perCell, gridColumns);
        cellOfSlot[slot] = cell;
        ++cellStarts[cell];
    }
    int32_t ends = 0;
    for (int32_t cell = 0; cell < cells; ++cell) cellStarts[cell] = ends += cellStarts[cell];
    cellStarts[cells] = count;
    for (int32_t slot = count - 1; slot >= 0; --slot) {
        const int32_t index = --cellStarts[cellOfSlot[slot]];
        cellSlots[index] = slot;
        cellX[index] = Positions[slot].x;
        cellY[index] = Positions[slot].y;
    }
}

void Steering::FindNeighbours() {
    if (Count() == 0) return;
    FillGrid();

    // Those within range are gathered first, four points at a time and with no branch on whether each is, and only
    // they are then ranked: in a packed crowd about half of the points looked at lie beyond the range, and telling
    // which is no guess. Each is ranked by one key, its squared distance above its slot: a distance is never negative,
    // so its bits order as it does, and the lower slot comes first between equals.
    constexpr int Gathered = 64;
    std::array<uint64_t, Gathered> gatheredKeys;
    const int32_t* starts = cellStarts.data();
    const int32_t* slots = cellSlots.data();
    const float* pointsX = cellX.data();
    const float* pointsY = cellY.data();
    // The agents are taken cell by cell: those of a cell look at the same cells about them, one after the other.
    for (int32_t at = 0; at < Count(); ++at) {
        const int32_t slot = slots[at];
        const float range = Ranges[slot];
        // The nearest so far, in order; the places not yet taken hold a key above every other.
        std::array<uint64_t, MaxNeighbours> nearest;
        nearest.fill(~uint64_t{0});
        int found = 0;
        const auto rank = [&](int gathered) {
            found += gathered;
            for (int g = 0; g < gathered; ++g) {
                // Every place takes the one before it, the key or what it holds, whichever is nearest in order.
                const uint64_t key = gatheredKeys[g];
                for (int place = MaxNeighbours - 1; place > 0; --place) {
                    nearest[place] = key < nearest[place - 1] ? nearest[place - 1] : std::min(key, nearest[place]);
                }
                nearest[0] = std::min(key, nearest[0]);
            }
        };
        if (range > 0) {
            const Vector2 position{pointsX[at], pointsY[at]};
            const Vector2 low = position - Vector2{range, range} - gridOrigin;
            const Vector2 high = position + Vector2{range, range} - gridOrigin;
            const int32_t firstColumn = CellIndex(low.x, perCell, gridColumns);
            const int32_t lastColumn = CellIndex(high.x, perCell, gridColumns);
            const int32_t lastRow = CellIndex(high.y, perCell, gridRows);
            const Floats x = position.x;
            const Floats y = position.y;
            const Floats rangeSqr = range * range;
            const Ints self = slot;
            int gathered = 0;
            for (int32_t row = CellIndex(low.y, perCell, gridRows); row <= lastRow; ++row) {
                // The cells of a row lie side by side, so their points do too. The lanes past its last point look at
                // the next row's, or at none, and gather nothing.
                const int32_t end = starts[row * gridColumns + lastColumn + 1];
                for (int32_t index = starts[row * gridColumns + firstColumn]; index < end; index += Lanes) {
                    if (gathered > Gathered - Lanes) rank(std::exchange(gathered, 0));
                    Floats otherX;
                    Floats otherY;
                    Ints others;
                    __builtin_memcpy(&otherX, pointsX + index, sizeof(otherX));
                    __builtin_memcpy(&otherY, pointsY + index, sizeof(otherY));
                    __builtin_memcpy(&others, slots + index, sizeof(others));
                    const Floats offsetX = otherX - x;
                    const Floats offsetY = otherY - y;
                    const Floats distanceSqr = offsetX * offsetX + offsetY * offsetY;
                    const Ints near = (distanceSqr <= rangeSqr) & (others != self) & (Ints{0, 1, 2, 3} < end - index);
                    // Each key is its lane's slot below its distance's bits; every lane's is written, and the next
                    // place taken only past those that are near.
                    const Ints bits = std::bit_cast<Ints>(distanceSqr);
                    const Ints lowKeys = __builtin_shufflevector(others, bits, 0, 4, 1, 5);
                    const Ints highKeys = __builtin_shufflevector(others, bits, 2, 6, 3, 7);
                    __builtin_memcpy(&gatheredKeys[gathered], &lowKeys, sizeof(uint64_t));
                    gathered -= near[0];
                    __builtin_memcpy(&gatheredKeys[gathered], reinterpret_cast<const char*>(&lowKeys) + 8, 8);
                    gathered -= near[1];
                    __builtin_memcpy(&gatheredKeys[gathered], &highKeys, sizeof(uint64_t));
                    gathered -= near[2];
                    __builtin_memcpy(&gatheredKeys[gathered], reinterpret_cast<const char*>(&highKeys) + 8, 8);
                    gathered -= near[3];
                }
            }
            rank(gathered);
        }
        const int count = std::min(found, MaxNeighbours);
        NeighbourGroup& group = groups[static_cast<size_t>(slot / Lanes)];
        const int lane = slot % Lanes;
        for (int n = 0; n < MaxNeighbours; ++n) {
            group.Ids[n][lane] = n < count ? static_cast<int32_t>(static_cast<uint32_t>(nearest[n])) : slot;
        }
        group.Counts[lane] = count;
    }
    for (NeighbourGroup& group : groups) {
        group.Most = std::max(std::max(group.Counts[0], group.Counts[1]), std::max(group.Counts[2], group.Counts[3]));
    }
}

void Steering::Move(float seconds) {
    moved.resize(Count());
    pushes.resize(Count());
    if (GivesWay) {
        Steer<true>(seconds);
    } else {
        Steer<false>(seconds);
    }
    std::ranges::copy(moved, Positions.begin());
    ResolveOverlaps();
}

template <bool GivingWay>
void Steering::Steer(float seconds) {
    // Four agents at a time, each in a lane: the same operations in the same order as for one agent alone. Each agent
    // first gives way, slowed by the nearest of those ahead, and then heads for its corner at the speed left to it,
    // kept apart from those about it.
    const Vector2* positions = Positions.data();
    const float* radii = Radii.data();
    const int32_t agents = Count();
    for (int32_t first = 0; first < agents; first += Lanes) {
        const Group group(first, agents);
        const NeighbourGroup& neighbours = groups[static_cast<size_t>(first / Lanes)];
        const Ints counts = Load(neighbours.Counts);
        const Ints separates = Ints{Separates[group.Slots[0]], Separates[group.Slots[1]], Separates[group.Slots[2]],
                                    Separates[group.Slots[3]]} != 0;
        const Ints separated = counts & separates;
        Floats x;
        Floats y;
        GatherPositions(positions, group.Slots, x, y);
        // The heading, normalized as a lone vector is: none from a corner closer than 1e-5.
        Floats cornerX;
        Floats cornerY;
        GatherPositions(Corners.data(), group.Slots, cornerX, cornerY);
        const Floats toCornerX = cornerX - x;
        const Floats toCornerY = cornerY - y;
        const Floats length = __builtin_elementwise_sqrt(toCornerX * toCornerX + toCornerY * toCornerY);
        const Ints heads = length > 1e-5f;
        const Floats headingX = heads != 0 ? toCornerX / length : Floats(0);
        const Floats headingY = heads != 0 ? toCornerY / length : Floats(0);
        const Floats range = Gather(Ranges.data(), group.Slots);
        const Floats rangeSqr = range * range;
        const Floats radius = Gather(radii, group.Slots);
        Floats free = 1;
        Floats awayX{};
        Floats awayY{};
        Ints seen{};
        const int most = GivingWay ? neighbours.Most : __builtin_reduce_max(separated);
        for (int n = 0; n < most; ++n) {
            const Ints others = Load(neighbours.Ids[n]);
            Floats otherX;
            Floats otherY;
            GatherPositions(positions, others, otherX, otherY);
            // From the neighbour to the agent: the way to the neighbour is its negation, exactly.
            const Floats offsetX = x - otherX;
            const Floats offsetY = y - otherY;
            const Floats distanceSqr = offsetX * offsetX + offsetY * offsetY;
            const Floats distance = __builtin_elementwise_sqrt(distanceSqr);
            if constexpr (GivingWay) {
                // Only those ahead, within 60 degrees of the heading, stand in the way.
                const Ints ahead = (counts > n) & ~(-offsetX * headingX + -offsetY * headingY < 0.5f * distance);
                const Floats touches = radius + Gather(radii, others);
                // Blocked at 0.85 of the distance at which the two touch, free from 1.1 of it.
                const Floats from = 0.85f * touches;
                const Floats to = 1.1f * touches;
                const Floats along = (distance - from) / (to - from);
                const Floats clamped = along < 0.0f ? Floats(0) : along > 1.0f ? Floats(1) : along;
                const Floats freeOfIt = from == to ? Floats(0) : clamped;
                free = (ahead & (freeOfIt < free)) != 0 ? freeOfIt : free;
            }
            // Each neighbour pushes the harder the nearer it stands, and not at all at the edge of the range.
            const Ints counted = (separated > n) & ~(distanceSqr < 1e-5f) & ~(distanceSqr > rangeSqr);
            const Floats share = distance / range;
            const Floats weight = SeparationWeight * (1 - share * share) / distance;
            awayX += counted != 0 ? offsetX * weight : Floats(0);
            awayY += counted != 0 ? offsetY * weight : Floats(0);
            seen -= counted;
        }

        Floats speed = Gather(Speeds.data(), group.Slots);
        if constexpr (GivingWay) {
            // Those that see no others push through.
            speed = range != 0.0f ? speed * free : speed;
            for (int lane = 0; lane < group.Count; ++lane) Speeds[first + lane] = speed[lane];
        }
        // Towards the corner at the speed.
        const Ints walks = speed > 0.0f;
        Floats velocityX = walks != 0 ? headingX * speed : Floats(0);
        Floats velocityY = walks != 0 ? headingY * speed : Floats(0);
        if (__builtin_reduce_or(seen) != 0) {
            const Ints pushed = seen > 0;
            const Floats count = ToFloats(seen);
            velocityX = pushed != 0 ? velocityX + awayX / count : velocityX;
            velocityY = pushed != 0 ? velocityY + awayY / count : velocityY;
            // A velocity pushed beyond the speed is cut back by the square of the excess: a crowd that presses hard
            // moves slowly.
            const Floats speedSqr = velocityX * velocityX + velocityY * velocityY;
            const Ints slowed = pushed & (speedSqr > speed * speed);
            const Floats factor = speed * speed / speedSqr;
            velocityX = slowed != 0 ? velocityX * factor : velocityX;
            velocityY = slowed != 0 ? velocityY * factor : velocityY;
        }

        // The velocity turns towards the one wanted by at most the acceleration, as Vector2::ClampLength turns it.
        Floats currentX;
        Floats currentY;
        GatherPositions(Velocities.data(), group.Slots, currentX, currentY);
        const Floats change = Gather(Accelerations.data(), group.Slots) * seconds;
        Floats changeX = velocityX - currentX;
        Floats changeY = velocityY - currentY;
        const Floats changeSqr = changeX * changeX + changeY * changeY;
        const Ints clamped = changeSqr > change * change;
        const Floats factor = change / __builtin_elementwise_sqrt(changeSqr);
        changeX = clamped != 0 ? changeX * factor : changeX;
        changeY = clamped != 0 ? changeY * factor : changeY;
        currentX += changeX;
        currentY += changeY;
        // Below the resting speed an agent stops where it stands.
        const Ints moves = currentX * currentX + currentY * currentY > RestingSpeed * RestingSpeed;
        const Floats goneX = x + currentX * seconds;
        const Floats goneY = y + currentY * seconds;
        Scatter(moved.data(), group, moves != 0 ? goneX : x, moves != 0 ? goneY : y);
        Scatter(Velocities.data(), group, moves != 0 ? currentX : Floats(0), moves != 0 ? currentY : Floats(0));
    }
}

Vector2 Steering::PushOutOfOverlaps(int32_t slot, const Vector2* positions) const {
    const float* radii = Radii.data();
    const Vector2 position = positions[slot];
    const float radius = radii[slot];
    Vector2 push;
    int count = 0;
    for (int n = 0; n < NeighbourCount(slot); ++n) {
        const int32_t other = Neighbour(slot, n);
        const Vector2 offset = position - positions[other];
        const float touches = radius + radii[other];
        const float distanceSqr = offset.LengthSquared();
        if (distanceSqr > touches * touches) continue;

        const float distance = std::sqrt(distanceSqr);
        if (distance < SameSpot) {
            // On the same spot the two go opposite ways, whether they walk or stand.
            const Vector2 apart = Vector2{0.01f, 0}.Rotated(GoldenAngle * static_cast<float>(std::min(slot, other)));
            push += slot > other ? -apart : apart;
        } else {
            push += offset * ((touches - distance) * 0.5f * OverlapShare / distance);
        }
        ++count;
    }
    return count > 0 ? push / static_cast<float>(count) : Vector2{};
}

void Steering::ResolveOverlaps() {
    // Four agents at a time, each in a lane, their neighbours taken in step: the lanes do the same operations in the
    // same order as one agent alone would, so the crowd moves exactly as if each were pushed by itself. A lane with no
    // neighbour left at a step adds nothing, and a sum that starts at +0 is unchanged by adding +0.
    // Each round reads where the agents stood and writes where they are pushed to, the one list and the other by turns.
    Vector2* positions = Positions.data();
    Vector2* pushedTo = pushes.data();
    const float* radii = Radii.data();
    const int32_t agents = Count();
    // The radii stay as they are over the rounds.
    touching.resize(groups.size());
    for (int32_t first = 0; first < agents; first += Lanes) {
        const Group group(first, agents);
        const NeighbourGroup& neighbours = groups[static_cast<size_t>(first / Lanes)];
        const Floats radius = Gather(radii, group.Slots);
        auto& sums = touching[static_cast<size_t>(first / Lanes)];
        for (int n = 0; n < neighbours.Most; ++n) {
            const Floats sum = radius + Gather(radii, Load(neighbours.Ids[n]));
            __builtin_memcpy(sums[n].data(), &sum, sizeof(sum));
        }
    }
    for (int round = 0; round < OverlapRounds; ++round) {
        for (int32_t first = 0; first < agents; first += Lanes) {
            const Group group(first, agents);
            const NeighbourGroup& neighbours = groups[static_cast<size_t>(first / Lanes)];
            const auto& sums = touching[static_cast<size_t>(first / Lanes)];
            const Ints left = Load(neighbours.Counts);
            Floats x;
            Floats y;
            GatherPositions(positions, group.Slots, x, y);
            Floats pushX{};
            Floats pushY{};
            Ints overlaps{};
            Ints onSameSpot{};
            for (int n = 0; n < neighbours.Most; ++n) {
                // A lane past its last neighbour looks at itself, and its step is masked out.
                Floats otherX;
                Floats otherY;
                GatherPositions(positions, Load(neighbours.Ids[n]), otherX, otherY);
                const Floats offsetX = x - otherX;
                const Floats offsetY = y - otherY;
                const Floats touches = Load(sums[n]);
                const Floats distanceSqr = offsetX * offsetX + offsetY * offsetY;
                // Not beyond touching, as the lone agent's test skips: a distance that is not a number counts.
                const Ints counted = (left > n) & ~(distanceSqr > touches * touches);
                const Floats distance = __builtin_elementwise_sqrt(distanceSqr);
                onSameSpot |= counted & (distance < SameSpot);
                const Floats share = (touches - distance) * 0.5f * OverlapShare / distance;
                pushX += counted != 0 ? offsetX * share : Floats(0);
                pushY += counted != 0 ? offsetY * share : Floats(0);
                overlaps -= counted;
            }
            const Ints any = overlaps > 0;
            const Floats count = ToFloats(overlaps);
            Scatter(pushedTo, group, x + (any != 0 ? pushX / count : Floats(0)),
                    y + (any != 0 ? pushY / count : Floats(0)));
            if (__builtin_reduce_or(onSameSpot) != 0) {
                for (int lane = 0; lane < group.Count; ++lane) {
                    const int32_t slot = first + lane;
                    if (onSameSpot[lane]) pushedTo[slot] = positions[slot] + PushOutOfOverlaps(slot, positions);
                }
            }
        }
        std::swap(positions, pushedTo);
    }
    if (positions != Positions.data()) std::copy(positions, positions + agents, Positions.data());
}

}  // namespace Quorvel
