/*
 * Drives the game's dialogs through the dialog manager and a simulated screen, and checks which
 * actions run, which texts show and what a view leaves behind. A screen test fills a data object,
 * hands it to IDialogManager, steps time until the view has settled, then taps or reads the
 * screen. Several tests show a dialog, hide it and show it again, since a view can come back with
 * labels, handlers or buttons of its earlier use. One plain test calls VariantsByLabel directly,
 * with no screen.
 */
#include "framework/core/CommonLocator.h"
#include "game/dialogs/GameDialogs.h"
#include "platform/scene/SceneObject.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

class Dialogs : public UiTest {
protected:
    Dialogs() { RegisterGameDialogs(); }

    // The half second of stepped frames lets the view finish appearing before a test reads texts
    // or taps. Tests that call Hide step time again for the same reason.
    void ShowAndSettle(Ref<ADialogData> data) {
        CommonLocator::Get<IDialogManager>()->Show(std::move(data));
        StepSeconds(0.5f);
    }

    // Members are built before the constructor body, so the services exist when
    // RegisterGameDialogs runs.
    AppServices services;
};

TEST_F(Dialogs, AChoiceRunsOnlyTheConfirmActionItWasLastShownWith) {
    std::string confirmed;
    const auto ask = [&](std::string answer, std::optional<std::string> cancelLabel) {
        const auto data = Make<ChoiceDialogData>();
        data->HeaderText = "Resume the unfinished battle?";
        data->ConfirmLabelText = "Resume";
        data->CancelLabelText = std::move(cancelLabel);
        // The answer is captured by value because the parameter ends with the call to ask, while
        // the action runs later. The target string lives as long as the test and can be captured
        // by reference.
        data->OnConfirmAction = [&confirmed, answer] { confirmed = answer; };
        return data;
    };
    ShowAndSettle(ask("first", "Abandon"));
    EXPECT_TRUE(IsShowing("Abandon"));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("choice_dialog");
    CommonLocator::Get<IDialogManager>()->Hide();
    StepSeconds(0.5f);

    ShowAndSettle(ask("second", std::nullopt));
    EXPECT_TRUE(IsShowing("No")) << "Without a cancel text the view's own label stays";
    Tap("Resume");
    EXPECT_EQ(confirmed, "second");
}

// A dialog's choice closes it within the tap that takes it: of "Resume" and "Abandon" tapped together with two
// fingers, in one frame or the next, only the first acts.
TEST_F(Dialogs, OfTwoChoicesTappedTogetherOnlyTheFirstActs) {
    for (const bool confirmFirst : {true, false}) {
        for (const int framesLater : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << (confirmFirst ? "Resume" : "Abandon") << " first, the other "
                                            << framesLater << " frames later");
            std::vector<std::string> answers;
            const auto data = Make<ChoiceDialogData>();
            data->HeaderText = "Resume the unfinished battle?";
            data->ConfirmLabelText = "Resume";
            data->CancelLabelText = "Abandon";
            data->OnConfirmAction = [&answers] {
                // Here only the confirm action hides the dialog; the cancel action just records.
                // Both orders still expect the dialog to be gone, so closing must not depend on
                // what the action does.
                CommonLocator::Get<IDialogManager>()->Hide();
                answers.emplace_back("resume");
            };
            data->OnCancelAction = [&answers] { answers.emplace_back("abandon"); };
            ShowAndSettle(data);
            const std::string_view resume = "Resume", abandon = "Abandon";
            TapTogether(confirmFirst ? resume : abandon, confirmFirst ? abandon : resume, framesLater);
            StepSeconds(0.5f);
            EXPECT_EQ(answers, std::vector<std::string>{confirmFirst ? "resume" : "abandon"});
            EXPECT_FALSE(IsShowing("Abandon"));
        }
    }
}

TEST_F(Dialogs, TheTestDialogRunsOnlyItsLatestAction) {
    int runs = 0;
    // The first round is shown and hidden without a tap, the second stays open for it. Both
    // actions raise the same counter, so a handler kept from the first round would make it 2.
    for (int i = 0; i < 2; ++i) {
        const auto data = Make<TestDialogData>();
        data->HeaderText = "Try this";
        data->OnConfirmAction = [&runs] { ++runs; };
        ShowAndSettle(data);
        if (i == 0) {
            CommonLocator::Get<IDialogManager>()->Hide();
            StepSeconds(0.5f);
        }
    }
    Tap("OkButton");
    EXPECT_EQ(runs, 1);
}

TEST_F(Dialogs, AnErrorWithoutAConfirmActionOffersNoButton) {
    const auto data = Make<BaseErrorDialogData>();
    data->HeaderText = "Update needed";
    data->Message = "This version of the game is too old.";
    ShowAndSettle(data);
    EXPECT_TRUE(IsShowing("This version of the game is too old."));
    EXPECT_FALSE(IsShowing("Quit"));
}

TEST(AbVersionContent, TablesNameTheirVariantsAndARemoteVariantTakesTheSameLabelsPlace) {
    // A table without a suffix, or with nothing after the underscore, has the empty variant.
    // "Hashes_B" alone would give "B", but the remote variant of that name takes over the entry,
    // in its old place, with its full name as the value.
    const auto variants = AbVersionContentDialog::VariantsByLabel({"Hashes", "Hashes_B", "Hashes_"}, {"C", "Hashes_B"});
    const std::vector<std::pair<const std::string, std::string>> expected{
        {"Hashes", ""}, {"Hashes_B", "Hashes_B"}, {"Hashes_", ""}, {"C", "C"}};
    EXPECT_EQ(std::vector(variants.begin(), variants.end()), expected);
    EXPECT_EQ(AbVersionContentDialog::VariantsByLabel({"Hashes_B"}, {}).at("Hashes_B"), "B");
}

TEST_F(Dialogs, ThePickerOffersTheShippedDataAndPassesNoVariantForIt) {
    // Optional, so that the empty variant passed for the shipped data can be told from no call at
    // all.
    std::optional<std::string> chosen;
    const auto data = Make<AbVersionContentData>();
    data->HeaderText = "Which game data?";
    data->OnVariantSelected = [&chosen](std::string variant) { chosen = std::move(variant); };
    ShowAndSettle(data);
    const auto dialog = SceneNode::FindAnywhere<AbVersionContentDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->Buttons().size(), 1u) << "The game ships one hashes table and no remote variant is known";
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("ab_version_dialog");
    Tap("Hashes");
    EXPECT_EQ(chosen, "");

    // Taken while the dialog is open, because its button list is empty after hiding. The reference
    // turns false once the object is gone, though the test still holds it.
    const Ref<SceneObject> button = dialog->Buttons().front()->GetSceneObject();
    CommonLocator::Get<IDialogManager>()->Hide();
    StepSeconds(1);
    EXPECT_TRUE(dialog->Buttons().empty());
    EXPECT_FALSE(button) << "The button was released with the dialog";
    ShowAndSettle(data);
    EXPECT_EQ(dialog->Buttons().size(), 1u) << "A view taken again from the pool starts without the old buttons";
}

}  // namespace
}  // namespace Tarnwick
