// What a status source reports of the unit's template while it puts its status on.
#include "LogicFixture.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class StatusSources : public LogicFixture {
protected:
    /// A unit whose template holds an effect object of that name, with no player on it.
    Entity WithBrokenEffect(std::string_view key) {
        const Entity unit = Spawn({});
        const auto visual = GiveVisual(unit);
        const auto effects = SceneObject::Create("Effects");
        SceneObject::Create(std::string(key), effects->GetTransform());
        TypeOf<AVisualComponent>().FindField("sharedEffects")->Modify(visual.Get(), [&](void* field) {
            *static_cast<Ref<SceneObject>*>(field) = effects;
        });
        return unit;
    }
};

TEST_F(StatusSources, AStunWhoseEffectObjectHasNoPlayerReportsTheTemplateOnAndOff) {
    const auto stun =
        Status<StunStatusDefinition>(1, [](StunStatusDefinition& definition) { definition.EffectName = "StunEffect"; });
    const Entity broken = WithBrokenEffect("StunEffect");
    stun->AddSelfToEntity(broken);
    const std::string report =
        "Missing VFXPlayer component on the visual: " + broken.ToString() + " for vfx key StunEffect";
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith(report)));
    EXPECT_THAT(AnimatorOf(broken).Calls, ElementsAre("pause")) << "The stun holds all the same.";

    broken.Get<StunComponent>().RemoveAction(broken);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith(report)));

    // A unit that has no such effect at all is no fault.
    const Entity plain = WithBrokenEffect("FreezeEffect");
    stun->AddSelfToEntity(plain);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
