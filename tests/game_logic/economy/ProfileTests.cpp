/*
 * Follows a player's profile through levels, stages, features, account flags and onboarding, and
 * the part of it kept on the device. Most tests act through the client manager or API and then
 * compare its cached answer with the server's record. Requests that a regular client would not
 * make are sent straight to the service, to show that the server decides for itself. The device
 * tests restart the local profile repeatedly over the same stored preferences.
 */
#include "game_logic/economy/EconomyTest.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/onboarding/client/FtueStatsManager.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "support/files/TemporaryFolder.h"

namespace Tarnwick {

namespace {

using Profile = EconomyTest;

TEST_F(Profile, ExperienceCarriesOverAndStopsShortAtTheTop) {
    profileApi->Load().Result();
    // Expected values are level, experience within it and experience needed for the next. 90 + 10
    // fills the 100 for level 2; 180 then pays 150 for level 3 and leaves 30 of 200. At level 4
    // the bar stops at 199 of 200, however much is added.
    const std::pair<int32_t, LevelInfo> steps[] = {
        {90, {1, 90, 100}}, {10, {2, 0, 150}}, {180, {3, 30, 200}}, {INT32_MAX, {4, 199, 200}}, {1, {4, 199, 200}},
    };
    for (const auto& [xp, expected] : steps) EXPECT_EQ(profile->AddAndCacheXp(xp).Result(), expected) << xp;
    // Levels 2, 3 and 4 wait here until they are converted.
    EXPECT_EQ(player->LevelsToAdd.size(), 3u);
    EXPECT_TRUE(profile->HasLevelUps());
}

TEST_F(Profile, LevelUpsPayOnceAndKeepTheLevelsThatTheirOwnExperienceReaches) {
    const auto prize = tables.Add<RewardTableDefinition>(1);
    AddRow(*prize, RewardType::Currency, Gold, 40);
    // The prize itself grants 150 experience, exactly what level 3 costs, so paying out level 2
    // causes another level-up.
    AddRow(*prize, RewardType::Xp, 0, 150);
    levels->FindLevel(2)->Reward = 1;
    levels->FindLevel(2)->ListFeaturesUnlocked = {Unlockable::Shop};
    profileApi->Load().Result();
    profile->AddAndCacheXp(100).Result();

    EXPECT_EQ(profile->ConvertAndCleanLevelUps().Result().HighestLevel, 2);
    EXPECT_EQ(wallet->GetCurrencyByDefinitionId(Gold)->Amount, 40);
    EXPECT_TRUE(profile->CheckUnlockable(Unlockable::Shop));
    // Level 3 was gained during the first conversion. It must survive that conversion's cleanup
    // and be reported by the next one, after which nothing is left.
    EXPECT_EQ(profile->ConvertAndCleanLevelUps().Result().HighestLevel, 3);
    EXPECT_FALSE(profile->HasLevelUps());

    // Claims a table that was already paid and a feature that no reached level grants. The server
    // must go by its own record: gear stays locked and the gold stays at 40.
    const auto forged = Make<ConvertAndCleanLevelUpsRequest>();
    forged->RewardTables = {1};
    forged->Features = {Unlockable::Gear};
    EXPECT_FALSE(Send(PlayerProfileServiceConstants::CONVERT_AND_CLEAN_LEVEL_UPS, forged)
                     ->UnlockedFeatures.contains(Unlockable::Gear));
    EXPECT_EQ(Balance(Gold), 40);
}

TEST_F(Profile, LoadRepairsProgressAndStagesRestAfterTheLastChapter) {
    // Stage 14 is past the end of a five-stage chapter. The load carries it over as 5 + 5 + 4,
    // which is chapter 3, stage 4.
    player->StageUnlocked = 14;
    // An entry that exists but is false is left alone, while gear, which has no entry, is unlocked
    // because level 1 lists it.
    player->UnlockedFeatures[Unlockable::Shop] = false;
    levels->FindLevel(1)->ListFeaturesUnlocked = {Unlockable::Shop, Unlockable::Gear};
    profileApi->Load().Result();
    EXPECT_EQ(profile->ChapterUnlocked(ProgressMode::Base), 3);
    EXPECT_TRUE(profile->CheckUnlockable(Unlockable::Gear));
    EXPECT_FALSE(profile->CheckUnlockable(Unlockable::Shop));

    // From stage 4 the base mode goes to 5 and then to 6, one past the last stage of the last
    // chapter, and rests there. Hell mode begins at chapter 1, so after its stage 5 it moves on to
    // stage 1 of chapter 2.
    for (const int32_t stage : {5, 6, 6}) EXPECT_EQ(profile->UnlockStages(ProgressMode::Base).Result(), stage);
    for (const int32_t stage : {2, 3, 4, 5, 1}) EXPECT_EQ(profile->UnlockStages(ProgressMode::Hell).Result(), stage);
    EXPECT_EQ(profile->ChapterUnlocked(ProgressMode::Hell), 2);
}

TEST_F(Profile, TheProgressCheatTakesOnlyStagesThatExistAndUpdatesTheCache) {
    profileApi->Load().Result();
    // The order is stage, chapter, mode: this is stage 4 of chapter 3. Only the hell progress may
    // change, both in the cache and in the server's record.
    EXPECT_TRUE(profileApi->CheatSetProgress({4, 3, ProgressMode::Hell}).Result());
    EXPECT_EQ(profile->ChapterUnlocked(ProgressMode::Hell), 3);
    EXPECT_EQ(profile->StageUnlocked(ProgressMode::Hell), 4);
    EXPECT_EQ(player->StageHellModeUnlocked, 4);
    EXPECT_EQ(profile->StageUnlocked(ProgressMode::Base), 1);

    // One step outside each bound: chapters 0 and 4 of three, then stages 0 and 6 of five.
    const ChapterProgress refused[] = {
        {1, 0, ProgressMode::Base}, {1, 4, ProgressMode::Base}, {0, 1, ProgressMode::Base}, {6, 1, ProgressMode::Base}};
    for (const ChapterProgress& progress : refused) {
        const auto request = Make<CheatSetProgressRequest>();
        request->Progress = progress;
        EXPECT_TRUE(Send(PlayerProfileServiceConstants::CHEAT_SET_PROGRESS, request)->HasError());
    }
    registry.CheatsEnabled = false;
    const auto request = Make<CheatSetProgressRequest>();
    // These values are within bounds, so the refusal can only come from the disabled cheats.
    request->Progress = {5, 3, ProgressMode::Base};
    EXPECT_TRUE(Send(PlayerProfileServiceConstants::CHEAT_SET_PROGRESS, request)->HasError());
    EXPECT_EQ(player->ChapterUnlocked, 1);
    EXPECT_EQ(player->StageUnlocked, 1);
}

TEST_F(Profile, WithoutCheatsOnlyTheReviewFlagCanBeHadForNothing) {
    registry.CheatsEnabled = false;
    profileApi->CheatCurrency(Gold, 5).Result();
    EXPECT_EQ(Balance(Gold), 0);
    EXPECT_TRUE(profileApi->AddXp(5).Result()->HasError());
    EXPECT_TRUE(
        Send(PlayerProfileServiceConstants::GET_DISTRIBUTED_REWARD, Make<GetDistributedRewardRequest>())->HasError());
    // The review flag is acceptable alone, but together with a flag that has to be earned the
    // request is refused. The last check confirms that no ad flag was stored.
    EXPECT_TRUE(profileApi->SetAccountFlags(AccountFlags::AppReviewDone | AccountFlags::PermaSkipAds, false)
                    .Result()
                    ->HasError());
    EXPECT_TRUE(profileApi->ResetProgress().Result()->HasError());

    profileApi->SetAccountFlags(AccountFlags::AppReviewDone, false).Result();
    EXPECT_TRUE(profile->DidAppReview());
    EXPECT_EQ(player->AccountFlags, AccountFlags::AppReviewDone);
}

TEST_F(Profile, OnlyTheFirstPurchaseIsNews) {
    for (int purchase = 0; purchase < 2; ++purchase)
        registry.Get<IPlayerProfilePurchaseNotifier>().OnInAppPurchase(context);
    // The first purchase sets the payer flag and reports it. The second finds it set and adds no
    // further context data.
    ASSERT_EQ(context->ContextData.size(), 1u);
    EXPECT_EQ(Cast<AccountFlagsContextData>(context->ContextData[0])->EntityAccountFlags, AccountFlags::Payer);
}

TEST_F(Profile, CustomRequirementUnlocksItsFeatureOnce) {
    settings->CustomRequirements = {{Unlockable::Joyride, Make<Requirement>()}};
    EXPECT_FALSE(profile->HasFeaturesToUnlock());
    verdicts->OnClient = true;
    // The client now believes that the requirement holds and sends the request, but the server's
    // verdict is still false, so nothing is unlocked and the feature remains pending.
    EXPECT_TRUE(profile->CheckAndUnlockFeatures().Result().empty()) << "The server's own checker decides";
    EXPECT_TRUE(profile->HasFeaturesToUnlock());
    verdicts->OnServer = true;
    EXPECT_EQ(profile->CheckAndUnlockFeatures().Result(), std::vector{Unlockable::Joyride});
    EXPECT_FALSE(profile->HasFeaturesToUnlock());

    // A feature of no condition, and a number that names no feature, are never unlocked on the client's word.
    for (const auto feature : {Unlockable::Shop, static_cast<Unlockable>(12345)}) {
        // The server's verdict is true by now, so the refusal does not come from the checker: a
        // feature without a configured requirement must be rejected before that.
        const auto request = Make<UnlockFeatureRequest>();
        request->features = {feature};
        EXPECT_TRUE(Send(PlayerProfileServiceConstants::UNLOCK_FEATURE, request)->HasError()) << int(feature);
        EXPECT_FALSE(player->UnlockedFeatures.GetOr(feature));
    }
}

TEST_F(Profile, SetUpCanRunTwiceWithoutPayingTwice) {
    // The fixture does not add these two tables, and the setup steps below store into them.
    registry.AddTable<EnergyPlayerDataRepository>();
    registry.AddTable<GearSlotsRepository>();
    settings->EnergyCurrency = Gems;
    start->StartingEnergy = 30;

    auto& creator = registry.Get<IPlayerProfileCreator>();
    // The fixture has already created the profile once, so this makes three calls in total, yet
    // one record must remain. The starting energy is paid as 30 gems, not 60.
    for (int run = 0; run < 2; ++run) {
        creator.CreateEnergyProfile(context, *start);
        creator.CreateNewPlayerProfile(*session, *start);
        creator.CreateGearSlotsProfile(*session);
    }
    EXPECT_EQ(Balance(Gems), 30);
    EXPECT_EQ(Table<PlayerGlobalData>().GetAll().size(), 1u);
    EXPECT_EQ(Table<GearSlots>().FirstOfUser(session->UserId)->SlotLevels.size(), 6u);
}

TEST_F(Profile, OlderRecordIsImportedWithoutItsOwnerOrFlags) {
    // No record exists for this user, so loading has to fail until the import creates one.
    session->UserId = 2;
    EXPECT_ANY_THROW(profileApi->Load().Result());

    // A copy, so that raising its level leaves the original record untouched. The import must
    // assign the copy to the current session's user: that user loads level 2, the first player
    // stays at level 1, and the ad flag is not taken over.
    const auto old = Make<PlayerGlobalData>(*player);
    old->Level = 2;
    old->AccountFlags = AccountFlags::PermaSkipAds;
    ASSERT_FALSE(profileApi->CreateUserFromData(old).Result()->HasError());
    profileApi->Load().Result();
    EXPECT_EQ(profile->GetLevelInfo().currentLevel, 2);
    EXPECT_FALSE(profile->IsAdFree());
    EXPECT_EQ(player->Level, 1);
}

using Onboarding = EconomyTest;

TEST_F(Onboarding, StepsAndTheLatestReviewDateAreSavedAndReloaded) {
    const DateTime later = time->DateTime() + TimeSpan::FromDays(2);
    const auto api = MakePlayerOnboardingApi();
    api->FinishTutorials({"Gear", "Shop"}).Result();
    // Finishing a step again must not store it twice, hence the two entries at the end.
    api->FinishTutorial("Gear").Result();

    // Clears the mark left by the tutorial steps, so that the next check proves that the date
    // update marks the table by itself.
    Table<PlayerOnboardingData>().Unmark();
    api->UpdateReviewDialogDate(later).Result();
    EXPECT_TRUE(Table<PlayerOnboardingData>().IsMarked());
    // An earlier date must not replace a later one.
    api->UpdateReviewDialogDate(later - TimeSpan::FromDays(1)).Result();

    // A new client object has no cache, so what it reports after loading came from the server.
    // Step names are compared with regard to case.
    const auto restarted = MakePlayerOnboardingApi();
    restarted->Load().Result();
    EXPECT_TRUE(restarted->IsTutorialFinished("Shop"));
    EXPECT_FALSE(restarted->IsTutorialFinished("shop"));
    EXPECT_EQ(restarted->LastReviewDialogDate(), later);
    EXPECT_EQ(Table<PlayerOnboardingData>().Get(1)->TutorialStepsFinished.size(), 2u);
}

class LocalProfile : public EconomyTest {
protected:
    // Preferences held in memory could belong to an earlier folder, so they are dropped once the
    // data folder has changed. The destructor drops them again for the next test, while the
    // temporary folder still exists, since members are destroyed after the destructor body.
    LocalProfile() {
        Device::SetDataFolder(folder.Path());
        Preferences::Unload();
    }
    ~LocalProfile() override { Preferences::Unload(); }

