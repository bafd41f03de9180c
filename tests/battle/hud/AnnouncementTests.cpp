/*
 * Tests two messages of the battle's interface: the announcement with its countdown, and the wave
 * banner that plays a tween. Both are built from YAML and driven frame by frame. For
 * announcements, a text source writes each id and its parameters out plainly, so that whole
 * strings can be compared, and a session whose pause is a mere flag holds the clock. Each
 * announcement is cleared, given its panel, set and then activated, in that order. The banner is
 * followed through the task that Show returns, which is looked at halfway and then awaited.
 */
#include <gtest/gtest.h>

#include "battle/hud/AnnouncementWidget.h"
#include "battle/hud/Module.h"
#include "battle/session/IBattleSession.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Module.h"
#include "services/texts/ITextsApi.h"
#include "support/allocations/AllocationCount.h"
#include "support/texts/BlankTextsApi.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/extension/Module.h"

namespace Tarnwick {
namespace {

/// Writes a text as its id and its "timer", in its language's own words.
class TimerTexts final : public BlankTextsApi {
public:
    int64_t CurrentLanguageId() const override { return language; }
    bool IsCurrentRightToLeft() const override { return false; }
    bool IsCurrentPercentageFirst() const override { return false; }
    std::string GetText(std::string_view textId, const TextParameters& parameters) override {
        std::string text(textId);
        for (const auto& [name, value] : parameters) text += " " + name + "=" + value;
        // Language 1 is written bare and any other with its number, as in
        // "Stage/Announcement/Horde timer=3 in 2", so a text kept from an earlier language can be
        // told from a new one.
        return language == 1 ? text : text + " in " + std::to_string(language);
    }

    int64_t language = 1;
};

// Only the pause does anything here. The tests set the flag directly, and the widget is handed
// this session when the fixture is made.
class PausableSession final : public IBattleSession {
public:
    float GetBattleTotalTime() const override { return 0; }
    Task<> SetPaused(bool value) override {
        paused = value;
        return CompletedTask();
    }
    Task<> SetPausedProgression(bool) override { return CompletedTask(); }
    bool IsPaused() const override { return paused; }

    bool paused = false;
};

class AnnouncementTest : public InterfaceTest {
protected:
    AnnouncementTest() {
        RegisterTweens();
        RegisterInterface();
        RegisterBattleHud();
        CommonLocator::Register<ITextsApi>(texts);
        // The widget and its three panels begin inactive, so a panel seen later was shown by the
        // calls under test.
        widget = ShowYaml(R"(
Widget:
  active: false
  AnnouncementWidget: {bigWavePanel: Big, eliteWavePanel: Elite, objectiveGuardianWavePanel: Guardian}
  /Big: {active: false, MessagePanel: {TextDescription: Text}}
  /Big/Text(Text): {}
  /Elite: {active: false, MessagePanel: {TextDescription: Text}}
  /Elite/Text(Text): {}
  /Guardian: {active: false, MessagePanel: {TextDescription: Text}}
  /Guardian/Text(Text): {}
)")
                     ->GetComponent<AnnouncementWidget>();
        widget->ConnectBattleSession(session);
    }
    /// The locator outlives the test: the next test here would read its texts from these.
    ~AnnouncementTest() override { CommonLocator::Register<ITextsApi>(nullptr); }

    /// As the battle view hands one over.
    void Spawn(const Ref<AAnnouncement>& announcement, bool elite) {
        // Clearing comes first, or the panel of the announcement before could stay up beside the
        // new one.
        widget->Clear();
        if (elite) {
            widget->ShowBossWave();
        } else {
            widget->ShowBigWave();
        }
        widget->ShowAnnouncement(announcement);
        widget->ActivateWidget(true);
    }
    std::string Text(std::string_view panel) const {
        // Every panel has a child called Text, so the label is reached through its own panel and
        // not by that name. This also reads a panel that is hidden.
        return Object(panel)->GetComponent<MessagePanel>()->TextDescription->GetText();
    }
    Ref<Transform> Object(std::string_view name) const { return Find<Transform>(name); }
    bool Shown(std::string_view name) const { return Object(name)->GetSceneObject()->IsActiveSelf(); }

