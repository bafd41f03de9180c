/*
 * Runs the redirect window against a fake shop and checks where a confirming tap leads. The
 * fixture registers the window and the fake with CommonLocator before a test opens anything, then
 * each test opens the window for one placement. What the window shows is read from the screen, and
 * what it asked of the shop is read from the fake's recorded fields. The fake starts closed, so a
 * test that wants a redirect to go through sets its flag before the tap.
 */
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "screens/redirect_window/RedirectWindow.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

/// The shop's redirections: open or still locked, as told; it keeps what it was asked to do.
class ShopRedirections final : public IUiRedirectionManager {
public:
    bool CanRedirect(const std::string&) override { return open; }
    bool IsVisible(const std::string&) override { return true; }
    // Finishes at once with success and leaves its arguments in the fields, so a placement that is
    // still empty afterwards means that no redirect was requested.
    Task<bool> Redirect(std::string placementId, Ref<IDisplayableSwitcher>, Boxed data) override {
        placement = placementId;
        // TryGet gives a pointer that is tested before it is read, so data of another type doesn't
        // break the fake.
        const auto* text = data.TryGet<std::string>();
        section = text ? *text : "";
        co_return true;
    }
    Ref<IRedirection> GetRedirection(const std::string&) const override { return nullptr; }
    void RegisterRedirection(const Ref<IRedirection>&) override {}
    void UnregisterRedirection(const std::string&) override {}

    bool open = false;
    std::string placement;
    std::string section;
};

/// The shop alone is open.
class ShopOpen final : public IFeatureUnlockManager {
public:
    bool IsFeatureUnlocked(const UnlockableEnum& feature) override { return feature.Unlockable == Unlockable::Shop; }
};

class Redirect : public UiTest {
protected:
    Redirect() {
        RegisterRedirectWindow();
        CommonLocator::Register<IUiRedirectionManager>(Ref<IUiRedirectionManager>(redirections));
    }

    AppServices services;
    // Built before the constructor's body runs, so the locator is handed a finished object; the
    // tests keep this reference to steer and read the same fake.
    Ref<ShopRedirections> redirections = Make<ShopRedirections>();
};

TEST_F(Redirect, WhileTheShopIsLockedAConfirmExplainsAndTheWindowStays) {
    Open("RedirectWindow", Boxed(Make<RedirectParameter>(RedirectionPlacements::SHOP_GEMS)));
    EXPECT_TRUE(IsShowing("You need more gems"));
    EXPECT_FALSE(IsShowing("You need more gold"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("redirect_window");
    TapAndSettle("To the shop");
    EXPECT_EQ(Top(), "RedirectWindow");
    EXPECT_TRUE(redirections->placement.empty());
    StepSeconds(0.5f);
    EXPECT_TRUE(IsShowing("The shop opens at level 4."));
    TapAndSettle("Not now");
    EXPECT_NE(Top(), "RedirectWindow");
}

TEST_F(Redirect, AnOpenShopWithNothingOfTheKindLeftSaysSoRatherThanItsOpeningLevel) {
    // The feature counts as unlocked here while CanRedirect still answers false, which is what
    // separates "nothing left" from "locked".
    CommonLocator::Register<IFeatureUnlockManager>(Ref<IFeatureUnlockManager>(Make<ShopOpen>()));
    Open("RedirectWindow", Boxed(Make<RedirectParameter>(RedirectionPlacements::SHOP_GEMS)));
    TapAndSettle("To the shop");
    EXPECT_EQ(Top(), "RedirectWindow");
    StepSeconds(0.5f);
    EXPECT_TRUE(IsShowing("The shop has no more of these today. Come back tomorrow."));
    EXPECT_FALSE(IsShowing("The shop opens at level 4."));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("redirect_none_left");
}

TEST_F(Redirect, TheGemsOfTheShopPopupLeadToItsCategoryAfterTheWindowHasClosed) {
    redirections->open = true;
    Open("RedirectWindow", Boxed(Make<RedirectParameter>(RedirectionPlacements::SHOP_POPUP_GEMS)));
    TapAndSettle("To the shop");
    EXPECT_NE(Top(), "RedirectWindow");
    EXPECT_EQ(redirections->placement, "SHOP_POPUP_GEMS");
    // The section arrives as the boxed string beside the placement, so both halves of the request
    // are checked.
    EXPECT_EQ(redirections->section, "Gem Offers");
}

TEST_F(Redirect, AnUnsupportedPlacementShowsNoOfferAndIsLogged) {
    Open("RedirectWindow", Boxed(Make<RedirectParameter>(RedirectionPlacements::INBOX)));
    EXPECT_FALSE(IsShowing("You need more gems"));
    EXPECT_FALSE(IsShowing("You need more gold"));
    // Compares the whole list, so a second error or a different wording fails too.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{
                                "RedirectWindowViewController::SetRedirectionPlacement: Unsupported placement INBOX"});
}

}  // namespace
}  // namespace Tarnwick
