// A side button of the home screen that opens its feature through the home screen: the idle window, the elemental
// dungeons or the gate run. Its redirection says only whether the button shows; a tap raises the home screen's own
// event on the screen's bus, so that the home screen decides, and a gate run asked for while a battle launches waits
// behind the launch's guard like any other request.
#pragma once

#include "game/redirections/GameRedirections.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

class HomeFeatureButton final : public AUiRedirectionButtonExtension {
public:
    static void Describe(TypeBuilder<HomeFeatureButton> type);

    std::string Place() const override { return std::string(EnumName(placement)); }

    /// The bus of the home screen shown, handed over on each arrival; a button of a view idle in its pool has none
    /// that listens.
    Weak<EventBuilder> Events;

protected:
    Task<> TryToRedirect() override;

private:
    /// One of GRAVE_PATROL, ELEMENTAL_DUNGEONS and JOYRIDE.
    RedirectionPlacements placement = RedirectionPlacements::GRAVE_PATROL;
};

}  // namespace Tarnwick
