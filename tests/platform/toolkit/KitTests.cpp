/*
 * Builds screens from YAML written with the kit's controls, then taps, drags and sets them and
 * checks what they show, report and cost to draw. Two long texts hold the sample screens: the
 * gallery serves both the drawing test and the test of controls, and the reward window is shown
 * after it. Controls are found by the names in these texts, so renaming an entry breaks the test
 * that looks for it. The last tests leave the screens aside and ask the asset loader for sprites,
 * whose keys may name an entry, a character or the stroke of either.
 */
#include "ToolkitTest.h"
#include "platform/assets/Assets.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/text/Atlas.h"
#include "platform/text/ShapedText.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/drawing/DrawList.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

using Kit = ToolkitTest;

/// Stands in for the text service's component, which the kit knows by name.
struct LocalizedTextSetterUI : Component {
    // Listing TextId as a field lets the kit fill it from a text's key without knowing this type
    // in C++.
    static void Describe(TypeBuilder<LocalizedTextSetterUI> type) { type.Base<Component>().Fields(FIELD(TextId)); }

    std::string TextId;
};

// The tests look up Gear, Runes, Language, Volume and Battle by name. Their expected values rest
// on the states given here: Gear starts on, and Deutsch is the second option of the dropdown.
constexpr const char* Gallery = R"(
Gallery(Screen):
  ColumnLayout: {Padding: [36, 30], Spacing: 24}
  /Top(Row):
    /Back(BackButton): {size: 108}
    /Coins(Chip): {text: "12,480", width: 250}
    /Gems(Chip): {icon: Gem, text: 350, width: 230}
    /Energy(Chip): {icon: Energy, text: 25/30, width: 250}
    /Settings(IconButton): {icon: Settings, size: 108, /Badge(Badge): {text: 3}}
  /Title(Title): {text: Graveyard Shift}
  /Tabs(TabBar):
    /Gear(Tab): {text: Gear, on: true}
    /Runes(Tab): {text: Runes, /Badge(Badge): {}}
    /Skins(Tab): {text: Skins}
  /Cards(Grid):
    columns: 6
    gap: 12
    /A(Card): {icon: SetSign_Bones, text: x120}
    /B(Card): {look: CardUncommon, icon: Hex_AcidFlask, text: x8}
    /C(Card): {look: CardRare, icon: "Head:Skeleton", text: Lv.4}
    /D(Card): {look: CardEpic, icon: "Model:Wraith", text: Lv.12}
    /E(Card): {look: CardLegendary, icon: Premium_Crown}
    /F(Card): {look: CardMythic, icon: Skull, ShineEffect: {}}
  /Story(Column):
    pad: [36, 30, 36, 40]
    gap: 14
    Image: Panel
    /Heading(Heading): {text: Raise the dead <sprite=Skull>}
    /Body(Text):
      text: "Skeletons deal <color=green>+25%</color> damage and drop <sprite=Coin> <b>gold</b> when they <i>rattle</i> past a <u>demon</u>."
    /Arabic(Heading): {text: "أحيِ الموتى واجمع 25 جوهرة <sprite=Gem>", fontSize: 50, color: gold}
    /Bar(Bar): {value: 0.64, text: 64 / 100}
  /Options(Column):
    pad: [36, 26, 36, 34]
    gap: 14
    Image: PanelLight
    /Music(Row):
      /Name(Outlined): {text: Music, align: Left, grow: 1}
      /Check(Checkbox): {on: true}
      /Off(Toggle):
      /On(Toggle): {on: true}
    /Volume(Slider): {value: 0.6}
    /Fields(Row):
      /Language(Dropdown): {options: [English, Deutsch, العربية, Русский]}
      /Player(InputField): {hint: Your name}
  /Symbols(Row):
    gap: 18
    /A(Icon): {sprite: Star, size: 84}
    /B(Icon): {sprite: StarEmpty, size: 84}
    /C(Icon): {sprite: Lock, size: 84}
    /D(Icon): {sprite: Refresh, size: 84}
    /E(Icon): {sprite: Question, size: 84}
    /F(Icon): {sprite: Hex_SoulNova_Stroke, size: 84, /Nova(Picture): {sprite: Hex_SoulNova}}
    /G(Icon): {sprite: Hex_SoulNova, size: 84, Image: {Material: Grey}}
    /H(Icon): {sprite: Ring, color: teal, size: 84, Image: {Fill: Clockwise, FillAmount: 0.7}}
    /I(RoundButton): {icon: Info, size: 84}
    /J(RoundButton): {icon: Plus, look: DiscGreen, size: 84}
  /Buttons(Row):
    gap: 14
    /Buy(SmallButton): {icon: Gem, text: 120, width: 240}
    /Later(SmallButton): {look: ButtonPlain, text: Later, width: 240}
    /Leave(SmallButton): {look: ButtonRed, text: Leave, width: 240}
    /Locked(SmallButton): {text: Claim, width: 240, Button: {Interactable: false}}
  /Foot(Row):
    grow: 1
    /Hero: {width: 260, ModelView: {}, /Figure: {Transform: {}, ModelRenderer: Necromancer}}
    /Battle(MainButton): {text: Battle!}
)";

