#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <optional>

#include "WindowsFixture.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/skill/SkillChestWindow.h"
#include "battle/windows/skill/SkillWindow.h"
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "game/redirections/GameRedirections.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/Sprite.h"
#include "support/allocations/AllocationCount.h"
#include "support/scene/ForwardingAssets.h"
#include "support/ui/NoRedirections.h"
#include "ui/extension/ViewCache.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

class SkillWindowTest : public WindowsTest {
protected:
    SkillWindowTest() {
        trees = {Tree(1, "Scythe", true, 3), Tree(2, "Bones", true, 3), Tree(3, "Grit", false, 3)};
        // Room for the choices of every test, so that a count of the heap's blocks does not see the list grow.
        chosen.reserve(64);
    }

    /// Three plain cards; each choice is counted.
    Ref<SkillWindowParameters> Offer(bool nextLevelUp, int32_t levelUps = 1) {
        const auto record = Make<SkillWindowParameters>();
        record->NumberOfLevelUps = levelUps;
        record->IsThereNextLevelUp = nextLevelUp;
        record->Abilities = std::vector<ClassicAbilityOffer>{{trees[0], 1, ""}, {trees[1], 2, ""}, {trees[2], 1, ""}};
        record->CurrentAbilities = {{trees[0], 1}, {trees[2], 2}};
        record->SelectAction = [this](const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) {
            chosen.push_back(tree);
            EXPECT_FALSE(ability) << "A plain card names no ability.";
        };
        record->ResumeAction = [this] {
            ++resumes;
            return CompletedTask();
        };
        return record;
    }

    Ref<SkillWindowView> View() const { return Showing<SkillWindowView>(); }

    /// Takes the left card and lets the window close behind the choice.
    void ChooseLeftAndClose() {
        View()->LeftSkill->Button()->Click();
        Settle();
        StepSeconds(0.5f);
        ASSERT_NE(Top(), "SkillWindow");
    }

    std::vector<Ref<AbilityTree>> trees;
    std::vector<Ref<IAbilityTree>> chosen;
    int32_t resumes = 0;
};

TEST_F(SkillWindowTest, ATapTakesOneCardAndTheLastChoiceResumesTheBattleOnce) {
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    ASSERT_TRUE(View());
    EXPECT_EQ(View()->TitleText->GetText(), "Choose a skill");
    EXPECT_EQ(View()->LeftSkill->CardName(), "Scythe 1");
    EXPECT_EQ(View()->MiddleSkill->CardName(), "Bones 2");
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("skill_window");

    // Two taps before the card's own motion ends are one choice.
    View()->MiddleSkill->Button()->Click();
    View()->MiddleSkill->Button()->Click();
    Settle();
    StepSeconds(0.5f);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), trees[1]);
    EXPECT_EQ(resumes, 1);
    EXPECT_NE(Top(), "SkillWindow");
}

// The window's closing lasts until the battle goes on: the battle's next level-up may not find it gone before then.
TEST_F(SkillWindowTest, TheLastChoiceClosesTheWindowOnlyOnceTheBattleGoesOn) {
    const auto record = Offer(false);
    TaskCompletionSource<void> battleGoesOn;
    record->ResumeAction = [&battleGoesOn, this] {
        ++resumes;
        return battleGoesOn.GetTask();
    };
    Open("SkillWindow", Box(record));
    StepSeconds(0.5f);
    View()->LeftSkill->Button()->Click();
    StepSeconds(1.0f);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(navigation->State(), ViewVortexState::Transitioning) << "The closing waits for the battle.";
    battleGoesOn.SetResult();
    Settle();
    EXPECT_NE(Top(), "SkillWindow");
    EXPECT_EQ(resumes, 1);
}

// A card and "New cards" tapped together, with two fingers: the card's choice closes the window, and the
// advertisement that would reroll a taken offer does not play; the advertisement tapped first plays alone, over a
// window that takes no choice meanwhile and offers new cards after it.
TEST_F(SkillWindowTest, OfACardAndNewCardsTappedTogetherOnlyTheFirstActs) {
    const auto ads = UseAds();
    int32_t rerolls = 0;
    const auto open = [&] {
        const auto record = Offer(false);
        record->Reroll = [&rerolls](std::vector<ClassicAbilityOffer>&) { ++rerolls; };
        chosen.clear();
        resumes = rerolls = ads->watches = 0;
        Open("SkillWindow", Box(record));
        StepSeconds(0.5f);
        ASSERT_TRUE(IsShowing("SkillRerollAdButton"));
    };
    TapTogetherEachWay("LeftSkill", "SkillRerollAdButton", open, [&](bool cardFirst) {
        EXPECT_EQ(ads->watches, cardFirst ? 0 : 1);
        EXPECT_EQ(rerolls, cardFirst ? 0 : 1);
        EXPECT_EQ(chosen.size(), cardFirst ? 1u : 0u);
        EXPECT_EQ(resumes, cardFirst ? 1 : 0);
        EXPECT_EQ(Top() == "SkillWindow", !cardFirst);
        if (!cardFirst) ChooseLeftAndClose();
        StepSeconds(0.5f);
    });
}

