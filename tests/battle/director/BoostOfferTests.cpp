#include "DirectorFixture.h"
#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "support/ads/BlankAdActivityApi.h"

namespace Tarnwick::DirectorTests {
namespace {

/// The boost's placement is available or not, as it is told.
class BoostAds final : public BlankAdActivityApi {
public:
    bool IsAdAvailable(const Ref<IAdActivity>&) const override { return available; }
    bool IsAdAvailable(int64_t) override { return available; }
    bool IsGlobalRvAdLimitsSatisfied(int64_t) override { return withinLimits; }
    bool IsGlobalRvAdLimitsSatisfied(const Ref<IAdActivity>&) const override { return withinLimits; }
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override {
        return Make<AdActivity>();
    }

    bool available = true;
    bool withinLimits = true;
};

class Unlocks final : public IFeatureUnlockManager {
public:
    bool IsFeatureUnlocked(const UnlockableEnum&) override { return unlocked; }

    bool unlocked = true;
};

class BoostOfferTest : public DirectorFixture {
protected:
    BoostOfferTest() {
        // The members declared below this constructor are still built before its body runs, so
        // both services exist when they are registered.
        CommonLocator::Register<IAdActivityApi>(ads);
        CommonLocator::Register<IFeatureUnlockManager>(unlocks);
        configuration->PreBattleBoost = Make<PreBattleBoostDefinition>();
        configuration->PreBattleBoost->AdActivity = 5;
        AddWave<RegularWaveDefinition>(20)->Enemies = {Spawn(EnemyKind("Imp"))};
    }

    /// The intro waits for the boost window, when it was offered, before the first wave.
    bool Offered() {
        StartBattle();
        // StartBattle alone outlasts the intro's delay. Without an offer the first wave has begun
        // by now and waveStarts holds an entry, so an intro state with an empty list means that
        // the window is being waited for.
        RunSeconds(1);
        return IsIn<DirectorIntroState>() && hud->waveStarts.empty();
    }

    const Ref<BoostAds> ads = Make<BoostAds>();
    const Ref<Unlocks> unlocks = Make<Unlocks>();
};

TEST_F(BoostOfferTest, TheBoostIsOfferedWhileItsAdvertisementCanBeWatched) {
    EXPECT_TRUE(Offered());
}

TEST_F(BoostOfferTest, NoBoostWhileTheFeatureIsLocked) {
    unlocks->unlocked = false;
    EXPECT_FALSE(Offered());
}

TEST_F(BoostOfferTest, NoBoostWhenTheRewardedVideosOfTheHourAreSpent) {
    ads->withinLimits = false;
    EXPECT_FALSE(Offered());
}

TEST_F(BoostOfferTest, NoBoostWithoutAnAdvertisementToWatch) {
    ads->available = false;
    EXPECT_FALSE(Offered());
}

}  // namespace
}  // namespace Tarnwick::DirectorTests
