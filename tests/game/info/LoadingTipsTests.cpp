/*
 * Checks that a random loading tip is drawn from the tips whose requirement holds, and that there
 * is none when no tip qualifies. The fixture registers a real version content and a small
 * requirement checker; tests add rows to a table the content already holds, then ask the module.
 */
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/info/LoadingTipsModule.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

/// Holds the plain requirement only.
class PlainRequirements final : public IRequirementCheckerClient {
public:
    bool Evaluate(const Ref<IRequirement>& requirement) override {
        // A null requirement counts as held, which is what lets a tip without a requirement be
        // shown.
        return !requirement || Is<Requirement>(requirement);
    }
};

class LoadingTips : public SceneFixture {
protected:
    LoadingTips() {
        CommonLocator::Register<IVersionContent>(content);
        CommonLocator::Register<IRequirementCheckerClient>(Make<PlainRequirements>());
    }
    // The locator is shared by the whole process, so its registrations are dropped before another
    // test runs.
    ~LoadingTips() override { CommonLocator::Reset(); }

    void AddTip(int64_t id, std::string text, Ref<IRequirement> requirement) {
        const auto tip = Make<LoadingTipDefinition>();
        tip->Id = id;
        tip->Text = std::move(text);
        tip->DisplayRequirement = std::move(requirement);
        tips->Data.Add(id, tip);
    }

    Ref<VersionContent> content = Make<VersionContent>(1);
    // Must stay declared after content: members are initialized in order, and this lambda stores
    // the table in it.
    Ref<SerializableDataTable<LoadingTipDefinition>> tips = [this] {
        const auto table = Make<SerializableDataTable<LoadingTipDefinition>>();
        content->Definitions[VersionContentDefinition::GetDefinitionName<LoadingTipDefinition>()] = table;
        return table;
    }();
    LoadingTipsModule module;
};

TEST_F(LoadingTips, PicksOnlyAmongTheTipsThePlayerMayBeShown) {
    EXPECT_EQ(module.GetRandomLoadingTip(), std::nullopt) << "No tips, no tip";
    AddTip(1, "Held by all", Make<Requirement>());
    AddTip(2, "Never held", Make<NotRequirement>());
    AddTip(3, "Without a requirement", nullptr);
    std::set<std::string> seen;
    // Sixty draws make missing one of two eligible tips very unlikely. A draw without a tip would
    // add an empty string and fail the comparison.
    for (int i = 0; i < 60; ++i) seen.insert(module.GetRandomLoadingTip().value_or(""));
    EXPECT_EQ(seen, (std::set<std::string>{"Held by all", "Without a requirement"}));
}

TEST_F(LoadingTips, NoTipWhenNoneIsHeld) {
    AddTip(2, "Never held", Make<NotRequirement>());
    EXPECT_EQ(module.GetRandomLoadingTip(), std::nullopt);
}

}  // namespace
}  // namespace Tarnwick
