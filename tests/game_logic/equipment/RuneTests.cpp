/*
 * Drives the rune feature from both ends: a client API sends requests to a server started inside
 * the test, and the results are read back both from that API's cache and from the server's tables.
 * The base fixture fills the definition tables, starts the server and loads the API in its
 * constructor, so a test body begins with a working client that owns no runes. Tests then grant
 * stacks by cheat, equip or merge them, and compare answers, logs, rows and cache. A derived
 * fixture adds minions, element modifiers and rune bonuses, and checks what the worn runes and
 * elements make of them.
 */
#include <algorithm>
#include <optional>

#include "game/elemental/ElementalManager.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/equipment/EquipmentTest.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/runes/Module.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/runes/server/IRuneCreator.h"
#include "runtime/Diagnostics.h"

namespace Tarnwick {

namespace {

using namespace RuneManagementServiceConstants;

// Ids of the two family rows. The underlying int64_t lets them be passed directly as table ids.
enum Family : int64_t { Horde = 1, Ghosts = 2 };
// Ids of the two named runes. A third rune, 8, has no name here: it shares its family with 7 and
// its element with 9, which is what the duplicate-family and template tests rely on.
enum RuneKind : int64_t { HordeRune = 7, GhostRune = 9 };
// Row id of the statistic that the settings point to; it counts single runes given, not stacks.
constexpr int64_t RunesGiven = 6;

/// Holds the first `unlocked` requirements of the list it is given.
struct CountingChecker final : IRequirementCheckerClient {
    // The place of a requirement in the list is its slot number, so with `unlocked` at 1 slot 0
    // passes (0 < 1) and slot 1 does not (1 < 1). A requirement that is not in the list is found
    // at the end, index 4, and fails even when four are unlocked.
    bool Evaluate(const Ref<IRequirement>& requirement) override {
        const auto at = std::ranges::find(requirements, requirement);
        return at - requirements.begin() < unlocked;
    }
    // Must hold the same objects, in the same order, as the slot requirements of the rune
    // settings.
    std::vector<Ref<IRequirement>> requirements;
    // Four opens all the slots, so tests that do not care about locks need not touch it.
    int32_t unlocked = 4;
};

// Keeps the server and one client side by side. `Stack` reads the server's row while
// `api->FindRune` reads the client's copy, and the two differ when the server changes a stack
// without answering a client request.
class RuneFeature : public EquipmentTest {
protected:
    // Types and server handlers are registered before `Start`, and the API is made last, once the
    // definitions, the settings and the requirement checker are there for its `Load`.
    RuneFeature() {
        RegisterRunesTypes();
        RegisterRunesServer(registry);
        Start();
        tables.Add<StatisticDefinition>(RunesGiven);
        settings->GetRuneStatisticDefinition = RunesGiven;
        tables.Add<MinionFamilyDefinition>(Horde);
        tables.Add<MinionFamilyDefinition>(Ghosts);
        AddRune(HordeRune, Horde, EntityElement::Skeletal);
        AddRune(GhostRune, Ghosts, EntityElement::Spectral);
        AddRune(8, Horde, EntityElement::Spectral);

        // The first entry spells out `std::tuple` so that the type of the whole list can be
        // deduced; the later ones may then be plain braces. The required amount comes on top of
        // the rune being raised: with 2, one Uncommon costs three Commons.
        for (const auto [tier, next, required] :
             {std::tuple{ItemTier::Common, ItemTier::Uncommon, 2}, {ItemTier::Uncommon, ItemTier::Rare, 3}}) {
            const auto recipe = runeSettings->MergeRecipes.emplace_back(Make<RuneMergeRecipe>());
            recipe->Tier = tier;
            recipe->NewTier = next;
            recipe->RequiredAmount = required;
        }
        // A separate object for each slot, since the checker tells slots apart by finding the
        // object in its list.
        for (int32_t slot = 0; slot < SLOT_COUNT; ++slot)
            runeSettings->SlotRequirements.push_back(Make<IRequirement>());
        checker->requirements = runeSettings->SlotRequirements;
        CommonLocator::Register<IRequirementCheckerClient>(checker);
        api = MakeRuneManagementApi();
        // EXPECT and not ASSERT, because a gtest ASSERT returns from the function and cannot be
        // used in a constructor.
        EXPECT_FALSE(api->Load().Result()->HasError());
    }