    // Stands for one start of the game: a new manager reads the stored profile and saves it back.
    // Successive calls are linked only through the preferences.
    static Ref<TmpUserProfile> StartGame() {
        const auto manager = Make<TmpUserProfileManager>();
        manager->Initialize();
        manager->Save();
        return manager->Profile();
    }

    TemporaryFolder folder;
};

TEST_F(LocalProfile, CountsDaysPlayedAndStartsAfreshFromDamagedText) {
    EXPECT_TRUE(StartGame()->FirstStart);
    EXPECT_FALSE(StartGame()->FirstStart);

    // Two starts on the same later day count as one day played. With the install day that makes 2,
    // while 3 days have passed since the install.
    Clock::SetUtcNow(DateTime::UtcNow() + TimeSpan::FromDays(3));
    StartGame();
    const auto stored = StartGame();
    EXPECT_EQ(std::pair(stored->DaysPlayed, stored->DaysSinceInstall), std::pair(2, 3));

    // Text that is not valid JSON leads to a logged message and a fresh first start. The start
    // after it is no longer a first start, as the new profile has been saved.
    Preferences::SetString("tmpUserProfile", "{oops");
    EXPECT_TRUE(StartGame()->FirstStart);
    EXPECT_TRUE(log.Contains("The preference 'tmpUserProfile' in " + Device::DataFolder() +
                             "/preferences.json cannot be read"));
    EXPECT_FALSE(StartGame()->FirstStart) << "The damaged text is set aside and does not come back";
}

TEST_F(LocalProfile, OlderTutorialFlagsMoveToTheServer) {
    CommonLocator::Register<IPlayerOnboardingApi>(MakePlayerOnboardingApi());
    // Stored flags are text: "True" counts even with a leading space, while "1" does not mean
    // finished. They must be in place before the manager initializes and migrates.
    Preferences::SetString("Menu2", " True");
    Preferences::SetString("Shop", "1");

    const auto stats = Make<FtueStatsManager>();
    stats->Initialize();
    stats->Migrate().Result();
    EXPECT_TRUE(stats->IsFinished("Menu2"));
    EXPECT_FALSE(stats->IsFinished("Shop"));
    // A migrated flag is removed from the device, so it is not moved again on a later start.
    EXPECT_FALSE(Preferences::Has("Menu2"));
}

}  // namespace

}  // namespace Tarnwick
