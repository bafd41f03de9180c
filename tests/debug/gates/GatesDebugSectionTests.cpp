#include "debug/gates/GatesDebugSectionView.h"
#include "debug/menu/Module.h"
#include "framework/core/CommonLocator.h"
#include "minigames/gates/StageData.h"
#include "platform/assets/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Controls.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/elements/Module.h"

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
    ASSERT_EQ(options.size(), 12u) << "Random and the eleven stages.";
    EXPECT_EQ(options.front(), "Random");
    EXPECT_EQ(options[1], "stage0");
    EXPECT_EQ(options.back(), "stage10");
    Screenshot("gates_debug_section");

    section->stageSelectionDropdown->SetValue(4);
    const auto chosen = CommonLocator::Get<Gates::GatesDebugOptions>();
    EXPECT_EQ(chosen->StageId, "stage3");
    section->OnShowStageButton();
    EXPECT_TRUE(chosen->ShowStageKey);
    EXPECT_FALSE(section->showStageKeyButton->GetSceneObject()->IsActiveSelf()) << "It can be pressed only once.";
    section->Hide();
    section->Show();
    EXPECT_EQ(GatesDebugSectionView::GetOptions(), chosen) << "One set of options outlives every show.";
    section->stageSelectionDropdown->SetValue(0);
    EXPECT_EQ(chosen->StageId, "Random");
}

}  // namespace
}  // namespace Tarnwick
