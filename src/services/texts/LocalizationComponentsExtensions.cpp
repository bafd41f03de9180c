/*
 * Puts a text on a label in two steps: the manager gives the label its direction and look, then
 * the preprocessed text is set. The direction is judged from the text as it was passed in, not
 * from the preprocessed one. The services are looked up per call or handed in by the caller, and
 * either may be absent: without the manager the look stays, without the texts the text is shown
 * unprocessed.
 */
#include "services/texts/LocalizationComponentsExtensions.h"

#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Controls.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponents.h"
#include "services/texts/RightToLeft.h"
#include "services/texts/TextSetters.h"

namespace Quorvel {

namespace {

// One right-to-left letter is enough, so a player's Arabic name turns its label even while the
// language is English. Without texts the answer is false whatever the text holds.
bool NeedsRightToLeft(const Ref<ITextsApi>& texts, std::string_view text) {
    return texts && (texts->IsCurrentRightToLeft() || LocalizationTextUtils::IsRTLText(text));
}

std::string Preprocessed(const Ref<ITextsApi>& texts, std::string_view text) {
    return texts ? texts->PreprocessText(text) : std::string(text);
}

}  // namespace

void LocalizationComponentsExtensions::SetLocalized(const Ref<Label>& label, std::string_view text) {
    SetLocalized(label, text, CommonLocator::TryGet<ITextsApi>(),
                 CommonLocator::TryGet<ILocalizationComponentsManager>());
}

void LocalizationComponentsExtensions::SetLocalizedIfPresent(const Ref<Label>& label, std::string_view text) {
    if (label) SetLocalized(label, text);
}

void LocalizationComponentsExtensions::SetLocalized(const Ref<Label>& label, std::string_view text,
                                                    const Ref<ITextsApi>& texts,
                                                    const Ref<ILocalizationComponentsManager>& manager) {
    if (manager) manager->ApplyDirection(label, NeedsRightToLeft(texts, text));
    label->SetText(Preprocessed(texts, text));
}

LocalizedText LocalizationComponentsExtensions::Localized(std::string_view text, const Ref<ITextsApi>& texts) {
    // Both values belong to the language at the time of this call. After a change of language the
    // caller has to make the text anew.
    return {.Shown = Preprocessed(texts, text), .RightToLeft = NeedsRightToLeft(texts, text)};
}

void LocalizationComponentsExtensions::SetLocalized(const Ref<Label>& label, const LocalizedText& text,
                                                    const Ref<ILocalizationComponentsManager>& manager) {
    if (manager) manager->ApplyDirection(label, text.RightToLeft);
    label->AssignText(text.Shown);
}

std::string LocalizationComponentsExtensions::TextOr(const Ref<ITextsApi>& texts, std::string_view id,
                                                     std::string_view fallback) {
    if (!texts) return std::string(fallback);
    std::string text = texts->GetText(id);
    // A missing text comes back as its id, so equality is the sign of a miss. A text that really
    // reads the same as its id also gives the fallback.
    return text == id ? std::string(fallback) : text;
}

void LocalizationComponentsExtensions::SetLocalized(const Ref<Dropdown>& dropdown,
                                                    const std::vector<std::string>& options) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    if (const auto manager = CommonLocator::TryGet<ILocalizationComponentsManager>()) {
        // The first option decides for the whole list, because the items and the caption each take
        // one direction. With options "Easy" and then an Arabic one, an English player gets left
        // to right. Without options, the language alone decides.
        const bool rightToLeft = NeedsRightToLeft(texts, options.empty() ? "" : options.front());
        manager->ApplyDirection(dropdown->GetItemLabel(), rightToLeft);
        manager->ApplyDirection(dropdown->GetCaptionLabel(), rightToLeft);
    }
    std::vector<std::string> shown;
    for (const std::string& option : options) shown.push_back(Preprocessed(texts, option));
    dropdown->SetOptions(std::move(shown));
}

void LocalizationComponentsExtensions::ChangeLocalizedTextUI(const Ref<Label>& label, std::string_view text,
                                                             std::string newTextId) {
    SetLocalized(label, text);
    // The given text is already on the label; the setter only learns the id and is not asked to
    // reload. A label without a setter just keeps the text.
    if (const auto setter = label->GetComponent<LocalizedTextSetterUI>()) setter->TextId = std::move(newTextId);
}

void LocalizedTextUtils::SetDbText(const Ref<Label>& label, std::string_view textId, const TextParameters& parameters) {
    // Neither the preprocessor nor the manager takes part, so the label keeps whatever direction
    // and look it had before.
    label->SetText(LocalizationExtensions::ToLocalized(textId, parameters));
}

}  // namespace Quorvel
