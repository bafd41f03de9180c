// The icons of the gear, the runes, the screens, the artifacts with their shards, the stats, the passive skills, the
// battle windows' symbols, the dungeons' tabs and the quest book's chests, as the game's tables and screens name them:
// each is drawn for the game, none is an emoji that means something else, and each kind's icon is told apart from
// every other kind's at 48 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "app/Modules.h"
#include "battle/windows/stage_wave/StageWaveWindow.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/UISettings.h"
#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "game_logic/battle_pass/shared/BattlePass.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/quests/shared/PersonalQuests.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Tables.h"
#include "platform/particles/InterfaceParticles.h"
#include "platform/render/gpu/Bitmap.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Sprite.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

/// The side at which a player must tell one icon from another: a gear card's icon on a small phone.
constexpr int Side = 48;

/// The kinds of one family, each with the key of its icon.
using Icons = std::vector<std::pair<std::string, std::string>>;

class GameIcons : public SceneFixture {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    template <class TRow>
    static std::vector<Ref<TRow>> Rows() {
        std::vector<Ref<TRow>> rows;
        for (const auto& row : Tables::ReadRows<TRow>()) {
            if (!row->Name.starts_with('_')) rows.push_back(row);
        }
        return rows;
    }

    static Icons GearIcons() {
        Icons icons;
        for (const auto& gear : Rows<GearDefinition>()) icons.emplace_back(gear->Name, gear->Icon.Asset2DKey);
        for (const auto& chest : Rows<GearTemplateDefinition>())
            icons.emplace_back(chest->Name, chest->Icon.Asset2DKey);
        return icons;
    }

    static Icons RuneIcons() {
        Icons icons;
        for (const auto& rune : Rows<RuneDefinition>()) icons.emplace_back(rune->Name, rune->Icon.Asset2DKey);
        for (const auto& pick : Rows<RuneTemplateDefinition>()) icons.emplace_back(pick->Name, pick->Icon.Asset2DKey);
        return icons;
    }

    /// The features that open a screen of their own, and the screens that a button reaches without an unlock of theirs.
    static Icons ScreenIcons() {
        Icons icons = {{"Battle", "Screen_Battle"}, {"Wardrobe", "Screen_Wardrobe"}, {"RuneMerge", "Screen_RuneMerge"}};
        for (const auto& feature : Rows<UnlockableDefinition>()) {
            const auto unlockable = As<UnlockableEnum>(feature->Unlockable);
            if (unlockable && unlockable->HasFeatureScreen)
                icons.emplace_back(feature->Name, unlockable->ImageKey.Asset2DKey);
        }
        return icons;
    }

    /// Each artifact, and the shards that unlock and raise it.
    static Icons ArtifactIcons() {
        std::map<int64_t, Ref<CurrencyDefinition>> currencies;
        for (const auto& currency : Rows<CurrencyDefinition>()) currencies[currency->Id] = currency;
        Icons icons;
        for (const auto& artifact : Rows<ArtifactDefinition>()) {
            icons.emplace_back(artifact->Name, artifact->Icon.Asset2DKey);
            const auto shard = currencies.find(artifact->ShardCurrency.DefinitionId);
            if (shard == currencies.end()) {
                icons.emplace_back(artifact->Name + " shard", "none");
            } else {
                icons.emplace_back(shard->second->Name, shard->second->Asset2DKey.Asset2DKey);
            }
        }
        return icons;
    }

    /// A screen or window as it ships, kept switched off: only its pictures are read.
    static Ref<SceneObject> Shelved(std::string_view key) {
        static int shelves = 0;
        const auto shelf = Spawn("Shelf" + std::to_string(++shelves) + ": {active: false}");
        return Assets::Instantiate(key, shelf->GetTransform());
    }

    /// The key of the picture at that path of a screen as it ships.
    static std::string PictureOn(const Ref<SceneObject>& screen, std::string_view path) {
        const auto found = screen->GetTransform()->Find(path);
        const auto image = found ? found->GetSceneObject()->GetComponent<Image>() : nullptr;
        return image && image->GetSprite() ? image->GetSprite()->GetKey() : std::string(path);
    }

    /// The stats that the rune book and the artifact dialog show, and the mark of the element that has none.
    static Icons StatIcons() {
        const auto book = Shelved("RuneManagementView");
        const auto dialog = Shelved("ArtifactDetailWindow");
        const auto looks = Assets::Load<UISettings>("GearLooks");
        return {{"Attack", PictureOn(dialog, "Frame/Stats/Attack/Icon")},
                {"Health", PictureOn(dialog, "Frame/Stats/Health/Icon")},
                {"DamageReduction", PictureOn(book, "Bonuses/Stats/Reduction/Icon")},
                {"Skeletal", PictureOn(book, "Bonuses/Stats/Skeletal/Icon")},
                {"Spectral", PictureOn(book, "Bonuses/Stats/Spectral/Icon")},
                {"Demonic", PictureOn(book, "Bonuses/Stats/Demonic/Icon")},
                {"Neutral", looks->neutralElementIcon ? looks->neutralElementIcon->GetKey() : "GearLooks"}};
    }

    /// Every ability's definition by its id, those whose names start with an underscore too.
    static std::map<int64_t, Ref<AbilityDefinition>> AbilitiesById() {
        std::map<int64_t, Ref<AbilityDefinition>> abilities;
        for (const auto& ability : Tables::ReadRows<AbilityDefinition>()) abilities[ability->Id] = ability;
        return abilities;
    }

    /// The passive skills' trees, each with the mark that every level of it wears.
    static Icons PassiveIcons() {
        const auto abilities = AbilitiesById();
        Icons icons;
        for (const auto& tree : Rows<AbilityTreeDefinition>()) {
            if (tree->AbilityType != AbilityType::Passive) continue;
            std::string key = "none";
            for (const auto& level : tree->Abilities) {
                const auto ability = abilities.find(level.DefinitionId);
                const std::string icon = ability == abilities.end() ? "none" : ability->second->Icon.Asset2DKey;
                if (key == "none") key = icon;
                EXPECT_EQ(icon, key) << tree->Name << ": each level wears the tree's mark";
            }
            icons.emplace_back(tree->Name, key);
        }
        return icons;
    }

    /// The symbols of the battle's windows: the video buttons', the statistics button's, the pause window's way out and
    /// the marks of the wave bar's stretches.
    static Icons BattleSymbols() {
        const auto wave = Shelved("StageWaveWidget");
        return {{"Video", PictureOn(Shelved("SkillWindowView"), "Frame/SkillRerollAdButton/Icon")},
                {"Statistics", PictureOn(Shelved("PauseWindow"), "Frame/Buttons/BtnStatistics/Icon")},
                {"Leave", PictureOn(Shelved("PauseWindow"), "Frame/Buttons/Home/Icon")},
                {"SkillChest", PictureOn(Shelved("SkillChestWindowView"), "Frame/Chest/Icon")},
                {"BossWave", PictureOn(wave, "Boss/Actual/Icon")},
                {"NormalWave", PictureOn(wave, "Normal/Actual/Icon")},
                {"GoldWave", PictureOn(wave, "Gold/Actual/Icon")},
                {"KillWave", PictureOn(wave, "Kill/Actual/Icon")},
                {"HeistWave", PictureOn(wave, "Heist/Actual/Icon")},
                {"MinigameWave", PictureOn(wave, "Minigame/Actual/Icon")}};
    }

    /// The kinds whose pictures stand at those paths of a screen as it ships, each with the key of its picture.
    static Icons PicturesOn(std::string_view screen, const std::vector<std::pair<std::string, std::string>>& paths) {
        const auto shelved = Shelved(screen);
        Icons icons;
        for (const auto& [kind, path] : paths) icons.emplace_back(kind, PictureOn(shelved, path));
        return icons;
    }

    /// The battle report's figures: the damage a second, of a hit, the health won back a second and the health.
    static Icons ReportIcons() {
        return PicturesOn("BattleStatisticsView", {{"Dps", "Frame/Panel/Dps/Icon"},
                                                   {"Damage", "Frame/Panel/Damage/Icon"},
                                                   {"HpRegen", "Frame/Panel/HpRegen/Icon"},
                                                   {"Hp", "Frame/Panel/Hp/Icon"}});
    }

