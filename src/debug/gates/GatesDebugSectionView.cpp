/*
 * Writes a tester's choices into one options object that CommonLocator holds. Each showing wires
 * the button and refills the dropdown before the section's scene object is made active. The
 * handlers then reach the object through GetOptions, so a choice outlasts the section.
 */
#include "debug/gates/GatesDebugSectionView.h"

#include "framework/core/CommonLocator.h"
#include "minigames/gates/StageData.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace {

constexpr std::string_view RandomStage = "Random";

}  // namespace

void GatesDebugSectionView::Describe(TypeBuilder<GatesDebugSectionView> type) {
    type.Base<BaseDebugSectionView>().Fields(FIELD(showStageKeyButton), FIELD(stageSelectionDropdown));
}

Ref<Gates::GatesDebugOptions> GatesDebugSectionView::GetOptions() {
    if (const auto options = CommonLocator::TryGet<Gates::GatesDebugOptions>()) return options;
    const auto options = Make<Gates::GatesDebugOptions>();
    // Registering makes the next call find this same object; otherwise each handler would write to
    // a fresh one.
    CommonLocator::Register<Gates::GatesDebugOptions>(options);
    return options;
}

void GatesDebugSectionView::OnShow() {
    if (showStageKeyButton) {
        // OnShow runs at every showing, so old handlers go first; otherwise one press would run
        // the handler once per showing.
        showStageKeyButton->Clicked.Clear();
        const Weak<GatesDebugSectionView> self(this);
        showStageKeyButton->Clicked.Add(this, [self] {
            if (const auto held = self.Lock()) held->OnShowStageButton();
        });
    }
    if (stageSelectionDropdown) {
        // Entry 0 is "Random" and the stage names follow it, so choosing entry 0 stores that word
        // as the StageId.
        std::vector<std::string> options{std::string(RandomStage)};
        for (auto& name : Gates::StageResourceNames()) options.push_back(std::move(name));
        stageSelectionDropdown->SetOptions(std::move(options));
        stageSelectionDropdown->ValueChanged.Clear();
        const Weak<GatesDebugSectionView> self(this);
        stageSelectionDropdown->ValueChanged.Add(this, [self](int index) {
            if (const auto held = self.Lock()) held->OnStageSelection(index);
        });
    }
    GetSceneObject()->SetActive(true);
}

void GatesDebugSectionView::OnShowStageButton() {
    GetOptions()->ShowStageKey = true;
    if (showStageKeyButton) showStageKeyButton->GetSceneObject()->SetActive(false);
}

void GatesDebugSectionView::OnStageSelection(int index) {
    if (!stageSelectionDropdown) return;
    const auto& options = stageSelectionDropdown->GetOptions();
    // With "Random" and three stages, indices 0 to 3 are taken; -1 or 4 leaves StageId unchanged.
    if (index < 0 || static_cast<size_t>(index) >= options.size()) return;
    GetOptions()->StageId = options[static_cast<size_t>(index)];
}

void GatesDebugSectionView::OnHide() {
    GetSceneObject()->SetActive(false);
}

void RegisterGatesDebugSection() {
    RegisterTypes<GatesDebugSectionView>();
}

}  // namespace Tarnwick
