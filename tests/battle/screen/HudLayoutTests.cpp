#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "battle/hud/Module.h"
#include "battle/hud/NavigationArrows.h"
#include "battle/screen/BattleState.h"
#include "battle/visuals/Module.h"
#include "game/widgets/Module.h"
#include "platform/navigation/Module.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Camera.h"
#include "platform/render/gpu/Bitmap.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/RectTransform.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

/// The battle's HUD as its template lays it out, with everything on it that can show in one moment of a fight shown.
class HudLayout : public UiTest {
protected:
    HudLayout() {
        for (const auto registerModule : {RegisterNavigation, RegisterPhysics, RegisterParticles, RegisterBattleVisuals,
                                          RegisterBattleHud, RegisterGameWidgets, RegisterBattleScreen}) {
            registerModule();
        }
        camera = Spawn("Eye: {at: [0, 20, -15], rotation: [50, 0, 0], Camera: {}}")->GetComponent<Camera>();
        view = Show("BattleView");
        arrows = Part("Arrows")->GetSceneObject()->GetComponent<NavigationArrows>();
    }

    Ref<Transform> Part(std::string_view path) const {
        const auto found = view->GetTransform()->Find(path);
        if (!found) throw ArgumentException("The battle view has no " + std::string(path) + ".");
        return found;
    }

    /// Shows the objects of one moment, and their parents, and hides the others that take turns with them.
    void ShowOnly(const std::vector<std::string>& shown, const std::vector<std::string>& hidden) {
        for (const auto& path : hidden) Part(path)->GetSceneObject()->SetActive(false);
        for (const auto& path : shown) {
            for (auto node = Part(path); node && node != view->GetTransform(); node = node->GetParent())
                node->GetSceneObject()->SetActive(true);
        }
        Step(2);  // A column places the children that came on in the step after.
    }

    Rect RectOf(std::string_view path) const {
        return RectTransform::Of(*Part(path)->GetSceneObject())->GetScreenRect();
    }

    static bool Within(Rect inner, Rect outer) {
        constexpr float Slack = 0.5f;  // Pixels, for rounding.
        return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack &&
               inner.x + inner.width <= outer.x + outer.width + Slack &&
               inner.y + inner.height <= outer.y + outer.height + Slack;
    }

    /// Points an arrow at something far off the screen in each of so many directions.
    void PointArrowsAllAround(Rect screen) const {
        for (int32_t id = 0; id < ArrowDirections; ++id) {
            const float angle = 6.2831853f * static_cast<float>(id) / ArrowDirections;
            const Vector2 pixel =
                screen.Center() + Vector2{std::cos(angle), std::sin(angle)} * (screen.width + screen.height);
            arrows->UpdateVisibility(id, false, true, camera->ScreenToWorldPoint({pixel.x, pixel.y, 10}),
                                     CameraVisibilityComponent::EntityType::Boss);
        }
    }

    Rect ArrowRect(int32_t id) const {
        return RectTransform::Of(*arrows->ArrowOf(id)->GetSceneObject())->GetScreenRect();
    }

    static constexpr int32_t ArrowDirections = 40;

    AppServices services;
    Ref<Camera> camera;
    Ref<SceneObject> view;
    Ref<NavigationArrows> arrows;
};

// What stands on the HUD all through a fight, whatever the wave: the header's counters, the level, the pause, the
// wave's number and its clock or boss mark, the minions' counters and the stick, and a wave's announcement and banner.
const std::vector<std::string> Always{"HUD/Header/Counters/Coins",
                                      "HUD/Header/Counters/Kills",
                                      "HUD/Header/Centre",
                                      "HUD/Header/WaveCounter",
                                      "HUD/Header/XpBar",
                                      "HUD/Header/PauseButton",
                                      "HUD/Header/CheatGrants",
                                      "HUD/Trackers/Slot1",
                                      "HUD/Trackers/Slot2",
                                      "HUD/Trackers/Slot3",
                                      "HUD/Trackers/Slot4",
                                      "HUD/Trackers/Slot5",
                                      "HUD/Joystick",
                                      "HUD/Announcement/Big",
                                      "HUD/WaveMessage/Banner"};

// The counters of the sets worn: each set's alone, at the top of their column, and all of them at once, down to its
// end.
const std::vector<std::vector<std::string>> WornSets{
    {"HUD/SetDisplays/Blooded"},
    {"HUD/SetDisplays/Bones"},
    {"HUD/SetDisplays/Shadow"},
    {"HUD/SetDisplays/Blizzard"},
    {"HUD/SetDisplays/Dino/Snacks/Critical", "HUD/SetDisplays/Dino/Snacks/Speed"},
    {"HUD/SetDisplays/Blooded", "HUD/SetDisplays/Bones", "HUD/SetDisplays/Shadow", "HUD/SetDisplays/Blizzard",
     "HUD/SetDisplays/Dino/Snacks/Critical", "HUD/SetDisplays/Dino/Snacks/Speed"}};

