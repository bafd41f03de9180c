/*
 * Tests the debug section of the gates minigame in a shown view: its dropdown lists the stages,
 * and a choice in it is written to one options object found through the locator. The test holds
 * that object while it hides and shows the section, so that changes made through the view can be
 * read from it.
 */
#include "debug/gates/GatesDebugSectionView.h"
#include "debug/menu/Module.h"
#include "framework/core/CommonLocator.h"
#include "minigames/gates/StageData.h"
#include "platform/assets/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Controls.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/elements/Module.h"

#include <algorithm>

namespace Tarnwick {
namespace {

class GatesDebugSection : public InterfaceTest {
protected:
    GatesDebugSection() {
        RegisterInterfaceElements();
        RegisterDebugMenu();
        RegisterGatesDebugSection();
    }
};

TEST_F(GatesDebugSection, ListsRandomAndEveryStageAndKeepsTheChoiceForTheNextRuns) {
    const auto object = Show("GatesDebugSectionView");
    const auto section = object->GetComponent<GatesDebugSectionView>();
    ASSERT_TRUE(section);
    section->Show();
    Step();
    const auto& options = section->stageSelectionDropdown->GetOptions();
    ASSERT_EQ(options.size(), 13u) << "Random, the eleven stages and the siege.";
    EXPECT_EQ(options.front(), "Random");
    // Gives the size of the list for a missing name, which is why the check below compares with
    // it.
    const auto at = [&](std::string_view name) { return std::ranges::find(options, name) - options.begin(); };
    for (const auto* name : {"stage0", "stage10", "siege"})
        EXPECT_LT(at(name), static_cast<std::ptrdiff_t>(options.size())) << name;
    Screenshot("gates_debug_section");

    section->stageSelectionDropdown->SetValue(static_cast<int>(at("stage3")));
    const auto chosen = CommonLocator::Get<Gates::GatesDebugOptions>();
    EXPECT_EQ(chosen->StageId, "stage3");
    section->OnShowStageButton();
    EXPECT_TRUE(chosen->ShowStageKey);
    EXPECT_FALSE(section->showStageKeyButton->GetSceneObject()->IsActiveSelf()) << "It can be pressed only once.";
    section->Hide();
    section->Show();
    EXPECT_EQ(GatesDebugSectionView::GetOptions(), chosen) << "One set of options outlives every show.";
    // Entry 0 is Random, as checked above. The object fetched before the section was hidden must
    // still be the one that is written to.
    section->stageSelectionDropdown->SetValue(0);
    EXPECT_EQ(chosen->StageId, "Random");
}

}  // namespace
}  // namespace Tarnwick
