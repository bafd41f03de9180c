// A change to how something is drawn: a tint, a flash, grey stone, a ghostly glow. Materials are shared assets, so
// whoever wants to alter one takes a copy.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"

namespace Quorvel {

class Material final : public Asset {
public:
    static void Describe(TypeBuilder<Material> type);

    Ref<Material> Copy() const { return Make<Material>(*this); }

    /// "_Color", "_AlbedoMultiply" and "_EffectAmount" are Tint, Brightness and EffectAmount. Any other name is stored
    /// for whatever draws with the material.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::Clear) const;
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);

    /// Multiplies colour and opacity.
    Color Tint = Color::White;
    float Brightness = 1;
    /// Replaces the colours by its own, as far as its alpha says.
    Color Overlay = Color::Clear;
    /// 1 drains all colour, before the tint.
    float Grey = 0;
    /// Scales Overlay and Grey.
    float EffectAmount = 1;
    /// 1 shines without light.
    float Glow = 0;
    /// Adds to what is behind instead of covering it.
    bool Additive = false;

private:
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
};

}  // namespace Quorvel
