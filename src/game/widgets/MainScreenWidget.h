// A widget of the home screen that a feature's own screen module provides, such as the battle pass's: the home
// screen sets each one up on every arrival with its event bus, on which the widget asks for its screen.
#pragma once

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

class AMainScreenWidget : public Behaviour {
public:
    /// Reads its feature's state afresh; hides itself while there is nothing to show.
    virtual Task<> Setup(Ref<EventBuilder> eventBuilder) = 0;
};

}  // namespace Tarnwick
