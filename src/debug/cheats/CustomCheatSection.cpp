/*
 * Connects the buttons of the debug menu's cheat section to coroutines that ask the game's
 * services for gifts, unlocks, time skips and resets. One table pairs each button with its
 * handler, and the row's index also selects the button's running flag and its gate. A click goes
 * through Press, which may refuse it, to Run, which holds the flag while the handler is awaited.
 * OnShow connects the buttons only where cheats are allowed, and OnClear disconnects them and
 * closes the two pages. The language switcher stands apart: its state belongs to the process, so
 * it goes on working after the section is hidden.
 */
#include "debug/cheats/CustomCheatSection.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "communication/client/hub/MessageProcessors.h"
#include "data/version_contents/IVersionContent.h"
#include "debug/cheats/CheatPages.h"
#include "debug/cheats/ClientActionStats.h"
#include "debug/cheats/Module.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "game/account/ReviewAppManager.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "screens/main/MainEvents.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/texts/Languages.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/TextsApi.h"
#include "services/texts/TextsGetter.h"
#include "services/updates/UpdateManager.h"
#include "ui/navigation/IViewVortexManager.h"

namespace Tarnwick {
namespace {

/// The currency that the level-up preview pays: gold, as this game's tables have no currency 9.
constexpr int64_t PreviewCurrencyId = 1;
constexpr int32_t PreviewAmount = 100;
constexpr int32_t PreviewMaxLevel = 5;
constexpr int64_t PreviewEnergy = 30;
constexpr int32_t EnergyGift = 30;
constexpr int32_t PassTracks = 3;
constexpr int RandomRunes = 10;
constexpr int32_t MoneyGold = 10000;
constexpr int32_t MoneyGems = 1000;
constexpr int32_t KeysEach = 10;

// DisableTutorials hands over this list as it stands, so a tutorial that is not named here is not
// asked to finish.
const std::vector<std::string> Tutorials{"Cheat",    "SkillChoice", "Joystick",  "Menu", "UpgradeTree", "Menu2",
                                         "GameOver", "Gear",        "GearMerge", "Idle", "Shop",        "HellMode"};

/// Grants the currencies of the game data by name, one after another; a name that the data lacks is logged.
Task<> GrantCurrencies(std::vector<std::pair<std::string, int32_t>> grants) {
    const auto content = CommonLocator::Get<IVersionContent>();
    const auto profile = CommonLocator::Get<IPlayerProfileApi>();
    const std::vector<Ref<ICurrencyDefinition>> currencies = content->GetAll<ICurrencyDefinition>();
    // The grants are a parameter taken by value and live in the coroutine's frame, so these
    // references stay valid across the await. An exception from one grant leaves the loop, and the
    // later ones are then not asked for.
    for (const auto& [name, amount] : grants) {
        // The name must match exactly, upper and lower case included; if two currencies share it,
        // the first one gets the grant.
        const auto found = std::ranges::find(currencies, name, [](const auto& currency) { return currency->Name; });
        if (found == currencies.end()) {
            Log::Warning("No currency named " + name, {}, {}, LogSite{"GrantCurrencies", "CustomCheatSectionView"});
            continue;
        }
        co_await profile->CheatCurrency((*found)->Id, amount);
    }
}

std::vector<int64_t> RuneIds() {
    std::vector<Ref<IRuneDefinition>> runes;
    // The result is not checked: if no runes are delivered, the callers get an empty list and must
    // cope with it.
    CommonLocator::Get<IVersionContent>()->TryGetAll(runes);
    std::vector<int64_t> ids;
    for (const auto& rune : runes) ids.push_back(rune->Id);
    return ids;
}

/// The one language switcher of the process.
struct SwitcherState {
    bool running = false;
    int32_t actionId = 0;
};

// The state is a static local, made at the first call and shared by Start and IsRunning whichever
// section view is alive.
SwitcherState& Switcher() {
    static SwitcherState state;
    return state;
}

// Moves the game by `step` languages. It rewrites the labels in the scene by looking up their
// present text, then selects the new language. If either service is not registered, the key press
// does nothing.
void SwitchLanguage(int step) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!texts || !content) return;
    std::vector<Ref<ILanguageDefinition>> languages;
    content->TryGetAll(languages);
    std::optional<size_t> current;
    for (size_t index = 0; index < languages.size(); ++index) {
        if (languages[index]->Id == texts->CurrentLanguageId()) {
            current = index;
            break;
        }
    }
    // `current` is still empty if the selected language is not among the definitions. Next then
    // gives nothing, and the return below keeps the empty optional from being dereferenced.
    const auto next = LanguageSwitcher::Next(languages.size(), current, step);
    if (!next) return;
    const auto& from = languages[*current];
    const auto& to = languages[*next];
    // Each text that the current language holds once maps back to its id, and on to the next language's text.
    std::map<std::string, int> seen;
    for (const auto& [id, value] : from->Texts) {
        // Comparing with exactly 2 logs a shared text once: a third id with the same text brings
        // the count to 3 and adds no further warning.
        if (++seen[value] == 2)
            Log::Warning("Value duplicate: " + value, {}, {}, LogSite{"LanguageSwitching", "CustomCheatSectionView"});
    }
    // A second pass is needed because only the finished counts tell which texts are unique. If
    // "Back" stands under two ids, its count is 2, it gets no entry here, and labels that show it
    // are left alone.
    std::map<std::string, std::string> idOf;
    for (const auto& [id, value] : from->Texts) {
        if (seen[value] == 1) idOf[value] = id;
    }
    for (const auto& label : SceneNode::FindAllAnywhere<Label>()) {
        // The whole text of the label is the key, so a label whose text was put together at run
        // time, for example with a number in it, normally finds no id and keeps what it shows.
        const auto found = idOf.find(label->GetText());
        if (found == idOf.end()) continue;
        // A label also keeps its old text when the next language has none for that id.
        if (const std::string* text = to->Texts.Find(found->second)) SetLocalized(label, *text);
    }
    // The selected language is where the next key press starts from. This function is no
    // coroutine, so it does not wait for the selection to finish.
    texts->SelectUserLanguage(to->Id);
}

}  // namespace