    /// The other places of those symbols and figures, each with the place whose icon it must wear.
    static std::vector<std::pair<std::string, std::string>> BattleSymbolPlaces() {
        const auto video = PictureOn(Shelved("SkillWindowView"), "Frame/SkillRerollAdButton/Icon");
        const auto pause = Shelved("PauseWindow");
        const auto chart = PictureOn(pause, "Frame/Buttons/BtnStatistics/Icon");
        const auto report = Shelved("BattleStatisticsView");
        const auto stageWave = Shelved("StageWaveWindowView");
        const auto preAnimation = stageWave->GetTransform()->Find("PreAnimation");
        if (preAnimation)
            preAnimation->GetSceneObject()->GetComponent<StageWavePreAnimation>()->Setup(EnemyWaveType::Boss);
        return {
            {video, PictureOn(Shelved("ReviveWindowView"), "Frame/ButtonArea/AdButton/Icon")},
            {video, PictureOn(Shelved("VictoryWindowView"), "Frame/AdButton/Icon")},
            {video, PictureOn(stageWave, "Frame/AdButtonPanel/HealForAdButton/Icon")},
            {video, PictureOn(Shelved("ElementalDungeonsView"), "Content/Attempts/Buy/Watch/Icon")},
            {chart, PictureOn(Shelved("VictoryWindowView"), "Frame/Buttons/DamageDone/Icon")},
            {chart, PictureOn(Shelved("DefeatWindowView"), "Frame/Buttons/DamageDone/Icon")},
            {chart, PictureOn(stageWave, "Frame/Buttons/BtnStatistics/Icon")},
            {PictureOn(pause, "Frame/Buttons/Home/Icon"), PictureOn(Shelved("LeaveBattleWindow"), "Frame/Emblem/Icon")},
            {PictureOn(Shelved("StageWaveWidget"), "Boss/Actual/Icon"), PictureOn(stageWave, "PreAnimation/Skull")},
            {PictureOn(report, "Frame/Panel/Dps/Icon"), PictureOn(pause, "Frame/Stats/Attack/Icon")},
            {PictureOn(report, "Frame/Panel/Hp/Icon"), PictureOn(pause, "Frame/Stats/Health/Icon")},
            {PictureOn(report, "Frame/Panel/Hp/Icon"), PictureOn(stageWave, "Frame/Content/Health/Heart")},
            {"Stat_Attack", PictureOn(report, "Frame/Panel/Dps/Icon")},
            {"Stat_Health", PictureOn(report, "Frame/Panel/Hp/Icon")}};
    }

    /// The dungeons' tabs, which wear the marks of their elements.
    static Icons DungeonTabIcons() {
        return PicturesOn("ElementalDungeonsView", {{"Demonic", "Top/Tabs/Demonic/Icon"},
                                                    {"Skeletal", "Top/Tabs/Skeletal/Icon"},
                                                    {"Spectral", "Top/Tabs/Spectral/Icon"}});
    }

    /// The points that fill each of the quest book's tracks, by the icons of their currencies and of the track's
    /// counter.
    static Icons QuestPointIcons() {
        std::map<int64_t, Ref<CurrencyDefinition>> currencies;
        for (const auto& currency : Rows<CurrencyDefinition>()) currencies[currency->Id] = currency;
        Icons icons;
        for (const auto& track : Rows<PersonalQuestTrackDefinition>()) {
            const auto currency = currencies.find(track->PointCurrency.DefinitionId);
            icons.emplace_back(track->Name,
                               currency == currencies.end() ? "none" : currency->second->Asset2DKey.Asset2DKey);
        }
        return icons;
    }

    /// Each kind of chest on the quest book's tracks, closed and open.
    static Icons QuestChestIcons() {
        Icons icons;
        std::map<std::string, std::string> seen;
        for (const auto& track : Rows<PersonalQuestTrackDefinition>()) {
            for (const auto& stage : track->Stages) {
                for (const auto& key : {stage.ChestImageKey, stage.ChestBodyImageKey}) {
                    if (seen.emplace(key, track->Name).second) icons.emplace_back(track->Name + " " + key, key);
                }
            }
        }
        return icons;
    }

    /// What the daily login's calendar pays, each currency with its icon, and the pictures of its days' rewards.
    static std::pair<Icons, std::vector<std::string>> DailyLoginIcons() {
        std::map<int64_t, Ref<CurrencyDefinition>> currencies;
        for (const auto& currency : Rows<CurrencyDefinition>()) currencies[currency->Id] = currency;
        std::map<int64_t, Ref<RewardTableDefinition>> tables;
        for (const auto& table : Tables::ReadRows<RewardTableDefinition>()) tables[table->Id] = table;
        Icons icons;
        std::vector<std::string> days;
        for (const auto& calendar : Rows<DailyLoginDefinition>()) {
            for (const auto& reward : calendar->Rewards) {
                const auto table = tables.find(reward.DefinitionId);
                if (table == tables.end()) {
                    days.push_back("none");
                    continue;
                }
                days.push_back(table->second->RewardInfo.Asset2DKey);
                for (const auto& row : table->second->RewardRowDefinitions) {
                    const auto currency = currencies.find(row->Reference.DefinitionId());
                    if (!row->Reference.Is(RewardType::Currency) || currency == currencies.end()) continue;
                    const auto& [name, key] =
                        std::pair(currency->second->Name, currency->second->Asset2DKey.Asset2DKey);
                    if (std::ranges::find(icons, name, &Icons::value_type::first) == icons.end())
                        icons.emplace_back(name, key);
                }
            }
        }
        return {icons, days};
    }

    /// The icon as a player sees it at `Side` pixels, over the dark violet of a card.
    static std::vector<float> Painted(const Sprite& sprite) {
        std::vector<IconLayer> layers = sprite.Layers;
        if (!sprite.Glyph.empty()) layers.emplace_back().Glyph = sprite.Glyph;
        return Painted(layers, sprite.Outline, sprite.OutlineWidth);
    }

    /// Those layers as a player sees them at `Side` pixels, over the dark violet of a card.
    static std::vector<float> Painted(const std::vector<IconLayer>& layers, Color outline, float outlineWidth) {
        const Raster raster = PaintIcon(layers, Side, outline, outlineWidth);
        std::vector<float> pixels;
        constexpr float Card[] = {0.23f, 0.16f, 0.42f};
        for (size_t at = 0; at < raster.Pixels.size(); at += 4) {
            const float alpha = float(raster.Pixels[at + 3]) / 255;
            for (size_t channel = 0; channel < 3; ++channel) {
                pixels.push_back(float(raster.Pixels[at + channel]) / 255 + Card[channel] * (1 - alpha));
            }
        }
        return pixels;
    }

    /// The mean difference of two pictures' colours, from 0 for the same picture to 1.
    static float Difference(const std::vector<float>& one, const std::vector<float>& other) {
        float sum = 0;
        for (size_t at = 0; at < one.size(); ++at) sum += std::abs(one[at] - other[at]);
        return sum / float(one.size());
    }

    /// Writes the family's icons in a row each of eight at `Side` pixels into $TARNWICK_SHOTS, to be looked at.
    static void SaveSheet(const std::string& name, const std::vector<std::vector<float>>& pictures) {
        const char* folder = std::getenv("TARNWICK_SHOTS");
        if (!folder || pictures.empty()) return;
        constexpr int Columns = 8;
        constexpr int Cell = Side + 8;
        const int rows = int(pictures.size() + Columns - 1) / Columns;
        Bitmap sheet({Columns * Cell, rows * Cell});
        for (auto& pixel : sheet.Pixels) pixel = {59, 41, 107, 255};
        for (size_t index = 0; index < pictures.size(); ++index) {
            const int left = int(index % Columns) * Cell + 4;
            const int top = int(index / Columns) * Cell + 4;
            for (int y = 0; y < Side; ++y) {
                for (int x = 0; x < Side; ++x) {
                    const float* rgb = &pictures[index][size_t(y * Side + x) * 3];
                    sheet.At(left + x, sheet.Size.y - 1 - (top + y)) = {uint8_t(std::min(rgb[0], 1.0f) * 255),
                                                                        uint8_t(std::min(rgb[1], 1.0f) * 255),
                                                                        uint8_t(std::min(rgb[2], 1.0f) * 255), 255};
                }
            }
        }
        sheet.SavePng(std::filesystem::path(folder) / ("icons_" + name + ".png"));
    }

