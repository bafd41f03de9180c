/*
 * Checks that what a player does with gear and artifacts is still there after the game is quit and
 * started again. The fixture's constructor writes small tables with round numbers, and OpenGame
 * starts the server on the saved folder and loads fresh client interfaces, so nothing can survive
 * in the client's memory. The test acts in one game, notes the results, reopens and compares them
 * both with the notes and with fixed numbers.
 */
#include "communication/ICommunicationHub.h"
#include "game_logic/artifacts/Module.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/runes/Module.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/skins/Module.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/timed_road/GameRoad.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Scroll = 2;
constexpr int64_t Shard = 3;

/// The equipment of one player on the game's own server, over restarts of the game.
class EquipmentRoad : public GameRoad {
protected:
    EquipmentRoad() {
        RegisterGearTypes();
        RegisterRunesTypes();
        RegisterSkinsTypes();
        RegisterArtifactsTypes();

        for (const int64_t id : {Gold, Scroll, Shard}) tables.Add<CurrencyDefinition>(id);
        tables.Add<GameSettingsDefinition>(1)->BaseSkin = 1;
        const auto start = tables.Add<UserInitialDefinition>(1);
        start->Weight = 1;
        // The amounts exceed what the test spends, 10 Gold and 5 Shard, so a wrong price shows as
        // a wrong balance and not as a refusal.
        start->StartingCurrencies = {{Gold, 1000}, {Scroll, 50}, {Shard, 20}};
        start->InitialPlayerProfile = {.BaseAttack = 10, .BaseHealth = 100, .BaseLevel = 1, .BaseStageUnlocked = 1};

        for (const int64_t id : {1, 2}) tables.Add<GearDefinition>(id)->Slot = ItemSlot::Weapon;
        const auto scaling = tables.Add<GearStatScalingDefinition>(1);
        scaling->SoftCurrency = Gold;
        scaling->MaterialCurrency = Scroll;
        scaling->UpgradeCosts.push_back(Make<UpgradeCost>());
        scaling->UpgradeCosts.back()->FromLevel = 1;
        scaling->UpgradeCosts.back()->CostModifier = 10;
        // Both tiers need an entry because the merge lifts a Common item to Uncommon, and its
        // attack is read afterwards.
        for (const ItemTier tier : {ItemTier::Common, ItemTier::Uncommon}) {
            scaling->Scaling[tier] = Make<AttributeScaling>();
            scaling->Scaling[tier]->BaseStat = 50;
            // The 100 attack expected at level 3 fits a base of 50 plus half of it for each of the
            // two levels gained: 50 + 2 * 25.
            scaling->Scaling[tier]->Modifier = 0.5F;
            scaling->Scaling[tier]->LevelCap = 10;
        }
        const auto merging = tables.Add<GearMergeSettingsDefinition>(1);
        const auto recipe = merging->MergeRecipes.emplace_back(Make<GearMergeRecipe>());
        // One other item is enough for a merge, so three items become two.
        recipe->RequiredAmount = 1;

        tables.Add<MinionFamilyDefinition>(1);
        tables.Add<RuneDefinition>(1)->MinionFamily = 1;
        // The single slot has a blank requirement, which the lenient checker of GameRoad accepts.
        tables.Add<RuneSettingsDefinition>(1)->SlotRequirements = {Make<IRequirement>()};
        const auto artifact = tables.Add<ArtifactDefinition>(1);
        artifact->ShardCurrency = Shard;
        const auto artifactSettings = tables.Add<ArtifactSettingsDefinition>(1);
        artifactSettings->MaxStars = 2;
        const auto rarity = artifactSettings->Rarities.emplace_back(Make<ArtifactSettingsDefinition::RaritySettings>());
        // Stars run from 0 to MaxStars, so each list has three entries, for 0, 1 and 2 stars.
        rarity->AttackBonuses = {5, 6, 7};
        rarity->HealthBonuses = {10, 20, 30};
        rarity->ShardCosts = {5, 5, 5};
    }
    // The interfaces are released here, while the server is still open. The base destructor then
    // calls CloseServer again, which must therefore bear being called with nothing open.
    ~EquipmentRoad() override { CloseGame(); }

