/*
 * Every request looks up the content and the requirement checker afresh and stores nothing, so the
 * answer follows whatever is registered at that moment.
 */
#include "game/info/LoadingTipsModule.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "platform/scene/Random.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

void LoadingTipsModule::OnDispose() {
    // Another instance may have prepared since, so only the registered one clears the pointer.
    if (instance.Get() == this) instance = nullptr;
}

std::optional<std::string> LoadingTipsModule::GetRandomLoadingTip() const {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return std::nullopt;
    const auto requirements = CommonLocator::TryGet<IRequirementCheckerClient>();
    std::vector<Ref<ILoadingTipDefinition>> shown;
    for (auto& tip : content->GetAll<ILoadingTipDefinition>()) {
        // Without a checker no requirement can be tested, so only tips that carry none are kept.
        const bool holds = requirements ? requirements->Evaluate(tip->DisplayRequirement) : !tip->DisplayRequirement;
        if (holds) shown.push_back(std::move(tip));
    }
    // Past this point the random index has at least one element to hit.
    if (shown.empty()) return std::nullopt;
    const auto& tip = shown[size_t(GlobalRandom.Range(0, int32_t(shown.size())))];
    return LocalizationExtensions::ToLocalized(tip->Text);
}

}  // namespace Tarnwick
