/*
 * Applies a language to the getter, the font and the start-up preference, and lets the server
 * decide which one it is. Loading starts in the server's choice or, on an error, in the default
 * language.
 */
#include "services/texts/TextsApi.h"

namespace Quorvel {

Task<> ATextsApi::StartIn(int64_t languageId) {
    getter->SetLanguage(languageId);
    RememberLanguage();
    return LoadFont();
}

Task<> ATextsApi::ChangeTo(int64_t languageId) {
    getter->SetLanguage(languageId);
    // Awaited before the events, so that listeners redraw when the new language's font has been
    // loaded.
    co_await LoadFont();
    OnLanguageChanged();
    OnAfterLanguageChanged();
    RememberLanguage();
}

Task<> ATextsApi::LoadFont() {
    const auto loader = getter->FontLoader();
    // Without a loader the task is already complete, so callers can await it either way.
    return loader ? loader->LoadFont(CurrentLanguageId()) : CompletedTask();
}

void ATextsApi::RememberLanguage() {
    if (const auto localizer = getter->StartupTextLocalizer()) localizer->CacheLanguageId(CurrentLanguageId());
}

Task<Ref<LoadLanguageResult>> TextsServiceFacade::Load() {
    return SendMessageAsync(LocalizationServiceConstants::LOAD);
}

Task<Ref<Result>> TextsServiceFacade::SelectUserLanguage(int64_t languageId) {
    const auto request = Make<SelectUserLanguageRequest>();
    request->LanguageId = languageId;
    return SendMessageAsync(LocalizationServiceConstants::SELECT_LANGUAGE, request);
}

Task<> TextsApi::Load() {
    const auto result = co_await serviceFacade->Load();
    if (result->HasError()) {
        LogManager::GetLogger<TextsApi>().Error("Failed to load user's language preference text");
        co_await StartIn(LocalizationConstants::DEFAULT_LANGUAGE_ID);
        co_return;
    }
    co_await StartIn(result->LanguageSettings->SelectedLanguage.DefinitionId);
}

Task<> TextsApi::SelectUserLanguage(int64_t languageId) {
    const auto result = co_await serviceFacade->SelectUserLanguage(languageId);
    // The language changes only after the server has accepted it; on an error the current one
    // stays and no event is raised.
    if (!result->HasError()) co_await ChangeTo(languageId);
}

}  // namespace Quorvel
