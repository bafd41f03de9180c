// The demons that a stage's waves bring stay on the field while the hero holds out, a kind that keeps coming by the
// hundred: the loading builds its bodies for as many as the waves bring of it, up to the most that the field takes,
// what each body wears from its spawn with them, and the volleys that each of them can fire at once.
#include <gtest/gtest.h>

#include "battle/factories/GamePoolManager.h"
#include "battle/factories/PreBattleAnalysis.h"
#include "battle/hud/FloatingNumbers.h"
#include "battle/model/BattleConfiguration.h"
#include "data/assets/Poolable.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

constexpr int32_t Field = 160;

/// Destroys another object when switched off.
class DestroysOnDisable : public Component {
public:
    static void Describe(TypeBuilder<DestroysOnDisable> type) { type.Base<Component>(); }
    Ref<SceneObject> Target;

private:
    void OnDisabled() override { DestroyNow(Target); }
};

/// The loading of a stage of these waves, on a field of 160.
class StagePools : public GameTablesBattle {
protected:
    void Load(std::vector<Ref<IStageWave>> waves) {
        auto road = AddRoadStage(9002, "Field");
        road.Enemies->MaxEnemies = Field;
        road.Enemies->StageWaves = std::move(waves);
        LayGround(40);
        configuration = BattleConfiguration::CreateInstance(road.Setup);
        CreateSession();
    }

    /// How many of the kind come out of its pool before one is built.
    int32_t BuiltAhead(std::string_view enemy) { return BuiltAheadOf(Row<EnemyDefinition>(enemy)->PrefabAsset); }

    /// How many come out of the key's pool before one is built, looked for up to `most`.
    int32_t BuiltAheadOf(const std::string& key, int32_t most = Field) {
        const size_t before = SceneObjects();
        std::vector<Ref<Poolable>> field;
        while (SceneObjects() == before && std::ssize(field) <= most) {
            field.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
        }
        for (const auto& body : field) pools->Despawn(body);
        return static_cast<int32_t>(field.size()) - 1;
    }
};

class FieldPools : public StagePools {
protected:
    FieldPools() {
        RegisterTypes<DestroysOnDisable>();
        // An imp every half second for a hundred seconds, a wave of a few shades and one of wardens in their fire.
        Load({Wave(100, 0.5f, Spawn("Imp", 1)), Wave(10, 5, Spawn("Shade", 1)), Wave(10, 2, Spawn("FlameWarden", 1))});
    }
};

TEST_F(FieldPools, AKindThatKeepsComingHasBodiesForAFullField) {
    EXPECT_EQ(BuiltAhead("Imp"), Field);
}

TEST_F(FieldPools, AKindThatComesInFewKeepsWhatTheAnalysisExpects) {
    const auto* demand = pools->PreloadAnalysis->assetsToPreload.Find(
        std::string(Row<EnemyDefinition>("Shade")->PrefabAsset.Asset3DKey));
    ASSERT_TRUE(demand);
    EXPECT_EQ(BuiltAhead("Shade"), demand->Made);
}

TEST_F(FieldPools, AKindThatWearsAnAuraFromItsSpawnHasOneBuiltAheadForEachOfItsBodies) {
    const auto warden = Row<EnemyDefinition>("FlameWarden");
    const auto fire = warden->Archetype.Get()->OptionalAura.Get();
    const int32_t bodies = BuiltAhead("FlameWarden");
    EXPECT_GT(bodies, 1);
    EXPECT_EQ(BuiltAheadOf(fire->BaseVisual), bodies);
}

TEST_F(FieldPools, BodiesDespawnedTogetherGoBackAsOneAfterTheOtherPassingOverThoseGoneMeanwhile) {
    const std::string key(Row<EnemyDefinition>("Imp")->PrefabAsset.Asset3DKey);
    std::vector<Ref<Poolable>> field;
    for (int i = 0; i < 20; ++i) field.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
    // One that an earlier one's switching off destroys, further on than the batch asks ahead.
    const Ref<Poolable> doomed = field[15];
    field[2]->GetSceneObject()->AddComponent<DestroysOnDisable>()->Target = doomed->GetSceneObject();
    std::vector<Poolable*> batch;
    for (const auto& body : field) batch.push_back(body.Get());
    batch.insert(batch.begin() + 7, nullptr);

    pools->Despawn(batch);
    EXPECT_FALSE(doomed);
    for (const auto& body : field) {
        if (body) EXPECT_FALSE(body->GetSceneObject()->IsActiveInHierarchy());
    }
    // Filed in the order given: the last comes out first, and none is built.
    const size_t before = SceneObjects();
    for (auto body = field.rbegin(); body != field.rend(); ++body) {
        if (*body) EXPECT_EQ(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)), *body);
    }
    EXPECT_EQ(SceneObjects(), before);
}

