/*
 * Checks how rewards are drawn, from a single item tile up to the reward area and the reward
 * windows. The base fixture fills the test tables with currencies, gear, runes and a skin, then
 * the tests hand ids, items or whole rewards to the widgets and read back label texts, frame
 * colours and active flags by child path. Setup calls are awaited before anything is read. The
 * area and window fixtures derive from the base one, so they work on the same tables. The gear API
 * object and the UI settings asset are shared with the widgets, and some tests change them in
 * place.
 */
#include <gtest/gtest.h>

#include "game/formatting/FormattingManager.h"
#include "game/formatting/Module.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game/widgets/GearItemWidget.h"
#include "game/widgets/Module.h"
#include "game/widgets/RewardArea.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/RewardWindows.h"
#include "game/widgets/RuneOutlineWidget.h"
#include "game/widgets/TierBonusLabelWidget.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Sprite.h"
#include "support/app_services/AppServices.h"
#include "support/formatting/StartFormatting.h"
#include "support/gear/BlankGearManagementApi.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;
constexpr int64_t Bones = 3;
constexpr int64_t Scrolls = 4;
constexpr int64_t AdTokens = 5;
constexpr int64_t Axe = 10;
constexpr int64_t Token = 11;
constexpr int64_t RandomGear = 20;
constexpr int64_t Ember = 30;
constexpr int64_t RandomRune = 31;
// Has the same number as Gems. The two do not clash because the tables are filled and searched by
// definition type as well as by id.
constexpr int64_t Ashen = 2;

/// The slot levels and caps of the gear screen, as told.
class FixedGear final : public BlankGearManagementApi {
public:
    // The cap of 10 is not enforced here: a test may write a level above it, and the widgets are
    // told exactly that number.
    FixedGear() {
        level = 0;
        maxLevel = 10;
    }
};

class RewardWidgets : public UiTest {
protected:
    RewardWidgets() {
        RegisterCurrencyTransactionDefinition();
        RegisterGameWidgets();
        StartFormatting();
        // Registers the very object that the tests hold as `gear`. It exists by now because
        // members are initialised before the constructor body, and a later write to gear->level
        // reaches the widgets without registering again.
        CommonLocator::Register<IGearManagementApi>(gear);

        Currency(Gold, "Gold", "Coin");
        Currency(Gems, "Gems", "Gem");
        // The only currency here given the Resource type, which earns it the material frame when
        // it is set up from a reward row.
        Currency(Bones, "Bones", "SetSign_Bones")->Type = CurrencyType::Resource;
        Currency(Scrolls, "Scrolls", "Scroll");
        Currency(AdTokens, "internal_ad", "AdVideo");
        const auto axe = tables.Add<GearDefinition>(Axe, "Axe");
        axe->Icon = "Gear_Soul_Scythe";
        axe->Slot = ItemSlot::Weapon;
        axe->Tier = ItemTier::Rare;
        const auto token = tables.Add<GearDefinition>(Token, "Token");
        token->Icon = "Gear_Weapon_Token";
        token->Token = true;
        const auto random = tables.Add<GearTemplateDefinition>(RandomGear, "RandomGear");
        random->Icon = "GearChest_AnyRare";
        // The lowest tier, Rare, stands in the middle on purpose of the check: a widget that took
        // the first or the last entry would show the wrong frame colour.
        random->TierChances = {{ItemTier::Epic, 1}, {ItemTier::Rare, 5}, {ItemTier::Legendary, 1}};
        tables.Add<RuneDefinition>(Ember, "Ember")->Icon = "Rune_Skeletal";
        const auto randomRune = tables.Add<RuneTemplateDefinition>(RandomRune, "RandomRune");
        randomRune->Icon = "Rune_Any";
        randomRune->TierChances = {{ItemTier::Uncommon, 1}};
        const auto skin = tables.Add<SkinDefinition>(Ashen, "Ashen");
        skin->CardIcon = "Model:NecromancerAshen";
        skin->GearWindowAsset = "SkinPreview_Ashen";
    }

