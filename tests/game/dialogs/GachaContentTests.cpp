/*
 * Checks how reward tables become the chances that the gacha dialog shows. ProcessRewardTables
 * follows rows by type and id through the content and GroupByChance sorts the resulting items into
 * sections of equal chance. The fixture builds a small content in memory and registers it with the
 * locator. Two tests compare the flattened result with percentages worked out by hand, and the
 * last one shows the dialog and reads its texts and icons.
 */
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/dialogs/GachaContentDialog.h"
#include "game/dialogs/GameDialogs.h"
#include "game/widgets/Module.h"
#include "game/widgets/RewardItemWidget.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Sprite.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

// Puts a new definition into the table of its type and returns it for the caller to fill in. The
// table is made with the first row of a type, and later rows join it. The returned row is the one
// in the table, so changes made after this call are seen by the code under test.
template <class T>
Ref<T> AddRow(VersionContent& content, int64_t id, std::string name) {
    auto& table = content.Definitions[VersionContentDefinition::GetDefinitionName<T>()];
    if (!table) table = Make<SerializableDataTable<T>>();
    const auto row = Make<T>();
    row->Id = id;
    row->Name = std::move(name);
    Cast<SerializableDataTable<T>>(table)->Data.Add(id, row);
    return row;
}

// The probability is a fraction of one, while the results under test are percentages: 0.5 here
// reads as 50 there.
Ref<RewardRowDefinition> Row(RewardType type, int64_t id, float probability) {
    const auto row = Make<RewardRowDefinition>();
    row->Reference = RewardTypeReference::To(type, id);
    row->Probability = probability;
    return row;
}

class GachaContents : public UiTest {
protected:
    GachaContents() {
        RegisterGameDialogs();
        RegisterGameWidgets();
        AddRow<CurrencyDefinition>(*content, 1, "Gold")->Asset2DKey.Asset2DKey = "Coin";
        AddRow<CurrencyDefinition>(*content, 2, "Gems")->Asset2DKey.Asset2DKey = "Gem";
        const auto nested = AddRow<RewardTableDefinition>(*content, 20, "Nested");
        nested->RewardRowDefinitions = {Row(RewardType::Currency, 1, 0.2f), Row(RewardType::Currency, 2, 0.8f)};
        chest = AddRow<RewardTableDefinition>(*content, 21, "Chest");
        // Gold comes to 0.5 + 0.5 * 0.2 = 0.6 and gems to 0.5 * 0.8 = 0.4. The third row points
        // back at the chest itself and the fourth at experience; neither adds an item or changes
        // these shares.
        chest->RewardRowDefinitions = {Row(RewardType::Currency, 1, 0.5f), Row(RewardType::NestedTable, 20, 0.5f),
                                       Row(RewardType::NestedTable, 21, 1), Row(RewardType::Xp, 0, 1)};
        CommonLocator::Register<IVersionContent>(content);
    }

    // Drops the borders between groups but keeps the order, so one comparison covers the order of
    // sections and of the items in them. The number of groups has to be checked apart.
    static std::vector<std::pair<std::string, float>> Flat(const std::vector<std::vector<GachaContentItem>>& groups) {
        std::vector<std::pair<std::string, float>> flat;
        for (const auto& group : groups) {
            for (const auto& item : group) flat.emplace_back(item.RewardName, item.TotalProbability);
        }
        return flat;
    }

    AppServices services;
    Ref<VersionContent> content = Make<VersionContent>(1);
    Ref<RewardTableDefinition> chest;
};

TEST_F(GachaContents, NestedTablesAddTheirShareAndATableIsNotEnteredAgain) {
    const auto groups = GroupByChance(ProcessRewardTables({chest}, *content));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Flat(groups), (std::vector<std::pair<std::string, float>>{{"Gold", 60.f}, {"Gems", 40.f}}));
}

TEST_F(GachaContents, GearAndRuneTemplatesSpreadOverTheirTiersWithAChance) {
    const auto gear = AddRow<GearTemplateDefinition>(*content, 30, "Blade");
    // The blade's half splits into 0.5 * 0.7 = 35% and 0.5 * 0.3 = 15%, and the epic tier with
    // chance 0 gives no entry. The glyph's half splits evenly into 25% and 25%.
    gear->TierChances = {{ItemTier::Common, 0.7f}, {ItemTier::Rare, 0.3f}, {ItemTier::Epic, 0}};
    const auto rune = AddRow<RuneTemplateDefinition>(*content, 31, "Glyph");
    rune->TierChances = {{ItemTier::Common, 0.5f}, {ItemTier::Rare, 0.5f}};
    // This table is handed over directly and needs no place in the content; only the definitions
    // its rows refer to are looked up there.
    const auto table = Make<RewardTableDefinition>();
    table->RewardRowDefinitions = {Row(RewardType::GearTemplate, 30, 0.5f), Row(RewardType::RuneTemplate, 31, 0.5f)};
    const auto flat = Flat(GroupByChance(ProcessRewardTables({table}, *content)));
    // Sections come in the order in which their chance first shows, and equal chances share one.
    EXPECT_EQ(flat, (std::vector<std::pair<std::string, float>>{
                        {"BladeCommon", 35.f}, {"BladeRare", 15.f}, {"GlyphCommon", 25.f}, {"GlyphRare", 25.f}}));
}

TEST_F(GachaContents, TheDialogShowsOneSectionForEachChance) {
    const auto data = Make<GachaContentDialogData>();
    data->Asset2DKey = "Gift";
    data->Rewards = {chest};
    CommonLocator::Get<IDialogManager>()->Show(data);
    StepSeconds(0.5f);
    EXPECT_TRUE(IsShowing("60% chance"));
    EXPECT_TRUE(IsShowing("40% chance"));
    std::vector<std::string> icons;
    for (const auto& entry : root->FindAllInChildren<RewardItemWidget>()) {
        const auto icon = entry->GetTransform()->Find("Root/Common/Icon")->GetSceneObject()->GetComponent<Image>();
        // A missing sprite is recorded as "none", so it shows up in the comparison below instead
        // of ending the test on a null reference.
        icons.push_back(icon->GetSprite() ? icon->GetSprite()->GetKey() : "none");
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"Coin", "Gem"})) << "Each entry is a reward tile of its currency.";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("gacha_contents");
}

}  // namespace
}  // namespace Tarnwick
