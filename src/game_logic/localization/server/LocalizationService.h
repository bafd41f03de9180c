// Keeps each player's language.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "services/texts/Languages.h"

namespace Tarnwick {

using ILanguageSettingsDataRepository = PlayerTable<LanguageSettings>;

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

}  // namespace Tarnwick
