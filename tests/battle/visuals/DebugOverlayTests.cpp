/*
 * Tests the debug overlay from the measuring of one unit's health to the text on screen. Trackers
 * turn a series of healths and frame times into damage figures, a manager gathers them by group
 * name and writes one row for each group on Refresh, and a separate panel fills numbered labels
 * through a static call. The fixture feeds the trackers by hand, so every figure follows from the
 * numbers in the test.
 */
#include <gtest/gtest.h>

#include "battle/visuals/Module.h"
#include "battle/visuals/debug/HealthTrackers.h"
#include "platform/toolkit/Label.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

class DebugOverlayTest : public InterfaceTest {
protected:
    DebugOverlayTest() {
        RegisterBattleVisuals();
        AddTemplates(R"(
TestDpsRow:
  HealthTrackerDisplay: {}
  /GroupName(Text): {}
  /Dps(Text): {}
  /CumulativeDps(Text): {}
  /TotalDamage(Text): {}
  /TimeToKill(Text): {}
)");
    }

    /// A shown manager with two rows.
    Ref<HealthTrackerManager> Manager() {
        // Both rows start inactive and are listed as views, so the first two groups use them and a
        // third has to be made from rowTemplate.
        const auto overlay = ShowYaml(R"(
Overlay:
  HealthTrackerManager: {updateTime: 0, rowTemplate: TestDpsRow, views: [Row1, Row2]}
  /Row1(TestDpsRow): {active: false}
  /Row2(TestDpsRow): {active: false}
)");
        overlay->SetActive(true);
        return overlay->GetComponent<HealthTrackerManager>();
    }

    // Each health counts as one frame of the given length, and the first is the starting point
    // rather than damage. The counter gives every unit its own name, and the quotes in the YAML
    // let an empty group name through.
    Ref<HealthTracker> Tracker(const std::string& group, const std::vector<int32_t>& healths, float frame = 0.1f) {
        const auto object =
            Spawn("Unit" + std::to_string(++units) + ": {HealthTracker: {groupName: \"" + group + "\"}}");
        const auto tracker = object->GetComponent<HealthTracker>();
        tracker->SetEnabled(false);  // Fed by the test alone.
        for (const int32_t health : healths) tracker->Measure(health, frame);
        return tracker;
    }

    int units = 0;

    static std::vector<std::string> Row(const Ref<HealthTrackerDisplay>& row) {
        return {row->GroupName->GetText(), row->Dps->GetText(), row->CumulativeDps->GetText(),
                row->TotalDamage->GetText(), row->TimeToKill->GetText()};
    }
};

TEST_F(DebugOverlayTest, ATrackerCountsTheLastSecondsDamageAndTheTimeItsUnitTookToDie) {
    // The drops are 10, 0 and 20, so 30 in all. Dps is also 30 although less than a second has
    // passed: it is the sum over the last second, not an average.
    const auto tracker = Tracker("Imp", {100, 90, 90, 70});
    EXPECT_EQ(tracker->CumulativeDamage(), 30);
    EXPECT_EQ(tracker->Dps(), 30);
    EXPECT_FLOAT_EQ(tracker->Ttk(), 0);
    // Twelve frames of 0.1 make 1.2 seconds, enough to push the last hit out of the one-second
    // window.
    for (int frame = 0; frame < 12; ++frame) tracker->Measure(70, 0.1f);
    EXPECT_EQ(tracker->Dps(), 0) << "A second without damage shows none.";
    EXPECT_EQ(tracker->CumulativeDamage(), 30);
    // No health means that the unit is gone, so its remaining 70 joins the 30. The time covers 16
    // frames of 0.1: three from the first hit on, twelve quiet ones and this one.
    tracker->Measure(std::nullopt, 0.1f);
    EXPECT_EQ(tracker->CumulativeDamage(), 100) << "A unit that is gone lost its last health.";
    EXPECT_NEAR(tracker->Ttk(), 1.6f, 1e-4f) << "From the first hit to the death.";
}

TEST_F(DebugOverlayTest, GroupsShowTheirSumsAndTheAverageTimeToKillOfTheUnitsThatDied) {
    const auto manager = Manager();
    // The killed imp loses 5 in each of two one-second frames and the living one loses 2 in one.
    // The last second therefore holds 5 + 2 = 7, the total is 10 + 2 = 12, and the cumulative rate
    // is 10 / 2 + 2 / 1 = 7.
    const auto killed = Tracker("Imp", {10, 5, 0}, 1.0f);
    const auto living = Tracker("Imp", {10, 8}, 1.0f);
    Await(manager->RegisterSelf(killed));
    Await(manager->RegisterSelf(living));
    Await(manager->RegisterSelf(Tracker("Ghoul", {20})));
    manager->Refresh();
    ASSERT_GE(manager->Views().size(), 2u);
    EXPECT_EQ(Row(manager->Views()[0]),
              (std::vector<std::string>{"Imp", "DPS: 7", "CDPS: 7.0", "DMG: 12", "TTK: 2.000 s"}))
        << "The living imp is left out of the average.";
    EXPECT_EQ(Row(manager->Views()[1]),
              (std::vector<std::string>{"Ghoul", "DPS: 0", "CDPS: 0.0", "DMG: 0", "TTK: 0.000 s"}));
    EXPECT_TRUE(TakeErrors().empty());

    Await(manager->RegisterSelf(Tracker("", {5, 4})));
    ASSERT_EQ(manager->Views().size(), 3u) << "A third group makes a third row.";
    EXPECT_TRUE(diagnostics.Contains("There are no more free views left."));
    // The new row has its name checked after another Refresh, which writes the texts. The empty
    // group name must show as the placeholder.
    manager->Refresh();
    EXPECT_EQ(manager->Views()[2]->GroupName->GetText(), HealthTrackerManager::UNNAMED_GROUP);
}

TEST_F(DebugOverlayTest, TheDebugPanelFillsItsFieldsAndIgnoresOthers) {
    // With no panel yet the text is dropped, not kept for later: the first label is still empty at
    // the end.
    DebugPanel::SetDebugField(0, "before any panel");
    const auto panel = ShowYaml(R"(
Panel:
  DebugPanel: {}
  /A(Text): {}
  /B(Text): {}
  /C(Text): {}
)");
    DebugPanel::SetDebugField(1, "enemies 12");
    // The panel has three labels, numbered from 0, so 3 is one past the last.
    DebugPanel::SetDebugField(3, "ignored");
    const auto labels = panel->FindAllInChildren<Label>(Inactive::Include);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->GetText(), "");
    EXPECT_EQ(labels[1]->GetText(), "enemies 12");
    EXPECT_EQ(labels[2]->GetText(), "");
}

}  // namespace
}  // namespace Tarnwick
