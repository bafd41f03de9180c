/*
 * Drives the connection error interface by collecting communication states from a local hub and
 * looking at what then shows on the screen. The fixture stands its own reloader, internet check
 * and dialog data in for the real ones, so a test can count restarts, cut the line and press retry
 * by hand. A state goes from the hub to the manager, whose filter first asks whether there is
 * internet and then lets the dialog come; the small connection line follows the same states. Some
 * tests skip the screen and compare only the words that a state turns into. Timing matters
 * throughout, since dialogs wait, lines fade and the clock moves by the steps a test takes.
 */
#include <gmock/gmock.h>

#include <set>

#include "communication/client/Managers.h"
#include "support/app_services/AppServices.h"
#include "support/services/ServiceTest.h"
#include "support/ui/UiTest.h"
#include "ui/connection/ConnectionDialogs.h"
#include "ui/connection/ConnectionErrorManager.h"
#include "ui/connection/ConnectionNotification.h"
#include "ui/connection/InternetReachability.h"
#include "ui/connection/Module.h"

namespace Tarnwick {
namespace {

using State = CommunicationState;

struct Reloader final : IGameReloader {
    Task<> Reload() override {
        ++Reloads;
        co_return;
    }

    int Reloads = 0;
};

// Answers with the value IsOnline has when the check is made, so a test can change it between two
// retries. Starting and stopping do nothing, which leaves the explicit checks as the only ones.
struct Network final : IInternetReachabilityChecker {
    Task<bool> CheckInternetConnection() override { co_return IsOnline; }
    void StartCheckingInternetConnection(int32_t) override {}
    void StopCheckingInternetConnection() override {}

    bool IsOnline = true;
};

// Hands out one shared Data object instead of a new one per dialog. That is how a test reaches
// RetryCheckInternetAction, which is set on the data and not by the test.
struct Reachability final : AInternetReachabilityManager {
    void OnCreated() override { internetReachabilityChecker = Line; }
    Ref<AInternetConnectionErrorDialogData> NewDialogData() const override { return Data; }

    const Ref<Network> Line = Make<Network>();
    const Ref<AInternetConnectionErrorDialogData> Data = Make<AInternetConnectionErrorDialogData>();
};

struct NoInternetDialog final : ADialog<AInternetConnectionErrorDialogData> {
    Task<> OnShow(Ref<AInternetConnectionErrorDialogData>) override { co_return; }
};

class ConnectionErrors : public UiTest {
protected:
    // The order counts: types and templates must be known before the prefab is instantiated, and
    // the dialog's asset key must be set before a check can open it. The member initializers have
    // already run here, so reachability exists.
    ConnectionErrors() {
        RegisterConnectionErrors();
        RegisterTypes<NoInternetDialog>();
        AddTemplates("NoInternet: {NoInternetDialog: {}}");
        CommonLocator::Register<IGameReloader>(reloader);
        reachability->Data->DialogAssetKey = "NoInternet";
        reachability->Initialize();

        manager = Assets::Instantiate("ConnectionErrors")->GetComponent<ConnectionErrorManager>();
        manager->Initialize();
        // Without this filter the test would depend on the manager's own choice of action. With
        // it, an announced state asks for the internet check first and for the dialog after it.
        manager->StateMonitoringFilter.Add([] {
            return CommunicationStateFilter{CommunicationStateInternetCheckAction::CheckInternetConnection,
                                            CommunicationStateAction::ShowDialog};
        });
    }

    // Gathers the tasks of the hub's listeners into one that ends when they all have. A caller may
    // hold it unawaited to look at the screen while a listener is still waiting.
    Task<> Announce(const State& state) { return WhenAll(connection.hub->CommunicationStateChange.Collect(state)); }
    // Waits for the listeners and then gives the dialog half a second to come up. Tests that add
    // up times have to count that half second too.
    void AnnounceAndShow(const State& state) {
        Await(Announce(state));
        StepSeconds(0.5f);
    }

