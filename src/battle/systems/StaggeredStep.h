// A behaviour step of a fixed length spread over the frames that it spans: each unit takes its step in a slot of its
// own, the units dealt out to the slots in turn as they come, so that a horde does not think all in one frame.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace Tarnwick {

class StaggeredStep {
public:
    /// A slot for each frame of a 0.2 s step at 60 frames a second.
    static constexpr int32_t Slots = 12;

    explicit StaggeredStep(float step) : step(step), slotLength(double{step} / Slots), nextSlotAt(slotLength) {}

    float Step() const { return step; }

    /// Moves on by a frame's time. A slot falls due in the frame that ends nearest its end, so that at 60 frames a
    /// second each frame has one.
    void Advance(float delta) {
        due.fill(0);
        clock += delta;
        for (; clock >= nextSlotAt - slotLength / 2; nextSlotAt += slotLength) {
            ++due[static_cast<size_t>(current)];
            current = (current + 1) % Slots;
        }
    }

    /// How many steps a unit in that slot takes in this frame; a unit without one is dealt one first.
    int32_t StepsOf(int8_t& slot) {
        if (slot < 0 || slot >= Slots) slot = static_cast<int8_t>(std::exchange(nextDealt, (nextDealt + 1) % Slots));
        return due[static_cast<size_t>(slot)];
    }

private:
    float step;
    double slotLength;
    double clock = 0;
    double nextSlotAt;
    int32_t current = 0;
    int32_t nextDealt = 0;
    std::array<int32_t, Slots> due{};
};

}  // namespace Tarnwick
