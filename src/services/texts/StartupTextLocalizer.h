// The few built-in texts that the loading screen and its dialogs need before the game data has arrived, in the language
// that the player saw last.
#pragma once

#include "data/version_contents/Fwd.h"
#include "services/texts/TextsGetter.h"

namespace Quorvel {

class StartupTextLocalizer final : public IStartupTextLocalizer {
public:
    static constexpr std::string_view StartupLanguagePlayerPref = "StartupLanguageId";

    explicit StartupTextLocalizer(std::string path = "Localization/StartuplLanguageDefinitions")
        : ResourcesLanguagesFilePath(std::move(path)) {}

    void Load() override;
    Ref<Quorvel::LanguageDefinition> LanguageDefinition() const override;
    void CacheLanguageId(int64_t languageId) override;
    std::optional<std::string> TryGetText(std::string_view textId) const override;

    std::string ResourcesLanguagesFilePath;
    /// None until Load succeeds.
    Ref<SerializableDataTable<Quorvel::LanguageDefinition>> Languages;
    int64_t LanguageId = 0;
    /// The table's first language, which fills the gaps of the others.
    int64_t DefaultLanguageId = 0;
};

}  // namespace Quorvel
