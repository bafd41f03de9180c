/*
 * Shows the state of an objective wave on labels, sliders and a held-drop display.
 * SetObjectivesCount decides how many sliders show, SetupObjectiveSlider gives one its icons, and
 * SetObjectiveProgress turns a share from 0 to 1 into a counted or a plain bar, depending on the
 * kind of condition. Slider ids are indexes into objectiveSliders; one out of range is logged and
 * ignored. Labels and the drop display may be absent, but each entry of objectiveSliders must be
 * set.
 */
#include "battle/hud/ObjectivesOverrideUIModule.h"

#include <cmath>

#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

namespace {

// Switches the label's parent rather than the label, so whatever else sits under that parent shows
// and hides with it.
void SetParentActive(const Ref<Label>& label, bool active) {
    if (!label) return;
    if (const auto parent = label->GetTransform()->GetParent()) parent->GetSceneObject()->SetActive(active);
}

}  // namespace

void ObjectiveSliderVisual::Describe(TypeBuilder<ObjectiveSliderVisual> type) {
    type.Base<Behaviour>().Fields(FIELD(slider), FIELD(text), FIELD(checkmark), FIELD(icon), FIELD(finishedIcon));
}

// Enabling empties the bar, so progress has to be set after the slider is shown, not before.
void ObjectiveSliderVisual::OnEnabled() {
    if (slider) slider->SetValue(0);
    if (checkmark) checkmark->SetActive(false);
}

void ObjectiveSliderVisual::SetupIcons(std::string iconKey, std::string finishedIconKey) {
    if (icon) icon->SetImage(std::move(iconKey));
    if (finishedIcon) finishedIcon->SetImage(std::move(finishedIconKey));
}

void ObjectiveSliderVisual::SetProgress(float progress) {
    if (slider) slider->SetValue(progress);
    // The comparison is exact: 0.99 fills almost the whole bar but shows no check mark.
    if (checkmark) checkmark->SetActive(progress == 1);
    // A bare share has no count to print, so a text left by SetProgressFromAmount is hidden.
    if (text) text->GetSceneObject()->SetActive(false);
}

void ObjectiveSliderVisual::SetProgressFromAmount(int32_t amount, int32_t maximum) {
    // Nothing required counts as done, which also avoids dividing by zero. 3 of 4 gives 0.75, and
    // equal amounts give exactly 1, as the check mark needs.
    const float ratio = maximum == 0 ? 1 : static_cast<float>(amount) / static_cast<float>(maximum);
    if (slider) slider->SetValue(ratio);
    if (checkmark) checkmark->SetActive(ratio == 1);
    if (!text) return;
    text->GetSceneObject()->SetActive(true);
    SetLocalized(text, Format("{0}/{1}", amount, maximum));
}

void ObjectiveDropVisual::Describe(TypeBuilder<ObjectiveDropVisual> type) {
    type.Base<Behaviour>().Fields(FIELD(dropIcon), FIELD(amountText));
}

void ObjectiveDropVisual::SetDropType(const Ref<IDropDefinition>& drop) {
    if (!drop) return;
    // Without an icon key the display keeps the picture it had.
    if (drop->OptionalIcon.IsEmpty()) {
        return Log::Error(Format("Drop definition with id {0} doesn't have icon key", drop->Id));
    }
    if (dropIcon) dropIcon->SetImage(drop->OptionalIcon);
}

void ObjectiveDropVisual::SetAmount(int32_t amount) {
    if (!amountText) return;
    // 3 reads "3/5" with a maximum of 5 and "3" with none. The maximum is read only here, so a new
    // one appears with the next amount.
    SetLocalized(amountText, maxAmount ? Format("{0}/{1}", amount, *maxAmount) : std::to_string(amount));
}

void ObjectivesOverrideUIModule::Describe(TypeBuilder<ObjectivesOverrideUIModule> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(waveCounter), FIELD(objectivesCounter), FIELD(timeCounter),
                                        FIELD(objectiveSliders), FIELD(objectiveDropVisual));
}

