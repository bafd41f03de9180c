#include <gtest/gtest.h>

#include "battle/hud/MinionCounterWidget.h"
#include "battle/hud/Module.h"
#include "data/assets/AssetManager.h"
#include "game/widgets/Module.h"
#include "platform/tween/Module.h"
#include "support/allocations/AllocationCount.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/Module.h"

namespace Tarnwick {
namespace {

class MinionCounterTest : public InterfaceTest {
protected:
    MinionCounterTest() {
        RegisterTweens();
        RegisterInterface();
        RegisterBattleHud();
        RegisterGameWidgets();
        widget = ShowYaml(R"(
Counter:
  MinionCounterWidget: {counter: Count, timer: Seconds, timerSlider: Radial}
  /Count(Text): {}
  /Seconds(Text): {}
  /Radial: {RadialImageSlider: {image: .}, Image: {}}
)")
                     ->GetComponent<MinionCounterWidget>();
    }
    bool Shows(std::string_view name) const { return Find(name)->GetSceneObject()->IsActiveSelf(); }
    std::string Text(std::string_view name) const { return Find<Label>(name)->GetText(); }

    Ref<MinionCounterWidget> widget;
};

TEST_F(MinionCounterTest, OnlyTheLastMinionDownShowsItsTimer) {
    ASSERT_TRUE(widget->InitFromMinion("Head:Skeleton", 7, 2));
    EXPECT_EQ(Text("Count"), "2/2");
    widget->Knockout(5);
    EXPECT_EQ(Text("Count"), "1/2");
    EXPECT_FALSE(Shows("Radial")) << "One is still standing.";
    widget->Knockout(5);
    EXPECT_TRUE(Shows("Radial"));
    EXPECT_TRUE(Shows("Seconds"));
    EXPECT_FALSE(Shows("Count"));
    widget->UpdateTimer(4.9f);
    EXPECT_EQ(Text("Seconds"), "4s");
    widget->UpdateTimer(6);
    EXPECT_EQ(Text("Seconds"), "4s") << "A shown timer never moves up.";
    StepSeconds(1);
    EXPECT_EQ(Text("Seconds"), "3s");
    StepSeconds(6);
    EXPECT_EQ(Text("Seconds"), "0s") << "A minion that rises late shows none left, never a time below nought.";
    widget->Resurrect();
    EXPECT_FALSE(Shows("Radial"));
    EXPECT_EQ(Text("Count"), "1/2");
}

TEST_F(MinionCounterTest, AHexCoolsDownWithoutSecondsAndAddMakesItAHorde) {
    ASSERT_TRUE(widget->InitFromHex("Hex_Hexbolt", 3));
    widget->Knockout(8);
    EXPECT_TRUE(Shows("Radial"));
    EXPECT_FALSE(Shows("Seconds"));
    widget->Resurrect();
    EXPECT_FALSE(Shows("Radial")) << "Ready again: one of one.";
    widget->Add(2);
    EXPECT_EQ(widget->CurrentVisual(), MinionCounterWidget::VisualType::Horde);
    EXPECT_EQ(Text("Count"), "3/3");
}

TEST_F(MinionCounterTest, AnEmptyIconHidesTheSlotAndCountsStayInRange) {
    EXPECT_FALSE(widget->InitFromMinion("", 1, 3));
    EXPECT_FALSE(widget->GetSceneObject()->IsActiveSelf());
    widget->GetSceneObject()->SetActive(true);
    ASSERT_TRUE(widget->InitFromMinion("Head:Skeleton", 9, 1));
    widget->Resurrect();
    EXPECT_EQ(widget->Count(), 1);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("should never go above maximum"), std::string::npos);
}

// Every hex's cast and every minion's return makes its slot shine.
TEST_F(MinionCounterTest, AShineFlashesInAndOutWithNothingFromTheHeapOnceItsTweensHaveRoom) {
    const auto flashing = ShowYaml(R"(
FlashingCounter:
  MinionCounterWidget: {counter: Count, flash: Flash, flashIn: .25, flashOut: .25}
  /Count(Text): {}
  /Flash: {CanvasGroup: {}}
)")
                              ->GetComponent<MinionCounterWidget>();
    ASSERT_TRUE(flashing->InitFromHex("Hex_Hexbolt", 3));
    const auto flash = Find("Flash")->GetComponent<CanvasGroup>();
    std::vector<int64_t> blocks;
    for (int shine = 0; shine < 2; ++shine) {
        const int64_t before = AllocationCount();
        flashing->Resurrect();
        blocks.push_back(AllocationCount() - before);
        StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(flash->Alpha, 1);
        StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(flash->Alpha, 0);
    }
    EXPECT_EQ(blocks[1], 0);
}

// A drawing's key is longer than the icons' emoji were, and longer than a string holds in place: an icon change
// carries it along rather than copying it at each step, so that it costs the heap about what an emoji's did.
TEST_F(MinionCounterTest, AnIconChangeByALongKeyTakesFromTheHeapNoMoreThanByAShortOne) {
    const auto counter = ShowYaml(R"(
IconCounter:
  MinionCounterWidget: {image: Icon, counter: Count}
  /Count(Text): {}
  /Icon(LoadedIcon): {}
)")
                             ->GetComponent<MinionCounterWidget>();
    NewComponent<AssetManager>()->Initialize();
    const auto icon = Find("Icon")->GetComponent<UIAddressableImage>();
    const std::string shortKeys[] = {"Hex_Hexbolt", "Hex_SoulNova"};
    const std::string longKeys[] = {"Hex_HexboltEvolved", "Hex_SoulNovaEvolved"};
    ASSERT_TRUE(counter->InitFromHex(shortKeys[0], 3));
    const auto blocksOf = [&](const std::string(&keys)[2]) {
        // Each key is shown first, so that its picture is loaded and the scene's lists have room before the count.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& key : keys) counter->UpdateIcon(key);
        }
        int64_t most = 0;
        for (const std::string& key : keys) {
            const int64_t before = AllocationCount();
            counter->UpdateIcon(key);
            most = std::max(most, AllocationCount() - before);
            EXPECT_EQ(icon->GetSprite()->GetKey(), key);
        }
        return most;
    };
    const int64_t byShort = blocksOf(shortKeys);
    const int64_t byLong = blocksOf(longKeys);
    // The widget keeps its own copy of the key that it is given, and the asset manager's load takes one; nothing else
    // on the way copies it.
    EXPECT_LE(byLong, byShort + 2) << "by a short key " << byShort << ", by a long one " << byLong;
}

}  // namespace
}  // namespace Tarnwick
