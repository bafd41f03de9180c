/*
 * Plays item transfers from one place to another and counts those under way and those delivered.
 * An item counts as soon as it is played, its look is then spawned from the pool, and the end
 * callback fires when it arrives or when its look cannot be spawned. The logic moves only when the
 * test calls its update.
 */
#include "BattleFixture.h"
#include "data/assets/IAssetManager.h"
#include "data/assets/Module.h"
#include "framework/core/IManager.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/visuals/DropTransferAnimation.h"
#include "battle/visuals/DropVisualComponent.h"
#include "game_logic/definitions/shared/DropDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class DropTransfer : public BattleFixture {
protected:
    DropTransfer() {
        RegisterAssetManagers();
        for (const auto& manager : Assets::Instantiate("AssetManagers")->GetComponents<IManager>())
            manager->Initialize();
        registry.Register<IGamePoolManager>(pools);
        AddTemplates("Drop_Soul: {DropVisualComponent: {}}");
        tables.Add<DropDefinition>(1, "Soul")->PrefabAsset = "Drop_Soul";
        tables.Add<DropDefinition>(2, "Lost")->PrefabAsset = "Drop_NoSuchTemplate";
        logic.OnItemTransferEnded = [this] { ++delivered; };
    }

    // Declared before the logic, which takes a reference to it: members are built in this order.
    Ref<GamePoolManager> pools = NewComponent<GamePoolManager>();
    ObjectDropTransferAnimationLogic logic{Make<ObjectDropTransferAnimationDefinition>(), *pools,
                                           *registry.Resolve<IRunContext>()};
    int delivered = 0;
};

TEST_F(DropTransfer, AnItemCountsFromPlayUntilItArrivesAndOneWithoutAFlightArrivesAtOnce) {
    logic.Play(1, {0, 0, 0}, {4, 0, 0});
    EXPECT_EQ(logic.AnimatedCount(), 1) << "Counted from the start, before its look has spawned.";
    EXPECT_TRUE(logic.IsRunning());

    logic.Play(2, {0, 0, 0}, {4, 0, 0});
    SteppedWorld::StepUntil([&] { return delivered == 1; }, 2);
    EXPECT_FALSE(TakeErrors().empty());
    EXPECT_EQ(delivered, 1) << "The item whose look cannot spawn is reported as arrived.";
    // The first item is still under way, since the logic has not been updated yet.
    EXPECT_EQ(logic.AnimatedCount(), 1);

    // At most 90 frames of a sixtieth, 1.5 s, so that a flight that never ends fails the test
    // instead of hanging it.
    for (int frame = 0; frame < 90 && logic.IsRunning(); ++frame) {
        SteppedWorld::Step();
        // Sets the frame's time with no system to run.
        world.Scheduler.RunTaggedOutOfSequence(1.0f / 60, 0);
        logic.Update();
    }
    EXPECT_EQ(delivered, 2);
    EXPECT_FALSE(logic.IsRunning());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
