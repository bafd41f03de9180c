/*
 * Tests the notification manager and the highlight badges that follow it, from cached key lookups
 * to snoozing by a tap. Badge tests spawn a manager from YAML, show a button with a badge on it,
 * and compare the dot on screen with what the in-memory profile recorded. The battle pass test
 * swaps in a fake wallet and pass and asks the manager directly. The gear tests call static
 * functions of the manager with hand-made data and need no scene.
 */
#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/notifications/NotificationManager.h"
#include "game/notifications/UIHighlightNotification.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "runtime/Scheduler.h"
#include "support/app_services/AppServices.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

using Key = InternalNotificationType;

// Hands out the same profile object on each call, so a test can read what a badge wrote into it.
// Saving only counts.
class MemoryProfile final : public ITmpUserProfile {
public:
    Ref<TmpUserProfile> Profile() const override { return profile; }
    void Save() override { ++saves; }

    Ref<TmpUserProfile> profile = Make<TmpUserProfile>();
    int saves = 0;
};

/// A wallet of points only.
class PointsWallet final : public BlankCurrencyApi {
public:
    // Ignores the id: whichever currency the pass asks for, it gets the points.
    Ref<Currency> GetCurrencyByDefinitionId(int64_t) override { return points; }
    std::vector<Ref<Currency>> GetAllCurrencies() const override { return {points}; }

    Ref<Currency> points = Make<Currency>();
};

/// One regular pass, of three stages of 10 points each.
class OnePass final : public IBattlePassApi {
public:
    OnePass() {
        model->BattlePass = Make<BattlePass>();
        model->Definition = Make<BattlePassDefinition>();
        model->Definition->StageDefinitions.resize(3);
        // The requirement is per stage, so the stages are reached at 10, 20 and 30 points in
        // total. It is set before CreateStages reads the definition.
        for (auto& stage : model->Definition->StageDefinitions) stage.RequiredBattlePassPoints = 10;
        BattlePassExtensions::CreateStages(*model->BattlePass, *model->Definition);
    }
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Ref<BattlePassModel> GetModel(BattlePassType type) const override {
        // Other pass types get a null model although IsBattlePassActive answers true for them, so
        // the manager has to cope with an active pass that has no model.
        return type == BattlePassType::BattlePass ? model : nullptr;
    }
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    Task<Ref<BattlePassClaimResult>> ClaimStage(BattlePassType, int32_t, bool, bool, bool, bool) override {
        co_return nullptr;
    }
    Task<Ref<BattlePassBuyStageResult>> BuyStage(BattlePassType, int32_t) override { co_return nullptr; }
    bool IsBattlePassActive(BattlePassType) const override { return true; }
    Task<Ref<Result>> CheatPremium(int32_t) override { co_return nullptr; }
    void PremiumCheck(BattlePassModel&) override {}

    Ref<BattlePassModel> model = Make<BattlePassModel>();
};

class Badges : public UiTest {
protected:
    Badges() {
        // The component types must be registered before the YAML below can name them.
        RegisterGameNotifications();
        CommonLocator::Register<ITmpUserProfile>(profile);
        manager = Spawn(R"(
Notifications:
  NotificationManager: {notificationToCache: [NeverNotify, OwnGoldKeys]}
)")
                      ->GetComponent<NotificationManager>();
        Await(manager->Initialize());
        Await(manager->Load());
    }

    bool Active(std::vector<Key> keys) { return Await(manager->IsActiveNotification(std::move(keys))); }

    /// A button with a badge that watches these keys, inside a container.
    Ref<UIHighlightNotification> AddBadge(std::string id, std::string mode, std::string keys) {
        // The badge hooks its parent button through the path "..", so tapping Button reaches the
        // badge. Dot is a child of the badge and is the object that it switches on and off.
        const auto view = ShowYaml(R"(
BadgeView:
  RectTransform: {}
  UINotificationsContainer: {}
  /Button(Button):
    key: UI/Buttons/Yes
    /Badge:
      RectTransform: {}
      UIHighlightNotification: {id: ")" +
                                   id + R"(", snoozeMode: )" + mode + R"(, hookButton: .., notification: Dot,
                                notificationControls: )" +
                                   keys + R"(}
      /Dot(Badge): {}
)");
        Step();
        // Inactive objects are included so that the badge is found even when it is not lit.
        return view->FindInChildren<UIHighlightNotification>(Inactive::Include);
    }
    // Takes the parents into account: a dot under an inactive badge does not count as shown.
    bool DotShown() const { return Find("Dot")->GetSceneObject()->IsActiveInHierarchy(); }

    AppServices services;
    Ref<MemoryProfile> profile = Make<MemoryProfile>();
    Ref<NotificationManager> manager;
};

