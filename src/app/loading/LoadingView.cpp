/*
 * Shows and hides the loading screen's scene object as navigation enters and leaves it, and builds
 * the launch parameters of the first battle from the two selections on the view. The data variant
 * goes from the scene's component, through the view's static lookup, to the controller, losing a
 * leading underscore on the way. Separately, the language number is computed once, from the
 * device's language and region, when the initializer is constructed.
 */
#include "app/loading/LoadingView.h"

#include <algorithm>
#include "framework/core/CommonLocator.h"

#include "game_logic/definitions/shared/StageDefinitions.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AbVariantComponent::Describe(TypeBuilder<AbVariantComponent> type) {
    type.Base<Component>().Fields(FIELD(selectedVariant));
}

std::string AbVariantComponent::GetSelectedVariant() const {
    // Only one underscore goes: "_b" gives "b", "__b" gives "_b", and an empty variant stays
    // empty.
    return selectedVariant.starts_with('_') ? selectedVariant.substr(1) : selectedVariant;
}

Ref<AbVariantComponent> LoadingView::GetAbVariantSelector() {
    // Inactive objects count too, so a chooser on a switched-off object still decides the variant.
    return SceneNode::FindAnywhere<AbVariantComponent>(Inactive::Include);
}

std::optional<std::string> LoadingViewController::GetVariantSelector() const {
    const auto selector = LoadingView::GetAbVariantSelector();
    if (!selector) return std::nullopt;
    return selector->GetSelectedVariant();
}

void LoadingView::Describe(TypeBuilder<LoadingView> type) {
    type.Base<GameView>().Fields(FIELD(TutorialStage), FIELD(TutorialEnvironment));
}

Task<> LoadingViewController::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    View()->GetSceneObject()->SetActive(true);
    return CompletedTask();
}

Task<> LoadingViewController::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    View()->GetSceneObject()->SetActive(false);
    return CompletedTask();
}

Ref<BattleLaunchParameters> LoadingViewController::GetFirstBattleLaunchParams() const {
    const auto view = View();
    const auto parameters = Make<BattleLaunchParameters>();
    parameters->ChapterDefinition = view->TutorialEnvironment.GetOrDefault();
    parameters->StageDefinition = view->TutorialStage.GetOrDefault();
    parameters->IsTutorialStage = true;
    parameters->Mode = ProgressMode::Base;
    // The tutorial is a stage of its chapter's road, numbered as the battle button numbers the others: winning it
    // moves the road on to the next stage.
    if (parameters->ChapterDefinition && parameters->StageDefinition) {
        const auto& stages = parameters->ChapterDefinition->StageDefinitions;
        const auto found = std::ranges::find(stages, parameters->StageDefinition->Id,
                                             [](const auto& stage) { return stage.DefinitionId; });
        // Orders count from 1: a stage found at index 2 gets 3. When the chapter does not list the
        // stage, StageOrder keeps its default.
        if (found != stages.end()) parameters->StageOrder = static_cast<int32_t>(found - stages.begin()) + 1;
    }
    return parameters;
}

std::optional<std::string> DataVariantHelper::GetNonUnderlinedVariant(const std::optional<std::string>& dataVariant) {
    // The blank test comes before the stripping, so a lone "_" passes it and gives an empty
    // string, not none.
    if (!dataVariant || Text::IsBlank(*dataVariant)) return std::nullopt;
    if (dataVariant->starts_with('_')) return dataVariant->substr(1);
    return dataVariant;
}

// With the region, as the script of Chinese is known only from it: zh_TW and zh_CN.
LanguageInitializer::LanguageInitializer() : LanguageId(GetLanguageId(Device::Language() + "_" + Device::Region())) {}

int64_t LanguageInitializer::GetLanguageId(std::string_view systemLanguage) {
    std::string code = Text::ToLower(systemLanguage);
    // Both separators end up as hyphens, so "zh_TW" and "zh-TW" are compared as "zh-tw".
    std::replace(code.begin(), code.end(), '_', '-');
    const auto is = [&code](std::string_view language) {
        // The hyphen keeps longer codes apart: "de-at" matches "de", but "deu" does not. With an
        // empty region, "de_" has become "de-" and still matches.
        return code == language || code.starts_with(std::string(language) + "-");
    };
    if (is("zh")) {
        // A script written in the code outranks the region: "zh-hant-cn" gives 6 and "zh-hans-tw"
        // gives 8, since the region tests need the region right after "zh".
        if (code.find("hant") != std::string::npos || is("zh-tw") || is("zh-hk") || is("zh-mo")) return 6;
        if (code.find("hans") != std::string::npos || is("zh-cn") || is("zh-sg")) return 8;
        return 1;  // Chinese without a script.
    }
    constexpr std::pair<std::string_view, int64_t> languages[] = {{"de", 2},  {"ar", 3}, {"fr", 4},  {"tr", 5},
                                                                  {"es", 7},  {"ru", 9}, {"pt", 10}, {"ko", 11},
                                                                  {"ja", 12}, {"it", 13}};
    for (const auto& [language, id] : languages) {
        if (is(language)) return id;
    }
    return 1;
}

}  // namespace Tarnwick
