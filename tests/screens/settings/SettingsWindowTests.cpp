/*
 * Drives the settings window through the UI harness and checks both directions: what is stored
 * before an opening shows in the rows, and what is chosen in a row reaches the preferences, the
 * frame rate manager or the music player. The window is opened again whenever stored values or
 * platform services change, since its rows are expected to take them up on opening. A change of
 * language is the exception and is made with the window open. The plain tests among them call
 * static helpers and open no window.
 */
#include "battle/hud/JoystickSettingsComponent.h"
#include "battle/visuals/camera/CameraSettingsComponent.h"
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/dialogs/GameDialogs.h"
#include "game/version/GameVersion.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "screens/settings/SettingsEvents.h"
#include "screens/settings/SettingsWindow.h"
#include "services/audio/IAudioManager.h"
#include "services/framerate/FramerateManager.h"
#include "services/notifications/Module.h"
#include "services/settings/SettingsComponents.h"
#include "services/texts/Languages.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

// The member services is built before the constructor's body runs, so the body may hand
// services.Languages to the locator. The registrations come before any test opens a window.
class Settings : public UiTest {
protected:
    Settings() {
        RegisterNotifications();
        RegisterSettingsComponents();
        RegisterGameDialogs();
        RegisterTypes<CameraSettingsComponent, JoystickSettingsComponent, GameVersionComponent, GameVersionConfig>();
        RegisterSettingsWindow();
        CommonLocator::Register<IVersionContent>(services.Languages);
    }

    /// The control of a row of the open window.
    template <class T>
    Ref<T> Control(std::string_view row, std::string_view name) const {
        // The row is searched for at any depth below the root, the control by Find from that row.
        // Neither result is checked, so the window must be open and both names must exist.
        return root->GetTransform()->FindDescendant(row)->Find(name)->GetComponent<T>();
    }
    Ref<Dropdown> Selector(std::string_view row) const { return Control<Dropdown>(row, "Dropdown"); }

    AppServices services;
};

