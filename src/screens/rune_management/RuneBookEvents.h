// What the rune book's slots and dialogs hand each other: a slot and the rune it holds, and the events of the book.
#pragma once

#include <cstdint>

#include "game_logic/runes/shared/RuneRecords.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

/// A slot of the book and what it holds, none for an empty one.
struct RuneInSlot {
    Ref<IRune> Rune;
    int32_t SlotIndex = 0;

    bool operator==(const RuneInSlot&) const = default;
};

struct EquipRuneEvent : AbstractEvent {
    Ref<IRune> Rune;
    int32_t SlotIndex = 0;
};

struct UnequipRuneEvent : AbstractEvent {
    int32_t SlotIndex = 0;
};

struct ShowRuneDetailPopupEvent : AbstractEvent {
    RuneInSlot Slot;
};

struct ShowRuneSelectionPopupEvent : AbstractEvent {
    RuneInSlot Slot;
};

}  // namespace Tarnwick