    // Returns the new definition so that the caller can set further fields, as is done for the
    // type of Bones. Inside the fixtures this method hides the currency type of the same name, so
    // code there has to write Tarnwick::Currency for the type.
    Ref<CurrencyDefinition> Currency(int64_t id, std::string name, std::string icon) {
        const auto currency = tables.Add<CurrencyDefinition>(id, std::move(name));
        currency->Asset2DKey = std::move(icon);
        return currency;
    }
    // Makes a new transaction on each call, so two entries for one currency are separate objects
    // and a test can tell whether merging them has altered the first.
    static Ref<CurrencyTransactionDefinition> Coins(int64_t currency, int32_t amount) {
        const auto transaction = Make<CurrencyTransactionDefinition>();
        transaction->CurrencyDefinitionId = currency;
        transaction->Amount = amount;
        return transaction;
    }
    // `id` marks this one item, while `definition` picks the row in the gear tables; several items
    // can share a definition, as the eight axes of a window test do.
    static Ref<IGearItem> Item(int64_t id, int64_t definition, ItemTier tier) {
        const auto item = Make<IGearItem>();
        item->Id = id;
        item->Definition = definition;
        item->Tier = tier;
        return item;
    }
    Ref<RewardItemWidget> Widget() { return Show("RewardItem")->GetComponent<RewardItemWidget>(); }
    // Reads the text whether or not the label is visible, so a hidden label still gives the last
    // text written to it. Ask Shows when visibility matters.
    static std::string AmountOf(const Ref<Component>& widget) {
        return widget->GetTransform()->Find("Root/Common/Amount")->GetSceneObject()->GetComponent<Label>()->GetText();
    }
    // The colour of the top image tells which frame was chosen: a tier colour, the material
    // colour, or a clear one with an alpha of 0.
    static Color TopOf(const Ref<Component>& widget) {
        return widget->GetTransform()->Find("Root/Common/Top")->GetSceneObject()->GetComponent<Image>()->GetColor();
    }
    // The path must name an existing child, because the result of Find is used without a null
    // check.
    static bool Shows(const Ref<Component>& widget, std::string_view path) {
        return widget->GetTransform()->Find(path)->GetSceneObject()->IsActiveSelf();
    }
    // Gives the settings object that the widgets read too, not a private copy. A test that edits
    // it has to put the old content back.
    static Ref<UISettings> Looks() { return Assets::Load<UISettings>("GearLooks"); }

    AppServices services;
    TestTables tables;
    Ref<FixedGear> gear = Make<FixedGear>();
};

// The reward item widget.

TEST_F(RewardWidgets, AmountsArePlainForXpAndBasicCurrenciesAndTimesForTheRest) {
    struct Case {
        std::string type;
        int64_t id;
        int32_t amount;
        // Lists the currencies whose amounts are written without the x. With Gold and Gems listed,
        // 250 gems read "250"; with no list they read "250x".
        std::optional<std::vector<int64_t>> basic;
        std::string expected;
    };
    // Large amounts are shortened before the x is added: 12000 bones become "12K" and then "12Kx".
    // XP is shortened as well but gets no x, so 1500 reads "1.5K".
    const std::vector<Case> cases{
        {"Xp", 0, 1500, std::nullopt, "1.5K"},
        {"Energy", 0, 15, std::nullopt, "15x"},
        {"Currency", Gems, 250, std::vector<int64_t>{Gold, Gems}, "250"},
        {"Currency", Gems, 250, std::nullopt, "250x"},
        {"Currency", Bones, 12000, std::nullopt, "12Kx"},
    };
    for (const auto& entry : cases) {
        const auto widget = Widget();
        RewardTypeReference reference;
        reference.Type = entry.type;
        reference.SelectionDefinition = entry.id;
        // The third argument is twice the amount and must not reach the label: for the XP case,
        // 1500 and 3000 go in and "1.5K" is expected, not "3K".
        const auto same = Await(widget->SetupFromReward(reference, entry.amount, entry.amount * 2, entry.basic));
        EXPECT_EQ(same, widget);
        EXPECT_EQ(AmountOf(widget), entry.expected) << entry.type << " " << entry.amount;
    }
}

TEST_F(RewardWidgets, TheTemplateCanAskForShortNumbersEverywhere) {
    const auto widget = Widget();
    widget->GetSceneObject()->SetActive(false);
    // Spawns a second tile from the same RewardItem template with one field overridden. 15 energy
    // reads "15x" with the template's own setting and has to read "15" here.
    const auto fresh =
        Spawn("Plain(RewardItem): {RewardItemWidget: {showXBeforeCurrency: false}}", canvas->GetTransform());
    const auto plain = fresh->GetComponent<RewardItemWidget>();
    Await(plain->SetupFromReward("Energy", 0, 15));
    EXPECT_EQ(AmountOf(plain), "15");
}

TEST_F(RewardWidgets, AResourceGetsTheMaterialFrameFromARowAndTheCommonFrameFromATransaction) {
    const auto fromRow = Widget();
    Await(fromRow->SetupFromReward("Currency", Bones, 3));
    EXPECT_EQ(TopOf(fromRow), Looks()->materialColor);
    EXPECT_TRUE(Shows(fromRow, "Root/Common/Amount"));

    // The same three bones, set up from a transaction, get the frame of the Common tier instead,
    // so the two ways of setting up a resource are not interchangeable.
    const auto fromTransaction = Widget();
    Await(fromTransaction->SetupFromCurrency(Coins(Bones, 3)));
    EXPECT_EQ(TopOf(fromTransaction), Looks()->GetTier(ItemTier::Common).tierColor);
    EXPECT_EQ(AmountOf(fromTransaction), "3x");
    // Asserted rather than expected, because the next line reads through the reference and must
    // not run when it is empty.
    ASSERT_TRUE(fromTransaction->CurrencyDefinition());
    EXPECT_EQ(fromTransaction->CurrencyDefinition()->Id, Bones);

    const auto coins = Widget();
    Await(coins->SetupFromCurrency(Coins(Gold, 40)));
    EXPECT_EQ(TopOf(coins).a, 0) << "A currency stands in a clear frame.";
}

