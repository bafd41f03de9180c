/*
 * Drives the battle's revive and pause windows through their views and checks what comes back to
 * the battle; a few star row and number helpers are tested at the end. A window test builds a
 * parameter record whose callbacks write into the fixture, opens the window with it, steps time
 * forward, then presses buttons and reads labels, the name of the top window and the recorded
 * calls. Requests to the server are counted in the fixture's stages object. A revive's answer is
 * set by the test itself, which lets it press other buttons while the request is still open.
 */
#include <gtest/gtest.h>

#include "WindowsFixture.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/LearnedSkills.h"
#include "battle/windows/pause/PauseWindow.h"
#include "battle/windows/revive/ReviveWindow.h"
#include "game/redirections/RedirectWindowEvents.h"
#include "platform/scene/Clock.h"
#include "platform/toolkit/Label.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

// Records what the window decides instead of acting on it, so a test can tell a paid revive, an
// advertisement revive and giving up apart, and notices a callback that ran twice.
class ReviveWindowTest : public WindowsTest {
protected:
    Ref<ReviveWindowParameters> Offer(int32_t cost) {
        const auto record = Make<ReviveWindowParameters>();
        record->ReviveCost = cost;
        // Both callbacks capture the fixture, so the record is of use only while the test lives.
        // Each call appends, and a second revive would therefore show as a second entry instead of
        // overwriting the first.
        record->ReviveAction = [this](bool withAd, int32_t gems) { revives.emplace_back(withAd, gems); };
        record->GiveUpAction = [this] { ++giveUps; };
        return record;
    }
    void HoldGems(int32_t amount) { wallet->GetCurrencyByDefinitionId(Gems)->Amount = amount; }
    Ref<ReviveWindowView> View() const { return Showing<ReviveWindowView>(); }

    // Whether an advertisement paid, then the gems spent: {true, 0} after an advertisement,
    // {false, 10} after a purchase at a price of 10.
    std::vector<std::pair<bool, int32_t>> revives;
    int32_t giveUps = 0;
};

TEST_F(ReviveWindowTest, TheCountdownGivesUpOnceWhenItRunsOut) {
    HoldGems(9);
    Open("ReviveWindow", Box(Offer(10)));
    ASSERT_TRUE(View());
    EXPECT_NEAR(View()->Timer->SecondsLeft(), ReviveViewController::REVIVE_TIME, 0.05f);
    EXPECT_EQ(LabelOf("Count")->GetText(), "10");
    StepSeconds(0.5f);
    EXPECT_EQ(View()->PurchaseCostText->GetText(), "10");
    EXPECT_TRUE(View()->PurchaseButton->LooksDisabled()) << "One gem short: shown as unaffordable.";
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("revive_window");

    // With the half second above, 10.5 seconds have passed and the count has reached 0. Giving up
    // is checked half a second later, and again after two more seconds, when a timer left running
    // could have fired a second time.
    StepSeconds(10.0f);
    EXPECT_EQ(LabelOf("Count")->GetText(), "0");
    StepSeconds(0.5f);
    EXPECT_EQ(giveUps, 1);
    EXPECT_TRUE(revives.empty());
    StepSeconds(2);
    EXPECT_EQ(giveUps, 1);
    EXPECT_NE(Top(), "ReviveWindow");
}

// Giving up, or paying gems, and the advertisement tapped together with two fingers: the first choice alone acts.
TEST_F(ReviveWindowTest, OfAChoiceAndTheAdvertisementTappedTogetherOnlyTheFirstActs) {
    const auto ads = UseAds();
    HoldGems(50);
    for (const std::string_view other : {"CloseButton", "PurchaseButton"}) {
        const auto open = [&] {
            revives.clear();
            // The counters outlast a round, so they are zeroed before the window opens again. The
            // answer is replaced as well: an earlier round may have completed it, and the next
            // purchase has to start with an open one.
            giveUps = ads->watches = stages->revives = 0;
            stages->reviveAnswer = {};
            Open("ReviveWindow", Box(Offer(10)));
            StepSeconds(1);
        };
        // A gem revive is answered as soon as it is asked for.
        const auto answered = [&] {
            // Only a gem purchase asks the server, so a round won by the advertisement or by
            // giving up has no request to answer.
            if (stages->revives > 0) stages->reviveAnswer.SetResult(Make<ReviveResult>());
        };
        TapTogetherEachWay("AdButton", other, open, [&](bool adFirst) {
            answered();
            StepSeconds(1);
            EXPECT_EQ(ads->watches, adFirst ? 1 : 0);
            const bool paid = !adFirst && other == "PurchaseButton";
            EXPECT_EQ(stages->revives, paid ? 1 : 0);
            EXPECT_EQ(giveUps, !adFirst && !paid ? 1 : 0);
            using Revives = std::vector<std::pair<bool, int32_t>>;
            // With the advertisement first, {true, 0} is the sole revive. With the other button
            // first, a purchase gives {false, 10}, while closing gives no revive and counts in
            // giveUps instead.
            const Revives expected = adFirst ? Revives{{true, 0}} : paid ? Revives{{false, 10}} : Revives{};
            EXPECT_EQ(revives, expected);
            EXPECT_NE(Top(), "ReviveWindow");
        });
    }
}

