// Base of the components that are drawn in the world. They cost nothing until a camera films them.
#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

class WorldPicture;
struct SurfaceLook;

class Renderer : public Component {
public:
    static void Describe(TypeBuilder<Renderer> type);

    /// All that are active and enabled.
    static const std::vector<Renderer*>& Live();

    /// The shared material; none draws plainly.
    Ref<Material> GetMaterial() const { return Materials.empty() ? nullptr : Materials.front(); }
    void SetMaterial(const Ref<Material>& material);
    /// A copy of the current material that only this renderer uses, made on the first call after a change.
    Ref<Material> GetOwnMaterial();

    virtual void Draw(WorldPicture& picture) = 0;

    /// Only the first is drawn with.
    std::vector<Ref<Material>> Materials;
    /// Multiplies colour and opacity, whatever the material.
    Color Tint = Color::White;
    /// Set by a part of the interface that draws this renderer itself; cameras then pass over it.
    bool DrawnByInterface = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

    /// Gives a new own material the named values that this kind of renderer reads.
    virtual void Seed(Material& /*material*/) const {}
    SurfaceLook GetLook() const;

private:
    Ref<Material> ownMaterial;
    size_t liveIndex = 0;
};

}  // namespace Quorvel