TEST_F(RewardWidgets, AGearTemplateShowsItsLowestTierAndARelicOnlyNearCertainty) {
    const auto random = tables.Content->Find<GearTemplateDefinition>(RandomGear);
    // The two chances bracket the limit: a relic mark shows at 99.5% and not at 98%. The exact
    // limit between them is left open.
    for (const auto& [chance, relic] : std::vector<std::pair<float, bool>>{{0.995f, true}, {0.98f, false}}) {
        // Edits the definition inside the table, so it has to happen before the setup that reads
        // it.
        random->RelicChance = chance;
        const auto widget = Widget();
        Await(widget->SetupFromReward("GearTemplate", RandomGear, 1));
        EXPECT_EQ(TopOf(widget), Looks()->GetTier(ItemTier::Rare).tierColor);
        EXPECT_EQ(Shows(widget, "Root/Common/Relic"), relic) << chance;
        EXPECT_FALSE(Shows(widget, "Root/Common/Amount")) << "A gear tile hides its label.";
    }
    // This template has no tier chances, so there is no lowest tier to choose. The exception comes
    // out through Await, not as a logged error.
    const auto empty = tables.Add<GearTemplateDefinition>(99, "Empty");
    EXPECT_THROW(Await(Widget()->SetAsGearTemplate(empty)), InvalidOperationException);
}

TEST_F(RewardWidgets, APercentageShowsUntilTheWidgetGoesBackToItsPool) {
    const auto widget = Widget();
    RewardItemWidgetData data{
        .Type = "RuneTemplate", .DefinitionId = RandomRune, .ItemTier = ItemTier::Epic, .Percentage = 12.5f};
    Await(widget->SetupFromReward(data));
    EXPECT_TRUE(Shows(widget, "Root/Rune"));
    EXPECT_FALSE(Shows(widget, "Root/Common"));
    ASSERT_TRUE(Shows(widget, "Root/Percentage"));
    EXPECT_EQ(widget->GetTransform()->Find("Root/Percentage")->GetSceneObject()->GetComponent<Label>()->GetText(),
              "12.5%");

    // Sets up the same widget again without going through the pool. The rune visuals give way to
    // the common ones, but the 12.5% written for the rune stays.
    Await(widget->SetupFromCurrency(Coins(Gems, 5)));
    EXPECT_FALSE(Shows(widget, "Root/Rune")) << "A currency after a rune shows the common visuals again.";
    EXPECT_TRUE(Shows(widget, "Root/Common"));
    EXPECT_TRUE(Shows(widget, "Root/Percentage")) << "Only the pool hides the percentage.";
    // One trip through the pool and back. The setup that follows carries no percentage, so a label
    // still visible after it would be left over from the earlier use.
    widget->Despawn();
    widget->Spawn("RewardItem");
    Await(widget->SetupFromReward(RewardItemWidgetData{.Type = "Currency", .DefinitionId = Gems}));
    EXPECT_FALSE(Shows(widget, "Root/Percentage"));
}

TEST_F(RewardWidgets, AnOverrideReplacesACurrencysIconOnlyForItsExactKey) {
    const auto widget = Widget();
    // Each override holds the icon key to match, the sprite to show in its place and the icon's
    // scale.
    widget->CurrencyRewardImageOverrides = RewardImageOverrides{{{"Gem", "Sparkle", 1.4f}}};
    const auto icon = widget->GetTransform()->Find("Root/Common/Icon");
    Await(widget->SetupFromReward("Currency", Gems, 5));
    EXPECT_EQ(icon->GetSceneObject()->GetComponent<Image>()->GetSprite()->GetKey(), "Sparkle");
    EXPECT_FLOAT_EQ(icon->GetLocalScale().x, 1.4f);

    // Differs from the icon key "Gem" in case alone, and so must not match. The scale has to
    // return to 1 as well, or the 1.4 of the earlier override would stick to the ordinary icon.
    widget->CurrencyRewardImageOverrides = RewardImageOverrides{{{"gem", "Sparkle", 1.4f}}};
    Await(widget->SetupFromReward("Currency", Gems, 5));
    EXPECT_EQ(icon->GetSceneObject()->GetComponent<Image>()->GetSprite()->GetKey(), "Gem");
    EXPECT_FLOAT_EQ(icon->GetLocalScale().x, 1);
}

