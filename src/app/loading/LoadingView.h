// The loading state's screen: the view that names the first tutorial battle, its controller, the editor's data
// variant, and the first language picked from the device.
#pragma once

#include "data/version_contents/Selection.h"
#include "game/launch/BattleLaunchParameters.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "ui/navigation/ViewController.h"

namespace Tarnwick {

using namespace Quorvel;

/// A data variant chosen for a build, possibly with a leading underscore.
class AbVariantComponent final : public Component {
public:
    static void Describe(TypeBuilder<AbVariantComponent> type);

    /// Without its leading underscore.
    std::string GetSelectedVariant() const;
    void SetSelectedVariant(std::string variant) { selectedVariant = std::move(variant); }

private:
    std::string selectedVariant;
};

class LoadingView final : public GameView {
public:
    static void Describe(TypeBuilder<LoadingView> type);

    /// The first in the loaded scenes, or none.
    static Ref<AbVariantComponent> GetAbVariantSelector();

    Selection<IStageDefinition> TutorialStage;
    Selection<IChapterDefinition> TutorialEnvironment;
};

class LoadingViewController final : public ViewController<LoadingView> {
public:
    std::string OnGetViewKey() const override { return "LoadingView"; }
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

    /// The scene's chosen variant without its underscore; none without a chooser.
    std::optional<std::string> GetVariantSelector() const;
    /// The tutorial stage in its chapter, in the base mode. A definition that is not in the data stays empty.
    Ref<BattleLaunchParameters> GetFirstBattleLaunchParams() const;
};

namespace DataVariantHelper {
/// None for a blank variant; "_b" and "b" both give "b".
std::optional<std::string> GetNonUnderlinedVariant(const std::optional<std::string>& dataVariant);
}  // namespace DataVariantHelper

/// Picks the first language from the device's system language.
class LanguageInitializer {
public:
    LanguageInitializer();

    /// An ISO language code such as "de" or "zh-Hant"; every language that the game does not speak gives 1.
    static int64_t GetLanguageId(std::string_view systemLanguage);

    const int64_t LanguageId;
};

}  // namespace Tarnwick