    /// The sprite of that key if it is drawn for the game, with no emoji or portrait in it; null, with a failure, if
    /// not.
    static Ref<Sprite> Drawn(const std::string& key) {
        EXPECT_FALSE(Sprite::FromKey(key)) << key << " is an emoji or a portrait, not an icon drawn for it";
        const auto sprite = Assets::Load<Sprite>(key);
        EXPECT_TRUE(sprite) << key;
        if (!sprite) return nullptr;
        EXPECT_TRUE(sprite->Glyph.empty()) << key;
        EXPECT_FALSE(sprite->Layers.empty()) << key;
        for (const auto& layer : sprite->Layers) EXPECT_TRUE(layer.Glyph.empty()) << key << " draws an emoji in it";
        return sprite;
    }

    /// Of the pixels within the convex hull of what a sign covers, the share that is not its main colour: a gap, a
    /// notch or a mark of another colour. 0 for a filled disc or any other plain blob.
    static float SignDetail(const Raster& sign) {
        const auto luminance = [](const uint8_t* pixel) {
            return (0.2126f * pixel[0] + 0.7152f * pixel[1] + 0.0722f * pixel[2]) / 255;
        };
        using Point = std::pair<int, int>;
        std::vector<Point> covered;
        std::vector<float> shades;
        for (int x = 0; x < sign.Width; ++x) {
            for (int y = 0; y < sign.Height; ++y) {
                if (sign.At(x, y)[3] >= 128) covered.emplace_back(x, y);
                if (sign.At(x, y)[3] == 255) shades.push_back(luminance(sign.At(x, y)));
            }
        }
        if (covered.size() < 3 || shades.empty()) return 0;
        std::ranges::nth_element(shades, shades.begin() + shades.size() / 2);
        const float main = shades[shades.size() / 2];
        // The hull's corners, counter-clockwise, by the monotone chain over the points sorted by x.
        const auto turn = [](Point o, Point a, Point b) {
            return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
        };
        std::vector<Point> hull;
        for (int pass = 0; pass < 2; ++pass) {
            const size_t start = hull.size();
            for (size_t index = 0; index < covered.size(); ++index) {
                const Point point = pass == 0 ? covered[index] : covered[covered.size() - 1 - index];
                while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), point) <= 0)
                    hull.pop_back();
                hull.push_back(point);
            }
            hull.pop_back();
        }
        int inside = 0;
        int detail = 0;
        for (int x = 0; x < sign.Width; ++x) {
            for (int y = 0; y < sign.Height; ++y) {
                bool within = true;
                for (size_t corner = 0; corner < hull.size() && within; ++corner)
                    within = turn(hull[corner], hull[(corner + 1) % hull.size()], {x, y}) >= 0;
                if (!within) continue;
                ++inside;
                const uint8_t* pixel = sign.At(x, y);
                if (pixel[3] < 128 || std::abs(luminance(pixel) * 255 / pixel[3] - main) > 0.2f) ++detail;
            }
        }
        return float(detail) / float(inside);
    }

    /// Each kind has an icon of its own, drawn for the game, and no two kinds' icons look nearly alike at `Side`.
    static void ExpectToldApart(const std::string& family, const Icons& icons) {
        ASSERT_FALSE(icons.empty()) << family;
        std::map<std::string, std::string> kindOfIcon;
        std::vector<std::vector<float>> pictures;
        for (const auto& [kind, key] : icons) {
            SCOPED_TRACE(family + " " + kind + " (" + key + ")");
            const auto [sharer, fresh] = kindOfIcon.emplace(key, kind);
            EXPECT_TRUE(fresh) << "shares its icon with " << sharer->second;
            const auto sprite = Drawn(key);
            ASSERT_TRUE(sprite);
            pictures.push_back(Painted(*sprite));
        }
        SaveSheet(family, pictures);
        // The least apart of the game's own, two palette swaps of one shape, differ by 0.043; the same picture by 0.
        constexpr float Apart = 0.035f;
        for (size_t one = 0; one < pictures.size(); ++one) {
            for (size_t other = one + 1; other < pictures.size(); ++other) {
                const float difference = Difference(pictures[one], pictures[other]);
                EXPECT_GT(difference, Apart) << family << ": " << icons[one].first << " and " << icons[other].first
                                             << " look alike, " << difference << " apart";
            }
        }
    }
};

TEST_F(GameIcons, EveryGearKindHasItsOwnDrawnIcon) {
    ExpectToldApart("gear", GearIcons());
}

TEST_F(GameIcons, EveryRuneKindHasItsOwnDrawnIcon) {
    ExpectToldApart("runes", RuneIcons());
}

// A rune's sign, carved into its stone over the glow, must read at 48 pixels: more than a patch of one colour, it has
// marks of ink, notches or gaps inside its outline. The zombie's hand of thin fingers merged into a pale blob there.
TEST_F(GameIcons, EveryRunesSignHasMarksInsideItsOutline) {
    for (const auto& [kind, key] : RuneIcons()) {
        SCOPED_TRACE(kind + " (" + key + ")");
        const auto sprite = Drawn(key);
        ASSERT_TRUE(sprite);
        const auto glow = std::ranges::find_if(sprite->Layers.rbegin(), sprite->Layers.rend(),
                                               [](const IconLayer& layer) { return layer.Blur > 0; });
        ASSERT_NE(glow, sprite->Layers.rend()) << "no glow behind the sign";
        const std::vector<IconLayer> sign(glow.base(), sprite->Layers.end());
        // The ghost's, with two eyes and a mouth on a plain sheet, comes to 0.11; the zombie's blob came to 0.04.
        EXPECT_GT(SignDetail(PaintIcon(sign, Side, Color::Clear, sprite->OutlineWidth)), 0.08f);
    }
}

TEST_F(GameIcons, EveryScreenHasItsOwnDrawnIcon) {
    ExpectToldApart("screens", ScreenIcons());
}

TEST_F(GameIcons, EveryArtifactAndItsShardsHaveTheirOwnDrawnIcon) {
    ExpectToldApart("artifacts", ArtifactIcons());
}

TEST_F(GameIcons, EveryStatHasItsOwnDrawnIcon) {
    ExpectToldApart("stats", StatIcons());
}

TEST_F(GameIcons, EveryPassiveSkillHasItsOwnDrawnMark) {
    ExpectToldApart("passives", PassiveIcons());
}

// The video buttons' clapperboard, the statistics' chart, the way out and the wave bar's marks are drawn and told
// apart, and so are the battle report's figures; each is the same wherever it stands, and the attack and the health are
// the hero's stats as the gear and the rune book show them.
TEST_F(GameIcons, TheBattleWindowsSymbolsAreDrawn) {
    ExpectToldApart("battle", BattleSymbols());
    ExpectToldApart("report", ReportIcons());
    for (const auto& [symbol, place] : BattleSymbolPlaces()) EXPECT_EQ(place, symbol);
}

// Each dungeon's tab and header wear the mark of its element, as the army's elements do; its attempts' tickets and
// the dialog that opens it on a closed day are drawn too.
TEST_F(GameIcons, TheDungeonsWearTheirElementsMarks) {
    const auto screen = Shelved("ElementalDungeonsView");
    auto drawn = DungeonTabIcons();
    drawn.emplace_back("Attempt", PictureOn(screen, "Content/Attempts/Tickets/T1/On"));
    drawn.emplace_back("Unlock", PictureOn(Shelved("UnlockDungeonDialog"), "Frame/Emblem/Icon"));
    ExpectToldApart("dungeons", drawn);
    EXPECT_EQ(PictureOn(screen, "Content/Attempts/Tickets/T1/Off"), drawn[3].second);
    const auto looks = Assets::Load<UISettings>("GearLooks");
    const auto icons = DungeonTabIcons();
    const std::map<std::string, std::string> tabs(icons.begin(), icons.end());
    const std::map<EntityElement, std::string> tabOf = {{EntityElement::Skeletal, "Skeletal"},
                                                        {EntityElement::Spectral, "Spectral"},
                                                        {EntityElement::Demonic, "Demonic"}};
    for (const auto& dungeon : Rows<ElementalDungeonDefinition>()) {
        SCOPED_TRACE(dungeon->Name);
        const auto& mark = looks->GetElementIcon(dungeon->Element);
        ASSERT_TRUE(mark);
        EXPECT_EQ(dungeon->ElementImage.Asset2DKey, mark->GetKey());
        ASSERT_TRUE(tabOf.contains(dungeon->Element));
        EXPECT_EQ(tabs.at(tabOf.at(dungeon->Element)), mark->GetKey());
    }
}