TEST_F(RewardWidgets, AnUnknownTypeOrAMissingDefinitionLeavesTheWidgetAsItWas) {
    const auto widget = Widget();
    Await(widget->SetupFromCurrency(Coins(Gems, 7)));
    // The first pair has a known type with an id that no table holds; the second has a real id
    // with a type spelled in the wrong case. Both calls still finish and return the widget. The
    // amount of 3 differs from the 7 already shown, so a setup that got halfway would be noticed.
    for (const auto& [type, id] : std::vector<std::pair<std::string, int64_t>>{{"GearItem", 404}, {"Gearitem", Axe}}) {
        EXPECT_EQ(Await(widget->SetupFromReward(type, id, 3)), widget);
        EXPECT_EQ(AmountOf(widget), "7x") << type;
    }
}

TEST_F(RewardWidgets, AGearTileShowsItsLevelAndTokensNone) {
    // Above the cap of 10 that the fixture sets. The tile still writes "Lv.12", so it shows the
    // level as told and does not clamp it.
    gear->level = 12;
    const auto widget = Widget();
    Await(widget->SetupFromGear(Item(1, Axe, ItemTier::Epic1), true));
    EXPECT_EQ(AmountOf(widget), "Lv.12");
    EXPECT_EQ(TopOf(widget), Looks()->GetTier(ItemTier::Epic1).tierColor);
    EXPECT_TRUE(Shows(widget, "Root/Common/Slot"));
    EXPECT_TRUE(Shows(widget, "Root/Common/Rarity"));
    EXPECT_EQ(widget->Item()->Id, 1);

    Await(widget->SetupFromGearTokenDefinition(tables.Content->Find<GearDefinition>(Token)));
    EXPECT_EQ(AmountOf(widget), "Lv.12") << "A token leaves the last text, hidden.";
    EXPECT_FALSE(Shows(widget, "Root/Common/Rarity"));

    // At level 0 the label is emptied rather than reading "Lv.0". The earlier "Lv.12" also proves
    // that the text is really cleared.
    gear->level = 0;
    Await(widget->SetupFromGear(Item(2, Axe, ItemTier::Common), true));
    EXPECT_EQ(AmountOf(widget), "");
}

TEST_F(RewardWidgets, AMissingTierFallsBackAndSaysSo) {
    const auto looks = Looks();
    // A copy of the whole list, since the asset is shared. It goes back straight after the setup
    // and before the checks, because a failed ASSERT leaves the test at once.
    const auto saved = looks->tiers;
    // Takes out the third entry, which the test counts on being the one for Rare. If the asset's
    // tiers are reordered, this index has to follow.
    looks->tiers.erase(looks->tiers.begin() + 2);
    const auto widget = Widget();
    Await(widget->SetupFromGear(Item(3, Axe, ItemTier::Rare), true));
    looks->tiers = saved;
    EXPECT_EQ(TopOf(widget), looks->fallbackTierSettings.tierColor);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Missing tier settings, using fallback"), std::string::npos);
}

// The other gear tiles and lines.

TEST_F(RewardWidgets, ASlotShowsItsUpgradeArrowOnlyBelowTheCapWithEnoughOfBoth) {
    // Only GetCurrencyByDefinitionId does real work here; the other overrides are there to
    // complete the interface. A currency that is not in `held` comes back as null, not as a
    // balance of 0.
    class Wallet final : public ICurrencyApi {
    public:
        Task<Ref<Result>> Load() override { co_return Make<Result>(); }
        void ProceedPayment(const Ref<CurrencyTransactionDefinition>&) override {}
        void ProceedIncome(const Ref<CurrencyTransactionDefinition>&) override {}
        Ref<Result> HasEnoughCurrency(const Transactions&) override { return Make<Result>(); }
        Ref<Tarnwick::Currency> GetCurrencyByDefinitionId(int64_t id) override {
            const auto found = held.find(id);
            return found == held.end() ? nullptr : found->second;
        }
        void RemoveCurrencyByDefinitionId(int64_t) override {}
        std::vector<Ref<Tarnwick::Currency>> GetAllCurrencies() const override { return {}; }
        void Update() override {}
        void OnQuit() override {}
        void OnPause(bool) override {}
        std::map<int64_t, Ref<Tarnwick::Currency>> held;
    };
    const auto wallet = Make<Wallet>();
    CommonLocator::Register<ICurrencyApi>(wallet);
    gear->scaling = Make<GearStatScalingDefinition>();
    gear->scaling->SoftCurrency = Gold;
    gear->scaling->MaterialCurrency = Bones;
    gear->scaling->UpgradeCosts = {Make<UpgradeCost>()};
    gear->scaling->UpgradeCosts.front()->CostModifier = 100;
    gear->scaling->MaterialCosts = {Make<UpgradeCost>()};
    gear->scaling->MaterialCosts.front()->CostModifier = 2;
    gear->level = 3;
    // Both costs come from the calculator for level 3, so the balances below sit exactly on the
    // cost, or one under it, whatever the formula yields.
    const int32_t goldCost = GearCalculator::GetUpgradeCost(3, gear->scaling->UpgradeCosts);
    const int32_t boneCost = GearCalculator::GetUpgradeCost(3, gear->scaling->MaterialCosts);
    const auto slot =
        Spawn("Slot: {SlotGearItemWidget: {}}", canvas->GetTransform())->GetComponent<SlotGearItemWidget>();
    const auto item = Item(4, Axe, ItemTier::Rare);
    // The wallet is still empty here, so both lookups give null, and the slot has to treat that as
    // too little rather than read through it.
    EXPECT_FALSE(slot->CanLevelUp(*item)) << "Currencies that the wallet lacks count as none.";
    wallet->held[Gold] = Make<Tarnwick::Currency>();
    wallet->held[Gold]->Amount = goldCost;
    wallet->held[Bones] = Make<Tarnwick::Currency>();
    wallet->held[Bones]->Amount = boneCost;
    EXPECT_TRUE(slot->CanLevelUp(*item)) << "Exactly enough of both.";
    // One bone short with enough gold: having one of the two currencies is not enough.
    wallet->held[Bones]->Amount = boneCost - 1;
    EXPECT_FALSE(slot->CanLevelUp(*item));
    // Fills the bones up again so that the level, now equal to the cap of 10, is the one remaining
    // reason to refuse.
    wallet->held[Bones]->Amount = boneCost;
    gear->level = gear->maxLevel;
    EXPECT_FALSE(slot->CanLevelUp(*item)) << "At its cap, whatever the balances.";
}

