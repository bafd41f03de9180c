/*
 * Turns text ids into the text shown on labels and dropdowns. The three setters note what their
 * control shows, write the localized text and return whether that changed anything.
 * LocalizedTextLabelUI is itself the label: it subscribes to the language change and raises
 * OnChanged when its own text differs.
 */
#include "services/texts/TextSetters.h"

#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeInfo.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Quorvel {

using LocalizationExtensions::ToLocalized;

void LocalizedTextSetterUI::Describe(TypeBuilder<LocalizedTextSetterUI> type) {
    type.Base<Behaviour>().Fields(FIELD(TextId).With(HoldsTextKey{}));
}

bool LocalizedTextSetterUI::ShowLanguage() {
    const auto label = GetComponent<Label>();
    const std::string before = label->GetText();
    SetLocalized(label, ToLocalized(TextId));
    // Reads the label back, so the result reflects what is really shown and not just what was
    // passed in.
    return label->GetText() != before;
}

void LocalizedTextSetter::Describe(TypeBuilder<LocalizedTextSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(textId).With(HoldsTextKey{}));
}

bool LocalizedTextSetter::ShowLanguage() {
    const auto label = GetComponent<Label>();
    const std::string before = label->GetText();
    label->SetText(ToLocalized(textId));
    return label->GetText() != before;
}

void LocalizedDropdownSetter::Describe(TypeBuilder<LocalizedDropdownSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(textIds).With(HoldsTextKey{}));
}

bool LocalizedDropdownSetter::ShowLanguage() {
    const auto dropdown = GetComponent<Dropdown>();
    const std::vector<std::string> before = dropdown->GetOptions();
    std::vector<std::string> options;
    // The options keep the order of the ids, so an index means the same choice in each language.
    for (const std::string& id : textIds) options.push_back(ToLocalized(id));
    SetLocalized(dropdown, options);
    return dropdown->GetOptions() != before;
}

void LocalizedTextLabelUI::Describe(TypeBuilder<LocalizedTextLabelUI> type) {
    type.Base<Label>().Fields(FIELD(textId).With(HoldsTextKey{}), FIELD(optionalValues));
}

void LocalizedTextLabelUI::SetLocalizedText(std::string id, std::vector<std::string> values) {
    textId = std::move(id);
    optionalValues = std::move(values);
    LoadString();
}

void LocalizedTextLabelUI::LoadString() {
    // Before OnStart a new id or new values are only stored, and OnStart then shows them.
    if (!initialized) return;
    std::string current = CurrentText();
    // An unchanged text ends here, so listeners of OnChanged are not called for nothing.
    if (current == GetText()) return;
    SetText(std::move(current));
    OnChanged();
}

void LocalizedTextLabelUI::OnStart() {
    // The first text is set directly and raises no OnChanged. Without a texts API the label still
    // gets it, but does not follow later language changes.
    SetText(CurrentText());
    if (const auto texts = CommonLocator::TryGet<ITextsApi>())
        texts->OnLanguageChanged.Add(this, &LocalizedTextLabelUI::LoadString);
    initialized = true;
}

std::string LocalizedTextLabelUI::CurrentText() const {
    return ToLocalized(textId, Positional(optionalValues));
}

}  // namespace Quorvel
