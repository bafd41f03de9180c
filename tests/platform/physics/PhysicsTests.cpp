/*
 * Puts colliders, bodies and movers into a test scene and checks what the physics reports about
 * them: trigger enters and exits, pushes, slides along walls, rays and sphere queries. Most
 * contact tests spawn objects from YAML, change them, run steps, and read the log that a listener
 * component wrote during those steps. The crowded tests compare that log with a direct overlap
 * test of the colliders' prisms, pair by pair. Random fields come from fixed seeds, so a failure
 * can be repeated.
 */
#include <set>

#include "platform/physics/Bodies.h"
#include "platform/physics/Module.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Prism.h"
#include "support/allocations/AllocationCount.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

// Logs what it is told as one string, in the order of the calls: entering A and then leaving B
// reads "+A-B". The signs also part the names, so a name used with it must hold neither sign.
struct Listener final : Component, ITriggerListener {
    void OnTriggerEnter(Collider& other) override {
        Heard += "+" + other.GetName();
        // Runs after the name is logged, so a callback may destroy or switch off the other
        // collider and the enter still shows in the log.
        if (OnEnter) OnEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Heard += "-" + other.GetName(); }

    std::string Heard;
    std::function<void(Collider&)> OnEnter;
};

// Has no callbacks. It only fills a place among an object's components, which a listener can take
// over later.
struct Marker final : Component {};

/// Counts, and takes nothing from the heap to do so.
struct Counter final : Component, ITriggerListener {
    void OnTriggerEnter(Collider&) override { ++Entered; }
    void OnTriggerExit(Collider&) override {}

    int Entered = 0;
};

// Gives the contact tests the physics, a demon template and ways to read a listener's log. The
// template names no position, so demons that a test does not move stand on one spot.
class Contacts : public SceneFixture {
protected:
    Contacts() {
        RegisterPhysics();
        AddTemplates("Demon: {layer: EnemyHurt, CapsuleCollider: {Radius: 0.5}}");
    }

    static Ref<Listener> Demon() { return Assets::Instantiate("Demon")->AddComponent<Listener>(); }
    // The name is set on the object as well, since the log is compared with the exact text of the
    // collider's name.
    static Ref<SceneObject> Named(std::string name, std::string body) {
        const auto object = Spawn(name + ": " + body);
        object->SetName(name);
        return object;
    }
    // Taking the log empties it, so each call tells only what is new since the last. Two steps run
    // rather than one, so that an enter repeated in the second would show up as "+Blade+Blade".
    static std::string Hear(const Ref<Listener>& listener) {
        Step(2);
        return std::exchange(listener->Heard, "");
    }
    /// Takes what the listener heard since it was last asked into the names of the colliders that it is inside.
    static void Follow(Listener& listener, std::set<std::string>& inside) {
        const std::string heard = std::exchange(listener.Heard, "");
        // Each turn reads one sign and the name up to the next sign or the end. For "+B1-B2" the
        // first turn inserts B1 and moves `at` to 3, the second erases B2 and ends at 6. Searching
        // from `at + 1` skips the sign being read.
        for (size_t at = 0; at < heard.size();) {
            const size_t end = std::min(heard.find_first_of("+-", at + 1), heard.size());
            const std::string name = heard.substr(at + 1, end - at - 1);
            // The casts give both branches one type, as insert and erase return different ones.
            heard[at] == '+' ? void(inside.insert(name)) : void(inside.erase(name));
            at = end;
        }
    }
    /// The blows whose shapes overlap the listener's collider now.
    static std::set<std::string> Overlapping(Listener& listener, const std::vector<Ref<SceneObject>>& blows) {
        std::set<std::string> overlapping;
        // The prisms are asked for at the call and compared pair by pair, so the answer does not
        // depend on what the steps found. Layers are not looked at: callers pass only blows that
        // the listener's layer can meet.
        const Prism own = listener.GetComponent<Collider>()->GetPrism();
        for (const auto& blow : blows) {
            if (own.Overlaps(blow->GetComponent<Collider>()->GetPrism())) overlapping.insert(blow->GetName());
        }
        return overlapping;
    }
};

