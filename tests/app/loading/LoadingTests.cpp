/*
 * Steps the parts of the loading screen one at a time, without running a whole start. The fixtures
 * spawn small scenes and step the time by hand, so the overlay's bar, the intro and the ground's
 * layout are read at known moments. Tasks that a test completes itself decide when progress may
 * move on. The last group needs no scene: it feeds plain values to the connection filter, the
 * rekeying of tables and the parsing of languages and variants. Preferences, the display size and
 * LC_ALL can outlive a test, so the code that touches them clears or restores them.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>

#include "app/loading/IntroPlayer.h"
#include "app/loading/LoadingOverlay.h"
#include "app/loading/LoadingState.h"
#include "app/loading/LoadingView.h"
#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/Waits.h"
#include "support/app_services/AppServices.h"
#include "support/scene/SceneFixture.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

// Throws only after a frame has passed, so the failure surfaces while the task is being awaited,
// not at the call.
Task<> Fails() {
    co_await NextFrame();
    throw Exception("no");
}

class LoadingOverlayTest : public SceneFixture {
protected:
    LoadingOverlayTest() {
        // The types are registered before the spawn because its text names them. The dot in
        // progressBar points at the overlay's own object, so the Image beside the component is the
        // bar that it fills.
        RegisterTypes<LoadingOverlayComponent, GameVersionComponent>();
        const auto object =
            Spawn("TestOverlay:\n  RectTransform: {}\n  Image: {}\n  LoadingOverlayComponent: {progressBar: .}\n");
        bar = object->GetComponent<Image>();
        overlay = object->GetComponent<LoadingOverlayComponent>();
        Await(overlay->Initialize());
    }

    AppServices services;
    Ref<Image> bar;
    Ref<LoadingOverlayComponent> overlay;
};

// The overload for a list counts a preload that failed and logs the error instead of throwing it.
// The total is 2 + 3 = 5; two single tasks, one good preload and one failed one make 4, so the bar
// rests at 4 / 5 = 0.8.
TEST_F(LoadingOverlayTest, APreloadCountsWhenItEndsWellOrNot) {
    EXPECT_EQ(CommonLocator::Get<ILoadingOverlayComponent>(), Ref<ILoadingOverlayComponent>(overlay));
    overlay->AddToTotalTasks(2);
    overlay->AddToTotalTasks(3);
    // The test holds the third preload open until SetResult, which lets it look at the bar short
    // of its end.
    TaskCompletionSource<> slow;
    const std::vector<Task<>> preloads{CompletedTask(), Fails(), slow.GetTask()};
    const auto done = overlay->IsProgressBarDone();
    Await(overlay->TrackOnCompleted(CompletedTask(), "first"));
    Await(overlay->TrackOnCompleted(CompletedTask(), "second"));
    overlay->TrackOnCompleted(preloads, {"a", "b", "c"});
    StepSeconds(2);
    EXPECT_EQ(overlay->TasksDone(), 4);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("A preload failed")));
    EXPECT_FALSE(done.IsCompleted()) << "The bar waits for the slow preload";
    EXPECT_NEAR(bar->GetFillAmount(), 0.8f, 0.01f);

    slow.SetResult();
    Step();
    EXPECT_FLOAT_EQ(overlay->TargetPercentage(), 1);
    // The target is 1 once the fifth task has ended, but the fill may still be on its way there,
    // so the bar is awaited before the cover is hidden.
    Await(done);
    overlay->Hide();
    EXPECT_EQ(overlay->TotalTasks(), 0);
    EXPECT_FLOAT_EQ(overlay->TargetPercentage(), 1) << "The target survives hiding";
}

// The connection's line stands under the screens' top bar, which the cover hides: while the cover is up, the line
// stands among the cover's own lines, and it goes back when the cover goes.
TEST_F(SceneFixture, TheCoverTakesTheConnectionLineWhileItIsUp) {
    AppServices services;
    RegisterTypes<LoadingOverlayComponent, GameVersionComponent>();
    const auto root = Spawn(R"(Covered:
  RectTransform: {}
  /Line: {anchor: TopLeft, size: [420, 56], at: [234, -190]}
  /Cover:
    LoadingOverlayComponent: {connectionLine: Line, connectionPlace: Cover/Place}
    /Place: {anchor: Bottom, size: [400, 50], at: [0, 200]}
)");
    const auto line = RectTransform::Of(*root->GetTransform()->Find("Line"));
    const auto cover = root->GetTransform()->Find("Cover")->GetComponent<LoadingOverlayComponent>();
    ASSERT_TRUE(line && cover);
    const auto standsAt = [&](Vector2 anchor, Vector2 position, Vector2 size) {
        EXPECT_EQ(line->GetAnchorMin(), anchor);
        EXPECT_EQ(line->GetAnchorMax(), anchor);
        EXPECT_EQ(line->GetAnchoredPosition(), position);
        EXPECT_EQ(line->GetSizeDelta(), size);
    };

    // Initialize alone already moves the line, before any Show. Bottom is the anchor (0.5, 0), and
    // the offset and size are those of Place.
    Await(cover->Initialize());
    standsAt({0.5f, 0}, {0, 200}, {400, 50});
    Await(cover->Show(false));
    standsAt({0.5f, 0}, {0, 200}, {400, 50});
    cover->Hide();
    // Hide has to give back the anchors and the size along with the position: TopLeft is (0, 1),
    // and the same offset from another anchor would put the line elsewhere.
    standsAt({0, 1}, {234, -190}, {420, 56});
    Await(cover->Show(false));
    standsAt({0.5f, 0}, {0, 200}, {400, 50});
}

TEST_F(LoadingOverlayTest, APreFilledStepEndsFromWhereTheBarHasGot) {
    overlay->AddToTotalTasks(2);
    TaskCompletionSource<> data;
    const auto tracked = overlay->TrackTimed(data.GetTask(), "data", 4);
    StepSeconds(1);
    const float reached = bar->GetFillAmount();
    EXPECT_GT(reached, 0.05f);
    EXPECT_LT(reached, 0.2f);
    EXPECT_FLOAT_EQ(overlay->TargetPercentage(), 0.5f);
    data.SetResult();
    Await(tracked);
    StepSeconds(1.1f);
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 0.001f);
}

// Unlike the overload for a list, tracking a single task passes its exception on to whoever awaits
// it and leaves the count at 0.
TEST_F(LoadingOverlayTest, AFailedStepIsNotCounted) {
    overlay->AddToTotalTasks(1);
    EXPECT_THROW(Await(overlay->TrackOnCompleted(Fails(), "broken")), Exception);
    EXPECT_EQ(overlay->TasksDone(), 0);
}

class Intro : public SceneFixture {
protected:
    Intro() {
        RegisterTypes<IntroPlayer>();
        // TryPlay(false) declines once an intro is marked as played, so each test begins with
        // nothing stored.
        Preferences::DeleteAll();
        AddTemplates(
            "TestIntroClip: {Transform: {}}\n"
            "TestIntro: {Transform: {}, IntroPlayer: {introFilename: TestIntroClip, clipSeconds: 2}}\n"
            "TestIntroWithoutClip: {Transform: {}, IntroPlayer: {introFilename: NoSuchClip}}\n");
    }

    static Ref<IntroPlayer> Player(std::string_view key) {
        return Assets::Instantiate(key)->GetComponent<IntroPlayer>();
    }
};

TEST_F(Intro, APlayThatEndsLeavesThePlayerIdleAndIsNotShownAgain) {
    const auto player = Player("TestIntro");
    auto play = player->TryPlay(false);
    EXPECT_TRUE(player->IsActive);
    EXPECT_TRUE(IntroPlayer::WasAlreadyPlayed()) << "Marked before it plays, so that an interrupted intro is done";
    StepSeconds(2.1f);
    ASSERT_TRUE(play.IsCompleted());
    EXPECT_TRUE(play.Result());
    EXPECT_FALSE(player->IsActive) << "Nobody may wait for an intro that has ended";

    // A newly made player is refused too, since the mark belongs to no single player object.
    const auto again = Player("TestIntro")->TryPlay(false);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_FALSE(again.Result());
}

// A clip that cannot be loaded ends the play at once with false and leaves the mark unset, so the
// failed attempt does not count as a showing.
TEST_F(Intro, AMissingClipIsLoggedAndNotPlayed) {
    const auto player = Player("TestIntroWithoutClip");
    const auto play = player->TryPlay(false);
    ASSERT_TRUE(play.IsCompleted());
    EXPECT_FALSE(play.Result());
    EXPECT_FALSE(player->IsActive);
    EXPECT_FALSE(IntroPlayer::WasAlreadyPlayed());
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Cannot load file with intro NoSuchClip")));
}

// In a window of any shape the night's ground reaches both bottom corners, so that no corner of the hill's round
// shows beside it.
class LoadingLook : public InterfaceTest {
protected:
    LoadingLook() { RegisterTypes<LoadingView, AbVariantComponent>(); }

    AppServices services;
};

TEST_F(LoadingLook, TheGroundReachesBothBottomCornersInEveryWindowShape) {
    const Vector2Int windows[] = {{540, 960}, {1280, 720}, {540, 1170}};
    // One view is kept through all the shapes, so the ground has to follow a resize and not only
    // fit when it is made.
    const auto view = Show("LoadingView");
    for (const Vector2Int window : windows) {
        Display::SetSize(window);
        Canvas::FitAllToDisplay();
        // The canvases are refitted and a frame is stepped before the rectangle is read, so that
        // it is measured for the new window.
        Step();
        const Rect ground = RectTransform::Of(*view->GetTransform()->Find("Ground"))->GetScreenRect();
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        EXPECT_LE(ground.x, 0.0f) << shape;
        EXPECT_LE(ground.y, 0.0f) << shape;
        EXPECT_GE(ground.x + ground.width, static_cast<float>(window.x)) << shape;
    }
    // The display size is shared beyond this test, so the default is put back for the next one.
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// Connecting counts as trouble only past the third attempt and with a request waiting: (3, 2) and
// (4, 0) are skipped, (4, 1) shows the dialog. A failed connecting, maintenance and a slow
// connection show it without a waiting request being set here.
TEST(LoadingFlow, ConnectionTroubleIsShownOnlyWhenItHoldsUpThePlayer) {
    using Check = CommunicationStateInternetCheckAction;
    using Action = CommunicationStateAction;
    auto connecting = [](int attempt, int waiting) {
        auto state = CommunicationState::Connecting(attempt);
        state.WaitingRequests = waiting;
        return state;
    };
    auto lost = CommunicationState::Closed(ClosedReason::LostConnection);
    const std::vector<std::pair<CommunicationState, CommunicationStateFilter>> cases{
        {connecting(3, 2), {Check::Nothing, Action::Skip}},
        {connecting(4, 0), {Check::Nothing, Action::Skip}},
        {connecting(4, 1), {Check::CheckInternetConnection, Action::ShowDialog}},
        {lost, {Check::Nothing, Action::Skip}},
        {CommunicationState::Closed(ClosedReason::ConnectingFailed),
         {Check::CheckInternetConnection, Action::ShowDialog}},
        {CommunicationState::Maintenance({}), {Check::Nothing, Action::ShowDialog}},
        {CommunicationState::Closed(ClosedReason::Ended), {Check::Nothing, Action::Skip}},
        {CommunicationState::ConnectedIssueStart(ConnectionIssue::Slow, {}),
         {Check::CheckInternetConnection, Action::ShowDialog}},
        {CommunicationState::Connected({}), {Check::Nothing, Action::HideCurrentDialog}},
    };
    for (size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(LoadingState::FilterConnectionState(cases[index].first), cases[index].second) << index;
    // The list above holds its own copy of this state, so the change reaches only the check below:
    // one waiting request turns Skip into ShowDialog.
    lost.WaitingRequests = 1;
    EXPECT_EQ(LoadingState::FilterConnectionState(lost),
              (CommunicationStateFilter{Check::CheckInternetConnection, Action::ShowDialog}));
}

// Enemy_b loses its suffix and becomes Enemy, while tables without the suffix keep their keys. The
// assets map leads from the base asset's name to the variant's, here from Enemys to Enemys_b.
TEST(LoadingFlow, TheVariantsTablesTakeThePlaceOfTheirBaseTables) {
    OrderedMap<std::string, std::string> assets;
    const auto baked = SerializableHashesTable::FromList({{"Stage", "1"}, {"Enemy_b", "2"}, {"Drop", "3"}});
    const auto rekeyed = LoadingState::RekeyForVariant(*baked, "_b", assets);
    EXPECT_EQ(rekeyed->Hashes(), (OrderedMap<std::string, std::string>{{"Stage", "1"}, {"Drop", "3"}, {"Enemy", "2"}}));
    EXPECT_EQ(assets, (OrderedMap<std::string, std::string>{{"Enemys", "Enemys_b"}}));
    EXPECT_EQ(baked->Hashes().size(), 3u) << "The baked table itself is left as it was";

    // Without its suffix Enemy_b would need the key Enemy, which this table already holds, and the
    // call throws.
    const auto both = SerializableHashesTable::FromList({{"Enemy", "1"}, {"Enemy_b", "2"}});
    EXPECT_ANY_THROW(LoadingState::RekeyForVariant(*both, "_b", assets));
}

TEST(LoadingFlow, TheFirstLanguageAndTheDataVariantComeFromTheirTexts) {
    // For Chinese the rest of the tag decides: zh-Hant gives 6 and zh_CN gives 8, while a bare zh
    // gets 1, as en_GB and the empty text do.
    for (const auto& [system, id] : std::vector<std::pair<std::string, int64_t>>{
             {"de_DE", 2}, {"ar", 3}, {"zh-Hant", 6}, {"zh_CN", 8}, {"zh", 1}, {"en_GB", 1}, {"it", 13}, {"", 1}})
        EXPECT_EQ(LanguageInitializer::GetLanguageId(system), id) << system;
    // The device's own setting, as the game reads it at the start.
    const std::optional<std::string> saved =
        std::getenv("LC_ALL") ? std::optional<std::string>(std::getenv("LC_ALL")) : std::nullopt;
    for (const auto& [locale, id] : std::vector<std::pair<std::string, int64_t>>{
             {"zh_TW.UTF-8", 6}, {"zh_CN.UTF-8", 8}, {"zh_HK", 6}, {"de_AT.UTF-8", 2}, {"en_US.UTF-8", 1}}) {
        // The old value was copied into a string above because setenv may invalidate the pointer
        // that getenv returned.
        setenv("LC_ALL", locale.c_str(), 1);
        EXPECT_EQ(LanguageInitializer().LanguageId, id) << locale;
    }
    // A variable that was absent is removed again, since one set to an empty text would not be the
    // same environment.
    saved ? setenv("LC_ALL", saved->c_str(), 1) : unsetenv("LC_ALL");
    EXPECT_EQ(DataVariantHelper::GetNonUnderlinedVariant("_b"), "b");
    EXPECT_EQ(DataVariantHelper::GetNonUnderlinedVariant("b"), "b");
    // A lone underscore gives an empty name, whereas blank text gives no name at all; callers can
    // tell the two apart.
    EXPECT_EQ(DataVariantHelper::GetNonUnderlinedVariant("_"), "");
    EXPECT_EQ(DataVariantHelper::GetNonUnderlinedVariant("  "), std::nullopt);

    AbVariantComponent chooser;
    chooser.SetSelectedVariant("_b");
    EXPECT_EQ(chooser.GetSelectedVariant(), "b");
}

}  // namespace
}  // namespace Tarnwick