TEST_F(Badges, ListsAnswerFromTheCacheFirstAndCheckTheRestOnce) {
    EXPECT_TRUE(Active({Key::AlwaysNotify}));
    EXPECT_FALSE(Active({}));
    EXPECT_FALSE(Active({Key(7), Key::NeverNotify, Key::NeverNotify})) << "A number of no key answers false";
    EXPECT_FALSE(Active({Key::OwnGoldKeys})) << "No currency client: nobody owns a key";

    const DateTime before = DateTime::Now();
    // Moving the clock by one hour makes the hour tell the two moments apart: a time with the old
    // hour comes from an evaluation before this line, one with the new hour from after it.
    Clock::SetUtcNow(DateTime::UtcNow().AddHours(1));
    EXPECT_EQ(manager->LastCheck({Key::NeverNotify}).Hour(), before.Hour()) << "The time of the evaluation";
    // The list mixes an old time with a key that has none, and the later of the two is the answer.
    EXPECT_GT(manager->LastCheck({Key::NeverNotify, Key::UpgradablePath}), before.AddMinutes(30))
        << "A key never evaluated since Load gives now";
    EXPECT_GT(manager->LastCheck({}), before.AddMinutes(30));

    EXPECT_FALSE(Active({Key::NeverNotify, Key::OwnGoldKeys})) << "All cached false, nothing evaluated";
    EXPECT_EQ(manager->LastCheck({Key::NeverNotify, Key::OwnGoldKeys}).Hour(), before.Hour());
    // Only the cached value goes. The time stays until the key is evaluated again, which the next
    // call to Active does.
    manager->ResetSpecificCache(Key::OwnGoldKeys);
    EXPECT_EQ(manager->LastCheck({Key::OwnGoldKeys}).Hour(), before.Hour()) << "Dropping a key keeps its time";
    EXPECT_FALSE(Active({Key::OwnGoldKeys}));
    EXPECT_EQ(manager->LastCheck({Key::OwnGoldKeys}).Hour(), DateTime::Now().Hour()) << "Evaluated again";

    const auto session = manager->SessionStart();
    Await(manager->Load());
    EXPECT_EQ(manager->SessionStart(), session) << "A session starts once per run";
}

TEST_F(Badges, ShowTheirDotUntilThePlayerSnoozesThemForTheSession) {
    AddBadge("home_inbox", "ForSession", "[AlwaysNotify]");
    // AlwaysNotify keeps the key itself true throughout, so only the snooze can turn the dot off
    // after the tap.
    EXPECT_TRUE(DotShown());
    Tap("Button");
    Step();
    EXPECT_FALSE(DotShown());
    EXPECT_TRUE(profile->profile->NotificationData.Find("home_inbox")->Snoozed);
    // The number of saves is left open; what matters is that the snooze was saved at least once.
    EXPECT_GE(profile->saves, 1);
}

TEST_F(Badges, WithoutAnIdNeverSnooze) {
    AddBadge("", "Forever", "[AlwaysNotify]");
    TakeErrors();
    Tap("Button");
    Step();
    EXPECT_TRUE(DotShown()) << "A badge without an id keeps following its keys";
    EXPECT_TRUE(profile->profile->NotificationData.empty());
}

TEST_F(Badges, ASnoozeForXHoursEndsWhenTheHoursHavePassed) {
    // Starts with a key that is false, so the dot is dark, yet the tap still snoozes the badge.
    // AlwaysNotify is added afterwards, so from then on the snooze alone holds the dot back.
    const auto badge = AddBadge("xhours", "XHours", "[NeverNotify]");
    Tap("Button");
    EXPECT_TRUE(badge->IsSnoozed());
    badge->AddNotificationType(Key::AlwaysNotify);
    Await(badge->CheckHighlight());
    EXPECT_FALSE(DotShown()) << "xHoursCheck 0: released only once time has moved on";
    Clock::SetUtcNow(DateTime::UtcNow().AddMinutes(1));
    Await(badge->CheckHighlight());
    EXPECT_TRUE(DotShown());
}

