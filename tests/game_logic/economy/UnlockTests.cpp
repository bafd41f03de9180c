/*
 * Checks when features unlock and how the requirements behind them are judged. The unlock tests
 * drive the client API against the server and switch each side's verdict separately, so it shows
 * which side decides. A feature moves from locked to seen, and one with a cutscene stays on offer
 * until that cutscene is reported as seen. The requirement test needs no server: it parses
 * conditions from JSON and judges them against one fixed player.
 */
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/economy/EconomyTest.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/requirements/shared/RequirementEvaluator.h"
#include "runtime/Json.h"

namespace Tarnwick {

namespace {

// Condition 1 unlocks both features, shop (id 1) and gear (id 2). Only the shop has a cutscene,
// and the tests depend on this difference: gear counts as seen once unlocked, while the shop waits
// for its cutscene.
class Unlocks : public EconomyTest {
protected:
    Unlocks() {
        shop->Unlockable = Unlockables::Of(Unlockable::Shop);
        shop->OptionalCutscene = Make<UnlockCutsceneAssetKey>();
        tables.Add<UnlockableDefinition>(2)->Unlockable = Unlockables::Of(Unlockable::Gear);
        const auto condition = tables.Add<ProgressionUnlockDefinition>(1);
        condition->Condition = Make<Requirement>();
        condition->Features = {1, 2};
    }

    UnlockableState StateOf(Unlockable feature) const { return api->GetUnlockableState(Unlockables::Of(feature)); }