// Steps through `count` languages in a ring. With 3 languages, a step of 1 from index 2 gives 3 %
// 3 = 0. A step of -1 from index 0 gives -1 % 3 = -1, then -1 + 3 = 2. A single language leads
// back to itself.
std::optional<size_t> LanguageSwitcher::Next(size_t count, std::optional<size_t> current, int step) {
    if (count == 0 || !current || *current >= count) return std::nullopt;
    // The sum is taken in signed numbers because a step back from index 0 would wrap around in
    // size_t; the added `n` then lifts a negative remainder into the range.
    const auto n = static_cast<int64_t>(count);
    return static_cast<size_t>(((static_cast<int64_t>(*current) + step) % n + n) % n);
}

bool LanguageSwitcher::IsRunning() {
    return Switcher().running;
}

bool LanguageSwitcher::Start() {
    const auto updates = CommonLocator::Get<IUpdateManager>();
    // A second start must not register a second update method, or one key press would move on by
    // two languages.
    if (Switcher().running) return true;
    std::vector<Ref<ILanguageDefinition>> languages;
    const auto content = CommonLocator::Get<IVersionContent>();
    if (!content->TryGetAll(languages)) {
        Log::Error("Language definitions not found", {}, {}, LogSite{"LanguageSwitching", "CustomCheatSectionView"});
        return false;
    }
    // TryGetAll may succeed and still deliver nothing, so the empty list is refused with a message
    // of its own.
    if (languages.empty()) {
        Log::Error("Language definitions are empty", {}, {}, LogSite{"LanguageSwitching", "CustomCheatSectionView"});
        return false;
    }
    // The plain arrows move the hero, so the switcher wants Control with them.
    Switcher().actionId = updates->RegisterUpdateMethod([] {
        // WasKeyPressed reacts to the press and not to the holding, so one press is one step. If
        // both arrows go down in the same frame, the right one wins.
        if (!Input::IsKeyHeld(InputKey::Control)) return;
        if (Input::WasKeyPressed(InputKey::Right)) {
            SwitchLanguage(1);
        } else if (Input::WasKeyPressed(InputKey::Left)) {
            SwitchLanguage(-1);
        }
    });
    // Set only after the registration, so a start that failed earlier can be tried again with the
    // next press.
    Switcher().running = true;
    return true;
}