// The quest book's chests, closed and open, are drawn for each kind of step, and so is the glint on an opened one; the
// points that open them are drawn, and the track's counter shows them.
TEST_F(GameIcons, EveryQuestChestIsDrawn) {
    ExpectToldApart("chests", QuestChestIcons());
    const auto points = QuestPointIcons();
    ExpectToldApart("quest_points", points);
    const auto book = Shelved("QuestView");
    for (const auto& [counter, track] : {std::pair("Daily", "DailyTrack"), std::pair("Weekly", "WeeklyTrack")}) {
        const auto shown = std::ranges::find(points, std::string(track), &Icons::value_type::first);
        ASSERT_NE(shown, points.end()) << track;
        EXPECT_EQ(PictureOn(book, std::string("Frame/Track/Bar/Points/") + counter + "/Icon"), shown->second);
    }
    for (const auto& track : Rows<PersonalQuestTrackDefinition>()) {
        for (const auto& stage : track->Stages) {
            SCOPED_TRACE(track->Name + " at " + std::to_string(stage.RequiredPoints));
            EXPECT_TRUE(Drawn(stage.ChestLidImageKey));
        }
    }
}

// The daily login's calendar pays in currencies whose icons are drawn, the keys among them, and each day's reward shows
// a drawn picture.
TEST_F(GameIcons, TheDailyLoginsRewardsAreDrawn) {
    const auto [currencies, days] = DailyLoginIcons();
    ExpectToldApart("daily_login", currencies);
    EXPECT_FALSE(days.empty());
    for (const auto& day : days) EXPECT_TRUE(Drawn(day));
}

// The icons that fly to a counter as a claim pays are those of the currency that each flight is for: the pass's silver
// keys flew for its energy and its gold keys for its silver keys. A flight lands on a counter of its own currency,
// which it counts up to what the wallet holds of it: the pass's keys flew to the top bar's gold, which read 0 and 1
// while they flew.
TEST_F(GameIcons, EveryCurrencyFliesWithItsOwnIcon) {
    std::map<int64_t, Ref<CurrencyDefinition>> currencies;
    for (const auto& currency : Tables::ReadRows<CurrencyDefinition>()) currencies[currency->Id] = currency;
    for (const char* screen :
         {"BattlePassView", "LiveOpsEventView", "QuestView", "BaseBuildingView", "ElementalDungeonsView",
          "LibraryEnemyDetailView", "LibraryView", "MainView", "ShopView"}) {
        const auto shelved = Shelved(screen);
        const auto flights = shelved->FindAllInChildren<CurrencyCollectionEffect>(Inactive::Include);
        const auto targets = shelved->FindAllInChildren<CollectionTarget>(Inactive::Include);
        EXPECT_FALSE(flights.empty()) << screen;
        for (const auto& flight : flights) {
            SCOPED_TRACE(std::string(screen) + " " + flight->GetSceneObject()->GetName());
            const auto currency = currencies.find(flight->CurrencyId());
            ASSERT_NE(currency, currencies.end()) << flight->CurrencyId();
            const auto target = std::ranges::find(targets, flight->CollectionTargetId(), &CollectionTarget::Id);
            const auto counter = target != targets.end() ? (*target)->updatableCounter : nullptr;
            const auto chip = counter ? counter->GetTransform()->GetParent() : nullptr;
            if (const auto owned = chip ? chip->GetSceneObject()->GetComponent<CurrencyOwnedWidget>() : nullptr)
                EXPECT_EQ(owned->CurrencyId(), flight->CurrencyId()) << "lands on " << flight->CollectionTargetId();
            // A flight with no particles of its own only counts the counter up.
            const auto particles = flight->GetSceneObject()->GetComponent<InterfaceParticles>();
            if (!particles) continue;
            ASSERT_TRUE(particles->Icon);
            EXPECT_EQ(particles->Icon->GetKey(), currency->second->Asset2DKey.Asset2DKey) << currency->second->Name;
        }
    }
}

// The army's element marks and the set bonuses' stats are the same icons as the stats they stand for.
TEST_F(GameIcons, TheElementsAndTheSetBonusesWearTheStatsIcons) {
    const auto looks = Assets::Load<UISettings>("GearLooks");
    const auto book = Shelved("RuneManagementView");
    const auto bonus = Shelved("ArtifactSetBonus");
    const auto dialog = Shelved("ArtifactDetailWindow");
    const std::tuple<const char*, Ref<Sprite>, std::string> same[] = {
        {"skeletal", looks->skeletalIcon, PictureOn(book, "Bonuses/Stats/Skeletal/Icon")},
        {"spectral", looks->spectralIcon, PictureOn(book, "Bonuses/Stats/Spectral/Icon")},
        {"demonic", looks->demonicIcon, PictureOn(book, "Bonuses/Stats/Demonic/Icon")},
        {"attack", Assets::Load<Sprite>(PictureOn(bonus, "AttackIcon")), PictureOn(dialog, "Frame/Stats/Attack/Icon")},
        {"health", Assets::Load<Sprite>(PictureOn(bonus, "HealthIcon")), PictureOn(dialog, "Frame/Stats/Health/Icon")},
    };
    for (const auto& [name, mark, stat] : same) {
        ASSERT_TRUE(mark) << name;
        EXPECT_EQ(mark->GetKey(), stat) << name;
    }
}

// The timers wear one hourglass wherever a wait is counted down: the shop's rotating offers and timed blocks, its
// popups' headers and the patrol; the inbox's letters, read and unread, its gifts and its empty mailbox are drawn and
// told apart, and the home screen's inbox button shows the unread letter; the home screen, the yard and the town share
// one drawn moon.
TEST_F(GameIcons, TheTimersTheInboxAndTheMoonAreDrawn) {
    const auto timers = {PictureOn(Shelved("ShopRotatingOffer"), "Timer/Clock"),
                         PictureOn(Shelved("ShopBlockTimer"), "Row/Clock"),
                         PictureOn(Shelved("DefaultHeader"), "Timer/Row/Clock"),
                         PictureOn(Shelved("IdleWindow"), "Frame/Time/Running/Icon"),
                         PictureOn(Shelved("IdleWindow"), "Frame/Time/Full/Icon")};
    for (const auto& timer : timers) {
        EXPECT_EQ(timer, "Hourglass");
        EXPECT_TRUE(Drawn(timer));
    }
    const auto inbox = PicturesOn("InboxWindow", {{"Unread", "Frame/List/Content/Row/Unread"},
                                                  {"Read", "Frame/List/Content/Row/Read"},
                                                  {"Gift", "Frame/List/Content/Row/Gift"},
                                                  {"Empty", "Frame/Empty/Picture"}});
    ExpectToldApart("inbox", inbox);
    EXPECT_EQ(PictureOn(Shelved("MainView"), "Inbox/Icon"), inbox[0].second);
    const auto moon = PictureOn(Shelved("MainView"), "Moon");
    EXPECT_TRUE(Drawn(moon));
    EXPECT_EQ(PictureOn(Shelved("UpgradeyardView"), "Moon"), moon);
    EXPECT_EQ(PictureOn(Shelved("BaseBuildingView"), "Moon"), moon);
}

// Every level of the army's and the weapons' skill trees shows a family's portrait or a badge drawn for the game, and
// the badges are told apart at 48 pixels, since a level-up's cards and a learned skill's panel show them side by side.
// A badge serves one meaning wherever it stands, so it is counted once, under the first skill that wears it.
TEST_F(GameIcons, EveryMinionAndWeaponSkillWearsADrawnBadge) {
    const auto abilities = AbilitiesById();
    Icons badges;
    std::map<std::string, std::string> wearer;
    for (const auto& tree : Rows<AbilityTreeDefinition>()) {
        if (tree->AbilityType != AbilityType::Minion && tree->AbilityType != AbilityType::Weapon) continue;
        for (const auto* levels : {&tree->SkeletalAbilities, &tree->SpectralAbilities, &tree->DemonicAbilities,
                                   &tree->Abilities, &tree->Evolutions}) {
            for (const auto& level : *levels) {
                const auto ability = abilities.find(level.DefinitionId);
                ASSERT_NE(ability, abilities.end()) << tree->Name << " " << level.DefinitionId;
                const auto& name = ability->second->Name;
                const auto& key = ability->second->Icon.Asset2DKey;
                if (key.starts_with("Model:")) {
                    EXPECT_TRUE(Sprite::FromKey(key)) << name << ": " << key;
                    continue;
                }
                if (wearer.emplace(key, name).second) badges.emplace_back(name, key);
            }
        }
    }
    ExpectToldApart("upgrades", badges);
}