TEST_F(RewardWidgets, AMaterialTileGroupsItsAmountAndAnEmptyOneIgnoresTaps) {
    // A dot in a reference field stands for the object itself, so the tile is its own click button
    // through the UIButton declared below. The other paths lead into children of the base
    // template.
    const auto tile = Spawn(R"(Material(_GearTile):
  SlotIconWidget: {settings: GearLooks, cg: ., contentIcon: Root/Common/Icon, label: Root/Common/Amount, clickButton: .,
                   bgBottom: Root/Common/Bottom, bgTop: Root/Common/Top, bgFilling: Root/Common/Filling, bgStroke: Root/Common/Stroke}
  UIButton: {}
)",
                            canvas->GetTransform())
                          ->GetComponent<SlotIconWidget>();
    // No content in this test has the id -1, so the value stays only if the callback never ran.
    int64_t tapped = -1;
    tile->Clicked = [&](int64_t id) { tapped = id; };
    Step();
    Tap("Material");
    EXPECT_EQ(tapped, -1) << "Nothing to report.";
    // The amount comes first and the content id second; the id is what a tap reports later. Unlike
    // the reward tile, this one writes the number in full with separators, not as "1M".
    Await(tile->SetAsync(1000000, 7, "SetSign_Bones", ItemTier::Legendary, true));
    EXPECT_EQ(AmountOf(tile), "1,000,000");
    EXPECT_EQ(TopOf(tile), Looks()->materialColor) << "Materials keep their own frame whatever the tier.";
    Await(tile->SetAsync(999, 7, "SetSign_Bones", std::nullopt, true));
    EXPECT_EQ(AmountOf(tile), "999");
    Tap("Material");
    EXPECT_EQ(tapped, 7);
    // Replaces the material with a tier: the content id goes from 7 to 1 for Common, and the label
    // carries the tier's name instead of an amount.
    tile->SetWithTier(ItemTier::Common);
    EXPECT_EQ(tile->ContentId(), 1);
    EXPECT_EQ(AmountOf(tile), "Common");
}

TEST_F(RewardWidgets, TheMergeOverlayChoosesItsSkullEvenWhenHidden) {
    const auto wrapper = Spawn(R"(Wrapper:
  MergingGearItemWrapper: {Slot: Tile, overlay: Overlay, checkMark: Check, silhouetteSprite: Solid, silhouetteSkullSprite: Skull}
  /Tile(GearItem): {}
  /Overlay(Picture): {sprite: Solid}
  /Check(Icon): {sprite: Check}
)",
                               canvas->GetTransform())
                             ->GetComponent<MergingGearItemWrapper>();
    const auto overlay = wrapper->GetTransform()->Find("Overlay")->GetSceneObject();
    // The overlay starts with the Solid sprite, so finding Skull afterwards proves that the sprite
    // was chosen although the overlay is hidden. Legendary1 takes the skull and plain Legendary,
    // further down, the solid one.
    wrapper->SetCheckMark(false, ItemTier::Legendary1);
    EXPECT_FALSE(wrapper->HasCheckMark());
    EXPECT_FALSE(overlay->IsActiveSelf());
    EXPECT_EQ(overlay->GetComponent<Image>()->GetSprite()->GetKey(), "Skull");
    wrapper->SetCheckMark(true, ItemTier::Legendary);
    EXPECT_TRUE(wrapper->HasCheckMark());
    EXPECT_EQ(overlay->GetComponent<Image>()->GetSprite()->GetKey(), "Solid");
}

