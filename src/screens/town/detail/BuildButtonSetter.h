// A building's next level-up against the player's wallet. The build button shows the price, looks enabled only when
// the wallet can pay, and on a tap either asks its screen to level the building up or says that resources are missing.
// The progress slider shows the balance of one currency against the cheapest next upgrade that costs it. The town and
// the building detail window set both up whenever what they show changes.
#pragma once

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"
#include "screens/town/TownEvents.h"

namespace Tarnwick {

class CollectionTarget;
class ICurrencyApi;
class UICurrencySlider;
class UIPriceButton;

class BuildButtonSetter final : public Behaviour {
public:
    static void Describe(TypeBuilder<BuildButtonSetter> type);

    /// Hides the button at the building's max level, and shows the note that says why in its place. Whether the
    /// wallet can pay is read here, once.
    Task<> Setup(Ref<EventBuilder> events, Ref<BuildingModel> building);

    /// Hidden at the max level.
    Ref<SceneObject> ButtonContainer;
    /// Shown exactly while the button is hidden at the max level, so that the button does not just vanish. May be
    /// none.
    Ref<SceneObject> MaxLevelNote;
    Ref<UIPriceButton> BuildButton;
    /// Where the spent currency lands; the town sets it to the selected building's price tag.
    Ref<Tarnwick::CollectionTarget> CollectionTarget;
};

class BuildingProgressSlider final : public Behaviour {
public:
    static void Describe(TypeBuilder<BuildingProgressSlider> type);

    /// Hidden when no unlocked building below its max level has a price in the slider's currency.
    void SetupBuildingProgress(const BuildingModelMap& buildings);

private:
    Ref<UICurrencySlider> currencySlider;
    Ref<ICurrencyApi> currencyApi;
};

void RegisterBuildButtonSetter();

}  // namespace Tarnwick