// Each weapon shows as a skill in the drawing of the plainest gear that selects it, the picture that the gear screen
// shows for it: the battle bar and the battle report take the weapon's icons, the card, the owned row, the learned
// panel, the new-skill scene and the library those of its tree's unlock and evolution. The held weapon's model, framed
// whole in a square, read as a thin white stick there, where the gear screen showed a skull staff. At 48 pixels the
// drawing covers a good share of its square, as a stick two pixels wide does not.
TEST_F(GameIcons, EachWeaponShowsAsASkillInItsGearsDrawing) {
    const auto abilities = AbilitiesById();
    std::map<int64_t, Ref<AbilityTreeDefinition>> trees;
    for (const auto& tree : Tables::ReadRows<AbilityTreeDefinition>()) trees[tree->Id] = tree;
    std::map<int64_t, Ref<GearDefinition>> gear;
    for (const auto& piece : Rows<GearDefinition>()) gear[piece->Id] = piece;
    const auto weapons = Rows<PlayerWeaponDefinition>();
    ASSERT_EQ(weapons.size(), 4u);
    for (const auto& weapon : weapons) {
        SCOPED_TRACE(weapon->Name);
        Ref<GearDefinition> plainest;
        for (const auto& link : weapon->LinkedGears) {
            const auto piece = gear.find(link.DefinitionId);
            ASSERT_NE(piece, gear.end()) << link.DefinitionId;
            if (!plainest || piece->second->Tier < plainest->Tier) plainest = piece->second;
        }
        ASSERT_TRUE(plainest);
        const std::string& drawing = plainest->Icon.Asset2DKey;
        EXPECT_EQ(weapon->IconAsset.Asset2DKey, drawing);
        EXPECT_EQ(weapon->FirstEvolutionIconAsset.Asset2DKey, drawing);
        EXPECT_EQ(weapon->SecondEvolutionIconAsset.Asset2DKey, drawing);
        const auto tree = trees.find(weapon->WeaponTree.DefinitionId);
        ASSERT_NE(tree, trees.end());
        int levels = 0;
        for (const auto* kinds : {&tree->second->SkeletalAbilities, &tree->second->SpectralAbilities,
                                  &tree->second->DemonicAbilities, &tree->second->Evolutions}) {
            for (const auto& level : *kinds) {
                const auto ability = abilities.find(level.DefinitionId);
                ASSERT_NE(ability, abilities.end()) << level.DefinitionId;
                EXPECT_EQ(ability->second->Icon.Asset2DKey, drawing) << ability->second->Name;
                ++levels;
            }
        }
        EXPECT_EQ(levels, 4) << "three unlocks and an evolution";
        const auto sprite = Drawn(drawing);
        ASSERT_TRUE(sprite);
        const Raster raster = PaintIcon(sprite->Layers, Side, sprite->Outline, sprite->OutlineWidth);
        int covered = 0;
        for (size_t at = 3; at < raster.Pixels.size(); at += 4) covered += raster.Pixels[at] >= 128 ? 1 : 0;
        // The scythe's drawing covers the least of the four, 0.37 of its square; a stick two pixels wide drawn across
        // it with the same contour, 0.11.
        EXPECT_GT(float(covered) / float(Side * Side), 0.2f) << drawing;
    }
}

// The tutorial's hand is drawn, and is the same hand wherever it points: up, down, and at the gate run's steering.
TEST_F(GameIcons, TheTutorialsHandIsDrawn) {
    const auto pointer = Shelved("TutorialPointer");
    const auto hand = PictureOn(pointer, "FromBelow/Bob/Hand");
    EXPECT_TRUE(Drawn(hand));
    EXPECT_EQ(PictureOn(pointer, "FromAbove/Bob/Hand"), hand);
    EXPECT_EQ(PictureOn(Shelved("GateRunner"), "Manager/Content/Canvas/HowToPlay/Hand"), hand);
}

// The pass's points, its tracks and the tickets that buy them are drawn and told apart from the currencies beside
// them; the season, the home screen's card and the dialogs show the same pictures, and the store sells every track
// under its ticket.
TEST_F(GameIcons, ThePassIsDrawn) {
    std::map<std::string, std::string> currencies;
    for (const auto& currency : Rows<CurrencyDefinition>())
        currencies[currency->Name] = currency->Asset2DKey.Asset2DKey;
    const auto& points = currencies["PassPoints"];
    const auto& tracks = currencies["PassTracks"];
    ExpectToldApart("pass", {{"Points", points},
                             {"Tracks", tracks},
                             {"Gold", currencies["Gold"]},
                             {"Gems", currencies["Gems"]},
                             {"Attempt", "Ticket_Attempt"},
                             {"Star", "Star"}});
    EXPECT_EQ(currencies["EventTracks"], tracks);
    for (const auto& pass : Rows<BattlePassDefinition>()) {
        if (pass->Type == BattlePassType::BattlePass) EXPECT_EQ(pass->Asset2DKey.Asset2DKey, points) << pass->Name;
    }
    EXPECT_EQ(PictureOn(Shelved("BattlePassWidget"), "Icon"), points);
    EXPECT_EQ(PictureOn(Shelved("BattlePassBuyStageDialogSimple"), "Frame/Emblem/Icon"), points);
    EXPECT_EQ(PictureOn(Shelved("BattlePassPurchaseDialog"), "Frame/Emblem/Icon"), tracks);
    std::map<int64_t, Ref<RewardTableDefinition>> tables;
    for (const auto& table : Tables::ReadRows<RewardTableDefinition>()) tables[table->Id] = table;
    for (const auto& pass : Rows<BattlePassDefinition>()) {
        for (const int64_t id : {pass->AdvancedStoreItemDefinitionId, pass->PremiumStoreItemDefinitionId,
                                 pass->DoubleStoreItemDefinitionId}) {
            for (const auto& item : Rows<StoreItemDefinition>()) {
                if (item->Id != id) continue;
                SCOPED_TRACE(pass->Name + " " + item->Name);
                EXPECT_EQ(item->IconSprite.Asset2DKey, tracks);
                const auto table = tables.find(item->RewardTable.DefinitionId);
                ASSERT_NE(table, tables.end());
                EXPECT_EQ(table->second->RewardInfo.Asset2DKey, tracks);
            }
        }
    }
    EXPECT_EQ(PictureOn(Shelved("BattlePassView"), "Frame/Header/SeasonInfo/Time/Clock"), "Hourglass");
}

