/*
 * Spawns one dungeon tab from an inline description and checks which of its two children, the open
 * label or the timer, is active as the dungeon opens or closes. The fixture registers the
 * component types before it spawns the object that names them. A test then hands the tab a model
 * through Setup, and reads back the active flags and the timer's text after Refresh.
 */
#include "game/widgets/Module.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "screens/elemental_dungeons/DungeonComponents.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

class DungeonTabs : public SceneFixture {
protected:
    DungeonTabs() {
        RegisterToolkit();
        RegisterGameWidgets();
        RegisterDungeonComponents();
        const auto object = Spawn(R"(
Tab:
  RectTransform: {}
  ElementalDungeonTabButton: {timer: Timer, unselectedOpenLabel: Open}
  /Open: {RectTransform: {}}
  /Timer:
    RectTransform: {}
    TimerView: {timeText: .}
    Label: {}
)");
        tab = object->GetComponent<ElementalDungeonTabButton>();
        text = object->GetTransform()->Find("Timer")->GetSceneObject()->GetComponent<Label>();
    }

    // The definition keeps its defaults, so no opening day is set and only IsUnlocked tells the
    // two tests' models apart.
    static Ref<ElementalDungeonModel> Dungeon(bool open) {
        const auto model = Make<ElementalDungeonModel>();
        model->ElementalDungeonDefinition = Make<ElementalDungeonDefinition>();
        model->ElementalDungeonProgress = Make<ElementalDungeonProgress>();
        model->ElementalDungeonProgress->IsUnlocked = open;
        return model;
    }
    bool Shown(std::string_view name) const {
        return tab->GetTransform()->Find(name)->GetSceneObject()->IsActiveSelf();
    }

    Ref<ElementalDungeonTabButton> tab;
    Ref<Label> text;
};

TEST_F(DungeonTabs, AnOpenDungeonShowsItsLabelAndNoCountdown) {
    tab->Setup(Dungeon(true), nullptr);
    EXPECT_TRUE(Shown("Open"));
    EXPECT_FALSE(Shown("Timer"));
    tab->Refresh();
    EXPECT_EQ(text->GetText(), "");
}

TEST_F(DungeonTabs, AClosedTabCountsDownUnlessItIsSelected) {
    tab->Setup(Dungeon(false), nullptr);
    EXPECT_FALSE(Shown("Open"));
    EXPECT_TRUE(Shown("Timer"));
    EXPECT_EQ(tab->NextActivationTime(), DateTime::MaxValue) << "Without a schedule it never opens";
    // Refresh runs once selected and once not, with nothing else changed between, so text that
    // appears only the second time shows that selection held it back.
    tab->SetSelected(true);
    tab->Refresh();
    EXPECT_EQ(text->GetText(), "") << "A selected tab is not redrawn";
    tab->SetSelected(false);
    tab->Refresh();
    EXPECT_NE(text->GetText(), "");
}

}  // namespace
}  // namespace Tarnwick
