// The texts API: lookups go to the getter, and the choice of language to the server.
#pragma once

#include "communication/AApi.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/Languages.h"
#include "services/texts/TextsGetter.h"

namespace Quorvel {

/// All of the API that needs no server.
class ATextsApi : public virtual ITextsApi {
public:
    // The getter holds this state, so the new id and flags already show while a change of language
    // is still waiting for its font.
    int64_t CurrentLanguageId() const override { return getter->CurrentLanguageId; }
    bool IsCurrentRightToLeft() const override { return getter->IsCurrentRightToLeft; }
    bool IsCurrentPercentageFirst() const override { return getter->IsCurrentPercentageFirst; }

    std::string GetText(std::string_view textId, const TextParameters& parameters = {}) override {
        return getter->GetText(textId, parameters);
    }
    std::string PreprocessText(std::string_view text) override { return getter->PreprocessText(text); }

    // The getter runs the localizer's Load at once and takes the text direction and percentage
    // order from its language, if it has one.
    void LoadStartupLocalizer(Ref<IStartupTextLocalizer> localizer) override {
        getter->LoadStartupLocalizer(localizer);
    }
    // Until one is set, PreprocessText returns its input unchanged.
    void SetTextPreprocessor(Ref<ITextPreprocessor> preprocessor) override {
        getter->SetTextPreprocessor(preprocessor);
    }
    // Setting a loader loads nothing by itself; it is first used when a language is next applied.
    void SetFontLoader(Ref<IFontLoader> loader) override { getter->SetFontLoader(loader); }

protected:
    // The getter must not be null, since the calls go through it unchecked.
    explicit ATextsApi(Ref<ITextsGetter> getter) : getter(std::move(getter)) {}

    /// Without telling anyone.
    Task<> StartIn(int64_t languageId);
    // Loads the font, raises both change events and then remembers the language.
    Task<> ChangeTo(int64_t languageId);

private:
    Task<> LoadFont();
    // Does nothing while the getter has no start-up localizer.
    void RememberLanguage();

    const Ref<ITextsGetter> getter;
};

class TextsServiceFacade final : public AServiceFacade {
public:
    Task<Ref<LoadLanguageResult>> Load();
    Task<Ref<Result>> SelectUserLanguage(int64_t languageId);
};

class TextsApi final : public AApi<TextsServiceFacade>, public ATextsApi {
public:
    explicit TextsApi(Ref<ITextsGetter> getter) : ATextsApi(std::move(getter)) {}

    Task<> Load() override;
    Task<> SelectUserLanguage(int64_t languageId) override;
};

}  // namespace Quorvel