TEST_F(Settings, ShowsTheStoredValuesAndStoresWhatThePlayerChooses) {
    // Written before Open, because the rows are compared with these values as the window first
    // shows them.
    Preferences::SetString("Settings_Camera", "Close");
    Preferences::SetInt("joystick_mode", 1);
    CommonLocator::Get<IFramerateManager>()->SetFramerate(30, 30);
    Open("SettingsWindow");
    EXPECT_EQ(Top(), "SettingsWindow");
    EXPECT_TRUE(IsShowing("Frame rate"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    EXPECT_FALSE(IsShowing("Discord")) << "The Discord button is hidden whenever the window opens";
    EXPECT_FALSE(IsShowing("Sign in")) << "This device has no sign-in to offer";
    EXPECT_FALSE(IsShowing("Sign out"));
    EXPECT_FALSE(IsShowing("Delete"));
    Screenshot("settings_window");

    // 30 frames is option 0, by the same mapping that OptionOf is tested for below.
    EXPECT_EQ(Selector("FrameRate")->GetValue(), 0);
    // Compared by text and not by index, which also ties the index to the right name. GetValue can
    // be -1 when the stored name matches no option, and the cast would turn that into a huge
    // index; "Close" is a known name.
    EXPECT_EQ(Selector("Camera")->GetOptions()[size_t(Selector("Camera")->GetValue())], "Close");
    EXPECT_EQ(Selector("Joystick")->GetValue(), 1);
    EXPECT_EQ(Selector("Language")->GetOptions(), (std::vector<std::string>{"English", "العربية"}))
        << "Each language is named in its own tongue";

    // Option 2 stands for 90 frames. One choice sets the smooth and the low rate alike, where both
    // were 30 before.
    Selector("FrameRate")->SetValue(2);
    EXPECT_EQ(CommonLocator::Get<IFramerateManager>()->SmoothFramerate(), 90);
    EXPECT_EQ(CommonLocator::Get<IFramerateManager>()->LowFramerate(), 90);
    EXPECT_EQ(Preferences::GetInt("fps_smooth_setting"), 90);
    Selector("Camera")->SetValue(2);
    EXPECT_EQ(Preferences::GetString("Settings_Camera"), "Dynamic");
    Selector("Joystick")->SetValue(0);
    // The default of -1 tells a stored 0 from a key that was never written. The window was opened
    // without an event here, so no callback exists to be told.
    EXPECT_EQ(Preferences::GetInt("joystick_mode", -1), 0) << "Stored, and nobody else is told";

    TapAndSettle("BackButton");
    EXPECT_NE(Top(), "SettingsWindow");
}

// Captions, version and positions are first read in the starting language, then the language
// changes under the open window and the same lambdas read them again.
TEST_F(Settings, InArabicTheOptionsAndVersionReadInArabicWhileWhatIsStoredStaysTheSame) {
    constexpr int64_t Arabic = 3;
    // Looks the label up at each call, so the answer is the text shown now and not the one from
    // before the change of language.
    const auto caption = [this](std::string_view row) { return Selector(row)->GetCaptionLabel()->GetText(); };
    const auto version = [this] {
        return root->GetTransform()->FindDescendant("Version")->GetComponent<Label>()->GetText();
    };
    // As players of earlier builds have them stored.
    Preferences::SetString("Settings_Camera", "Close");
    Preferences::SetInt("joystick_mode", 0);
    Open("SettingsWindow");
    EXPECT_EQ(caption("Camera"), "Close");
    EXPECT_EQ(caption("Joystick"), "Fixed");
    // An assertion and not an expectation, because the next line cuts nine characters off the
    // front: with another prefix the rest would not be the numbers, and a shorter text would make
    // substr throw.
    ASSERT_TRUE(version().starts_with("Version: ")) << version();
    const std::string numbers = version().substr(std::string_view("Version: ").size());
    // A row reads from the side where its language begins: its name, then its control.
    const auto nameLeadsFromTheRight = [this] {
        std::vector<bool> fromTheRight;
        // The first entry spells out its type, which settles the element type of the list; the
        // bare braces after it convert to that type.
        for (const auto& [row, control] : {std::pair<std::string_view, std::string_view>{"Sounds", "Toggle"},
                                           {"Vibration", "Toggle"},
                                           {"Language", "Dropdown"},
                                           {"Camera", "Dropdown"}}) {
            const auto x = [&](std::string_view name) {
                const auto found = root->GetTransform()->FindDescendant(row)->Find(name);
                return RectTransform::Of(*found->GetSceneObject())->GetScreenRect().x;
            };
            // Compares the x of the two rectangles: a label at 500 beside a toggle at 100 gives
            // true, so the name stands on the right.
            fromTheRight.push_back(x("Label") > x(control));
        }
        return fromTheRight;
    };
    EXPECT_EQ(nameLeadsFromTheRight(), std::vector<bool>(4, false));
    // The player id reads after its caption: on its right, and in Arabic on its left.
    const auto idIsLeftOfCaption = [this] {
        // True when the id lies to the left of its caption, which is the order expected in Arabic.
        const auto row = root->GetTransform()->FindDescendant("PlayerId");
        return RectTransform::Of(*row->Find("Id"))->GetScreenRect().x <
               RectTransform::Of(*row->Find("Caption"))->GetScreenRect().x;
    };
    EXPECT_FALSE(idIsLeftOfCaption());

    // The window follows the change of language that its own row makes.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    // The window stayed open through the change, so it gets two frames before its rows are read
    // again.
    Step(2);
    EXPECT_EQ(Selector("Camera")->GetValue(), 1) << "The selection outlives the change";
    EXPECT_EQ(nameLeadsFromTheRight(), std::vector<bool>(4, true));
    // The expected text comes from the text service under the option's key, so the test holds no
    // translation of its own.
    EXPECT_EQ(caption("Camera"), services.Texts->GetText("UI/Settings/CameraBehaviours/Close"));
    EXPECT_EQ(caption("Joystick"), services.Texts->GetText("UI/Settings/JoystickModes/Fixed"));
    // Looks through the whole list, since a translated caption alone would not show that the
    // options in the opened list changed too.
    for (const std::string& name : Selector("Camera")->GetOptions())
        EXPECT_TRUE(name != "Far" && name != "Close" && name != "Dynamic") << name;
    for (const std::string& name : Selector("Joystick")->GetOptions())
        EXPECT_TRUE(name != "Fixed" && name != "Floating" && name != "Dynamic") << name;
    EXPECT_FALSE(version().starts_with("Version")) << version();
    // Searched for anywhere in the text, because the words around the numbers differ with the
    // language.
    EXPECT_NE(version().find(numbers), std::string::npos) << "The numbers stay as they are: " << version();
    EXPECT_TRUE(idIsLeftOfCaption());
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("settings_window_arabic");

    // The list now shows Arabic names, yet choosing index 2 must store the English "Dynamic": what
    // is stored follows the option and not its shown text.
    Selector("Camera")->SetValue(2);
    EXPECT_EQ(Preferences::GetString("Settings_Camera"), "Dynamic");
    Selector("Joystick")->SetValue(1);
    EXPECT_EQ(Preferences::GetInt("joystick_mode", -1), 1);

    // Each stored name reads back in any language; a shown name was never stored, and selects nothing.
    GoBack();
    // Arabic is still selected, so the GetText entry yields the Arabic name for "Far", which must
    // give -1, no selection. The lower-case "far" gives -1 as well: the match heeds case.
    for (const auto& [stored, option] : {std::pair<std::string, int>{"Far", 0},
                                         {"Close", 1},
                                         {"Dynamic", 2},
                                         {services.Texts->GetText("UI/Settings/CameraBehaviours/Far"), -1},
                                         {"far", -1}}) {
        // Stored while no settings window is open; the opening that follows reads it, and GoBack
        // clears the way for the next round.
        Preferences::SetString("Settings_Camera", stored);
        Open("SettingsWindow");
        EXPECT_EQ(Selector("Camera")->GetValue(), option) << stored;
        GoBack();
    }
}

/// A device whose platform sign-in exists, though this test never signs in with it.
class AvailableSignIn final : public Platform::ISignIn {
public:
    // The answer that the test below relies on. The other two calls complete at once with an empty
    // result and with false.
    bool IsAvailable() const override { return true; }
    Task<Platform::SignInResult> SignIn() override { co_return {}; }
    Task<bool> SignOut() override { co_return false; }
};

// The provider is exchanged between two openings. The player stays a guest throughout, so "Sign
// out" must be absent even where the device can sign in.
TEST_F(Settings, AGuestIsOfferedTheSignInOnlyWhereTheDeviceHasOne) {
    Platform::Services().SignIn = Make<AvailableSignIn>();
    Open("SettingsWindow");
    EXPECT_TRUE(IsShowing("Sign in")) << "A guest can only link an account";
    EXPECT_FALSE(IsShowing("Sign out"));
    GoBack();

    // A null provider counts as a device without sign-in, and the window has to open with it.
    Platform::Services().SignIn = nullptr;
    Open("SettingsWindow");
    EXPECT_FALSE(IsShowing("Sign in"));
}

// The volume starts at 0.4 so that the end shows what unmuting does: it goes from 0.4 to 0 and
// then to 1, and the earlier 0.4 is not brought back.
TEST_F(Settings, MutingMusicDisablesItsPlayerAndUnmutingRestoresFullVolume) {
    const auto music = CommonLocator::Get<IAudioManager>()->MusicPlayer();
    music->SetEnabled(true);
    music->SetVolume(0.4f);
    Open("SettingsWindow");
    const auto toggle = Control<Toggle>("Music", "Toggle");
    EXPECT_TRUE(toggle->IsOn());

    toggle->SetOn(false);
    EXPECT_FALSE(music->IsEnabled());
    EXPECT_EQ(music->GetVolume(), 0.f);
    toggle->SetOn(true);
    EXPECT_TRUE(music->IsEnabled());
    EXPECT_EQ(music->GetVolume(), 1.f);

    GoBack();
    // Switches the player off behind the row's back. Its volume was left at 1 by the unmuting
    // above, so a toggle shown off has to come from the player being disabled and not from a
    // volume of zero.
    music->SetEnabled(false);
    Open("SettingsWindow");
    EXPECT_FALSE(Control<Toggle>("Music", "Toggle")->IsOn()) << "A disabled player shows as muted";
}

TEST_F(Settings, OpenedFromThePauseTellsItOfEveryJoystickChange) {
    std::vector<int32_t> modes;
    // The callback appends to the vector above by reference. The final comparison is exact, so a
    // call made merely by opening the window would add an entry and fail it.
    Open("SettingsWindow", OpenSettingsEvent([&](int32_t mode) { modes.push_back(mode); }));
    Selector("Joystick")->SetValue(0);
    Selector("Joystick")->SetValue(2);
    EXPECT_EQ(modes, (std::vector<int32_t>{0, 2}));
}

TEST(SettingsRows, FrameRateOptionsAndLanguageNames) {
    // A rate without an option of its own, such as 120, 0 or -1, falls back to option 1, which is
    // 60 frames.
    for (const auto& [rate, option] : {std::pair{30, 0}, {60, 1}, {90, 2}, {120, 1}, {0, 1}, {-1, 1}})
        EXPECT_EQ(FpsSettingsComponent::OptionOf(rate), option) << rate;
    // The way back has no such fallback: an index outside 0 to 2 gives -1. So the two functions
    // undo each other for 30, 60 and 90, while 120 becomes option 1 and returns as 60.
    for (const auto& [option, rate] : {std::pair{0, 30}, {1, 60}, {2, 90}, {3, -1}, {-1, -1}})
        EXPECT_EQ(FpsSettingsComponent::FramerateOf(option), rate) << option;

    LanguageDefinition english;
    english.Name = "English";
    LanguageDefinition arabic;
    arabic.Name = "العربية";
    // The flag changes nothing for the English name, and the Arabic name comes back with its
    // characters in their stored order.
    EXPECT_EQ(LanguageSettingsComponent::DisplayName(english, false), "English");
    EXPECT_EQ(LanguageSettingsComponent::DisplayName(english, true), "English") << "Labels order the runs themselves";
    EXPECT_EQ(LanguageSettingsComponent::DisplayName(arabic, true), "العربية");
}

TEST(SettingsLinks, OnlyWebAddressesAreOpened) {
    for (const auto& [address, opened] : {std::pair<std::string, bool>{"https://discord.gg/tarnwick", true},
                                          {"http://example.org/a b", true},
                                          {"file:///etc/passwd", false},
                                          {"mailto:team@example.org", false},
                                          {"javascript:alert(1)", false},
                                          {"; rm -rf ~", false},
                                          {"HTTPS://x", false},
                                          {"", false}})
        EXPECT_EQ(OpenWebAddress(address), opened) << address;
}

/// A device whose advertisements come with a consent form.
class ConsentingAds final : public Platform::IAdMediation {
public:
    void Initialize() override {}
    void SetUserId(const std::string&) override {}
    void SetUserConsent(bool) override {}
    // Consent is already given here and the button must still show, so its offer hangs on
    // OffersConsentForm and not on an answer that is still owed.
    bool HasUserConsent() const override { return true; }
    bool OffersConsentForm() const override { return true; }
    // An empty optional means that the form ended without an error.
    Task<std::optional<Platform::ServiceError>> ShowConsentForm() override { co_return std::nullopt; }
    Ref<Platform::IAdFormat> Rewarded() const override { return nullptr; }
    Ref<Platform::IAdFormat> Interstitial() const override { return nullptr; }
};

// The privacy settings are those of the advertisements' consent form: offered where the device has one, and not on the
// desktop, whose stand-in advertisements ask for no consent.
TEST_F(Settings, ThePrivacySettingsAreOfferedOnlyWhereTheDeviceHasAConsentForm) {
    CommonLocator::Register<IAdActivityApi>(Ref<IAdActivityApi>(Make<BlankAdActivityApi>()));
    Open("SettingsWindow");
    EXPECT_FALSE(IsShowing("Privacy")) << "The desktop's stand-in";
    // The row is found even while it is hidden, so its own active flag can be read instead of its
    // absence being taken for success.
    const auto account = root->GetTransform()->FindDescendant("Account")->GetSceneObject();
    EXPECT_FALSE(account->IsActiveSelf()) << "With none of its buttons the account's row leaves no empty band";
    GoBack();

    // Exchanged while the window is closed, so that the next opening asks the new service.
    Platform::Services().Ads = Make<ConsentingAds>();
    Open("SettingsWindow");
    EXPECT_TRUE(IsShowing("Privacy"));
    EXPECT_TRUE(root->GetTransform()->FindDescendant("Account")->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
