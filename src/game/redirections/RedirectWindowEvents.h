// What opens the redirect window, which offers a trip to the shop for gold or gems when the player lacks them, and
// what its buttons ask for. A screen that receives ShowRedirectWindow shows the window with a RedirectParameter.
#pragma once

#include "game/redirections/GameRedirections.h"
#include "runtime/Boxed.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// The redirect window's transition data. Not the shop's record of the same name.
class RedirectParameter final : public Object {
public:
    explicit RedirectParameter(RedirectionPlacements placement) : Placement(placement) {}

    RedirectionPlacements Placement;
};

struct ShowRedirectWindow : AbstractEvent {
    explicit ShowRedirectWindow(RedirectionPlacements placement) : Placement(placement) {}

    RedirectionPlacements Placement;
};

struct RedirectToShopEvent : AbstractEvent {
    RedirectToShopEvent(RedirectionPlacements placement, Boxed data) : Placement(placement), Data(std::move(data)) {}

    RedirectionPlacements Placement;
    Boxed Data;
};

}  // namespace Tarnwick