TEST_F(RewardWidgets, ATierLineBumpsOnlyWhenItsStateChanges) {
    // Each bump lasts 0.2 s and targets its parent, the line itself, through the two dots.
    const auto line = Spawn(R"(Line:
  TierBonusLabelWidget: {ItemTier: Epic, bonusLabel: Text, tierLabel: Tier, icon: Icon, lockedIcon: Lock, unlockedIcon: Check,
                         uiSettings: GearLooks, bumpInPlayable: {Playable: In}, bumpOutPlayable: {Playable: Out}}
  /Text: {DisableableRichText: {}}
  /Tier(Text): {}
  /Icon(Icon): {}
  /In: {BumpInOutPlayable: {bumpSize: [1.2, 1.2, 1], duration: 0.2, targetTransform: ..}}
  /Out: {BumpInOutPlayable: {bumpSize: [1.2, 1.2, 1], duration: 0.2, targetTransform: ..}}
)",
                            canvas->GetTransform())
                          ->GetComponent<TierBonusLabelWidget>();
    auto first = line->PlayUnlockAnimation("+10% attack", false);
    EXPECT_TRUE(first.IsCompleted()) << "A line never set up switches at once.";
    EXPECT_EQ(line->IsUnlocked(), false);
    // Same state as before, so nothing is played and the task is finished on return.
    auto again = line->PlayUnlockAnimation("+10% attack", false);
    EXPECT_TRUE(again.IsCompleted());
    // From locked to unlocked the task is still running on return, and the line goes on reporting
    // the old state. Code that needs the new state has to await the task first.
    auto change = line->PlayUnlockAnimation("+10% attack", true);
    EXPECT_FALSE(change.IsCompleted()) << "Bump in, switch, bump out.";
    EXPECT_EQ(line->IsUnlocked(), false);
    Await(change);
    EXPECT_EQ(line->IsUnlocked(), true);
    EXPECT_EQ(line->GetTransform()->Find("Tier")->GetSceneObject()->GetComponent<Label>()->GetColor(),
              Looks()->GetTier(ItemTier::Epic).tierColor);
}

TEST_F(RewardWidgets, BonusTextsWrapEachValueOnceAndWriteNumbersThePlayersWay) {
    GearBonusLocalizer localizer;
    localizer.VarWrapper = [](const std::string& value) { return "<" + value + ">"; };
    // The wrapper goes round the whole value, sign and percent included. A text that has something
    // to say starts with a space, ready to follow other words, and a bonus of 0 is left out; with
    // both at 0 even the space goes.
    EXPECT_EQ(localizer.GetBonus(12.5f, 0), " <+12.5%> ATK");
    EXPECT_EQ(localizer.GetBonus(0, 0), "");
    EXPECT_EQ(localizer.GetBonus(10, 20), " <+10%> ATK <+20%> HP");
    EXPECT_EQ(localizer.WithAChanceLocalized(25), " with a <25%> chance");
    // The second argument asks for a plus on positive numbers and the third for a percent sign; a
    // negative number keeps its own minus.
    EXPECT_EQ(localizer.FormatNum(3, true, false), "+3") << "The wrapper is the caller's.";
    EXPECT_EQ(localizer.FormatNum(-3, true, false), "-3");
    // 33.333... is cut down to one decimal.
    EXPECT_EQ(localizer.FormatNum(100.0f / 3, false, true), "33.3%");
}

// The reward area.

class RewardAreaTest : public RewardWidgets {
protected:
    // The base constructor has already filled the tables and registered the widgets when the area
    // is built here.
    RewardAreaTest() { area = Show("RewardArea")->GetComponent<RewardArea>(); }

    // Gives the word "hidden" for a chip that is switched off, even if its label still holds a
    // number, so one comparison covers both visibility and text.
    std::string Counter(std::string_view name) const {
        const auto chip = area->GetTransform()->Find(std::string("Counters/") + std::string(name));
        return chip->GetSceneObject()->IsActiveSelf()
                   ? chip->Find("Amount")->GetSceneObject()->GetComponent<Label>()->GetText()
                   : "hidden";
    }
    std::vector<std::string> Grid() const {
        std::vector<std::string> shown;
        for (const auto& widget :
             area->GetTransform()->Find("Grid")->GetSceneObject()->FindAllInChildren<RewardItemWidget>())
            shown.push_back(AmountOf(widget));
        return shown;
    }
    // Rows of type Currency all point to Scrolls; rows of other types get the id 0, which is
    // enough for the entries that are merely counted.
    static Ref<RewardTable> Rows(std::vector<std::pair<std::string, int32_t>> rows) {
        const auto table = Make<RewardTable>();
        for (const auto& [type, amount] : rows) {
            RewardTypeReference reference;
            reference.Type = type;
            reference.SelectionDefinition = type == "Currency" ? Scrolls : 0;
            table->Rewards.push_back(Make<RewardRow>(reference, amount));
        }
        return table;
    }