TEST_F(Contacts, EachWayIntoAnOverlapEntersOnce) {
    const auto demon = Demon();
    // The blade is 0.2 wide along x and 4 long along z, so at x = 2 it ends at 1.9, clear of the
    // demon's radius of 0.5.
    const auto blade = Named("Blade", "{layer: FriendlyAttack, at: [2, 0, 0], BoxCollider: {Size: [0.2, 1, 4]}}");
    Transform& pose = *blade->GetTransform();
    EXPECT_EQ(Hear(demon), "");

    // Turned by 85 degrees, its length lies almost along x and reaches back about 2, to the
    // demon's middle.
    pose.SetEulerAngles({0, 85, 0});
    EXPECT_EQ(Hear(demon), "+Blade");
    blade->SetActive(false);
    blade->SetActive(true);
    // Switching off tells no exit, so the log holds a fresh enter alone and no "-Blade" before it.
    EXPECT_EQ(Hear(demon), "+Blade");
    // At half size the blade reaches only 1 back from x = 2 and ends clear of the demon. The
    // mirrored scale after it brings the full length back, so a negative scale must count by its
    // size.
    pose.SetLocalScale(Vector3::One / 2);
    EXPECT_EQ(Hear(demon), "-Blade");
    pose.SetLocalScale({-1, 1, -1});
    EXPECT_EQ(Hear(demon), "+Blade");
    // Only the height parts them here: one unit tall, the blade now spans 2.5 to 3.5, above the
    // demon.
    pose.SetPosition({2, 3, 0});
    EXPECT_EQ(Hear(demon), "-Blade");
}

TEST_F(Contacts, TheLayerTableAloneKeepsOffFriendlyFire) {
    const auto demon = Demon();
    // All three shapes stand on the demon's spot, so nothing but their layers can keep the
    // fireball and the balm from being heard.
    Named("Fireball", "{layer: EnemyAttack, SphereCollider: {}}");
    Named("Balm", "{layer: FriendlyHeal, SphereCollider: {}}");
    Named("Bone", "{layer: FriendlyAttack, SphereCollider: {}}");
    EXPECT_EQ(Hear(demon), "+Bone");
}

TEST_F(Contacts, AColliderMovedToAnotherLayerMeetsWhatThatLayerMeets) {
    const auto demon = Demon();
    const auto bone = Named("Bone", "{layer: FriendlyAttack, SphereCollider: {}}");
    EXPECT_EQ(Hear(demon), "+Bone");
    bone->SetLayer(Layers::Find("EnemyAttack"));
    // A change of layer ends the contact with an exit, unlike switching off or destroying, which
    // tell none.
    EXPECT_EQ(Hear(demon), "-Bone");
    bone->SetLayer(Layers::Find("FriendlyAttack"));
    EXPECT_EQ(Hear(demon), "+Bone");
}

TEST_F(Contacts, AListenerAddedInThePlaceOfAnotherComponentHears) {
    // The object ends with as many components as when the physics last looked at it: one went at a frame's end, and
    // the listener came in the next.
    const auto hurt = Named("Hurt", "{layer: EnemyHurt, CapsuleCollider: {Radius: 0.5}}");
    const auto marker = hurt->AddComponent<Marker>();
    Named("Bone", "{layer: FriendlyAttack, SphereCollider: {}}");
    // Lets the physics see the object with the marker on it, so that the listener later brings the
    // component count back to one it has already met.
    Step();
    Destroy(marker);
    Step();
    EXPECT_EQ(Hear(hurt->AddComponent<Listener>()), "+Bone");
}

TEST_F(Contacts, AColliderMadeSolidMeetsAsASolidFromTheNextStep) {
    // A solid demon still hears a trigger: one trigger in the pair is enough for a contact.
    const auto demon =
        Named("Solid", "{layer: EnemyHurt, CapsuleCollider: {IsTrigger: false}}")->AddComponent<Listener>();
    const auto bone = Named("Bone", "{layer: FriendlyAttack, SphereCollider: {}}")->GetComponent<Collider>();
    EXPECT_EQ(Hear(demon), "+Bone");
    // Two solids that no body moves make no contact.
    bone->SetIsTrigger(false);
    EXPECT_EQ(Hear(demon), "-Bone");
    bone->SetIsTrigger(true);
    EXPECT_EQ(Hear(demon), "+Bone");
}

TEST_F(Contacts, AShotThatIsSpentOnItsFirstTargetSparesTheNext) {
    const auto first = Demon();
    const auto second = Demon();
    // Both demons stand on the shot, so one step finds both overlaps. The shot is destroyed inside
    // the first report, and the second pair must be dropped although it was already touching.
    first->OnEnter = [](Collider& shot) { DestroyNow(shot.GetSceneObject()); };
    Named("Bone", "{layer: FriendlyAttack, SphereCollider: {}}");
    EXPECT_EQ(Hear(first), "+Bone");
    EXPECT_EQ(second->Heard, "");
}