TEST_F(FieldPools, ANumberWaitsInItsPoolOutOfTheFramesAndGoesBackThereOnceItHasRisen) {
    const auto number = Await(pools->SpawnAsync<DamageFadeOut>(configuration->DamageFadeOutAssetKey, Vector3::Zero));
    EXPECT_FALSE(number->IsEnabled());
    number->ShowNumber(12, Vector3::Zero, 1);
    EXPECT_TRUE(number->IsEnabled());
    RunFrames(30);
    EXPECT_TRUE(number->IsEnabled());
    RunFrames(90);
    EXPECT_FALSE(number->IsEnabled());
    EXPECT_TRUE(number->GetSceneObject()->IsActiveInHierarchy());
}

// Thornbacks fire their spines in every direction whenever they are struck, and one blast over the crowd strikes every
// one of them in the same frame.
class VolleyPools : public StagePools {
protected:
    /// The spines, and how many one thornback fires at once.
    std::pair<std::string, int32_t> Spines() {
        const auto thorns = Row<EnemyDefinition>("Thornback")->Archetype.Get();
        for (const auto& reaction : thorns->ReactionsOnBeingHit) {
            if (const auto shoot = As<ShootReactionDefinition>(reaction)) {
                const auto spines = shoot->Projectile.Get();
                return {spines->PrefabAsset, spines->BulletCount};
            }
        }
        ADD_FAILURE() << "The thornback fires nothing when struck.";
        return {};
    }
};

TEST_F(VolleyPools, AKindThatFiresWhenStruckHasAVolleyBuiltAheadForEachOfItThatTheFieldHolds) {
    // More thornbacks than the field holds, a volley of spines for each of those on it.
    Load({Wave(100, 0.5f, Spawn("Thornback", 1))});
    const auto [key, volley] = Spines();
    ASSERT_GT(volley, 1);
    EXPECT_EQ(BuiltAheadOf(key, Field * volley), Field * volley);
}

TEST_F(VolleyPools, AKindThatComesInFewHasAsManyVolleysAsTheAnalysisExpects) {
    // A thornback at the opening and one every five seconds for ten.
    Load({Wave(10, 5, Spawn("Thornback", 1))});
    const auto [key, volley] = Spines();
    const auto* demand = pools->PreloadAnalysis->assetsToPreload.Find(key);
    ASSERT_TRUE(demand);
    EXPECT_GT(demand->Made, 3 * volley);
    EXPECT_EQ(BuiltAheadOf(key, Field * volley), demand->Made);
}

// Two kinds on the imp's body: the imp under the common bar, which comes first and keeps coming, and a kindling with
// the wardens' fire about it and a boss's bar over it. The analysis walks the body at the imp.
class SharedBodies : public StagePools {
protected:
    SharedBodies() {
        const auto imp = Row<EnemyDefinition>("Imp");
        kindling = tables.Add<EnemyDefinition>(9100, "Kindling");
        static_cast<EnemyCombatValues&>(*kindling) = *imp;
        kindling->Archetype = Row<EnemyDefinition>("FlameWarden")->Archetype;
        kindling->PrefabAsset = imp->PrefabAsset;
        kindling->HealthBarAsset = "HealthBar_Boss";
        kindling->Type = imp->Type;
        kindling->Element = imp->Element;
    }

    void LoadWithImps(Ref<IStageWave> kindlings) { Load({Wave(100, 0.5f, Spawn("Imp", 1)), std::move(kindlings)}); }

    /// The imps' body and bar, the kindling's bar and fire, as many of each as come out of their pools first.
    std::vector<int32_t> BuiltAheadOfEach() {
        const auto fire = kindling->Archetype.Get()->OptionalAura.Get();
        return {BuiltAhead("Imp"), BuiltAheadOf(std::string(Row<EnemyDefinition>("Imp")->HealthBarAsset)),
                BuiltAheadOf(std::string(kindling->HealthBarAsset)), BuiltAheadOf(fire->BaseVisual)};
    }

    Ref<EnemyDefinition> kindling;
};

TEST_F(SharedBodies, AKindWalkedAfterAnotherOnItsBodyHasItsOwnBarAndAuraMadeAsItComes) {
    // Six kindlings among the imps: an opening of one and a batch every two seconds for ten.
    LoadWithImps(Wave(10, 2, Spawn("Kindling", 1)));
    EXPECT_EQ(BuiltAheadOfEach(), (std::vector<int32_t>{Field, Field, 0, 0}));
}

TEST_F(SharedBodies, ABossOnACrowdsBodyHasItsBarBuiltAheadAsOftenAsItComes) {
    // The boss walk lists the kindling's bar, but not the aura of a boss.
    const auto boss = Make<BossWaveDefinition>();
    boss->Duration = 10;
    boss->Boss = Spawn("Kindling", 1);
    LoadWithImps(boss);
    EXPECT_EQ(BuiltAheadOfEach(), (std::vector<int32_t>{Field, Field, 1, 0}));
}

}  // namespace
}  // namespace Tarnwick