    /// The texts that the panel shows through a showing, each as it first appears, and the heap blocks taken in the
    /// frames after the showing's own.
    std::pair<std::vector<std::string>, int64_t> Countdown(const Ref<AAnnouncement>& announcement) {
        // The showing itself may take from the heap: it happens before the counting starts.
        Spawn(announcement, false);
        std::vector<std::string> seen{Text("Big")};
        int64_t blocks = 0;
        // The limit of 200 frames ends the loop even if the widget never hides.
        for (int frame = 0; frame < 200 && widget->GetSceneObject()->IsActiveSelf(); ++frame) {
            // The count is taken tightly around the step, so that the strings this loop itself
            // makes are left out.
            const int64_t before = AllocationCount();
            Step();
            blocks += AllocationCount() - before;
            if (seen.back() != Text("Big")) seen.push_back(Text("Big"));
        }
        return {seen, blocks};
    }

    Ref<TimerTexts> texts = Make<TimerTexts>();
    Ref<AnnouncementWidget> widget;
    Ref<PausableSession> session = Make<PausableSession>();
};

TEST_F(AnnouncementTest, TheCountdownRunsInWholeSecondsAndHidesTheWidgetAtTheEnd) {
    Spawn(Make<BigWaveAnnouncement>(), false);
    const std::string key = "UI/States/Battle/Announcement/BigWaveAnnouncement timer=";
    // The first text is there before any frame has been stepped.
    EXPECT_EQ(Text("Big"), key + "3");
    EXPECT_TRUE(Shown("Big"));
    EXPECT_TRUE(widget->GetSceneObject()->IsActiveSelf());

    std::vector<std::string> seen;
    for (int frame = 0; frame < 200 && widget->GetSceneObject()->IsActiveSelf(); ++frame) {
        Step();
        if (seen.empty() || seen.back() != Text("Big")) seen.push_back(Text("Big"));
    }
    // A countdown of three seconds gives four texts, since 0 is shown too before the widget goes.
    EXPECT_EQ(seen, (std::vector<std::string>{key + "3", key + "2", key + "1", key + "0"}));
    EXPECT_FALSE(Shown("Big"));
    EXPECT_FALSE(widget->GetSceneObject()->IsActiveSelf());
}

TEST_F(AnnouncementTest, APreparedCountdownShowsTheSameTextsWithNothingFromTheHeap) {
    const auto custom = Make<CustomAnnouncement>();
    custom->DescriptionText = "Stage/Announcement/Horde";
    // The run without preparation comes first: it gives the texts to compare with, and its count
    // above zero shows that the counter does notice a text being made. Without that, a later count
    // of zero would prove little.
    const auto [live, liveBlocks] = Countdown(custom);
    EXPECT_EQ(live.size(), 4u);
    EXPECT_GT(liveBlocks, 0) << "Each second's text is made in its frame.";

    // Preparing writes the texts in the language of the moment, here language 1, for each key
    // given.
    widget->PrepareCountdowns({"UI/States/Battle/Announcement/BigWaveAnnouncement", custom->DescriptionText});
    const auto [prepared, preparedBlocks] = Countdown(custom);
    EXPECT_EQ(prepared, live);
    EXPECT_EQ(preparedBlocks, 0);

    // A key that was not prepared, and a language changed after the preparing, are written as they come.
    const auto other = Make<CustomAnnouncement>();
    other->DescriptionText = "Stage/Announcement/Other";
    EXPECT_EQ(Countdown(other).first.back(), "Stage/Announcement/Other timer=0");
    // The texts prepared for this key are in language 1 and must now be passed over, though the
    // key itself still matches.
    texts->language = 2;
    EXPECT_EQ(
        Countdown(custom).first,
        (std::vector<std::string>{"Stage/Announcement/Horde timer=3 in 2", "Stage/Announcement/Horde timer=2 in 2",
                                  "Stage/Announcement/Horde timer=1 in 2", "Stage/Announcement/Horde timer=0 in 2"}));
}

TEST_F(AnnouncementTest, ABossWaveUsesTheElitePanelAndANewOneReplacesTheOldAtFullLength) {
    Spawn(Make<BigWaveAnnouncement>(), false);
    StepSeconds(2);
    Spawn(Make<BossWaveAnnouncement>(), true);
    EXPECT_FALSE(Shown("Big"));
    EXPECT_TRUE(Shown("Elite"));
    EXPECT_EQ(Text("Elite"), "UI/States/Battle/Announcement/BossWaveAnnouncement timer=3");
    // The first announcement had one second left of its three. Still showing after 2.5 more means
    // that the boss wave did not inherit that remainder.
    StepSeconds(2.5f);
    EXPECT_TRUE(Shown("Elite")) << "The full duration starts again.";
}

TEST_F(AnnouncementTest, APausedBattleHoldsTheCountdown) {
    Spawn(Make<GenericAnnouncement>(), false);
    StepSeconds(1.5f);
    session->paused = true;
    // Far longer than the whole countdown. Only 1.5 seconds have counted so far, so the next
    // second brings it to 2.5, still showing, and the one after to 3.5, which is past the end.
    StepSeconds(10);
    EXPECT_TRUE(Shown("Big"));
    session->paused = false;
    StepSeconds(1);
    EXPECT_TRUE(Shown("Big"));
    StepSeconds(1);
    EXPECT_FALSE(Shown("Big"));
}

class WaveMessageTest : public InterfaceTest {
protected:
    WaveMessageTest() {
        RegisterTweens();
        RegisterInterface();
        RegisterBattleHud();
        // The tween under the banner scales the banner itself up to full size in half a second.
        // Only two message types have a view, and only one of those has a label; the last test
        // asks for a type that has none.
        message = ShowYaml(R"(
Message:
  StageWaveMessage:
    root: Banner
    messageViews:
      - {Type: NormalWaveStarted, Container: Banner/Wave, OptionalLabel: Banner/Wave/Text}
      - {Type: FinishThem, Container: Banner/Finish}
  /Banner:
    PlayableGroup: {id: show, playables: [Pop]}
    /Pop:
      PlayableTween: {targetSceneObject: .., config: {tweenType: Scale, toValue: [1, 1, 1], duration: 0.5}}
    /Wave: {}
    /Wave/Text(Text): {}
    /Finish: {}
)")
                      ->GetComponent<StageWaveMessage>();
    }
    bool Shown(std::string_view name) const { return Find<Transform>(name)->GetSceneObject()->IsActiveSelf(); }