void CustomCheatSectionView::Describe(TypeBuilder<CustomCheatSectionView> type) {
    type.Base<BaseDebugSectionView>().Fields(
        FIELD(cheatGearWindowButton), FIELD(cheatLevelUpButton), FIELD(cheatAdResetButton), FIELD(cheatAddLevelButton),
        FIELD(cheatAddRunesButton), FIELD(cheatAddRandomRunesButton), FIELD(cheatAddMoneyButton),
        FIELD(cheatAddKeysButton), FIELD(cheatUnlockStageButton), FIELD(cheatUnlockHellButton),
        FIELD(mediationTesterButton), FIELD(callStatsReportButton), FIELD(idleTimeSkip1HourButton),
        FIELD(idleTimeSkip24HoursButton), FIELD(adStoreSkip10MinutesButton), FIELD(adStoreSkip1HourButton),
        FIELD(adStoreSkip6HourButton), FIELD(adStoreSkip24HourButton), FIELD(energyButton), FIELD(battlePassButton),
        FIELD(languageSwitchingButton), FIELD(FreePullButton), FIELD(CheatDailyLoginButton),
        FIELD(reviewAppDialogButton), FIELD(cheatUnlockAllDungeonsButton), FIELD(cheatLevelUpAllDungeonsButton),
        FIELD(cheatCurrenciesWindowButton), FIELD(unlockLibraryRecordRewards), FIELD(cheatResetPersonalQuests),
        FIELD(cheatUpgradeGear1), FIELD(cheatUpgradeGear10), FIELD(disableTutorialsButton),
        FIELD(highlightLocalizedTexts), FIELD(cheatsOffNote), FIELD(buttonsRoot));
}

