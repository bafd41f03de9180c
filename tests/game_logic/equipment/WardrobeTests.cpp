/*
 * Drives the client APIs for skins and artifacts against the server parts, and compares what the
 * client shows with what the server's tables hold. Both fixtures register their types and server
 * part, start the base fixture, fill in settings or definitions and then make the API. Skins are
 * loaded inside the tests, artifacts in the fixture's constructor. Some tests go round the client,
 * by calling the server handler or sending a request directly, to prove the server's rules on
 * their own.
 */
#include "game_logic/artifacts/Module.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/equipment/EquipmentTest.h"
#include "game_logic/skins/Module.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/skins/server/ISkinHandler.h"

namespace Tarnwick {

namespace {

class SkinFeature : public EquipmentTest {
protected:
    SkinFeature() {
        RegisterSkinsTypes();
        RegisterSkinsServer(registry);
        Start();
        // Set before a test's first load, which puts skin 1 both in the owned list and on the
        // player.
        settings->BaseSkin = 1;
        api = MakeSkinWardrobeApi();
    }

    Ref<SkinWardrobe> Stored() { return Table<SkinWardrobe>().FirstOfUser(session->UserId); }

    Ref<ISkinWardrobeApi> api;
};

TEST_F(SkinFeature, TheFirstLoadDressesThePlayerInTheBaseSkin) {
    EXPECT_EQ(api->GetEquippedSkin(), 0) << "Nothing before a load";
    api->Load().Result();
    EXPECT_EQ(api->GetEquippedSkin(), 1);
    EXPECT_EQ(api->GetOwnedSkins(), (std::vector<int64_t>{1}));

    api->EquipSkin(4).Result();
    EXPECT_EQ(api->GetEquippedSkin(), 1) << "Skin 4 is not owned";
    EXPECT_EQ(Stored()->Equipped, 1);
}

TEST_F(SkinFeature, GrantedSkinsAreAddedOnceAndReachTheClientWithTheAnswer) {
    api->Load().Result();
    // Of the three ids, 4 is repeated and 1 is already owned, so the list grows from {1} to {1,
    // 4}.
    api->AddSkins({4, 4, 1}).Result();
    EXPECT_EQ(api->GetOwnedSkins(), (std::vector<int64_t>{1, 4}));
    api->EquipSkin(4).Result();
    EXPECT_EQ(Stored()->Equipped, 4);

    auto& handler = registry.Get<ISkinHandler>();
    // The handler is called directly, without the client. The new skin leaves one entry in the
    // context's data, and repeating the grant keeps that count at 1.
    handler.AddSkins(context, {7});
    EXPECT_EQ(Stored()->Owned, (std::vector<int64_t>{1, 4, 7}));
    ASSERT_EQ(context->ContextData.size(), 1u);
    handler.AddSkins(context, {7});
    EXPECT_EQ(context->ContextData.size(), 1u) << "Nothing new, nothing told";

    registry.CheatsEnabled = false;
    api->AddSkins({9}).Result();
    EXPECT_EQ(Stored()->Owned.size(), 3u) << "No skin for nothing on a server without cheats";
}

class ArtifactFeature : public EquipmentTest {
protected:
    ArtifactFeature() {
        RegisterArtifactsTypes();
        RegisterArtifactsServer(registry);
        Start();
        // Shard currency 11 pays for artifact 1 and 12 for artifact 2, so a test can fund one
        // without the other.
        for (const auto [id, shard] : {std::pair{1, 11}, {2, 12}}) {
            tables.Add<CurrencyDefinition>(shard);
            const auto artifact = tables.Add<ArtifactDefinition>(id);
            artifact->Rarity = ItemTier::Rare;
            artifact->ShardCurrency = shard;
        }
        const auto artifactSettings = tables.Add<ArtifactSettingsDefinition>(1);
        artifactSettings->MaxStars = 3;
        artifactSettings->Milestones = {0, 2};
        const auto rare = artifactSettings->Rarities.emplace_back(Make<ArtifactSettingsDefinition::RaritySettings>());
        rare->Rarity = ItemTier::Rare;
        // In the bonus lists the index is the star count; in the costs it is the star count being
        // reached. Going from -1 (locked) to 0 costs 5 and gives attack 1; the whole way to 3
        // stars costs 5 + 10 + 20 + 40 = 75.
        rare->AttackBonuses = {1, 2, 3, 4};
        rare->HealthBonuses = {10, 20, 30, 40};
        rare->ShardCosts = {5, 10, 20, 40};
        const auto set = tables.Add<ArtifactSetDefinition>(1);
        set->Artifacts = {1, 2};
        for (const float percents : {10.0F, 30.0F}) {
            // Bonuses pair with Milestones by position: 10 percent attack from 0 stars, 30 percent
            // from 2, with half of that for health.
            const auto bonus = set->MilestoneBonuses.emplace_back(Make<ArtifactSetDefinition::MilestoneSetBonus>());
            bonus->AttackPercents = percents;
            bonus->HealthPercents = percents / 2;
        }
        api = MakeArtifactManagementApi();
        // EXPECT, because ASSERT returns from its function and cannot be used in a constructor.
        EXPECT_FALSE(api->Load().Result()->HasError());
    }