    void OpenGame() {
        CloseGame();
        OpenServer();
        // A failed assertion in OpenServer returns only from that function, so without this check
        // the interfaces would be made without a working server.
        if (HasFatalFailure()) return;
        gear = MakeGearManagementApi();
        runes = MakeRuneManagementApi();
        skins = MakeSkinWardrobeApi();
        artifacts = MakeArtifactManagementApi();
        ASSERT_FALSE(gear->Load().Result()->HasError());
        ASSERT_FALSE(runes->Load().Result()->HasError());
        skins->Load().Result();
        ASSERT_FALSE(artifacts->Load().Result()->HasError());
    }

    void CloseGame() {
        gear = nullptr;
        runes = nullptr;
        skins = nullptr;
        artifacts = nullptr;
        CloseServer();
    }

    Ref<IGearManagementApi> gear;
    Ref<IRuneManagementApi> runes;
    Ref<ISkinWardrobeApi> skins;
    Ref<IArtifactManagementApi> artifacts;
};

TEST_F(EquipmentRoad, WornUpgradedAndMergedGearStaysSoAfterARestart) {
    OpenGame();
    ASSERT_EQ(skins->GetEquippedSkin(), 1) << "A new player wears the base skin";
    // Debug grants are off on the game's own server, so the items come as a reward would bring them.
    auto& creator = server->Registry().Get<IGearCreator>();
    const auto context = Make<SessionContext>(Make<Session>());
    // Must be the id of the player who signed in, or the items would go to someone else and
    // GetAllGear would not show them.
    context->Session->UserId = 1;
    creator.CreateFromDefinition(context, std::vector<int64_t>{1, 1, 2}, std::nullopt);
    gear->Load().Result();  // The next answer writes what the action saved.
    // This restart makes the test use items read back from the folder, not those still in the
    // server's memory.
    OpenGame();
    ASSERT_EQ(gear->GetAllGear().size(), 3u);
    const auto kept = gear->GetAllGear()[0];
    ASSERT_FALSE(gear->EquipGear(kept).Result()->HasError());
    // Two levels at once, from 1 to 3.
    ASSERT_FALSE(gear->UpgradeGear(kept, 2).Result()->HasError());
    ASSERT_FALSE(gear->MergeGear(kept, {gear->GetAllGear()[1]}, 0, 0).Result()->HasError());
    ASSERT_FALSE(artifacts->UpgradeArtifact(artifacts->GetArtifacts()[0]).Result()->HasError());
    // Noted before the restart and compared after it; the fixed numbers further down catch a value
    // that is wrong in both games.
    const int32_t attack = gear->AttackBonus();
    const int32_t gold = InWallet(Gold);

    OpenGame();
    EXPECT_EQ(gear->GetAllGear().size(), 2u);
    ASSERT_EQ(gear->GetEquippedGear().size(), 1u);
    // Compared by Id, since the new game has its own objects. The old item is still readable
    // because kept holds a reference to it.
    EXPECT_EQ(gear->GetEquippedGear()[0]->Id, kept->Id);
    EXPECT_EQ(gear->GetEquippedGear()[0]->Tier, ItemTier::Uncommon);
    EXPECT_EQ(gear->GetGearLevel(*gear->GetEquippedGear()[0]), 3);
    EXPECT_EQ(gear->AttackBonus(), attack);
    EXPECT_EQ(InWallet(Gold), gold);
    EXPECT_EQ(InWallet(Gold), 1000 - 10) << "Level 2 costs nothing, level 3 costs 10";
    EXPECT_EQ(attack, 100);
    // The first upgrade costs 5 of the 20 Shard and leaves the artifact at 0 stars, so only the
    // payment shows that it happened.
    EXPECT_EQ(artifacts->GetArtifacts()[0]->Stars, 0);
    EXPECT_EQ(InWallet(Shard), 15);
    // A second entry would mean that the base skin was granted again at a later start.
    EXPECT_EQ(skins->GetOwnedSkins(), (std::vector<int64_t>{1}));
}

}  // namespace
}  // namespace Tarnwick