// The two counters are opposites: showing one hides the other.
void ObjectivesOverrideUIModule::ShowCounter(bool timeLimited) {
    SetParentActive(objectivesCounter, !timeLimited);
    SetParentActive(timeCounter, timeLimited);
}

void ObjectivesOverrideUIModule::OnWaveStart() {
    // The drop display stays hidden until ShowHeldDrop or SetHeldDropAmount turns it on.
    if (objectiveDropVisual) objectiveDropVisual->GetSceneObject()->SetActive(false);
}

void ObjectivesOverrideUIModule::SetObjectivesCount(int32_t count, int32_t total) {
    if (objectivesCounter) SetLocalized(objectivesCounter, Format("{0}/{1}", count, total));
    // With a total of 2 and three sliders, 0 and 1 show and 2 is hidden. Objectives beyond the
    // last slider appear only in the counter text.
    for (size_t i = 0; i < objectiveSliders.size(); ++i) {
        objectiveSliders[i]->GetSceneObject()->SetActive(static_cast<int32_t>(i) < total);
    }
}

bool ObjectivesOverrideUIModule::HasSlider(int32_t sliderId) const {
    // The sign is tested first because the id is used as an unsigned index afterwards.
    if (sliderId >= 0 && sliderId < static_cast<int32_t>(objectiveSliders.size())) return true;
    Log::Error(Format("Not enough objective sliders \u2013 id: {0}, count: {1}", sliderId, objectiveSliders.size()));
    return false;
}

void ObjectivesOverrideUIModule::SetupObjectiveSlider(int32_t sliderId, const Ref<IObjectiveDefinition>& objective) {
    if (!objective || !HasSlider(sliderId)) return;
    objectiveSliders[sliderId]->SetupIcons(objective->IconKey, objective->FinishedIconKey);
}

void ObjectivesOverrideUIModule::SetObjectiveProgress(int32_t sliderId, const Ref<IObjectiveCondition>& condition,
                                                      float progress) {
    if (!HasSlider(sliderId)) return;
    const auto& slider = objectiveSliders[sliderId];
    if (const auto collecting = As<CollectingObjectiveCondition>(condition)) {
        // The count is recovered from the share by rounding, since a float product can fall just
        // short of a whole number. 0.66 of 3 is 1.98 and shows as 2, where plain truncation would
        // show 1.
        const auto amount =
            static_cast<int32_t>(std::nearbyint(progress * static_cast<float>(collecting->RequiredCount)));
        return slider->SetProgressFromAmount(amount, collecting->RequiredCount);
    }
    // These kinds have no required count to show, so they get the bar without a text.
    if (Is<TimedObjectiveCondition>(condition) || Is<ReachObjectiveCondition>(condition)) {
        return slider->SetProgress(progress);
    }
    const AObjectiveCondition* kind = condition.Get();
    // A null condition has no type to name, and typeid on it would throw, so the message then ends
    // without a name.
    Log::Error(std::string("UI progress not implemented for ") +
               (kind ? Detail::ShortNameOf(typeid(*kind)) : std::string()));
}

void ObjectivesOverrideUIModule::ShowHeldDrop(const Ref<IDropDefinition>& drop, std::optional<int32_t> maximum) {
    if (!objectiveDropVisual) return;
    objectiveDropVisual->GetSceneObject()->SetActive(true);
    // The maximum set below stays in force for later SetHeldDropAmount calls, so this call belongs
    // before the first amount of a new drop.
    objectiveDropVisual->SetDropType(drop);
    objectiveDropVisual->SetMaxAmount(maximum);
}

void ObjectivesOverrideUIModule::SetHeldDropAmount(int64_t, int32_t amount) {
    if (!objectiveDropVisual) return;
    objectiveDropVisual->GetSceneObject()->SetActive(true);
    objectiveDropVisual->SetAmount(amount);
}

}  // namespace Tarnwick
