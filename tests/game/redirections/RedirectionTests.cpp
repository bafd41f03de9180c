#include "framework/core/CommonLocator.h"
#include "game/launch/EndGameParameters.h"
#include "game/redirections/GameRedirections.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "platform/scene/SceneObject.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

class AllUnlocked final : public IFeatureUnlockManager {
public:
    bool IsFeatureUnlocked(const UnlockableEnum&) override { return true; }
};

/// Remembers what it was opened with.
struct Target final : EmptyState {
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        data = info->GetData<BattleIndexParameters>();
        return CompletedTask();
    }
    static inline Ref<BattleIndexParameters> data;
};

class Holder final : public IDisplayableSwitcher {
public:
    explicit Holder(Ref<ViewVortexManager> navigation) : navigation(std::move(navigation)) {}

protected:
    Task<> SwitchTo(std::string name, Boxed data) override {
        navigation->ShowDisplayable(std::move(name), std::move(data));
        return CompletedTask();
    }

private:
    Ref<ViewVortexManager> navigation;
};

class Redirections : public UiTest {
protected:
    Redirections() {
        RegisterRedirections();
        CommonLocator::Register<IFeatureUnlockManager>(Make<AllUnlocked>());
        manager = root->GetComponent<IUiRedirectionManager>();
        for (const auto& redirection :
             {Ref<IRedirection>(root->GetSceneObject()->AddComponent<InboxRedirection>()),
              Ref<IRedirection>(root->GetSceneObject()->AddComponent<JoyrideRedirection>()),
              Ref<IRedirection>(root->GetSceneObject()->AddComponent<BattleHellmodeRedirection>())})
            manager->RegisterRedirection(redirection);
    }

    AppServices services;
    Ref<IUiRedirectionManager> manager;
};

TEST_F(Redirections, OnlyScreensOfThisBuildCanBeReached) {
    EXPECT_FALSE(manager->IsVisible("JOYRIDE")) << "The joyride is not in this build";
    EXPECT_FALSE(manager->IsVisible("INBOX"));
    DeclareDisplayable(DisplayableDefinition{
        "InboxWindow", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    EXPECT_TRUE(manager->IsVisible("INBOX"));
    EXPECT_TRUE(Await(manager->Redirect("INBOX", Make<Holder>(navigation))));
    Settle();
    EXPECT_EQ(Top(), "InboxWindow");
}

TEST_F(Redirections, HellLeadsHomeOnTheHighestUnlockedHellChapter) {
    DeclareDisplayable(DisplayableDefinition{
        "MainState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<Target>()); }});
    EXPECT_TRUE(Await(manager->Redirect("BATTLE_HELL", Make<Holder>(navigation))));
    Settle();
    ASSERT_TRUE(Target::data);
    EXPECT_EQ(Target::data->ProgressMode, ProgressMode::Hell);
    EXPECT_EQ(Target::data->BattleIndex, 0) << "Without a profile one hell chapter counts as unlocked";
}

}  // namespace
}  // namespace Tarnwick