    // Searches the API's present list on each call. It gives null for an unknown id, and the tests
    // dereference the result at once.
    Ref<IArtifact> Cached(int64_t definition) {
        for (const auto& artifact : api->GetArtifacts()) {
            if (artifact->Definition.DefinitionId == definition) return artifact;
        }
        return nullptr;
    }

    Ref<IArtifactManagementApi> api;
};

TEST(ArtifactStatBonuses, ShowTheirFourValuesInBraces) {
    EXPECT_EQ((ArtifactStatBonuses{12, -3, 1.5f, 0.25f}).ToString(),
              "ArtifactStatBonuses { Attack = 12, Health = -3, AttackMultiplier = 1.5, HealthMultiplier = 0.25 }");
}

TEST_F(ArtifactFeature, ShardsUnlockAndRaiseAnArtifactStarByStar) {
    EXPECT_EQ(Cached(1)->Stars, -1);
    EXPECT_EQ(api->StatBonuses(), (ArtifactStatBonuses{}));
    EXPECT_FALSE(api->LevelUpAvailable());
    EXPECT_EQ(api->UpgradeArtifact(Cached(1)).Result()->Error, "Can't upgrade artifact");

    // 14 shards less the unlock price of 5 leave 9, one short of the 10 that the first star costs.
    Give(11, 14);
    api->CheckCurrencyChanges({MakeTransaction(11, 14)});
    EXPECT_TRUE(api->LevelUpAvailable());
    const auto unlocked = api->UpgradeArtifact(Cached(1)).Result();
    ASSERT_FALSE(unlocked->HasError()) << unlocked->Error;
    EXPECT_EQ(unlocked->UpdatedArtifact->Stars, 0);
    EXPECT_EQ(Balance(11), 9);
    EXPECT_EQ(api->CalculateProgress(*Cached(1)), (std::pair<int32_t, int32_t>{9, 10}));
    EXPECT_EQ(api->StatBonuses()->Attack, 1);
    EXPECT_FLOAT_EQ(api->StatBonuses()->AttackMultiplier, 0) << "The set is not whole";

    // The server holds its own line, whatever the client believes.
    const auto request = Make<UpgradeArtifactRequest>();
    request->DefinitionId = 1;
    EXPECT_EQ(Send(ArtifactManagementServiceConstants::UPGRADE_ARTIFACT, request)->Error,
              "Not enough shards to upgrade artifact id 1 for user 1. Required: 10, Available: 9");
    request->DefinitionId = 3;
    EXPECT_TRUE(Send(ArtifactManagementServiceConstants::UPGRADE_ARTIFACT, request)->HasError());
    EXPECT_EQ(Balance(11), 9);
}

TEST_F(ArtifactFeature, AnUpgradeTheServerRefusesLeavesTheClientsArtifactsAndWalletAsTheyWere) {
    // The client believes in shards that the server never granted.
    wallet->ProceedIncome(MakeTransaction(11, 5));
    // Five shards are exactly the unlock price, so the client's check passes and the refusal has
    // to come from the server.
    ASSERT_TRUE(api->CanLevelUp(*Cached(1)));
    const auto before = Cached(1);

    const auto refused = api->UpgradeArtifact(Cached(1)).Result();
    EXPECT_EQ(refused->Error, "Failed to find currency for artifact id 1 for user 1");
    EXPECT_EQ(Cached(1), before);
    EXPECT_EQ(Cached(1)->Stars, -1);
    EXPECT_EQ(wallet->GetCurrencyByDefinitionId(11)->Amount, 5);
    EXPECT_EQ(api->StatBonuses(), (ArtifactStatBonuses{}));
    EXPECT_EQ(Balance(11), 0);
}

TEST_F(ArtifactFeature, AWholeSetAddsTheBonusOfItsHighestMilestoneOnly) {
    Give(11, 100);
    Give(12, 100);
    // From -1, four upgrades reach 3 stars, the maximum; a fifth is refused.
    for (int32_t step = 0; step < 4; ++step) ASSERT_FALSE(api->UpgradeArtifact(Cached(1)).Result()->HasError());
    EXPECT_EQ(Cached(1)->Stars, 3);
    EXPECT_EQ(api->UpgradeArtifact(Cached(1)).Result()->Error, "Can't upgrade artifact");
    ASSERT_FALSE(api->UpgradeArtifact(Cached(2)).Result()->HasError());
    EXPECT_FLOAT_EQ(api->StatBonuses()->AttackMultiplier, 0.1F) << "Both at 0 stars or more";
    // Artifact 2 rises from 0 to 2 stars. The set counts by its lowest member, min(3, 2) = 2, so
    // the second milestone's 30 percent replaces the first one's 10 instead of adding to it.
    for (int32_t step = 0; step < 2; ++step) ASSERT_FALSE(api->UpgradeArtifact(Cached(2)).Result()->HasError());
    const auto bonuses = *api->StatBonuses();
    EXPECT_FLOAT_EQ(bonuses.AttackMultiplier, 0.3F);
    EXPECT_FLOAT_EQ(bonuses.HealthMultiplier, 0.15F);
    EXPECT_EQ(bonuses.Attack, 4 + 3);
    EXPECT_EQ(bonuses.Health, 40 + 30);
    EXPECT_EQ(Balance(11), 100 - 75);
    EXPECT_EQ(wallet->GetCurrencyByDefinitionId(11)->Amount, Balance(11));
}

}  // namespace
}  // namespace Tarnwick