    Ref<RewardArea> area;
};

TEST_F(RewardAreaTest, OneCurrencyPoolsIntoOneEntryAndAllTheGoldIsCounted) {
    const auto reward = Make<IGameReward>();
    reward->Xp = 30;
    // Scrolls are merged, 5 + 7 = 12, into one grid entry. Gold is added up as well, 100 + 40 =
    // 140, but goes to its counter and not to the grid.
    reward->Currencies = {Coins(Scrolls, 5), Coins(Gold, 100), Coins(Gems, 0), Coins(Scrolls, 7), Coins(Gold, 40)};
    Await(area->ShowReward(reward));
    EXPECT_EQ(Grid(), (std::vector<std::string>{"12x"})) << "Gems of 0 are left out.";
    EXPECT_EQ(reward->Currencies[0]->Amount, 5) << "The caller's reward keeps its amounts.";
    EXPECT_EQ(Counter("Gold"), "140");
    EXPECT_EQ(Counter("Xp"), "30");
    EXPECT_EQ(Counter("Energy"), "hidden");

    const auto poorer = Make<IGameReward>();
    // An amount of 0 hides the gold chip, yet its label is rewritten from "140" to "0". The label
    // is read directly below because Counter would just say "hidden".
    poorer->Currencies = {Coins(Gold, 0)};
    Await(area->ShowReward(poorer));
    EXPECT_TRUE(Grid().empty());
    EXPECT_EQ(Counter("Gold"), "hidden");
    EXPECT_EQ(area->GetTransform()->Find("Counters/Gold/Amount")->GetSceneObject()->GetComponent<Label>()->GetText(),
              "0");
}

TEST_F(RewardAreaTest, TablesCountGearAndRunesTogetherAndSayWhatTheyCannotShow) {
    // The first number is XP and the last is energy. Energy adds its table row to it, 1 + 6 = 7,
    // and the gear counter takes 2 items and 1 rune for 3. The 4 scrolls of the table follow the 3
    // gems in the grid.
    Await(area->ShowReward(
        2, {Coins(Gems, 3)},
        {Rows({{"GearItem", 2}, {"RuneTemplate", 1}, {"Currency", 4}, {"Energy", 6}, {"Skin", 1}, {"Nothing", 9}})},
        1));
    EXPECT_EQ(Counter("Gear"), "3");
    EXPECT_EQ(Counter("Energy"), "7");
    EXPECT_EQ(Counter("Xp"), "2");
    EXPECT_EQ(Grid(), (std::vector<std::string>{"3x", "4x"}));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "Only the skin; a type that names nothing is skipped quietly.";
    EXPECT_NE(errors.front().find("Unknown type of reward."), std::string::npos);

    area->CleanReward();
    EXPECT_EQ(Counter("Gear"), "hidden");
    EXPECT_EQ(Counter("Xp"), "hidden");
}

// The reward windows.

class RewardWindows : public RewardWidgets {
protected:
    RewardWindows() {
        // The settings name the gold and gems currencies, which the window lists apart from the
        // others and does not merge.
        const auto settings = tables.Add<GameSettingsDefinition>(1, "Settings");
        settings->GoldCurrency = Gold;
        settings->GemsCurrency = Gems;
    }

    // Needs a RewardWindowView on screen. Fetch the entries before closing the window if they are
    // to be checked afterwards.
    std::vector<Ref<RewardItemWidget>> Entries() const {
        std::vector<Ref<RewardItemWidget>> shown;
        const auto view = Showing<RewardWindowView>();
        for (const auto& widget : view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>())
            shown.push_back(widget);
        return shown;
    }
    // The first child of an entry stays off until the reveal reaches that entry, so its flag tells
    // how far the reveal has come.
    static bool Lit(const Ref<RewardItemWidget>& widget) {
        return widget->GetTransform()->GetChild(0)->GetSceneObject()->IsActiveSelf();
    }
};

