// What the game's own tables set for the desktop that it ships to.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/assets/Tables.h"

namespace Tarnwick {
namespace {

// The desktop has no payment service: its settings turn payments off, so that the shop's filter hides every
// real-money offer wherever it is asked.
TEST(ShippedSettings, TakeNoPayments) {
    RegisterModules();
    const auto settings = Tables::ReadRows<GameSettingsDefinition>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_TRUE(settings.front()->DisablePayments);
}

}  // namespace
}  // namespace Tarnwick