TEST_F(Badges, ThePassShowsRewardsWithinReachOnEveryTrackAndAReachedLastStage) {
    const auto wallet = Make<PointsWallet>();
    const auto pass = Make<OnePass>();
    CommonLocator::Register<ICurrencyApi>(wallet);
    CommonLocator::Register<IBattlePassApi>(pass);
    // The fixture's Load ran before the wallet and the pass were registered, so the manager loads
    // again now that they are.
    Await(manager->Load());
    auto& stages = pass->model->BattlePass->Stages;
    EXPECT_FALSE(manager->CheckBattlePassClaimable()) << "No stage is passed yet";
    wallet->points->Amount = 10;
    stages[0].ClaimedFree = true;
    EXPECT_TRUE(manager->CheckBattlePassClaimable()) << "The paid tracks of stage 1 count too";
    // With 10 points only the first stage is reached, and its three tracks are now claimed. The
    // second would need 20.
    stages[0].ClaimedAdvanced = stages[0].ClaimedPremium = true;
    EXPECT_FALSE(manager->CheckBattlePassClaimable());
    // 30 points reach the last stage. It is marked as claimed on all tracks like the others, so
    // only the special case for the last stage can give true here.
    wallet->points->Amount = 30;
    for (auto& stage : stages) stage.ClaimedFree = stage.ClaimedAdvanced = stage.ClaimedPremium = true;
    EXPECT_TRUE(manager->CheckBattlePassClaimable()) << "A reached last stage shows whatever its marks say";
    pass->model->Definition->IsLastRewardClaimableMultipleTimes = true;
    // One claim of the repeatable reward is used up at 30 points. The next is due at 30 + 10 = 40,
    // which the wallet does not have.
    pass->model->BattlePass->LastRewardClaimedCount = 1;
    EXPECT_FALSE(manager->CheckBattlePassClaimable()) << "Its next claim needs 10 points more";
}

TEST(GearBadges, AnUpgradeCostsEveryBandUpToTheLevel) {
    std::vector<Ref<UpgradeCost>> bands;
    // The first band covers levels 1 to 10 and the second starts at 11. Each adds its modifier for
    // every level past its own first one.
    for (const auto& [from, modifier] : {std::pair{1, 10}, std::pair{11, 20}}) {
        bands.push_back(Make<UpgradeCost>());
        bands.back()->FromLevel = from;
        bands.back()->CostModifier = modifier;
    }
    // Level 15 costs (10 - 1) * 10 = 90 from the first band and (15 - 11) * 20 = 80 from the
    // second, 170 together. Level 11 has only just entered the second band, which adds 0, so it
    // stays at 90. Level 5 costs (5 - 1) * 10 = 40.
    for (const auto& [level, cost] : {std::pair{15, 170}, std::pair{5, 40}, std::pair{11, 90}, std::pair{0, 0}})
        EXPECT_EQ(NotificationManager::FindCost(level, bands), cost) << "level " << level;
    EXPECT_EQ(NotificationManager::FindCost(7, {}), 0);
}

TEST(GearBadges, AMergeNeedsMoreCandidatesThanTheRecipeRequires) {
    enum : int64_t { Sword = 1, Axe = 2, Hood = 3 };
    // Sword and axe share the weapon slot while the hood has another, so the hood is no candidate
    // when a recipe accepts different items of one slot.
    const auto slotOf = [](const IGearItem& item) -> std::optional<ItemSlot> {
        if (item.Definition.DefinitionId == Hood) return ItemSlot::Headgear;
        return ItemSlot::Weapon;
    };
    const auto item = [](int64_t definition, ItemTier tier) {
        const auto made = Make<GearItem>();
        made->Definition = definition;
        made->Tier = tier;
        return Ref<IGearItem>(made);
    };
    GearMergeSettingsDefinition settings;
    const auto recipe = Make<GearMergeRecipe>();
    recipe->Tier = recipe->FoodTier = ItemTier::Common;
    recipe->RequiredAmount = 2;
    recipe->OnlySame = true;
    // The settings hold a reference to the recipe, so the later changes through recipe reach them
    // without adding it again.
    settings.MergeRecipes.push_back(recipe);

    std::vector<Ref<IGearItem>> gear{item(Sword, ItemTier::Common), item(Sword, ItemTier::Common),
                                     item(Axe, ItemTier::Common), item(Hood, ItemTier::Common)};
    EXPECT_FALSE(NotificationManager::HasMergeableGear(gear, settings, slotOf)) << "Two swords are only as many";
    // Now two swords and the axe make three weapons, more than the required 2.
    recipe->OnlySame = false;
    EXPECT_TRUE(NotificationManager::HasMergeableGear(gear, settings, slotOf)) << "The axe shares the swords' slot";
    recipe->OnlySame = true;
    // A third sword gives three of the same item, so the strict recipe is met as well.
    gear.push_back(item(Sword, ItemTier::Common));
    EXPECT_TRUE(NotificationManager::HasMergeableGear(gear, settings, slotOf));
    // FoodTier is still Common, so this shows that the recipe's own tier must match the gear too.
    recipe->Tier = ItemTier::Rare;
    EXPECT_FALSE(NotificationManager::HasMergeableGear(gear, settings, slotOf)) << "No recipe for common gear";
}

}  // namespace
}  // namespace Tarnwick
