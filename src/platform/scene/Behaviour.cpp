#include "platform/scene/Behaviour.h"

#include "platform/scene/SceneInternals.h"

#include <array>
#include <typeinfo>

namespace Quorvel {
namespace {

/// The passes that each class of behaviour leaves as the base has them, as far as its behaviours have shown, by the
/// class's type: a wave of demons just out of their pools then asks none of its parts for a callback that none has.
/// A fixed table, so that learning takes nothing from the heap in a frame; a class that finds it full learns nothing,
/// and its behaviours each learn for themselves as before.
class IdleClasses {
public:
    /// The passes learnt for the class, or null where the table has no room for it.
    uint8_t* Of(const std::type_info& type) {
        const auto key = reinterpret_cast<uintptr_t>(&type);
        for (size_t probe = 0, slot = Hash(key); probe < Slots; ++probe, slot = (slot + 1) % Slots) {
            Entry& entry = entries[slot];
            if (entry.Type == &type) return &entry.Idle;
            if (!entry.Type) {
                entry.Type = &type;
                return &entry.Idle;
            }
        }
        return nullptr;
    }

private:
    static constexpr size_t Slots = 2048;
    struct Entry {
        const std::type_info* Type = nullptr;
        uint8_t Idle = 0;
    };
    static size_t Hash(uintptr_t key) { return static_cast<size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 53) % Slots; }

    std::array<Entry, Slots> entries{};
};

IdleClasses& idleClasses = *new IdleClasses;

}  // namespace

void Behaviour::MarkIdle(Pass pass) {
    const auto bit = static_cast<uint8_t>(1u << static_cast<uint8_t>(pass));
    idlePasses |= bit;
    if (uint8_t* learnt = idleClasses.Of(typeid(*this))) *learnt |= bit;
}

void Behaviour::LearnIdlePassesOfClass() {
    if (const uint8_t* learnt = idleClasses.Of(typeid(*this))) idlePasses |= *learnt;
}

// The base's frame callbacks do nothing, and say so: the scene then stops calling them.
void Behaviour::OnFixedUpdate() {
    MarkIdle(Pass::FixedUpdate);
    SceneInternals::NoteIdleCallback();
}

void Behaviour::OnUpdate() {
    MarkIdle(Pass::Update);
    SceneInternals::NoteIdleCallback();
}

void Behaviour::OnLateUpdate() {
    MarkIdle(Pass::LateUpdate);
    SceneInternals::NoteIdleCallback();
}

void Behaviour::Rest(Pass pass) {
    restingPasses |= static_cast<uint8_t>(1u << static_cast<uint8_t>(pass));
    SceneInternals::Delist(*this, pass);
}

void Behaviour::Wake(Pass pass) {
    if (!IsResting(pass)) return;
    restingPasses &= static_cast<uint8_t>(~(1u << static_cast<uint8_t>(pass)));
    SceneInternals::Rejoin(*this, pass);
}

}  // namespace Quorvel
