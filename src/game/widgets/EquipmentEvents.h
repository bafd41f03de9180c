// The events by which the equipment screens (the gear screen, the rune book and the skin wardrobe) ask to open one
// another, and by which a merge's progress panel reports that the player closed it. Each screen that raises one also
// handles it, by name of the screen it opens.
#pragma once

#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

struct OpenMergeScreenEvent : AbstractEvent {};
struct OpenRuneManagementEvent : AbstractEvent {};
struct OpenSkinWardrobeEvent : AbstractEvent {};
struct OpenGearManagementEvent : AbstractEvent {};

/// The player tapped away the panel of a finished merge, of gear or of runes.
struct MergingProcessDoneEvent : AbstractEvent {};

}  // namespace Tarnwick