// The index of a row is the button's identity: OnShow captures it in the click, and Press and Run
// use it for `running` and `gates`. A new button needs its field, its row here and a ButtonCount
// that is larger by one.
const std::array<CustomCheatSectionView::Binding, CustomCheatSectionView::ButtonCount>&
CustomCheatSectionView::Bindings() {
    using Self = CustomCheatSectionView;
    // Built once and shared by all views, which is why a row holds pointers to members and
    // handlers that are given the view. The lambdas supply arguments; a time skip is written as
    // days, hours, minutes and seconds, so {0, 0, 10, 0} is ten minutes.
    static const std::array<Binding, ButtonCount> bindings{{
        {&Self::cheatGearWindowButton, &Self::OpenCheatGear},
        {&Self::cheatLevelUpButton, &Self::CheatLevelUp},
        {&Self::cheatAdResetButton, &Self::CheatAdReset},
        {&Self::cheatAddLevelButton, &Self::CheatAddLevel},
        {&Self::cheatAddRunesButton, &Self::CheatAddRunes},
        {&Self::cheatAddRandomRunesButton, &Self::CheatAddRandomRunes},
        {&Self::cheatAddMoneyButton, &Self::CheatAddMoney},
        {&Self::cheatAddKeysButton, &Self::CheatAddKeys},
        {&Self::cheatUnlockStageButton, &Self::CheatUnlockStage},
        {&Self::cheatUnlockHellButton, &Self::CheatUnlockHell},
        {&Self::mediationTesterButton, &Self::MediationTester},
        {&Self::callStatsReportButton, &Self::CallStatsReport},
        {&Self::idleTimeSkip1HourButton, &Self::IdleTimeSkip1Hour},
        {&Self::idleTimeSkip24HoursButton, &Self::IdleTimeSkip24Hours},
        {&Self::adStoreSkip10MinutesButton, [](Self& self) { return self.AdStoreTimeSkip({0, 0, 10, 0}); }},
        {&Self::adStoreSkip1HourButton, [](Self& self) { return self.AdStoreTimeSkip({0, 1, 0, 0}); }},
        {&Self::adStoreSkip6HourButton, [](Self& self) { return self.AdStoreTimeSkip({0, 6, 0, 0}); }},
        {&Self::adStoreSkip24HourButton, [](Self& self) { return self.AdStoreTimeSkip({1, 0, 0, 0}); }},
        {&Self::energyButton, &Self::GiveEnergy},
        {&Self::battlePassButton, &Self::BattlePass},
        {&Self::languageSwitchingButton, &Self::LanguageSwitching},
        {&Self::FreePullButton, &Self::FreePull},
        {&Self::CheatDailyLoginButton, &Self::CheatDailyLogin},
        {&Self::reviewAppDialogButton, &Self::ReviewAppDialog},
        {&Self::cheatUnlockAllDungeonsButton, &Self::CheatUnlockAllDungeons},
        {&Self::cheatLevelUpAllDungeonsButton, &Self::CheatLevelUpAllDungeons},
        {&Self::cheatCurrenciesWindowButton, &Self::CheatCurrenciesWindow},
        {&Self::unlockLibraryRecordRewards, &Self::UnlockLibraryRecordRewards},
        {&Self::cheatResetPersonalQuests, &Self::CheatResetPersonalQuests},
        {&Self::cheatUpgradeGear1, [](Self& self) { return self.CheatUpgradeGear(1); }},
        {&Self::cheatUpgradeGear10, [](Self& self) { return self.CheatUpgradeGear(10); }},
        {&Self::disableTutorialsButton, &Self::DisableTutorials},
        {&Self::highlightLocalizedTexts, &Self::HighlightLocalizedTexts},
    }};
    return bindings;
}

void CustomCheatSectionView::OnShow() {
    const bool allowed = Settings::CheatsEnabled();
    // The report says that the cheat menu was reached in a build meant for players: one whose developer setting
    // allows no cheats. A developer's own entries are not reported.
    if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>(); analytics && !allowed) {
        analytics->LogEnteringCheatDebugMenu();
    }
    Activate();
    // The note and the buttons are opposites: one is shown exactly when the other is hidden.
    // Either may be missing from the layout.
    if (cheatsOffNote) cheatsOffNote->SetActive(!allowed);
    if (buttonsRoot) buttonsRoot->SetActive(allowed);
    // Without permission no click is connected at all, so hiding the buttons is not the only thing
    // that keeps the handlers from running.
    if (!allowed) return;
    for (size_t index = 0; index < Bindings().size(); ++index) {
        const auto& button = this->*Bindings()[index].Field;
        // The view is given as the owner of the subscription, and OnClear removes the subscription
        // by that owner. A button that the layout lacks is passed over.
        if (button) button->Clicked.Add(this, [this, index] { Press(index); });
    }
}

// Handlers that are still waiting are not stopped here. Their flags stay set until they end, so a
// button whose handler is still busy when the section is shown again ignores presses until then.
// The page controllers are closed but kept for the next opening.
void CustomCheatSectionView::OnClear() {
    for (const Binding& binding : Bindings()) {
        if (const auto& button = this->*binding.Field) button->Clicked.RemoveAll(this);
    }
    if (cheatGearPageController) cheatGearPageController->Close();
    if (cheatCurrencyPageController) cheatCurrencyPageController->Close();
}

void CustomCheatSectionView::Press(size_t binding) {
    // The flag is tested first, so a press during a run does not reach the gate at all. Both are
    // held per button: a slow handler blocks its own button and no other.
    if (running[binding] || !gates[binding].TryPass()) return;
    Run(binding);
}