TEST_F(RewardWindows, TheListRunsFromXpToTheMergedOtherCurrencies) {
    const auto reward = Make<IGameReward>();
    reward->Xp = 50;
    reward->Energy = 5;
    // Zero amounts are not treated alike: the gems of 0 still get their own "x0" entry, while the
    // bones of 0 are dropped.
    reward->Currencies = {Coins(Gold, 10),    Coins(Scrolls, 2), Coins(Gems, 100), Coins(Gold, 20),
                          Coins(AdTokens, 9), Coins(Scrolls, 3), Coins(Bones, 0),  Coins(Gems, 0)};
    reward->GearItems = {Item(5, Axe, ItemTier::Legendary)};
    reward->Runes = {RuneReward{Ember, ItemTier::Epic, 3}};
    // The reward is turned into a reference to the base object type before it is boxed, and this
    // is the form in which the tests hand a reward to a window.
    Open("RewardWindow", Boxed(Ref<Quorvel::Object>(reward)));
    const auto entries = Entries();
    // XP and energy make 2, gems 2, gold 2, the axe 1, the three runes 3 and the merged scrolls 1,
    // which adds up to 11.
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(AmountOf(entries[0]), "50") << "XP first, as a plain number.";
    EXPECT_EQ(AmountOf(entries[1]), "5x");
    std::vector<std::string> currencies;
    // The window writes these currencies with the x in front, unlike the "5x" of the energy entry
    // above.
    for (size_t i = 2; i < 6; ++i) currencies.push_back(AmountOf(entries[i]));
    EXPECT_EQ(currencies, (std::vector<std::string>{"x100", "x0", "x10", "x20"})) << "Gems, then gold, each alone.";
    EXPECT_EQ(entries[6]->Item()->Id, 5);
    for (size_t i = 7; i < 10; ++i) EXPECT_TRUE(Shows(entries[i], "Root/Rune")) << "One entry for each rune.";
    EXPECT_EQ(AmountOf(entries[10]), "x5") << "Scrolls merged; the internal currency and the empty bones left out.";
    EXPECT_EQ(reward->Currencies[1]->Amount, 2) << "The opener's reward keeps its amounts.";

    EXPECT_TRUE(Lit(entries[0]));
    EXPECT_FALSE(Lit(entries[3])) << "They light up one by one.";
    // Long enough for the reveal to reach the last of the eleven entries.
    StepSeconds(2.2f);
    EXPECT_TRUE(Lit(entries[10]));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("reward_window");
    TapAndSettle("CloseArea");
    EXPECT_NE(Top(), "RewardWindow");
}

TEST_F(RewardWindows, ClosingStopsTheRevealAndReopeningReusesTheEntries) {
    const auto reward = Make<IGameReward>();
    for (int32_t i = 0; i < 8; ++i) reward->GearItems.push_back(Item(i + 1, Axe, ItemTier::Rare));
    Open("RewardWindow", Boxed(Ref<Quorvel::Object>(reward)));
    const auto controller = Showing<RewardWindowView>();
    const auto entries = Entries();
    // 0.3 s stops the reveal short of the eighth entry. The two seconds after the close would be
    // ample to reach it if the reveal ran on, since eleven entries light up within 2.2 s in the
    // test above.
    StepSeconds(0.3f);
    TapAndSettle("CloseArea");
    StepSeconds(2);
    EXPECT_FALSE(Lit(entries[7])) << "No entry lights up after the window started to close.";

    const auto fewer = Make<IGameReward>();
    fewer->Currencies = {Coins(Gems, 1200000)};
    // The tables hold no skin 3. Skins do not join the list of entries but go to the separate
    // card, which is why one entry is expected in all.
    fewer->Skins = {Ashen, 3};
    Open("RewardWindow", Boxed(Ref<Quorvel::Object>(fewer)));
    const auto again = Entries();
    EXPECT_EQ(again.size(), 1u) << "The surplus entries are parked, not made again.";
    EXPECT_EQ(AmountOf(again.front()), "x1,200,000");
    EXPECT_TRUE(Showing<RewardWindowView>()->SkinCard->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(Showing<RewardWindowView>()->SkinCard->DefinitionId(), Ashen) << "Only the first skin.";
    StepSeconds(1);
    Screenshot("reward_window_skin");
}

TEST_F(RewardWindows, TheSkinWindowShowsTheFirstSkinAndOpensWithoutOne) {
    const auto reward = Make<IGameReward>();
    // No skin with the id 1 is in the tables, so the one character shown has to come from the
    // first place in the list.
    reward->Skins = {Ashen, 1};
    Open("RewardSkinWindow", Boxed(Ref<Quorvel::Object>(reward)));
    const auto view = Showing<RewardSkinWindowView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Character->ActiveCharacter(), Ashen);
    EXPECT_EQ(view->Character->ShownCount(), 1u);
    StepSeconds(1);
    Screenshot("reward_skin_window");
    TapAndSettle("CloseArea");

    // A reward without skins still opens the window, and the lack is reported as a single logged
    // error instead of an exception.
    Open("RewardSkinWindow", Boxed(Ref<Quorvel::Object>(Make<IGameReward>())));
    EXPECT_EQ(Top(), "RewardSkinWindow");
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("No skin to show."), std::string::npos);
}

}  // namespace
}  // namespace Tarnwick
