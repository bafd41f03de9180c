/*
 * Sets up the world that the battle window tests run in and gives them shared helpers. The
 * constructor registers the windows and their parts, then puts the fixture's own wallet and stage
 * service into the locator, so a test can script what a window receives and inspect what it asked
 * for. The helpers check layouts on two screen shapes, replay near-simultaneous taps, and build
 * ability trees and prices from test data.
 */
#include "WindowsFixture.h"

#include <gtest/gtest.h>

#include "battle/windows/Module.h"
#include "battle/windows/pause/PauseWindow.h"
#include "battle/windows/pre_battle_boost/PreBattleBoostWindow.h"
#include "battle/windows/revive/ReviveWindow.h"
#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "battle/windows/skill/SkillWindow.h"
#include "battle/windows/stage_wave/StageWaveWindow.h"
#include "battle/windows/victory_defeat/ResultWindows.h"
#include "game/formatting/FormattingManager.h"
#include "game/formatting/Module.h"
#include "game/widgets/Module.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "support/formatting/StartFormatting.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {

WindowsTest::WindowsTest() {
    RegisterCurrencyTransactionDefinition();
    RegisterGameWidgets();
    RegisterBattleWindowParts();
    RegisterSkillWindow();
    RegisterPauseWindows();
    RegisterReviveWindow();
    RegisterResultWindows();
    RegisterStageWaveWindow();
    RegisterPreBattleBoostWindow();
    RegisterShopChestWindow();
    DeclareScreen<Probe::MainState>();
    DeclareScreen<Probe::ElementalDungeonsState>();
    // These fields are static and outlive a test, so they are emptied here lest one test read the
    // data that another left behind.
    Probe::MainState::lastData = Probe::ElementalDungeonsState::lastData = {};
    StartFormatting();
    CommonLocator::Register<ICurrencyApi>(wallet);
    CommonLocator::Register<IStageApi>(stages);

    tables.Add<CurrencyDefinition>(Gold, "Gold")->Asset2DKey = "Coin";
    tables.Add<CurrencyDefinition>(Gems, "Gems")->Asset2DKey = "Gem";
    const auto settings = tables.Add<GameSettingsDefinition>(1, "Settings");
    // The settings tell which currency rows are gold and gems, so these ids must match the two
    // rows added above.
    settings->GoldCurrency = Gold;
    settings->GemsCurrency = Gems;
}

void WindowsTest::ExpectPlacedUprightAndWide(const std::vector<Placed>& placed) {
    const Vector2Int windows[] = {{540, 960}, {1280, 720}};
    for (const Vector2Int window : windows) {
        // The order matters: the size changes, the canvases fit themselves to it, and a frame
        // passes before any rectangle is read. Otherwise the checks would measure the previous
        // shape.
        Display::SetSize(window);
        Canvas::FitAllToDisplay();
        Step();
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        std::vector<Rect> shown;
        for (const auto& [object, within] : placed) {
            const Rect rect = RectTransform::Of(*object)->GetScreenRect();
            const Rect bounds = RectTransform::Of(*within)->GetScreenRect();
            const std::string where = shape + " " + object->GetSceneObject()->GetName();
            EXPECT_GE(rect.x, bounds.x) << where;
            EXPECT_LE(rect.x + rect.width, bounds.x + bounds.width) << where;
            EXPECT_GE(rect.y, bounds.y) << where;
            EXPECT_LE(rect.y + rect.height, bounds.y + bounds.height) << where;
            // Each object is compared with those placed before it, so every pair is checked once:
            // the third of three meets the first and the second. The list starts afresh for each
            // window shape.
            for (const Rect& other : shown) EXPECT_FALSE(rect.Overlaps(other)) << where;
            shown.push_back(rect);
        }
        EXPECT_TRUE(OverflowingTexts().empty()) << shape << " " << testing::PrintToString(OverflowingTexts());
    }
    // The display size is shared by all tests. The expectations above do not return early when
    // they fail, so this is reached after a failed check too.
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// Returns the same object that it registers, so the test can watch `watches` and `playing` while
// the window uses it.
Ref<PlayingAds> WindowsTest::UseAds() {
    const auto ads = Make<PlayingAds>();
    CommonLocator::Register<IAdActivityApi>(ads);
    return ads;
}

void WindowsTest::TapTogetherEachWay(std::string_view first, std::string_view second, const std::function<void()>& open,
                                     const std::function<void(bool firstCameFirst)>& check) {
    // Two orders times three gaps make six rounds, each opened anew. The trace names the round in
    // which a check fails.
    for (const bool firstFirst : {true, false}) {
        for (const int framesLater : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message()
                         << (firstFirst ? first : second) << " first, the other " << framesLater << " frames later");
            open();
            TapTogether(firstFirst ? first : second, firstFirst ? second : first, framesLater);
            // One second beyond the advertisement's length, so 4 seconds in all, lets it end and
            // the window react before the check.
            StepSeconds(PlayingAds::Seconds + 1);
            check(firstFirst);
        }
    }
}

Ref<AbilityTree> WindowsTest::Tree(int64_t id, std::string name, bool active, int32_t levels) {
    const auto definition = tables.Add<AbilityTreeDefinition>(id, name);
    definition->ActiveAbility = active;
    definition->AbilityType = active ? AbilityType::Weapon : AbilityType::Passive;
    treeDefinitions.push_back(definition);
    const auto tree = Make<AbilityTree>(*definition, EntityElement::Skeletal, false);
    // Ability ids are the tree's id times 100 plus the level: tree 3 at level 2 gets 302. Trees
    // with neighbouring ids stay apart for up to 100 levels.
    for (int32_t level = 1; level <= levels; ++level) {
        const auto ability = tables.Add<AbilityDefinition>(id * 100 + level, name + std::to_string(level));
        ability->DisplayName = name + " " + std::to_string(level);
        ability->Description = "Cuts deeper with every swing.";
        ability->Icon = active ? "Upgrade_Damage" : "Upgrade_Armour";
        ability->StatsValue = "+10%";
        ability->StatsText = "Damage";
        ability->UpgradeType = "Damage";
        ability->Rarity = AbilityRarity::Rare;
        tree->Abilities.push_back(ability);
    }
    // An active tree starts with its first level unlocked and therefore needs `levels` of at least
    // 1, as front() requires an element. A passive tree may be empty.
    if (active) tree->UnlockAbilities = {tree->Abilities.front()};
    return tree;
}

// The transaction stands alone and is not added to the tables.
Ref<CurrencyTransactionDefinition> WindowsTest::Coins(int64_t currency, int32_t amount) const {
    const auto transaction = Make<CurrencyTransactionDefinition>();
    transaction->CurrencyDefinitionId = currency;
    transaction->Amount = amount;
    return transaction;
}

Ref<Label> WindowsTest::LabelOf(std::string_view objectName) const {
    // Inactive labels count too, so a hidden one can be read; among several objects of the same
    // name the first found wins.
    for (const auto& label : root->FindAllInChildren<Label>(Inactive::Include)) {
        if (label->GetSceneObject()->GetName() == objectName) return label;
    }
    // Throws instead of returning null, so a misspelt name fails with that name in the message.
    throw InvalidOperationException("There is no label on " + std::string(objectName) + ".");
}

}  // namespace Tarnwick