TEST_F(Contacts, InACrowdedFieldEachOverlapEntersOnceWhateverTheSizes) {
    // Demons packed tighter than they are wide, blows from a pebble to a whole field, and one wall across it all.
    std::vector<Ref<Listener>> demons;
    std::vector<Ref<Collider>> blows;
    uint32_t seed = 7;
    // The unsigned product wraps round, which is well defined. The upper 24 bits divided by 2^24
    // give a fraction from 0 up to but not including 1, and a float holds 24 bits exactly, so no
    // rounding reaches 1.
    const auto next = [&](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int index = 0; index < 120; ++index) {
        demons.push_back(Demon());
        demons.back()->GetTransform()->SetPosition({next(-6, 6), 0, next(-6, 6)});
    }
    for (int index = 0; index < 80; ++index) {
        // The first blow covers the whole field; the others run from 0.05 to 1.5, so very
        // different sizes lie side by side.
        const float radius = index == 0 ? 9 : next(0.05f, 1.5f);
        const auto blow = Named(fmt::format("B{}", index), fmt::format("{{layer: FriendlyAttack, at: [{}, 0, {}], "
                                                                       "SphereCollider: {{Radius: {}}}}}",
                                                                       next(-7, 7), next(-7, 7), radius));
        blows.push_back(blow->GetComponent<Collider>());
    }
    blows.push_back(
        Named("Wall", "{layer: FriendlyAttack, BoxCollider: {Size: [30, 1, 0.3]}}")->GetComponent<Collider>());
    Step(2);

    for (const auto& demon : demons) {
        // Names are joined in the order in which the blows were made, so the comparison asks for
        // the enters in that order, and for no repeat from the second step.
        std::string expected;
        const Prism own = demon->GetComponent<Collider>()->GetPrism();
        for (const auto& blow : blows) {
            if (own.Overlaps(blow->GetPrism())) expected += "+" + blow->GetName();
        }
        EXPECT_EQ(demon->Heard, expected);
    }
}

TEST_F(Contacts, AFieldThatSpreadsOutStepsWithNothingFromTheHeap) {
    // Packed into one band at first, then over a hundred, with a layer filed only from the middle on, and the blow's
    // first contacts coming with the first spread.
    std::vector<Ref<Transform>> demons;
    for (int index = 0; index < 40; ++index) demons.push_back(Assets::Instantiate("Demon")->GetTransform());
    const auto blow = Spawn("Blow: {layer: FriendlyAttack, SphereCollider: {Radius: 1}}");
    const auto bolt = Spawn("Bolt: {layer: EnemyAttack, SphereCollider: {Radius: 1}}");
    // A counter listens here, as a log string would itself take memory when it grows.
    const auto heard = blow->AddComponent<Counter>();
    bolt->AddComponent<Counter>();
    bolt->SetActive(false);
    // Warm, with the blow beside the field along x and so meeting none of it yet.
    blow->GetTransform()->SetPosition({500, 0, 0});
    // Whatever the physics sets up on first use is taken in these steps, before any counting
    // starts.
    Step(2);
    std::vector<int64_t> blocks;
    for (int step = 1; step <= 10; ++step) {
        for (size_t index = 0; index < demons.size(); ++index) {
            // The field widens from 2 at the first step to 200 at the tenth, so z runs from -1 to
            // 0.95 at first and from -100 to 95 at the end.
            const float spread = static_cast<float>(step * step) * 2;
            demons[index]->SetPosition({0, 0, spread * (static_cast<float>(index) / demons.size() - 0.5f)});
        }
        blow->GetTransform()->SetPosition({0, 0, static_cast<float>(step)});
        // Switched on before the count is read, so only what the step does with the new layer is
        // measured.
        if (step == 5) bolt->SetActive(true);
        const int64_t before = AllocationCount();
        Step();
        // The difference is worked out before the vector grows to take it, so the test's own
        // memory stays out of the numbers.
        blocks.push_back(AllocationCount() - before);
    }
    EXPECT_EQ(blocks, std::vector<int64_t>(10, 0));
    // Without contacts the zeros above would prove little: the blow must really have met some
    // demons.
    EXPECT_GT(heard->Entered, 1);
}

