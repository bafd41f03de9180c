/*
 * Spawns a fixed scene from text, then adds walking figures one at a time until the requested
 * number is reached. Positions come from a formula of the loop index, while the kind of each
 * figure is picked with VisualRandom. Figures near the centre come from Army and face outward;
 * those farther off come from Horde and face the centre.
 */
#include "support/crowd/Crowd.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Module.h"
#include "platform/particles/Module.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Module.h"
#include "platform/scene/Random.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

// Shot follows its target by the name Hero, so the two must be renamed together. Hero has a
// rotation but no position, and SpawnCrowd measures its distances from the origin.
constexpr const char* Field = R"(
CrowdField:
  GroundRenderer: Grass
  /Camera: {Camera: {}, CameraBlender: {}}
  /Shot: {FollowCamera: {Target: Hero, Distance: 64}}
  /Graves: {PropScatter: {Models: [Gravestone, Gravestone, GraveCross, DeadTree, Rock], Spacing: 6, Clearing: [12, 12], Turn: 20}}
  /Weeds: {PropScatter: {Models: [GrassTuft, GrassTuft, Toadstools], Spacing: 3.5, Density: 0.4}}
  /Hero:
    rotation: [0, 160, 0]
    ModelRenderer: Necromancer
    Animator: Biped
    /Hand: {BoneSocket: HandR, /Weapon: {ModelRenderer: Scythe}}
    /Light(LightPool): {}
  /Blast: {at: [4, 0, 7], GroundDecal: {Size: [6, 6], Fill: 0.6}}
  /Breath: {at: [-7, 0, -2], rotation: [0, 120, 0], GroundDecal: {Shape: Cone, Size: [1, 6], Fill: 0.5}}
  /Charge: {at: [5, 0, -9], rotation: [0, -30, 0], GroundDecal: {Shape: Lane, Size: [2, 8], Fill: 0.4}}
  /Altar: {at: [-3, 0, 5], GroundDecal: {Shape: Dial, Size: [4, 4], Hole: 0.7, OnTop: false, Fill: 0.7, BackColor: "#00000050", FillColor: "#6BFFB4C0", EdgeColor: "#FFFFFF80"}}
  /Bolt: {LineRenderer: {Points: [[0, 1, 0], [4, 1, 4], [2, 1, 9]], Jitter: 0.35, StartColor: "#BFF4FF", EndColor: "#7FD4FF", StartWidth: 0.3}}
  /Fire(Flames): {at: [-2, 0, -5]}
  /Death(DeathBurst): {at: [3, 0, -3]}
  /Air(Fireflies): {}
)";

struct Kind {
    const char* Model;
    const char* Controller;
};

// Repeated entries weight the pick: two of the three here are skeletons, and two of the four in
// Horde are imps.
constexpr Kind Army[] = {{"Skeleton", "Biped"}, {"Skeleton", "Biped"}, {"Wraith", "Floater"}};
constexpr Kind Horde[] = {{"Imp", "Biped"}, {"Imp", "Biped"}, {"Hellhound", "Beast"}, {"Ooze", "Blob"}};

// The heading must not be zero, or there is no direction to look in; SpawnCrowd ensures this by
// skipping points nearer than 2.2 to the origin.
void SpawnFigure(const Kind& kind, Vector3 position, Vector3 heading, bool flashes) {
    const auto figure = SceneObject::Create(kind.Model);
    figure->GetTransform()->SetPositionAndRotation(position, Quaternion::LookRotation(heading));
    const auto renderer = figure->AddComponent<ModelRenderer>();
    renderer->Model = Assets::Load<Model>(kind.Model);
    if (flashes) renderer->SetMaterial(Assets::Load<Material>("HitFlash"));
    const auto animator = figure->AddComponent<Animator>();
    // The controller is set before the Walking flag, which is a parameter of that controller.
    animator->SetController(Assets::Load<AnimatorController>(kind.Controller));
    animator->SetBool("Walking", true);
}

}  // namespace

void SpawnCrowd(int figures) {
    // The modules are registered before the scene text is spawned, because the text names their
    // components.
    RegisterRender();
    RegisterAnimation();
    RegisterParticles();
    SteppedWorld::Spawn(Field);

    // An even spread over the trapezium that the camera sees, with room left round the hero.
    for (int i = 0, placed = 1; placed < figures; ++i) {
        // Fractional parts of multiples of two constants spread the points evenly without clumps.
        // For i = 1, across is about 0.51, so x is about 6.6, and z is about 8.2.
        const float across = std::fmod(static_cast<float>(i) * 0.7548777f, 1.0f) * 2 - 1;
        const float z = Math::Lerp(-18, 28, std::fmod(static_cast<float>(i) * 0.5698403f, 1.0f));
        const Vector3 position{across * 13, 0, z};
        const float distance = position.Length();
        // The allowed half-width grows from 7.6 at z = -18 to 12.2 at z = 28. A rejected point
        // does not raise placed, so the loop simply tries the next index. Index 0 gives x = -13 at
        // z = -18 and is rejected; index 1 is within its limit of about 10.2 and, at a distance of
        // about 10.5, becomes one of the Horde.
        if (std::abs(position.x) > 9.4f + z * 0.1f || distance < 2.2f) continue;
        const bool isMinion = distance < 4.8f;
        // The count starts at 1 for the hero, so 60 figures means 59 spawned here, the last of
        // them with the HitFlash material.
        SpawnFigure(isMinion ? VisualRandom.Pick(Army) : VisualRandom.Pick(Horde), position,
                    isMinion ? position : -position, ++placed % 60 == 0);
    }
}

}  // namespace Quorvel
