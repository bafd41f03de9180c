/*
 * Tests the building blocks of a debug section by themselves: the order of its show, hide and
 * clear hooks, the button that passes on its key, and the label that copies its text to the
 * clipboard.
 */
#include <gtest/gtest.h>

#include "debug/menu/DebugSection.h"
#include "debug/menu/Module.h"
#include "platform/device/Device.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

// Notes the hooks in the order they are called, which makes a missing or surplus call visible.
class RecordingSection final : public BaseDebugSectionView {
public:
    std::vector<std::string> steps;

protected:
    void OnShow() override { steps.push_back("show"); }
    void OnHide() override { steps.push_back("hide"); }
    void OnClear() override { steps.push_back("clear"); }
};

class DebugSectionTest : public InterfaceTest {
protected:
    DebugSectionTest() { RegisterDebugMenu(); }
};

TEST_F(DebugSectionTest, HidingClearsAfterwardsAndClearingAloneOnlyClears) {
    const auto section = NewComponent<RecordingSection>();
    section->Show();
    section->Hide();
    // The last "clear" comes from this call; the one before it belongs to Hide.
    section->ClearAsync();
    EXPECT_EQ(section->steps, (std::vector<std::string>{"show", "hide", "clear", "clear"}));
}

TEST_F(DebugSectionTest, AButtonWithoutALabelStillHandsOverItsKey) {
    const auto object = SceneObject::Create("Toggle", canvas->GetTransform());
    const auto button = object->AddComponent<Button>();
    const auto sectionButton = object->AddComponent<DebugSectionButton>();
    std::vector<std::string> clicked;
    sectionButton->Init("Console", [&](const std::string& key) { clicked.push_back(key); });
    button->Click();
    EXPECT_EQ(clicked, std::vector<std::string>{"Console"});
}

TEST_F(DebugSectionTest, ALabelCopiesItsWholeTextOrWhatTheParserMakesOfIt) {
    const auto label = NewComponent<DebugLabelView>(canvas->GetTransform());
    // Copying still counts as done without a text element.
    EXPECT_TRUE(label->CopyToClipboard());
    EXPECT_EQ(Device::GetClipboard(), "") << "With no text element the copy is empty.";

    const auto text = label->GetSceneObject()->AddComponent<Label>();
    label->SetText("Build number: 3147");
    EXPECT_TRUE(label->CopyToClipboard());
    EXPECT_EQ(Device::GetClipboard(), "Build number: 3147");
    // A null parser is refused with false, unlike leaving the argument out.
    EXPECT_FALSE(label->CopyToClipboard(nullptr));
    // "Build number: " is 14 characters long, so the parser keeps just the number.
    EXPECT_TRUE(label->CopyToClipboard([](const std::string& all) { return all.substr(14); }));
    EXPECT_EQ(Device::GetClipboard(), "3147");
}

}  // namespace
}  // namespace Quorvel
