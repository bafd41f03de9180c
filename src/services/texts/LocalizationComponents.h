// Switches labels between their own look and a right-to-left one, and loads the fonts that a language needs. The
// manager is one of the root's.
#pragma once

#include <unordered_map>
#include "framework/core/IManager.h"
#include "platform/toolkit/Label.h"
#include "runtime/OrderedMap.h"
#include "services/texts/TextsGetter.h"

namespace Quorvel {

class FallbackFontLoader final : public Behaviour, public IFontLoader {
public:
    static void Describe(TypeBuilder<FallbackFontLoader> type);

    struct LanguageAddressMapping {
        static void Describe(TypeBuilder<LanguageAddressMapping> type);

        int64_t languageId = 0;
        /// The name of a font.
        std::string fontAddress;
    };

    Task<> LoadFont(int64_t languageId) override;

private:
    std::vector<LanguageAddressMapping> languageAddressMapping;
    /// They follow those of the language.
    std::vector<std::string> defaultFallbackFonts;
};

/// Beside a label: its alignment while it runs right to left.
class RtlTextAlignment final : public Behaviour {
public:
    static void Describe(TypeBuilder<RtlTextAlignment> type);

    TextAlignment RtlAlignment = TextAlignment::Right;
};

class ILocalizationComponentsManager : public virtual Object {
public:
    /// Remembers the label's present look, once. The other two do nothing for a label that was never registered.
    virtual void TryRegisterPreset(const Ref<Label>& label) = 0;
    virtual void TryApplyLtrPreset(const Ref<Label>& label) = 0;
    virtual void TryApplyRtlPreset(const Ref<Label>& label) = 0;
    virtual Ref<Quorvel::FallbackFontLoader> FallbackFontLoader() const = 0;

    /// Registers the label and applies one of the looks.
    void ApplyDirection(const Ref<Label>& label, bool rightToLeft);
};

class LocalizationComponentsManager final : public Behaviour, public ILocalizationComponentsManager, public IManager {
public:
    static void Describe(TypeBuilder<LocalizationComponentsManager> type);

    struct FontPresetMapping {
        static void Describe(TypeBuilder<FontPresetMapping> type);

        Ref<TextStyle> ltrFont;
        Ref<TextStyle> rtlFont;
    };

    Task<> Initialize() override;
    void TryRegisterPreset(const Ref<Label>& label) override;
    void TryApplyLtrPreset(const Ref<Label>& label) override;
    void TryApplyRtlPreset(const Ref<Label>& label) override;
    Ref<Quorvel::FallbackFontLoader> FallbackFontLoader() const override { return fallbackFontLoader; }

    /// Left becomes centred; the others stay.
    static TextAlignment LtrToRtl(TextAlignment alignment);

private:
    struct LocalizableComponentPreset {
        Weak<Label> Owner;
        std::string Font;
        Ref<TextStyle> MaterialPreset;
        Ref<TextStyle> DisabledMaterialPreset;
        TextAlignment Alignment;
    };

    const LocalizableComponentPreset* FindPreset(const Label& label) const;
    Ref<TextStyle> GetRtlFontPreset(const Ref<TextStyle>& style) const;

    /// Left empty, these two keep the label's own.
    std::string rightToLeftFont;
    Ref<TextStyle> rightToLeftFontPreset;
    std::vector<FontPresetMapping> fontPresetMappings;
    /// Destroyed labels are forgotten once in this many registrations.
    int32_t presetsClearInterval = 200;
    Ref<Quorvel::FallbackFontLoader> fallbackFontLoader;

    /// By instance id.
    std::unordered_map<int32_t, LocalizableComponentPreset> ltrPresets;
    OrderedMap<Ref<TextStyle>, Ref<TextStyle>> fontPresetMappingsFast;
    int32_t clearCounter = 0;
};

}  // namespace Quorvel
