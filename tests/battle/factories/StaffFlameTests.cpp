// The staff's head burns in its element, and with another flame once the weapon has evolved: that one is built while
// the hero is made, so that the evolution shows it and builds nothing.
#include <gtest/gtest.h>

#include "battle/visuals/Module.h"
#include "battle/visuals/effects/MaterialSwitcher.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

class StaffFlame : public BattleFixture {
protected:
    StaffFlame() {
        RegisterBattleVisuals();
        AddTemplates(R"(
Flame_Bone: {}
Flame_Evolved: {}
)");
        staff = Spawn(R"(
Staff:
  EvolvedVFXSwitcher:
    target: Head
    vfxStaffScriptables:
      - {StaffType: Skeletal, Prefab: Flame_Bone}
      - {StaffType: Evolved, Prefab: Flame_Evolved}
  /Head: {}
)");
        switcher = staff->GetComponent<EvolvedVFXSwitcher>();
    }

    /// Each flame on the staff's head, in the order they were built, and whether it shows.
    std::vector<std::string> Flames() const {
        std::vector<std::string> flames;
        for (const auto& head : staff->GetTransform()->GetChildren()) {
            for (const auto& flame : head->GetChildren()) {
                const std::string& name = flame->GetSceneObject()->GetName();
                const bool evolved = name.starts_with("Flame_Evolved");
                flames.push_back(std::string(evolved ? "evolved" : "bone") +
                                 (flame->GetSceneObject()->IsActiveSelf() ? " shown" : " hidden"));
            }
        }
        return flames;
    }

    Ref<SceneObject> staff;
    Ref<EvolvedVFXSwitcher> switcher;
};

TEST_F(StaffFlame, TheEvolvedFlameIsBuiltAheadHiddenAndTheEvolutionOnlyShowsIt) {
    using Flames = std::vector<std::string>;
    // As the hero is made: the evolved flame first, then the element's.
    Await(switcher->PrepareEvolved());
    Await(switcher->SetElement(EntityElement::Skeletal));
    ASSERT_EQ(this->Flames(), (Flames{"evolved hidden", "bone shown"}));

    Await(switcher->SetEvolved());
    EXPECT_EQ(this->Flames(), (Flames{"evolved shown", "bone hidden"}));
    Await(switcher->PrepareEvolved());
    Await(switcher->SetElement(EntityElement::Skeletal));
    EXPECT_EQ(this->Flames(), (Flames{"evolved hidden", "bone shown"})) << "Each flame is built once";
}

}  // namespace
}  // namespace Tarnwick