    // Sets no bonuses, so a rune added here unlocks nothing until a test or a derived fixture
    // fills them in.
    Ref<RuneDefinition> AddRune(int64_t id, int64_t family, EntityElement element) {
        const auto rune = tables.Add<RuneDefinition>(id);
        rune->MinionFamily = family;
        rune->Element = element;
        return rune;
    }

    /// Through the real hub, so that the client hears of them as it would of a reward.
    void Grant(int64_t definition, ItemTier tier, int32_t amount) {
        // The parentheses matter: this is `amount` copies of the id, so 4 of rune 7 gives {7, 7,
        // 7, 7}, while braces would make a list of two numbers. It needs cheats to be enabled on
        // the registry.
        EXPECT_FALSE(api->CheatAddRunes(std::vector<int64_t>(amount, definition), tier).Result()->HasError());
    }

    // The server's own row, or null when there is none, which the merge test uses to show that a
    // stack was removed. It does not filter by user, so it suits tests with a single player.
    Ref<Rune> Stack(int64_t definition, ItemTier tier) {
        return Table<Rune>().First(
            [&](const Rune& rune) { return rune.Definition.DefinitionId == definition && rune.Tier == tier; });
    }

    // Initialised before the constructor body runs, which then fills in its recipes and slot
    // requirements.
    const Ref<RuneSettingsDefinition> runeSettings = tables.Add<RuneSettingsDefinition>(1);
    const Ref<CountingChecker> checker = Make<CountingChecker>();
    Ref<IRuneManagementApi> api;
};

TEST_F(RuneFeature, RewardsGrowTheStacksAndReachTheClientWithTheAnswer) {
    Grant(HordeRune, ItemTier::Rare, 4);
    // Calls the server's creator directly, outside any client request, so the changes are left in
    // the context and the client's cache stays as it was.
    registry.Get<IRuneCreator>().AddRuneRewards(context,
                                                {{HordeRune, ItemTier::Rare, 2}, {GhostRune, ItemTier::Common, 5}});
    EXPECT_EQ(Stack(HordeRune, ItemTier::Rare)->Amount, 6);
    EXPECT_EQ(Stack(GhostRune, ItemTier::Common)->Amount, 5);
    // 4 by cheat, then 2 and 5 as rewards: 11 runes in only two stacks.
    EXPECT_EQ(Statistic(RunesGiven), 11);
    const auto& changes = context->ContextData;
    ASSERT_FALSE(changes.empty());
    // Both stacks are reported together, the one that grew and the one that was created.
    EXPECT_EQ(Cast<RuneUpdateContextData>(changes.back())->UpdatedRunes.size(), 2u);
    ASSERT_TRUE(api->FindRune(HordeRune, ItemTier::Rare)) << "The cheat's answer carried the stack";
    EXPECT_EQ(api->FindRune(HordeRune, ItemTier::Rare)->Amount, 4) << "The direct call has no answer to ride on";
}

TEST_F(RuneFeature, ATemplateRollsItsElementTierAndAmount) {
    const auto roll = tables.Add<RuneTemplateDefinition>(1);
    // A single entry leaves just one tier to roll, so the tier can be checked exactly.
    roll->TierChances = {{ItemTier::Uncommon, 1}};
    // The upper bound is exclusive: 1 to 3 yields 1 or 2, never 3.
    roll->MinAmount = 1;
    roll->MaxAmount = 3;
    // Runes 8 and 9 are both Spectral and may both come up; the Skeletal rune 7 is the one that
    // must not.
    roll->OptionalElement = EntityElement::Spectral;
    auto& creator = registry.Get<IRuneCreator>();
    // The roll is random, so one draw could pass by luck; twenty make a wrong rune or amount
    // likely to show.
    for (int32_t draw = 0; draw < 20; ++draw) {
        const auto reward = creator.TryCreateFromTemplate(1);
        ASSERT_TRUE(reward);
        EXPECT_NE(reward->RuneDefinitionId, HordeRune);
        EXPECT_EQ(reward->Tier, ItemTier::Uncommon);
        EXPECT_TRUE(reward->Amount == 1 || reward->Amount == 2) << reward->Amount;
    }
    // The row in the table is changed in place, and the creator's next call already goes by the
    // new element.
    roll->OptionalElement = EntityElement::Demonic;
    EXPECT_FALSE(creator.TryCreateFromTemplate(1)) << "No rune of that element";
    EXPECT_FALSE(creator.TryCreateFromTemplate(2)) << "No such template";
}

TEST_F(RuneFeature, SlotsTakeOneRuneOfEachFamily) {
    Grant(HordeRune, ItemTier::Common, 1);
    Grant(8, ItemTier::Common, 1);
    Grant(GhostRune, ItemTier::Common, 1);
    const auto horde = api->FindRune(HordeRune, ItemTier::Common);
    const auto other = api->FindRune(8, ItemTier::Common);
    const auto ghost = api->FindRune(GhostRune, ItemTier::Common);
    EXPECT_TRUE(api->IsSomethingEquippable());
    // Starts before the first request, so that the list compared further down holds the errors of
    // this whole sequence.
    const Diagnostics::Capture log;

    ASSERT_FALSE(api->EquipRune(horde, 0).Result()->HasError());
    // Rune 8 belongs to Horde like the rune in slot 0, so it may replace that rune but not sit
    // beside it.
    EXPECT_EQ(api->EquipRune(other, 1).Result()->Error, "Can't select duplicate family");
    EXPECT_FALSE(api->EquipRune(other, 0).Result()->HasError()) << "Its own slot may change its rune";
    // Puts rune 7 back into slot 0, so that the raw request for rune 8 in slot 2 meets a conflict
    // again.
    ASSERT_FALSE(api->EquipRune(horde, 0).Result()->HasError());

    // The server refuses it too, to a client that skips the check.
    const auto request = Make<EquipRuneRequest>();
    request->RuneId = other->Id;
    request->SlotIndex = 2;
    EXPECT_EQ(Send(EQUIP_RUNE, request)->Error, "Can't select duplicate family");
    // One past the last slot, as valid indexes run from 0 to 3.
    request->SlotIndex = 4;
    EXPECT_EQ(Send(EQUIP_RUNE, request)->Error, "Wrong rune slot index");
    // The slot index is still 4, so this request is wrong in two ways and the error tells which
    // check comes first.
    request->RuneId = 0;
    EXPECT_EQ(Send(EQUIP_RUNE, request)->Error, "Rune not found") << "The stack is checked first";

    // Only slot 0 stays open. The ghost rune has no family conflict, so the lock is the one thing
    // that can refuse it in slot 1.
    checker->unlocked = 1;
    EXPECT_EQ(api->EquipRune(ghost, 1).Result()->Error, "Slot unlock condition not met");
    // Each refusal is logged once, under the side that refused and its step.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"RuneManagementApi::EquipRune: Can't select duplicate family",
                                        "RuneManagementService::EquipRune: Wrong rune slot index 4",
                                        "RuneManagementService::EquipRune: Rune not found - rune: 0, userId: 1",
                                        "RuneManagementApi::EquipRune: Slot unlock condition not met"}));
    checker->unlocked = 4;
    ASSERT_FALSE(api->EquipRune(ghost, 1).Result()->HasError());
    // The row stores stack ids by slot, with 0 for an empty one.
    EXPECT_EQ(Table<EquippedRunes>().FirstOfUser(session->UserId)->Slots,
              (std::vector<int64_t>{horde->Id, ghost->Id, 0, 0}));
    EXPECT_EQ(api->GetAllUnlockedBonuses().size(), 0u) << "These runes unlock nothing";
}