// The live event's candy, ticket and candle are drawn and told apart from the currencies beside them, and so is its
// chest, the Frost chest: one drawing in the event window, in the store and in the chest window that opens it, whose
// opened body and light are drawn too. Its window, its flights and its pass show the same pictures.
TEST_F(GameIcons, TheLiveEventIsDrawn) {
    std::map<int64_t, Ref<CurrencyDefinition>> currencies;
    for (const auto& currency : Rows<CurrencyDefinition>()) currencies[currency->Id] = currency;
    const auto keyOf = [&](const Selection<ICurrencyDefinition>& selection) {
        const auto currency = currencies.find(selection.DefinitionId);
        return currency == currencies.end() ? std::string("none") : currency->second->Asset2DKey.Asset2DKey;
    };
    std::map<int64_t, Ref<StoreItemDefinition>> items;
    for (const auto& item : Rows<StoreItemDefinition>()) items[item->Id] = item;
    std::map<int64_t, Ref<RewardTableDefinition>> tables;
    for (const auto& table : Tables::ReadRows<RewardTableDefinition>()) tables[table->Id] = table;
    std::map<int64_t, Ref<BattlePassDefinition>> passes;
    for (const auto& pass : Rows<BattlePassDefinition>()) passes[pass->Id] = pass;
    const auto window = Shelved("LiveOpsEventView");
    const auto events = Rows<LiveOpsEventDefinition>();
    ASSERT_FALSE(events.empty());
    for (const auto& event : events) {
        SCOPED_TRACE(event->Name);
        const auto settings = As<EventSingleDungeonSettings>(event->Settings);
        ASSERT_TRUE(settings);
        const auto pass = passes.find(settings->EventBattlePass.DefinitionId);
        ASSERT_NE(pass, passes.end());
        const auto candy = keyOf(settings->ChestCurrency);
        const auto ticket = keyOf(settings->DungeonKeyCurrency);
        const auto candle = keyOf(pass->second->PointsCurrencyDefinition);
        const auto chest = items.find(settings->ChestStoreItem.DefinitionId);
        ASSERT_NE(chest, items.end());
        ExpectToldApart("live_ops", {{"Candy", candy},
                                     {"Ticket", ticket},
                                     {"Candle", candle},
                                     {"Chest", chest->second->IconSprite.Asset2DKey},
                                     {"Tracks", keyOf(pass->second->PremiumBattlePassCurrencyDefinition)},
                                     {"Gold", "Coin"},
                                     {"Gems", "Gem"},
                                     {"Attempt", "Ticket_Attempt"},
                                     {"BlackCandle", "Artifact_Black_Candle"},
                                     {"Gift", "Gift"}});
        EXPECT_EQ(pass->second->Asset2DKey.Asset2DKey, candle);
        // The chest window opens the event's chest by the key of the chest that the event window shows.
        EXPECT_EQ(chest->second->IconSprite.Asset2DKey, "ChristmasChest");
        const auto table = tables.find(settings->ChestRewardTable.DefinitionId);
        ASSERT_NE(table, tables.end());
        EXPECT_EQ(table->second->RewardInfo.Asset2DKey, "ChristmasChest");
        EXPECT_EQ(PictureOn(window, "Frame/Chest/Icon"), "ChristmasChest");
        EXPECT_EQ(PictureOn(window, "TopBar/Candies/Icon"), candy);
        EXPECT_EQ(PictureOn(window, "Frame/Chest/Open/Price/Icon"), candy);
        EXPECT_EQ(PictureOn(window, "TopBar/Tickets/Icon"), ticket);
        EXPECT_EQ(PictureOn(window, "Frame/Night/Play/Tickets/Icon"), ticket);
        const auto play = items.find(settings->PlayStoreItem.DefinitionId);
        ASSERT_NE(play, items.end());
        EXPECT_EQ(play->second->IconSprite.Asset2DKey, ticket);
    }
    EXPECT_TRUE(Drawn("ChristmasChest_body"));
    EXPECT_TRUE(Drawn("ChristmasChest_lid"));
    EXPECT_EQ(PictureOn(window, "Frame/Ends/Clock"), "Hourglass");
}

// The shared dialogs' emblems, the toasts' and the account's are drawn and told apart; a dialog that names none
// shows the skull of a danger, as the gate run's and the overrun's defeats do.
TEST_F(GameIcons, TheDialogsEmblemsAreDrawn) {
    const auto emblem = [](std::string_view dialog) { return PictureOn(Shelved(dialog), "Frame/Emblem/Icon"); };
    const auto toast = [](std::string_view kind) { return PictureOn(Shelved(kind), "Plate/Icon"); };
    ExpectToldApart("dialogs", {{"Choice", emblem("ChoiceDialog")},
                                {"Consent", emblem("ConsentDialog")},
                                {"Error", emblem("BaseErrorDialog")},
                                {"NoInternet", emblem("InternetConnectionErrorDialog")},
                                {"Test", emblem("TestDialog")},
                                {"Variants", emblem("AbVersionContentDialog")},
                                {"Connection", emblem("ConnectionErrorDialog")},
                                {"Maintenance", emblem("MaintenanceErrorDialog")},
                                {"Login", emblem("GoogleLoginDialog")},
                                {"Restart", emblem("RestartMessageDialog")},
                                {"Review", emblem("ReviewAppDialog")},
                                {"Danger", emblem("Dialog")},
                                {"PassStage", emblem("BattlePassBuyStageDialogSimple")},
                                {"PassTracks", emblem("BattlePassPurchaseDialog")},
                                {"ErrorToast", toast("toast_message_error")},
                                {"Info", toast("toast_message_default")},
                                {"Success", toast("toast_message_success")}});
    EXPECT_EQ(emblem("MaintenanceWarningDialog"), emblem("MaintenanceErrorDialog"));
    EXPECT_EQ(toast("toast_message_warning"), emblem("BaseErrorDialog"));
    EXPECT_EQ(emblem("BattlePassInfoDialog"), emblem("ConsentDialog"));
    EXPECT_EQ(PictureOn(Shelved("GateRunner"), "Manager/Content/Canvas/Fail/Skull"), emblem("Dialog"));
    EXPECT_EQ(PictureOn(Shelved("JoyrideDefeatWindow"), "Frame/Skull/Icon"), emblem("Dialog"));
}

// What the settings, the notification window, the stand-in advertisement and the screens' change show is drawn, and
// the settings' sound and music are told apart.
TEST_F(GameIcons, TheWindowsPicturesAreDrawn) {
    const auto settings = Shelved("SettingsView");
    ExpectToldApart("settings", {{"Sounds", PictureOn(settings, "Frame/Sound/Sounds/Icon")},
                                 {"Music", PictureOn(settings, "Frame/Sound/Music/Icon")}});
    const auto transition = Shelved("TransitionLayer");
    for (const auto& [name, key] :
         Icons{{"Bell", PictureOn(Shelved("NotificationPermissionWindowView"), "Frame/Bell/Icon")},
               {"Advertisement", PictureOn(Shelved("AdPanel"), "Lines/Picture")},
               {"Bat", PictureOn(transition, "Bats/Bat1")},
               {"Eye", PictureOn(transition, "Eyes/Left")},
               {"Moon", PictureOn(Shelved("LoadingOverlay"), "Moon")}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Drawn(key));
    }
    for (const char* bat : {"Bats/Bat2", "Bats/Bat3", "Bats/Bat4", "Bats/Bat5", "Bats/Bat6"})
        EXPECT_EQ(PictureOn(transition, bat), PictureOn(transition, "Bats/Bat1"));
    EXPECT_EQ(PictureOn(transition, "Eyes/Right"), PictureOn(transition, "Eyes/Left"));
}

/// The distinct pictures of a family whose kinds may share one, such as two counters of the same gold: each picture
/// once, named by the first kind that shows it.
Icons EachPictureOnce(const Icons& icons) {
    Icons once;
    for (const auto& icon : icons) {
        if (std::ranges::find(once, icon.second, &Icons::value_type::second) == once.end()) once.push_back(icon);
    }
    return once;
}

// The yard's graves each wear a drawn bonus of their own, the one not yet woken too, and the hero's attack and health
// are the stats that the gear shows.
TEST_F(GameIcons, EveryYardBonusHasItsOwnDrawnIcon) {
    Icons icons;
    for (const auto& bonus : Rows<GraveBonusDefinition>()) icons.emplace_back(bonus->Name, bonus->GraveIcon.Asset2DKey);
    ExpectToldApart("yard", icons);
    const std::map<std::string, std::string> graves(icons.begin(), icons.end());
    EXPECT_EQ(graves.at("HeroAttack"), "Stat_Attack");
    EXPECT_EQ(graves.at("HeroHealth"), "Stat_Health");
}

