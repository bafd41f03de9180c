/*
 * Turns a locked feature into a line of text and a toast. Show asks Text, Text asks UnlockLevel,
 * and that searches the progression unlocks for one that names the feature and reads a player
 * level off its condition. A level of 0 runs through the chain as the sign that there is no level
 * to tell.
 */
#include "game/unlocks/FeatureUnlockHint.h"

#include <algorithm>
#include <cmath>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "runtime/Enum.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"

namespace Tarnwick {
namespace {

/// The level that a condition asks for by itself: "at least N" or "more than N - 1".
int32_t LevelOf(const Ref<IRequirement>& condition) {
    const auto level = As<PlayerLevelRequirement>(condition);
    if (!level) return 0;
    // Fractions lead to the next whole level: at least 5.5 gives 6. For "more than", 5 gives 5 + 1
    // = 6, and 5.5 gives 6 too, as floor makes it 5 first.
    if (level->Condition == Comparison::GreaterThanOrEqual) return static_cast<int32_t>(std::ceil(level->Value));
    if (level->Condition == Comparison::GreaterThan) return static_cast<int32_t>(std::floor(level->Value)) + 1;
    return 0;
}

bool Names(const UnlockableDefinition& definition, Unlockable feature) {
    const auto named = As<UnlockableEnum>(definition.Unlockable);
    return named && named->Unlockable == feature;
}

}  // namespace

int32_t FeatureUnlockHint::UnlockLevel(const IVersionContent& content, Unlockable feature) {
    for (const auto& unlock : content.GetAll<ProgressionUnlockDefinition>()) {
        const bool opensIt = std::ranges::any_of(unlock->Features, [&](const Selection<IUnlockableDefinition>& entry) {
            const auto definition = content.Find<UnlockableDefinition>(entry.DefinitionId);
            return definition && Names(*definition, feature);
        });
        // The first unlock that lists the feature decides, even when its condition yields 0; later
        // ones are not looked at.
        if (opensIt) return LevelOf(unlock->Condition);
    }
    return 0;
}

std::string FeatureUnlockHint::Text(Unlockable feature) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const std::string name = LocalizationExtensions::ToLocalized("Feature/" + EnumName(feature));
    const int32_t level = content ? UnlockLevel(*content, feature) : 0;
    // Missing content, a feature that no unlock lists and a condition other than a lone level all
    // end here.
    if (level <= 0) return LocalizationExtensions::ToLocalized("UI/Features/NotOpenYet", {{"feature", name}});
    return LocalizationExtensions::ToLocalized("UI/Features/OpensAtLevel",
                                               {{"feature", name}, {"level", std::to_string(level)}});
}

void FeatureUnlockHint::Show(Unlockable feature) {
    if (const auto toasts = CommonLocator::TryGet<IToastManager>())
        toasts->ShowToast(Text(feature), ToastType::Default, true);
}

}  // namespace Tarnwick