TEST_F(RuneFeature, AMergeChecksEveryItemBeforeItChangesAnyStack) {
    Grant(HordeRune, ItemTier::Common, 6);
    const auto common = api->FindRune(HordeRune, ItemTier::Common);
    // Worn in the last slot, so that using up the stack later has to clear a slot as well.
    ASSERT_FALSE(api->EquipRune(common, 3).Result()->HasError());
    EXPECT_TRUE(api->GetMergeables().contains(common->Id));

    // The first order is refused only at its second item. Two Uncommons would use up all six
    // Commons, and the one Rare then needs four Uncommons where at most two exist. Had the first
    // item been applied as it was checked, the Common stack would already be gone.
    const struct {
        std::vector<RuneMerge> order;
        std::string error;
    } refused[] = {
        {{{HordeRune, ItemTier::Common, 2}, {HordeRune, ItemTier::Uncommon, 1}},
         "Failed rune merge, reason: Not enough runes for intended merge"},
        {{{HordeRune, ItemTier::Common, 0}}, "Failed rune merge, reason: The merge amount must be at least 1"},
        {{{HordeRune, ItemTier::Common, -3}}, "Failed rune merge, reason: The merge amount must be at least 1"},
        {{{GhostRune, ItemTier::Common, 1}}, "Failed rune merge, reason: Failed to find the consumed rune 9 (Common)"}};
    for (const auto& [order, error] : refused) {
        // The id list is the right one for the Common stack, so the errors come from the merge
        // items themselves.
        EXPECT_EQ(api->MergeRunes(order, {common->Id}).Result()->Error, error);
        EXPECT_EQ(Stack(HordeRune, ItemTier::Common)->Amount, 6) << error;
        EXPECT_FALSE(Stack(HordeRune, ItemTier::Uncommon)) << error;
    }
    // The merge alone is valid, three Commons out of six; the unknown id 12345 is what gets it
    // refused.
    EXPECT_EQ(api->MergeRunes({{HordeRune, ItemTier::Common, 1}}, {common->Id, 12345}).Result()->Error,
              "Incorrect list of changed runes");

    // Six commons make two uncommons; the emptied stack goes, and with it the slot it was in.
    const auto merged = api->MergeRunes({{HordeRune, ItemTier::Common, 2}}, {common->Id}).Result();
    ASSERT_FALSE(merged->HasError()) << merged->Error;
    // The used-up stack is in the answer beside the new one, which is how the client learns to
    // drop it.
    EXPECT_EQ(merged->UpdatedRunes.size(), 2u);
    EXPECT_FALSE(Stack(HordeRune, ItemTier::Common));
    EXPECT_EQ(Stack(HordeRune, ItemTier::Uncommon)->Amount, 2);
    EXPECT_FALSE(api->GetRune(common->Id));
    // An emptied slot is null on the client and 0 in the server's row; both must be cleared.
    EXPECT_FALSE(api->GetEquippedRunes()[3]);
    EXPECT_EQ(Table<EquippedRunes>().FirstOfUser(session->UserId)->Slots[3], 0);

    // A produced stack that the request did not name is added to, not doubled.
    Grant(HordeRune, ItemTier::Common, 3);
    const auto fresh = api->FindRune(HordeRune, ItemTier::Common);
    ASSERT_FALSE(api->MergeRunes({{HordeRune, ItemTier::Common, 1}}, {fresh->Id}).Result()->HasError());
    // Three Commons were used for one Uncommon, so that stack is gone again and the Uncommons grow
    // from 2 to 3 in their old row.
    EXPECT_EQ(Table<Rune>().AllOfUser(session->UserId).size(), 1u);
    EXPECT_EQ(Stack(HordeRune, ItemTier::Uncommon)->Amount, 3);

    // Comes last because `Grant` goes through the same cheat request and would fail from here on.
    registry.CheatsEnabled = false;
    EXPECT_TRUE(api->CheatAddRunes({HordeRune}, ItemTier::Common).Result()->HasError());
}