TEST_F(ReviveWindowTest, GivingUpWaitsForAGemPurchaseOnItsWay) {
    HoldGems(10);
    Open("ReviveWindow", Box(Offer(10)));
    StepSeconds(0.5f);
    EXPECT_FALSE(View()->PurchaseButton->LooksDisabled()) << "Gems equal to the price.";
    View()->PurchaseButton->Click();
    // No step lies between the two presses, so this one arrives while the first request is still
    // unanswered.
    View()->PurchaseButton->Click();
    Step();
    EXPECT_EQ(stages->revives, 1) << "A second press while the request runs is ignored.";

    // The gems are being charged; the close button must not drop the revive that they pay for.
    View()->CloseButton->Click();
    // Twelve seconds outlast a countdown that starts at 10, so this covers the close button and
    // the time running out together: neither may give up before the server has answered.
    StepSeconds(12);
    EXPECT_EQ(giveUps, 0);
    EXPECT_EQ(Top(), "ReviveWindow");

    stages->reviveAnswer.SetResult(Make<ReviveResult>());
    Settle();
    ASSERT_EQ(revives.size(), 1u);
    EXPECT_EQ(revives.front(), std::make_pair(false, 10));
    EXPECT_EQ(giveUps, 0);
    EXPECT_NE(Top(), "ReviveWindow");
}

TEST_F(ReviveWindowTest, AFailedPurchaseLeavesTheWindowOpenAndGivingUpStillWorks) {
    HoldGems(50);
    Open("ReviveWindow", Box(Offer(10)));
    StepSeconds(0.5f);
    View()->PurchaseButton->Click();
    stages->reviveAnswer.SetResult(Result::Failure("Not now"));
    Step(2);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Not now"), std::string::npos);
    EXPECT_TRUE(revives.empty());
    EXPECT_EQ(Top(), "ReviveWindow");
    EXPECT_FALSE(View()->Timer->IsRunning()) << "The countdown stays stopped.";

    // With the countdown stopped, time alone no longer closes the window. The close button has to
    // keep working after a failure, or the player would have no free way out.
    View()->CloseButton->Click();
    Settle();
    EXPECT_EQ(giveUps, 1);
}

/// Remembers what the redirect window was opened for.
struct RedirectCatcher final : EmptyState {
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        shown = info->GetData<RedirectParameter>();
        return CompletedTask();
    }
    // Static because the factory below makes the instance and the test has no pointer to it. The
    // value stays after the window is gone, until the next transition overwrites it.
    static inline Ref<RedirectParameter> shown;
};

TEST_F(ReviveWindowTest, TooFewGemsSendNoRequestAndOfferTheGemShop) {
    DeclareDisplayable(DisplayableDefinition{"RedirectWindow", {.Type = DisplayableType::Window}, [] {
                                                 return Ref<IDisplayable>(Make<RedirectCatcher>());
                                             }});
    HoldGems(3);
    Open("ReviveWindow", Box(Offer(10)));
    StepSeconds(0.5f);
    // The button looks disabled when gems are short, yet it still takes the press: 3 gems against
    // a price of 10 lead to the gem shop, and the server is not asked.
    View()->PurchaseButton->Click();
    Settle();
    EXPECT_EQ(stages->revives, 0);
    EXPECT_EQ(Top(), "RedirectWindow") << "Over the revive window";
    ASSERT_TRUE(RedirectCatcher::shown);
    EXPECT_EQ(RedirectCatcher::shown->Placement, RedirectionPlacements::SHOP_POPUP_GEMS) << "Gems, not gold";
}

