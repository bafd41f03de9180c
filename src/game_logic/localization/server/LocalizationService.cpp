/*
 * Loads and changes a player's language. Both actions check the language definition first and
 * write through Store, which creates the record when the player has none.
 */
#include "game_logic/localization/server/LocalizationService.h"

namespace Tarnwick {

using LocalizationConstants::DEFAULT_LANGUAGE_ID;

LocalizationService::LocalizationService(ServerRegistry& server)
    : GameService(server, LocalizationServiceConstants::SERVICE_ID) {
    RegisterAction(LocalizationServiceConstants::SELECT_LANGUAGE, &LocalizationService::SelectUserLanguage);
    RegisterAction(LocalizationServiceConstants::LOAD, &LocalizationService::Load);
}

Ref<LoadLanguageResult> LocalizationService::Load(const Ref<Session>& session) {
    auto settings = repository->GetLanguageSettings(session->UserId);
    const auto selected = settings ? Content().Find(settings->SelectedLanguage) : nullptr;
    // This must come before the fallback below: there, a null selection can then only mean a
    // player without a record. A record that names a missing definition fails here and is left
    // unchanged.
    if (settings && !selected) return Result::Failure("Selected language definition not found.");

    if (!selected || !selected->CanBeSelected) {
        // The default is looked up before anything is stored, so a failure here leaves the
        // player's record as it was.
        if (!server.Get<ILanguageDefinitionsRepository>().Get(DEFAULT_LANGUAGE_ID))
            return Result::Failure("No default language definition.");
        // Replaces the local reference as well, since it is null for a new player and the result
        // below returns it.
        settings = Store(session->UserId, DEFAULT_LANGUAGE_ID);
    }
    const auto result = Make<LoadLanguageResult>();
    result->LanguageSettings = settings;
    return result;
}

Ref<Result> LocalizationService::SelectUserLanguage(const Ref<Session>& session,
                                                    const Ref<SelectUserLanguageRequest>& request) {
    const auto language = server.Get<ILanguageDefinitionsRepository>().Get(request->LanguageId);
    if (!language) return Result::Failure("Unrecognized language definition.");
    if (!language->CanBeSelected)
        return Result::Failure(Format("Can't select language with definition id {0}", language->Id));

    // A missing record is only logged; the choice still succeeds, because Store adds one.
    if (!repository->GetLanguageSettings(session->UserId))
        logger.Error("User's {UserId} language settings not found, recreating new", session->UserId);
    Store(session->UserId, language->Id);
    return Make<Result>();
}

Ref<LanguageSettings> LocalizationService::Store(int64_t userId, int64_t languageId) {
    auto settings = repository->GetLanguageSettings(userId);
    if (!settings) settings = repository->AddNew(userId);
    settings->SelectedLanguage = languageId;
    // Saved after the language is set, so that a new record is not written without its choice.
    repository->Save();
    return settings;
}

}  // namespace Tarnwick