/// The runes, the gear and the minions of the data as the battle and the rune book see them.
class ElementalFeature : public RuneFeature {
protected:
    // The base constructor has already started the server and loaded the API; the rows added here
    // are looked up when the manager is asked. The manager is made without arguments, so the
    // locator is where the API is put for it.
    ElementalFeature() {
        RegisterGearTypes();
        CommonLocator::Register<IRuneManagementApi>(api);
        // Horde has a default and a second minion of another element, so a test can tell whether
        // the default or the element decided. Ghosts has only its default.
        for (const auto [id, family, element, isDefault] : {std::tuple{1, Horde, EntityElement::Skeletal, true},
                                                            {2, Horde, EntityElement::Spectral, false},
                                                            {3, Ghosts, EntityElement::Spectral, true}}) {
            const auto minion = tables.Add<MinionDefinition>(id);
            minion->Family = family;
            minion->Element = element;
            minion->FamilyDefault = isDefault;
        }
        const auto global = tables.Add<GlobalBattleDefinition>(1);
        // The first row and column are neutral. Each other row holds one 1.25, from which comes
        // the base advantage of 0.25 that the bonus test expects.
        global->ElementModifiers.Modifiers = {
            {1, 1, 1, 1}, {1, 1, 1.25F, 0.8F}, {1, 0.8F, 1, 1.25F}, {1, 1.25F, 0.8F, 1}};
        // Must be the id of the row above; the bonus test points it at a missing row on purpose.
        manager->defaultBattleSettingsForElements = 1;

        const auto damage = Make<MinionFamilyBonusDamage>();
        damage->BonusPercents = 15;
        const auto elemental = Make<ElementalBonus>();
        elemental->Element = EntityElement::Skeletal;
        elemental->BonusPercents = 10;
        const auto reduction = Make<PlayerDamageReductionBonus>();
        reduction->BonusReduction = 4;
        const auto horde = tables.Content->Find<RuneDefinition>(HordeRune);
        // Each tier also unlocks the bonuses below it: an Uncommon rune gives the damage and the
        // elemental bonus, but not the reduction.
        horde->Bonuses = {{ItemTier::Common, damage}, {ItemTier::Uncommon, elemental}, {ItemTier::Rare, reduction}};
    }

