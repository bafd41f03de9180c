// Forward declarations of the navigation.
#pragma once

namespace Quorvel {

class EventBuilder;
class GameView;
class ICheckpointManager;
class IDisplayable;
class IDisplayableViewProvider;
class IViewVortexManager;
class TransitionInfo;
class ViewVortexManager;

using IEventBuilder = EventBuilder;
using ITransitionInfo = TransitionInfo;

}  // namespace Quorvel
