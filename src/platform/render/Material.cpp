/*
 * Finds a material's values by name. Reserved names lead straight to the public fields and other
 * names to one of two maps, so a field and its name cannot disagree.
 */
#include "platform/render/Material.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void Material::Describe(TypeBuilder<Material> type) {
    type.Base<Asset>().Fields(FIELD(Tint), FIELD(Brightness), FIELD(Overlay), FIELD(Grey), FIELD(EffectAmount),
                              FIELD(Glow), FIELD(Additive), FIELD(floats), FIELD(colors));
}

float Material::GetFloat(std::string_view name, float fallback) const {
    if (name == "_AlbedoMultiply") return Brightness;
    if (name == "_EffectAmount") return EffectAmount;
    // The map compares without a type of its own, so a string_view is looked up without building a
    // string.
    const auto found = floats.find(name);
    return found == floats.end() ? fallback : found->second;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    if (name == "_Color") return Tint;
    const auto found = colors.find(name);
    return found == colors.end() ? fallback : found->second;
}

// The choice yields a reference to assign through; only the last branch adds a map entry.
void Material::SetFloat(std::string_view name, float value) {
    (name == "_AlbedoMultiply" ? Brightness
     : name == "_EffectAmount" ? EffectAmount
                               : floats[std::string(name)]) = value;
}

void Material::SetColor(std::string_view name, Color value) {
    (name == "_Color" ? Tint : colors[std::string(name)]) = value;
}

}  // namespace Quorvel