// Each of the shop's and the wardrobe's stores shows its items in drawn pictures, told apart from the others of the
// store (a skin shows its portrait), and what each sells is drawn for the reward's contents; the town's forge raises
// the army's attack, the hero's attack and health with the icons that the yard gives them.
TEST_F(GameIcons, EveryStoreItemAndItsRewardAreDrawn) {
    std::map<int64_t, Ref<StoreItemDefinition>> items;
    for (const auto& item : Tables::ReadRows<StoreItemDefinition>()) items[item->Id] = item;
    std::map<int64_t, Ref<RewardTableDefinition>> tables;
    for (const auto& table : Tables::ReadRows<RewardTableDefinition>()) tables[table->Id] = table;
    const std::set<std::string> shown = {"recharge", "equipment", "packs", "value", "offers", "wardrobe"};
    size_t stores = 0;
    for (const auto& store : Rows<StoreDefinition>()) {
        if (!shown.contains(store->StoreKey)) continue;
        ++stores;
        Icons icons;
        for (const auto& selection : store->OrderedItems) {
            const auto item = items.find(selection.DefinitionId);
            ASSERT_NE(item, items.end()) << store->Name;
            // What opens an offer, sold for nothing and never shown.
            if (item->second->DisplayName.empty()) continue;
            const auto table = tables.find(item->second->RewardTable.DefinitionId);
            ASSERT_NE(table, tables.end()) << item->second->Name;
            for (const auto& key : {item->second->IconSprite.Asset2DKey, table->second->RewardInfo.Asset2DKey}) {
                SCOPED_TRACE(item->second->Name);
                if (!key.starts_with("Model:")) EXPECT_TRUE(Drawn(key));
            }
            if (!item->second->IconSprite.Asset2DKey.starts_with("Model:"))
                icons.emplace_back(item->second->Name, item->second->IconSprite.Asset2DKey);
        }
        if (icons.size() > 1) ExpectToldApart("store_" + store->StoreKey, EachPictureOnce(icons));
    }
    EXPECT_EQ(stores, shown.size());
    std::map<std::string, std::string> yard;
    for (const auto& bonus : Rows<GraveBonusDefinition>()) yard[bonus->Name] = bonus->GraveIcon.Asset2DKey;
    size_t bonuses = 0;
    for (const auto& building : Rows<BuildingDefinition>()) {
        const auto battle = As<BattleBonusBuilding>(building->BuildingType);
        if (!battle) continue;
        for (const auto& level : battle->LevelUpRewards) {
            for (const auto& bonus : level.Bonuses) {
                SCOPED_TRACE(building->Name);
                ++bonuses;
                const auto& key = bonus.IconKey.Asset2DKey;
                if (As<AttackBonus>(bonus.Bonus))
                    EXPECT_EQ(key, yard.at("HeroAttack"));
                else if (As<HealthBonus>(bonus.Bonus))
                    EXPECT_EQ(key, yard.at("HeroHealth"));
                else if (As<MinionFamilyBonusDamage>(bonus.Bonus))
                    EXPECT_EQ(key, yard.at("MinionAttack"));
                else
                    EXPECT_TRUE(Drawn(key));
            }
        }
    }
    EXPECT_GT(bonuses, 0u);
}

// Every feature that a player's progress opens, with a screen of its own or not, shows a drawn picture of its own.
TEST_F(GameIcons, EveryFeatureHasItsOwnDrawnPicture) {
    Icons icons;
    for (const auto& feature : Rows<UnlockableDefinition>()) {
        if (const auto unlockable = As<UnlockableEnum>(feature->Unlockable))
            icons.emplace_back(feature->Name, unlockable->ImageKey.Asset2DKey);
    }
    ExpectToldApart("features", icons);
}

// The counters that quests and achievements count show drawn pictures, told apart where they count different things;
// the gold earned and spent share the coin.
TEST_F(GameIcons, EveryStatisticIsDrawn) {
    Icons icons;
    for (const auto& statistic : Rows<StatisticDefinition>())
        icons.emplace_back(statistic->Name, statistic->Asset2DKey.Asset2DKey);
    ExpectToldApart("statistics", EachPictureOnce(icons));
}

// Each hex is drawn as it is learned and as it is evolved, and the two are told apart from every other hex's. One
// drawing serves a hex wherever it shows: the skill card, the owned row, the new-skill scene and the library wear its
// tree's unlock, the battle bar and the battle report the hex's own icon, and the evolution's card the evolved hex
// that the battle bar then shows.
TEST_F(GameIcons, EveryHexAndItsEvolutionIsDrawn) {
    const auto abilities = AbilitiesById();
    std::map<int64_t, Ref<AbilityTreeDefinition>> trees;
    for (const auto& tree : Tables::ReadRows<AbilityTreeDefinition>()) trees[tree->Id] = tree;
    const auto iconOf = [&](const Selection<IAbilityDefinition>& ability) {
        const auto found = abilities.find(ability.DefinitionId);
        return found == abilities.end() ? std::string("none") : found->second->Icon.Asset2DKey;
    };
    Icons icons;
    for (const auto& hex : Rows<HexDefinition>()) {
        SCOPED_TRACE(hex->Name);
        icons.emplace_back(hex->Name, hex->HexIcon.Asset2DKey);
        icons.emplace_back(hex->Name + " evolved", hex->HexIconEvolved.Asset2DKey);
        EXPECT_TRUE(Drawn(hex->HexIconEvolved2.Asset2DKey));
        const auto tree = trees.find(hex->HexTree.DefinitionId);
        ASSERT_NE(tree, trees.end());
        for (const auto* unlocks :
             {&tree->second->SkeletalAbilities, &tree->second->SpectralAbilities, &tree->second->DemonicAbilities}) {
            for (const auto& unlock : *unlocks) EXPECT_EQ(iconOf(unlock), hex->HexIcon.Asset2DKey);
        }
        EXPECT_FALSE(tree->second->Evolutions.empty());
        for (const auto& evolution : tree->second->Evolutions)
            EXPECT_EQ(iconOf(evolution), hex->HexIconEvolved.Asset2DKey);
    }
    ExpectToldApart("hexes", icons);
}

// The objectives' marks on the wave bar are drawn and told apart, and so is what a collecting objective counts; the
// evolved skill's star is told apart from a level's star, and the essence of a wave's materials and the joyride's
// trophy are drawn.
TEST_F(GameIcons, TheObjectivesAndTheBattleWindowsPicturesAreDrawn) {
    Icons objectives;
    for (const auto& objective : Rows<ObjectiveDefinition>()) {
        objectives.emplace_back(objective->Name, objective->IconKey.Asset2DKey);
        EXPECT_TRUE(Drawn(objective->FinishedIconKey.Asset2DKey)) << objective->Name;
    }
    for (const auto& drop : Rows<DropDefinition>()) {
        if (drop->DropType == DropType::ObjectiveDrop)
            objectives.emplace_back(drop->Name, drop->OptionalIcon.Asset2DKey);
    }
    ExpectToldApart("objectives", objectives);
    ExpectToldApart("battle_windows", {{"Star", "Star"},
                                       {"Evolved", "StarEvolved"},
                                       {"Essence", "Essence"},
                                       {"Trophy", PictureOn(Shelved("JoyrideVictoryWindow"), "Frame/Chest/Icon")}});
}

// The developer's button beside the battle's pause button, which opens the cheat skills window, is drawn and told apart
// from the pause.
TEST_F(GameIcons, TheCheatSkillsButtonIsDrawn) {
    const auto battle = Shelved("BattleView");
    ExpectToldApart("developer", {{"Cheat skills", PictureOn(battle, "HUD/Header/CheatGrants/Icon")},
                                  {"Pause", PictureOn(battle, "HUD/Header/PauseButton/Icon")}});
}

