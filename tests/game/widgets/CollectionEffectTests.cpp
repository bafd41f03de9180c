/*
 * Follows a reward from a burst of flying icons to the number on a counter. CollectionEffect::Play
 * takes an effect's id, the change and the final value; the effect's target is found in the
 * registry by id, its counter is prepared for the number of icons, and each landing moves the
 * counter one step on. The fixture's templates are tied together by the ids "burst" and "gold".
 * The last tests leave the effect and check the XP bar's percentages, the cost widget and the
 * currency slider.
 */
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/Module.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "platform/particles/Module.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "support/app_services/AppServices.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

class CollectionEffects : public UiTest {
protected:
    CollectionEffects() {
        // The particle and widget types are registered before the templates that name them as
        // components.
        RegisterParticles();
        RegisterGameWidgets();
        // Burst sends 4 icons in each of 3 cycles, 12 in all, 0.1 seconds apart, and each lives
        // for 0.6 seconds. Its emitter starts switched off, so that nothing flies before Play.
        AddTemplates(R"(
Counter:
  Label: {Text: "100"}
  UpdatableCounter: {}
Landing:
  CollectionTarget: {id: gold, updatableCounter: Amount}
  /Amount: {Label: {Text: "0"}, UpdatableCounter: {}}
Burst:
  CollectionEffect: {id: burst, collectionTargetId: gold}
  InterfaceParticles: {}
  ParticleEmitter: {PlayOnEnable: false, Emitting: false, WorldSpace: false, Burst: {Count: 4, Cycles: 3, Interval: 0.1},
                    Speed: 100, Lifetime: 0.6}
)");
    }

    Ref<UpdatableCounter> Counter(UpdatableCounter::Mode mode, std::string text) {
        const auto counter = Show("Counter")->GetComponent<UpdatableCounter>();
        counter->mode = mode;
        // Written straight to the label, past the counter, so the counter has to read its number
        // out of the text.
        counter->label->SetText(std::move(text));
        return counter;
    }

    AppServices services;
};

TEST_F(CollectionEffects, ACounterSpreadsItsCountOverTheLandingsAndEndsOnTheFinalValue) {
    const auto counter = Counter(UpdatableCounter::Mode::WholeNumber, "100");
    // From 100 to 130 in 3 landings makes 10 a landing, hence 110, 120 and 130.
    counter->Prepare(3, 130);
    EXPECT_EQ(counter->label->GetText(), "100") << "Preparing changes no text";
    std::vector<std::string> shown;
    for (int landing = 0; landing < 3; ++landing) {
        counter->OnCollected();
        shown.push_back(counter->label->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"110", "120", "130"}));

    // A count cut short leaves its steps pending; the next count adds them and stops short of its end.
    counter->Prepare(4, 200, 100);
    counter->OnCollected();
    counter->Prepare(2, 300, 0);
    // One landing out of 4 leaves 3 steps pending, and the new count adds 2, which makes 5. The
    // two landings that follow use up 2 of them, so the text cannot have reached 300 yet.
    EXPECT_EQ(counter->RemainingUpdates(), 5);
    counter->OnCollected();
    counter->OnCollected();
    EXPECT_NE(counter->label->GetText(), "300");
}

TEST_F(CollectionEffects, TheTextModesReadAndWriteTheirNumbers) {
    const auto slash = Counter(UpdatableCounter::Mode::SlashDelimiter, "12/100");
    // The number is the part before the slash. Setting it replaces that part and keeps "/100".
    EXPECT_EQ(slash->GetNumber(), 12);
    EXPECT_TRUE(slash->SetNumber(13));
    EXPECT_EQ(slash->label->GetText(), "13/100");
    // With no slash left, the counter cannot tell which part to replace, so it returns false, logs
    // one error and leaves the text alone.
    slash->label->SetText("12");
    EXPECT_FALSE(slash->SetNumber(14));
    EXPECT_EQ(slash->label->GetText(), "12") << "A text without its delimiter stays";
    EXPECT_EQ(TakeErrors().size(), 1u);

    const auto percent = Counter(UpdatableCounter::Mode::PercentageSuffix, "45%");
    EXPECT_EQ(percent->GetNumber(), 45);
    // Starts at a value that is never set here, so the check below fails if the callback is not
    // called.
    int told = -1;
    percent->OnNumberUpdate = [&](int32_t number) { told = number; };
    percent->SetNumber(46);
    EXPECT_EQ(percent->label->GetText(), "46%");
    EXPECT_EQ(told, 46);
}

