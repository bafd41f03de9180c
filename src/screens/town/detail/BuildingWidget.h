// A building's overlay in the town's strip: the picture of its model, the button that opens its details, the anchor
// that the tutorial points at, and the price of the next level on a tag. The scene gives each level a tag of its own,
// and only that of the building's current level shows. The town sets every widget up on each refresh.
#pragma once

#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "platform/math/Vector.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"
#include "screens/town/TownEvents.h"

namespace Quorvel {
class CanvasGroup;
class UIButton;
namespace Ftue {
class PointerAnchorRef;
}  // namespace Ftue
}  // namespace Quorvel

namespace Tarnwick {

class CollectionTarget;
class CurrenciesWidget;
class UIObjectRenderComponent;

/// The price tag of one level.
class BuildingStage final : public Behaviour {
public:
    static void Describe(TypeBuilder<BuildingStage> type);

    /// Shows the price of the building's next level-up.
    Task<> Initialize(Ref<EventBuilder> events, Ref<BuildingModel> building);

    Ref<Tarnwick::CurrenciesWidget> CurrenciesWidget;
    /// The price's alpha: full on the selected building.
    Ref<CanvasGroup> CurrenciesAlpha;
    /// Where the spent currency of this level's upgrade lands.
    Ref<Tarnwick::CollectionTarget> CollectionTarget;
    /// May be none. The currency's flight may change its scale; each set-up puts it back.
    Ref<SceneObject> CollectionIcon;

private:
    std::optional<Vector3> initialCollectionIconScale;
};

class BuildingWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<BuildingWidget> type);

    Task<> Setup(Ref<EventBuilder> events, Ref<BuildingModel> building);
    /// Until the next set-up.
    void HidePrices();
    /// Every tag at full alpha, or dimmed.
    void HighlightPrices(bool highlighted);

    const Ref<Ftue::PointerAnchorRef>& DetailPointerAnchorRef() const { return detailPointerAnchorRef; }
    /// None before the first set-up of an unlocked building, and at its max level.
    const Ref<BuildingStage>& ActiveStage() const { return activeStage; }

    /// The building that the widget shows; the town pairs widgets with models by it.
    SelectionField BuildingDefinition;
    Ref<Tarnwick::UIObjectRenderComponent> UIBuildingRenderer;
    /// Opens the detail window; the town binds it.
    Ref<UIButton> DetailButton;
    /// Tag i shows the price of level i; the last one serves the levels beyond.
    std::vector<Ref<BuildingStage>> Stages;
    Ref<Quorvel::CanvasGroup> CanvasGroup;

private:
    void SetVisible(bool visible);

    Ref<Ftue::PointerAnchorRef> detailPointerAnchorRef;
    bool anchorIdInitialized = false;
    Ref<BuildingStage> activeStage;
};

void RegisterBuildingWidget();

}  // namespace Tarnwick