    const Ref<ElementalManager> manager = Make<ElementalManager>();
};

TEST_F(ElementalFeature, TheWornRunesAddTheirBonusesByTier) {
    auto info = manager->GetRuneBonusInfo();
    EXPECT_TRUE(info.MinionBonuses.empty());
    EXPECT_FLOAT_EQ(info.ElementModifiers.at(EntityElement::Skeletal), 0.25F) << "The base advantage alone";
    EXPECT_FLOAT_EQ(info.ElementModifiers.at(EntityElement::Demonic), 0.25F);
    EXPECT_FLOAT_EQ(info.PlayerDamageReduction, 0);

    Grant(HordeRune, ItemTier::Uncommon, 1);
    ASSERT_FALSE(api->EquipRune(api->FindRune(HordeRune, ItemTier::Uncommon), 0).Result()->HasError());
    info = manager->GetRuneBonusInfo();
    ASSERT_EQ(info.MinionBonuses.size(), 1u);
    EXPECT_EQ(info.MinionBonuses.begin()->first->Id, 1) << "The family's default, which every element leads to";
    // Percents become fractions: 15 is 0.15.
    EXPECT_FLOAT_EQ(info.MinionBonuses.begin()->second, 0.15F);
    // The rune's 10 percent is added to the base advantage: 0.25 + 0.10 = 0.35.
    EXPECT_FLOAT_EQ(info.ElementModifiers.at(EntityElement::Skeletal), 0.35F);
    EXPECT_FLOAT_EQ(info.PlayerDamageReduction, 0) << "Unlocked only at Rare";
    EXPECT_EQ(api->GetAllUnlockedBonuses().size(), 2u);

    manager->defaultBattleSettingsForElements = 99;
    const Diagnostics::Capture log;
    info = manager->GetRuneBonusInfo();
    EXPECT_FLOAT_EQ(info.ElementModifiers.at(EntityElement::Skeletal), 0.1F) << "Without the table, the runes alone";
    const auto errors = log.Errors();
    // One error for the whole call, although modifiers for several elements were asked for.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("ElementalManager::GetRuneBonusInfo: Failed to find global battle settings"),
              std::string::npos)
        << errors[0];
}