// A hex's card shows the hex with one of its upgrades' badges beside it: each upgrade wears a drawn badge, told apart
// from the hex and from the others of its tree, and the library's record of the hex lists each upgrade under the
// badge that its card wears. An unclaimed record and a bounty show the gift; the victory and the defeat point at
// their button with the tutorial's hand.
TEST_F(GameIcons, EveryHexUpgradeWearsADrawnBadge) {
    const auto abilities = AbilitiesById();
    std::map<std::string, std::string> badgeOf;
    for (const auto& ability : Tables::ReadRows<AbilityDefinition>()) badgeOf[ability->Name] = ability->Icon.Asset2DKey;
    const auto iconOf = [&](const Selection<IAbilityDefinition>& ability) {
        const auto found = abilities.find(ability.DefinitionId);
        return found == abilities.end() ? std::string("none") : found->second->Icon.Asset2DKey;
    };
    std::map<int64_t, Ref<HexDefinition>> hexOfTree;
    for (const auto& hex : Rows<HexDefinition>()) hexOfTree[hex->HexTree.DefinitionId] = hex;
    for (const auto& tree : Rows<AbilityTreeDefinition>()) {
        const auto hex = hexOfTree.find(tree->Id);
        if (hex == hexOfTree.end()) continue;
        Icons card = {{"Unlock", hex->second->HexIcon.Asset2DKey}, {"Evolved", hex->second->HexIconEvolved.Asset2DKey}};
        for (const auto& upgrade : tree->Abilities)
            card.emplace_back(std::to_string(upgrade.DefinitionId), iconOf(upgrade));
        EXPECT_GT(card.size(), 2u) << tree->Name;
        ExpectToldApart(tree->Name, card);
    }
    std::map<int64_t, Ref<LibraryAbilityUpgradeDefinition>> upgrades;
    for (const auto& upgrade : Tables::ReadRows<LibraryAbilityUpgradeDefinition>()) upgrades[upgrade->Id] = upgrade;
    int hexRecords = 0;
    for (const auto& record : Rows<LibraryRecordDefinition>()) {
        const auto skill = As<LibraryRecordSkill>(record->Data);
        if (!skill || skill->SkillType != LibrarySkillType::Hex) continue;
        SCOPED_TRACE(record->Name);
        ++hexRecords;
        const auto hex = hexOfTree.find(skill->Ability.DefinitionId);
        ASSERT_NE(hex, hexOfTree.end());
        EXPECT_EQ(iconOf(skill->PrimaryAbility), hex->second->HexIcon.Asset2DKey);
        EXPECT_FALSE(skill->AbilityUpgrades.empty());
        for (const auto& listed : skill->AbilityUpgrades) {
            const auto upgrade = upgrades.find(listed.DefinitionId);
            ASSERT_NE(upgrade, upgrades.end()) << listed.DefinitionId;
            EXPECT_EQ(upgrade->second->Icon.Asset2DKey, badgeOf[upgrade->second->Name]) << upgrade->second->Name;
        }
    }
    EXPECT_EQ(hexRecords, int(hexOfTree.size()));
    const auto gift = PictureOn(Shelved("InboxWindow"), "Frame/List/Content/Row/Gift");
    EXPECT_EQ(PictureOn(Shelved("LibraryRecordTile"), "Reward/Gift"), gift);
    EXPECT_EQ(PictureOn(Shelved("LibraryEnemyDetailView"), "Frame/Bounty/Claim/Button/Icon"), gift);
    const auto hand = PictureOn(Shelved("TutorialPointer"), "FromBelow/Bob/Hand");
    EXPECT_EQ(PictureOn(Shelved("VictoryWindowView"), "Frame/Buttons/ConfirmButton/Hand/Finger"), hand);
    EXPECT_EQ(PictureOn(Shelved("DefeatWindowView"), "Frame/Buttons/ConfirmButton/Hand/Finger"), hand);
}

// What a level-up offers once every skill tree is full, the mending, the purse and the feast, is drawn and told apart.
TEST_F(GameIcons, TheGiftsOfAFullSkillTreeAreDrawn) {
    const auto abilities = AbilitiesById();
    Icons gifts;
    std::set<int64_t> seen;
    for (const auto& stage : Rows<StageDefinition>()) {
        for (const auto& gift : stage->AbilitiesAfterLimit) {
            if (!seen.insert(gift.DefinitionId).second) continue;
            const auto ability = abilities.find(gift.DefinitionId);
            ASSERT_NE(ability, abilities.end()) << stage->Name << " " << gift.DefinitionId;
            gifts.emplace_back(ability->second->Name, ability->second->Icon.Asset2DKey);
        }
    }
    ExpectToldApart("full_tree", gifts);
}

/// How far, from 0 to 1, the colours of a picture lie from the face of the disc that it stands on: the mean over the
/// picture's own pixels, painted without the contour that rings every icon, of their difference from the disc's face.
float ApartFromDisc(const Sprite& picture, const Sprite& disc) {
    const Raster raster = PaintIcon(picture.Layers, Side, picture.Outline, 0);
    const Color face = disc.Panel && disc.Panel->FillBottom
                           ? Color::Lerp(disc.Panel->Fill, *disc.Panel->FillBottom, 0.5f)
                       : disc.Panel ? disc.Panel->Fill
                                    : Color::Clear;
    float sum = 0;
    int count = 0;
    for (size_t at = 0; at < raster.Pixels.size(); at += 4) {
        if (raster.Pixels[at + 3] < 128) continue;
        sum +=
            (std::abs(float(raster.Pixels[at]) / 255 - face.r) + std::abs(float(raster.Pixels[at + 1]) / 255 - face.g) +
             std::abs(float(raster.Pixels[at + 2]) / 255 - face.b)) /
            3;
        ++count;
    }
    return count ? sum / float(count) : 0;
}

// A picture that stands on a disc reads by its own colours, not by its contour alone: the notification window's gold
// bell and the gate run's golden cup stood on gold discs, 0.14 and 0.19 apart from them, where the white skull on its
// gold disc lies 0.31 apart.
TEST_F(GameIcons, APictureOnADiscStandsApartFromIt) {
    for (const auto& [window, disc] :
         {std::pair("NotificationPermissionWindowView", "Frame/Bell"), std::pair("JoyrideVictoryWindow", "Frame/Chest"),
          std::pair("JoyrideDefeatWindow", "Frame/Skull")}) {
        SCOPED_TRACE(window);
        const auto shelved = Shelved(window);
        const auto face = Assets::Load<Sprite>(PictureOn(shelved, disc));
        const auto picture = Drawn(PictureOn(shelved, std::string(disc) + "/Icon"));
        ASSERT_TRUE(face && face->Panel && picture);
        EXPECT_GT(ApartFromDisc(*picture, *face), 0.25f) << picture->GetKey() << " on " << face->GetKey();
    }
}

// A gear tile shows its slot's badge at its top left, its rarity's star, and at its bottom corners the relic's mark
// and, in the merge, the worn badge. The worn badge is told apart from every slot's badge as the tile shows it, the
// slot's mark inset on a disc like the badge's own, so that worn armour does not read as a second armour badge; the
// relic's mark is told apart from the marks beside it and from the premium account's crown.
TEST_F(GameIcons, TheGearTilesMarksAreToldApart) {
    const auto screen = Shelved("GearManagementView");
    Icons slots;
    for (const auto& [slot, side] : std::vector<std::pair<std::string, std::string>>{{"Weapon", "Left"},
                                                                                     {"Gloves", "Left"},
                                                                                     {"Necklace", "Left"},
                                                                                     {"Headgear", "Right"},
                                                                                     {"Armor", "Right"},
                                                                                     {"Boots", "Right"}})
        slots.emplace_back(slot, PictureOn(screen, "Hero/Slots/" + side + "/" + slot + "/Empty/Mark"));
    const auto wornKey = PictureOn(Shelved("MergingGearItem"), "Worn");
    const auto relicKey = PictureOn(Shelved("GearItem"), "Root/Common/Relic");
    std::string premium = "none";
    for (const auto& item : Rows<StoreItemDefinition>()) {
        if (item->Name == "premium_pack") premium = item->IconSprite.Asset2DKey;
    }
    Icons marks = slots;
    marks.insert(marks.end(), {{"Worn", wornKey}, {"Relic", relicKey}, {"Rarity", "Star"}, {"Premium", premium}});
    ExpectToldApart("gear_tile", marks);

    const auto worn = Drawn(wornKey);
    ASSERT_TRUE(worn);
    ASSERT_FALSE(worn->Layers.empty());
    const auto wornPicture = Painted(*worn);
    // The badge's pill holds the slot's mark 11 of its 52 units in from each side.
    constexpr float Inset = 30.0f / 52;
    for (const auto& [slot, key] : slots) {
        const auto mark = Drawn(key);
        ASSERT_TRUE(mark) << slot;
        std::vector<IconLayer> badge = {worn->Layers.front()};
        for (auto layer : mark->Layers) {
            layer.Scale *= Inset;
            layer.Offset = layer.Offset * Inset;
            badge.push_back(layer);
        }
        const float difference = Difference(wornPicture, Painted(badge, worn->Outline, worn->OutlineWidth));
        // A shirt on the badge's disc stood 0.038 from the armour's badge; any other slot's mark on that disc, 0.049
        // or more.
        EXPECT_GT(difference, 0.045f) << "the worn badge looks like the " << slot << " badge, " << difference
                                      << " apart";
    }
}

}  // namespace
}  // namespace Tarnwick
