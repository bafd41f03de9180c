// Keeps each player's language.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "services/texts/Languages.h"

namespace Tarnwick {

/// Each player's language: one record for each player.
class LanguageSettingsDataRepository final : public PlayerTable<LanguageSettings> {
public:
    LanguageSettingsDataRepository() : PlayerTable("LanguageSettingsTable") {}

    Ref<LanguageSettings> GetLanguageSettings(int64_t userId) const { return FirstOfUser(userId); }
};
using ILanguageSettingsDataRepository = LanguageSettingsDataRepository;

class LocalizationService final : public GameService {
public:
    explicit LocalizationService(ServerRegistry& server);

    /// A new player, or one whose language was withdrawn, gets the default.
    Ref<LoadLanguageResult> Load(const Ref<Session>& session);
    Ref<Result> SelectUserLanguage(const Ref<Session>& session, const Ref<SelectUserLanguageRequest>& request);

private:
    Ref<LanguageSettings> Store(int64_t userId, int64_t languageId);

    const Logger logger = LogManager::GetLogger<LocalizationService>();
    Part<ILanguageSettingsDataRepository> repository{server};
};

class LanguageDefinitionsRepository final : public ADefinitionRepository<LanguageDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ILanguageDefinitionsRepository = LanguageDefinitionsRepository;

}  // namespace Tarnwick