    const Ref<UnlockableDefinition> shop = tables.Add<UnlockableDefinition>(1);
    const Ref<IProgressionUnlockApi> api = MakeProgressionUnlockApi();
};

TEST_F(Unlocks, FeatureNeedsTheServersConsentAndIsOfferedUntilItsCutsceneIsSeen) {
    api->Load().Result();
    // Consent of the client alone unlocks nothing, because the server judges the condition again.
    verdicts->OnClient = true;
    EXPECT_TRUE(api->CheckAndUnlockFeatures().Result().empty());

    verdicts->OnServer = true;
    EXPECT_EQ(api->CheckAndUnlockFeatures().Result().size(), 2u);
    EXPECT_FALSE(api->CheckUnlockable(shop->Unlockable));

    api->Load().Result();
    EXPECT_EQ(StateOf(Unlockable::Gear), UnlockableState::Seen);
    // Watching makes the shop usable but does not settle it: the next check still offers it, until
    // MarkAsSeenCutscene is called.
    api->MarkAsWatching(shop);
    EXPECT_TRUE(api->CheckUnlockable(shop->Unlockable));
    EXPECT_EQ(api->CheckAndUnlockFeatures().Result(), std::vector{shop});

    api->MarkAsSeenCutscene(1).Result();
    api->Load().Result();
    EXPECT_TRUE(api->CheckAndUnlockFeatures().Result().empty());
    EXPECT_EQ(api->GetAllUnlockedFeatures<UnlockableEnum>({UnlockableState::Seen}).size(), 2u);
}

TEST_F(Unlocks, OwnedFeaturesCountOnlyAtTheFirstLoad) {
    // The repeated id and the unknown 99 do no harm. An owned feature is seen at once, even the
    // shop with its cutscene. The second list is ignored because the player's unlocks already
    // exist by then.
    api->Load({1, 1, 99}).Result();
    api->Load({2}).Result();
    EXPECT_EQ(StateOf(Unlockable::Shop), UnlockableState::Seen);
    EXPECT_EQ(StateOf(Unlockable::Gear), UnlockableState::Locked);
}

TEST_F(Unlocks, RequestCannotUnlockWhatItsConditionDoesNotList) {
    const auto request = Make<FeaturesUnlockRequest>();
    // Captures request by reference, so each call sends the list as it stands at that moment. The
    // errors come in a fixed order: no unlocks for the player yet, no list, unknown condition.
    const auto send = [&] { return Send(ProgressionUnlockServiceConstants::UNLOCK_FEATURES, request)->Error; };
    EXPECT_EQ(send(), "Could not find any progression unlock with the given id: 1");
    api->Load().Result();
    EXPECT_EQ(send(), "Request list cannot be null");
    request->ListToUnlock = {{2, {1, 2}}};
    EXPECT_EQ(send(), "Could not find any progression unlock definition with the given ids: 1, 2");

    // Condition 2 now exists but lists no features. The request passes without an error, yet
    // features 1 and 2 stay locked.
    tables.Add<ProgressionUnlockDefinition>(2);
    EXPECT_EQ(send(), "");
    EXPECT_TRUE(Table<ProgressionUnlock>().Get(1)->UnlockedFeatures.empty());
}

TEST_F(Unlocks, CheatSkipsConditionsWhereTheHostAllowsIt) {
    api->Load().Result();
    // The refused attempt has to come first, since the allowed one leaves the shop unlocked.
    for (const bool allowed : {false, true}) {
        registry.CheatsEnabled = allowed;
        api->CheckAndUnlockFeaturesCheat().Result();
        EXPECT_EQ(StateOf(Unlockable::Shop), allowed ? UnlockableState::Seen : UnlockableState::Locked);
    }
}

/// A payer of level 10 at stage 3-5, who has a million gold and no buildings and never watched an advertisement.
struct SomePlayer final : RequirementEvaluator {
    DateTime Now() const override { return DateTime(2030, 1, 1); }
    bool IsFeatureUnlocked(Unlockable) const override { return false; }
    bool HasAccountFlag(AccountFlags flag) const override { return flag == AccountFlags::Payer; }
    int32_t PlayerLevel() const override { return 10; }
    int32_t ChapterUnlocked(ProgressMode) const override { return 3; }
    int32_t StageUnlocked(ProgressMode) const override { return 5; }
    int32_t CurrencyAmount(int64_t) const override { return 1'000'000; }
    DateTime LastAdWatched(AdType) const override { return DateTime::MinValue; }
    std::optional<int32_t> BuildingLevel(int64_t) const override { return std::nullopt; }
    bool IsStoreItemAvailable(int64_t) const override { return false; }
};

TEST(Requirements, AreReadFromDataAndJudged) {
    // There is no fixture here to register the types, and the parser needs them to turn a type
    // name into a requirement.
    RegisterGameDefinitions();
    RegisterRequirementsTypes();
    // Several cases sit on a boundary. An empty All holds, while an empty Any or Not does not. A
    // start date equal to now has begun, and an end date equal to now has passed. The chapter is
    // compared before the stage: at 3-5 the player has passed 2-9 but not 3-6. A balance of
    // 1,000,000 satisfies 1000000.5 but not 1000002. A building that the player lacks satisfies no
    // level.
    const std::pair<const char*, bool> cases[] = {
        {R"({"Kind":"AllRequirement"})", true},
        {R"({"$type":"AnyRequirement"})", false},
        {R"({"$type":"NotRequirement"})", false},
        {R"({"$type":"ListRequirement","Conditions":[{"$type":"HasPremiumAccountRequirement"},{"$type":"IsPayerAccountRequirement"}]})",
         true},
        {R"({"$type":"RequirementDate","RequiredDate":"2030-01-01T00:00:00","EndDate":"2031-01-01T00:00:00"})", true},
        {R"({"$type":"RequirementDate","EndDate":"2030-01-01T00:00:00"})", false},
        {R"({"$type":"ProgressUnlockRequirement","Chapter":2,"Stage":9})", true},
        {R"({"$type":"ProgressUnlockRequirement","Chapter":3,"Stage":5})", true},
        {R"({"$type":"ProgressUnlockRequirement","Chapter":3,"Stage":6})", false},
        {R"({"$type":"PlayerLevelRequirement","Condition":4,"Value":10})", true},
        {R"({"$type":"PlayerLevelRequirement","Condition":5,"Value":10})", false},
        {R"({"$type":"HasCurrencyRequirement","Condition":2,"Value":1000000.5})", true},
        {R"({"$type":"HasCurrencyRequirement","Condition":2,"Value":1000002})", false},
        {R"({"$type":"HoursSinceLastAdRequirement","Condition":5,"Value":24})", true},
        {R"({"$type":"BuildingLevelRequirement","Value":5})", false},
    };
    for (const auto& [json, holds] : cases) EXPECT_EQ(SomePlayer().Holds(FromJson<IRequirement>(json)), holds) << json;
}

}  // namespace

}  // namespace Tarnwick