// Day*5 makes five rows from one description, and ${i} puts the row's number into its text.
constexpr const char* Reward = R"(
Reward(Window):
  text: Daily Gifts
  /Frame:
    /Prize:
      height: 300
      /Rays(Icon): {sprite: Rays, color: gold, size: 440}
      /Gift(Icon): {sprite: Gift, size: 230}
    /Words(Text): {text: Come back every day for more., color: soft}
    /Days(List):
      height: 480
      Image: Well
      /Content/Day*5(Row):
        height: 170
        pad: [22, 14, 26, 22]
        Image: PanelLight
        /Card(Card): {look: CardRare, icon: Coin, size: 124}
        /Name(Outlined): {text: "Day ${i}", align: Left, grow: 1}
        /Claim(SmallButton): {text: Claim}
    /Collect(GreenButton): {text: Collect all}
)";

TEST_F(Kit, TheGalleryFitsAndIsDrawnInFewCalls) {
    // Each showing paints the gallery's pictures anew into the pictures' atlas, after whatever earlier tests in this
    // process left there, and a page that ends among them costs a draw call or more for each change of page. A page
    // filled first makes them start one of their own.
    constexpr int gutter = 4;
    // With a gutter on both sides, a raster of this size takes up the whole page, so nothing else
    // fits beside it.
    Atlas::Pictures().Add(Raster(Atlas::PageSize - 2 * gutter, Atlas::PageSize - 2 * gutter, 4));
    ShowYaml(Gallery);
    StepSeconds(0.45f);
    EXPECT_EQ(OverflowingTexts(), std::vector<std::string>());
    Capture();
    // The counters are read straight after the capture, so that they tell of the frame it drew.
    EXPECT_LE(Gpu::FrameCounters().DrawCalls, 40);
    Screenshot("kit");

    ShowYaml(Reward);
    EXPECT_EQ(OverflowingTexts(), std::vector<std::string>());
    // With the window shown, the gallery's button is out of reach, and a tap on it must throw
    // rather than pass unnoticed.
    EXPECT_THROW(Tap("Battle"), InvalidOperationException);
    Screenshot("kit_window");
}