TEST_F(ElementalFeature, EachFamilyFightsWithItsDefaultUnlessItFollowsTheWeapon) {
    // Rune 8 is Horde and Spectral, exactly like minion 2, so that minion would be chosen if runes
    // had a say.
    Grant(8, ItemTier::Common, 1);
    ASSERT_FALSE(api->EquipRune(api->FindRune(8, ItemTier::Common), 0).Result()->HasError());
    auto selections = manager->GetMinionFamilySelections();
    EXPECT_EQ(selections.at(Horde)->Id, 1) << "A rune cannot change a family that has a default";
    EXPECT_EQ(selections.at(Ghosts)->Id, 3);

    // A family that follows the weapon takes the weapon's element; without a weapon worn, its default.
    tables.Content->Find<MinionFamilyDefinition>(Horde)->ElementByWeapon = true;
    // With slot 0 empty and no weapon equipped by this test, only the default, minion 1, is left
    // to choose.
    ASSERT_FALSE(api->UnequipRune(0).Result()->HasError());
    EXPECT_EQ(manager->GetMinionFamilySelections().at(Horde)->Id, 1);
}

// Which of a tree's lists fits an element: a tree of no weapon, family or active skill has only its plain list; a hex
// asked for none takes Skeletal, a minion's tree its family's default element; Neutral, given or found, is logged and
// read as Skeletal.
TEST_F(ElementalFeature, ATreePicksTheListOfItsElement) {
    enum Kind { Plain, Hex, GhostMinions, Weapon };
    // These are ability ids as well as list names: each list gets its own id, 100 to 103, as its
    // single entry, so the id that comes back tells which list was picked.
    enum List : int64_t { Abilities = 100, Skeletal, Spectral, Demonic };
    // An empty element means that the caller asks for none; `logged` says whether the pick must
    // report an error.
    struct Case {
        Kind kind;
        std::optional<EntityElement> element;
        List picked;
        bool logged;
    };
    // Ghosts' default minion is Spectral, so asking for none gives list 102. The weapon tree asks
    // for none with no weapon worn, and so ends at Skeletal, 101, with an error.
    const Case cases[] = {
        {Plain, EntityElement::Demonic, Abilities, false},
        {Hex, std::nullopt, Skeletal, false},
        {Hex, EntityElement::Neutral, Skeletal, true},
        {Hex, EntityElement::Spectral, Spectral, false},
        {GhostMinions, std::nullopt, Spectral, false},
        {GhostMinions, EntityElement::Demonic, Demonic, false},
        {Weapon, std::nullopt, Skeletal, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << test.kind << ", list " << test.picked);
        AbilityTreeDefinition tree;
        tree.Name = "Tree";
        tree.Abilities = {Abilities};
        tree.SkeletalAbilities = {Skeletal};
        tree.SpectralAbilities = {Spectral};
        tree.DemonicAbilities = {Demonic};
        // The plain and the weapon tree are of the Minion type too, so the type alone does not
        // make a tree choose by element.
        tree.AbilityType = test.kind == Hex ? AbilityType::Hex : AbilityType::Minion;
        tree.ActiveAbility = test.kind == Hex;
        tree.WeaponAbility = test.kind == Weapon;
        if (test.kind == GhostMinions) tree.OptionalMinionFamily = Ghosts;
        // A new capture for each case, so that an error from one is not counted in the next.
        const Diagnostics::Capture log;
        const auto& picked = AbilityTreeDefinitionInterfaceExtension::PickAbilities(tree, test.element);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked.front().DefinitionId, test.picked);
        const auto errors = log.Errors();
        // ASSERT, because `errors[0]` is read below.
        ASSERT_EQ(errors.size(), test.logged ? 1u : 0u) << ::testing::PrintToString(errors);
        if (test.logged) {
            EXPECT_NE(errors[0].find("AbilityTreeDefinitionInterfaceExtension::PickAbilities: Failed to determine a "
                                     "default element for the minion: Tree."),
                      std::string::npos)
                << errors[0];
        }
    }
}

}  // namespace
}  // namespace Tarnwick
