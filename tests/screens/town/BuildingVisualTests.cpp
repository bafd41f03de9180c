/*
 * Checks how a building's level picks the stages it shows, how the next stage is drawn as a
 * silhouette, and how an unlock turns that silhouette into the real thing. The fixture spawns
 * buildings from generated YAML and reduces their look to one character per stage. SetLevel comes
 * first in each test of a building, because the stage mapping and the unlock animation both work
 * from the level and maximum it was given. The last test drives the material swapper on its own.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Module.h"
#include "platform/tween/Module.h"
#include "runtime/TypeInfo.h"
#include "screens/town/BuildingVisual.h"
#include "screens/town/ObjectRenderContext.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

class BuildingVisualTest : public SceneFixture {
protected:
    BuildingVisualTest() {
        RegisterRender();
        RegisterTweens();
        RegisterTypes<ObjectRenderer, MaterialSwapper, BuildingVisual>();
    }

    /// A building of `stages` stages, each one model with one material slot.
    Ref<BuildingVisual> Building(int stages) {
        // The counter gives each root its own name, as one test spawns several buildings into the
        // same fixture.
        std::string yaml = "Building" + std::to_string(++spawned) +
                           ":\n  MaterialSwapper: {}\n  BuildingVisual: {silhouetteMaterial: Silhouette, "
                           "unlockColor: \"#6BFFB4\", materialSwapper: ., additiveLevels: [";
        std::string children;
        for (int i = 0; i < stages; ++i) {
            yaml += (i ? ", S" : "S") + std::to_string(i);
            children += "  /S" + std::to_string(i) + ": {ModelRenderer: {Model: Gravestone, Material: HitFlash}}\n";
        }
        return Spawn(yaml + "]}\n" + children)->GetComponent<BuildingVisual>();
    }

    /// Per stage: '-' hidden, 'o' in its own colours, 's' as a silhouette.
    static std::string Look(const BuildingVisual& visual) {
        std::string look;
        for (const auto& stage : visual.additiveLevels) {
            const auto material = stage->GetComponent<ModelRenderer>()->GetMaterial();
            // Hidden is tested first, so a stage that is switched off reads '-' whatever material
            // it carries.
            look += !stage->IsActiveSelf() ? '-' : material == visual.silhouetteMaterial ? 's' : 'o';
        }
        return look;
    }

    int spawned = 0;
};

TEST_F(BuildingVisualTest, LevelsSpreadOverTheStagesBetweenTheBaseAndTheTop) {
    struct Case {
        int stages;
        std::optional<int32_t> maxLevel;
        std::vector<int32_t> stageOfLevel;  // Of levels 0, 1, ...
    };
    // With 4 stages and a top level of 10, level 0 is stage 0, level 10 is stage 3, and levels 1
    // to 9 share stages 1 and 2. With a top level of 1, level 1 jumps straight to the last stage
    // and level 2 stays there. Without a maximum the level is the stage, even at 3, which is past
    // the last index of three stages.
    for (const Case& c : {Case{4, 10, {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3}}, Case{6, 5, {0, 1, 2, 3, 4, 5}},
                          Case{3, 1, {0, 2, 2}}, Case{3, std::nullopt, {0, 1, 2, 3}}}) {
        const auto visual = Building(c.stages);
        visual->SetLevel(0, c.maxLevel);
        for (size_t level = 0; level < c.stageOfLevel.size(); ++level)
            EXPECT_EQ(visual->StageOf(static_cast<int32_t>(level)), c.stageOfLevel[level]) << c.stages << " " << level;
    }
    EXPECT_EQ(BuildingVisual::RemapInt(5, 0, 10, 0, 4), 2);
    // A source range of no width has nothing to divide by; the result is the upper end of the
    // target range.
    EXPECT_EQ(BuildingVisual::RemapInt(3, 2, 2, 0, 7), 7);
}

TEST_F(BuildingVisualTest, TheStagesReachedShowAndTheNextStageChangeIsASilhouette) {
    struct Case {
        int stages;
        int32_t level;
        std::optional<int32_t> maxLevel;
        std::string look;
    };
    // In "oss" level 1 is already the top, so the next change brings stages 1 and 2 together and
    // both are silhouettes. In "os--" only stage 1 comes next, and the later ones stay hidden.
    for (const Case& c : {Case{4, 0, 10, "os--"}, Case{4, 3, 10, "oos-"}, Case{4, 10, 10, "oooo"}, Case{3, 0, 1, "oss"},
                          Case{3, 1, 1, "ooo"}, Case{5, 1, std::nullopt, "oos--"}}) {
        const auto visual = Building(c.stages);
        visual->SetLevel(c.level, c.maxLevel);
        EXPECT_EQ(Look(*visual), c.look) << c.stages << " " << c.level;
    }
}

TEST_F(BuildingVisualTest, AnUnlockGrowsTheNewStageInAndGivesItItsOwnColours) {
    const auto visual = Building(4);
    // Read before SetLevel, which puts the silhouette material on this stage.
    const auto own = visual->additiveLevels[1]->GetComponent<ModelRenderer>()->GetMaterial();
    visual->SetLevel(0, 10);
    ASSERT_EQ(Look(*visual), "os--");

    // From level 2 to 3 of ten the stage stays: nothing plays.
    visual->SetLevel(2, 10);
    auto unchanged = visual->PlayUnlockAnimations(3);
    EXPECT_TRUE(unchanged.IsCompleted());

    // Back to level 0, so that going to level 1 crosses from stage 0 to stage 1 and there is
    // something to play.
    visual->SetLevel(0, 10);
    auto growing = visual->PlayUnlockAnimations(1);
    // Partway through, the stage is still short of full size and does not yet have its own
    // material.
    StepSeconds(0.5f);
    EXPECT_FALSE(growing.IsCompleted());
    const auto stage = visual->additiveLevels[1];
    EXPECT_LT(stage->GetTransform()->GetLocalScale().x, 0.95f);
    EXPECT_NE(stage->GetComponent<ModelRenderer>()->GetMaterial(), own);
    Await(std::move(growing), 2);
    EXPECT_EQ(stage->GetTransform()->GetLocalScale(), Vector3::One);
    EXPECT_EQ(stage->GetComponent<ModelRenderer>()->GetMaterial(), own);
}

TEST_F(BuildingVisualTest, TheSwapperRestoresTheMaterialsThatARendererWasMadeWith) {
    const auto root = Spawn(R"(
Root:
  MaterialSwapper: {}
  /Slotted: {ModelRenderer: {Model: Gravestone, Material: HitFlash}}
  /Bare: {active: false, ModelRenderer: Gravestone}
)");
    const auto swapper = root->GetComponent<MaterialSwapper>();
    const auto slotted = root->GetTransform()->Find("Slotted")->GetComponent<ModelRenderer>();
    const auto bare = root->GetTransform()->Find("Bare")->GetComponent<ModelRenderer>();
    const auto own = slotted->Materials;
    const auto first = Make<Material>();
    const auto second = Make<Material>();

    // Two swaps without a reset between them: the reset must bring back the material from before
    // the first swap, not `first`. The renderer without slots must gain none from either step.
    swapper->SetMaterial(root, first);
    swapper->SetMaterial(root, second);
    EXPECT_EQ(slotted->Materials, std::vector<Ref<Material>>{second});
    EXPECT_TRUE(bare->Materials.empty());
    swapper->ResetMaterial(root);
    EXPECT_EQ(slotted->Materials, own);
    EXPECT_TRUE(bare->Materials.empty());
}

}  // namespace
}  // namespace Tarnwick