// Each wave's module takes the place under the header in its turn; so do the two labels of the gold rush.
const std::vector<std::vector<std::string>> WaveModules{
    {"HUD/Modules/KillThemAll/Wave", "HUD/Modules/KillThemAll/Kills"},
    {"HUD/Modules/GoldRush/Panel/Time", "HUD/Modules/GoldRush/Panel/Gold", "HUD/Modules/GoldRush/Panel/Bonus"},
    {"HUD/Modules/GoldRush/Panel/Time", "HUD/Modules/GoldRush/Panel/Gold", "HUD/Modules/GoldRush/Panel/Over"},
    {"HUD/Modules/Heist/Safes/First", "HUD/Modules/Heist/Safes/Second", "HUD/Modules/Heist/Safes/Third"},
    {"HUD/Modules/Objectives/Wave", "HUD/Modules/Objectives/Count", "HUD/Modules/Objectives/Held",
     "HUD/Modules/Objectives/Sliders/First", "HUD/Modules/Objectives/Sliders/Second",
     "HUD/Modules/Objectives/Sliders/Third"},
    {"HUD/Modules/Objectives/Wave", "HUD/Modules/Objectives/Time", "HUD/Modules/Objectives/Held",
     "HUD/Modules/Objectives/Sliders/First"},
    // An objective wave's briefing, under the objectives that it names.
    {"HUD/Modules/Objectives/Wave", "HUD/Modules/Objectives/Count", "HUD/Modules/Objectives/Sliders/First",
     "HUD/Modules/Objectives/Sliders/Second", "HUD/Modules/Objectives/Sliders/Third", "HUD/Messages/Briefing"}};

const std::vector<std::string> TakingTurns{"HUD/SetDisplays/Blooded",
                                           "HUD/SetDisplays/Bones",
                                           "HUD/SetDisplays/Shadow",
                                           "HUD/SetDisplays/Blizzard",
                                           "HUD/SetDisplays/Dino",
                                           "HUD/Modules/KillThemAll",
                                           "HUD/Modules/GoldRush",
                                           "HUD/Modules/Heist",
                                           "HUD/Modules/Objectives",
                                           "HUD/Modules/GoldRush/Panel/Bonus",
                                           "HUD/Modules/GoldRush/Panel/Over",
                                           "HUD/Modules/Objectives/Count",
                                           "HUD/Modules/Objectives/Time",
                                           "HUD/Messages/Briefing"};

// Whatever wave runs, in the upright phone's window, a wide one and a tall phone's: no two things that show at once
// cover each other, and each shows whole on the screen. The bonus round's label once stood under the Shadow set's
// counter and read "und!". The arrows to what is off the screen, all round it, stand clear of all of them too: they
// once passed under the sets' chips and the wave's module.
TEST_F(HudLayout, EverythingThatShowsAtOnceStandsClearOfTheRest) {
    for (const Vector2Int window : {Vector2Int{540, 960}, Vector2Int{1280, 720}, Vector2Int{540, 1170}}) {
        Display::SetSize(window);
        Canvas::FitAllToDisplay();
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        const Rect screen = RectTransform::Of(*canvas)->GetScreenRect();
        for (const auto& module : WaveModules) {
            for (const auto& sets : WornSets) {
                std::vector<std::string> shown = Always;
                shown.insert(shown.end(), module.begin(), module.end());
                shown.insert(shown.end(), sets.begin(), sets.end());
                ShowOnly(shown, TakingTurns);
                for (size_t i = 0; i < shown.size(); ++i) {
                    const Rect rect = RectOf(shown[i]);
                    EXPECT_TRUE(Within(rect, screen)) << shown[i] << " leaves the screen at " << shape;
                    for (size_t j = 0; j < i; ++j) {
                        EXPECT_FALSE(rect.Overlaps(RectOf(shown[j])))
                            << shown[i] << " covers " << shown[j] << " at " << shape;
                    }
                }
                PointArrowsAllAround(screen);
                for (int32_t id = 0; id < ArrowDirections; ++id) {
                    const Rect rect = ArrowRect(id);
                    EXPECT_TRUE(Within(rect, screen)) << "arrow " << id << " leaves the screen at " << shape;
                    for (const auto& part : shown) {
                        // It covers the paused battle, arrows and all, as a window does.
                        if (part == "HUD/Messages/Briefing") continue;
                        EXPECT_FALSE(rect.Overlaps(RectOf(part)))
                            << "arrow " << id << " covers " << part << " at " << shape;
                    }
                }
            }
        }
    }
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// The header's shade darkens the top of the screen under the counters. The header keeps to the upright phone's width,
// and in a wide window the shade ended there in two hard edges, a dark box over the field and under every window.
TEST_F(HudLayout, TheHeadersShadeFadesAwayAtItsSidesInAWideWindow) {
    Display::SetSize({1280, 720});
    Canvas::FitAllToDisplay();
    ShowOnly(Always, TakingTurns);
    // Light ground under the HUD, for the shade to darken.
    ShowYaml("Ground: {Image: {Sprite: Solid, Color: white}}")->GetTransform()->SetAsFirstSibling();
    Step();
    const Bitmap picture = Capture();
    // A row just under the screen's top edge, above the counters and the clock.
    const int row = picture.Size.y - 6;
    std::vector<int> darkness;
    for (int x = 0; x < picture.Size.x; ++x) darkness.push_back(255 - picture.At(x, row).g);
    int steepest = 0;
    for (size_t x = 1; x < darkness.size(); ++x) steepest = std::max(steepest, std::abs(darkness[x] - darkness[x - 1]));
    EXPECT_GT(darkness[picture.Size.x / 2] - darkness.front(), 100) << "It darkens the middle and not the far sides.";
    EXPECT_LT(steepest, 12) << "Its sides have a hard edge.";
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

}  // namespace
}  // namespace Tarnwick