// Nobody waits for a handler: its failure ends it alone and goes to the log as the unobserved failure of its task.
Task<> CustomCheatSectionView::Run(size_t binding) {
    // Set before the handler starts, so that a press during its first wait already finds the
    // button busy.
    running[binding] = true;
    try {
        co_await Bindings()[binding].Handler(*this);
    } catch (...) {
        // Without this reset a handler that threw would leave its button dead for as long as the
        // view lives. The exception is passed on so that the failure still reaches the log.
        running[binding] = false;
        throw;
    }
    running[binding] = false;
}

Ref<Transform> CustomCheatSectionView::PageParent() const {
    // A page is a window over the whole menu; the section closes it when it hides.
    const auto area = FindInParents<DebugSafeArea>();
    // Where no DebugSafeArea stands above the section, the page is placed under the section
    // itself.
    return area ? Ref(area->GetTransform()) : Ref(GetTransform());
}

Task<> CustomCheatSectionView::OpenCheatGear() {
    // Keeping the controller also keeps its lists, which are used again if the pool hands out the
    // same view.
    if (!cheatGearPageController) cheatGearPageController = Make<CheatGearPageController>();
    co_await cheatGearPageController->OnTransitionIn(PageParent());
}

Task<> CustomCheatSectionView::CheatCurrenciesWindow() {
    if (!cheatCurrencyPageController) cheatCurrencyPageController = Make<CheatCurrencyPageController>();
    // This ends once the view has been shown, and the button's flag is then clear while the page
    // is still open. From there on it is the controller that turns down a second opening.
    co_await cheatCurrencyPageController->OnTransitionIn(PageParent());
}

Task<> CustomCheatSectionView::CheatLevelUp() {
    const auto rewards = Make<Reward>();
    rewards->Currencies = CurrencyTools::Create(PreviewCurrencyId, PreviewAmount, "", true);
    rewards->Energy = PreviewEnergy;
    rewards->Xp = 0;
    const auto navigation = CommonLocator::Get<IViewVortexManager>();
    // A preview: the window shows a level-up, and nothing reaches the server.
    navigation->ShowDisplayable("LevelUpWindow", Boxed(LevelUpEvent(PreviewMaxLevel, rewards)));
    // Nothing is awaited here; co_return is what makes this function a coroutine, so that it fits
    // the table like the other handlers.
    co_return;
}

Task<> CustomCheatSectionView::CheatAdReset() {
    co_await CommonLocator::Get<IAdActivityApi>()->CheatAdReset();
}

Task<> CustomCheatSectionView::CheatAddLevel() {
    const auto profile = CommonLocator::Get<IPlayerProfileManager>();
    const LevelInfo level = profile->GetLevelInfo();
    // Adds just what is missing to the current level's limit: with 180 of 250 XP that is 70. The
    // lower bound of 0 keeps XP at or above the limit from becoming a negative amount.
    co_await profile->AddAndCacheXp(std::max(0, level.currentMaxXp - level.currentXp));
}

Task<> CustomCheatSectionView::CheatAddRunes() {
    const auto runes = CommonLocator::Get<IRuneManagementApi>();
    const std::vector<int64_t> ids = RuneIds();
    // One request for each tier, sent one after another, each with the ids of all runes. If a
    // request throws, the tiers after it are not granted.
    for (const ItemTier tier : {ItemTier::Common, ItemTier::Uncommon, ItemTier::Rare, ItemTier::Epic,
                                ItemTier::Legendary, ItemTier::Perfect}) {
        co_await runes->CheatAddRunes(ids, tier);
    }
}

Task<> CustomCheatSectionView::CheatAddRandomRunes() {
    const auto runes = CommonLocator::Get<IRuneManagementApi>();
    const std::vector<int64_t> ids = RuneIds();
    // With no ids, `ids.size() - 1` below would wrap to the largest size_t and the draw would
    // index far outside the list.
    if (ids.empty()) co_return;
    std::mt19937 random(std::random_device{}());
    for (int rune = 0; rune < RandomRunes; ++rune) {
        // Both bounds of the distribution are included, hence the - 1. The draws are independent,
        // so the same rune can come up more than once among the ten.
        const int64_t id = ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(random)];
        // The tier is drawn from the values 0, 1 and 2, so higher tiers do not come from this
        // button.
        const auto tier = static_cast<ItemTier>(std::uniform_int_distribution<int>(0, 2)(random));
        co_await runes->CheatAddRunes({id}, tier);
    }
}

