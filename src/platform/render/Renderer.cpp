/*
 * Keeps the list of enabled renderers and turns a renderer's tint and first material into the look
 * it is drawn with. Each renderer remembers its own place in the list, so it can leave without a
 * search. A private material is copied from the current one on demand and then takes its place.
 */
#include "platform/render/Renderer.h"

#include "platform/render/paint/WorldPicture.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

std::vector<Renderer*>& LiveList() {
    static auto& list = *new std::vector<Renderer*>;
    return list;
}

}  // namespace

void Renderer::Describe(TypeBuilder<Renderer> type) {
    type.Base<Component>().Fields(PROPERTY(Material), FIELD(Tint));
}

const std::vector<Renderer*>& Renderer::Live() {
    return LiveList();
}

void Renderer::SetMaterial(const Ref<Material>& material) {
    if (Materials.empty() && !material) return;
    if (Materials.empty()) Materials.emplace_back();
    Materials.front() = material;
}

Ref<Material> Renderer::GetOwnMaterial() {
    const Ref<Material> current = GetMaterial();
    // Asking again returns the same copy. Once another material has been set, the comparison fails
    // and a new copy is made from that one.
    if (current && current == ownMaterial) return current;
    ownMaterial = current ? current->Copy() : Make<Material>();
    Seed(*ownMaterial);
    SetMaterial(ownMaterial);
    return ownMaterial;
}

void Renderer::OnEnabled() {
    liveIndex = LiveList().size();
    LiveList().push_back(this);
}

void Renderer::OnDisabled() {
    auto& list = LiveList();
    // The last entry fills the gap, and its index must follow. With A, B, C, disabling A leaves C,
    // B and gives C index 0. The order of the list is therefore not stable.
    list[liveIndex] = list.back();
    list[liveIndex]->liveIndex = liveIndex;
    list.pop_back();
}

SurfaceLook Renderer::GetLook() const {
    const Material* material = Materials.empty() ? nullptr : Materials.front().Get();
    if (!material) return {.Tint = Tint};
    // EffectAmount fades only the overlay and the grey: an overlay alpha of 0.8 at an amount of
    // 0.5 gives 0.4.
    return {.Tint = Tint * material->Tint,
            .Overlay = material->Overlay.WithAlpha(material->Overlay.a * material->EffectAmount),
            .Brightness = material->Brightness,
            .Glow = material->Glow,
            .Grey = material->Grey * material->EffectAmount,
            .Additive = material->Additive};
}

}  // namespace Quorvel