    AppServices services;
    LocalConnection connection;
    const Ref<Reloader> reloader = Make<Reloader>();
    Ref<ConnectionErrorManager> manager;
    const Ref<Reachability> reachability = NewComponent<Reachability>();
};

TEST_F(ConnectionErrors, EachTroubleHasItsWordsAndOnlyTheLastingOnesOfferAButton) {
    struct Case {
        State state;
        std::string message;
        bool hasButton;
    };
    // The number in Connecting decides the tone: 0 is a first attempt, with mild words and no
    // button, while 1 already counts as trouble and offers one. A maintenance message of blanks
    // only, as " \t", is treated as no message and gets the general sentence.
    const std::vector<Case> cases = {
        {State::Connecting(0), "Trying to connect to server.", false},
        {State::Connecting(1), "Server/network is not available, try again later.", true},
        {State::ConnectedIssueStart(ConnectionIssue::Slow, {}), "Network connection is slow...", false},
        {State::ConnectedIssueStart(ConnectionIssue::SuperSlow, {}),
         "Server response is taking way too long. You can try restart...", true},
        {State::Closed(ClosedReason::ConnectingFailed), "Failed to login, try again later...", true},
        {State::Closed(ClosedReason::LostConnection), "Lost connection to server, reconnecting...", true},
        {State::Maintenance({.Message = " \t"}), "Server is currently undergoing maintenance. Please check back later.",
         true},
        {State::Maintenance({.Message = "Back at midnight."}),
         "Server is currently undergoing maintenance:\nBack at midnight.", true},
    };
    for (const auto& [state, message, hasButton] : cases) {
        // The game's English texts and the built-in words must agree, or a missing text would go unseen.
        for (const bool localized : {false, true}) {
            const auto converted = CommunicationHelperExtensions::ConvertStateToMessage(state, localized);
            ASSERT_TRUE(converted) << state.ToString();
            EXPECT_EQ(converted->Message, message) << state.ToString() << (localized ? " localized" : "");
            EXPECT_EQ(converted->IsButtonVisible, hasButton) << state.ToString();
        }
    }

    // These states give no message at all, not an empty one, so the result itself is tested as
    // false.
    for (const auto& calm : {State::Connected({}), State::ConnectedIssueResolved({}), State::Stopping(),
                             State::Closed(ClosedReason::NotConnected), State::Closed(ClosedReason::Ended)})
        EXPECT_FALSE(CommunicationHelperExtensions::ConvertStateToMessage(calm, true)) << calm.ToString();
}

TEST_F(ConnectionErrors, InArabicTheTroubleReadsInArabicAndFits) {
    constexpr int64_t Arabic = 3;
    // Blocks until the language is in place, because the conversion on the next line reads the
    // selected texts at once.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    const auto message = CommunicationHelperExtensions::ConvertStateToMessage(State::Connecting(1), true);
    ASSERT_TRUE(message);
    // Checks only that the text is not the English one, so a translation that falls back to
    // English fails here while its wording stays free to change.
    EXPECT_NE(message->Message, "Server/network is not available, try again later.");

    AnnounceAndShow(State::Connecting(1));
    EXPECT_TRUE(Showing<ConnectionErrorDialog>());
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("connection_error_arabic");
}

TEST_F(ConnectionErrors, ALostConnectionIsShownAfterAGraceAndGoesWhenItIsBack) {
    // The task is not awaited, so the steps below alone set the time. At 3.9 seconds the dialog is
    // still held back, and by 4.5 seconds it must be there.
    Announce(State::Closed(ClosedReason::LostConnection));
    StepSeconds(3.9f);
    EXPECT_FALSE(Showing<ConnectionErrorDialog>());
    StepSeconds(0.6f);
    EXPECT_TRUE(IsShowing("Lost connection to server, reconnecting..."));

    // Another trouble while the dialog is open must reuse it; a second dialog on top would make
    // the count 2.
    AnnounceAndShow(State::Connecting(4));
    EXPECT_EQ(root->FindAllInChildren<ConnectionErrorDialog>().size(), 1u);
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("connection_error");

    AnnounceAndShow(State::Connected({}));
    EXPECT_FALSE(Showing<ConnectionErrorDialog>());
    EXPECT_TRUE(IsShowing("Connected"));
    StepSeconds(1.5f);
    EXPECT_FALSE(IsShowing("Connected"));
}

TEST_F(ConnectionErrors, TheConnectingLinePulsesWithDotsUntilConnectedShowsItWhole) {
    AnnounceAndShow(State::Connecting(1));
    // Includes inactive objects, so a hidden line is still found and the next check can tell
    // hidden from missing.
    const auto line = manager->GetSceneObject()->FindInChildren<ConnectionNotification>(Inactive::Include);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(line->ConnectionText->GetText(), "Connecting");
    Screenshot("connection_connecting");
    // Each turn of the alpha adds a dot, to four, and then starts again.
    std::set<std::string> seen;
    // Counts half-second steps, so the loop covers six seconds, which has to be enough for all
    // five texts to turn up.
    for (int second = 0; second < 12; ++second) {
        StepSeconds(0.5f);
        seen.insert(line->ConnectionText->GetText());
        EXPECT_GE(line->ConnectionText->GetAlpha(), 0.f);
        EXPECT_LE(line->ConnectionText->GetAlpha(), 1.f);
    }
    EXPECT_EQ(seen,
              (std::set<std::string>{"Connecting", "Connecting.", "Connecting..", "Connecting...", "Connecting...."}));

    AnnounceAndShow(State::Connected({}));
    EXPECT_EQ(line->ConnectionText->GetText(), "Connected");
    EXPECT_FLOAT_EQ(line->ConnectionText->GetAlpha(), 1.f) << "The pulse stopped where it was";
    // Now 1.3 seconds after the announcement, the line is partly faded but not gone, which is the
    // moment a new attempt has to interrupt.
    StepSeconds(0.8f);
    ASSERT_LT(line->ConnectionText->GetAlpha(), 1.f) << "Fading";
    AnnounceAndShow(State::Connecting(2));
    EXPECT_EQ(line->ConnectionText->GetText(), "Connecting") << "A new attempt stops the fade-out and pulses again";
    AnnounceAndShow(State::Connected({}));
    StepSeconds(2.f);
    EXPECT_FALSE(line->GetSceneObject()->IsActiveInHierarchy());
    // Called on the hidden line and read without a step between, so the alpha must be put back to
    // 1 by the call itself.
    line->ShowConnecting(true);
    EXPECT_FLOAT_EQ(line->ConnectionText->GetAlpha(), 1.f) << "The fade-out stopped where it was";
}

TEST_F(ConnectionErrors, TheButtonRestartsOrInMaintenanceQuits) {
    AnnounceAndShow(State::Closed(ClosedReason::ConnectingFailed));
    Tap("Restart");
    EXPECT_EQ(reloader->Reloads, 1);

    AnnounceAndShow(State::Maintenance({.Message = "Back at midnight."}));
    Screenshot("connection_maintenance");
    Tap("Quit");
    EXPECT_TRUE(FrameLoop::IsQuitRequested());
}

TEST_F(ConnectionErrors, AServerThatCannotStartShowsItsReasonWithARestart) {
    const std::string reason = "The saved table 'UserTable.json' cannot be read.";
    AnnounceAndShow(State::ConnectingFailed(reason));
    EXPECT_TRUE(IsShowing("The game could not start:\n" + reason));
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("connection_failed_to_start");
    Tap("Restart");
    EXPECT_EQ(reloader->Reloads, 1);

    const std::string busy = "Another copy of the game is already using the data folder.";
    // A reason given with the attempt replaces the general words that Connecting(1) has without
    // one.
    AnnounceAndShow(State::Connecting(4, busy));
    EXPECT_TRUE(IsShowing("The game could not start:\n" + busy)) << "While the hub tries again";
}

TEST_F(ConnectionErrors, WithoutInternetItsDialogStaysUntilARetrySucceeds) {
    reachability->Line->IsOnline = false;
    // The handling does not end while the internet is away, so its task is kept for later;
    // awaiting it here would wait for a retry that only this test can make.
    const Task<> handled = Announce(State::Closed(ClosedReason::ConnectingFailed));
    Step(2);
    reachability->Data->RetryCheckInternetAction();
    Step(2);
    EXPECT_TRUE(Showing<NoInternetDialog>());

    reachability->Line->IsOnline = true;
    // This retry finds the line up, which lets the handling finish: its dialog goes, and the
    // trouble first announced is shown at last.
    reachability->Data->RetryCheckInternetAction();
    Await(handled);
    EXPECT_FALSE(Showing<NoInternetDialog>());
    EXPECT_TRUE(Showing<ConnectionErrorDialog>());
}

TEST_F(ConnectionErrors, TheInProcessServerNeverAsksForTheInternet) {
    const auto hubManager = NewComponent<CommunicationHubManager>();
    hubManager->ProfileFactory = Make<ServerProfileFactory>();
    CommonLocator::Register<ICommunicationHubManager>(hubManager);
    // The line is down on purpose: had the check been made, the no-internet dialog would show in
    // place of the slow connection's words.
    reachability->Line->IsOnline = false;

    AnnounceAndShow(State::ConnectedIssueStart(ConnectionIssue::Slow, {}));
    EXPECT_FALSE(Showing<NoInternetDialog>());
    EXPECT_TRUE(IsShowing("Network connection is slow..."));
    Screenshot("connection_slow");
}

}  // namespace
}  // namespace Tarnwick
