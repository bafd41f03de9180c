/*
 * Tests that the account dialogs show their texts without overflow and pass a tap on to the right
 * action. Each test fills a dialog's data, presents it through the dialog manager, then checks the
 * visible texts, takes a screenshot and taps the buttons. The dialogs have to be registered first,
 * which the fixture does.
 */
#include <gmock/gmock.h>

#include "game/dialogs/AccountDialogs.h"
#include "services/texts/LocalizationExtensions.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

using LocalizationExtensions::ToLocalized;

class AccountDialogs : public UiTest {
protected:
    AccountDialogs() {
        RegisterGameDialogs();
        RegisterAccountDialogs();
        Show("Screen");
        // The lower order keeps the fixture's own screen behind the dialogs.
        canvas->SortingOrder = -1;
    }

    /// Shows the dialog and lets its animation end.
    void Present(Ref<ADialogData> data) {
        Await(CommonLocator::Get<IDialogManager>()->Show<ADialogBase>(std::move(data)));
        StepSeconds(0.5f);
    }

    AppServices services;
};

TEST_F(AccountDialogs, TheSignInQuestionShowsItsTextsAndAnswersWithItsButtons) {
    bool signIn = false;
    bool stayGuest = false;
    const auto data = Make<GoogleDialogData>();
    data->HeaderText = ToLocalized("UI/Message/LogInHeadline");
    data->InfoLabelText = ToLocalized("UI/Message/LogInHeader");
    data->ConfirmLabelText = ToLocalized("UI/Message/LoginGoogleButton");
    data->CancelLabelText = ToLocalized("UI/Message/LoginGuestButton");
    data->OnConfirmAction = [&] { signIn = true; };
    data->OnCancelAction = [&] { stayGuest = true; };
    Present(data);

    EXPECT_TRUE(IsShowing("Keep your army safe"));
    EXPECT_TRUE(IsShowing("Sign in to keep your necromancer on every device."));
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("account_sign_in");
    Tap("Sign in");
    EXPECT_TRUE(signIn);
    // The same dialog still takes this tap after the first answer, so one showing covers both
    // buttons.
    Tap("Stay a guest");
    EXPECT_TRUE(stayGuest);
}

TEST_F(AccountDialogs, TheRestartNoticeAndTheRatingQuestionBringTheirOwnTexts) {
    // The data is left as it was made, so the notice's text comes with the dialog.
    Present(Make<RestartMessageDialog::RestartMessageDialogData>());
    EXPECT_TRUE(IsShowing("Your game has been switched. Start the game again to play it."));
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("account_restart");
    CommonLocator::Get<IDialogManager>()->Hide();
    // The first dialog gets time to leave before the next one is shown and its texts are checked.
    StepSeconds(0.5f);

    bool rated = false;
    const auto rating = Make<ReviewAppDialog::ReviewAppData>();
    rating->HeaderText = ToLocalized("UI/Messages/RateUs");
    // No label is set for the button, yet the tap below finds "Rate", so the dialog brings that
    // text itself.
    rating->OnConfirmAction = [&] { rated = true; };
    Present(rating);
    EXPECT_TRUE(IsShowing("Enjoying the graveyard? Tell the store!"));
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("account_rating");
    Tap("Rate");
    EXPECT_TRUE(rated);
}

}  // namespace
}  // namespace Tarnwick
