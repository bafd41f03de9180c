/*
 * Keeps a record of each label's left-to-right look and moves the label between that look and one
 * derived from it for right-to-left text. ApplyDirection records first and then switches; the
 * label's own direction flag tells which look it has now, so asking for the same one twice does
 * nothing. The records are keyed by instance id and hold their labels weakly. Separately, the font
 * loader sets the fallback fonts for a language.
 */
#include "services/texts/LocalizationComponents.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/text/Fonts.h"
#include "runtime/TypeInfo.h"
#include "services/texts/DisableableStyles.h"

namespace Quorvel {

void FallbackFontLoader::Describe(TypeBuilder<FallbackFontLoader> type) {
    type.Base<Behaviour>().Fields(FIELD(languageAddressMapping), FIELD(defaultFallbackFonts));
}

void FallbackFontLoader::LanguageAddressMapping::Describe(TypeBuilder<LanguageAddressMapping> type) {
    type.Fields(FIELD(languageId), FIELD(fontAddress));
}

Task<> FallbackFontLoader::LoadFont(int64_t languageId) {
    std::vector<std::string> fonts;
    // A language may have several mappings, and their order is kept. With 3:A, 5:B, 3:C and the
    // default D, language 3 gets A, C, D; a language without a mapping gets just D.
    for (const auto& mapping : languageAddressMapping) {
        if (mapping.languageId == languageId) fonts.push_back(mapping.fontAddress);
    }
    fonts.insert(fonts.end(), defaultFallbackFonts.begin(), defaultFallbackFonts.end());
    Fonts::SetFallbacks(std::move(fonts));
    return CompletedTask();
}

void RtlTextAlignment::Describe(TypeBuilder<RtlTextAlignment> type) {
    type.Base<Behaviour>().Fields(FIELD(RtlAlignment));
}

void ILocalizationComponentsManager::ApplyDirection(const Ref<Label>& label, bool rightToLeft) {
    // This has to come before the switch, because it reads the look off the label itself. On later
    // calls it finds the record and leaves it alone.
    TryRegisterPreset(label);
    if (rightToLeft) {
        TryApplyRtlPreset(label);
    } else {
        TryApplyLtrPreset(label);
    }
}

void LocalizationComponentsManager::Describe(TypeBuilder<LocalizationComponentsManager> type) {
    type.Base<Behaviour>().Fields(FIELD(rightToLeftFont), FIELD(rightToLeftFontPreset), FIELD(fontPresetMappings),
                                  FIELD(presetsClearInterval), FIELD(fallbackFontLoader));
}

void LocalizationComponentsManager::FontPresetMapping::Describe(TypeBuilder<FontPresetMapping> type) {
    type.Fields(FIELD(ltrFont), FIELD(rtlFont));
}

Task<> LocalizationComponentsManager::Initialize() {
    CommonLocator::Register<ILocalizationComponentsManager>(this);
    // Emptied first, so that running this again rebuilds the lookup from the configured list.
    fontPresetMappingsFast.clear();
    for (const auto& mapping : fontPresetMappings) fontPresetMappingsFast.Add(mapping.ltrFont, mapping.rtlFont);
    return CompletedTask();
}

void LocalizationComponentsManager::TryRegisterPreset(const Ref<Label>& label) {
    if (FindPreset(*label)) return;
    if (label->IsRightToLeft())
        Log::Warning(label->GetName() + ": Should only register components in their left to right state");
    // Only new labels count. With an interval of 200, the 200th registration removes the records
    // whose label is gone and the count starts over. The new record is added after the sweep.
    if (++clearCounter >= presetsClearInterval) {
        clearCounter = 0;
        std::erase_if(ltrPresets, [](const auto& entry) { return !entry.second.Owner.Get(); });
    }

    const auto& style = label->GetStyle();
    // A font that merely comes from the style is not recorded as the label's own.
    const bool followsStyle = style && style->Font == label->GetFont();
    const auto disableable = As<DisableableStyles>(label);
    ltrPresets[label->GetInstanceId()] = {
        .Owner = label,
        .Font = followsStyle ? "" : label->GetFont(),
        .MaterialPreset = style,
        .DisabledMaterialPreset = disableable ? disableable->disabledTextPreset : nullptr,
        .Alignment = label->GetAlignment(),
    };
}

void LocalizationComponentsManager::TryApplyLtrPreset(const Ref<Label>& label) {
    const auto* preset = FindPreset(*label);
    // A label that already runs left to right is skipped, so changes made to its look since
    // registration are not overwritten by the record.
    if (!preset || !label->IsRightToLeft()) return;
    label->SetRightToLeft(false);
    label->SetFont(preset->Font);
    label->SetStyle(preset->MaterialPreset);
    label->SetAlignment(preset->Alignment);
    // A label that can appear disabled holds its styles itself as well. Both must change along
    // with the label, or its next switch between enabled and disabled would bring back the look of
    // the other direction.
    if (const auto disableable = As<DisableableStyles>(label)) {
        disableable->defaultTextPreset = preset->MaterialPreset;
        disableable->disabledTextPreset = preset->DisabledMaterialPreset;
    }
}

void LocalizationComponentsManager::TryApplyRtlPreset(const Ref<Label>& label) {
    const auto* preset = FindPreset(*label);
    if (!preset || label->IsRightToLeft()) return;
    label->SetRightToLeft(true);
    if (!rightToLeftFont.empty()) label->SetFont(rightToLeftFont);
    // Derived from the recorded style and not from the present one, so that a mapped style is
    // never mapped a second time.
    label->SetStyle(GetRtlFontPreset(preset->MaterialPreset));
    // A component beside the label overrides the derived alignment.
    const auto chosen = label->GetComponent<RtlTextAlignment>();
    label->SetAlignment(chosen ? chosen->RtlAlignment : LtrToRtl(preset->Alignment));
    if (const auto disableable = As<DisableableStyles>(label)) {
        disableable->defaultTextPreset = GetRtlFontPreset(preset->MaterialPreset);
        disableable->disabledTextPreset = GetRtlFontPreset(preset->DisabledMaterialPreset);
    }
}

TextAlignment LocalizationComponentsManager::LtrToRtl(TextAlignment alignment) {
    constexpr int32_t LeftFlag = 0x1;
    constexpr int32_t CenterFlag = 0x2;
    const auto flags = static_cast<int32_t>(alignment);
    // Only the two horizontal flags are touched and the remaining bits are kept: 0x101 becomes
    // 0x102, while 0x104 comes back as it was.
    return (flags & LeftFlag) != 0 ? static_cast<TextAlignment>((flags & ~LeftFlag) | CenterFlag) : alignment;
}

// The pointer stays good while other labels are added, since an unordered_map does not move its
// elements, but not once the record is erased by the sweep in TryRegisterPreset.
auto LocalizationComponentsManager::FindPreset(const Label& label) const -> const LocalizableComponentPreset* {
    const auto found = ltrPresets.find(label.GetInstanceId());
    return found == ltrPresets.end() ? nullptr : &found->second;
}

Ref<TextStyle> LocalizationComponentsManager::GetRtlFontPreset(const Ref<TextStyle>& style) const {
    // A mapping made for this very style wins, then the general right-to-left style, and with
    // neither the style stays. A null style takes the same path, so it can come back as the
    // general one.
    return fontPresetMappingsFast.GetOr(style, rightToLeftFontPreset ? rightToLeftFontPreset : style);
}

}  // namespace Quorvel
