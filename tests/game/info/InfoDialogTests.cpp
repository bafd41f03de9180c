/*
 * Drives an InfoManager through ShowInfo over a table of two rows and checks which dialog appears
 * and when it leaves the screen. The fixture fills the table, publishes it through the common
 * locator, and then spawns and initializes the manager, so a test can ask for id 10 or 12 at once.
 * The tests then step time and look for a dialog of the expected type.
 */
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/dialogs/GameDialogs.h"
#include "game/info/InfoDialogs.h"
#include "platform/scene/SceneObject.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

class InfoDialogs : public UiTest {
protected:
    InfoDialogs() {
        RegisterInfo();
        table->Data.Add(10, Definition(10, InfoType::Popup, "Info/Title/HellMode", 0));
        table->Data.Add(12, Definition(12, InfoType::Small, "Info/Title/Elements", 3));
        services.Languages->Definitions[VersionContentDefinition::GetDefinitionName<InfoDefinition>()] = table;
        CommonLocator::Register<IVersionContent>(services.Languages);
        manager = Spawn("Info:\n  InfoManager: {}\n")->GetComponent<InfoManager>();
        // Initialize runs last, when the version content is registered and the table already holds
        // its rows.
        Await(manager->Initialize());
    }

    static Ref<InfoDefinition> Definition(int64_t id, InfoType type, std::string title, float autoHide) {
        const auto info = Make<InfoDefinition>();
        info->Id = id;
        info->InfoType = type;
        info->Title = std::move(title);
        info->Subtitle = "Info/SubTitle/HellMode";
        info->Body = "Info/Body/HellMode";
        info->AutoHideTime = autoHide;
        info->Image.Asset2DKey = "Screen_HellMode";
        return info;
    }

    AppServices services;
    Ref<SerializableDataTable<InfoDefinition>> table = Make<SerializableDataTable<InfoDefinition>>();
    Ref<InfoManager> manager;
};

TEST_F(InfoDialogs, ALargeInfoStaysUntilItsCloseButton) {
    Await(manager->ShowInfo(10, nullptr));
    StepSeconds(0.5f);
    EXPECT_TRUE(Showing<LargeInfoDialog>());
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("info_dialog_large");
    StepSeconds(5);
    EXPECT_TRUE(Showing<LargeInfoDialog>()) << "No time set: it stays";
    Tap("CloseButton");
    StepSeconds(0.5f);
    EXPECT_FALSE(Showing<LargeInfoDialog>());
}

TEST_F(InfoDialogs, ASmallInfoHidesItselfAfterItsTime) {
    // The anchor sits at the left edge. A frame with pivot x 0 is placed by its own left side, so
    // it grows to the right, into the screen.
    const auto anchor = ShowYaml("Anchor:\n  anchor: Left\n  size: 100\n  at: [100, 0]\n");
    Await(manager->ShowInfo(12, anchor->GetTransform()));
    StepSeconds(0.5f);
    const auto dialog = Showing<SmallInfoDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetTransform()->FindDescendant("Frame")->GetComponent<RectTransform>()->GetPivot().x, 0)
        << "Beside an anchor on the left it opens to the right";
    Screenshot("info_dialog_small");
    // Half a second has already gone by, so this brings the total to 3.5 seconds, past the 3
    // seconds set for id 12.
    StepSeconds(3);
    EXPECT_FALSE(Showing<SmallInfoDialog>());
}

TEST_F(InfoDialogs, AnUnknownInfoShowsNothing) {
    Await(manager->ShowInfo(99, nullptr));
    // Neither row has id 99, so the lookup has to end in one logged error.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(Showing<LargeInfoDialog>());
}

}  // namespace
}  // namespace Tarnwick