Task<> CustomCheatSectionView::CheatUnlockStage() {
    co_await CommonLocator::Get<IPlayerProfileManager>()->UnlockStages(ProgressMode::Base);
}

Task<> CustomCheatSectionView::CheatUnlockHell() {
    co_await CommonLocator::Get<IPlayerProfileManager>()->UnlockStages(ProgressMode::Hell);
}

Task<> CustomCheatSectionView::MediationTester() {
    // The press opens nothing and only leaves a warning in the log; `ads` may be null, which has
    // its own text.
    const auto ads = Platform::Services().Ads;
    // The local stand-in of the advertisements has no debugger of its own; it says which it is.
    Log::Warning(ads ? ads->SdkName() + " " + ads->SdkVersion() + " has no mediation debugger." : "No advertisements.",
                 {}, {}, LogSite{"MediationTester", "CustomCheatSectionView"});
    co_return;
}

Task<> CustomCheatSectionView::CallStatsReport() {
    const auto analytics = CommonLocator::TryGet<IAnalyticsService>();
    const auto processor = CommonLocator::TryGet<StatsMessageProcessor>();
    // Both services are checked before the report is taken, because taking it resets the counts:
    // without analytics they would be lost unsent. In the warning a missing service shows as empty
    // brackets.
    if (!analytics || !processor) {
        Log::Warning(Format("Are you running against a server? Required registrations: StatsMessageProcessor ({0}), "
                            "IAnalyticsService ({1})",
                            processor ? TypeOf(*processor).Name() : std::string(),
                            analytics ? TypeOf(*analytics).Name() : std::string()),
                     {}, {}, LogSite{"CallStatsReport", "CustomCheatSectionView"});
        co_return;
    }
    // The copy feeds both the log and the events, as a second call would find the counts already
    // reset. An empty report logs an empty line and sends no event.
    const std::vector<CallStats> report = processor->GetReportAndReset();
    std::string lines;
    for (const CallStats& stats : report) lines += (lines.empty() ? "" : "\n") + stats.ToString();
    Log::Warning(lines, {}, {}, LogSite{"CallStatsReport", "CustomCheatSectionView"});
    for (const CallStats& stats : report) analytics->SendEvent(Make<ClientActionStatsAnalyticsEvent>(stats));
}

Task<> CustomCheatSectionView::CheatAddMoney() {
    // The names must be those of the game data; one that is not found is logged and skipped, and
    // the other is still granted.
    co_await GrantCurrencies({{"Gold", MoneyGold}, {"Gems", MoneyGems}});
}

Task<> CustomCheatSectionView::CheatAddKeys() {
    co_await GrantCurrencies({{"SilverKey", KeysEach}, {"GoldKey", KeysEach}});
}

Task<> CustomCheatSectionView::IdleTimeSkip1Hour() {
    co_await CommonLocator::Get<IIdleEarningsApi>()->TimeSkip(1);
}

Task<> CustomCheatSectionView::IdleTimeSkip24Hours() {
    co_await CommonLocator::Get<IIdleEarningsApi>()->TimeSkip(24);
}

Task<> CustomCheatSectionView::FreePull() {
    co_await CommonLocator::Get<IUpgradeyardApi>()->CheatGetFreePulls(1);
}

Task<> CustomCheatSectionView::CheatDailyLogin() {
    co_await CommonLocator::Get<IDailyLoginApi>()->CheatNextReward();
}

