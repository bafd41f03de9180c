// The game's section of the debug menu: a page of buttons that change the player's records through the server's cheat
// actions (level, runes, stages, clocks, energy, the pass, dungeons, library, quests, gear, tutorials), open the
// currency and gear pages, preview the level-up window, report the client's call statistics and switch or highlight
// the languages. Each button acts once for a double tap. Where the developer's setting allows no cheats, the section
// says so and shows no buttons.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "debug/menu/DebugSection.h"
#include "runtime/Task.h"
#include "ui/utilities/TapGate.h"

namespace Quorvel {
class Button;
}  // namespace Quorvel

namespace Tarnwick {

class CheatCurrencyPageController;
class CheatGearPageController;

class CustomCheatSectionView final : public Quorvel::BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<CustomCheatSectionView> type);
    static constexpr int ButtonCount = 33;

    /// The days, hours, minutes and seconds of a skip of the advertisement and store clocks.
    struct TimeSkip {
        int32_t Days = 0, Hours = 0, Minutes = 0, Seconds = 0;
    };

    Ref<Quorvel::Button> cheatGearWindowButton, cheatLevelUpButton, cheatAdResetButton, cheatAddLevelButton,
        cheatAddRunesButton, cheatAddRandomRunesButton, cheatAddMoneyButton, cheatAddKeysButton, cheatUnlockStageButton,
        cheatUnlockHellButton, mediationTesterButton, callStatsReportButton, idleTimeSkip1HourButton,
        idleTimeSkip24HoursButton, adStoreSkip10MinutesButton, adStoreSkip1HourButton, adStoreSkip6HourButton,
        adStoreSkip24HourButton, energyButton, battlePassButton, languageSwitchingButton, FreePullButton,
        CheatDailyLoginButton, reviewAppDialogButton, cheatUnlockAllDungeonsButton, cheatLevelUpAllDungeonsButton,
        cheatCurrenciesWindowButton, unlockLibraryRecordRewards, cheatResetPersonalQuests, cheatUpgradeGear1,
        cheatUpgradeGear10, disableTutorialsButton, highlightLocalizedTexts;
    /// Shown in place of the buttons while cheats are off.
    Ref<SceneObject> cheatsOffNote;
    Ref<SceneObject> buttonsRoot;

    const Ref<CheatCurrencyPageController>& CurrencyPage() const { return cheatCurrencyPageController; }
    const Ref<CheatGearPageController>& GearPage() const { return cheatGearPageController; }

    Task<> OpenCheatGear();
    Task<> CheatLevelUp();
    Task<> CheatAdReset();
    Task<> CheatAddLevel();
    Task<> CheatAddRunes();
    Task<> CheatAddRandomRunes();
    Task<> CheatUnlockStage();
    Task<> CheatUnlockHell();
    Task<> MediationTester();
    Task<> CallStatsReport();
    /// 10,000 gold and 1,000 gems.
    Task<> CheatAddMoney();
    /// Ten silver keys and ten gold keys.
    Task<> CheatAddKeys();
    Task<> IdleTimeSkip1Hour();
    Task<> IdleTimeSkip24Hours();
    Task<> AdStoreTimeSkip(TimeSkip skip);
    Task<> GiveEnergy();
    Task<> BattlePass();
    Task<> LanguageSwitching();
    /// One free pull of the upgrade yard.
    Task<> FreePull();
    /// Moves the daily login calendar one day on.
    Task<> CheatDailyLogin();
    Task<> ReviewAppDialog();
    Task<> CheatUnlockAllDungeons();
    Task<> CheatLevelUpAllDungeons();
    Task<> CheatCurrenciesWindow();
    Task<> UnlockLibraryRecordRewards();
    Task<> CheatResetPersonalQuests();
    Task<> CheatUpgradeGear(int32_t count);
    Task<> DisableTutorials();
    Task<> HighlightLocalizedTexts();

protected:
    void OnShow() override;
    void OnHide() override { Deactivate(); }
    void OnClear() override;

private:
    struct Binding {
        Ref<Quorvel::Button> CustomCheatSectionView::* Field;
        std::function<Task<>(CustomCheatSectionView&)> Handler;
    };
    static const std::array<Binding, ButtonCount>& Bindings();

    Ref<Transform> PageParent() const;
    /// Runs the handler unless it runs already or began a moment ago, as the first tap of a double tap.
    void Press(size_t binding);
    Task<> Run(size_t binding);

    Ref<CheatGearPageController> cheatGearPageController;
    Ref<CheatCurrencyPageController> cheatCurrencyPageController;
    std::array<bool, ButtonCount> running{};
    std::array<Quorvel::TapGate, ButtonCount> gates{};
};

/// Ctrl with the left or right arrow selects the previous or next language, and shows each text of the screen in it at
/// once. One for the process, made by the language button's first press.
class LanguageSwitcher final : public Object {
public:
    /// False when the game data has no languages; the press may come again later.
    static bool Start();
    static bool IsRunning();
    /// The language after `current` by `step`, wrapping at both ends; none when `current` is no language.
    static std::optional<size_t> Next(size_t count, std::optional<size_t> current, int step);
};

}  // namespace Tarnwick