TEST_F(Contacts, AFieldOnTheMoveWithComersAndGoersMissesNoOverlap) {
    // The sweep starts each step from the order of the step before: demons that cross each other, blows that come and
    // go, and once many comers at a time, all must still be found.
    uint32_t seed = 11;
    const auto next = [&](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Ref<Listener>> demons;
    for (int index = 0; index < 60; ++index) {
        demons.push_back(Demon());
        demons.back()->GetTransform()->SetPosition({next(-8, 8), 0, next(-8, 8)});
    }
    std::vector<Ref<SceneObject>> blows;
    // Numbers are not used again, so a blow that comes later cannot be taken for one that has
    // gone.
    int named = 0;
    const auto addBlows = [&](int count) {
        for (int index = 0; index < count; ++index) {
            blows.push_back(Named(fmt::format("B{}", named++), fmt::format("{{layer: FriendlyAttack, at: [{}, 0, {}], "
                                                                           "SphereCollider: {{Radius: {}}}}}",
                                                                           next(-8, 8), next(-8, 8), next(0.2f, 2))));
        }
    };
    addBlows(20);
    // Kept from step to step and changed only by what is heard. A missed enter or exit therefore
    // stays wrong in later steps instead of passing unseen.
    std::vector<std::set<std::string>> inside(demons.size());
    for (int step = 0; step < 24; ++step) {
        for (const auto& demon : demons) {
            Transform& pose = *demon->GetTransform();
            pose.SetPosition(pose.GetPosition() + Vector3(next(-1.5f, 1.5f), 0, next(-1.5f, 1.5f)));
        }
        // The oldest blow goes at steps 1, 5, 9, 13, 17 and 21. Its name is taken out of the sets
        // by hand, since no exit will do it.
        if (step % 4 == 1) {
            // A blow that goes is left without an exit.
            const std::string gone = blows.front()->GetName();
            DestroyNow(blows.front());
            blows.erase(blows.begin());
            for (auto& names : inside) names.erase(gone);
        }
        // Comers arrive before the step and must be met in it. Other steps bring 0, 1 or 2 blows;
        // step 12 brings 90.
        addBlows(step == 12 ? 90 : step % 3);
        Step();

        for (size_t index = 0; index < demons.size(); ++index) {
            Follow(*demons[index], inside[index]);
            const std::set<std::string> expected = Overlapping(*demons[index], blows);
            EXPECT_EQ(inside[index], expected) << "step " << step << ", demon " << index;
        }
    }
}

TEST_F(Contacts, ACrowdThatOnlyAFewBlowsCanMeetMissesNoOverlapHoweverItsUnitsAreScaledTurnedOrNested) {
    // Few blows among many hurt boxes: the boxes are first held against the blows by a bound around each unit. Boxes
    // of three kinds, off their centres, on turned and unevenly scaled units and parts, one in ten a part's part and
    // one in seven on the unit itself; units move, grow and shrink, parts shift and boxes change size as they go.
    uint32_t seed = 5;
    const auto next = [&](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const auto randomScale = [&] { return Vector3(next(0.5f, 2), next(0.5f, 2), next(0.5f, 2)); };
    // Tilts stay within 20 degrees about x and z, while the turn about y may be anything.
    const auto randomTurn = [&] { return Quaternion::Euler({next(-20, 20), next(0, 360), next(-20, 20)}); };
    std::vector<Ref<Transform>> units;
    std::vector<Ref<Listener>> boxes;
    const char* kinds[] = {"SphereCollider: {Radius: 0.4}", "CapsuleCollider: {Radius: 0.3, Height: 1.5}",
                           "BoxCollider: {Size: [0.6, 1, 0.2]}"};
    for (int index = 0; index < 80; ++index) {
        const std::string name = fmt::format("Box{}", index);
        const std::string box = fmt::format("{}: {{layer: EnemyHurt, {}}}", name, kinds[index % 3]);
        const auto unit =
            Spawn(index % 7 == 0 ? box : fmt::format("Unit{}: {{layer: EnemyHurt}}", index))->GetTransform();
        unit->SetPosition({next(-8, 8), 0, next(-8, 8)});
        unit->SetLocalRotation(randomTurn());
        unit->SetLocalScale(randomScale());
        Ref<Transform> pose = unit;
        // Depth is the number of objects below the unit. Box 7 is the unit itself, box 8 hangs
        // straight under its unit, and box 10 hangs under Part10, which hangs under Unit10. A
        // multiple of 7 wins over a multiple of 10, so box 70 is a unit too.
        for (int depth = index % 7 == 0 ? 0 : index % 10 == 0 ? 2 : 1; depth > 0; --depth) {
            // Each turn spawns under the object of the turn before, and the last, at depth 1,
            // carries the collider. `pose` thus ends at the box for all three layouts.
            pose = Spawn(depth == 1 ? box : fmt::format("Part{}: {{}}", index), pose)->GetTransform();
            pose->SetLocalPosition({next(-1, 1), next(0, 1), next(-1, 1)});
            pose->SetLocalRotation(randomTurn());
            pose->SetLocalScale(randomScale() * 0.6f);
        }
        pose->GetSceneObject()->SetName(name);
        pose->GetComponent<Collider>()->Center = {next(-0.5f, 0.5f), next(0, 0.5f), next(-0.5f, 0.5f)};
        boxes.push_back(pose->GetSceneObject()->AddComponent<Listener>());
        units.push_back(unit);
    }
    std::vector<Ref<SceneObject>> blows;
    for (int index = 0; index < 6; ++index) {
        blows.push_back(Named(fmt::format("B{}", index),
                              fmt::format("{{layer: FriendlyAttack, at: [{}, 0, {}], SphereCollider: {{Radius: {}}}}}",
                                          next(-8, 8), next(-8, 8), next(0.3f, 2))));
    }

    std::vector<std::set<std::string>> inside(boxes.size());
    int overlaps = 0;
    for (int step = 0; step < 30; ++step) {
        for (size_t index = 0; index < units.size(); ++index) {
            Transform& unit = *units[index];
            unit.SetPosition(unit.GetPosition() + Vector3(next(-0.6f, 0.6f), 0, next(-0.6f, 0.6f)));
            // Adding the index staggers the changes: a unit is rescaled at every ninth step, and
            // different units at different steps.
            if ((index + step) % 9 == 0) unit.SetLocalScale(randomScale());
            const Ref<Transform> part = boxes[index]->GetTransform();
            // Where the box is the unit itself there is no part to shift, and a local position
            // near zero would throw the unit back to the middle of the field.
            if ((index + step) % 11 == 0 && part != units[index]) part->SetLocalPosition({next(-1, 1), 0, next(-1, 1)});
            if ((index + step) % 13 == 0) {
                // The lookup finds nothing for capsules and boxes, so only spheres change radius,
                // while the centre moves for all three kinds. The next step must notice both
                // changes.
                if (const auto sphere = part->GetComponent<SphereCollider>()) sphere->Radius = next(0.1f, 1.2f);
                part->GetComponent<Collider>()->Center = {next(-1, 1), 0, next(-1, 1)};
            }
        }
        for (const auto& blow : blows) {
            Transform& pose = *blow->GetTransform();
            pose.SetPosition(pose.GetPosition() + Vector3(next(-2, 2), 0, next(-2, 2)));
        }
        Step();

        for (size_t index = 0; index < boxes.size(); ++index) {
            Follow(*boxes[index], inside[index]);
            const std::set<std::string> expected = Overlapping(*boxes[index], blows);
            // Sums the expected overlaps over all steps, so that the check at the end can tell a
            // real match from empty sets agreeing with empty sets.
            overlaps += static_cast<int>(expected.size());
            EXPECT_EQ(inside[index], expected) << "step " << step << ", box " << index;
        }
    }
    EXPECT_GT(overlaps, 100) << "The field must be crowded enough to test.";
}

TEST(Prisms, OverlapByTheirTrueFootprints) {
    const Prism square{.HalfSize = {1, 1}};
    const Vector2 diagonal = Vector2::One.Normalized();
    // The square's corner is at (1, 1). A circle of radius 1 around (1.7, 1.7) is 0.99 from it and
    // touches; around (1.8, 1.8) it is 1.13 away and does not. The turned square at 2.3 reaches
    // back 1.41, to 0.89, and overlaps. The last one's upright bounds overlap the square's, yet
    // its face lies 0.13 beyond the corner, so only a test along the turned axis parts them.
    const std::pair<Prism, bool> cases[] = {
        {Prism::Cylinder({1.7f, 0, 1.7f}, 1, 1), true},
        {Prism::Cylinder({1.8f, 0, 1.8f}, 1, 1), false},
        {{.HalfSize = {5, 0.1f}}, true},
        {{.Center = {2.3f, 0}, .Axis = diagonal, .HalfSize = {1, 1}}, true},
        {{.Center = {1.8f, 1.8f}, .Axis = diagonal, .HalfSize = {1, 1}}, false},
    };
    for (const auto& [other, overlaps] : cases) {
        // Asked both ways round, as the answer must not depend on which prism does the asking.
        EXPECT_EQ(square.Overlaps(other), overlaps) << other.Center.x;
        EXPECT_EQ(other.Overlaps(square), overlaps) << other.Center.x;
    }
}

TEST_F(Contacts, AMoverSlidesAlongAThinWallHoweverFastItIs) {
    Spawn("Ground: {at: [0, -0.5, 0], BoxCollider: {Size: [50, 1, 50], IsTrigger: false}}");
    Spawn("Wall: {layer: Obstacle, at: [2, 1, 0], BoxCollider: {Size: [0.1, 2, 40], IsTrigger: false}}");
    const auto hero = Spawn("Hero: {layer: PlayerActor, CharacterMover: {}}")->GetComponent<CharacterMover>();
    // One move of 6 along x would carry the hero clean over a wall 0.1 thick. The wall's face is
    // at 1.95 and the hero stops 0.5 short of it, at 1.45, while the 3 along z is kept whole. No
    // step runs first, so the mover must find freshly spawned colliders.
    hero->Move({6, 0, 3});
    EXPECT_LT(Vector3::Distance(hero->GetTransform()->GetPosition(), {1.45f, 0, 3}), 1e-3f);
}

TEST_F(Contacts, AMoverMeetsAWallAsItStandsNowAndNotAsItStoodAtTheLastStepOrMove) {
    using Change = std::function<void(SceneObject&)>;
    const Change same = [](SceneObject&) {};
    const Change off = [](SceneObject& wall) { wall.SetActive(false); };
    // `Before` is applied ahead of the step and the first move, `After` between the two moves.
    // `Stops` tells whether the wall must hold the second move.
    struct Case {
        std::string_view Name;
        Change Before;
        Change After;
        bool Stops;
    };
    const Case cases[] = {
        {"unchanged", same, same, true},
        {"made a trigger", same, [](SceneObject& wall) { wall.GetComponent<BoxCollider>()->SetIsTrigger(true); },
         false},
        {"moved to a layer the mover ignores", same,
         [](SceneObject& wall) { wall.SetLayer(Layers::Find("EnemyAttack")); }, false},
        {"switched off", same, off, false},
        {"switched on again", off, [](SceneObject& wall) { wall.SetActive(true); }, true},
    };
    AddTemplates(
        "Wall: {layer: Obstacle, at: [2, 1, 0], BoxCollider: {Size: [0.1, 2, 40], IsTrigger: false}}\n"
        "Hero: {layer: PlayerActor, CharacterMover: {}}");
    for (const Case& test : cases) {
        const auto wall = Assets::Instantiate("Wall");
        const auto hero = Assets::Instantiate("Hero");
        const auto mover = hero->GetComponent<CharacterMover>();
        test.Before(*wall);
        Step(1);
        // A short move along the wall, so the mover has already dealt with the wall once as it
        // stood before the change.
        mover->Move({0, 0, 0.1f});
        test.After(*wall);
        // No step runs between the change and this move, so the mover has to see the wall's
        // present state: 1.45 if it holds, the full 6 if not.
        mover->Move({6, 0, 0});
        EXPECT_NEAR(hero->GetTransform()->GetPosition().x, test.Stops ? 1.45f : 6, 1e-3f) << test.Name;
        DestroyNow(wall);
        DestroyNow(hero);
    }
}

TEST_F(Contacts, BodiesPushEachOtherApartUnlessFrozen) {
    const std::string bat = "Bat: {PhysicsBody: {}, /Shape: {layer: EnemyBody, SphereCollider: {IsTrigger: false}}}";
    const auto frozen = Spawn(bat)->GetComponent<PhysicsBody>();
    // The spawned description can be instantiated again by its name, which puts a second bat on
    // the very same spot.
    const auto free = Assets::Instantiate("Bat")->GetComponent<PhysicsBody>();
    frozen->Constraints = BodyConstraints::FreezeAll;
    // The frozen body must hold still against its own velocity as well as against the push.
    frozen->Velocity = Vector3::Right;
    Step(30);
    EXPECT_EQ(frozen->GetPosition(), Vector3::Zero);
    // The bats begin on one point, so no direction of parting is given and only the distance is
    // checked.
    EXPECT_NEAR(free->GetPosition().Length(), 1, 0.01f);
}

TEST_F(Contacts, InAPackThatNothingHearsOrMovesTheOneListenerHearsAndTheOneBodyGivesWay) {
    // Packs of silent blows and of solids that no body moves make no contact among themselves: the one that listens,
    // and the one with a body, must still meet them.
    for (int index = 0; index < 40; ++index) {
        // Eight columns and five rows stand 0.5 apart with a radius of 0.4, so neighbours overlap.
        // The blows form the same grid 20 further along x, with the demon among them, and the bat
        // starts among the rocks.
        const float x = static_cast<float>(index % 8) * 0.5f - 2;
        const float z = static_cast<float>(index / 8) * 0.5f - 1;
        Named(fmt::format("Blow{}", index),
              fmt::format("{{layer: FriendlyAttack, at: [{}, 0, {}], SphereCollider: {{Radius: 0.4}}}}", x + 20, z));
        Named(fmt::format("Rock{}", index),
              fmt::format("{{layer: EnemyBody, at: [{}, 0, {}], SphereCollider: {{Radius: 0.4, IsTrigger: false}}}}", x,
                          z));
    }
    const auto demon = Named("Solid", "{layer: EnemyHurt, at: [20, 0, 0], CapsuleCollider: {IsTrigger: false}}")
                           ->AddComponent<Listener>();
    const auto bat = Spawn("Bat: {PhysicsBody: {}, /Shape: {layer: EnemyBody, SphereCollider: {IsTrigger: false}}}")
                         ->GetComponent<PhysicsBody>();
    // The demon touches several blows, and which it hears first is left open: only the start of
    // the log is compared.
    EXPECT_EQ(Hear(demon).substr(0, 5), "+Blow");
    EXPECT_GT(bat->GetPosition().Length(), 0.1f);
}

TEST_F(Contacts, CollidersThatMetNothingWhileTheFieldWasQuietMeetWhatComesWhereTheyNowStand) {
    // While no blow is out the demons' hurt boxes, and the rocks that no body pushes, meet nothing. The demons walk on
    // meanwhile; what comes in a later step meets them where they stand then, not where they stood when last met.
    std::vector<Ref<Listener>> demons;
    for (int index = 0; index < 30; ++index) {
        demons.push_back(Demon());
        demons.back()->GetTransform()->SetPosition({static_cast<float>(index) * 2, 0, 0});
    }
    const auto rock = Named("Rock", "{layer: EnemyBody, at: [0, 0, 40], SphereCollider: {IsTrigger: false}}");
    Step(3);
    for (const auto& demon : demons)
        demon->GetTransform()->SetPosition(demon->GetTransform()->GetPosition() + Vector3(0, 0, 10));
    Step(3);

    // Demon 7 stands at x = 14 and walked to z = 10 while nothing could meet it. Its neighbours
    // are 2 away, beyond the 0.7 of both radii, so it alone may hear.
    const auto blow = Named("Blow", "{layer: FriendlyAttack, at: [14, 0, 10], SphereCollider: {Radius: 0.2}}");
    Step();
    for (size_t index = 0; index < demons.size(); ++index) {
        EXPECT_EQ(std::exchange(demons[index]->Heard, ""), index == 7 ? "+Blow" : "") << index;
    }
    // Put away while it touches, it is told no exit; back after the demons have moved again, it meets afresh.
    blow->SetActive(false);
    for (const auto& demon : demons)
        demon->GetTransform()->SetPosition(demon->GetTransform()->GetPosition() + Vector3(2, 0, 0));
    Step(2);
    blow->SetActive(true);
    Step();
    for (size_t index = 0; index < demons.size(); ++index) {
        // The walk of 2 has brought demon 6 to x = 14, so it hears the blow, while demon 7 has
        // gone on to 16 and must not be told an exit.
        EXPECT_EQ(std::exchange(demons[index]->Heard, ""), index == 6 ? "+Blow" : "") << index;
    }

    const auto bat = Spawn(
                         "Bat: {PhysicsBody: {}, at: [0, 0, 40.5], /Shape: {layer: EnemyBody, SphereCollider: "
                         "{IsTrigger: false}}}")
                         ->GetComponent<PhysicsBody>();
    Step();
    EXPECT_EQ(rock->GetTransform()->GetPosition(), Vector3(0, 0, 40));
    // The bat starts 0.5 from the rock and one step must part them almost fully, to at least 0.9.
    // The rock has no body and keeps its exact place.
    EXPECT_GT(bat->GetPosition().z, 40.9f);
}

TEST_F(Contacts, ARayFindsTheNearestSurface) {
    Named("Ground", "{layer: Terrain, at: [0, -0.5, 0], BoxCollider: {Size: [50, 1, 50]}}");
    Named("Post", "{at: [0, 1, 5], CapsuleCollider: {Radius: 1}}");

    // The ray falls 10 while it goes 10 along z, so it meets the ground's top at the origin,
    // before it would reach the post.
    const auto ground = Physics::Raycast(Ray::Along({0, 10, -10}, {0, -1, 1}));
    EXPECT_EQ(ground->Target->GetName(), "Ground");
    EXPECT_LT(ground->Point.Length(), 1e-3f);
    // At 0.6 beside its middle, a post of radius 1 is 0.8 deep, so its surface lies at 5 - 0.8 =
    // 4.2. A limit of 4 ends short of that, and a ray that starts inside the post does not hit it.
    EXPECT_NEAR(Physics::Raycast({{0.6f, 1, 0}})->Distance, 4.2f, 0.01f);
    EXPECT_FALSE(Physics::Raycast({{0.6f, 1, 0}}, 4));
    EXPECT_FALSE(Physics::Raycast({{0, 1, 5}}));
    // The post names no layer and is found under layer 0; the ground, on Terrain, is left out by
    // the mask.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1.1f, LayerMask::Of(0)).size(), 1u);
}

TEST_F(Contacts, CollidersSwitchedOffTogetherAreGoneAtOnceForRaysAndContacts) {
    std::vector<Ref<SceneObject>> posts;
    for (const int z : {0, 2, 4, 6, 8, 8}) {
        posts.push_back(
            Named(fmt::format("P{}", posts.size()),
                  fmt::format("{{layer: FriendlyAttack, at: [0, 0, {}], CapsuleCollider: {{Radius: 0.4}}}}", z)));
    }
    const LayerMask blows = LayerMask::Of(Layers::Find("FriendlyAttack"));
    // Runs along the row from before the first post, so it names the nearest one still switched
    // on. No step comes between the switches and these rays.
    const auto firstBlow = [&] { return Physics::Raycast(Ray::Along({0, 0.5f, -5}, {0, 0, 1}), 100, blows)->Target; };
    const auto demon = Demon();
    EXPECT_EQ(Hear(demon), "+P0");

    for (const int index : {0, 1, 3}) posts[index]->SetActive(false);
    EXPECT_EQ(firstBlow()->GetName(), "P2");
    posts[1]->SetActive(true);
    EXPECT_EQ(firstBlow()->GetName(), "P1");
    // One that goes is left without an exit.
    EXPECT_EQ(Hear(demon), "");

    // Of two met in one step, the first switches the other off as it is heard: the other is not heard.
    demon->OnEnter = [&](Collider&) { posts[5]->SetActive(false); };
    demon->GetTransform()->SetPosition({0, 0, 8});
    EXPECT_EQ(Hear(demon), "+P4");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 8}, 0.5f, blows).size(), 1u);
}