Task<> CustomCheatSectionView::AdStoreTimeSkip(TimeSkip skip) {
    // The advertisements move first and the store second. If the first call throws, the store's
    // time stays where it was and the two have moved by different amounts.
    co_await CommonLocator::Get<IAdActivityApi>()->CheatAdvanceAdTime(skip.Days, skip.Hours, skip.Minutes,
                                                                      skip.Seconds);
    co_await CommonLocator::Get<IStoreApi>()->CheatAdvanceStoreTime(skip.Days, skip.Hours, skip.Minutes, skip.Seconds);
}

Task<> CustomCheatSectionView::GiveEnergy() {
    // The call is not awaited, so the button is free again as soon as it returns.
    CommonLocator::Get<IEnergyManagementApi>()->AddEnergy(EnergyGift);
    co_return;
}

Task<> CustomCheatSectionView::BattlePass() {
    co_await CommonLocator::Get<IBattlePassApi>()->CheatPremium(PassTracks);
}

Task<> CustomCheatSectionView::LanguageSwitching() {
    // The result can be ignored, as Start logs why it refused, and pressing again while the
    // switcher runs changes nothing.
    LanguageSwitcher::Start();
    co_return;
}

Task<> CustomCheatSectionView::ReviewAppDialog() {
    co_await CommonLocator::Get<IReviewAppManager>()->RunReviewQuery(true);
}

Task<> CustomCheatSectionView::CheatUnlockAllDungeons() {
    co_await CommonLocator::Get<IElementalDungeonsApi>()->CheatUnlockAllDungeons();
}

Task<> CustomCheatSectionView::CheatLevelUpAllDungeons() {
    co_await CommonLocator::Get<IElementalDungeonsApi>()->CheatLevelUpAllDungeons();
}

Task<> CustomCheatSectionView::UnlockLibraryRecordRewards() {
    co_await CommonLocator::Get<IDataLibraryApi>()->CheatSetAllRecords(LibraryRecordState::Reward);
}

Task<> CustomCheatSectionView::CheatResetPersonalQuests() {
    co_await CommonLocator::Get<IPersonalQuestApi>()->CheatRestartQuests();
}

Task<> CustomCheatSectionView::CheatUpgradeGear(int32_t count) {
    co_await CommonLocator::Get<IGearManagementApi>()->CheatUpgradeAllGear(count);
}

Task<> CustomCheatSectionView::DisableTutorials() {
    // The features are checked only after the tutorials have been finished; if that request
    // throws, the check is not made.
    co_await CommonLocator::Get<IPlayerOnboardingApi>()->FinishTutorials(Tutorials);
    co_await CommonLocator::Get<IProgressionUnlockApi>()->CheckAndUnlockFeaturesCheat();
}

Task<> CustomCheatSectionView::HighlightLocalizedTexts() {
    const auto getter = CommonLocator::Get<ITextsGetter>();
    const auto texts = CommonLocator::Get<ITextsApi>();
    // The switch is flipped before the languages change, so that the texts fetched by those
    // changes already see the new value.
    getter->HighlightLocalized = !getter->HighlightLocalized;
    // Read before the first change, since CurrentLanguageId would afterwards name the language in
    // between.
    const int64_t remembered = texts->CurrentLanguageId();
    // Two changes of language make every localised text fetch itself anew, now with or without the highlight. The
    // one in between is the table's first other language, as the ids of the languages are the table's own.
    std::vector<Ref<ILanguageDefinition>> languages;
    CommonLocator::Get<IVersionContent>()->TryGetAll(languages);
    const auto other = std::ranges::find_if(languages, [remembered](const auto& language) {
        return language->Id != remembered && language->CanBeSelected;
    });
    // The first change is awaited before the second begins, so the remembered language is the one
    // selected last. With no other selectable language, only the second selection is made.
    if (other != languages.end()) co_await texts->SelectUserLanguage((*other)->Id);
    co_await texts->SelectUserLanguage(remembered);
}

void RegisterCheatSection() {
    RegisterTypes<CustomCheatSectionView, ClientActionStatsAnalyticsEvent>();
}

}  // namespace Tarnwick