// The count in closes rises when CloseWindowAction runs, which is the window's signal to resume
// the battle. Resume has to raise it to exactly 1; on the way out through Home it has to stay 0,
// or an abandoned battle would be told to go on.
class PauseWindowTest : public WindowsTest {
protected:
    // Gives the hero one active tree, Scythe, and one passive tree, Grit. Tests may change the
    // returned record before they open the window with it.
    Ref<PauseWindowParameters> Record(bool disableHome = false) {
        const auto record = Make<PauseWindowParameters>();
        const auto scythe = Tree(1, "Scythe", true, 3);
        const auto grit = Tree(2, "Grit", false, 3);
        grit->UnlockAbilities = {grit->Abilities.front()};
        record->ownedAbilities = {{scythe, 1, ""}, {grit, 1, ""}};
        // Two ability ids under a tree stand for two picks of it. The windows add up what the
        // picks give, so two of ten read as "Damage +20%".
        record->ownedDetails[scythe] = {101, 102};
        record->ownedDetails[grit] = {201, 202};
        // The attack bonus of 12 is shown as "+12" next to the base of 30; the health bonus of 0
        // covers the case where the bonus text is switched off.
        record->PlayerStats = {.BaseAttack = 30, .BaseHealth = 120, .BonusAttack = 12, .BonusHealth = 0};
        record->disableHome = disableHome;
        record->CloseWindowAction = [this] { ++closes; };
        return record;
    }
    int32_t closes = 0;
};

TEST_F(PauseWindowTest, ResumeClosesOnceAndShowsTheStatsAndSkills) {
    Open("PauseWindow", Box(Record()));
    StepSeconds(0.5f);
    const auto view = Showing<PauseWindowView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->AttackText->GetText(), "30");
    EXPECT_EQ(view->AttackBonusText->GetText(), "+12");
    EXPECT_FALSE(view->HealthBonusText->GetSceneObject()->IsActiveSelf()) << "No bonus, no text.";
    EXPECT_TRUE(view->Home->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(LabelOf("SkillValue")->GetText(), "Damage +20%") << "Two picks of ten.";
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("pause_window");

    TapAndSettle("Resume");
    EXPECT_EQ(closes, 1);
    EXPECT_NE(Top(), "PauseWindow");
}

TEST_F(PauseWindowTest, LeavingAbandonsTheStageWithoutResumingTheBattle) {
    Open("PauseWindow", Box(Record()));
    TapAndSettle("Home");
    ASSERT_EQ(Top(), "LeaveBattleWindow");
    StepSeconds(0.5f);
    Screenshot("leave_battle_window");
    // Cancelling comes first to show that the question can be dropped and asked again: the pause
    // window returns, and its Home button works a second time.
    TapAndSettle("Cancel");
    EXPECT_EQ(Top(), "PauseWindow");
    EXPECT_EQ(closes, 0) << "Still paused.";

    TapAndSettle("Home");
    TapAndSettle("OkButton");
    Settle();
    EXPECT_EQ(stages->abandons, 1);
    EXPECT_EQ(Top(), "MainState");
    // The main state receives a LeaveEvent as its data, so the reason for the arrival is checked
    // along with the arrival.
    EXPECT_TRUE(As<LeaveEvent>(Probe::MainState::lastData.AsObject()));
    EXPECT_EQ(closes, 0);
}

// "Leave" and "Cancel" tapped together with two fingers: the first alone acts. Leaving waits for the server's word that
// the stage is given up, and "Cancel" under the other finger meanwhile must not take the question away and leave the
// player in the pause of a battle that the server has ended.
TEST_F(PauseWindowTest, OfLeavingAndCancelTappedTogetherOnlyTheFirstActs) {
    const auto record = Record();
    const auto open = [&] {
        // Both counters run on from round to round and are zeroed before each. The ASSERT below
        // returns from this lambda alone, not from the test.
        stages->abandons = closes = 0;
        Open("PauseWindow", Box(record));
        TapAndSettle("Home");
        ASSERT_EQ(Top(), "LeaveBattleWindow");
        StepSeconds(0.5f);
    };
    TapTogetherEachWay("OkButton", "Cancel", open, [&](bool leftFirst) {
        Settle();
        EXPECT_EQ(stages->abandons, leftFirst ? 1 : 0);
        // Leaving first ends in the main state after one abandon; cancelling first goes back to
        // the pause window with none. Neither choice resumes the battle, so closes is 0 in both
        // orders.
        EXPECT_EQ(Top(), leftFirst ? "MainState" : "PauseWindow");
        EXPECT_EQ(closes, 0) << "Still paused, or gone";
    });
}

TEST_F(PauseWindowTest, ATutorialStageHasNoWayOut) {
    // With disableHome set the button itself is hidden, so the question about leaving can't be
    // reached through it.
    Open("PauseWindow", Box(Record(true)));
    EXPECT_FALSE(Showing<PauseWindowView>()->Home->GetSceneObject()->IsActiveSelf());
}

