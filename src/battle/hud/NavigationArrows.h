// Arrows at the edge of the screen that point at the battle's important entities while they are off screen: one pooled
// arrow for each tracked entity, with one look for each kind. An arrow stands clear of the HUD that shows with it.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/model/components/MovementComponents.h"
#include "platform/math/Vector.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Recycler.h"

namespace Quorvel {
class Camera;
class RectTransform;
}  // namespace Quorvel

namespace Tarnwick {

/// Its children are the looks of the kinds, in the order of the kind numbers.
class NavigationArrow final : public Behaviour {
public:
    using EntityType = CameraVisibilityComponent::EntityType;

    static void Describe(TypeBuilder<NavigationArrow> type);

    void SetType(EntityType type);
    std::optional<EntityType> CurrentType() const { return currentType; }

private:
    std::optional<EntityType> currentType;
};

class NavigationArrows final : public Behaviour {
public:
    using EntityType = CameraVisibilityComponent::EntityType;

    static void Describe(TypeBuilder<NavigationArrows> type);

    /// Each frame for each tracked entity: shows its arrow while it is alive and off screen.
    void UpdateVisibility(int32_t id, bool isVisible, bool isAlive, Vector3 worldPosition, EntityType type);
    /// At the battle's loading: makes free arrows until that many wait, so that the first entities tracked build none
    /// inside a battle frame.
    void Prepare(size_t count);
    /// At the end of a battle: every arrow is destroyed.
    void Clear();

    /// The arrow that the id holds, if any.
    Ref<NavigationArrow> ArrowOf(int32_t id) const;
    size_t FreeArrows() const { return arrows.size(); }

private:
    void OnEnabled() override;
    Ref<NavigationArrow> ArrowFor(int32_t id);
    Ref<NavigationArrow> MakeArrow();
    void Place(NavigationArrow& arrow, Vector2 target) const;
    /// Moves a point on its way from the edge towards the centre until an arrow there covers none of the HUD shown.
    Vector2 ClearOfHud(Vector2 point, Vector2 inwards, float halfExtent) const;

    float screenOffset = 0;
    std::string arrowTemplate;
    /// What an arrow must not stand over while it shows: the HUD's counters, panels, chips and the stick.
    std::vector<Ref<RectTransform>> keepClearOf;

    std::vector<Ref<NavigationArrow>> arrows;
    // An entry comes and goes with every elite or objective tracked: from the recycled memory.
    std::unordered_map<int32_t, Ref<NavigationArrow>, std::hash<int32_t>, std::equal_to<int32_t>,
                       Recycler::Allocator<std::pair<const int32_t, Ref<NavigationArrow>>>>
        activeArrows;
    Ref<RectTransform> rectTransform;
    Ref<Camera> mainCamera;
};

}  // namespace Tarnwick