    Ref<StageWaveMessage> message;
};

TEST_F(WaveMessageTest, TheBannerShowsOneViewWithItsTextWhileItPlays) {
    // Nothing in the YAML makes these inactive: the message hides itself and its views as it is
    // set up.
    EXPECT_FALSE(message->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(Shown("Wave"));
    const auto banner = Find<Transform>("Banner");
    // Set to full size by hand, so that the zero found after Show can only come from Show.
    banner->SetLocalScale(Vector3::One);

    // The task is kept rather than awaited at once, so that the banner can be checked while it is
    // still playing.
    auto shown = message->Show(WaveMessageType::NormalWaveStarted, std::string("Wave 2"));
    EXPECT_EQ(banner->GetLocalScale(), Vector3::Zero) << "Even with no delay it starts from nothing.";
    EXPECT_TRUE(message->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(Shown("Wave"));
    EXPECT_FALSE(Shown("Finish"));
    EXPECT_EQ(Find<Label>("Text")->GetText(), "Wave 2");
    Await(std::move(shown));
    EXPECT_EQ(banner->GetLocalScale(), Vector3::One);
    // At the end only the view is hidden again; the message's own object stays active.
    EXPECT_FALSE(Shown("Wave"));
    EXPECT_TRUE(message->GetSceneObject()->IsActiveSelf());
}

TEST_F(WaveMessageTest, ATypeWithoutAViewFailsAfterTheDelayWithEveryViewHidden) {
    // Show itself returns normally. The missing view is reported through the task, and only once
    // the half second of delay is over.
    auto shown = message->Show(WaveMessageType::BossFightStarted, std::nullopt, 0.5f);
    StepSeconds(0.25f);
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_THROW(Await(std::move(shown)), InvalidOperationException);
    EXPECT_TRUE(message->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(Shown("Wave"));
    EXPECT_FALSE(Shown("Finish"));
}

}  // namespace
}  // namespace Tarnwick
