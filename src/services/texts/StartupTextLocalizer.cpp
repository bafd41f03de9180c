/*
 * Reads the built-in language table and answers lookups from it, first in the remembered language
 * and then in the table's first one. Lookups give nothing until Load has succeeded. The language
 * id survives between runs in the preferences: CacheLanguageId writes it and Load reads it back.
 */
#include "services/texts/StartupTextLocalizer.h"

#include "data/version_contents/SerializableDataTable.h"
#include "platform/assets/Assets.h"
#include "platform/device/Preferences.h"
#include "runtime/Diagnostics.h"
#include "runtime/Json.h"
#include "services/texts/Languages.h"

namespace Quorvel {

void StartupTextLocalizer::Load() {
    const auto resource = Assets::Load<TextAsset>(ResourcesLanguagesFilePath);
    if (!resource || resource->Text.empty()) {
        Diagnostics::Error("Startup language definitions on file path " + ResourcesLanguagesFilePath + " not found");
        return;
    }
    try {
        const auto table = FromJson<SerializableDataTable<Quorvel::LanguageDefinition>>(resource->Text);
        DefaultLanguageId = table->FirstRow()->Id;
        // Assigned last, so text that fails to parse leaves Languages as it was.
        Languages = table;
    } catch (const std::exception&) {
        Diagnostics::Error("Startup language definition deserialization failed: " +
                           ErrorMessage(std::current_exception()));
        return;
    }
    const int32_t remembered = Preferences::GetInt(StartupLanguagePlayerPref, -1);
    // -1 means that no language was stored, as on a first run.
    LanguageId = remembered == -1 ? DefaultLanguageId : remembered;
}

Ref<LanguageDefinition> StartupTextLocalizer::LanguageDefinition() const {
    return Languages ? Languages->Get(LanguageId) : nullptr;
}

void StartupTextLocalizer::CacheLanguageId(int64_t languageId) {
    LanguageId = languageId;
    Preferences::SetInt(StartupLanguagePlayerPref, static_cast<int32_t>(languageId));
    Preferences::Save();
}

std::optional<std::string> StartupTextLocalizer::TryGetText(std::string_view textId) const {
    if (!Languages) return std::nullopt;
    // With remembered language 3 and default 1, a text that 3 lacks comes from 1. An empty text
    // counts as found and ends the search.
    for (const int64_t id : {LanguageId, DefaultLanguageId}) {
        const auto language = Languages->Get(id);
        if (const std::string* text = language ? language->Texts.Find(std::string(textId)) : nullptr) return *text;
    }
    return std::nullopt;
}

}  // namespace Quorvel