// Both listeners write to one list, so a single comparison at the end proves the order of the
// events as well as their number.
TEST_F(Kit, ControlsChangeByTouchAndSaySoOnce) {
    ShowYaml(Gallery);
    std::vector<std::string> heard;
    Find<Toggle>("Gear")->ValueChanged.Add([&](bool on) { heard.push_back(on ? "gear on" : "gear off"); });
    Find<Dropdown>("Language")->ValueChanged.Add([&](int index) {
        heard.push_back("option " + std::to_string(index));
    });

    // Gear is on already and stays on, so this tap adds nothing to the list. The tap on Runes then
    // turns Gear off, which is the one event heard from it.
    Tap("Gear");
    Tap("Runes");
    Tap("Language");
    Screenshot("kit_dropdown");
    Tap("Deutsch");
    EXPECT_FALSE(Find<Dropdown>("Language")->IsOpen());
    EXPECT_TRUE(IsShowing("Deutsch"));
    // An index of -1 chooses no option and empties the caption. Notify::No keeps this out of the
    // list, which therefore ends with "option 1".
    Find<Dropdown>("Language")->SetValue(-1, Notify::No);
    EXPECT_FALSE(IsShowing("Deutsch"));
    EXPECT_EQ(heard, (std::vector<std::string>{"gear off", "option 1"}));

    const auto slider = Find<Slider>("Volume");
    // From 0.6 the drag goes past the right end, and the value stops at the maximum of 1.
    Drag("Volume", {400, 0});
    EXPECT_EQ(slider->GetValue(), 1);
    // Lowering the maximum beneath the value pulls the value down with it, from 1 to 0.5.
    slider->SetMaxValue(0.5f);
    EXPECT_EQ(slider->GetValue(), 0.5f);
}

TEST_F(Kit, ASliderSpansItsFillAndHandleWhenWhatItShowsChanges) {
    ShowYaml("View(Screen): {/Volume(Slider): {value: 0.25}}");
    const auto slider = Find<Slider>("Volume");
    RectTransform& fill = *slider->GetFillRect();
    RectTransform& handle = *slider->GetHandleRect();
    // The share is the value's part of the range, 0.25 of 1 at the start. The fill ends there, and
    // the handle has both its anchors there. The comparison is exact, which works because the
    // shares tested are exact binary fractions.
    const auto spans = [&](float share) {
        return fill.GetAnchorMax().x == share && handle.GetAnchorMin().x == share && handle.GetAnchorMax().x == share;
    };
    ASSERT_TRUE(spans(0.25f));

    // Spanned by hand, the fill shows whether the slider touches it again.
    const auto mark = [&] { fill.SetAnchors(fill.GetAnchorMin(), {0.9f, fill.GetAnchorMax().y}); };
    mark();
    slider->SetValue(0.25f);
    slider->GetSceneObject()->SetActive(false);
    slider->GetSceneObject()->SetActive(true);
    EXPECT_EQ(fill.GetAnchorMax().x, 0.9f) << "told its own value, or woken, a slider leaves its parts alone";

    // The cases build on one another: the value 0.5 of 1 gives 0.5, the same value of 2 gives
    // 0.25, and the value 1 of 2 gives 0.5 again. Changing their order changes the expected
    // shares.
    const struct {
        const char* change;
        std::function<void()> make;
        float share;
    } changes[] = {
        {"a new value", [&] { slider->SetValue(0.5f); }, 0.5f},
        {"a new range under the same value", [&] { slider->SetMaxValue(2); }, 0.25f},
        {"a value set while switched off",
         [&] {
             slider->GetSceneObject()->SetActive(false);
             slider->SetValue(1);
             // Checked before the slider is woken: setting the value moves the parts at once, even
             // while the slider is switched off.
             EXPECT_TRUE(spans(0.5f));
             slider->GetSceneObject()->SetActive(true);
         },
         0.5f},
    };
    for (const auto& [change, make, share] : changes) {
        // The mark at 0.9 matches none of the shares, so a case passes only if its change really
        // spans the fill again.
        mark();
        make();
        EXPECT_TRUE(spans(share)) << change;
    }

    // The kit's fill has rounded ends wider than nothing: an empty slider hides it, and shows it again once it fills.
    const auto fillShows = [&] { return fill.GetSceneObject()->IsActiveInHierarchy() && fill.GetRect().width > 0; };
    EXPECT_TRUE(fillShows());
    slider->SetValue(0);
    EXPECT_FALSE(fillShows());
    slider->GetSceneObject()->SetActive(false);
    slider->GetSceneObject()->SetActive(true);
    EXPECT_FALSE(fillShows()) << "woken empty";
    // The maximum is still 2 here, so the share is only 0.005, yet the fill must show.
    slider->SetValue(0.01f);
    EXPECT_TRUE(fillShows());
}

