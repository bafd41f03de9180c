#include <gmock/gmock.h>

#include "framework/core/CommonLocator.h"
#include "platform/scene/SceneObject.h"
#include "screens/main/HomeFeatureButton.h"
#include "screens/main/MainEvents.h"
#include "support/ui/UiTest.h"
#include "ui/extension/Redirections.h"

namespace Tarnwick {
namespace {

/// A feature that can or cannot be had now; taken, it would open its window past the home screen.
struct Feature final : ARedirection {
    std::string PlacementId() const override { return Id; }
    bool CanRedirect() override { return Open; }
    Task<> Redirect(Ref<IDisplayableSwitcher>, Boxed) override {
        ++Taken;
        return CompletedTask();
    }

    std::string Id;
    bool Open = true;
    int Taken = 0;
};

class HomeFeatureButtons : public UiTest {
protected:
    HomeFeatureButtons() {
        RegisterTypes<HomeFeatureButton>();
        const auto redirections = root->GetComponent<IUiRedirectionManager>();
        CommonLocator::Register<IUiRedirectionManager>(redirections);
        for (const char* place : {"GRAVE_PATROL", "ELEMENTAL_DUNGEONS", "JOYRIDE"}) {
            const auto feature = root->GetSceneObject()->AddComponent<Feature>();
            feature->Id = place;
            redirections->RegisterRedirection(feature);
            features.push_back(feature);
        }
        ShowYaml(R"(
Side:
  /Patrol(Button): {at: [0, 300], HomeFeatureButton: {placement: GRAVE_PATROL, checkVisibility: true, root: .}}
  /Dungeons(Button): {at: [0, 0], HomeFeatureButton: {placement: ELEMENTAL_DUNGEONS}}
  /Gates(Button): {at: [0, -300], HomeFeatureButton: {placement: JOYRIDE, checkVisibility: true, root: .}}
)");
        for (const char* name : {"Patrol", "Dungeons", "Gates"}) Find<HomeFeatureButton>(name)->Events = events;
        events->AddListener<OpenIdleEvent>([this](const OpenIdleEvent&) { raised.push_back("idle"); });
        events->AddListener<ElementalDungeonsOpenEvent>(
            [this](const ElementalDungeonsOpenEvent&) { raised.push_back("dungeons"); });
        events->AddListener<JoyrideOpenEvent>([this](const JoyrideOpenEvent&) { raised.push_back("joyride"); });
    }

    const Ref<EventBuilder> events = Make<EventBuilder>();
    std::vector<Ref<Feature>> features;
    std::vector<std::string> raised;
};

// Each side button asks the home screen for its feature on the screen's bus, where the screen's guard stands, and
// never takes its redirection past it. One that cannot be had raises nothing; only a button that hides itself while
// it cannot be had reports the tap, as a redirection's button does.
TEST_F(HomeFeatureButtons, ATapAsksTheHomeScreenAndARefusalIsReportedOnlyByAButtonThatHidesItself) {
    for (const char* name : {"Patrol", "Dungeons", "Gates"}) Tap(name);
    Step();
    EXPECT_THAT(raised, testing::ElementsAre("idle", "dungeons", "joyride"));

    raised.clear();
    for (const auto& feature : features) feature->Open = false;
    for (const char* name : {"Patrol", "Dungeons", "Gates"}) Tap(name);
    Step();
    EXPECT_THAT(raised, testing::IsEmpty());
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Cannot redirect to GRAVE_PATROL"),
                                                   testing::HasSubstr("Cannot redirect to JOYRIDE")));
    for (const auto& feature : features) EXPECT_EQ(feature->Taken, 0) << feature->Id;
}

}  // namespace
}  // namespace Tarnwick