// The window's ad-free button leads from the window itself, and shows again whether its offer stands each time the
// window is back on top.
TEST_F(SkillWindowTest, TheAdFreeButtonLeadsFromTheWindowAndIsRefreshedWhenTheWindowIsBackOnTop) {
    RegisterRedirections();
    // The offer that takes the advertisements away may not be shown at first.
    const auto offers = Make<NoRedirections>();
    offers->visible = false;
    CommonLocator::Register<IUiRedirectionManager>(offers);
    AddTemplates(
        "AdFreeProbe: {UIButton: {}, UiRedirectionButtonExtension: {checkVisibility: true, root: Badge}, /Badge: {}}");
    DeclareDisplayable(DisplayableDefinition{
        "Over", {.Type = DisplayableType::Window}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    const auto view = View();
    ChooseLeftAndClose();
    const Ref<SceneObject> adFree = Assets::Instantiate("AdFreeProbe");
    const auto button = adFree->GetComponent<UiRedirectionButtonExtension>();
    view->AdFreeButton = button;
    const auto badge = adFree->GetTransform()->Find("Badge")->GetSceneObject();
    ASSERT_FALSE(badge->IsActiveSelf());

    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    ASSERT_EQ(View(), view);
    const auto open = As<SkillWindowViewController>(ISkillWindowController::Instance.Lock());
    ASSERT_TRUE(open);
    EXPECT_TRUE(button->DisplayableSwitcher.Lock());
    EXPECT_EQ(button->DisplayableSwitcher.Lock(), open->DisplayableSwitcher.Lock());

    offers->visible = true;
    navigation->ShowDisplayable("Over", {});
    Settle();
    GoBack();
    EXPECT_EQ(Top(), "SkillWindow");
    EXPECT_TRUE(badge->IsActiveSelf()) << "Refreshed as the window regains the focus.";
    view->AdFreeButton = nullptr;
}

TEST_F(SkillWindowTest, TheCardsGoFaceDownWithTheViewAndTheNextOfferDealsThemAgain) {
    const auto faces = [](const SkillWindowView& view) {
        std::vector<bool> up;
        for (const auto& card : {view.LeftSkill, view.MiddleSkill, view.RightSkill})
            up.push_back(card->Root()->IsActiveSelf());
        return up;
    };
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    const auto view = View();
    ASSERT_TRUE(view);
    EXPECT_EQ(faces(*view), (std::vector<bool>{true, true, true}));
    view->LeftSkill->Button()->Click();
    Settle();
    StepSeconds(0.5f);
    ASSERT_NE(Top(), "SkillWindow");
    EXPECT_EQ(faces(*view), (std::vector<bool>{false, false, false})) << "Cached, the view keeps its cards face down.";

    const auto next = Offer(false);
    (*next->Abilities)[0] = {trees[2], 2, ""};
    Open("SkillWindow", Box(next));
    ASSERT_EQ(View(), view);
    StepSeconds(0.5f);
    EXPECT_EQ(faces(*view), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(view->LeftSkill->CardName(), "Grit 2");
    EXPECT_EQ(view->MiddleSkill->CardName(), "Bones 2");
}

TEST_F(SkillWindowTest, AFollowingLevelUpRefreshesTheOpenWindow) {
    Open("SkillWindow", Box(Offer(true, 2)));
    StepSeconds(0.5f);
    EXPECT_EQ(View()->TitleText->GetText(), "2x Choose a skill");
    View()->LeftSkill->Button()->Click();
    StepSeconds(0.5f);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(Top(), "SkillWindow") << "Another level-up follows.";
    EXPECT_EQ(resumes, 0);

    // The battle hands the next offer to the open window, which may be tapped again.
    const auto next = Offer(false);
    next->Abilities->resize(2);
    next->AllowReroll = false;
    const auto open = ISkillWindowController::Instance.Lock();
    ASSERT_TRUE(open);
    Await(open->Refresh(next, false));
    StepSeconds(0.5f);
    EXPECT_FALSE(View()->RightSkill->GetSceneObject()->IsActiveSelf()) << "Two offers, two cards.";
    EXPECT_FALSE(View()->SkillRerollAdButton->GetSceneObject()->IsActiveSelf());
    View()->MiddleSkill->Button()->Click();
    Settle();
    StepSeconds(0.5f);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen.back(), trees[1]);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(ISkillWindowController::Instance.Lock());
    TakeErrors();
}

// The slots of the offers left out give up their room, and no place stands empty: the cards shown stand face up and
// centred in the row, whether the window opens with them or an open window is refreshed to them.
TEST_F(SkillWindowTest, TheCardsShownStandFaceUpAndCentredInTheRow) {
    for (const bool refreshed : {false, true}) {
        for (const size_t count : {3u, 2u, 1u, 3u}) {
            const auto record = Offer(false);
            record->Abilities->resize(count);
            if (refreshed) {
                Open("SkillWindow", Box(Offer(true)));
                StepSeconds(0.5f);
                View()->LeftSkill->Button()->Click();
                StepSeconds(0.5f);
                Await(ISkillWindowController::Instance.Lock()->Refresh(record, false));
                TakeErrors();
            } else {
                Open("SkillWindow", Box(record));
            }
            StepSeconds(0.5f);
            const std::string what = std::to_string(count) + " cards" + (refreshed ? ", refreshed" : "");
            std::optional<Rect> cards;
            size_t faceUp = 0;
            for (const auto& card : View()->SkillCardControllers) {
                if (!card->GetSceneObject()->IsActiveInHierarchy()) continue;
                faceUp += card->Root()->IsActiveSelf() ? 1 : 0;
                const Rect rect = RectTransform::Of(*card)->GetScreenRect();
                cards = cards ? Rect::FromMinMax(Vector2::Min(cards->Min(), rect.Min()),
                                                 Vector2::Max(cards->Max(), rect.Max()))
                              : rect;
            }
            EXPECT_EQ(faceUp, count) << what;
            ASSERT_TRUE(cards) << what;
            const Rect row = RectTransform::Of(*View()->LeftSkill->GetTransform()->GetParent())->GetScreenRect();
            EXPECT_NEAR(cards->Center().x, row.Center().x, 1) << what;
            View()->LeftSkill->Button()->Click();
            Settle();
            StepSeconds(0.5f);
            ASSERT_NE(Top(), "SkillWindow");
        }
    }
}

TEST_F(SkillWindowTest, TheLastLevelOfAnEvolutionTreeGetsTheEvolutionFace) {
    trees[0]->Evolution = true;
    const auto record = Offer(false);
    (*record->Abilities)[0].Level = 3;
    Open("SkillWindow", Box(record));
    StepSeconds(0.5f);
    const auto background = [](const Ref<SkillCardController>& card) {
        return card->Root()->GetTransform()->Find("Background")->GetSceneObject()->GetComponent<UIAddressableImage>();
    };
    EXPECT_TRUE(background(View()->LeftSkill)->IsSameAssetKeyLoaded("CardEvolution"));
    EXPECT_TRUE(background(View()->MiddleSkill)->IsSameAssetKeyLoaded("CardActive"));
    EXPECT_TRUE(background(View()->RightSkill)->IsSameAssetKeyLoaded("CardPassive"));
}

// The hero holds as many skills as its limits allow, five active and five passive, and a blessing that brought a skill
// of its own: the row under the cards shows every one, each in its own slot inside the window, upright and wide.
TEST_F(SkillWindowTest, AHeroWithEverySkillItMayHoldSeesEachOfThemAndItsBlessing) {
    const std::vector<std::string> activeIcons{"Hex_BoneSpear", "Hex_CurseMark", "Hex_Hexbolt", "Hex_SoulNova",
                                               "Hex_AcidFlask"};
    const std::vector<std::string> passiveIcons{"Passive_Fury", "Passive_Greed", "Passive_Swift", "Passive_Vigour",
                                                "Passive_Wisdom"};
    const auto record = Offer(false);
    record->CurrentAbilities.clear();
    for (size_t i = 0; i < 5; ++i) {
        for (const bool active : {true, false}) {
            const auto tree = Tree(int64_t(10 + 2 * i + (active ? 0 : 1)), "Tree", active, 2);
            for (const auto& ability : tree->Abilities) ability->Icon = (active ? activeIcons : passiveIcons)[i];
            record->CurrentAbilities.emplace_back(tree, 1);
        }
    }
    const auto giant = Tree(40, "Giants", true, 1);
    giant->UnlockAbilities.front()->Icon = "Skull";
    giant->UnlockAbilities.front()->Rarity = AbilityRarity::Unlock;
    record->Blessing = giant->UnlockAbilities.front();

    Open("SkillWindow", Box(record));
    StepSeconds(0.5f);
    const auto view = View();
    ASSERT_EQ(view->ActiveSkills.size(), 5u);
    ASSERT_EQ(view->PassiveSkills.size(), 5u);
    ASSERT_TRUE(view->BlessingSkill);
    std::vector<Ref<SkillMiniIconWrapper>> slots;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(view->ActiveSkills[i]->icon->IsSameAssetKeyLoaded(activeIcons[i])) << "active " << i;
        EXPECT_TRUE(view->PassiveSkills[i]->icon->IsSameAssetKeyLoaded(passiveIcons[i])) << "passive " << i;
        slots.push_back(view->ActiveSkills[i]);
        slots.push_back(view->PassiveSkills[i]);
    }
    EXPECT_TRUE(view->BlessingSkill->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_TRUE(view->BlessingSkill->icon->IsSameAssetKeyLoaded("Skull"));
    slots.push_back(view->BlessingSkill);
    Screenshot("skill_window_owned");

    std::vector<Placed> placed;
    const auto frame = view->GetTransform()->Find("Frame");
    for (const auto& slot : slots) placed.push_back({slot->GetTransform(), frame});
    ExpectPlacedUprightAndWide(placed);

    // Taken again by a level-up, the blessing's skill is the tree's: it is shown once.
    ChooseLeftAndClose();
    record->CurrentAbilities.emplace_back(giant, 1);
    Open("SkillWindow", Box(record));
    StepSeconds(0.5f);
    EXPECT_FALSE(View()->BlessingSkill->GetSceneObject()->IsActiveSelf());
}

// The interface fits the upright phone's shape, and a wide window scales it to the window's height: the page grows into
// the room beside it, so that the cards' texts read no smaller than in the upright phone's window, where they read
// well. They once stood some 8 pixels high at 1280 x 720, against 11 at 540 x 960.
TEST_F(SkillWindowTest, ItsTextsReadAsLargeInAWideWindowAsInTheUprightPhonesAndThePageStaysOnTheScreen) {
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    const auto frame = View()->GetTransform()->Find("Frame");
    ASSERT_TRUE(frame);
    /// Each text's shown height in pixels, by its path under the page.
    const auto shownSizes = [&] {
        std::map<std::string, float> sizes;
        for (const auto& label : frame->GetSceneObject()->FindAllInChildren<Label>()) {
            if (!label->GetSceneObject()->IsActiveInHierarchy() || label->GetText().empty()) continue;
            const RectTransform* rect = RectTransform::Of(*label);
            if (rect->GetHeight() <= 0) continue;
            const float pixelsPerUnit = rect->GetScreenRect().height / rect->GetHeight();
            sizes[label->GetTransform()->GetPath()] = label->GetTextLayout().FontSize * pixelsPerUnit;
        }
        return sizes;
    };
    const auto upright = shownSizes();
    ASSERT_GT(upright.size(), 10u);
    for (const Vector2Int window : {Vector2Int{1280, 720}, Vector2Int{1920, 1080}, Vector2Int{960, 960}}) {
        Display::SetSize(window);
        Canvas::FitAllToDisplay();
        StepSeconds(0.5f);
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        for (const auto& [path, size] : shownSizes()) {
            EXPECT_GE(size, upright.at(path) * 0.98f) << path << " at " << shape;
        }
        const Rect screen{0, 0, static_cast<float>(window.x), static_cast<float>(window.y)};
        const Rect page = RectTransform::Of(*frame)->GetScreenRect();
        EXPECT_GE(page.y, screen.y) << shape;
        EXPECT_LE(page.y + page.height, screen.height) << shape;
        EXPECT_GE(page.x, screen.x) << shape;
        EXPECT_LE(page.x + page.width, screen.width) << shape;
    }
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// A stage raises some thirty level-ups: once the window has been shown, another opening, its cards and the choice look
// no text up again, bind no button again, make no star and wait for no join of the cards' pictures.
TEST_F(SkillWindowTest, AnOpeningAfterTheFirstTakesLittleFromTheHeap) {
    const auto choose = [this](const Ref<SkillWindowParameters>& record) {
        Open("SkillWindow", Box(record));
        StepSeconds(0.5f);
        View()->RightSkill->Button()->Click();
        Settle();
        StepSeconds(0.5f);
    };
    choose(Offer(false));
    choose(Offer(false));
    const auto next = Offer(false);
    const int64_t before = AllocationCount();
    choose(next);
    const int64_t blocks = AllocationCount() - before;
    ASSERT_EQ(chosen.size(), 3u) << "Each opening's card answers its tap.";
    EXPECT_EQ(chosen.back(), trees[2]);
    EXPECT_NE(Top(), "SkillWindow");
    // What is left: the window itself and its listeners, its record, the fades that show and hide the view, the
    // texts' shaping and the cards' copies of their texts.
    EXPECT_LE(blocks, 60);
}

// The cards and the owned skills' icons hold their pictures' keys and show the pictures that the battle's loading
// resolved: a level-up whose cards change pictures takes as many blocks from the heap with keys longer than a string
// holds inside itself as with short ones, for plain and for advanced offers.
TEST_F(SkillWindowTest, AnOpeningTakesNoMoreFromTheHeapForLongPictureKeys) {
    const auto blocksOfAnOpening = [this](bool advanced, const char* activeKey, const char* passiveKey) {
        for (const auto& tree : trees) {
            for (const auto& ability : tree->Abilities) ability->Icon = tree->ActiveAbility ? activeKey : passiveKey;
        }
        const auto loading = Make<SkillWindowPreparation>();
        loading->AbilityTrees = {trees.begin(), trees.end()};
        Await(CommonLocator::Get<IViewCacheManager>()->PrepareView({"SkillWindowView", DisplayableType::Window},
                                                                   Box(loading)));
        // Each opening deals the trees one card further on, so that every card shows another picture than before. The
        // least of the openings after the first: now and then the test's own lists grow inside one of them.
        int64_t blocks = std::numeric_limits<int64_t>::max();
        Ref<SkillWindowView> view;
        for (size_t opening = 0; opening < 4; ++opening) {
            const auto record = Offer(false);
            std::ranges::rotate(*record->Abilities, record->Abilities->begin() + long(opening % 3));
            if (advanced) {
                for (const auto& [tree, level, hint] : *record->Abilities)
                    record->AdvancedAbilities.push_back({tree, tree->Abilities[size_t(level - 1)], level});
                record->SelectAction = [this](const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>&) {
                    chosen.push_back(tree);
                };
            }
            const int64_t before = AllocationCount();
            Open("SkillWindow", Box(record));
            StepSeconds(0.5f);
            view = View();
            view->RightSkill->Button()->Click();
            Settle();
            StepSeconds(0.5f);
            if (opening > 0) blocks = std::min(blocks, AllocationCount() - before);
        }
        const auto images = view->LeftSkill->GetSceneObject()->FindAllInChildren<UIAddressableImage>(Inactive::Include);
        EXPECT_TRUE(
            std::ranges::any_of(images, [&](const auto& image) { return image->IsSameAssetKeyLoaded(activeKey); }))
            << "The left card shows its tree's picture, " << activeKey << ".";
        return blocks;
    };
    for (const bool advanced : {false, true}) {
        // A first round lays the cards' rows out for each of their counts of stars.
        blocksOfAnOpening(advanced, "Star", "Lock");
        const int64_t shortKeys = blocksOfAnOpening(advanced, "Star", "Lock");
        EXPECT_EQ(blocksOfAnOpening(advanced, "Screen_BattlePass", "Screen_QuestBook"), shortKeys)
            << (advanced ? "Advanced" : "Plain") << " offers.";
    }
}

// The cards show the texts that the battle's loading looked up, each in the form its label shows: a level-up that
// shows again the cards of one before takes as many blocks from the heap with texts longer than a string holds inside
// itself as with short ones, for plain and for advanced offers.
TEST_F(SkillWindowTest, AnOpeningTakesNoMoreFromTheHeapForLongTexts) {
    const auto blocksOfAnOpening = [this](bool advanced, const std::string& name, const std::string& description) {
        for (const auto& tree : trees) {
            for (const auto& ability : tree->Abilities) {
                ability->DisplayName = name + " " + tree->Name;
                ability->Description = description;
                ability->StatsText = description;
            }
        }
        const auto loading = Make<SkillWindowPreparation>();
        loading->AbilityTrees = {trees.begin(), trees.end()};
        Await(CommonLocator::Get<IViewCacheManager>()->PrepareView({"SkillWindowView", DisplayableType::Window},
                                                                   Box(loading)));
        // The least of the openings after the first: now and then the test's own lists grow inside one of them.
        int64_t blocks = std::numeric_limits<int64_t>::max();
        for (size_t opening = 0; opening < 4; ++opening) {
            const auto record = Offer(false);
            if (advanced) {
                for (const auto& [tree, level, hint] : *record->Abilities)
                    record->AdvancedAbilities.push_back({tree, tree->Abilities[size_t(level - 1)], level});
                record->SelectAction = [this](const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>&) {
                    chosen.push_back(tree);
                };
            }
            int64_t before = AllocationCount();
            Open("SkillWindow", Box(record));
            StepSeconds(0.5f);
            int64_t taken = AllocationCount() - before;
            EXPECT_EQ(View()->LeftSkill->CardName(), name + " Scythe");
            EXPECT_EQ(View()->LeftSkill->CardDescription(), description);
            before = AllocationCount();
            View()->RightSkill->Button()->Click();
            Settle();
            StepSeconds(0.5f);
            taken += AllocationCount() - before;
            if (opening > 0) blocks = std::min(blocks, taken);
        }
        return blocks;
    };
    for (const bool advanced : {false, true}) {
        blocksOfAnOpening(advanced, "Axe", "Cuts.");
        const int64_t shortTexts = blocksOfAnOpening(advanced, "Axe", "Cuts.");
        EXPECT_EQ(blocksOfAnOpening(advanced, "The Reaper's Own Scythe", "Cuts deeper with every swing of it."),
                  shortTexts)
            << (advanced ? "Advanced" : "Plain") << " offers.";
    }
}

// The texts are kept for one language only: the next opening after the player changed it shows the new one's.
TEST_F(SkillWindowTest, AnOpeningAfterTheLanguageChangedShowsTheNewTexts) {
    constexpr int64_t Latin = 101;
    services.AddLanguage(Latin, "Latin")->Texts = {{"UI/States/Battle/SkillWindow/Header", "Elige artem"},
                                                   {"Scythe 1", "Falx 1"}};
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    ASSERT_EQ(View()->LeftSkill->CardName(), "Scythe 1");
    ChooseLeftAndClose();

    Await(services.Texts->SelectUserLanguage(Latin));
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    EXPECT_EQ(View()->TitleText->GetText(), "Elige artem");
    EXPECT_EQ(View()->LeftSkill->CardName(), "Falx 1");
    EXPECT_EQ(View()->MiddleSkill->CardName(), "Bones 2") << "A text the language lacks shows as its id.";
}

// Every change of language has each label fetch its text anew, also one that comes back to the language before: the
// developers' highlight of found texts takes effect so.
TEST_F(SkillWindowTest, AnOpeningAfterALanguageChangedAndBackShowsTheTextsAsTheyAreNow) {
    constexpr int64_t Latin = 101;
    services.AddLanguage(Latin, "Latin");
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    ASSERT_EQ(View()->TitleText->GetText(), "Choose a skill");
    ChooseLeftAndClose();

    CommonLocator::Get<ITextsGetter>()->HighlightLocalized = true;
    Await(services.Texts->SelectUserLanguage(Latin));
    Await(services.Texts->SelectUserLanguage(LocalizationConstants::DEFAULT_LANGUAGE_ID));
    Open("SkillWindow", Box(Offer(false)));
    StepSeconds(0.5f);
    EXPECT_EQ(View()->TitleText->GetText(), "<u><color=#FF00FF>Choose a skill</color></u>");
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

/// The game's pictures, each handed out some frames late, as one comes that no battle's loading made.
class LatePictures final : public ForwardingAssets {
public:
    LatePictures(Ref<IAssetManager> inner, int frames) : ForwardingAssets(std::move(inner)), frames(frames) {}

    int asked = 0;
    int given = 0;

protected:
    Task<Ref<Quorvel::Object>> Load(AssetKind kind, std::string key) override {
        if (*kind.Type != typeid(Sprite)) co_return nullptr;
        ++asked;
        for (int frame = 0; frame < frames; ++frame) co_await NextFrame();
        auto sprite = co_await inner->LoadAssetAsync<Sprite>(std::move(key));
        ++given;
        co_return sprite;
    }
    Instance Create(Ref<ResourceLocation>, Placement) override { co_return nullptr; }

private:
    int frames;
};

class SkillChestTest : public WindowsTest {
protected:
    Ref<SkillChestWindowParameters> Chest(size_t offers) {
        const auto record = Make<SkillChestWindowParameters>();
        record->AdvancedAbilities = std::vector<AbilityOffer>{};
        for (size_t i = 0; i < offers; ++i) {
            const auto tree = Tree(int64_t(i) + 1, "Tree" + std::to_string(i), true, 2);
            record->AdvancedAbilities->push_back({tree, tree->Abilities.back(), 2});
        }
        record->SelectAction = [this](const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) {
            taken.emplace_back(tree, ability);
        };
        record->ResumeAction = [this] { ++resumes; };
        return record;
    }

    std::vector<std::pair<Ref<IAbilityTree>, Ref<IAbilityDefinition>>> taken;
    int32_t resumes = 0;
};

TEST_F(SkillChestTest, TwoOffersShowTwoCardsAndTheTakenOneIsApplied) {
    const auto record = Chest(2);
    // The longest stat line of the game's skills, which ran over both edges of its card.
    const auto longStat = As<AbilityDefinition>((*record->AdvancedAbilities)[1].Ability);
    longStat->StatsValue = "+20%";
    longStat->StatsText = "Critical chance";
    Open("SkillChestWindow", Box(record));
    // Once the chest has dealt its cards.
    StepSeconds(1.5f);
    const auto view = Showing<SkillChestWindowView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GainedSkillMiddle->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(view->GainedSkillRight->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(OverflowingTexts().empty());
    // Off the card's rim, which is a thirtieth of its width.
    const auto card = view->GainedSkillMiddle->Button();
    const Rect face = RectTransform::Of(*card)->GetScreenRect();
    const float rim = face.width / 30;
    for (const auto& label : card->GetSceneObject()->FindAllInChildren<Label>()) {
        if (!label->GetSceneObject()->GetName().starts_with("Stats")) continue;
        const Rect stat = RectTransform::Of(*label)->GetScreenRect();
        EXPECT_TRUE(stat.x >= face.x + rim && stat.Max().x <= face.Max().x - rim)
            << label->GetText() << " runs onto the rim";
    }
    Screenshot("skill_chest_window");

    view->GainedSkillMiddle->Button()->Click();
    view->GainedSkillMiddle->Button()->Click();
    Settle();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().first, (*record->AdvancedAbilities)[1].Tree);
    EXPECT_EQ(taken.front().second, (*record->AdvancedAbilities)[1].Ability);
    EXPECT_EQ(resumes, 1);
    EXPECT_NE(Top(), "SkillChestWindow");
}

TEST_F(SkillChestTest, TheChestIsBuiltWhileTheBattleLoadsAndItsOpeningMakesNoStar) {
    const auto starsOf = [](const SkillChestWindowView& view) {
        std::vector<Ref<Quorvel::Object>> stars;
        for (const auto& row : view.GetSceneObject()->FindAllInChildren<DynamicStarsWidget>(Inactive::Include)) {
            const auto parent = row->layoutGroup ? row->layoutGroup->GetSceneObject()->GetTransform()
                                                 : row->GetSceneObject()->GetTransform();
            for (int i = 0; i < parent->GetChildCount(); ++i) stars.push_back(parent->GetChild(i));
        }
        return stars;
    };
    const auto loading = Make<SkillWindowPreparation>();
    loading->AbilityTrees = {Tree(11, "Bones", true, 3), Tree(12, "Grit", false, 1)};
    Await(CommonLocator::Get<IViewCacheManager>()->PrepareView({"SkillChestWindowView", DisplayableType::Window},
                                                               Box(loading)));
    const auto cached = root->FindInChildren<SkillChestWindowView>(Inactive::Include);
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->GetSceneObject()->IsActiveInHierarchy()) << "Prepared, the view stays cached.";
    const auto prepared = starsOf(*cached);
    EXPECT_EQ(prepared.size(), 9u) << "Three stars, the longest tree's levels, on each of the three cards.";

    const auto record = Chest(3);
    (*record->AdvancedAbilities)[0].Level = 3;
    Open("SkillChestWindow", Box(record));
    const auto view = Showing<SkillChestWindowView>();
    ASSERT_EQ(view, cached);
    EXPECT_EQ(starsOf(*view), prepared) << "The opening makes no star.";
    StepSeconds(0.5f);
    EXPECT_EQ(view->GainedSkillLeft->CardName(), "Tree0 2");
    view->GainedSkillLeft->Button()->Click();
    Settle();
    ASSERT_EQ(taken.size(), 1u);

    // The next chest deals its cards a frame after the window wakes, while the fade still hides the last chest's.
    const auto next = Make<SkillChestWindowParameters>();
    next->AdvancedAbilities = std::vector<AbilityOffer>{(*record->AdvancedAbilities)[1]};
    navigation->ShowDisplayable("SkillChestWindow", Box(next));
    const auto fade = view->GetSceneObject()->GetComponent<CanvasGroup>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(view->GainedSkillLeft->CardName(), "Tree0 2");
    EXPECT_FALSE(view->GainedSkillLeft->GetSceneObject()->IsActiveSelf()) << "The window wakes without its cards.";
    EXPECT_EQ(fade->GetAlpha(), 0) << "The last chest's cards must not be seen.";
    Step();
    EXPECT_EQ(view->GainedSkillLeft->CardName(), "Tree1 2");
    EXPECT_TRUE(view->GainedSkillLeft->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(view->GainedSkillMiddle->GetSceneObject()->IsActiveSelf());
    EXPECT_LT(fade->GetAlpha(), 0.5f);
    Settle();
    EXPECT_EQ(fade->GetAlpha(), 1);
    EXPECT_EQ(starsOf(*view), prepared);
}

// The chest bursts open before its cards take a tap: a finger on a card as the window comes takes nothing, and a tap
// on the chest deals every card at once. The next chest, on the view kept from this one, starts shut again and deals
// its cards by itself.
TEST_F(SkillChestTest, TheCardsTakeATapOnceTheChestHasDealtThemAndATapOnTheChestDealsThemAtOnce) {
    const auto record = Chest(3);
    Open("SkillChestWindow", Box(record));
    const auto view = Showing<SkillChestWindowView>();
    ASSERT_TRUE(view);
    const std::array<Ref<SkillCardController>, 3> cards{view->GainedSkillLeft, view->GainedSkillMiddle,
                                                        view->GainedSkillRight};
    const auto takesATap = [](const Ref<SkillCardController>& card) {
        return Inspector::TapPointFor(card->GetSceneObject()->GetName() + "/Face").has_value();
    };
    // The middle card's place: the middle of the row, whatever its card shows.
    const Rect row = RectTransform::Of(*view->GainedSkillMiddle->GetTransform()->GetParent())->GetScreenRect();
    const Vector2 middle{row.x + row.width / 2, row.y + row.height / 2};
    const auto dealt =
        view->GainedSkillMiddle->GetTransform()->GetParent()->GetSceneObject()->GetComponent<CanvasGroup>();
    ASSERT_TRUE(dealt);
    EXPECT_TRUE(view->Animator->GetCurrentState().IsName("Revealing"));
    for (const auto& card : cards) EXPECT_FALSE(takesATap(card)) << card->GetSceneObject()->GetName();
    TapAt(middle);
    Settle();
    EXPECT_TRUE(taken.empty()) << "A card still in the chest.";

    Tap("Chest");
    Step();
    EXPECT_TRUE(view->Animator->GetCurrentState().IsName("Revealed"));
    for (const auto& card : cards) {
        EXPECT_EQ(card->GetTransform()->GetLocalScale(), Vector3::One) << card->GetSceneObject()->GetName();
        EXPECT_TRUE(takesATap(card)) << card->GetSceneObject()->GetName();
    }
    EXPECT_EQ(dealt->Alpha, 1);
    TapAt(middle);
    Settle();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().first, (*record->AdvancedAbilities)[1].Tree);

    const auto next = Make<SkillChestWindowParameters>(*record);
    next->AdvancedAbilities = std::vector<AbilityOffer>{(*record->AdvancedAbilities)[2]};
    Open("SkillChestWindow", Box(next));
    ASSERT_EQ(Showing<SkillChestWindowView>(), view);
    EXPECT_TRUE(view->Animator->GetCurrentState().IsName("Revealing")) << "The next chest starts shut.";
    EXPECT_FALSE(takesATap(view->GainedSkillLeft));
    ASSERT_TRUE(StepUntil([&] { return takesATap(view->GainedSkillLeft); }, 3));
    EXPECT_EQ(view->GainedSkillLeft->GetTransform()->GetLocalScale(), Vector3::One) << "Dealt whole.";
    Tap("GainedSkillLeft/Face");
    Settle();
    EXPECT_EQ(taken.size(), 2u);
}

// The chest bursts open once its cards are filled: with pictures that no battle's loading made, which come late, it
// stays shut meanwhile, rather than spring out cards with blank faces, and then deals them as ever.
TEST_F(SkillChestTest, TheChestOpensOnceItsCardsAreFilled) {
    const auto first = Chest(1);
    Open("SkillChestWindow", Box(first));
    Tap("Chest");
    Step();
    Tap("GainedSkillLeft/Face");
    Settle();
    ASSERT_EQ(taken.size(), 1u);

    const auto assets = CommonLocator::Get<IAssetManager>();
    const auto late = Make<LatePictures>(assets, 60);
    CommonLocator::Register<IAssetManager>(Ref<IAssetManager>(late));
    const auto record = Make<SkillChestWindowParameters>(*first);
    const auto tree = Tree(20, "Ward", false, 2);
    record->AdvancedAbilities = std::vector<AbilityOffer>{{tree, tree->Abilities.back(), 2}};
    navigation->ShowDisplayable("SkillChestWindow", Box(record));
    const auto view = root->FindInChildren<SkillChestWindowView>();
    ASSERT_TRUE(view);
    const auto dealt =
        view->GainedSkillLeft->GetTransform()->GetParent()->GetSceneObject()->GetComponent<CanvasGroup>();
    ASSERT_TRUE(StepUntil([&] { return late->asked > 0; }, 1));
    bool waitedShut = true;
    for (int frame = 0; late->given < late->asked && frame < 600; ++frame) {
        waitedShut = waitedShut && view->Animator->GetCurrentState().NormalizedTime == 0 && dealt->Alpha == 0;
        Step();
    }
    EXPECT_TRUE(waitedShut) << "The chest waits shut for its pictures.";
    CommonLocator::Register<IAssetManager>(assets);
    ASSERT_TRUE(StepUntil([&] { return view->Animator->GetCurrentState().IsName("Revealed"); }, 3));
    EXPECT_EQ(dealt->Alpha, 1);
    EXPECT_EQ(view->GainedSkillLeft->CardName(), "Ward 2");
}

TEST_F(SkillChestTest, APlainChestShowsItsFirstOfferAtTheTreesLastLevel) {
    const auto record = Make<SkillChestWindowParameters>();
    const auto tree = Tree(7, "Bones", true, 2);
    record->Abilities = std::vector<ClassicAbilityOffer>{{tree, 5, ""}, {tree, 1, ""}};
    Open("SkillChestWindow", Box(record));
    StepSeconds(0.5f);
    const auto view = Showing<SkillChestWindowView>();
    EXPECT_EQ(view->GainedSkillLeft->CardName(), "Bones 2");
    EXPECT_FALSE(view->GainedSkillMiddle->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
