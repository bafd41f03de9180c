// The debug menu's section of the gate run: a tester picks the stage of the next runs, or Random again, and may have
// the runs show their stage's name. The choices live in the service locator until the game is closed.
#pragma once

#include "debug/menu/DebugSection.h"

namespace Quorvel {
class Dropdown;
}

namespace Tarnwick::Gates {
struct GatesDebugOptions;
}

namespace Tarnwick {

using namespace Quorvel;

class GatesDebugSectionView final : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<GatesDebugSectionView> type);

    /// The options of the service locator, made and registered there on first use.
    static Ref<Gates::GatesDebugOptions> GetOptions();
    void OnShowStageButton();
    void OnStageSelection(int index);

    Ref<Button> showStageKeyButton;
    Ref<Dropdown> stageSelectionDropdown;

protected:
    void OnDestroyObject() override { BaseDebugSectionView::OnDestroyObject(); }
    void OnShow() override;
    void OnHide() override;
    void OnClear() override {}
};

void RegisterGatesDebugSection();

}  // namespace Tarnwick