TEST_F(PauseWindowTest, ASkillOpensItsDetailAndTheWindowComesBack) {
    Open("PauseWindow", Box(Record()));
    // The first slot holds Scythe, the active tree. Its detail covers the pause window, and the
    // return button has to uncover that window again.
    TapAndSettle("Slot1");
    ASSERT_EQ(Top(), "CardDetailWindow");
    StepSeconds(0.5f);
    const auto detail = Showing<CardDetailView>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Name->GetText(), "Scythe 1");
    const auto line = detail->SkillContainer->GetSceneObject()->FindInChildren<Label>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetText(), "Damage +20%") << "Two upgrades of ten.";
    Screenshot("card_detail_window");
    TapAndSettle("ReturnButton");
    EXPECT_EQ(Top(), "PauseWindow");
}

// Five active and five passive skills, the most that a hero may hold, and a blessing taken before the battle that
// brought a skill of its own: the pause window shows each of them, the blessing after the active skills, all inside the
// window and none over another, upright and wide. Taken again by a level-up, the blessing's skill is its tree's, shown
// once.
TEST_F(PauseWindowTest, AHeroWithEverySkillItMayHoldSeesEachOfThemAndItsBlessing) {
    const auto record = Record();
    // The two default trees go, while the stats and the counting callback from Record stay in use.
    record->ownedAbilities.clear();
    record->ownedDetails = {};
    for (int64_t i = 0; i < 5; ++i) {
        for (const bool active : {true, false}) {
            // Ids run from 10 and 11 at i = 0 to 18 and 19 at i = 4, even for active trees and odd
            // for passive ones, so no two trees share an id and none meets the blessing's tree,
            // 40.
            const auto tree = Tree(10 + 2 * i + (active ? 0 : 1), active ? "Hex" : "Gift", active, 2);
            tree->UnlockAbilities = {tree->Abilities.front()};
            record->ownedAbilities.emplace_back(tree, 1, "");
            record->ownedDetails[tree] = {int32_t(tree->Abilities.front()->Id), int32_t(tree->Abilities.back()->Id)};
        }
    }
    const auto spear = Tree(40, "Spear", true, 1);
    // The ability is shared with the spear tree, not copied, so the changes below show through the
    // tree too. The tree isn't among the owned ones yet: only the Blessing field brings the skill
    // into the window.
    const auto blessing = spear->Abilities.front();
    blessing->Rarity = AbilityRarity::Unlock;
    blessing->Icon = "Hex_BoneSpear";
    blessing->DisplayName = "Bone Spear";
    record->Blessing = blessing;

    Open("PauseWindow", Box(record));
    StepSeconds(0.5f);
    const auto view = Showing<PauseWindowView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->BlessingSkill);
    const auto blessingPart = [&view](std::string_view path) {
        return view->BlessingSkill->GetTransform()->Find(path);
    };
    EXPECT_TRUE(view->BlessingSkill->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_TRUE(blessingPart("Face/Icon")->GetComponent<UIAddressableImage>()->IsSameAssetKeyLoaded("Hex_BoneSpear"));
    EXPECT_EQ(blessingPart("Face/SkillName")->GetComponent<Label>()->GetText(), "Bone Spear");
    Screenshot("pause_window_blessing");

    // The active skills and the blessing within the window, the passive rows within their list, seen without scrolling.
    std::vector<Placed> placed;
    const auto frame = view->GetTransform()->Find("Frame");
    // The blessing's widget lies under LearnedSkills as well, so this search finds it together
    // with the five active skills. Their faces are measured against the window's frame.
    for (const auto& widget : view->LearnedSkills->GetSceneObject()->FindAllInChildren<SkillWidget>()) {
        placed.push_back({widget->GetTransform()->Find("Face"), frame});
    }
    for (const auto& row : view->PassiveSkillContainer->GetSceneObject()->FindAllInChildren<PassiveSkillWidget>()) {
        // Rows are held against the container's parent: measured against the container, a row
        // could pass even where the container reaches beyond the list.
        placed.push_back({row->GetTransform(), view->PassiveSkillContainer->GetParent()});
    }
    ASSERT_EQ(placed.size(), 11u) << "Five active skills, the blessing and five passive rows.";
    for (const auto& [object, within] : placed) EXPECT_TRUE(object->GetSceneObject()->IsActiveInHierarchy());
    ExpectPlacedUprightAndWide(placed);
    TapAndSettle("Resume");

    // Now the tree is owned and names the blessing in UnlockAbilities. The skill belongs to an
    // owned tree from here on, so the separate blessing widget has to be switched off or the skill
    // would show twice.
    spear->UnlockAbilities = {blessing};
    record->ownedAbilities.emplace_back(spear, 0, "");
    Open("PauseWindow", Box(record));
    StepSeconds(0.5f);
    EXPECT_FALSE(Showing<PauseWindowView>()->BlessingSkill->GetSceneObject()->IsActiveSelf());
}

