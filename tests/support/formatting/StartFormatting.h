// The formatting of numbers, prices and times, started as the game starts it, for tests whose widgets format.
#pragma once

#include "game/formatting/FormattingManager.h"
#include "runtime/TypeInfo.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {

/// Registers the formatting manager and loads one on a new object of the stepped world.
inline void StartFormatting() {
    RegisterTypes<FormattingManager>();
    const auto formatting = Quorvel::SteppedWorld::NewComponent<FormattingManager>();
    Quorvel::SteppedWorld::Await(formatting->Initialize());
    Quorvel::SteppedWorld::Await(formatting->Load());
}

}  // namespace Tarnwick
