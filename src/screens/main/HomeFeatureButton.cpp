#include "screens/main/HomeFeatureButton.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/TypeBuilder.h"
#include "screens/main/MainEvents.h"

namespace Tarnwick {

void HomeFeatureButton::Describe(TypeBuilder<HomeFeatureButton> type) {
    type.Base<AUiRedirectionButtonExtension>().Fields(FIELD(placement));
}

Task<> HomeFeatureButton::TryToRedirect() {
    // A feature that cannot be reached now, as one still locked, opens nothing, as its redirection would not; a button
    // that hides itself while it cannot be had reports the tap that it should not have taken.
    const auto redirections = CommonLocator::Get<IUiRedirectionManager>();
    if (!redirections->CanRedirect(Place())) {
        if (checkVisibility) Log::Error("Cannot redirect to " + Place());
        co_return;
    }
    const auto events = Events.Lock();
    if (!events) co_return;
    switch (placement) {
        case RedirectionPlacements::GRAVE_PATROL: events->FireEvent(OpenIdleEvent()); break;
        case RedirectionPlacements::ELEMENTAL_DUNGEONS: events->FireEvent(ElementalDungeonsOpenEvent()); break;
        case RedirectionPlacements::JOYRIDE: events->FireEvent(JoyrideOpenEvent()); break;
        default: Log::Error("The home screen has no event that opens " + Place()); break;
    }
}

}  // namespace Tarnwick
