// The local steering of every agent on the mesh, over packed arrays kept in the order the agents came: each finds its
// nearest neighbours in a grid of points, sees how free its way ahead is, heads for its next corner at the speed it was
// given, keeps its distance from those about it, speeds up or brakes, and is pushed out of those it overlaps. Walls are
// not its business: the crowd moves each agent along the mesh afterwards. The crowd owns it.
//
// The passes over neighbours take four agents at a time, one in each lane of a vector, with the same operations in the
// same order as for one agent alone: the results are those of the one-by-one passes, bit for bit.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace Quorvel {

class Steering {
public:
    /// How many of the nearest others an agent keeps its distance from and is pushed by.
    static constexpr int MaxNeighbours = 6;

    /// The passes over neighbours take this many agents at once, from a slot that is a multiple of it.
    static constexpr int32_t Lanes = 4;

    /// One slot in every array, at the end; its fields are zero. Answers its index.
    int32_t Add();
    /// The later slots move down by one.
    void Remove(int32_t slot);
    /// Keeps the slots whose `kept` is set, in their order; `kept` has a flag for each slot. As Remove for each of the
    /// others, in one pass.
    void KeepOnly(const std::vector<uint8_t>& kept);
    int32_t Count() const { return static_cast<int32_t>(Positions.size()); }
    /// Keeps room in the lists that a step works in for that many agents spread over that extent of the ground, in
    /// metres, so that a step of a crowd that grows to them, as a wave's arrival does, takes no memory.
    void KeepRoomFor(int32_t agents, Vector2 extent);
    /// Keeps room in every slot's array for that many slots, grown as adding them one by one would grow it.
    void KeepSlotRoom(size_t slots);
    /// Room for `count` values, grown as pushing them one by one would grow it: twice what it held, or more.
    template <class T>
    static void GrowTo(std::vector<T>& list, size_t count) {
        if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
    }
    /// Room for `count` values in the list, its memory written once, so that filling it later takes no memory and
    /// waits on no page the system has yet to hand over. What it holds stays as it is.
    template <class T>
    static void KeepRoom(std::vector<T>& list, size_t count) {
        if (list.capacity() >= count) return;
        const size_t used = list.size();
        list.resize(count);
        list.resize(used);
    }

    /// The neighbours within each agent's range, nearest first. Call it after the positions and ranges are set.
    void FindNeighbours();
    /// Gives way where GivesWay is set, then steers, separates, integrates and resolves overlaps, over `seconds`. Call
    /// it after FindNeighbours, once the speeds and corners are set.
    void Move(float seconds);

    /// In world x and z, metres and seconds.
    std::vector<Vector2> Positions;
    std::vector<Vector2> Velocities;
    /// The next corner of the path; unused while the speed is 0.
    std::vector<Vector2> Corners;
    std::vector<float> Radii;
    /// How far off others are seen, centre to centre; 0 sees none, which neither separates nor pushes.
    std::vector<float> Ranges;
    /// The speed wanted along the way to the corner; 0 brakes.
    std::vector<float> Speeds;
    std::vector<float> Accelerations;
    /// Whether the agent keeps its distance from others as well as not overlapping them.
    std::vector<uint8_t> Separates;
    /// The n-th nearest of the neighbours that FindNeighbours found, and how many it found.
    int32_t Neighbour(int32_t slot, int n) const { return groups[slot / Lanes].Ids[n][slot % Lanes]; }
    int NeighbourCount(int32_t slot) const { return groups[slot / Lanes].Counts[slot % Lanes]; }

    /// How strongly agents give way to those within their range; 1 at the centre.
    float SeparationWeight = 4;
    /// Whether Move first slows each agent that sees others by how free its way ahead is, its speed as Speeds then
    /// holds it: to 0 when one stands squarely in its way, not at all when none is near. Without it the rear of a
    /// horde presses its front into a heap.
    bool GivesWay = false;

private:
    /// The neighbours of the agents of one pass, lane by lane: each n-th neighbour of the four in one load. Past a
    /// lane's last neighbour, and in the lanes of a last group that has no agent of their own, the places hold the
    /// lane's own agent (the group's last, where it has none), so that a pass reads them without a test; a lane with
    /// no agent of its own has no neighbours.
    struct alignas(16) NeighbourGroup {
        std::array<std::array<int32_t, Lanes>, MaxNeighbours> Ids;
        std::array<int32_t, Lanes> Counts;
        /// The most that a lane has.
        int32_t Most;
    };
    /// Leaves every agent with no neighbours, one group for each four slots.
    void ForgetNeighbours();
    void FillGrid();
    /// Gives way, as `GivesWay` has it, steers and separates, the two reading the same neighbours, and speeds up or
    /// brakes over `seconds`, in one pass. The agents move once all have steered from where all stood.
    template <bool GivingWay>
    void Steer(float seconds);
    void ResolveOverlaps();
    /// How far the agent is pushed out of those it overlaps in one round, from where all stand.
    Vector2 PushOutOfOverlaps(int32_t slot, const Vector2* positions) const;

    /// The points, sorted by cell: each cell's run begins at cellStarts[cell].
    std::vector<int32_t> cellStarts;
    std::vector<int32_t> cellSlots;
    std::vector<float> cellX;
    std::vector<float> cellY;
    std::vector<int32_t> cellOfSlot;
    Vector2 gridOrigin;
    int32_t gridColumns = 0;
    int32_t gridRows = 0;
    float cellSize = 1;
    float perCell = 1;

    std::vector<NeighbourGroup> groups;
    /// Of each group and neighbour, lane by lane, the distance at which the two touch: the sum of their radii.
    std::vector<std::array<std::array<float, Lanes>, MaxNeighbours>> touching;
    /// Where each agent moves in a step, until all have steered.
    std::vector<Vector2> moved;
    /// Where the agents are pushed to in a round of the overlaps.
    std::vector<Vector2> pushes;
};

}  // namespace Quorvel
