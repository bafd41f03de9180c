/*
 * Runs the manual consent flow on emptied preferences: the dialog holds the flow open until it is
 * answered, a stored acceptance ends a later flow at once, and a reset makes the next one wait
 * again.
 */
#include "app/loading/ConsentManager.h"
#include "game/dialogs/GameDialogs.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

class Consent : public UiTest {
protected:
    Consent() {
        RegisterGameDialogs();
        // The answer is kept in the preferences, so one left by an earlier test could keep the
        // dialog from opening.
        Preferences::DeleteAll();
    }

    static bool Asking() { return static_cast<bool>(SceneNode::FindAnywhere<ConsentDialog>()); }

    AppServices services;
};

TEST_F(Consent, TheDialogAsksUntilThePlayerAcceptsAndThenNoMore) {
    auto flow = ConsentManager::RunManualConsentFlow();
    StepSeconds(0.5f);
    ASSERT_TRUE(Asking());
    EXPECT_FALSE(flow.IsCompleted());
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("consent_dialog");

    TapAndSettle("Cancel");
    StepSeconds(0.5f);
    ASSERT_TRUE(flow.IsCompleted());
    EXPECT_EQ(Preferences::GetInt(ConsentManager::ConsentKey), 1);
    EXPECT_TRUE(Platform::Services().Ads->HasUserConsent());

    // No step comes between the call and the check: the flow has to be complete when it returns.
    const auto again = ConsentManager::RunManualConsentFlow();
    EXPECT_TRUE(again.IsCompleted()) << "An accepted consent is not asked again";

    ConsentManager::ResetConsent();
    auto afterReset = ConsentManager::RunManualConsentFlow();
    StepSeconds(0.5f);
    EXPECT_FALSE(afterReset.IsCompleted());
}

}  // namespace
}  // namespace Tarnwick