TEST_F(CollectionEffects, TheLatestRegistrationOfAnIdIsFoundUntilItIsDisabled) {
    const auto first = Show("Landing")->GetComponent<CollectionTarget>();
    const auto second = Show("Landing")->GetComponent<CollectionTarget>();
    EXPECT_EQ(CollectionEffectRegistry::FindCollectionTarget("gold"), second);
    // Switching off the later target must bring back the earlier one, so the registry has to keep
    // both under one id and not overwrite the first.
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(CollectionEffectRegistry::FindCollectionTarget("gold"), first);
    EXPECT_FALSE(CollectionEffectRegistry::FindCollectionTarget("gems"));
}

TEST_F(CollectionEffects, EveryIconOfTheBurstLandsAndTheCounterEndsOnTheFinalValue) {
    const auto target = Show("Landing")->GetComponent<CollectionTarget>();
    const auto effect = Show("Burst")->GetComponent<CollectionEffect>();
    // Moves the target away from the origin, which gives the icons a distance to fly.
    target->GetTransform()->SetLocalPosition({0, 600, 0});
    // The change is 80 and the final value 50. Counting back would give 50 - 80 = -30, so the
    // count starts at 0 instead.
    const auto task = CollectionEffect::Play("burst", 80, 50);
    EXPECT_TRUE(effect->IsPlaying());
    const auto counter = target->updatableCounter;
    EXPECT_EQ(counter->RemainingUpdates(), 12) << "Count 4 times 3 cycles, the invisible first icon included";
    EXPECT_EQ(counter->StartValue(), 0) << "A change beyond the final value counts from 0";
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5));
    // 50 does not divide evenly by 12 landings, yet the last one must write exactly 50.
    EXPECT_EQ(counter->label->GetText(), "50");
    EXPECT_EQ(counter->RemainingUpdates(), 0);
    EXPECT_EQ(target->Attractors().front()->usesCount, 0) << "The attractor lets go of the emitter";

    // Nothing happens for no change or an unknown effect; the unknown one is logged.
    CollectionEffect::Play("burst", 0, 5);
    CollectionEffect::Play("nothing", 5, 5);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(CollectionEffects, ATargetReusesTheAttractorThatAnEndedBurstLetGoOf) {
    const auto target = Show("Landing")->GetComponent<CollectionTarget>();
    target->GetTransform()->SetLocalPosition({0, 600, 0});
    // Each reward window brings a burst of its own; the header's target outlives them all.
    for (const int32_t gold : {50, 70, 90}) {
        const auto burst = Show("Burst");
        const auto task = CollectionEffect::Play("burst", 20, gold);
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5));
        EXPECT_EQ(target->updatableCounter->label->GetText(), std::to_string(gold));
        // The burst is destroyed before the next round, so the next play has a new effect and
        // emitter under the same id, and the target's attractor has to serve that one.
        DestroyNow(burst);
    }
    // Without reuse, three bursts would have left the model and three copies, 4 in all.
    EXPECT_EQ(target->Attractors().size(), 2u) << "The model and one copy";

    // Two bursts flying at once each have their own.
    const auto first = Show("Burst")->GetComponent<CollectionEffect>();
    const auto both = CollectionEffect::Play("burst", 20, 110);
    // Shown after the first play has begun, so that the second play finds an effect that is not
    // already busy.
    const auto second = Show("Burst")->GetComponent<CollectionEffect>();
    const auto next = CollectionEffect::Play("burst", 20, 130);
    EXPECT_EQ(target->Attractors().size(), 3u);
    // Index 0 is the model, so the copies in use are 1 and 2. Sharing an emitter would mean that
    // one of the bursts had no attractor.
    EXPECT_NE(target->Attractors()[1]->Emitter, target->Attractors()[2]->Emitter);
    ASSERT_TRUE(StepUntil([&] { return both.IsCompleted() && next.IsCompleted(); }, 5));
}