TEST_F(Kit, OnlyATextWithAKeyGetsALocaliser) {
    // The type has to be registered before the view is built, because the kit finds the component
    // by its name while building.
    RegisterTypes<LocalizedTextSetterUI>();
    ShowYaml(
        "View(TallWindow): {key: Shop/Title, closable: false, /Frame: {/Items(List): {}, /Buy(Button): {text: Buy}}}");
    EXPECT_EQ(Find<LocalizedTextSetterUI>("Title")->TextId, "Shop/Title");
    // The button's text is given literally, without a key, so no localiser is added to its
    // caption.
    EXPECT_FALSE(Find<LocalizedTextSetterUI>("Caption"));
    EXPECT_FALSE(IsShowing("CloseButton"));
    // The list is given no height of its own. It takes what the tall window leaves, more than 1000
    // of the display's 1920 units.
    EXPECT_GT(PlaceOf("Items").height, 1000);
}

// An emoji names no picture: the game draws its own.
TEST_F(Kit, SpritesComeFromEntriesGlyphsAndStrokesButNotFromUnknownKeysOrEmoji) {
    for (const char* key : {"Coin", "Coin_Stroke", "Ж", "Ж_Stroke"}) {
        ASSERT_TRUE(Assets::Load<Sprite>(key)) << key;
        // The sprite keeps the full key it was asked for, including the ending of a stroke.
        EXPECT_EQ(Assets::Load<Sprite>(key)->GetKey(), key);
    }
    // What the loader lists it must also be able to load, so a broken entry in the real content
    // fails here under its own key.
    for (const std::string& key : Assets::Keys<Sprite>()) EXPECT_TRUE(Assets::Load<Sprite>(key)) << key;
    // An unknown key gives an empty reference and does not throw. A word of several letters is
    // refused although a single letter has a glyph, and the stroke of an unknown sprite is as
    // unknown as the sprite.
    for (const char* key : {"_body", "Nothing_Stroke", "Model:Nobody", "naïveté", "💀", "🧙‍♂️_Stroke"})
        EXPECT_FALSE(Assets::Load<Sprite>(key)) << key;

    // A circle takes three numbers, as in the sprites of the next test. An entry that exists but
    // is malformed throws, unlike a key that is merely unknown.
    Content::AddFile("sprites/bad.yaml", "Bad: {Layers: [{Circle: [1, 2]}]}");
    EXPECT_THROW(Assets::Load<Sprite>("Bad"), ContentException);
}

// An emoji's glyph in a sprite's layer counts as taken from the colour-emoji font when the sprite is loaded and again
// when it is painted; a drawn one takes none. The candle has no selector of the emoji form, so that the symbols' font
// makes it one glyph where the colour-emoji font is missing, and it still counts.
TEST_F(Kit, SpritesOfEmojiCountTheirGlyphsAndDrawnOnesDoNot) {
    Content::AddFile("sprites/tally.yaml",
                     "Drawn: {Layers: [{Circle: [50, 50, 30]}, {Glyph: \"?\"}]}\n"
                     "Candle: {Layers: [{Circle: [50, 50, 30]}, {Glyph: 🕯}]}");
    const struct {
        const char* Key;
        bool TakesEmoji;
    } cases[] = {{"Drawn", false}, {"Candle", true}};
    for (const auto& [key, takesEmoji] : cases) {
        SCOPED_TRACE(key);
        // The count runs on from case to case, so only its growth is compared. For the drawn
        // sprite the comparison demands that it does not grow at all.
        const int64_t before = EmojiGlyphsTaken().Glyphs;
        const auto sprite = Assets::Load<Sprite>(key);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(EmojiGlyphsTaken().Glyphs > before, takesEmoji);
        // Taken anew after loading, so that glyphs counted by the load cannot pass for those of
        // the painting.
        const int64_t loaded = EmojiGlyphsTaken().Glyphs;
        DrawList list;
        list.Begin({100, 100});
        sprite->Draw(list, {}, {0, 0, 100, 100});
        EXPECT_EQ(EmojiGlyphsTaken().Glyphs > loaded, takesEmoji);
    }
}

}  // namespace
}  // namespace Quorvel
