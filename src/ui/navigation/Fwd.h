// Forward declarations of the navigation.
#pragma once

namespace Quorvel {

// Lets the navigation headers refer to one another's types without including their definitions,
// and gives three of them a second, interface-style name.
struct DisplayableDefinition;
class DisplayableQueue;
class EventBuilder;
class GameView;
class ICheckpointManager;
class IDisplayable;
class IDisplayableViewProvider;
class IViewVortexManager;
class TransitionInfo;
class ViewVortexManager;

using IDisplayableDefinition = DisplayableDefinition;
using IEventBuilder = EventBuilder;
using ITransitionInfo = TransitionInfo;

}  // namespace Quorvel
