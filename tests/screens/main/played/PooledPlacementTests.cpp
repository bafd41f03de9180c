// Interface objects that the pool hands out again stand where they stood the first time: each screen, window, dialog
// and toast is shown twice in one game, and every pooled object on it is measured at both showings.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "data/assets/Poolable.h"
#include "platform/scene/Display.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Inspector.h"
#include "support/play/PlayedGame.h"

namespace Tarnwick {
namespace {

/// What a user of the object sees of its place.
struct Placement {
    Vector2 AnchorMin;
    Vector2 AnchorMax;
    Vector2 SizeDelta;
    Vector2 AnchoredPosition;
    Vector3 Scale;
    Rect OnScreen;
};

bool Near(Vector2 a, Vector2 b, float tolerance = 0.5f) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

std::string Show(Vector2 value) {
    return fmt::format("({}, {})", value.x, value.y);
}

/// Its name and the names above it, each with its place among the siblings of that name.
std::string PathOf(const Transform& transform) {
    std::string path;
    for (const Transform* at = &transform; at; at = at->GetParent().Get()) {
        int index = 0;
        if (const Transform* parent = at->GetParent().Get()) {
            for (int i = 0; i < parent->GetChildCount() && parent->GetChild(i).Get() != at; ++i) {
                index += parent->GetChild(i)->GetName() == at->GetName();
            }
        }
        path = at->GetName() + (index ? fmt::format("[{}]", index) : "") + (path.empty() ? "" : "/" + path);
    }
    return path;
}

/// Every visible pooled interface object, by its path.
std::map<std::string, Placement> PooledPlacements() {
    std::map<std::string, Placement> placements;
    for (const auto& poolable : SceneObject::FindAllAnywhere<Poolable>()) {
        const RectTransform* rect = RectTransform::Of(*poolable);
        if (!rect || !Inspector::IsVisible(*poolable)) continue;
        placements[PathOf(*rect)] = {rect->GetAnchorMin(),        rect->GetAnchorMax(),  rect->GetSizeDelta(),
                                     rect->GetAnchoredPosition(), rect->GetLocalScale(), rect->GetScreenRect()};
    }
    return placements;
}

/// The differences of the second showing from the first, one a line; on the screen too unless the display changed.
std::string Differences(const std::map<std::string, Placement>& first, const std::map<std::string, Placement>& second,
                        bool onScreen = true) {
    std::string differences;
    for (const auto& [path, was] : first) {
        const auto found = second.find(path);
        if (found == second.end()) {
            differences += path + " is missing\n";
            continue;
        }
        const Placement& is = found->second;
        const auto note = [&](const char* what, Vector2 a, Vector2 b, float tolerance = 0.5f) {
            if (!Near(a, b, tolerance)) differences += fmt::format("{}: {} {} -> {}\n", path, what, Show(a), Show(b));
        };
        note("anchor min", was.AnchorMin, is.AnchorMin);
        note("anchor max", was.AnchorMax, is.AnchorMax);
        note("size delta", was.SizeDelta, is.SizeDelta);
        note("anchored position", was.AnchoredPosition, is.AnchoredPosition);
        // A claimable card pulses by a fortieth of its size.
        note("scale", was.Scale.XY(), is.Scale.XY(), 0.05f);
        if (onScreen) note("centre on screen", was.OnScreen.Center(), is.OnScreen.Center());
    }
    for (const auto& [path, is] : second) {
        if (!first.contains(path)) differences += path + " is new\n";
    }
    return differences;
}

class PooledPlacement : public PlayedGame {};

TEST_F(PooledPlacement, EveryPooledObjectStandsAtTheSecondShowingWhereItStoodAtTheFirst) {
    const struct Case {
        const char* Name;
        /// Leads to where the object shows, once.
        std::vector<std::string> Before;
        std::vector<std::string> Open;
        std::vector<std::string> Close;
    } cases[] = {
        {"the toast of a locked tab", {}, {"tap BottomBar/Library", "wait 0.5"}, {"wait 6"}},
        {"the cheats' currency page",
         {"press F10 F11 F12 F12 F11 F10", "until CodeField 5", "tap CodeField", "type ossuary7", "tap Confirm",
          "until MenuCloseButton 5", "tap Cheats", "until Currencies 5"},
         {"tap Currencies", "until \"SilverKey +2500\" 5", "wait 1"},
         {"tap CloseButton", "wait 1"}},
        {"the cheats' gear page", {}, {"tap AddGear", "until Perfect3 5", "wait 1"}, {"tap CloseButton", "wait 1"}},
        {"the quest book's daily login",
         {"tap MenuCloseButton", "wait 1", "level 7", "power 60 600", "stage 1 3", "until BattleState 30",
          "autoplay VictoryWindow 900", "autoplay MainState 120", "until PassWidget 10", "wait 1"},
         {"tap QuestBook", "until QuestState 10", "wait 1"},
         {"tap CloseButton", "until MainState 10", "wait 1"}},
        {"the quest book's daily quests",
         {"tap QuestBook", "until QuestState 10", "wait 1"},
         {"tap Daily", "wait 2"},
         {"tap Achievements", "wait 2"}},
        {"the quest book's achievements", {}, {"tap Achievements", "wait 2"}, {"tap Daily", "wait 2"}},
        {"the battle pass",
         {"tap CloseButton", "until MainState 10", "wait 1"},
         {"tap BattlePass", "until BattlePassState 10", "wait 2"},
         {"tap CloseButton", "until MainState 10", "wait 1"}},
        {"the battle pass's stage offer",
         {"tap BattlePass", "until BattlePassState 10", "wait 2"},
         {"tap Divider/Buy", "wait 2"},
         {"tap Cancel", "wait 1"}},
    };
    PlayTheTutorial();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        Play(each.Before);
        Play(each.Open);
        const auto first = PooledPlacements();
        EXPECT_FALSE(first.empty()) << "Nothing pooled shows";
        Play(each.Close);
        Play(each.Open);
        EXPECT_EQ(Differences(first, PooledPlacements()), "");
        Play(each.Close);
    }
}

// A window that changes its shape between two showings: a reused toast, page or dialog still fills its place, where it
// kept the size of the display it last stood on.
TEST_F(PooledPlacement, AnObjectReusedAfterTheDisplayChangedFitsTheNewOne) {
    const struct Case {
        const char* Name;
        std::vector<std::string> Before;
        std::vector<std::string> Open;
        std::vector<std::string> Close;
    } cases[] = {
        {"the toast of a locked tab", {}, {"tap BottomBar/Library", "wait 0.5"}, {"wait 6"}},
        {"the cheats' currency page",
         {"press F10 F11 F12 F12 F11 F10", "until CodeField 5", "tap CodeField", "type ossuary7", "tap Confirm",
          "until MenuCloseButton 5", "tap Cheats", "until Currencies 5"},
         {"tap Currencies", "until \"SilverKey +2500\" 5", "wait 1"},
         {"tap CloseButton", "wait 1"}},
    };
    PlayTheTutorial();
    const Vector2Int sizes[] = {{540, 1170}, Display::DefaultSize};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        Play(each.Before);
        Play(each.Open);
        const auto first = PooledPlacements();
        EXPECT_FALSE(first.empty()) << "Nothing pooled shows";
        Play(each.Close);
        Display::SetSize(sizes[&each - cases]);
        Play({"wait 1"});
        Play(each.Open);
        EXPECT_EQ(Differences(first, PooledPlacements(), false), "");
        Play(each.Close);
    }
}

}  // namespace
}  // namespace Tarnwick