TEST_F(Contacts, CollidersSwitchedOffInAnyOrderLeaveJustTheOthers) {
    // Forwards and backwards by ones and by leaps, back and forth, and again after the lists closed their gaps.
    const std::vector<std::vector<int>> orders{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                               {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                               {2, 9, 3, 0, 11, 1, 10, 6},
                                               {5, 6, 4, 7, 3, 8, 2, 9}};
    const LayerMask blows = LayerMask::Of(Layers::Find("FriendlyAttack"));
    for (size_t round = 0; round < orders.size(); ++round) {
        const std::vector<int>& order = orders[round];
        std::vector<Ref<SceneObject>> posts;
        for (int x = 0; x < 12; ++x) {
            posts.push_back(
                Named(fmt::format("Post{}_{}", round, x),
                      fmt::format("{{layer: FriendlyAttack, at: [{}, 0, 0], CapsuleCollider: {{}}}}", 3 * x)));
        }
        std::set<int> standing{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        for (size_t at = 0; at < order.size(); ++at) {
            posts[order[at]]->SetActive(false);
            standing.erase(order[at]);
            // Steps once about halfway through the order, so later switches work on lists that
            // have been tidied while posts were missing.
            if (at == order.size() / 2) Step(1);
        }
        for (int x = 0; x < 12; ++x) {
            // Posts stand 3 apart, so a probe of 0.1 reaches just the one at its own place: one is
            // found if it still stands, none if not.
            EXPECT_EQ(Physics::OverlapSphere({3.0f * x, 0, 0}, 0.1f, blows).size(), standing.count(x)) << x;
        }
        for (const auto& post : posts) DestroyNow(post);
        Step(1);
    }
}

}  // namespace
}  // namespace Quorvel