TEST(PauseSpeedControls, TypedSpeedsKeepDigitsAndOneSeparator) {
    // What is kept is at most one digit, one separator and one more digit. "23" stops at "2" for
    // want of a separator, ".55" loses its second decimal, and in "1,5.2" the comma is the
    // separator, so the rest is dropped.
    const std::vector<std::pair<std::string, std::string>> cases{{"1.5", "1.5"}, {"1.2.3", "1.2"}, {"a2b", "2"},
                                                                 {"23", "2"},    {".55", ".5"},    {"1,5.2", "1,5"}};
    for (const auto& [typed, kept] : cases) EXPECT_EQ(PauseWindowViewController::CleanSpeedText(typed), kept) << typed;
    // The result is held between the two limits: 7 comes down to 5, and text without a digit gives
    // the lower limit, 0.1. A comma counts as the decimal point, and further decimals are cut off,
    // not rounded: "1,37" gives 1.3.
    EXPECT_FLOAT_EQ(PauseWindowViewController::ParseSpeed("7", 0.1f, 5), 5);
    EXPECT_FLOAT_EQ(PauseWindowViewController::ParseSpeed("1,37", 0.1f, 5), 1.3f);
    EXPECT_FLOAT_EQ(PauseWindowViewController::ParseSpeed("x", 0.1f, 5), 0.1f);
    // Halves go to the even tenth: 12.5 tenths become 12 and 13.5 become 14. Rounding halves up
    // would give 1.3 for the first.
    EXPECT_NEAR(PauseWindowViewController::RoundSpeed(1.25f), 1.2f, 1e-6f);
    EXPECT_NEAR(PauseWindowViewController::RoundSpeed(1.35f), 1.4f, 1e-6f);
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

class StarRowTest : public WindowsTest {};

TEST_F(StarRowTest, FixedSlotsShowTheLevelOrOneEvolvedStar) {
    const auto row = ShowYaml(R"(
Row:
  StarsWidget: {stars: Slot*}
  /Slot*5: {SkillMiniIconWrapper: {icon: Icon}, /Icon(LoadedIcon): {}}
)")
                         ->GetComponent<StarsWidget>();
    // Collected once, inactive objects included, so the same five icons can be checked after
    // ShowStars has switched slots off.
    const auto icons = row->GetSceneObject()->FindAllInChildren<UIAddressableImage>(Inactive::Include);
    Await(row->ShowStars(3, false, true));
    ASSERT_EQ(icons.size(), 5u);
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(icons[i]->IsSameAssetKeyLoaded("Star"), i < 3) << i;
    // An evolved level is not counted out in stars: 6, more than the five slots, loads one evolved
    // star into the first slot. The second slot, the parent of its icon, is switched off.
    Await(row->ShowStars(6, true, false));
    EXPECT_TRUE(icons[0]->IsSameAssetKeyLoaded("StarEvolved"));
    EXPECT_FALSE(icons[1]->GetSceneObject()->GetTransform()->GetParent()->GetSceneObject()->IsActiveSelf());
    TakeErrors();
}

// A passive skill's value names a text: the pause window sums the numbers of the texts and keeps their sign and unit.
TEST_F(StarRowTest, APassiveSkillsValueIsReadFromTheTextItNames) {
    AbilityDefinition greed;
    greed.StatsText = "Ability/Stat/Damage";
    greed.StatsValue = "Ability/Value/Plus30Percent";
    EXPECT_EQ(PassiveSkillWidget::LeadingNumber(greed.StatsValue), 30);
    // The sum passed in replaces the number in the text: two picks of 30 make 60, and the plus and
    // percent signs are kept.
    EXPECT_EQ(PassiveSkillWidget::GetValue(60, greed), "Damage +60%");
}

TEST(DynamicStars, TheRowSqueezesToItsWidth) {
    // Three stars of 30 take 90 of the 100 and need no squeezing. Four take 120, and the 20 too
    // many shared among 4 stars give -5; five take 150, and 50 shared among 5 give -10.
    EXPECT_EQ(DynamicStarsWidget::Spacing(100, 30, 3), 0);
    EXPECT_EQ(DynamicStarsWidget::Spacing(100, 30, 4), -5);
    EXPECT_EQ(DynamicStarsWidget::Spacing(100, 30, 5), -10);
}

}  // namespace
}  // namespace Tarnwick
