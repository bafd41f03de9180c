#include "services/texts/TextsGetter.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "runtime/Text.h"
#include "services/texts/Languages.h"

namespace Quorvel {

std::string TextsGetter::GetText(std::string_view textId, const TextParameters& parameters) const {
    std::string text = LookUp(textId);
    for (const auto& [name, value] : parameters) text = Text::Replace(text, "{" + name + "}", value);
    return text;
}

std::string TextsGetter::LookUp(std::string_view textId) const {
    if (textId.empty()) return {};
    if (const auto text = Find(textId))
        return HighlightLocalized ? "<u><color=#FF00FF>" + *text + "</color></u>" : *text;

    const std::string id(textId);
    if (tagMissingTexts) return "<color=#FF0099>" + id + "</color>";
    Log::Warning("Localized string not found: " + id);
    return id;
}

std::optional<std::string> TextsGetter::Find(std::string_view textId) const {
    const auto isUsable = [this](const std::string& text) { return !returnIdIfEmpty || !text.empty(); };
    if (const auto language = CurrentLanguage()) {
        const std::string* text = language->Texts.Find(std::string(textId));
        if (text && isUsable(*text)) return *text;
    }
    if (!startupTextLocalizer) return std::nullopt;
    const auto text = startupTextLocalizer->TryGetText(textId);
    return text && isUsable(*text) ? text : std::nullopt;
}

std::string TextsGetter::PreprocessText(std::string_view text) const {
    return textPreprocessor ? textPreprocessor->Process(text) : std::string(text);
}

void TextsGetter::SetLanguage(int64_t languageId) {
    CurrentLanguageId = languageId;
    TakeFlags(CurrentLanguage());
}

void TextsGetter::LoadStartupLocalizer(Ref<IStartupTextLocalizer> localizer) {
    startupTextLocalizer = std::move(localizer);
    startupTextLocalizer->Load();
    TakeFlags(startupTextLocalizer->LanguageDefinition());
}

Ref<LanguageDefinition> TextsGetter::CurrentLanguage() const {
    return versionContent ? versionContent->Find<LanguageDefinition>(CurrentLanguageId) : nullptr;
}

void TextsGetter::TakeFlags(const Ref<LanguageDefinition>& language) {
    if (!language) return;
    IsCurrentRightToLeft = language->IsRightToLeft;
    IsCurrentPercentageFirst = language->IsPercentageFirst;
}

}  // namespace Quorvel