TEST_F(CollectionEffects, AResetPlayEndsAtTheNextFrameWithIconsStillFlying) {
    Show("Landing");
    const auto effect = Show("Burst")->GetComponent<CollectionEffect>();
    const auto task = CollectionEffect::Play("burst", 5, 5);
    // Long enough for the burst to be under way but short of an icon's 0.6 second lifetime, so
    // icons are still in the air at the reset.
    StepSeconds(0.35f);
    ASSERT_FALSE(task.IsCompleted());
    effect->Reset();
    Step(2);
    EXPECT_TRUE(task.IsCompleted());
    // Icons remain, so the task was ended by the reset and not by the last landing.
    EXPECT_GT(effect->Emitter()->GetParticleCount(), 0);
}

TEST(TopBar, TheXpBarAnimatesThePercentOfTheGainUpToItsEnd) {
    struct Case {
        int32_t xp, maximum, gain;
        std::pair<int32_t, int32_t> expected;
    };
    // The first bar ends at 25, as 50 of 200 is 25 percent. In the other two the gain is at least
    // the XP now held, 30 against 10 and 30 against 30, and the bar runs to 100.
    for (const Case& test : {Case{50, 200, 20, {10, 25}}, Case{10, 100, 30, {20, 100}}, Case{30, 100, 30, {0, 100}}}) {
        const LevelInfo level{1, test.xp, test.maximum};
        EXPECT_EQ(TopBarController::GetXpBarAnimationData(level, test.gain), test.expected)
            << test.xp << "+" << test.gain;
    }
}

TEST_F(CollectionEffects, ACostShowsOnTheSecondLabelWhenThePlayerCannotAffordIt) {
    const auto widget = ShowYaml(R"(
Cost:
  CurrencyCostWithOwnedWidget: {label: Label, insufficientLabel: Short, showInsufficientAmount: true}
  /Label: {Label: {}}
  /Short: {Label: {}}
)")
                            ->GetComponent<CurrencyCostWithOwnedWidget>();
    // No currency service is registered by this test yet, so the owned amount counts as 0. The
    // text puts what is owned before the cost.
    Await(widget->SetAsync(100, 1, false));
    const auto label = [&](std::string_view name) { return widget->GetTransform()->Find(name)->GetComponent<Label>(); };
    EXPECT_FALSE(label("Label")->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(label("Short")->GetSceneObject()->IsActiveSelf()) << "Without a wallet the player owns nothing";
    EXPECT_EQ(label("Short")->GetText(), "0/100");

    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<BlankCurrencyApi>(720)));
    Await(widget->SetAsync(720, 1, false));
    // The same widget showed its second label a moment ago, so this also checks that it switches
    // back.
    EXPECT_TRUE(label("Label")->GetSceneObject()->IsActiveSelf()) << "A cost equal to the owned amount is affordable";
    EXPECT_EQ(label("Label")->GetText(), "720/720");
    // A level that costs nothing reads as free, not as "720/0", and stays so when drawn again against the wallet.
    Await(widget->SetAsync(0, 1, false));
    EXPECT_EQ(label("Label")->GetText(), "Free");
    Await(widget->Refresh());
    EXPECT_EQ(label("Label")->GetText(), "Free");
    // The wallet now holds 0, which sets a cost of 0 against an owned amount of 0 and must still
    // count as affordable.
    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<BlankCurrencyApi>(0)));
    Await(widget->SetAsync(0, 1, false));
    EXPECT_TRUE(label("Label")->GetSceneObject()->IsActiveSelf()) << "Nothing to pay is affordable with nothing held";
    EXPECT_FALSE(label("Short")->GetSceneObject()->IsActiveSelf());

    // The path "." makes the slider take the label on its own object as its number.
    const auto slider = ShowYaml(R"(
Slider:
  UICurrencySlider: {Number: .}
  Label: {}
)")
                            ->GetComponent<UICurrencySlider>();
    slider->SetProgressBarValues(3, 10, false);
    EXPECT_EQ(slider->Number->GetText(), "3/10");
    // With no maximum the slash and the second number are left out, and nothing of the earlier
    // "3/10" may remain.
    slider->SetProgressBarValues(7, std::nullopt, false);
    EXPECT_EQ(slider->Number->GetText(), "7");
}

}  // namespace
}  // namespace Tarnwick
